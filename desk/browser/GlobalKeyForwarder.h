#pragma once
// Hands every key of a browser window to the main window's global key
// handler before the page sees it: installed on the window and on the web
// view's focus proxy (the widget that takes the page's keys, made anew by the
// web engine, so the window installs it again after every load). The
// handler's answer decides: 0 swallows the key, another code replaces it,
// and the window may act on what is left (the quick browser closes on
// Escape).

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

class QKeyEvent;
class QWebEngineView;

namespace desk {

class GlobalKeyForwarder : public QObject {
    Q_OBJECT
public:
    struct Rules {
        QString cart;                            // the cart text the handler gets
        std::function<bool()> allowInstantCarts; // asked at every key
        // Acts on the key code left (a virtual-key code); true when it used it.
        std::function<bool(int16_t keyLeft)> afterHandler;
    };

    GlobalKeyForwarder(QWidget *window, QWebEngineView *view, Rules rules);
    // Watches the view's current focus proxy too.
    void followFocusProxy();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool forward(QObject *target, QKeyEvent *event);

    QWidget *m_window;
    QWebEngineView *m_view;
    Rules m_rules;
};

// The shift state of a key event as the global key handler takes it: 1 Shift,
// 2 Ctrl, 4 Alt.
int16_t shiftStateOf(const QKeyEvent &event);

} // namespace desk
