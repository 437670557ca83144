#pragma once
// The cart windows in the main program's window catalogue: the cart browser
// window ("frmAudioBrowser"), the pad window ("frmPad") and the instant-cart
// window ("frmInstantCarts"). main() registers them once.

namespace controls {
class uPad;
}

namespace desk {

void RegisterCartWindows();

// Shows the pad window (through the main window when there is one) and
// gives its pad; null when this build has no pad window (the person is
// told so).
controls::uPad *ShowPadWindow();

} // namespace desk
