#include "StartupSeams.h"

#include "files/DiskSpace.h"

#include <QGuiApplication>
#include <QScreen>

namespace desk {

StartupSeams &startupSeams()
{
    static StartupSeams seams{
        [](double bytes, bool silent) { return qlGeneral::CheckAppDiskSpace(bytes, silent); },
        [] {
            const QScreen *screen = QGuiApplication::primaryScreen();
            return screen ? screen->size() : QSize();
        },
    };
    return seams;
}

} // namespace desk
