#pragma once
// The main record of a news database's [Description] table (SubType NULL or
// 0; the lowest Reference when there are several): its structure version and
// station name. Sub-records are never read or written here.

#include <QString>
#include <cstdint>
#include <optional>

namespace database {
class Connection;
}

namespace newscore {

// The structure version this program builds.
inline constexpr float kCurrentDatabaseVersion = 4.023f;

struct DescriptionValues {
    float version = 0;
    QString stationName;
};

namespace DescriptionRecord {

// The main record's values; version 0 and no station name when the table has
// no main record; nothing when the table cannot be read.
std::optional<DescriptionValues> ReadMain(database::Connection &connection);

// Writes one value into the main record, adding the record when it is
// missing. False, with the connection's last error, when it fails.
bool WriteVersion(database::Connection &connection, float version);
bool WriteStationName(database::Connection &connection, const QString &stationName);
// The values a new database starts with: version, station name, and where
// it was made.
bool WriteNew(database::Connection &connection, float version, const QString &stationName, const QString &location,
              const QString &fileName);

} // namespace DescriptionRecord
} // namespace newscore
