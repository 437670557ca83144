#pragma once
// F1 anywhere in the program opens the manual at the page of the window the
// key was pressed in, except in the windows that keep it for themselves (the
// studio windows, where F1 is the first player's key).
#include <QStringList>

class QApplication;

namespace ql {

// `keepers`: the window classes ("frmPad" or "desk::frmPad") whose controls
// get F1 as any other key.
void InstallHelpKey(QApplication &app, const QStringList &keepers = {});

} // namespace ql
