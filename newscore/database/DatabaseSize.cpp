#include "DatabaseSize.h"

#include "database/Connection.h"

#include <QFileInfo>

namespace newscore {

namespace {

constexpr int64_t kBytesPerMb = 1024 * 1024;

void setSizes(int64_t bytes, int64_t &mb, int64_t &gb)
{
    mb = bytes / kBytesPerMb;
    gb = mb / 1024;
}

std::optional<DatabaseSizeResult> postgresSize(database::Connection &connection, const QString &name)
{
    database::Query query =
        connection.query(QStringLiteral("SELECT pg_database_size(oid) FROM pg_database WHERE datname = ?"), {name});
    if (!query.isOk())
        return std::nullopt;
    DatabaseSizeResult result;
    if (!query.next())
        return result;
    bool ok = false;
    const int64_t bytes = query.value(0).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    result.found = true;
    setSizes(bytes, result.size.DataMb, result.size.DataGb);
    return result;
}

std::optional<DatabaseSizeResult> sqliteSize(database::Connection &connection, const QString &name)
{
    if (!connection.isOpen())
        return std::nullopt;
    const QFileInfo file(connection.databaseName());
    // The name of a SQLite news database is its file's name without ".sqlite";
    // the whole file name is taken too.
    const bool same = name.compare(file.completeBaseName(), Qt::CaseInsensitive) == 0 ||
                      name.compare(file.fileName(), Qt::CaseInsensitive) == 0;
    DatabaseSizeResult result;
    if (!same)
        return result;
    if (!file.exists())
        return std::nullopt;
    result.found = true;
    setSizes(file.size(), result.size.DataMb, result.size.DataGb);
    const QFileInfo log(file.filePath() + QStringLiteral("-wal"));
    setSizes(log.exists() ? log.size() : 0, result.size.LogMb, result.size.LogGb);
    return result;
}

} // namespace

std::optional<DatabaseSizeResult> ReadDatabaseSize(database::Connection &connection, const QString &name)
{
    return connection.engine() == database::Engine::PostgreSQL ? postgresSize(connection, name)
                                                               : sqliteSize(connection, name);
}

} // namespace newscore
