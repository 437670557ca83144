#pragma once
// What the start-up measures of the machine, replaceable by tests: the free
// space check of the temporary folder and the screen's size in pixels.
#include <QSize>
#include <functional>

namespace desk {

struct StartupSeams {
    // qlGeneral::CheckAppDiskSpace(bytes, silent) unless replaced.
    std::function<bool(double bytes, bool silent)> checkAppDiskSpace;
    // The primary screen's size unless replaced.
    std::function<QSize()> screenSize;
};

StartupSeams &startupSeams();

} // namespace desk
