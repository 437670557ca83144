/*
 * Turns the rows of a category table into a DirectoryTree and back, and adds single categories
 * directly in SQL. Loading creates the items first and links them by parent number afterwards;
 * saving flattens the tree, checks its item numbers and replaces the rows. The column names are
 * those of the contact categories whichever table is given, as both tables share them. Refusals
 * decided here are written into the connection's last error, so lastError() has one source for
 * them and for database errors.
 */
#include "CategoryStore.h"

#include "DirectorySchema.h"

#include "database/Connection.h"
#include "database/Transaction.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace directory {

namespace C = schema::ContactCategories;
using database::Connection;

namespace {

// Keeps the parent's number beside the item, because the parent may come later in the result than
// its child.
struct Row {
    DirectoryTree::Ptr item;
    int16_t parent = 0;
};

// The items below `item`, depth first, each with its parent's number.
void collect(const DirectoryTree &item, QList<std::pair<DirectoryTree::Ptr, int16_t>> *rows)
{
    // Positions count from 1. Each item enters the list before the items below it.
    for (int16_t position = 1; position <= item.ChildCount(); ++position) {
        const DirectoryTree::Ptr child = item.Child(position);
        rows->append({child, item.ItemNumber()});
        collect(*child, rows);
    }
}

} // namespace

CategoryStore::CategoryStore(std::shared_ptr<database::Connection> connection, database::Identifier table, QString noun)
    : m_connection(std::move(connection)), m_table(table), m_noun(std::move(noun))
{
}

bool CategoryStore::load(DirectoryTree::Ptr *root)
{
    *root = DirectoryTree::create(0);
    // Items are attached in this order: by sort key, with the item number deciding between equal
    // keys.
    database::Query q = m_connection->query(
        QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 ORDER BY %4, %1")
            .arg(Connection::quote(C::ItemNumber), Connection::quote(C::Description),
                 Connection::quote(C::ParentItemNumber), Connection::quote(C::SortKey), Connection::quote(m_table)));
    if (!q.isOk())
        return false;
    QList<Row> rows;
    QHash<int16_t, DirectoryTree::Ptr> items;
    while (q.next()) {
        Row row;
        row.item = DirectoryTree::create(static_cast<int16_t>(q.value(0).toInt()), q.value(1).toString());
        row.parent = static_cast<int16_t>(q.value(2).toInt());
        row.item->setParentItemNumber(row.parent);
        row.item->setSortKey(static_cast<int16_t>(q.value(3).toInt()));
        items.insert(row.item->ItemNumber(), row.item);
        rows.append(row);
    }
    // next() also ends the loop when reading breaks off. Without this check a partial tree would
    // pass for the whole one, and a later save would delete the rows that were not read.
    if (q.readFailed())
        return false;
    for (const Row &row : std::as_const(rows)) {
        // An unknown number gives a null pointer. The root is not in the hash, so an item with
        // parent 0 normally reaches it through the same branch as an item whose parent is missing.
        // A negative answer from AddChild sends the item there too.
        const DirectoryTree::Ptr parent = items.value(row.parent);
        if (!parent || row.parent == row.item->ItemNumber() || parent->AddChild(row.item) < 0)
            (*root)->AddChild(row.item);
    }
    return true;
}

bool CategoryStore::save(const DirectoryTree &root)
{
    QList<std::pair<DirectoryTree::Ptr, int16_t>> rows;
    collect(root, &rows);
    QSet<int16_t> numbers;
    // The item number is the table's key and 0 stands for the root, so both are checked before
    // anything is deleted.
    for (const auto &[item, parent] : std::as_const(rows)) {
        if (item->ItemNumber() <= 0 || numbers.contains(item->ItemNumber())) {
            m_connection->setLastError(
                QStringLiteral("A %1 needs an item number of its own above 0 (%2).")
                    .arg(m_noun)
                    .arg(item->ItemNumber()));
            return false;
        }
        numbers.insert(item->ItemNumber());
    }
    // The delete and the inserts belong together: each return before commit() leaves the
    // replacement uncommitted.
    database::Transaction transaction(*m_connection);
    if (!transaction.isOpen())
        return false;
    if (!m_connection->exec(QStringLiteral("DELETE FROM %1").arg(Connection::quote(m_table))))
        return false;
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, ?, ?)")
            .arg(Connection::quote(m_table), Connection::quote(C::ItemNumber), Connection::quote(C::Description),
                 Connection::quote(C::ParentItemNumber), Connection::quote(C::SortKey));
    for (const auto &[item, parent] : std::as_const(rows)) {
        // The parent stored is the one the item hangs from in the tree, not the item's own parent
        // field.
        if (!m_connection->exec(insert,
                                {int(item->ItemNumber()), item->Description().left(schema::kCategoryDescriptionSize),
                                 int(parent), int(item->SortKey())}))
            return false;
    }
    return transaction.commit();
}

int16_t CategoryStore::add(const QString &description)
{
    const QString text = description.trimmed().left(schema::kCategoryDescriptionSize);
    if (text.isEmpty()) {
        m_connection->setLastError(QStringLiteral("A %1 needs a name.").arg(m_noun));
        return 0;
    }
    // An aggregate without GROUP BY yields one row even for an empty table, so the first category
    // gets number 1 and sort key 1. With a highest number of 7 and a highest sort key of 12, the
    // new row gets 8 and 13. At 32767, the largest int16_t, HAVING drops the row and nothing is
    // inserted.
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) SELECT COALESCE(MAX(%2), 0) + 1, ?, 0, "
                       "COALESCE(MAX(%5), 0) + 1 FROM %1 HAVING COALESCE(MAX(%2), 0) < 32767 RETURNING %2")
            .arg(Connection::quote(m_table), Connection::quote(C::ItemNumber), Connection::quote(C::Description),
                 Connection::quote(C::ParentItemNumber), Connection::quote(C::SortKey));
    // Two workstations may take the same next number; the second one's row
    // is refused by the key and it tries again with the number after.
    for (int attempt = 0; attempt < 5; ++attempt) {
        database::Query q = m_connection->query(insert, {text});
        if (q.isOk() && q.next())
            return static_cast<int16_t>(q.value(0).toInt());
        // The statement succeeded but returned no row, which is taken as HAVING having found the
        // numbers used up.
        if (q.isOk()) {
            m_connection->setLastError(QStringLiteral("There is no room for another %1.").arg(m_noun));
            return 0;
        }
        const QString code = m_connection->lastErrorCode();
        // PostgreSQL's unique violation; SQLite's unique and primary key ones.
        if (code != QLatin1String("23505") && code != QLatin1String("2067") && code != QLatin1String("1555"))
            return 0;
    }
    // All five attempts met a taken number; the last error is still the database's own key
    // violation.
    return 0;
}

QString CategoryStore::lastError() const
{
    return m_connection->lastError();
}

} // namespace directory
