/*
 * Moves one table's rows into a tree of items and back. Loading reads the whole table once into a
 * number index and sorted child lists, then hangs items under the starting one, level by level.
 * Saving opens a SaveScope, lets a DirectoryWriter learn the table's columns and write rows, and
 * leaves commit, rollback, report and throw to finish(). The writer's steps merely record a
 * failure and return false, so nothing is shown or raised while the transaction is still open.
 * Copying, searching and numbering work on trees in memory and touch no table.
 */
#include "DirectoryFNShared.h"

#include "newscore/EngineError.h"
#include "newscore/database/SaveScope.h"
#include "newscore/general/CoreTextRoutines.h"

#include "database/Connection.h"

#include "errors/ErrorReporting.h"
#include "lists/Sorts.h"
#include "trace/Trace.h"

#include <QHash>
#include <QSet>
#include <QSqlRecord>
#include <algorithm>
#include <limits>

namespace newscore::DirectoryFNShared {

namespace {

namespace C = schema::CategoryTables;
using database::Connection;
using database::Identifier;
using qlGeneral::WriteTrace;

constexpr int32_t kColumnNotFoundError = 3265; // "Item cannot be found in the collection"
constexpr Identifier kSavepoint{"DirectorySave"};
// The value is above the largest int32_t, so the cast stores it as -2147483643; the colour columns
// and setters work with the signed form.
constexpr int32_t kSystemWindowBackground = static_cast<int32_t>(0x80000005);
constexpr int32_t kSystemWindowText = static_cast<int32_t>(0x80000008);

// The columns an item is read from and written to, in the order of transfer.
enum Column { cItemNumber, cDescription, cSortKey, cParentItemNumber, cEndHours, cKillHours,
              // cItemNumber must stay first: writeRow() loops from cDescription onwards and binds
              // the number separately.
              cBackColour, cForeColour, cUserLong, cIconReference, cColumnCount };
// Indexed by Column, so both lists must keep the same order; a swapped pair would read and write
// values under the wrong name.
constexpr Identifier kColumns[cColumnCount] = {C::ItemNumber, C::Description, C::SortKey, C::ParentItemNumber,
                                               C::EndHours,   C::KillHours,   C::BackColour, C::ForeColour,
                                               C::UserLong,   C::IconReference};

// Which of the columns a table has (by the names its rows come back with).
struct ColumnSet {
    // All false until of() fills it, so a set that was never filled makes applyRow() and
    // writeRow() pass over its columns.
    bool has[cColumnCount] = {};

    static ColumnSet of(const QSqlRecord &record)
    {
        ColumnSet set;
        // indexOf() gives -1 for a name the record lacks and ignores letter case, so a table whose
        // columns come back in another case still matches.
        for (int c = 0; c < cColumnCount; ++c)
            set.has[c] = record.indexOf(kColumns[c].toString()) >= 0;
        return set;
    }
};

// Leaves `out` untouched on NULL or on a value that is no number, so a caller can preset a
// fallback and ignore the result.
bool readWhole(const QVariant &value, qint64 *out)
{
    if (value.isNull())
        return false;
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    if (!ok)
        return false;
    *out = n;
    return true;
}

bool fits16(qint64 n)
{
    // Must be asked before narrowing to int16_t: 65636 would otherwise turn into 100 and pass for
    // another item's number.
    return n >= std::numeric_limits<int16_t>::min() && n <= std::numeric_limits<int16_t>::max();
}

// One row of a table, as read.
struct Row {
    // These three are the checked 16-bit forms made by readTable(); `values` keeps what the
    // database gave, including the raw number, parent and sort key.
    int16_t number = 0;
    int16_t parent = 0;
    int16_t sortKey = 0;
    QVariant values[cColumnCount];
};

QString tableName(const Table &table)
{
    return table.Table.toString();
}

// Copies a row into an item; a column the table lacks, or a value that does
// not read, leaves its property as it was. NULL gives the column's default.
void applyRow(const Row &row, const ColumnSet &columns, DirectoryTree &item)
{
    // NULL sets `nullValue`, a number sets itself, and unreadable text sets nothing. A NULL
    // BackColour thus becomes the window background, while "abc" leaves the item's colour alone.
    const auto whole = [&](Column c, qint64 nullValue, auto setter) {
        if (!columns.has[c])
            return;
        qint64 n = nullValue;
        if (row.values[c].isNull() || readWhole(row.values[c], &n))
            setter(n);
    };
    const auto text = [&](Column c, auto setter) {
        if (columns.has[c])
            setter(row.values[c].isNull() ? QString() : row.values[c].toString());
    };
    // Number, sort key and parent come from the checked fields, not from `values`, so a clamped
    // sort key or a NULL parent read as 0 reaches the item in that form.
    item.setItemNumber(row.number);
    text(cDescription, [&](const QString &t) { item.setDescription(t); });
    if (columns.has[cSortKey])
        item.setSortKey(row.sortKey);
    if (columns.has[cParentItemNumber])
        item.setParentItemNumber(row.parent);
    whole(cEndHours, 0, [&](qint64 n) { item.setEndHours(int32_t(n)); });
    whole(cKillHours, 0, [&](qint64 n) { item.setKillHours(int32_t(n)); });
    whole(cBackColour, kSystemWindowBackground, [&](qint64 n) { item.setBackColour(int32_t(n)); });
    whole(cForeColour, kSystemWindowText, [&](qint64 n) { item.setForeColour(int32_t(n)); });
    whole(cUserLong, 0, [&](qint64 n) { item.setUserLong(int32_t(n)); });
    text(cIconReference, [&](const QString &t) { item.setIconReference(t); });
}

// Takes the number as a QVariant so that a value which is no number at all can still be shown in
// the trace as it was read.
void traceSkipped(const Table &table, const QVariant &number, const QString &why)
{
    WriteTrace(QStringLiteral("DirectoryFNShared: skipping row '%1' of %2 - %3")
                   .arg(number.toString(), tableName(table), why),
               qlGeneral::kTraceStepLevel);
}

// Every row of the table that can stand in a tree, by number, and the
// children of each number in order.
struct TableRows {
    ColumnSet columns;
    QHash<int16_t, Row> byNumber;
    // Keyed by parent number whether or not that parent has a row. Children of a number without a
    // row stay listed here, but the walk in LoadDirectoryItems() never reaches them.
    QHash<int16_t, QList<int16_t>> children;
};

bool readTable(Connection &connection, const Table &table, TableRows *rows)
{
    // Selecting * rather than naming the columns keeps a table that lacks some of them readable;
    // the record then tells which ones came back.
    database::Query q = connection.query(QStringLiteral("SELECT * FROM ") + Connection::quote(table.Table));
    if (!q.isOk()) {
        WriteTrace(QStringLiteral("DirectoryFNShared: reading %1 failed - %2").arg(tableName(table), q.error()),
                   qlGeneral::kTraceStepLevel);
        return false;
    }
    rows->columns = ColumnSet::of(q.record());
    if (!rows->columns.has[cItemNumber]) {
        WriteTrace(QStringLiteral("DirectoryFNShared: %1 has no ItemNumber column").arg(tableName(table)),
                   qlGeneral::kTraceStepLevel);
        return false;
    }
    while (q.next()) {
        Row row;
        for (int c = 0; c < cColumnCount; ++c)
            if (rows->columns.has[c])
                row.values[c] = q.value(kColumns[c].toString());
        const QVariant &numberValue = row.values[cItemNumber];
        // The number is checked first, since without it the row can be neither indexed nor linked;
        // one bad row is passed over and the reading goes on.
        qint64 n = 0;
        if (!readWhole(numberValue, &n) || !fits16(n)) {
            traceSkipped(table, numberValue, QStringLiteral("its number is no 16-bit number"));
            continue;
        }
        qint64 parent = 0;
        // A NULL parent, or a table without the column, leaves 0 and puts the row directly below
        // the root. A parent such as 70000 skips the row instead of being narrowed to a wrong one.
        if (rows->columns.has[cParentItemNumber] && !row.values[cParentItemNumber].isNull() &&
            (!readWhole(row.values[cParentItemNumber], &parent) || !fits16(parent))) {
            traceSkipped(table, numberValue, QStringLiteral("its parent is no 16-bit number"));
            continue;
        }
        // A sort key never costs a row its place: NULL or unreadable counts as 0, and one out of
        // range is clamped, so 40000 sorts as 32767.
        qint64 sortKey = 0;
        if (rows->columns.has[cSortKey])
            readWhole(row.values[cSortKey], &sortKey);
        row.number = int16_t(n);
        row.parent = int16_t(parent);
        row.sortKey = int16_t(std::clamp<qint64>(sortKey, std::numeric_limits<int16_t>::min(),
                                                 std::numeric_limits<int16_t>::max()));
        // The first row read with a number wins. Letting a second one in would list the number
        // twice among the children.
        if (rows->byNumber.contains(row.number)) {
            traceSkipped(table, numberValue, QStringLiteral("its number is taken"));
            continue;
        }
        rows->byNumber.insert(row.number, row);
        // A row that is its own parent, as the root is with 0 and 0, stays findable by number but
        // is not listed as its own child.
        if (row.parent != row.number)
            rows->children[row.parent].append(row.number);
    }
    // Sorted here, not by the query, with the item number settling ties so that the order is
    // fixed. Items 3, 4 and 7 with sort keys 10, 10 and 2 come out as 7, 3, 4.
    for (QList<int16_t> &list : rows->children)
        std::sort(list.begin(), list.end(), [rows](int16_t a, int16_t b) {
            const int16_t ka = rows->byNumber.value(a).sortKey, kb = rows->byNumber.value(b).sortKey;
            return ka != kb ? ka < kb : a < b;
        });
    return true;
}

void nameRoot(DirectoryTree &root, const QString &name)
{
    // The root is its own parent, 0 below 0; readTable() and writeBelow() both make an exception
    // for such a row.
    root.setItemNumber(0);
    root.setSortKey(0);
    root.setDescription(QStringLiteral("All ") + name);
    root.setParentItemNumber(0);
}

// ---------------------------------------------------------------- writing


// What went wrong in a save: nothing, a failure the save answers with false
// (perhaps with a report to show), or one it raises.
struct Failure {
    // The kind decides what finish() does after the rollback: Failed returns false, Raised throws
    // EngineError with the number and description below.
    enum Kind { None, Failed, Raised } kind = None;
    int32_t number = 0;
    QString description;
    QString reportAction; // shown as a problem when not empty
};

// Writes rows for one save inside a scope the caller has opened. open() must succeed first,
// because the other steps go by the columns it finds. The connection and table are held by
// reference and must outlive the writer.
class DirectoryWriter {
public:
    DirectoryWriter(Connection &connection, const Table &table)
        : m_connection(connection), m_table(table)
    {
    }

    const Failure &failure() const { return m_failure; }

    // The table's row of `itemNumber`, which tells the columns it has.
    bool open(int16_t itemNumber, Failure::Kind kindOnFailure)
    {
        // Finding no row is not a failure: the result's columns are all that is used, and
        // writeRow() adds a missing row later.
        database::Query q = m_connection.query(
            QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(Connection::quote(m_table.Table), quoted(cItemNumber)),
            {int(itemNumber)});
        if (!q.isOk())
            return fail(kindOnFailure, m_connection.lastErrorNumber(), q.error());
        m_columns = ColumnSet::of(q.record());
        // The other columns may be absent and are then left out of the statements; without these
        // two the save stops before anything is written.
        for (Column c : {cItemNumber, cDescription})
            if (!m_columns.has[c])
                return fail(kindOnFailure, kColumnNotFoundError,
                            QStringLiteral("The table %1 has no column %2").arg(tableName(m_table), kColumns[c].toString()));
        return true;
    }

    // The item's own row, found by `itemNumber`, added when missing.
    bool writeRow(int16_t itemNumber, const DirectoryTree &item)
    {
        // Names and values grow in step, so the placeholders built from `names` match the order in
        // which `values` is bound.
        QStringList names;
        QVariantList values;
        for (int c = cDescription; c < cColumnCount; ++c) {
            if (!m_columns.has[c])
                continue;
            names << quoted(Column(c));
            values << valueOf(Column(c), item);
        }
        const QString table = Connection::quote(m_table.Table);
        if (itemNumber != item.ItemNumber()) {
            // The row sought keeps its number; only a missing one is added
            // under the item's own number.
            QStringList sets;
            for (const QString &n : std::as_const(names))
                sets << n + QStringLiteral(" = ?");
            int rows = 0;
            // ItemNumber is not among the set columns, so saving item 12 under number 5 changes
            // the contents of row 5 and leaves it numbered 5. The sought number is bound last
            // because its placeholder stands last.
            if (!m_connection.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                       .arg(table, sets.join(QStringLiteral(", ")), quoted(cItemNumber)),
                                   values + QVariantList{int(itemNumber)}, &rows))
                return failRow(item);
            if (rows > 0)
                return true;
        }
        // `excluded` is the row the insert proposed, so on a conflict the existing row takes the
        // new values.
        QStringList updates;
        for (const QString &n : std::as_const(names))
            updates << n + QStringLiteral(" = excluded.") + n;
        // ON CONFLICT needs a unique key on ItemNumber. With two names the value list becomes (?,
        // ?, ?): one placeholder for the number and one for each name.
        const QString insert =
            QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?%4) ON CONFLICT (%2) DO UPDATE SET %5")
                .arg(table, quoted(cItemNumber), names.join(QStringLiteral(", ")),
                     QStringLiteral(", ?").repeated(names.size()), updates.join(QStringLiteral(", ")));
        if (!m_connection.exec(insert, QVariantList{int(item.ItemNumber())} + values))
            return failRow(item);
        return true;
    }

    // The rows below the item are deleted and its children written again.
    bool writeBelow(const DirectoryTree &item)
    {
        // Deletes the direct children alone. The second condition spares a row that is its own
        // parent; without it, saving the root would delete the root's row just written.
        const QString remove = QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 <> ?")
                                   .arg(Connection::quote(m_table.Table), quoted(cParentItemNumber), quoted(cItemNumber));
        // This failure carries no report action, so finish() traces it and returns false without
        // showing a problem.
        if (m_columns.has[cParentItemNumber] &&
            !m_connection.exec(remove, {int(item.ItemNumber()), int(item.ItemNumber())}))
            return fail(Failure::Failed, m_connection.lastErrorNumber(), m_connection.lastError());
        // Child positions start at 1. Each child's row is written before the rows below it. When
        // item 8 moves from parent 2 to 3, its old row is either deleted under 2 and inserted
        // again under 3, or already updated to parent 3 and so missed by the delete for 2.
        for (int16_t i = 1; i <= item.ChildCount(); ++i) {
            const DirectoryTree::Ptr child = item.Child(i);
            if (!writeRow(child->ItemNumber(), *child) || !writeBelow(*child))
                return false;
        }
        return true;
    }

    // Deletes every row whose number the tree does not hold.
    bool removeMissing(DirectoryTree &root)
    {
        database::Query q = m_connection.query(
            QStringLiteral("SELECT %1 FROM %2").arg(quoted(cItemNumber), Connection::quote(m_table.Table)));
        if (!q.isOk())
            return fail(Failure::Raised, m_connection.lastErrorNumber(), q.error());
        // The numbers are gathered first and deleted after the loop, so the table is not changed
        // while its rows are still being read.
        QVariantList missing;
        while (q.next()) {
            qint64 n = 0;
            // A row whose number does not read cannot be compared with the tree, so it is left in
            // the table.
            if (!readWhole(q.value(0), &n))
                continue;
            // A number outside 16 bits cannot belong to an item, so it counts as missing; testing
            // that first also keeps the narrowing for FindItem() from hitting another item.
            if (!fits16(n) || !root.FindItem(int16_t(n)))
                missing << n;
        }
        const QString remove =
            QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Connection::quote(m_table.Table), quoted(cItemNumber));
        for (const QVariant &n : std::as_const(missing))
            if (!m_connection.exec(remove, {n}))
                return fail(Failure::Raised, m_connection.lastErrorNumber(), m_connection.lastError());
        return true;
    }

    // A failed commit is treated like a row that could not be written: reported under the item's
    // description and answered with false.
    bool failCommit(const DirectoryTree &item) { return failRow(item); }

    // Returns false in every case, so a step can record its failure and leave in one statement.
    bool fail(Failure::Kind kind, int32_t number, const QString &description, const QString &reportAction = {})
    {
        m_failure = Failure{kind, number, description, reportAction};
        return false;
    }

private:
    static QString quoted(Column c) { return Connection::quote(kColumns[c]); }

    bool failRow(const DirectoryTree &item)
    {
        // The error is copied at once, before the rollback in finish() can run further statements
        // on the connection.
        return fail(Failure::Failed, m_connection.lastErrorNumber(), m_connection.lastError(),
                    QStringLiteral("saving CAtegory ") + item.Description() + QStringLiteral(" to the database"));
    }

    // Text cut to the column's size; an empty text is stored as empty, not NULL.
    static QString storedText(const QString &text)
    {
        // Qt binds a null QString as SQL NULL, hence the swap for an empty literal that is not
        // null.
        return text.isEmpty() ? QStringLiteral("") : text.left(schema::kTextSize);
    }

    static QVariant valueOf(Column c, const DirectoryTree &item)
    {
        switch (c) {
        case cDescription:
            return storedText(item.Description());
        case cSortKey:
            return int(item.SortKey());
        case cParentItemNumber:
            return int(item.ParentItemNumber());
        case cEndHours:
            return item.EndHours();
        case cKillHours:
            return item.KillHours();
        case cBackColour:
            return item.BackColour();
        case cForeColour:
            return item.ForeColour();
        case cUserLong:
            return item.UserLong();
        case cIconReference:
            return storedText(item.IconReference());
        default:
            return {};
        }
    }

    Connection &m_connection;
    const Table &m_table;
    ColumnSet m_columns;
    Failure m_failure;
};

// Ends a save: commits when it went well; otherwise rolls back, then shows
// the report and raises what is to be raised.
bool finish(SaveScope &scope, DirectoryWriter &writer, bool ok, const DirectoryTree &item)
{
    // The commit is tried only when every step went well, and its own failure then takes the same
    // path as any other.
    if (ok && !scope.commit())
        ok = writer.failCommit(item);
    if (ok)
        return true;
    // Asked while the scope is still open; the answer is passed to the report, which inside a
    // caller's transaction is traced, not shown.
    const bool nested = scope.isNested();
    // Rolling back comes before the report and the throw, so neither happens with half-written
    // rows pending.
    scope.rollback();
    const Failure &failure = writer.failure();
    WriteTrace(QStringLiteral("DirectoryFNShared: save failed - ") + failure.description, qlGeneral::kTraceStepLevel);
    if (!failure.reportAction.isEmpty())
        qlGeneral::ReportProblem(failure.reportAction, failure.description, nested);
    if (failure.kind == Failure::Raised)
        throw EngineError(failure.number, failure.description);
    return false;
}

void begin(SaveScope &scope, Connection &connection)
{
    // The scope tells of a failed start through isOpen(), so this must run before the first write;
    // otherwise the rows would be written outside a transaction.
    if (!scope.isOpen())
        throw EngineError(connection.lastErrorNumber(), connection.lastError());
}

} // namespace

bool LoadDirectory(const DirectoryTree::Ptr &tree, Connection *connection, const QString &name, const Table &table)
{
    if (!tree || !connection || !connection->isOpen())
        return false;
    // Named before the table is read, so a root still has its name when the reading fails. If the
    // table has a row 0, that row's description replaces it.
    if (tree->ItemNumber() == 0)
        nameRoot(*tree, name);
    // The result is dropped on purpose of the contract: an unreadable table or a missing row still
    // answers true.
    LoadDirectoryItems(tree, connection, name, table);
    return true;
}

bool LoadDirectoryItems(const DirectoryTree::Ptr &item, Connection *connection, const QString &name,
                        const Table &table)
{
    if (name.isEmpty() || !item || !connection)
        return false;
    // One query fetches the whole table even for a small branch; the levels below are then found
    // in memory, without a query for each item.
    TableRows rows;
    if (!readTable(*connection, table, &rows))
        return false;

    // Taken before applyRow() changes the item, and used below as the first number placed.
    const int16_t first = item->ItemNumber();
    if (const auto own = rows.byNumber.constFind(first); own != rows.byNumber.cend())
        applyRow(*own, rows.columns, *item);
    else if (first != 0)
        return false;
    else
        nameRoot(*item, name);

    // Breadth first with a record of the numbers placed, so no row is placed
    // twice whatever its parent links say.
    QSet<int16_t> placed{first};
    QList<DirectoryTree::Ptr> pending{item};
    while (!pending.isEmpty()) {
        const DirectoryTree::Ptr parent = pending.takeFirst();
        for (int16_t number : rows.children.value(parent->ItemNumber())) {
            // Each number stands in one child list, so the only one met again is the starting
            // item: with 5 below 8 and 8 below 5, loading from 5 places 8 and stops at 5. Loading
            // from 0 reaches neither of them.
            if (placed.contains(number)) {
                traceSkipped(table, number, QStringLiteral("its parent chain loops"));
                continue;
            }
            placed.insert(number);
            DirectoryTree::Ptr child = DirectoryTree::create(number);
            applyRow(rows.byNumber.value(number), rows.columns, *child);
            parent->AddChild(child);
            pending.append(child);
        }
    }
    return true;
}

bool SaveDirectory(Connection *connection, const Table &table, int16_t itemNumber, const DirectoryTree::Ptr &item,
                   bool skipItemRow, bool removeMissing)
{
    if (!item || !connection || !connection->isOpen())
        return false;
    // The scope is opened before open() and the writes, so that whatever they change can be undone
    // together.
    SaveScope scope(*connection, kSavepoint);
    begin(scope, *connection);
    DirectoryWriter writer(*connection, table);
    // Opening the item's row is the step whose failure is raised; a save that
    // leaves the row alone only answers false.
    bool ok = writer.open(itemNumber, skipItemRow ? Failure::Failed : Failure::Raised);
    if (ok && !skipItemRow)
        ok = writer.writeRow(itemNumber, *item);
    if (ok)
        ok = writer.writeBelow(*item);
    // Restricted to number 0 because the pass deletes what the tree does not hold; run for a
    // single branch, it would delete the rest of the table.
    if (ok && removeMissing && itemNumber == 0)
        ok = writer.removeMissing(*item);
    return finish(scope, writer, ok, *item);
}

bool WriteDirectoryRows(Connection *connection, const Table &table, const QList<DirectoryTree::Ptr> &items)
{
    if (!connection || !connection->isOpen())
        return false;
    // Nothing to write counts as success, and the calls to first() below need a list that is not
    // empty.
    if (items.isEmpty())
        return true;
    SaveScope scope(*connection, kSavepoint);
    begin(scope, *connection);
    DirectoryWriter writer(*connection, table);
    // Opened once, for the first item: the columns found hold for the whole table.
    bool ok = writer.open(items.first()->ItemNumber(), Failure::Raised);
    // After the first failure `ok` stays false and the remaining items are passed over, so the
    // recorded failure is the one that stopped the save.
    for (const DirectoryTree::Ptr &item : items)
        ok = ok && item && writer.writeRow(item->ItemNumber(), *item);
    // The first item stands for the whole list here: a failed commit is reported under its
    // description.
    return finish(scope, writer, ok, *items.first());
}

DirectoryTree::Ptr CopyDirectory(const DirectoryTree::Ptr &item)
{
    if (!item)
        return nullptr;
    DirectoryTree::Ptr copy = DirectoryTree::create(item->ItemNumber(), item->Description());
    copy->setAverageDuration(item->AverageDuration());
    copy->setBackColour(item->BackColour());
    copy->setEndHours(item->EndHours());
    copy->setForeColour(item->ForeColour());
    copy->setIconReference(item->IconReference());
    copy->setKillHours(item->KillHours());
    copy->setParentItemNumber(item->ParentItemNumber());
    copy->setSortKey(item->SortKey());
    copy->setUserLong(item->UserLong());
    copy->setUserString(item->UserString());
    // Children are copied recursively in their order, so sort order and positions match the source
    // without sorting again.
    for (int16_t i = 1; i <= item->ChildCount(); ++i)
        copy->AddChild(CopyDirectory(item->Child(i)));
    return copy;
}

int16_t NextFreeItemNumber(const DirectoryTree::Ptr &tree, int16_t parentNumber)
{
    if (!tree)
        return 1;
    // NumberInSortedList() stops at the first larger number, so the list has to be ascending
    // before the search below.
    QList<int16_t> numbers = tree->ItemNumbers();
    ql::ShellSortMemory(numbers.data(), int32_t(numbers.size()), sizeof(int16_t), [](const void *a, const void *b) {
        return CompareIntegers(*static_cast<const int16_t *>(a), *static_cast<const int16_t *>(b));
    });
    // Wider than the result, so that one above 32767 is seen as 32768 and raised as an overflow
    // instead of wrapping to a negative number.
    int32_t next;
    const DirectoryTree::Ptr parent = tree->FindItem(parentNumber);
    if (!parent) {
        next = numbers.isEmpty() ? 1 : int32_t(numbers.last()) + 1;
    } else {
        const QList<int16_t> below = parent->ItemNumbers();
        // With 101 and 102 below parent 100 this starts at 103; if 103 is used elsewhere in the
        // tree, the loop moves on to 104.
        next = (below.isEmpty() ? int32_t(parentNumber) : int32_t(*std::max_element(below.begin(), below.end()))) + 1;
        // The limit is tested first, so the narrowing in the second test never sees a number
        // beyond 16 bits.
        while (next <= std::numeric_limits<int16_t>::max() && NumberInSortedList(numbers, int16_t(next)))
            ++next;
    }
    if (next > std::numeric_limits<int16_t>::max())
        throw EngineError(kOverflowError, qlGeneral::RunTimeErrorText(kOverflowError));
    return int16_t(next);
}

bool NumberInSortedList(const QList<int16_t> &list, int16_t number)
{
    for (int16_t n : list) {
        if (n == number)
            return true;
        // In an ascending list nothing after a larger number can match: looking for 5 in 1, 4, 9
        // ends at 9.
        if (n > number)
            return false;
    }
    return false;
}

DirectoryTree::Ptr FindDirectoryNode(const DirectoryTree::Ptr &node, const QString &name)
{
    if (!node || name.isEmpty())
        return nullptr;
    if (node->Description().compare(name, Qt::CaseInsensitive) == 0)
        return node;
    // Each child's whole branch is searched before the next child, so a deep match under the first
    // child wins over a direct second child of the same name.
    for (int16_t position = 1; position <= node->ChildCount(); ++position)
        if (DirectoryTree::Ptr found = FindDirectoryNode(node->Child(position), name))
            return found;
    return nullptr;
}

} // namespace newscore::DirectoryFNShared
