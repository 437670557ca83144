#pragma once
// PostgreSQL, the shared server of a newsroom, in the design's server role.
// Text columns are citext (case-insensitive, as the original server's default
// collation was); dates are `timestamp` columns read and written in a session
// whose zone is UTC; auto-increment keys are identity columns; the key is
// named and marked as the table's clustering index; covering indexes carry
// their columns with INCLUDE. Schema changes are serialised by an advisory lock.

#include "Dialect.h"

#include <optional>

namespace database {

class PostgresDialect : public Dialect {
public:
    Engine engine() const override { return Engine::PostgreSQL; }
    bool isServerRole() const override { return true; }
    bool sameName(const QString &reported, Identifier wanted) const override;

    bool setUpSession(Connection &connection) override;
    // Date columns are read from the text the server sent: the driver would
    // read a zone-less time as local time, which a daylight saving gap breaks.
    QVariant readValue(const QSqlQuery &query, int column) const override;
    // Whether a column of libpq's type `type` is a date.
    static bool isDateType(unsigned int type);
    // A date column's text as the server sent it (null for NULL), read as
    // its fields; nothing for a column of another type.
    static std::optional<QVariant> readServerDate(unsigned int type, const char *text);
    QString beginStatement() const override { return QStringLiteral("BEGIN"); }

    bool listTables(Connection &connection, QStringList *names) const override;
    bool inspectTable(Connection &connection, const QString &table, TableInfo *info, bool *exists) const override;

    bool prepareSchema(Connection &connection) override;
    QStringList createTableStatements(const TableDefinition &table) const override;
    QString addColumnStatement(const TableDefinition &table, qsizetype field) const override;
    QStringList addKeyStatements(const TableDefinition &table) const override;
    bool hasCoveringIndexes() const override { return true; }

    bool lockSchema(Connection &connection, int timeoutSeconds) override;
    bool unlockSchema(Connection &connection) override;

private:
    static QString columnType(const FieldDefinition &field);
    static QString clusterStatement(const TableDefinition &table);
    bool m_schemaPrepared = false;
};

} // namespace database
