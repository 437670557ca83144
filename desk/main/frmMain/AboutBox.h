#pragma once
// The main program's about box: the shared about window told this
// program's name, version and notice, shown modally over its owner.

class QWidget;

namespace desk {

// Gives the about window the main program's version information.
void SetAboutVersionInformation();
// Shows the about box over `owner` until it is closed.
void ShowAboutBox(QWidget *owner);

} // namespace desk
