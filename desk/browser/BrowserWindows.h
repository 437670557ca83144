#pragma once
// The windows of this area in the main program's window catalogue: the
// web-site window, as "frmWebBrowser", and the quick browser that shows the
// cart routines' web look-ups. main() registers them once.

namespace desk {

void RegisterBrowserWindows();

} // namespace desk
