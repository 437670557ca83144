/*
 * Writes a time and a program name into a database's description table over a connection that
 * lives only for the call. The address is checked first, then the connection is opened for an
 * existing database and one UPDATE, narrowed by sub-type, is run. If that fails for sub-type 0,
 * the table's columns are inspected and the update may run once more without its condition.
 * Failures up to the opening return false with at most a trace, while a failed update goes to
 * ReportProblem.
 */
#include "DatabaseLastAccessed.h"

#include "NewsSchema.h"

#include "database/Connection.h"

#include "errors/ErrorReporting.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include <QDir>

namespace ADO_DatabaseFunctions {

namespace {

namespace D = newscore::schema::Description;
using database::Connection;

// Answers false only when the table was inspected and no column matches. Doubt counts as true,
// because the caller takes false as leave to update without a WHERE clause.
bool hasSubTypeColumn(Connection &connection)
{
    database::TableInfo info;
    bool exists = false;
    if (!connection.dialect().inspectTable(connection, D::Table.toString(), &info, &exists) || !exists)
        return true; // nothing known to be missing
    for (const database::ColumnInfo &column : info.columns)
        if (connection.dialect().sameName(column.name, D::SubType))
            return true;
    return false;
}

} // namespace

bool UpdateDatabaseLastAccessed(const QString &DBLocation, const QString &DBConnect, const QString &DBName,
                                const QDateTime &When, const QString &Software, bool Silent, int32_t SubType)
{
    if (DBLocation.isEmpty() && DBConnect.isEmpty())
        return false;

    database::DatabaseAddress address{DBLocation, DBConnect, DBName};
    if (!address.isServer()) {
        // A file database needs its full file name before filePath is asked. A file length of 0 or
        // less ends the call before a connection is tried.
        address.name = database::DatabaseAddress::sqliteFileName(DBName);
        if (ql::fileSystemUtility().FileLength(address.filePath()) <= 0)
            return false;
    }
    // Messages name the database by its folder and name only.
    const QString where = QStringLiteral("'") + DBLocation + QLatin1Char('/') + address.name + QLatin1Char('\'');

    qlGeneral::WriteTrace(QStringLiteral("Opening database (ADO)"), qlGeneral::kTraceStepLevel);
    QString error;
    std::shared_ptr<Connection> connection = Connection::open(address, database::OpenMode::ExistingOnly, &error);
    if (!connection) {
        qlGeneral::WriteTrace(QStringLiteral("Failed - ") + error, qlGeneral::kTraceStepLevel);
        return false;
    }

    const QString update = QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?")
                               .arg(Connection::quote(D::Table), Connection::quote(D::LastAccessed),
                                    Connection::quote(D::LastAccessedSoftware));
    const QString subType = Connection::quote(D::SubType);
    // An invalid time is bound as a null of the date type, so the column becomes NULL.
    const QVariant stamp = When.isValid() ? QVariant(When) : QVariant(QMetaType::fromType<QDateTime>());
    bool ok;
    // The placeholders are filled in order: time, program, then the sub-type. Sub-type 3 touches
    // only records with 3, whereas 0 also matches records where the column is NULL.
    if (SubType < 1)
        ok = connection->exec(update + QStringLiteral(" WHERE (%1 IS NULL OR %1 = 0)").arg(subType), {stamp, Software});
    else
        ok = connection->exec(update + QStringLiteral(" WHERE %1 = ?").arg(subType), {stamp, Software, SubType});

    QString action;
    // Taken before hasSubTypeColumn uses the same connection, which could replace the error text
    // of the failed update.
    QString description = connection->lastError();
    if (!ok && SubType != 0) {
        action = QStringLiteral(" updating the Database Last Accessed Information (ADO) for SubType %1 in %2")
                     .arg(SubType)
                     .arg(where);
    } else if (!ok) {
        // A description table without sub-types has one record: the main one.
        // Where the column exists, the failure stands: a retry without the
        // condition would overwrite every sub-record.
        if (!hasSubTypeColumn(*connection)) {
            ok = connection->exec(update, {stamp, Software});
            // After a retry, the report has to carry the error of the second attempt.
            description = connection->lastError();
        }
        if (!ok)
            action = QStringLiteral(" updating the Database Last Accessed Information (ADO) in %1").arg(where);
    }
    // Lets the connection go first, so it is not held open while the problem is reported.
    connection.reset();
    if (!ok) {
        qlGeneral::ReportProblem(action, description, Silent);
        return false;
    }
    return true;
}

} // namespace ADO_DatabaseFunctions
