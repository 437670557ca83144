#pragma once
// Deletes a stored bulletin (cNewsDB::DeleteBulletin): its [Bulletins] row
// and the [BulletinItems] rows of its running order go together in one
// transaction, with the edit history entry "Bulletin Deleted" written as a
// side record (its failure does not stop the deletion). Then the news
// database object raises ItemDeleted (nitBulletin, the Reference).
//
// A Reference that no bulletin has counts as deleted: the history entry and
// the event follow all the same. A deletion that fails changes nothing, is
// reported (to the editing program, unless SilentMode) and leaves no history
// entry and raises no event, so no list drops a bulletin that is still there.
// A bulletin whose lock is set is deleted only by the news database object
// holding that lock and by the system; anyone else is refused in the
// statement that deletes it ("This Bulletin is Locked so cannot be deleted",
// unless SilentMode), and nothing changes.

#include "StorageContext.h"

#include <cstdint>
#include <utility>

namespace qlGeneral {
class TraceScope;
}

namespace newscore {

class BulletinDeleter {
public:
    explicit BulletinDeleter(StorageContext context)
        : m_context(std::move(context))
    {
    }

    // True when the deletion ran (the caller then raises ItemDeleted); false,
    // with nothing done, without an open database or for a Reference of 0 or
    // less. A refusal or failure closes the caller's `scope` with its reason.
    bool Delete(int32_t reference, qlGeneral::TraceScope &scope);

private:
    StorageContext m_context;
};

} // namespace newscore
