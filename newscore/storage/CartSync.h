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
// point as its duration. A refresh writes only the title, the duration, the
// category and the cart's own last change; the rest keeps its stored values.
// Category: the cart's own category when its content type is "News" (letter
// case aside) and it has one; otherwise the first category under the root of
// the audio-category tree (none when the tree is empty).
//
// UpdateRange walks every [Audio] row whose cart lies in a range, compared
// numerically by the audio store (a bound or cart number that is no whole
// number lies in no range). A row whose cart holds audio is refreshed; a row
// whose cart is empty, or whose cart number the store does not take, is
// deleted (cNewsDB::DeleteAudio, the cart itself left alone). The rows are
// read once before the walk, so callbacks that arrive during it (the progress
// window lets events run) do not disturb it. A progress window with a Cancel
// button shows the walk unless the caller asks for silence.

#include <QString>

namespace audiostore {
class HDItem;
}

namespace newscore {

class cNewsDB;

class CartSync {
public:
    explicit CartSync(cNewsDB &newsDB)
        : m_newsDB(newsDB)
    {
    }

    // True when a row was added, or when the refresh ran (even if it matched
    // no row); false for no item, no connection or a failed refresh. With
    // `raiseAudioSaved`, AudioSaved (the row's Reference, no item, edited) is
    // raised when a row was written. Failures are traced, never shown.
    bool InsertOrUpdate(const audiostore::HDItem *item, bool tryInsertFirst, bool raiseAudioSaved);

    // True once the walk has ended, a cancel included; then AudioSaved with
    // Reference -1 tells the hosts that several audio items changed. False
    // without an open audio store (nothing happens), when the rows cannot be
    // read, or when the store fails to read a cart: the walk then stops,
    // keeping what it did, and the failure is reported (unless `silent`).
    bool UpdateRange(const QString &startCart, const QString &endCart, bool silent);

private:
    cNewsDB &m_newsDB;
};

} // namespace newscore
