/*
 * Adapts the database layer to SQLite: it prepares a fresh connection, reads table structures back
 * from SQLite's catalogue, and writes the statements that create or extend tables. keyIsRowId
 * decides where the primary key is declared, and createTableStatements follows it so that a table
 * gets one key declaration at most. lockSchema opens a transaction that unlockSchema must end,
 * with the schema changes in between. Both keep the first error across their clean-up statements,
 * so the caller sees the real cause.
 */
#include "SqliteDialect.h"

#include "Connection.h"
#include "SqliteFile.h"
#include "SqliteTextFolding.h"

#include <sqlite3.h>

#include <QSqlDriver>

#include <algorithm>

namespace database {

bool SqliteDialect::sameName(const QString &reported, Identifier wanted) const
{
    return reported.compare(wanted.latin1(), Qt::CaseInsensitive) == 0;
}

bool SqliteDialect::setUpSession(Connection &connection)
{
    const QVariant handle = connection.m_db.driver()->handle();
    sqlite3 *db = nullptr;
    // The type name is compared before the cast, since the variant's content is read as a raw
    // pointer. constData points to the stored handle, hence the extra dereference.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        db = *static_cast<sqlite3 *const *>(handle.constData());
    if (!db) {
        connection.setLastError(QStringLiteral("The SQLite driver gave no connection handle"));
        return false;
    }
    QString error;
    if (!prepareSqliteHandle(db, &error)) {
        connection.setLastError(error);
        return false;
    }
    // A statement that meets another connection's lock now retries for this long before it fails.
    // lockSchema changes the limit for a while and returns to this same value.
    sqlite3_busy_timeout(db, kSqliteBusyTimeoutMs);
    // Readers and one writer side by side; a folder where WAL cannot work
    // (some network file systems) keeps the rollback journal.
    Query mode = connection.query(QStringLiteral("PRAGMA journal_mode=WAL"));
    if (!mode.isOk())
        return false;
    return true;
}

bool SqliteDialect::listTables(Connection &connection, QStringList *names) const
{
    Query q = connection.query(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name"));
    if (!q.isOk())
        return false;
    // Cleared only once the query has worked; after a failure the caller's list is as it was.
    names->clear();
    while (q.next()) {
        const QString name = q.value(0).toString();
        // SQLite reserves this prefix for its own tables, such as sqlite_sequence, which appears
        // with the first AUTOINCREMENT table.
        if (!name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            names->append(name);
    }
    return true;
}

// Returns false only when a query fails. A missing table is a success with `exists` false, so the
// caller must look at both; after a failure `info` may be partly filled.
bool SqliteDialect::inspectTable(Connection &connection, const QString &table, TableInfo *info, bool *exists) const
{
    *info = TableInfo();
    *exists = false;
    Query t = connection.query(
        QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE type = 'table' AND name = ? COLLATE NOCASE"),
        {table});
    if (!t.isOk())
        return false;
    if (!t.next())
        return true;
    *exists = true;
    // The stored spelling replaces the caller's, which may differ in case, and is what the queries
    // below are given.
    info->name = t.value(0).toString();
    const bool autoIncrement = t.value(1).toString().contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);

    Query columns = connection.query(
        QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?) ORDER BY cid"), {info->name});
    if (!columns.isOk())
        return false;
    // The key is put together from the columns, because an INTEGER PRIMARY KEY is the rowid itself
    // and has no entry in the index list.
    IndexInfo key;
    key.primaryKey = true;
    key.unique = true;
    QList<QPair<int, QString>> keyColumns;
    while (columns.next()) {
        ColumnInfo column;
        column.name = columns.value(0).toString();
        column.type = columns.value(1).toString();
        // The pk value is the column's place in the key counted from 1, and 0 outside it. Key
        // columns are reported as not null even if their declaration does not say so.
        const int keyPosition = columns.value(3).toInt();
        column.notNull = columns.value(2).toInt() != 0 || keyPosition > 0;
        if (keyPosition > 0)
            keyColumns.append({keyPosition, column.name});
        info->columns.append(column);
    }
    // Key order can differ from column order: with columns a, b and PRIMARY KEY (b, a), the pairs
    // (2, a), (1, b) sort to b, a.
    std::sort(keyColumns.begin(), keyColumns.end());
    for (const auto &[position, name] : keyColumns)
        key.columns.append(name);
    if (keyColumns.size() == 1 && autoIncrement) {
        for (ColumnInfo &column : info->columns)
            if (column.name == keyColumns.first().second)
                column.autoIncrement = true;
    }
    if (!key.columns.isEmpty())
        info->indexes.append(key);

    Query indexes = connection.query(
        QStringLiteral("SELECT name, \"unique\", origin FROM pragma_index_list(?) ORDER BY name"), {info->name});
    if (!indexes.isOk())
        return false;
    while (indexes.next()) {
        if (indexes.value(2).toString() == QLatin1String("pk"))
            continue; // the key, above
        IndexInfo index;
        index.name = indexes.value(0).toString();
        index.unique = indexes.value(1).toInt() != 0;
        Query keys = connection.query(
            QStringLiteral("SELECT name FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno"), {index.name});
        if (!keys.isOk())
            return false;
        while (keys.next())
            index.columns.append(keys.value(0).toString());
        info->indexes.append(index);
    }
    return true;
}

QString SqliteDialect::columnType(const FieldDefinition &field)
{
    switch (field.Type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Boolean:
        return QStringLiteral("INTEGER");
    case FieldType::Single:
        return QStringLiteral("REAL");
    case FieldType::Date:
    case FieldType::DateTime:
        return QStringLiteral("TEXT"); // the fixed date text, compared as it is
    case FieldType::NVarChar:
    case FieldType::NText:
        // The collation belongs to the column, so comparisons, sorting and indexes on it follow it
        // without naming it in each query.
        return QStringLiteral("TEXT COLLATE ") + QLatin1String(kSqliteTextCollation);
    case FieldType::LongBinary:
        return QStringLiteral("BLOB");
    }
    return QStringLiteral("TEXT");
}

// SQLite allows AUTOINCREMENT only on a single INTEGER PRIMARY KEY column. A key on Id alone, with
// Id as the first field, qualifies; a key on Id and Lang does not and becomes a table constraint.
bool SqliteDialect::keyIsRowId(const TableDefinition &table)
{
    if (!table.AutoIncrement || !firstIndexIsKey(table) || table.Fields.isEmpty())
        return false;
    const QList<IndexColumn> &key = table.Indexes.first().FieldNames;
    return key.size() == 1 && key.first().Name == table.Fields.first().Name;
}

QStringList SqliteDialect::createTableStatements(const TableDefinition &table) const
{
    const bool rowIdKey = keyIsRowId(table);
    QStringList columns;
    for (qsizetype i = 0; i < table.Fields.size(); ++i) {
        const FieldDefinition &field = table.Fields[i];
        if (i == 0 && rowIdKey) {
            // The type is written out as INTEGER whatever the field's own type, because SQLite
            // makes a column the rowid only under exactly that name.
            columns << quote(field.Name) + QStringLiteral(" INTEGER NOT NULL CONSTRAINT ") +
                           quote(table.Indexes.first().IndexName) + QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
            continue;
        }
        const bool notNull = !field.Nullable || (i == 0 && table.AutoIncrement);
        columns << quote(field.Name) + QLatin1Char(' ') + columnType(field) +
                       (notNull ? QStringLiteral(" NOT NULL") : QString());
    }
    // Skipped when the key already stands with its column, since SQLite refuses a second primary
    // key.
    if (firstIndexIsKey(table) && !rowIdKey)
        columns << QStringLiteral("CONSTRAINT ") + quote(table.Indexes.first().IndexName) +
                       QStringLiteral(" PRIMARY KEY (") + keyColumnList(table) + QLatin1Char(')');
    return {QStringLiteral("CREATE TABLE ") + quote(table.TableName) + QStringLiteral(" (") +
            columns.join(QStringLiteral(", ")) + QLatin1Char(')')};
}

QString SqliteDialect::addColumnStatement(const TableDefinition &table, qsizetype fieldIndex) const
{
    const FieldDefinition &field = table.Fields.at(fieldIndex);
    QString sql = QStringLiteral("ALTER TABLE ") + quote(table.TableName) + QStringLiteral(" ADD COLUMN ") +
                  quote(field.Name) + QLatin1Char(' ') + columnType(field);
    // SQLite adds no NOT NULL column without a default.
    if (!field.Nullable) {
        // The default also fills the rows already there: a required Integer field Rank is added as
        // INTEGER NOT NULL DEFAULT 0. A required date gets neither clause, so its column accepts
        // NULL and old rows hold NULL.
        if (field.Type == FieldType::NVarChar || field.Type == FieldType::NText)
            sql += QStringLiteral(" NOT NULL DEFAULT ''");
        else if (field.Type == FieldType::LongBinary)
            sql += QStringLiteral(" NOT NULL DEFAULT x''");
        else if (field.Type != FieldType::Date && field.Type != FieldType::DateTime)
            sql += QStringLiteral(" NOT NULL DEFAULT 0");
    }
    return sql;
}

QStringList SqliteDialect::addKeyStatements(const TableDefinition &table) const
{
    // A key cannot be added to a stored SQLite table: a unique index under the
    // key's name does its work.
    if (!firstIndexIsKey(table))
        return {};
    // The statement fails if stored rows already repeat a key value. inspectTable later lists this
    // index among the ordinary ones, not as the table's key.
    return {QStringLiteral("CREATE UNIQUE INDEX ") + quote(table.Indexes.first().IndexName) + QStringLiteral(" ON ") +
            quote(table.TableName) + QStringLiteral(" (") + keyColumnList(table) + QLatin1Char(')')};
}

// On success the transaction stays open until unlockSchema. A timeout of 30 waits up to 30000 ms;
// zero or less counts as one second.
bool SqliteDialect::lockSchema(Connection &connection, int timeoutSeconds)
{
    // The write lock, waiting as long as asked for another writer to finish.
    connection.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(qMax(1, timeoutSeconds) * 1000));
    const bool locked = connection.beginTransaction();
    const QString error = connection.lastError();
    const QString code = connection.lastErrorCode();
    connection.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(kSqliteBusyTimeoutMs));
    if (!locked)
        connection.setLastError(error, code);
    return locked;
}

bool SqliteDialect::unlockSchema(Connection &connection)
{
    if (connection.commit())
        return true;
    const QString error = connection.lastError();
    const QString code = connection.lastErrorCode();
    // A commit that fails can leave the transaction open and the lock held, so it is rolled back;
    // the commit's error is then put back over whatever the rollback left.
    connection.rollback();
    connection.setLastError(error, code);
    return false;
}

} // namespace database
