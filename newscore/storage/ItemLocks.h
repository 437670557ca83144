#pragma once
// Locks on news items. There is no lock table: a lock is a flag stored with
// what it locks, and the callers decide what it forbids. A bulletin's own
// lock is the Locked column of its [Bulletins] row (set when not NULL and not
// 0); an item's lock inside one bulletin is the Locked column of its
// [BulletinItems] row, read and written with the bulletin; a story's own lock
// is a bit of its flags. Only the bulletin's own lock is set and tested here,
// each time with one statement and outside any transaction, so another
// workstation sees it on its next read.

#include <cstdint>
#include <optional>

class QString;

namespace database {
class Connection;
}

namespace newscore::ItemLocks {

// Sets or clears the bulletin's lock; the number of rows the statement
// matched (0: no such bulletin; setting a lock already set counts), or
// nullopt when it failed (the connection's lastError says why).
std::optional<int> SetBulletinLocked(database::Connection &connection, int32_t bulletinReference, bool locked);

// Takes the bulletin's lock when it is free: one conditional statement, so
// of two workstations taking it at once only one changes the row. 1 when
// this call took it; 0 when it is held already (or no such bulletin);
// nullopt when the statement failed.
std::optional<int> TakeBulletinLock(database::Connection &connection, int32_t bulletinReference);

enum class LockState { NoSuchItem, Clear, Set };
// The stored state of the bulletin's lock; nullopt when the query failed.
std::optional<LockState> BulletinLockState(database::Connection &connection, int32_t bulletinReference);

// The condition a statement on the Bulletins table adds so that it touches
// only an unlocked row, in the same step that writes it.
QString BulletinUnlockedCondition();

// After a statement guarded by that condition touched no row: true when the
// bulletin exists (so its lock kept it), false when there is no such
// bulletin, nullopt when the check failed.
std::optional<bool> KeptByBulletinLock(database::Connection &connection, int32_t bulletinReference);

} // namespace newscore::ItemLocks
