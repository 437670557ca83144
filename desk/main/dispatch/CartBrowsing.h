#pragma once
// The Browse buttons of the item windows: the program-wide cart browser
// window shown modeless and waited for.

#include <QString>

namespace desk {

class IfrmAudioBrowser;

// The one cart browser window the start-up loaded; null when this build has
// none (the person is then told it is not available).
IfrmAudioBrowser *CartBrowserWindow();

// Shows the cart browser for the logged-on user and yields to the event loop
// until the person is done with it or it went. True when they chose a cart.
bool WaitForCartBrowser(IfrmAudioBrowser &browser);

// The cart the person chose in the cart browser window, traced with the cart
// the caller started from; "" when they cancelled, closed it, or this build
// has no cart browser.
QString BrowseForCartInBrowser(const QString &initialCart = QString());

} // namespace desk
