#include "GlobalKeyForwarder.h"

#include "vb/VirtualKeys.h"
#include "widgets/windows/MainWindowServices.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWebEngineView>

namespace desk {

int16_t shiftStateOf(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers m = event.modifiers();
    return int16_t((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                   (m & Qt::AltModifier ? 4 : 0));
}

GlobalKeyForwarder::GlobalKeyForwarder(QWidget *window, QWebEngineView *view, Rules rules)
    : QObject(window), m_window(window), m_view(view), m_rules(std::move(rules))
{
    m_window->installEventFilter(this);
    followFocusProxy();
}

void GlobalKeyForwarder::followFocusProxy()
{
    if (QWidget *proxy = m_view->focusProxy())
        proxy->installEventFilter(this);
}

bool GlobalKeyForwarder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // A key the page did not use comes back to the window; it has been
    // through the handler on its way in already.
    QWidget *proxy = m_view->focusProxy();
    if (watched == m_window && proxy && proxy->hasFocus())
        return false;
    return forward(watched, static_cast<QKeyEvent *>(event));
}

bool GlobalKeyForwarder::forward(QObject *target, QKeyEvent *event)
{
    const int pressed = ql::qtKeyToVirtualKey(event->key(), event->modifiers());
    if (pressed == 0)
        return false;
    int16_t left = int16_t(pressed);
    if (ql::MainWindowServices *services = ql::mainWindowServices())
        left = services->ProcessGlobalKey(int16_t(pressed), shiftStateOf(*event), m_rules.cart,
                                          m_rules.allowInstantCarts && m_rules.allowInstantCarts(), false);
    if (left == 0)
        return true;
    if (m_rules.afterHandler && m_rules.afterHandler(left))
        return true;
    if (left != pressed) {
        if (const int key = ql::virtualKeyToQtKey(left)) {
            QKeyEvent replaced(QEvent::KeyPress, key, event->modifiers());
            // The replacement goes past this filter: it has been handled.
            target->removeEventFilter(this);
            QCoreApplication::sendEvent(target, &replaced);
            target->installEventFilter(this);
        }
        return true;
    }
    return false;
}

} // namespace desk
