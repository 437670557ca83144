#pragma once
// The item-window dispatcher's module: the routines through which item
// windows are opened, and the person's recently used lists (kept among the
// logged-on user's preferences, shown on the File menu).
#include <QString>
#include <cstdint>

namespace desk::Desk4_FN {

// Put the item first in its recently used list and rebuild that submenu;
// nothing happens without a logged-on user or for reference 0 / an empty cart.
void AddToMRUStories(int32_t StoryReference);
void AddToMRUAudio(const QString &Cart);
void AddToMRUContacts(int32_t ContactReference);
void AddToMRUWebsites(int32_t WebsiteReference);

} // namespace desk::Desk4_FN
