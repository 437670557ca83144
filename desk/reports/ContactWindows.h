#pragma once
// The contact window in the main program's window catalogue.

namespace desk {

// Each contact gets a window of its own in the main window's client area.
void RegisterContactWindows();

} // namespace desk
