#pragma once
// The main program's about box: the shared about window, which names the
// product's version, shown modally over its owner.

class QWidget;

namespace desk {

// Shows the about box over `owner` until it is closed.
void ShowAboutBox(QWidget *owner);

} // namespace desk
