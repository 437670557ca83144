#include "PostgresDialect.h"

#include "Connection.h"

#include <libpq-fe.h>

#include <QSqlQuery>
#include <QSqlResult>

namespace database {

namespace {

// The advisory lock every connection takes before it changes a schema.
constexpr qint64 kSchemaLockKey = 0x4e65777353636865; // "NewsSche"

// The tables, columns and indexes of the session's own schema.
const char kTableQuery[] = "SELECT c.oid::bigint, c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                           "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p') AND c.relname = ?";

const char kColumnQuery[] = "SELECT a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, a.attidentity "
                            "FROM pg_attribute a WHERE a.attrelid = ? AND a.attnum > 0 AND NOT a.attisdropped "
                            "ORDER BY a.attnum";

const char kIndexQuery[] =
    "SELECT i.relname, x.indisunique, x.indisprimary, x.indisclustered, x.indnkeyatts, "
    "array_to_string(ARRAY(SELECT a.attname FROM unnest(x.indkey::int2[]) WITH ORDINALITY AS k(attnum, position) "
    "JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = k.attnum ORDER BY k.position), ',') "
    "FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid WHERE x.indrelid = ? ORDER BY i.relname";

} // namespace

bool PostgresDialect::sameName(const QString &reported, Identifier wanted) const
{
    return reported == wanted.latin1();
}

namespace {
// The types of libpq's catalogue: date, timestamp, timestamp with time zone.
constexpr Oid kDate = 1082, kTimestamp = 1114, kTimestampWithZone = 1184;
} // namespace

bool PostgresDialect::isDateType(unsigned int type)
{
    return type == kDate || type == kTimestamp || type == kTimestampWithZone;
}

std::optional<QVariant> PostgresDialect::readServerDate(unsigned int type, const char *text)
{
    if (!isDateType(type))
        return std::nullopt;
    if (!text)
        return QVariant(QMetaType::fromType<QDateTime>());
    if (type == kDate)
        return QDateTime(QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd")), QTime(0, 0), Qt::UTC);
    return dateFromText(QLatin1String(text));
}

QVariant PostgresDialect::readValue(const QSqlQuery &query, int column) const
{
    const QSqlResult *result = query.result();
    const QVariant handle = result ? result->handle() : QVariant();
    // The driver names libpq's result by its struct ("pg_result*").
    const char *handleType = handle.isValid() ? handle.typeName() : nullptr;
    const bool pgResult = handleType && (qstrcmp(handleType, "pg_result*") == 0 || qstrcmp(handleType, "PGresult*") == 0);
    if (!pgResult || !query.isActive() || query.at() < 0)
        return query.value(column);
    const PGresult *rows = *static_cast<PGresult *const *>(handle.constData());
    if (!rows || column < 0 || column >= PQnfields(rows) || query.at() >= PQntuples(rows))
        return query.value(column);
    const char *text = PQgetisnull(rows, query.at(), column) ? nullptr : PQgetvalue(rows, query.at(), column);
    if (std::optional<QVariant> date = readServerDate(PQftype(rows, column), text))
        return *date;
    return query.value(column);
}

bool PostgresDialect::setUpSession(Connection &connection)
{
    return connection.exec(QStringLiteral("SET TIME ZONE 'UTC'")) &&
           connection.exec(QStringLiteral("SET client_min_messages TO warning"));
}

bool PostgresDialect::listTables(Connection &connection, QStringList *names) const
{
    Query q = connection.query(QStringLiteral(
        "SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p') ORDER BY c.relname"));
    if (!q.isOk())
        return false;
    names->clear();
    while (q.next())
        names->append(q.value(0).toString());
    return true;
}

bool PostgresDialect::inspectTable(Connection &connection, const QString &table, TableInfo *info, bool *exists) const
{
    *info = TableInfo();
    *exists = false;
    Query t = connection.query(QString::fromLatin1(kTableQuery), {table});
    if (!t.isOk())
        return false;
    if (!t.next())
        return true;
    *exists = true;
    const QVariant oid = t.value(0);
    info->name = t.value(1).toString();

    Query columns = connection.query(QString::fromLatin1(kColumnQuery), {oid});
    if (!columns.isOk())
        return false;
    while (columns.next()) {
        ColumnInfo column;
        column.name = columns.value(0).toString();
        column.type = columns.value(1).toString();
        column.notNull = columns.value(2).toBool();
        column.autoIncrement = !columns.value(3).toString().trimmed().isEmpty();
        info->columns.append(column);
    }

    Query indexes = connection.query(QString::fromLatin1(kIndexQuery), {oid});
    if (!indexes.isOk())
        return false;
    while (indexes.next()) {
        IndexInfo index;
        index.name = indexes.value(0).toString();
        index.unique = indexes.value(1).toBool();
        index.primaryKey = indexes.value(2).toBool();
        index.clustered = indexes.value(3).toBool();
        const int keyCount = indexes.value(4).toInt();
        const QStringList all = indexes.value(5).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
        index.columns = all.mid(0, keyCount);
        index.included = all.mid(keyCount);
        info->indexes.append(index);
    }
    return true;
}

bool PostgresDialect::prepareSchema(Connection &connection)
{
    if (m_schemaPrepared)
        return true;
    Query present = connection.query(QStringLiteral("SELECT 1 FROM pg_extension WHERE extname = 'citext'"));
    if (!present.isOk())
        return false;
    if (!present.next() && !connection.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext")))
        return false;
    m_schemaPrepared = true;
    return true;
}

QString PostgresDialect::columnType(const FieldDefinition &field)
{
    switch (field.Type) {
    case FieldType::SmallInt:
        return QStringLiteral("smallint");
    case FieldType::Integer:
        return QStringLiteral("integer");
    case FieldType::Single:
        return QStringLiteral("real");
    case FieldType::Boolean:
        return QStringLiteral("boolean");
    case FieldType::Date:
    case FieldType::DateTime:
        return QStringLiteral("timestamp");
    case FieldType::NVarChar:
    case FieldType::NText:
        return QStringLiteral("citext");
    case FieldType::LongBinary:
        return QStringLiteral("bytea");
    }
    return QStringLiteral("citext");
}

QString PostgresDialect::clusterStatement(const TableDefinition &table)
{
    return QStringLiteral("ALTER TABLE ") + quote(table.TableName) + QStringLiteral(" CLUSTER ON ") +
           quote(table.Indexes.first().IndexName);
}

QStringList PostgresDialect::createTableStatements(const TableDefinition &table) const
{
    QStringList columns;
    for (qsizetype i = 0; i < table.Fields.size(); ++i) {
        const FieldDefinition &field = table.Fields[i];
        if (i == 0 && table.AutoIncrement) {
            columns << quote(field.Name) + QLatin1Char(' ') + columnType(field) +
                           QStringLiteral(" GENERATED ALWAYS AS IDENTITY NOT NULL");
            continue;
        }
        columns << quote(field.Name) + QLatin1Char(' ') + columnType(field) +
                       (field.Nullable ? QString() : QStringLiteral(" NOT NULL"));
    }
    const bool key = firstIndexIsKey(table);
    if (key)
        columns << QStringLiteral("CONSTRAINT ") + quote(table.Indexes.first().IndexName) +
                       QStringLiteral(" PRIMARY KEY (") + keyColumnList(table) + QLatin1Char(')');
    QStringList statements{QStringLiteral("CREATE TABLE ") + quote(table.TableName) + QStringLiteral(" (") +
                           columns.join(QStringLiteral(", ")) + QLatin1Char(')')};
    if (key && table.Unique)
        statements << clusterStatement(table);
    return statements;
}

QString PostgresDialect::addColumnStatement(const TableDefinition &table, qsizetype fieldIndex) const
{
    const FieldDefinition &field = table.Fields.at(fieldIndex);
    QString sql = QStringLiteral("ALTER TABLE ") + quote(table.TableName) + QStringLiteral(" ADD COLUMN ") +
                  quote(field.Name) + QLatin1Char(' ') + columnType(field);
    if (fieldIndex == 0 && table.AutoIncrement)
        return sql + QStringLiteral(" GENERATED ALWAYS AS IDENTITY NOT NULL");
    if (!field.Nullable) {
        // Rows already stored need a value for a column that may not be NULL.
        if (field.Type == FieldType::NVarChar || field.Type == FieldType::NText)
            sql += QStringLiteral(" NOT NULL DEFAULT ''");
        else if (field.Type == FieldType::Boolean)
            sql += QStringLiteral(" NOT NULL DEFAULT false");
        else if (field.Type == FieldType::LongBinary)
            sql += QStringLiteral(" NOT NULL DEFAULT ''::bytea");
        else if (field.Type != FieldType::Date && field.Type != FieldType::DateTime)
            sql += QStringLiteral(" NOT NULL DEFAULT 0");
    }
    return sql;
}

QStringList PostgresDialect::addKeyStatements(const TableDefinition &table) const
{
    if (!firstIndexIsKey(table))
        return {};
    QStringList statements{QStringLiteral("ALTER TABLE ") + quote(table.TableName) + QStringLiteral(" ADD CONSTRAINT ") +
                           quote(table.Indexes.first().IndexName) + QStringLiteral(" PRIMARY KEY (") +
                           keyColumnList(table) + QLatin1Char(')')};
    if (table.Unique)
        statements << clusterStatement(table);
    return statements;
}

bool PostgresDialect::lockSchema(Connection &connection, int timeoutSeconds)
{
    if (!connection.exec(QStringLiteral("SET lock_timeout = '%1s'").arg(qMax(1, timeoutSeconds))))
        return false;
    const bool locked = connection.exec(QStringLiteral("SELECT pg_advisory_lock(?)"), {kSchemaLockKey});
    const QString error = connection.lastError();
    const QString code = connection.lastErrorCode();
    // Back to the wait the connection keeps for its other statements.
    if (connection.lockWaitSeconds() > 0)
        connection.exec(QStringLiteral("SET lock_timeout = '%1s'").arg(connection.lockWaitSeconds()));
    else
        connection.exec(QStringLiteral("RESET lock_timeout"));
    if (!locked)
        connection.setLastError(error, code);
    return locked;
}

bool PostgresDialect::unlockSchema(Connection &connection)
{
    return connection.exec(QStringLiteral("SELECT pg_advisory_unlock(?)"), {kSchemaLockKey});
}

} // namespace database
