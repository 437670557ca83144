#pragma once
// The one write path of a bulletin (cNewsDB::SaveBulletin).
//
// Before anything is written, the save decides what it stores: the current
// time as the last change (and as the creation time of a bulletin without
// one), and "Untitled Bulletin" for a title that is blank. Then one
// transaction writes the [Bulletins] row (a new row for a bulletin without
// one: a new bulletin, or one another workstation deleted), its running order
// (BulletinItemsWriter.h), the edit history entry "Bulletin Saved" and the
// bulletin change notice. The edit history and the notice are side records:
// when one of them cannot be written, the bulletin is saved without it. Any
// other failure rolls everything back, is reported (unless SilentMode; the
// failure to begin the transaction always), and leaves the bulletin object
// exactly as the caller gave it: no new key, no new dates or title, its
// edited flag as it was. No report is shown while the transaction is open.
//
// Once stored, the bulletin takes what was saved (its key, dates and the
// title given to an untitled one) without raising BulletinEdited for it; its
// events are switched on, Edited becomes False (raising BulletinEdited False)
// and the news database object raises BulletinSaved with the edited flag the
// bulletin had when the save began. Texts are cut to their columns' size in
// the row only; the object keeps what it holds.
//
// A stored bulletin whose lock is set is saved over only by the news
// database object holding that lock (it took it, or saved the bulletin
// locked) and by the system: anyone else is refused in the statement that
// writes the row ("This Bulletin is Locked so cannot be overwritten", unless
// SilentMode) and nothing is written. Adding a row in place of one that has
// gone needs the right to create bulletins (WriteGuard.h).

#include "SaveConflicts.h"
#include "StorageContext.h"

#include <memory>
#include <utility>

namespace qlGeneral {
class TraceScope;
}

namespace newscore {

class cNewsBulletin;

class BulletinSaver {
public:
    explicit BulletinSaver(StorageContext context)
        : m_context(std::move(context))
    {
    }

    // True when the bulletin was stored (the caller then raises
    // BulletinSaved); `wasEdited` is the bulletin's edited flag as the call
    // found it. False, with nothing reported, when no database is open or no
    // bulletin is given. A refused or failed save closes the caller's `scope`
    // with its reason.
    bool Save(const std::shared_ptr<cNewsBulletin> &bulletin, bool *wasEdited, qlGeneral::TraceScope &scope);

    // As StorySaver::checkConflicts: another save or a deletion since the
    // bulletin was read stops the save, unshown, and is told in `conflict`.
    void checkConflicts(SaveConflict *conflict) { m_conflict = conflict; }

private:
    StorageContext m_context;
    SaveConflict *m_conflict = nullptr;
};

} // namespace newscore
