#pragma once
// The definitions of the news database's tables for the schema builder. Each
// takes the role of the engine: `isJet` (the file-database role, SQLite) uses
// the date type 7, names the [Settings] index "Main" and has no covering
// indexes; the server role (PostgreSQL) uses the date-time type 135, names it
// "MainSettings" and adds the covering indexes of the story, audio and
// attachment lists.

#include "NewsSchema.h"

#include "database/TableDefinition.h"

#include <QList>

namespace newscore {

database::TableDefinition SettingsTableDefinition(bool isJet);
database::TableDefinition CategoryTableDefinition(const schema::CategoryTables::Names &table, bool isJet);
database::TableDefinition StoriesTableDefinition(bool isJet);
database::TableDefinition AudioTableDefinition(bool isJet);
database::TableDefinition StoriesAudioTableDefinition(bool isJet);
database::TableDefinition BulletinsTableDefinition(bool isJet);
database::TableDefinition BulletinItemsTableDefinition(bool isJet);
database::TableDefinition EditHistoryTableDefinition(bool isJet);
database::TableDefinition SourcesTableDefinition(bool isJet);
database::TableDefinition StoryDestinationsTableDefinition(bool isJet);
database::TableDefinition SendToTableDefinition(bool isJet);
database::TableDefinition TwitterRSSFeedsTableDefinition(bool isJet);
database::TableDefinition StoryAttachmentsTableDefinition(bool isJet);
// The description record the opening of the database reads: its version,
// station name, location and file name, and the last access.
database::TableDefinition DescriptionTableDefinition(bool isJet);

// Every table, in the order the structure validation runs them: the 17
// tables of the news, then the description.
QList<database::TableDefinition> NewsTableDefinitions(bool isJet);

} // namespace newscore
