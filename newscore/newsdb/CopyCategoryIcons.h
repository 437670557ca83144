#pragma once
// The category icons of the news database object copied into a window's or
// control's own image list, one image per icon of the object's store, under
// the store's key. The story list and the main program's windows use it.

#include <cstdint>

namespace ql {
class ImageList;
}

namespace newscore {

class cNewsDB;

// The run time's number for a key an image list already holds.
inline constexpr int32_t kKeyNotUniqueError = 35602;

// Adds every icon of 1 to Database->NumberCategoryIcons() to Images, in that
// order; nothing when either is missing. A key the list already holds stops
// the copy there with EngineError (kKeyNotUniqueError), the icons before it
// added.
void CopyCategoryIcons(cNewsDB *Database, ql::ImageList *Images);

} // namespace newscore
