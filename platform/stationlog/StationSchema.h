#pragma once
// The tables of a station database.

#include "database/Identifier.h"
#include "database/TableDefinition.h"

#include <QList>

namespace stationlog::schema {

using database::Identifier;

// One row: the station the database belongs to.
namespace Station {
inline constexpr Identifier Table{"Station"};
inline constexpr Identifier ID{"ID"};
inline constexpr Identifier StationName{"StationName"};
inline constexpr int32_t kStationNameSize = 100;
} // namespace Station

QList<database::TableDefinition> StationTableDefinitions();

} // namespace stationlog::schema
