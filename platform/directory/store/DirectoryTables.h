#pragma once
// The tables of the directory database for the schema builder, and the run
// that brings a directory database up to them. Tables of later parts of the
// directory (event log, profiles, contacts, web sites) join the list; the
// builder only ever adds what is missing, so any older directory database is
// completed by running the list again.

#include "database/SchemaBuilder.h"
#include "database/TableDefinition.h"

#include <QList>

namespace database {
class Connection;
}

namespace directory {

database::TableDefinition UsersTableDefinition();
database::TableDefinition UserPreferencesTableDefinition();
database::TableDefinition UserReadStoriesTableDefinition();
database::TableDefinition WebsitesTableDefinition();
database::TableDefinition EventsTableDefinition();
database::TableDefinition ContactCategoriesTableDefinition();
database::TableDefinition WebsiteCategoriesTableDefinition();
database::TableDefinition LoginFailuresTableDefinition();

// Every table, in the order they are built.
QList<database::TableDefinition> DirectoryTableDefinitions();

// 0 when every table is complete; otherwise the status of the first table
// that failed, database::kNoConnection, or the error number of a schema lock
// that did not come. The run holds the schema lock, so workstations opening
// one directory at once take turns. `report` receives what was added and the
// failure, if any.
int32_t ValidateDirectoryStructure(database::Connection *connection, database::SchemaReport *report = nullptr);

} // namespace directory
