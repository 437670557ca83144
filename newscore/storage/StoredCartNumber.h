#pragma once
// The form in which the news database stores and compares a cart number: the
// audio store's one form (trimmed, whole numbers zero-padded to the store's
// cart width), so that the rows of the news database meet the cart numbers
// the store reports in its events. Without a store, the number trimmed.

#include <QString>

namespace audiostore {
class DuzoRazAudio;
}

namespace newscore {

QString StoredCartNumber(const audiostore::DuzoRazAudio *store, const QString &cart);

} // namespace newscore
