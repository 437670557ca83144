#pragma once
// The send-to locations: the [SendTo] table is the list, shared by every
// workstation, and each read hands out new cSendTo objects that are
// independent of the table until they are saved back. A save replaces the
// whole list in one transaction and gives every location a new Reference, in
// list order; a location is found again later by its Description.

#include "newscore/items/NewsItemTypes.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace database {
class Connection;
}

namespace newscore {
class cSendTo;
}

namespace newscore::SendToStore {

using Locations = QList<std::shared_ptr<cSendTo>>;

// Reading is forgiving and never reports: a query that cannot run gives the
// empty list or null, a failure while stepping ends the list with what was
// read, and a column the table lacks leaves the field at its initial value.

// The locations of one item type (nitUnknown: every type), by Description.
Locations List(database::Connection &connection, enNewsItemType itemType);
// The location with that Reference; null when none has it.
std::shared_ptr<cSendTo> ByReference(database::Connection &connection, int32_t reference);
// A location with that Description, compared as the database compares texts
// (letter case does not count); the oldest of several. Null when none has it.
std::shared_ptr<cSendTo> ByDescription(database::Connection &connection, const QString &description);

// Why a save failed; the table was left as it was and every location keeps
// the Reference it had before the save.
struct SaveFailure {
    enum Step { Begin, Delete, Row, Commit };
    Step step = Begin;
    // The location whose row could not be stored (Row only).
    QString locationDescription;
    // The database's own text.
    QString error;

    // The action of the report: "There was a problem <action> ...".
    QString action() const;
};

// Replaces the table's rows with the locations (null entries are skipped),
// in one transaction (a savepoint inside a caller's transaction), and gives each object the Reference of its new row.
// Texts are cut to the column sizes. Traces each step.
std::optional<SaveFailure> ReplaceAll(database::Connection &connection, const Locations &locations);

} // namespace newscore::SendToStore
