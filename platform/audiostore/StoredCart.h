#pragma once
// A cart the audio store holds. DuzoRazAudio::GetHDItem answers no item only
// for an invalid cart number or a failed catalogue; for a free cart number it
// answers a blank item that was never saved. Callers that need a real cart
// (a story's cart list, a cart dropped on a story or a bulletin) count both
// as a cart the store does not know, through this one routine.

#include "DuzoRazAudio.h"
#include "HDItem.h"
#include "StoreFlags.h"

#include <memory>

namespace audiostore {

// True for an item the store has saved; false for none or a blank item.
bool IsStoredCart(const HDItem *item);

// The cart's item when the store holds the cart; null for no store, an
// invalid number, a failed catalogue or a free cart number.
std::shared_ptr<HDItem> GetStoredCart(DuzoRazAudio *store, const QString &cart, int32_t loadFlags = kLoadForReading);

} // namespace audiostore
