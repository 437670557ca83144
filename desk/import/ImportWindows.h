#pragma once
// The import area's windows in the main program's window catalogue.

namespace desk {

// The import wizard: one at a time, the shown one answering every caller.
void RegisterImportWindows();

} // namespace desk
