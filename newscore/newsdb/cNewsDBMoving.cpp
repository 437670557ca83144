// The news database object's moves of items between categories.

#include "cNewsDB.h"

#include "newscore/storage/ItemMover.h"

namespace newscore {

bool cNewsDB::MoveItemToCategory(enNewsItemType ItemType, int32_t Reference, int32_t Category)
{
    return ItemMover(*this).Move(ItemType, Reference, Category);
}

} // namespace newscore
