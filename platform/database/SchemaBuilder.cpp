/*
 * Compares a table's definition with what the dialect reads from the database and runs statements
 * only for what is missing. For one table the order is: prepare, inspect, then either create the
 * table or add columns and after them indexes. Run carries the connection, the definition and the
 * report through these steps, noting each addition and turning a failed step into a SchemaFailure
 * and a non-zero status. The update of a whole database repeats this table by table under one
 * SchemaLock and gathers the additions into one report.
 */
#include "SchemaBuilder.h"

#include "Connection.h"
#include "SchemaLock.h"

namespace database {

namespace {

class Run {
public:
    Run(Connection &connection, const TableDefinition &table, SchemaReport *report)
        : m_connection(connection), m_table(table), m_report(report)
    {
    }

    // Call it straight after the failed step, before anything else runs on the connection, because
    // it reads the connection's last error. An error numbered 0 is given kDatabaseErrorNumber
    // instead, as callers take 0 for success.
    int32_t fail(const QString &action)
    {
        int32_t number = m_connection.lastErrorNumber();
        if (number == 0)
            number = kDatabaseErrorNumber;
        if (m_report)
            m_report->failure = SchemaFailure{action, m_connection.lastError(), number};
        return number;
    }

    // Stops at the first statement that fails, leaving the connection's last error to be that
    // statement's, which fail() then reads.
    bool run(const QStringList &statements)
    {
        for (const QString &sql : statements)
            if (!m_connection.exec(sql))
                return false;
        return true;
    }

    void added(const QString &what)
    {
        if (m_report)
            m_report->added << what;
    }

    QString tableName() const { return m_table.TableName.toString(); }

    int32_t addIndex(qsizetype i)
    {
        const IndexDefinition &index = m_table.Indexes[i];
        const Dialect &dialect = m_connection.dialect();
        // The first index is the table's key when PrimaryKey is set, and is added by the dialect's
        // key statements; every other index, and the first one without PrimaryKey, takes a single
        // create statement.
        const QStringList statements = (i == 0 && m_table.PrimaryKey) ? dialect.addKeyStatements(m_table)
                                                                       : QStringList{dialect.createIndexStatement(m_table, i)};
        if (!run(statements))
            return fail(QStringLiteral("adding the index %1 to the %2 table").arg(index.IndexName.toString(), tableName()));
        added(QStringLiteral("index ") + index.IndexName.toString());
        return 0;
    }

private:
    Connection &m_connection;
    const TableDefinition &m_table;
    SchemaReport *m_report;
};

bool hasColumn(const Dialect &dialect, const TableInfo &info, Identifier name)
{
    for (const ColumnInfo &column : info.columns)
        if (dialect.sameName(column.name, name))
            return true;
    return false;
}

bool hasIndex(const Dialect &dialect, const TableInfo &info, const TableDefinition &table, qsizetype i)
{
    // A table keeps one key whatever it is called (SQLite's has no name).
    if (i == 0 && table.PrimaryKey && info.hasPrimaryKey())
        return true;
    // Indexes are matched by name only, so one of the same name over other columns counts as
    // present and is left alone. Nameless ones are passed over.
    for (const IndexInfo &index : info.indexes)
        if (!index.name.isEmpty() && dialect.sameName(index.name, table.Indexes[i].IndexName))
            return true;
    return false;
}

} // namespace

int32_t UpdateTableStructure(Connection *connection, const TableDefinition &table, SchemaReport *report)
{
    // Cleared before the checks below, so when they return kNoConnection or kIncompleteDefinition
    // the report is empty and only the status tells what happened.
    if (report)
        *report = SchemaReport();
    if (!connection || !connection->isOpen())
        return kNoConnection;
    if (table.TableName.isEmpty() || table.Fields.isEmpty())
        return kIncompleteDefinition;

    Dialect &dialect = connection->dialect();
    Run run(*connection, table, report);
    const QString name = run.tableName();

    if (!dialect.prepareSchema(*connection))
        return run.fail(QStringLiteral("preparing the Database for the %1 Table").arg(name));

    // Read once, before anything is added; the loops below decide from this picture and do not
    // look again.
    TableInfo info;
    bool exists = false;
    if (!dialect.inspectTable(*connection, name, &info, &exists))
        return run.fail(QStringLiteral("reading the structure of the %1 Table").arg(name));

    if (!exists) {
        if (!run.run(dialect.createTableStatements(table)))
            return run.fail(QStringLiteral("adding the table %1 to the Database").arg(name));
        run.added(QStringLiteral("table ") + name);
        // With PrimaryKey set and three indexes, index 0 is skipped and 1 and 2 are added; without
        // it all three are.
        for (qsizetype i = 0; i < table.Indexes.size(); ++i) {
            if (i == 0 && table.PrimaryKey)
                continue; // made with the table
            if (const int32_t status = run.addIndex(i))
                return status;
        }
        return 0;
    }

    // Columns come before indexes, since a missing index may be over a column that is itself only
    // being added now.
    for (qsizetype i = 0; i < table.Fields.size(); ++i) {
        const FieldDefinition &field = table.Fields[i];
        if (hasColumn(dialect, info, field.Name))
            continue;
        if (!connection->exec(dialect.addColumnStatement(table, i)))
            return run.fail(QStringLiteral("adding the %1 field to %2").arg(field.Name.toString(), name));
        run.added(QStringLiteral("column %1.%2").arg(name, field.Name.toString()));
    }
    for (qsizetype i = 0; i < table.Indexes.size(); ++i) {
        if (hasIndex(dialect, info, table, i))
            continue;
        if (const int32_t status = run.addIndex(i))
            return status;
    }
    return 0;
}

int32_t UpdateDatabaseStructure(Connection *connection, const QList<TableDefinition> &tables,
                                const QString &databaseWord, SchemaReport *report)
{
    SchemaReport run;
    int32_t status = 0;
    if (!connection || !connection->isOpen()) {
        status = kNoConnection;
    } else {
        SchemaLock lock(*connection);
        if (!lock.acquire()) {
            status = connection->lastErrorNumber();
            run.failure = {QStringLiteral("waiting for another workstation to finish updating the %1's structure")
                               .arg(databaseWord),
                           connection->lastError(), status};
        } else {
            for (const TableDefinition &table : tables) {
                // Each table gets a report of its own because UpdateTableStructure clears the one
                // it is given; the additions of earlier tables would be lost otherwise.
                SchemaReport step;
                status = UpdateTableStructure(connection, table, &step);
                // Taken over before the status is looked at, so what a failing table did manage to
                // add is still reported.
                run.added += step.added;
                if (status != 0) {
                    run.failure = step.failure;
                    break;
                }
            }
            // The lock is released after a failed table too, but a failure to release is reported
            // only when no table failed, so the first failure is the one kept.
            if (!lock.release() && status == 0) {
                status = connection->lastErrorNumber();
                run.failure = {QStringLiteral("saving the updated structure of the %1").arg(databaseWord),
                               connection->lastError(), status};
            }
        }
    }
    // Copied out after the block that owns the lock has ended; with no open connection it is empty
    // and the status is kNoConnection.
    if (report)
        *report = run;
    return status;
}

} // namespace database
