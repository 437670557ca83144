#pragma once
// The main program around its main window: the answerer of questions, the
// window catalogue filled by every desk area, the main window's services,
// the start-up and the event loop.
#include <QStringList>

namespace desk {

// Runs the program with the arguments after its name; answers its exit code.
int RunMainProgram(const QStringList &arguments);

// Every desk area registers the windows it builds, in this one call.
void RegisterDeskWindows();

} // namespace desk
