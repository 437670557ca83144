#pragma once
// The main program shows its manual in its own web-site window: one window
// for the manual, found again while it is open. While a modal window holds
// the program the page opens in the person's web browser instead, where it
// can be read beside the dialog.

namespace desk {

// Makes the web-site window the manual's shower and F1 its key; main()
// calls it once, before the first window.
void InstallHelp();

} // namespace desk
