#pragma once
// Keeps the [Audio] rows in step with the carts of the audio store: every
// cart the newsroom uses has one row, tied to it by its cart number.
//
// InsertOrUpdate writes one cart's row from the cart's own details. Asked to
// add first, it adds the row when the cart has none (a cart that has one is
// no failure: the row is then refreshed); otherwise it refreshes an existing
// row only. A new row takes the cart number, the title (and its SoundEx code
// when the database keeps title codes), now as its creation and change time,
// the category, no out-cue, the logged-on user as author and the cart's extro
// point as its duration (its length when no extro was ever set, as a
// recording has none: the bulletins time the item by it). A refresh writes only the title, the duration, the
// category and the cart's own last change; the rest keeps its stored values.
// Category: the cart's own category when its content type is "News" (letter
// case aside) and it has one; otherwise the first category under the root of
// the audio-category tree (none when the tree is empty).
//
// UpdateRange walks every [Audio] row whose cart lies in a range, compared
// numerically by the audio store (a bound or cart number that is no whole
// number lies in no range). A row whose cart holds audio is refreshed; a row
// whose cart is empty, or whose cart number the store does not take, is
// deleted (by the caller's hook: cNewsDB::DeleteAudio, the cart itself left
// alone). The rows are
// read once before the walk, so callbacks that arrive during it (the progress
// window lets events run) do not disturb it. A progress window with a Cancel
// button shows the walk unless the caller asks for silence.

#include "StorageContext.h"

#include "directory/DirectoryTree.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace audiostore {
class HDItem;
}

namespace newscore {

class CartSync {
public:
    // What the range walk has the news database object do as it goes, so
    // the hosts hear of each change while the progress window shows.
    struct RangeHooks {
        // Deletes the audio item of a row whose cart is gone, and announces it.
        std::function<void(int32_t reference)> deleteAudio;
        // Tells the hosts that several audio items changed (AudioSaved with
        // Reference -1).
        std::function<void()> audioChanged;
    };

    // `audioCategories`: the tree whose first category a cart without a
    // category of its own takes.
    CartSync(StorageContext context, directory::DirectoryTree::Ptr audioCategories)
        : m_context(std::move(context))
        , m_audioCategories(std::move(audioCategories))
    {
    }

    // True when a row was added, or when the refresh ran (even if it matched
    // no row); false for no item, no connection or a failed refresh. When a
    // row was written, `savedReference` (when given) receives its Reference,
    // which the caller may announce with AudioSaved (no item, edited).
    // Failures are traced, never shown.
    bool InsertOrUpdate(const audiostore::HDItem *item, bool tryInsertFirst,
                        std::optional<int32_t> *savedReference = nullptr);

    // True once the walk has ended, a cancel included; then the hooks'
    // audioChanged tells the hosts that several audio items changed. False
    // without an open audio store (nothing happens), when the rows cannot be
    // read, or when the store fails to read a cart: the walk then stops,
    // keeping what it did, and the failure is reported (unless `silent`).
    // False too, after the whole walk, when a row could not be refreshed;
    // the carts are named in the report.
    bool UpdateRange(const QString &startCart, const QString &endCart, bool silent, const RangeHooks &hooks);

private:
    StorageContext m_context;
    directory::DirectoryTree::Ptr m_audioCategories;
};

} // namespace newscore
