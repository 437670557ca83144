#include "AreaEvents.h"

#include "vb/Twips.h"

#include <QWidget>

#include <cmath>
#include <utility>

namespace desk {

EventHook::EventHook(QWidget *widget, QList<QEvent::Type> types, std::function<void(QEvent *)> handler)
    : QObject(widget)
    , m_types(std::move(types))
    , m_handler(std::move(handler))
{
    widget->installEventFilter(this);
}

bool EventHook::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && m_types.contains(event->type()))
        m_handler(event);
    return QObject::eventFilter(watched, event);
}

int toTwips(const QWidget *widget, int pixels)
{
    return static_cast<int>(std::lround(ql::pixelsToTwips(pixels, widget->logicalDpiX())));
}

} // namespace desk
