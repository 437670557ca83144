#pragma once
// The categories and priorities a new news database starts with, and the
// writing of one default item. Seeding writes only the default items' own
// rows: a row that already carries a default's number is updated, and nothing
// a person keeps below it is touched.

#include "newscore/database/NewsSchema.h"

#include "directory/DirectoryTree.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace database {
class Connection;
}

namespace newscore {

// The fixed numbers of the default top-level story categories.
enum enDefStoryCats : int32_t {
    dscLocal = 100,
    dscWirefeeds = 200,
    dscTwitter = 400,
    dscRSS = 500,
    dscArchive = 900,
};

// The fixed numbers of the default top-level audio categories.
enum enDefAudioCats : int32_t {
    dacLocal = 100,
    dacCaptured = 200,
    dacArchive = 900,
};

// The sort order a category's UserLong holds.
enum enCatSortOrder : int32_t {
    csmDefault = 0,
    csmTitle = 1, // "Always sort by Title, and show all items."
};

// The default items of each table, parents before their children.
QList<directory::DirectoryTree::Ptr> DefaultStoryCategories();
QList<directory::DirectoryTree::Ptr> DefaultAudioCategories();
QList<directory::DirectoryTree::Ptr> DefaultBulletinCategories();
QList<directory::DirectoryTree::Ptr> DefaultStoryPriorities();

// Writes the items' rows in one transaction (DirectoryFNShared::WriteDirectoryRows:
// false on a closed connection or a row that cannot be written; throws
// newscore::EngineError for a missing or unreadable table).
bool WriteDefaults(database::Connection *connection, const schema::CategoryTables::Names &table,
                   const QList<directory::DirectoryTree::Ptr> &items);

// One default category: its row is written (or updated) under its number,
// which is narrowed to 16 bits; its sort key keeps the value of a new item.
bool AddDefaultCategory(database::Connection *connection, const schema::CategoryTables::Names &table, int32_t number,
                        int32_t parent, const QString &description, int32_t killHours, int32_t backColour,
                        int32_t foreColour, int32_t userLong, const QString &iconReference);
// One default priority in StoryPriorities, a child of the root.
bool AddDefaultPriority(database::Connection *connection, int32_t number, const QString &description,
                        int32_t backColour);

} // namespace newscore
