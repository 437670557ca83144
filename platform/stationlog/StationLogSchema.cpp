/*
 * Describes the three log tables as data, which StationLogDatabase::Open hands to
 * UpdateDatabaseStructure when the database is opened for writing. The queries of
 * StationLogDatabase use the same identifiers, so a column they name has to be defined here.
 */
#include "StationLogSchema.h"

namespace stationlog::schema {

using database::AddTableField;
using database::FieldType;

QList<database::TableDefinition> StationLogTableDefinitions()
{
    namespace li = LogItems;
    // WriteHour's insert does not name ID, so the database has to supply it. HourPosition uses 0
    // for "no such hour", so an ID has to be above 0.
    database::TableDefinition items = database::KeyedTable(li::Table, true);
    AddTableField(items, li::ID, FieldType::Integer, 0, false);
    AddTableField(items, li::HourDay, FieldType::Integer, 0, false);
    AddTableField(items, li::HourTime, FieldType::Single, 0, false);
    AddTableField(items, li::Position, FieldType::Integer, 0, false);
    AddTableField(items, li::ItemType, FieldType::Integer, 0, false);
    AddTableField(items, li::Day, FieldType::Integer, 0, true);
    AddTableField(items, li::Time, FieldType::Single, 0, true);
    AddTableField(items, li::StampDay, FieldType::Integer, 0, true);
    AddTableField(items, li::StampTime, FieldType::Single, 0, true);
    AddTableField(items, li::Title, FieldType::NVarChar, li::kTitleSize, true);
    AddTableField(items, li::Text1, FieldType::NVarChar, li::kTitleSize, true);
    AddTableField(items, li::HDReference, FieldType::NVarChar, li::kCartSize, true);
    AddTableField(items, li::Duration, FieldType::Single, 0, true);
    AddTableField(items, li::PlayLength, FieldType::Single, 0, true);
    AddTableField(items, li::Text, FieldType::NText, 0, true);
    AddTableField(items, li::ClassCode, FieldType::Integer, 0, true);
    AddTableField(items, li::Level1, FieldType::Integer, 0, true);
    AddTableField(items, li::Level2, FieldType::Integer, 0, true);
    AddTableField(items, li::HeaderOption1, FieldType::Single, 0, true);
    database::AddTableIndex(items, Identifier{"LogItems$Main"}, {li::ID});
    // The column order follows ReadHour and HourPosition, which match the day and time and then
    // sort by Position.
    database::AddTableIndexEx(items, Identifier{"LogItems$Hour"}, true, {li::HourDay, li::HourTime, li::Position});

    namespace al = AdvertLog;
    database::TableDefinition adverts = database::KeyedTable(al::Table, true);
    AddTableField(adverts, al::ID, FieldType::Integer, 0, false);
    AddTableField(adverts, al::Day, FieldType::Integer, 0, false);
    AddTableField(adverts, al::Time, FieldType::Single, 0, false);
    AddTableField(adverts, al::Position, FieldType::Integer, 0, false);
    // The sizes are those of LogItems, so a title or cart that fits one table fits the other.
    AddTableField(adverts, al::Title, FieldType::NVarChar, li::kTitleSize, true);
    AddTableField(adverts, al::HDReference, FieldType::NVarChar, li::kCartSize, true);
    AddTableField(adverts, al::Duration, FieldType::Single, 0, true);
    database::AddTableIndex(adverts, Identifier{"AdvertLog$Main"}, {al::ID});
    // ReadAdvertLog selects by Day and sorts by Time and Position, the order of this index.
    database::AddTableIndex(adverts, Identifier{"AdvertLog$Day"}, {al::Day, al::Time, al::Position});

    namespace lc = LogConfiguration;
    // Settings are found by Name, so this table has no ID column.
    database::TableDefinition configuration = database::KeyedTable(lc::Table, false);
    AddTableField(configuration, lc::Name, FieldType::NVarChar, lc::kNameSize, false);
    AddTableField(configuration, lc::Value, FieldType::Integer, 0, false);
    database::AddTableIndex(configuration, Identifier{"LogConfiguration$Main"}, {lc::Name});

    return {items, adverts, configuration};
}

} // namespace stationlog::schema
