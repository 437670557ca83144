#pragma once
// The reports area's windows in the main program's window catalogue.

namespace desk {

// The directory history and the item edit history: a new window in the main
// window's client area for every command.
void RegisterReportWindows();

} // namespace desk
