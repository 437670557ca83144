/*
 * Defines the one table that holds the station's ID and name, indexed by ID, and returns it as a
 * list, the same form StationLogTableDefinitions uses.
 */
#include "StationSchema.h"

namespace stationlog::schema {

QList<database::TableDefinition> StationTableDefinitions()
{
    database::TableDefinition station = database::KeyedTable(Station::Table, false);
    database::AddTableField(station, Station::ID, database::FieldType::Integer, 0, false);
    database::AddTableField(station, Station::StationName, database::FieldType::NVarChar, Station::kStationNameSize,
                            false);
    database::AddTableIndex(station, Identifier{"Station$Main"}, {Station::ID});
    return {station};
}

} // namespace stationlog::schema
