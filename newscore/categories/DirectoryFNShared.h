#pragma once
// The category, priority and destination tables (one shape, five tables)
// read into DirectoryTree items, written back, copied, and the next free item
// number. The tree is rooted at item 0; the children of an item are the rows
// whose ParentItemNumber is its number (other than itself), in ascending
// SortKey and, for equal sort keys, ascending item number on both engines.
//
// Tables are named only through the schema's constants. A column the table
// lacks is passed over, except ItemNumber and Description on writing.
// Rows that cannot be placed in a tree (a number that does not read or lies
// outside 16 bits, a parent chain that loops) are skipped with a trace line.

#include "newscore/database/NewsSchema.h"

#include "directory/DirectoryTree.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace database {
class Connection;
}

namespace newscore::DirectoryFNShared {

using directory::DirectoryTree;
using Table = schema::CategoryTables::Names;

// Fills `tree` (callers pass a new one: items already in it stay) from the
// table. A root numbered 0 is first named "All " + `name`. False, with
// nothing read, for a missing tree or a missing or closed connection;
// otherwise true, whatever the table gave.
bool LoadDirectory(const DirectoryTree::Ptr &tree, database::Connection *connection, const QString &name,
                   const Table &table);

// Reads the item's own row and everything below it. An item other than 0
// without a row loads nothing below it (false); item 0 without a row becomes
// "All " + `name`. False also for an empty name or a table that cannot be
// read (traced, not shown).
bool LoadDirectoryItems(const DirectoryTree::Ptr &item, database::Connection *connection, const QString &name,
                        const Table &table);

// Writes the item's row under `itemNumber` (unless `skipItemRow`), then for
// every item below it deletes the rows below and writes its children again,
// so a row moved under another parent is found by its number. With
// `removeMissing` and `itemNumber` 0 it then deletes every row the tree does
// not hold.
//
// One transaction (a savepoint inside a caller's transaction): on any failure
// every row stays as it was. A row that cannot be written is reported ("saving
// CAtegory ... to the database") once the transaction is rolled back, never
// inside it (inside a caller's transaction only traced). Results:
// - false: a missing item, a missing or closed connection, a row that could
//   not be written, rows below an item that could not be deleted;
// - throws newscore::EngineError: the table cannot be opened for the item's
//   row (a missing or unreadable table, a dropped connection, no
//   ItemNumber or Description column), the transaction cannot begin, or the
//   removal pass fails.
bool SaveDirectory(database::Connection *connection, const Table &table, int16_t itemNumber,
                   const DirectoryTree::Ptr &item, bool skipItemRow, bool removeMissing);

// Writes the items' own rows, in order, in one transaction, and nothing else:
// no row below them is deleted or written, so seeding an item never touches
// what a person already keeps under it. A row already carrying an item's
// number is updated. Failures as SaveDirectory's.
bool WriteDirectoryRows(database::Connection *connection, const Table &table, const QList<DirectoryTree::Ptr> &items);

// A deep copy sharing no item with the source; null for a null item.
DirectoryTree::Ptr CopyDirectory(const DirectoryTree::Ptr &item);

// The number for a new item under the item numbered `parentNumber`: one above
// the highest number below that parent (or above the parent's own number when
// it has nothing below it), stepping over every number the tree already
// holds; for a parent the tree lacks, one above the tree's highest number (1
// for an empty tree). Throws newscore::EngineError (overflow) past 32767.
int16_t NextFreeItemNumber(const DirectoryTree::Ptr &tree, int16_t parentNumber);

// The first item, depth first in child order starting with `node` itself,
// whose description equals `name` whatever its letter case; null for a null
// node, an empty name or no match.
DirectoryTree::Ptr FindDirectoryNode(const DirectoryTree::Ptr &node, const QString &name);

// Whether the ascending list holds the number.
bool NumberInSortedList(const QList<int16_t> &list, int16_t number);

} // namespace newscore::DirectoryFNShared
