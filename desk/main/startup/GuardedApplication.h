#pragma once
// The program's application object: the last guard of every event it
// dispatches. An error that a handler let through is reported to the person
// and traced, and the program goes on, instead of ending with whatever the
// person was typing. Handlers still catch their own errors first; this only
// catches what slipped past them.

#include <QApplication>
#include <QString>
#include <functional>

namespace desk {

// Delivers one event through `deliver`; an exception it raises is reported
// (as the problem of handling the event of `receiver`'s class) and traced,
// and the event counts as not handled.
bool DeliverGuarded(const char *receiverClass, const std::function<bool()> &deliver);

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace desk
