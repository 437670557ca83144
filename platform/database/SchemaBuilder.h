#pragma once
// The schema builder: brings a table up to its definition by adding what is
// missing — the table, its columns, its indexes — and never alters or drops
// anything that exists. Running a definition again on a complete table
// changes nothing, so a database of any earlier version is upgraded by
// running every definition. What exists is read from the database each time.
//
// Callers that upgrade a whole database take the SchemaLock first and report
// a failure only after releasing it.

#include "TableDefinition.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace database {

class Connection;

// Results of UpdateTableStructure besides 0 (the table is complete) and the
// number of a failed step's error.
inline constexpr int32_t kNoConnection = -1;
inline constexpr int32_t kIncompleteDefinition = -2; // no name or no columns

struct SchemaFailure {
    QString action;      // what was being done: "adding the index Stories$GUID to the Stories table"
    QString description; // the engine's own words
    int32_t number = 0;
};

// What a run added ("table Stories", "column Stories.Notes", "index
// Stories$GUID"), and the failure that stopped it.
struct SchemaReport {
    QStringList added;
    SchemaFailure failure;
};

int32_t UpdateTableStructure(Connection *connection, const TableDefinition &table, SchemaReport *report = nullptr);

// Brings every table of one database up to its definition, under the
// database-level SchemaLock, so two workstations upgrading at once never trip
// over each other. The first failure stops the run; `databaseWord` names the
// database in the failure texts ("Database", "Directory"). Nothing is shown
// to the person here: the caller reports, now that the lock is released.
int32_t UpdateDatabaseStructure(Connection *connection, const QList<TableDefinition> &tables,
                                const QString &databaseWord, SchemaReport *report = nullptr);

} // namespace database
