#include "GuardedApplication.h"

#include "newscore/controls/HandlerError.h"

#include "trace/Trace.h"

namespace desk {

bool DeliverGuarded(const char *receiverClass, const std::function<bool()> &deliver)
{
    bool handled = false;
    const QString description = newscore::runHandler([&] { handled = deliver(); });
    if (description.isEmpty())
        return handled;
    qlGeneral::WriteTrace(QStringLiteral("An error reached the event dispatch (%1): %2")
                              .arg(QLatin1String(receiverClass ? receiverClass : "?"), description));
    // A second error while the report is up is traced only, not stacked.
    static bool reporting = false;
    if (!reporting) {
        reporting = true;
        qlGeneral::ReportProblem(QStringLiteral("carrying out the last command"), description,
                                 false);
        reporting = false;
    }
    return false;
}

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    return DeliverGuarded(receiver ? receiver->metaObject()->className() : nullptr,
                          [&] { return QApplication::notify(receiver, event); });
}

} // namespace desk
