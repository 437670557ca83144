#include "DisplayCheck.h"

#include <cstdlib>

namespace desk {

QString MissingDisplayMessage()
{
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char *value = std::getenv(name);
        if (value && *value)
            return {};
    }
    return QStringLiteral(
        "kelvane needs a display, and none is set (neither DISPLAY nor QT_QPA_PLATFORM).\n"
        "Start it in a desktop session, or from another computer over \"ssh -X\".");
}

} // namespace desk
