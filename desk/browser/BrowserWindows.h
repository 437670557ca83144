#pragma once
// The windows of this area in the main program's window catalogue: the
// web-site window, as "frmWebBrowser". main() registers them once.

namespace desk {

void RegisterBrowserWindows();

} // namespace desk
