#include "ColourRenderer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace controls {

ColourRenderer::ColourRenderer(QObject *parent)
    : QObject(parent)
    , m_backColour(QGuiApplication::palette().window().color())
{
    // The palette change is sent to the application object.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

ColourRenderer::~ColourRenderer() = default;

QColor ColourRenderer::PanelColour() const
{
    return QGuiApplication::palette().button().color();
}

void ColourRenderer::setColourFactors(double red, double green, double blue)
{
    m_factors[0] = red;
    m_factors[1] = green;
    m_factors[2] = blue;
    emit FactorsChanged();
}

bool ColourRenderer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance()) {
        const QColor colour = QGuiApplication::palette().window().color();
        if (colour != m_backColour) {
            m_backColour = colour;
            emit FactorsChanged();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace controls
