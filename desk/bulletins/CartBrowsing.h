#pragma once
// The bulletin windows' Browse buttons: the program-wide cart browser shown
// and waited for.

#include <QString>

namespace desk {

// The cart the person chose in the cart browser window; "" when they
// cancelled, closed it, or this build has no cart browser (they are told it
// is not available).
QString BrowseForCartInBrowser();

} // namespace desk
