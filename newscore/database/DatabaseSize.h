#pragma once
// How large a news database is on disk, in whole megabytes and gigabytes
// (truncated), for the statistics window. On PostgreSQL the data is the
// database's own size and its log, which the cluster shares between all its
// databases, counts 0; on SQLite the data is the database file and the log is
// its write-ahead file.

#include <QString>
#include <cstdint>
#include <optional>

namespace database {
class Connection;
}

namespace newscore {

struct DatabaseSize {
    int64_t DataMb = 0;
    int64_t LogMb = 0;
    int64_t DataGb = 0;
    int64_t LogGb = 0;
};

// The size of the database `name` reached through `connection`: nullopt when
// it could not be found out (a failed query or file, a closed connection);
// `found` false when no database has that name.
struct DatabaseSizeResult {
    bool found = false;
    DatabaseSize size;
};
std::optional<DatabaseSizeResult> ReadDatabaseSize(database::Connection &connection, const QString &name);

} // namespace newscore
