#pragma once
// Saves an audio item: adds an [Audio] row for a new item (Reference 0, or
// one whose row has gone) and rewrites the row of a stored one, then, when
// asked, copies its title and category, and the "News" content type, into
// its cart in the audio store.
//
// The row, its edit-history entry ("Audio Saved") and the audio change
// notice are written in one transaction; the history and the notice are side
// records whose failure is undone alone and never fails the save. A row that
// cannot be written (another item's cart number, a lost connection) leaves
// the database as it was, is reported (a cart another item holds as such,
// with that item's title), and the cart is not touched: the cart
// is changed only after the row is committed, so a failed save never leaves
// the audio store ahead of the news database, and the store's own "cart
// saved" event, which refreshes or adds the cart's row, always finds the row
// this save wrote.
//
// Texts are cut to the columns' size; the cart number is stored in the audio
// store's one form (StoredCartNumber.h). The item keeps what it holds, apart
// from its new Reference, its dates and its edited flag.

#include "StorageContext.h"

#include <cstdint>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

namespace qlGeneral {
class TraceScope;
}

namespace newscore {

class cNewsAudio;

class AudioSaver {
public:
    explicit AudioSaver(StorageContext context)
        : m_context(std::move(context))
    {
    }

    // True when the row was written. Then the item is not edited, holds the
    // stored Reference, LastModified (now) and Created (now when it had
    // none), and the news database object raises AudioSaved with the item's
    // edited flag as it was on the call, which `wasEdited` receives. The
    // caller's `scope` is closed with the save's own closing line. With `updateHDItem`, a store, and a
    // cart in the alter range that the caller may edit (the person at the
    // workstation in the editing program, else the system; CartRanges.h),
    // the cart is brought in line: a cart without audio gets the length 0, a title
    // that differs (after trimming) replaces the cart's title and empties
    // its two further description lines, and the content type "News" and
    // the item's category are set; the cart is written only when one of
    // them changed. A cart the store cannot save is reported; the row stays
    // saved.
    bool Save(const std::shared_ptr<cNewsAudio> &audio, bool updateHDItem, bool *wasEdited,
              qlGeneral::TraceScope &scope);

private:
    bool databaseOpen();
    bool writeRow(cNewsAudio &audio, double now);
    bool mayAlterCart(const QString &cart) const;
    // The title of another item than `reference` stored for the cart (in
    // its stored form); none when no other item holds it.
    std::optional<QString> otherItemOfCart(const QString &storedCart, int32_t reference) const;
    void updateCart(const cNewsAudio &audio);
    // A missing precondition: reported only to the editing program.
    void reportMissing(const QString &action) const;

    StorageContext m_context;
};

} // namespace newscore
