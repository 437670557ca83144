#pragma once
// Opening an item of a running order for editing, as every bulletin window
// does on a double-click or the item menu's edit: an advert break in the
// advert break dialog, a story in a story window, an audio item's cart in
// the audio editor; an empty placeholder says what it still needs.

#include <memory>

namespace newscore {
class iNewsItem;
class uBulletin;
} // namespace newscore

namespace desk {

// `item` comes back as the advert the dialog edited; after the dialog's OK
// the running order's bulletin is marked edited and its rows are redrawn.
void EditRunningOrderItem(newscore::uBulletin &runningOrder, std::shared_ptr<newscore::iNewsItem> &item);

} // namespace desk
