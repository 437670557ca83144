#pragma once
// What differs between the two engines, in one object per connection, chosen
// when the connection opens. PostgreSQL plays the server role of the design
// (isServerRole: the answer of ISSqlServer and IsSQLServerConnection; the
// covering indexes), SQLite the file-database role (IsJet).
//
// Dates go in and come back unchanged: a date is bound by its own date and
// time of day, whatever zone or offset the QDateTime carries, and read back as
// those fields in a UTC-spec QDateTime (which carries fields without daylight
// saving gaps). The routines that read and write dates decide what zone the
// fields mean. SQLite keeps one fixed-width text; PostgreSQL `timestamp`
// columns (without zone), with the session's zone set to UTC. "No date" is NULL.

#include "Identifier.h"
#include "SchemaInfo.h"
#include "TableDefinition.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlQuery;

namespace database {

class Connection;

enum class Engine { SQLite, PostgreSQL };
QString engineName(Engine engine);

class Dialect {
public:
    virtual ~Dialect() = default;

    virtual Engine engine() const = 0;
    // True for the design's server role (PostgreSQL), false for the
    // file-database role (SQLite).
    virtual bool isServerRole() const = 0;

    // A schema name in double quotes.
    static QString quote(Identifier name);
    // A name chosen at run time (a database's own name), in double quotes
    // with any double quote doubled.
    static QString quoteName(const QString &name);
    // Whether a name the database reports is `wanted` (SQLite ignores case).
    virtual bool sameName(const QString &reported, Identifier wanted) const = 0;

    // A value as it is bound: dates as described above, others unchanged.
    QVariant toDatabase(const QVariant &value) const;
    // A column of the current row as the caller sees it (a date column as
    // its stored fields, see above).
    virtual QVariant readValue(const QSqlQuery &query, int column) const;
    // A stored date as its fields; an invalid QDateTime for NULL or a value
    // that is no date.
    QDateTime readDate(const QVariant &stored) const;
    // "yyyy-MM-dd hh:mm:ss[.fraction][offset]" (or with "T") as its fields
    // (an offset is ignored); invalid when the text is no such date.
    static QDateTime dateFromText(QStringView text);
    static QDateTime dateFromText(QLatin1String text);
    // The fixed text of a date's fields, as SQLite stores it and PostgreSQL
    // is given it ("yyyy-MM-dd hh:mm:ss.zzz").
    static QString dateText(const QDateTime &value);

    // Called once when the connection has opened: session settings.
    virtual bool setUpSession(Connection &connection) = 0;

    // Transactions: the statement that opens one for writing.
    virtual QString beginStatement() const = 0;

    // Introspection of the connection's own schema.
    virtual bool listTables(Connection &connection, QStringList *names) const = 0;
    // `exists` false (and true returned) when there is no such table. The
    // name travels as a bound value.
    virtual bool inspectTable(Connection &connection, const QString &table, TableInfo *info, bool *exists) const = 0;

    // What the schema needs before its first table (an extension).
    virtual bool prepareSchema(Connection &connection) = 0;
    // A new table with its columns and its key, and what the key needs after.
    virtual QStringList createTableStatements(const TableDefinition &table) const = 0;
    // A missing column added to an existing table. A column that may not hold
    // NULL gets the zero of its type as default, so existing rows get a value.
    virtual QString addColumnStatement(const TableDefinition &table, qsizetype field) const = 0;
    // A missing primary key added to an existing table.
    virtual QStringList addKeyStatements(const TableDefinition &table) const = 0;
    // Any other index (a covering index keeps its carried columns only where
    // the engine has them).
    QString createIndexStatement(const TableDefinition &table, qsizetype index) const;
    virtual bool hasCoveringIndexes() const = 0;

    // The lock that lets one connection at a time change the schema.
    virtual bool lockSchema(Connection &connection, int timeoutSeconds) = 0;
    virtual bool unlockSchema(Connection &connection) = 0;

protected:
    static QString columnList(const QList<IndexColumn> &columns);
    // Whether the table's first index is its primary key, and its columns
    // (empty when it has none).
    static bool firstIndexIsKey(const TableDefinition &table);
    static QString keyColumnList(const TableDefinition &table);
};

} // namespace database
