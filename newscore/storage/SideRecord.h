#pragma once
// The side records of a change to an item (its edit-history entry, its item
// type's change notice) are written inside the change's own transaction but
// must never undo the change: each goes under a savepoint, so when it cannot
// be written only it is rolled back (and traced) and the transaction can
// still commit. On PostgreSQL a failed statement would otherwise spoil the
// whole transaction.

#include <functional>

namespace database {
class Connection;
}

namespace newscore {

// Runs `write` under a savepoint; `what` names the record in the trace.
// False only when the savepoint itself failed: the connection is unusable
// and the caller's transaction cannot commit.
bool WriteSideRecord(database::Connection &connection, const char *what, const std::function<bool()> &write);

} // namespace newscore
