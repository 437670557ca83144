#pragma once
// The main program needs a display. Checked before the QApplication is
// made, so that a start without one says so in plain words instead of Qt's
// platform-plugin abort (and its core file).
#include <QString>

namespace desk {

// Empty when a display is at hand (DISPLAY, WAYLAND_DISPLAY or
// QT_QPA_PLATFORM set); else the text to print.
QString MissingDisplayMessage();

} // namespace desk
