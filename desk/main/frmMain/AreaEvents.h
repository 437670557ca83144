#pragma once
// What the main window's areas share to lay themselves out: a hook that runs
// a handler on some of a widget's events, and pixel lengths in whole twips.
#include <QEvent>
#include <QList>
#include <QObject>

#include <functional>

class QWidget;

namespace desk {

// Runs a handler when the watched widget receives one of the events; the
// event goes on to the widget as usual. Owned by the widget.
class EventHook : public QObject {
public:
    EventHook(QWidget *widget, QList<QEvent::Type> types, std::function<void(QEvent *)> handler);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QEvent::Type> m_types;
    std::function<void(QEvent *)> m_handler;
};

// A length in pixels of the widget's screen, in whole twips.
int toTwips(const QWidget *widget, int pixels);

} // namespace desk
