/*
 * Lists, looks up and creates station databases, each marked by a folder of its own under m_folder
 * even when its data is on a server. Listing and lookup both end in read, which opens the database
 * and takes the station name from its row with ID 1. Creation checks its input, then makes the
 * folder, the database, the tables and that row, in this order, and takes them back when a later
 * step fails. It leaves its reason in m_lastError, while listing and lookup show a failure only by
 * leaving the database out.
 */
#include "StationDatabases.h"

#include "StationSchema.h"

#include "database/Connection.h"
#include "database/SchemaBuilder.h"
#include "config/FileModes.h"
#include "database/ServerDatabases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace stationlog {

namespace {

using database::Connection;
namespace st = schema::Station;

// SQLite may keep these side files next to a database. They go with it, so none is left to meet a
// later database of the same name.
void removeSqliteFile(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QString::fromLatin1(suffix));
}

} // namespace

StationDatabases::StationDatabases(const QString &folder, const QString &connectText)
    : m_folder(folder), m_connectText(connectText)
{
}

// The name serves as both folder and database name, so it must stay a single path component:
// separators are refused, and the ban on a leading dot also rules out "." and "..". Spaces at
// either end are refused, not trimmed.
bool StationDatabases::IsValidDatabaseName(const QString &name)
{
    return !name.trimmed().isEmpty() && name == name.trimmed() && !name.startsWith(QLatin1Char('.')) &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0)) &&
           name.size() <= 63;
}

// Its result is false each time, so a caller can record the reason and leave in one statement.
bool StationDatabases::fail(const QString &text)
{
    m_lastError = text;
    return false;
}

std::optional<StationDatabaseInfo> StationDatabases::read(const QString &name) const
{
    const database::DatabaseAddress address{QDir(m_folder).filePath(name), m_connectText, name};
    // For SQLite a folder without its database file is not a station database. Together with
    // ExistingOnly below, this keeps a mere listing from creating one.
    if (!address.isServer() && !QFileInfo(address.filePath()).isFile())
        return std::nullopt;
    QString why;
    std::shared_ptr<Connection> connection = Connection::open(address, database::OpenMode::ExistingOnly, &why);
    if (!connection)
        return std::nullopt;
    database::Query row = connection->query(QStringLiteral("SELECT %1 FROM %2 WHERE %3=?")
                                                .arg(Connection::quote(st::StationName), Connection::quote(st::Table),
                                                     Connection::quote(st::ID)),
                                            {1});
    // A database with no row of ID 1 counts as none; CreateDatabase writes that row as its last
    // step.
    if (!row.next())
        return std::nullopt;
    return StationDatabaseInfo{name, row.value(0).toString()};
}

QList<StationDatabaseInfo> StationDatabases::DatabaseList() const
{
    QList<StationDatabaseInfo> found;
    if (m_folder.trimmed().isEmpty())
        return found;
    const QStringList folders = QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : folders)
        if (IsValidDatabaseName(name))
            if (std::optional<StationDatabaseInfo> info = read(name))
                found.append(*info);
    // Station names that differ only in letter case count as equal and fall to the database name;
    // if that is equal too, the folder listing's order stays.
    std::stable_sort(found.begin(), found.end(), [](const StationDatabaseInfo &a, const StationDatabaseInfo &b) {
        const int byStation = a.stationName.compare(b.stationName, Qt::CaseInsensitive);
        return byStation != 0 ? byStation < 0 : a.databaseName.compare(b.databaseName, Qt::CaseInsensitive) < 0;
    });
    return found;
}

std::optional<StationDatabaseInfo> StationDatabases::DatabaseInfo(const QString &name) const
{
    if (!IsValidDatabaseName(name) || m_folder.trimmed().isEmpty())
        return std::nullopt;
    // The folder's own spelling, so a name in another letter case finds it.
    const QStringList folders = QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The first folder that matches decides: when it cannot be read the result is empty, and no
    // other spelling is tried.
    for (const QString &folder : folders)
        if (folder.compare(name, Qt::CaseInsensitive) == 0)
            return read(folder);
    return std::nullopt;
}

bool StationDatabases::CreateDatabase(const QString &name, const QString &stationName)
{
    // Cleared first, so after a success LastError does not repeat an earlier failure.
    m_lastError.clear();
    if (!IsValidDatabaseName(name))
        return fail(QStringLiteral("'%1' cannot name a station database").arg(name));
    // Blanks alone do not make a name, but the length is taken with outer spaces, because the name
    // is stored as given.
    if (stationName.trimmed().isEmpty() || stationName.size() > st::kStationNameSize)
        return fail(QStringLiteral("A station database needs a station name of 1 to %1 characters")
                        .arg(st::kStationNameSize));
    if (m_folder.trimmed().isEmpty() || !QDir::isAbsolutePath(m_folder))
        return fail(QStringLiteral("The station databases' folder '%1' is not a full path").arg(m_folder));
    const QString folder = QDir(m_folder).filePath(name);
    // Must come before the folder is made: the clean-up below removes the folder with all it
    // holds, so it has to be one this call created.
    if (QFileInfo::exists(folder))
        return fail(QStringLiteral("The station database '%1' already exists").arg(name));
    const database::DatabaseAddress address{folder, m_connectText, name};
    std::optional<database::ServerParameters> server;
    QString why;
    // The server settings are parsed before anything is made, so a mistake in them leaves nothing
    // to undo.
    if (address.isServer()) {
        server = database::ServerParameters::parse(m_connectText, &why);
        if (!server)
            return fail(why);
    }
    if (!config::MakeFolder(folder))
        return fail(QStringLiteral("The folder '%1' could not be made").arg(folder));

    if (server) {
        // Only the folder is removed on this failure. Dropping the database as well could destroy
        // one of the same name that this call did not make.
        if (!database::ServerDatabases::Create(*server, name, &why)) {
            QDir(folder).removeRecursively();
            return fail(QStringLiteral("The station database '%1' could not be created: %2").arg(name, why));
        }
    }
    std::shared_ptr<Connection> connection = Connection::open(address, database::OpenMode::CreateIfMissing, &why);
    // Takes back the steps in reverse. The connection is let go first, since a database still in
    // use may refuse to be dropped; the folder goes last, after the files in it.
    auto undo = [&](const QString &text) {
        connection.reset();
        if (server) {
            database::ServerDatabases::Drop(*server, name);
        } else {
            removeSqliteFile(address.filePath());
        }
        QDir(folder).removeRecursively();
        return fail(text);
    };
    if (!connection)
        return undo(QStringLiteral("The new station database '%1' could not be opened: %2").arg(name, why));
    database::SchemaReport report;
    // Zero means the structure was made; for other results the report tells which action failed
    // and why.
    if (database::UpdateDatabaseStructure(connection.get(), schema::StationTableDefinitions(),
                                          QStringLiteral("Station database"), &report) != 0)
        return undo(QStringLiteral("The structure of the new station database could not be made: %1 %2")
                        .arg(report.failure.action, report.failure.description));
    // The fixed ID 1 is what read asks for. On failure the message, with the connection's error in
    // it, is put together before undo runs and releases the connection.
    if (!connection->exec(QStringLiteral("INSERT INTO %1 (%2,%3) VALUES (?,?)")
                              .arg(Connection::quote(st::Table), Connection::quote(st::ID),
                                   Connection::quote(st::StationName)),
                          {1, stationName}))
        return undo(QStringLiteral("The station name could not be written: ") + connection->lastError());
    return true;
}

} // namespace stationlog
