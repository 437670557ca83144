// The toolbar's commands, chosen by the button's key. The lock is applied
// here; the other commands arrive with their own parts of the window.
#include "frmStory.h"

#include "trace/Trace.h"

#include <QAction>

namespace desk {

void frmStory::toolbarMain_ButtonClick(QAction *Button)
{
    if (!Button)
        return;
    const QString key = Button->objectName().toLower();
    qlGeneral::WriteTrace(QStringLiteral("frmStory:toolbarMain_ButtonClick Key=") + key, qlGeneral::kTraceEntryLevel);
    if (key == QLatin1String("locked"))
        ApplyLock();
}

void frmStory::toolbarMain_ButtonMenuClick(const QString &key)
{
    qlGeneral::WriteTrace(QStringLiteral("frmStory:toolbarMain_ButtonMenuClick Key=") + key.toLower(),
                          qlGeneral::kTraceEntryLevel);
}

} // namespace desk
