/*
 * Each renderer is made without a QObject parent, so the shared_ptr handed out alone decides how
 * long it lives.
 */
#include "GraphicsRenderServices.h"

#include "ColourRenderer.h"

namespace controls {

GraphicsRenderServices::GraphicsRenderServices(QObject *parent)
    : QObject(parent)
{
}

GraphicsRenderServices::~GraphicsRenderServices() = default;

std::shared_ptr<ColourRenderer> GraphicsRenderServices::CreateRenderer() const
{
    return std::make_shared<ColourRenderer>();
}

} // namespace controls
