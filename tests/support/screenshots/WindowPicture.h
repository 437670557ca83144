#pragma once
// Saves what a shown window looks like on the X server as <folder>/<name>.png,
// for a person to look at. Waits for the window to be exposed and painted
// first; says on standard output where the picture went, on standard error
// why it could not be saved. A window with a push button, tool button or menu
// that the accessibility tools would find unnamed fails too, each such
// control said on standard error.

#include <QString>

class QWidget;

namespace testsupport {

// True when the picture was saved and every control of the window is named. `settleMs` is how long the window is given
// to finish painting (web pages need longer than widgets).
bool saveWindowPicture(QWidget *window, const QString &folder, const QString &name, int settleMs = 300);

// The folder a screenshot program saves into: its first argument, else
// "screenshots" in the working folder; made when missing.
QString screenshotFolder(int argc, char **argv);

} // namespace testsupport
