#pragma once
// Choosing a cart in the program-wide cart browser window, for every window
// of the main program that asks the person for a cart.

#include <QString>
#include <cstdint>

namespace AudioManipulation_FN {

// Shows the cart browser window (the list alone when it was left in its
// report layout) for the logged-on user, at `InitialHDRef` (trimmed in
// place) when that is not empty. ShowModal 1 shows it modally; 0 shows it
// modeless and yields to the event loop until it hides, so other windows
// stay live meanwhile. The chosen cart, or "" when the person cancelled or
// closed it, or this build has no cart browser (the person is told so).
QString BrowseForCart(QString &InitialHDRef, int32_t ShowModal);

} // namespace AudioManipulation_FN

namespace desk {

// True when this build has the cart browser window; false after telling the
// person it is not available.
bool HasCartBrowser();

} // namespace desk
