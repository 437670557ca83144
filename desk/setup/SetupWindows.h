#pragma once
// The setup area's windows in the main program's window catalogue: the
// preferences dialog ("frmCustomise"), one at a time. main() registers it
// once.

namespace desk {

void RegisterSetupWindows();

} // namespace desk
