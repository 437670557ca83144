#pragma once
// The setup area's windows in the main program's window catalogue: the
// preferences dialog ("frmCustomise") and the statistics window
// ("frmStatistics"), one at a time. main() registers them once.

namespace desk {

void RegisterSetupWindows();

} // namespace desk
