#pragma once
// Brings a news database up to the current structure: every table of
// NewsTableDefinitions, in order, through the schema builder, which only adds
// what is missing. The role of the engine (file database or server) comes
// from the connection's dialect.
//
// The run holds the schema lock, so workstations validating one database at
// once take turns and the later ones find the work done; a failure is shown
// to the person only after the lock is released.

#include "database/SchemaBuilder.h"

#include <QString>
#include <cstdint>

namespace database {
class Connection;
}

namespace newscore {

// 0 when every table is complete; otherwise the status of the first table
// that failed (the tables before it are complete, those after untouched),
// -1 without a connection, or the error number of a lock that did not come.
// `report` receives what was added and the failure, if any; `silent` traces
// the failure instead of showing it. `attachmentFolder` is the database's
// folder of story attachments, whose copies follow attachments renamed so
// that each story has each name once ("" for none).
int32_t ValidateDatabaseStructure(database::Connection *connection, database::SchemaReport *report = nullptr,
                                  bool silent = false, const QString &attachmentFolder = QString());

} // namespace newscore
