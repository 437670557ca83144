#include "NewsDatabaseCatalogue.h"

#include "DatabaseFolder.h"
#include "DescriptionRecord.h"
#include "NewsDatabaseStructure.h"

#include "database/Connection.h"
#include "database/ServerDatabases.h"
#include "database/ServerParameters.h"
#include "config/FileModes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace newscore::NewsDatabaseCatalogue {

namespace {

using database::Connection;
using database::DatabaseAddress;

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

QString fileNameOf(const DatabaseAddress &address)
{
    return address.isServer() ? address.name : address.filePath();
}

// The database of the server, as the folder's mark names it.
DatabaseFolder::Owner ownerOf(const DatabaseAddress &address, const database::ServerParameters *server)
{
    if (!server)
        return {database::engineName(database::Engine::SQLite), QString(), DatabaseAddress::sqliteFileName(address.name)};
    QString where = server->host.isEmpty() ? QStringLiteral("localhost") : server->host;
    if (server->port > 0)
        where += QLatin1Char(':') + QString::number(server->port);
    return {database::engineName(database::Engine::PostgreSQL), where, address.name};
}

void removeSqliteFile(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QString::fromLatin1(suffix));
}

// A name the SQLite file may carry: one plain file name.
bool plainFileName(const QString &name)
{
    const QString file = DatabaseAddress::sqliteFileName(name);
    return !name.trimmed().isEmpty() && !file.contains(QLatin1Char('/')) && !file.contains(QChar(0)) &&
           file != QLatin1String(".sqlite") && !name.startsWith(QLatin1Char('.'));
}

} // namespace

Entry Find(const DatabaseAddress &address)
{
    Entry entry;
    if (address.location.trimmed().isEmpty() || address.name.trimmed().isEmpty())
        return entry;
    if (!QFileInfo(address.location).isDir())
        return entry;
    if (!address.isServer() && !QFileInfo(address.filePath()).isFile())
        return entry;

    QString error;
    std::shared_ptr<Connection> connection = Connection::open(address, database::OpenMode::ExistingOnly, &error);
    if (!connection) {
        entry.errorNumber = database::kDatabaseErrorNumber;
        entry.error = error;
        return entry;
    }
    const std::optional<DescriptionValues> values = DescriptionRecord::ReadMain(*connection);
    if (!values)
        return entry; // no news database, or one that cannot be read

    auto info = std::make_shared<newscore::DatabaseInfo>();
    info->setDatabaseLocation(address.location);
    info->setConnectText(address.connectText);
    info->setDatabaseName(address.name);
    info->setDatabaseFileName(fileNameOf(address));
    info->setStationName(values->stationName);
    info->setVersion(values->version);
    info->setIsSQLServer(connection->dialect().isServerRole());
    entry.info = std::move(info);
    entry.connection = std::move(connection);
    return entry;
}

std::shared_ptr<newscore::DatabaseInfo> ReadDatabaseInfo(const DatabaseAddress &address)
{
    return Find(address).info;
}

bool IsServerNewsDatabase(const DatabaseAddress &address)
{
    if (!address.isServer() || address.name.trimmed().isEmpty())
        return false;
    QString error;
    std::shared_ptr<Connection> connection = Connection::open(address, database::OpenMode::ExistingOnly, &error);
    return connection && DescriptionRecord::ReadMain(*connection).has_value();
}

bool MakeServerDatabaseFolder(const DatabaseAddress &address, QString *error)
{
    QString why;
    const std::optional<database::ServerParameters> server = database::ServerParameters::parse(address.connectText, &why);
    if (!server)
        return fail(error, why);
    if (!QDir::isAbsolutePath(address.location) || !config::MakeFolder(address.location))
        return fail(error, QStringLiteral("The database folder '%1' could not be made").arg(address.location));
    const DatabaseFolder::Owner owner = ownerOf(address, &*server);
    const QString other = DatabaseFolder::OtherOwner(address.location, owner, QString());
    if (!other.isEmpty())
        return fail(error, QStringLiteral("The folder '%1' already belongs to the news database %2")
                               .arg(address.location, other));
    if (!DatabaseFolder::MakeWorkingFolders(address.location))
        return fail(error, QStringLiteral("The working folders of '%1' could not be made").arg(address.location));
    if (DatabaseFolder::ReadOwner(address.location) != owner && !DatabaseFolder::WriteOwner(address.location, owner))
        return fail(error, QStringLiteral("The folder '%1' could not be marked as the database's").arg(address.location));
    return true;
}

bool StoreStationName(const DatabaseAddress &address, const QString &stationName)
{
    const Entry entry = Find(address);
    return entry.connection && DescriptionRecord::WriteStationName(*entry.connection, stationName);
}

bool CreateNewsDatabase(const DatabaseAddress &address, const QString &stationName, QString *error)
{
    if (address.location.trimmed().isEmpty() || address.name.trimmed().isEmpty())
        return fail(error, QStringLiteral("No database folder or name was given"));
    if (!QDir::isAbsolutePath(address.location))
        return fail(error, QStringLiteral("The database folder '%1' is not a full path").arg(address.location));
    std::optional<database::ServerParameters> server;
    if (address.isServer()) {
        QString why;
        server = database::ServerParameters::parse(address.connectText, &why);
        if (!server)
            return fail(error, why);
    } else if (!plainFileName(address.name)) {
        return fail(error, QStringLiteral("'%1' cannot name a database file").arg(address.name));
    }

    if (!config::MakeFolder(address.location))
        return fail(error, QStringLiteral("The database folder '%1' could not be made").arg(address.location));
    const DatabaseFolder::Owner owner = ownerOf(address, server ? &*server : nullptr);
    const QString other =
        DatabaseFolder::OtherOwner(address.location, owner, server ? QString() : owner.name);
    if (!other.isEmpty())
        return fail(error, QStringLiteral("The folder '%1' already belongs to the news database %2: each news "
                                          "database needs a folder of its own")
                               .arg(address.location, other));
    if (!server && QFileInfo::exists(address.filePath()))
        return fail(error, QStringLiteral("The database file '%1' already exists").arg(address.filePath()));

    QString why;
    if (server && !database::ServerDatabases::Create(*server, address.name, &why))
        return fail(error, QStringLiteral("The database '%1' could not be created: %2").arg(address.name, why));
    std::shared_ptr<Connection> connection = Connection::open(address, database::OpenMode::CreateIfMissing, &why);
    auto undo = [&](const QString &text) {
        connection.reset();
        if (server)
            database::ServerDatabases::Drop(*server, address.name);
        else
            removeSqliteFile(address.filePath());
        return fail(error, text);
    };
    if (!connection)
        return undo(QStringLiteral("The new database '%1' could not be opened: %2").arg(address.name, why));

    database::SchemaReport report;
    if (ValidateDatabaseStructure(connection.get(), &report) != 0)
        return undo(QStringLiteral("The structure of the new database could not be made: %1 %2")
                        .arg(report.failure.action, report.failure.description));
    if (!DescriptionRecord::WriteNew(*connection, kCurrentDatabaseVersion, stationName, address.location,
                                     fileNameOf(address)))
        return undo(QStringLiteral("The description of the new database could not be written: ") +
                    connection->lastError());
    if (!DatabaseFolder::MakeWorkingFolders(address.location))
        return undo(QStringLiteral("The working folders of '%1' could not be made").arg(address.location));
    if (!DatabaseFolder::WriteOwner(address.location, owner))
        return undo(QStringLiteral("The folder '%1' could not be marked as the new database's").arg(address.location));
    return true;
}

QString MaskPasswords(const QString &connectText)
{
    static const QRegularExpression password(
        QStringLiteral(R"(\b(password|pwd)(\s*=\s*)('(?:[^'\\]|\\.)*'?|"[^"]*"?|[^\s;]*))"),
        QRegularExpression::CaseInsensitiveOption);
    QString masked = connectText;
    masked.replace(password, QStringLiteral("\\1\\2****"));
    return masked;
}

} // namespace newscore::NewsDatabaseCatalogue
