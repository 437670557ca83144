#pragma once
// SQLite, the embedded engine of one workstation, in the file-database role.
// Every connection gets the case-folding collation and LIKE, write-ahead
// logging and a busy timeout. Text columns name the collation; dates are the
// fixed text of Dialect.h. A table's key must be declared with the table (an
// auto-increment key is its rowid), and its index cannot carry a chosen name,
// so the key counts as the table's "$Main" index.

#include "Dialect.h"

namespace database {

class SqliteDialect : public Dialect {
public:
    Engine engine() const override { return Engine::SQLite; }
    bool isServerRole() const override { return false; }
    bool sameName(const QString &reported, Identifier wanted) const override;

    bool setUpSession(Connection &connection) override;
    QString beginStatement() const override { return QStringLiteral("BEGIN IMMEDIATE"); }

    bool listTables(Connection &connection, QStringList *names) const override;
    bool inspectTable(Connection &connection, const QString &table, TableInfo *info, bool *exists) const override;

    bool prepareSchema(Connection &) override { return true; }
    QStringList createTableStatements(const TableDefinition &table) const override;
    QString addColumnStatement(const TableDefinition &table, qsizetype field) const override;
    QStringList addKeyStatements(const TableDefinition &table) const override;
    bool hasCoveringIndexes() const override { return false; }

    bool lockSchema(Connection &connection, int timeoutSeconds) override;
    bool unlockSchema(Connection &connection) override;

private:
    static QString columnType(const FieldDefinition &field);
    // The auto-increment first column that is itself the key (the rowid).
    static bool keyIsRowId(const TableDefinition &table);
};

} // namespace database
