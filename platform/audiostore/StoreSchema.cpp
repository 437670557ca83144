#include "audiostore/StoreSchema.h"

#include "audiostore/CartField.h"
#include "audiostore/StoreDefaults.h"

#include "database/Connection.h"
#include "database/SchemaBuilder.h"
#include "database/Transaction.h"

namespace audiostore::schema {

using database::AddTableField;
using database::AddTableIndex;
using database::FieldType;
using database::TableDefinition;

namespace {

constexpr bool kNull = true;
constexpr bool kNotNull = false;

TableDefinition cartsTable(bool isJet)
{
    TableDefinition table = database::KeyedTable(Carts::Table, false);
    AddTableField(table, Carts::Cart, FieldType::NVarChar, kCartSize, kNotNull);
    AddTableField(table, Carts::Created, database::DateFieldType(isJet), 0, kNull);
    AddTableField(table, Carts::LastModified, database::DateFieldType(isJet), 0, kNull);
    for (const CartFieldInfo &info : CartFields())
        AddTableField(table, info.column, CartColumnType(info), info.size, kNull);
    AddTableField(table, Carts::FileIdentity, FieldType::NVarChar, kNameSize, kNull);
    AddTableIndex(table, Carts::MainIndex, {Carts::Cart});
    AddTableIndex(table, Carts::LastModifiedIndex, {Carts::LastModified});
    return table;
}

TableDefinition claimsTable(bool isJet)
{
    TableDefinition table = database::KeyedTable(CartClaims::Table, false);
    AddTableField(table, CartClaims::Cart, FieldType::NVarChar, kCartSize, kNotNull);
    AddTableField(table, CartClaims::Owner, FieldType::NVarChar, kOwnerSize, kNotNull);
    AddTableField(table, CartClaims::Workstation, FieldType::NVarChar, kNameSize, kNull);
    AddTableField(table, CartClaims::Process, FieldType::Integer, 0, kNull);
    AddTableField(table, CartClaims::ClaimedUtc, database::DateFieldType(isJet), 0, kNull);
    AddTableField(table, CartClaims::SeenUtc, database::DateFieldType(isJet), 0, kNull);
    AddTableIndex(table, CartClaims::MainIndex, {CartClaims::Cart});
    AddTableIndex(table, CartClaims::OwnerIndex, {CartClaims::Owner});
    return table;
}

TableDefinition actionsTable()
{
    TableDefinition table = database::KeyedTable(CartActions::Table, false);
    AddTableField(table, CartActions::Cart, FieldType::NVarChar, kCartSize, kNotNull);
    AddTableField(table, CartActions::DetailSet, FieldType::SmallInt, 0, kNotNull);
    AddTableField(table, CartActions::Point, FieldType::SmallInt, 0, kNotNull);
    AddTableField(table, CartActions::Command, FieldType::NVarChar, kNameSize, kNull);
    AddTableField(table, CartActions::HardwareLine, FieldType::Integer, 0, kNull);
    AddTableField(table, CartActions::HardwareType, FieldType::Integer, 0, kNull);
    AddTableIndex(table, CartActions::MainIndex, {CartActions::Cart, CartActions::DetailSet, CartActions::Point});
    return table;
}

TableDefinition logTable(bool isJet)
{
    TableDefinition table = database::KeyedTable(CartLog::Table, false);
    AddTableField(table, CartLog::Cart, FieldType::NVarChar, kCartSize, kNotNull);
    AddTableField(table, CartLog::Entry, FieldType::Integer, 0, kNotNull);
    AddTableField(table, CartLog::EntryDate, database::DateFieldType(isJet), 0, kNull);
    AddTableField(table, CartLog::EntryText, FieldType::NText, 0, kNull);
    AddTableIndex(table, CartLog::MainIndex, {CartLog::Cart, CartLog::Entry});
    return table;
}

TableDefinition contentTypesTable()
{
    TableDefinition table = database::KeyedTable(ContentTypes::Table, false);
    AddTableField(table, ContentTypes::Number, FieldType::Integer, 0, kNotNull);
    AddTableField(table, ContentTypes::Name, FieldType::NVarChar, kNameSize, kNull);
    AddTableField(table, ContentTypes::Alias, FieldType::NVarChar, kNameSize, kNull);
    AddTableField(table, ContentTypes::MatchText, FieldType::NVarChar, kLineSize, kNull);
    AddTableIndex(table, ContentTypes::MainIndex, {ContentTypes::Number});
    return table;
}

TableDefinition categoriesTable()
{
    TableDefinition table = database::KeyedTable(Categories::Table, false);
    AddTableField(table, Categories::Kind, FieldType::Integer, 0, kNotNull);
    AddTableField(table, Categories::Number, FieldType::Integer, 0, kNotNull);
    AddTableField(table, Categories::Name, FieldType::NVarChar, kNameSize, kNull);
    AddTableIndex(table, Categories::MainIndex, {Categories::Kind, Categories::Number});
    return table;
}

TableDefinition rangesTable()
{
    TableDefinition table = database::KeyedTable(AudioRanges::Table, false);
    AddTableField(table, AudioRanges::FirstCart, FieldType::NVarChar, kCartSize, kNotNull);
    AddTableField(table, AudioRanges::LastCart, FieldType::NVarChar, kCartSize, kNull);
    AddTableField(table, AudioRanges::Name, FieldType::NVarChar, kNameSize, kNull);
    AddTableField(table, AudioRanges::NormaliseMode, FieldType::Integer, 0, kNull);
    AddTableField(table, AudioRanges::NormaliseLevel, FieldType::Integer, 0, kNull);
    AddTableIndex(table, AudioRanges::MainIndex, {AudioRanges::FirstCart});
    return table;
}

TableDefinition settingsTable()
{
    TableDefinition table = database::KeyedTable(StoreSettings::Table, false);
    AddTableField(table, StoreSettings::Section, FieldType::NVarChar, kNameSize + 8, kNotNull);
    AddTableField(table, StoreSettings::Name, FieldType::NVarChar, kNameSize, kNotNull);
    AddTableField(table, StoreSettings::Value, FieldType::NText, 0, kNull);
    AddTableIndex(table, StoreSettings::MainIndex, {StoreSettings::Section, StoreSettings::Name});
    return table;
}

TableDefinition playLogTable(bool isJet)
{
    TableDefinition table = database::KeyedTable(PlayLog::Table, true);
    AddTableField(table, PlayLog::Entry, FieldType::Integer, 0, kNotNull);
    AddTableField(table, PlayLog::PlayedUtc, database::DateFieldType(isJet), 0, kNull);
    AddTableField(table, PlayLog::Player, FieldType::SmallInt, 0, kNull);
    AddTableField(table, PlayLog::Cart, FieldType::NVarChar, kCartSize, kNull);
    AddTableField(table, PlayLog::Title, FieldType::NVarChar, kLineSize, kNull);
    AddTableField(table, PlayLog::Length, FieldType::Single, 0, kNull);
    AddTableField(table, PlayLog::Flags, FieldType::Integer, 0, kNull);
    AddTableField(table, PlayLog::UserName, FieldType::NVarChar, kNameSize, kNull);
    AddTableField(table, PlayLog::Computer, FieldType::NVarChar, kNameSize, kNull);
    AddTableField(table, PlayLog::Workstation, FieldType::Integer, 0, kNull);
    AddTableField(table, PlayLog::ItemValue, FieldType::Integer, 0, kNull);
    // Bit patterns, zero bytes included, that no text column keeps.
    AddTableField(table, PlayLog::LineStates, FieldType::LongBinary, 0, kNull);
    AddTableIndex(table, PlayLog::MainIndex, {PlayLog::Entry});
    AddTableIndex(table, PlayLog::PlayedIndex, {PlayLog::PlayedUtc});
    return table;
}

// Fills the lists of a store that has none: the content types and the music
// categories every station starts with.
bool seedLists(database::Connection &connection, QString *error)
{
    const QString countTypes = QStringLiteral("SELECT COUNT(*) FROM ") + connection.quote(ContentTypes::Table);
    database::Query count = connection.query(countTypes);
    if (!count.isOk() || !count.next()) {
        *error = connection.lastError();
        return false;
    }
    if (count.value(0).toInt() > 0)
        return true;
    database::Transaction transaction(connection);
    if (!transaction.isOpen()) {
        *error = connection.lastError();
        return false;
    }
    const QString insertType = QStringLiteral("INSERT INTO ") + connection.quote(ContentTypes::Table) +
                               QStringLiteral(" (") + connection.quote(ContentTypes::Number) + QLatin1Char(',') +
                               connection.quote(ContentTypes::Name) + QLatin1Char(',') +
                               connection.quote(ContentTypes::Alias) + QLatin1Char(',') +
                               connection.quote(ContentTypes::MatchText) +
                               QStringLiteral(") VALUES (?,?,?,?) ON CONFLICT DO NOTHING");
    const QList<DefaultContentType> types = DefaultContentTypes();
    for (int i = 0; i < types.size(); ++i) {
        if (!connection.exec(insertType, {i, types[i].name, types[i].alias, types[i].matchText})) {
            *error = connection.lastError();
            return false;
        }
    }
    const QString insertCategory = QStringLiteral("INSERT INTO ") + connection.quote(Categories::Table) +
                                   QStringLiteral(" (") + connection.quote(Categories::Kind) + QLatin1Char(',') +
                                   connection.quote(Categories::Number) + QLatin1Char(',') +
                                   connection.quote(Categories::Name) +
                                   QStringLiteral(") VALUES (?,?,?) ON CONFLICT DO NOTHING");
    const QStringList music = DefaultMusicCategories();
    for (int i = 0; i < music.size(); ++i) {
        if (music[i].isEmpty())
            continue;
        if (!connection.exec(insertCategory, {kMusicCategoryKind, i, music[i]})) {
            *error = connection.lastError();
            return false;
        }
    }
    if (!transaction.commit()) {
        *error = connection.lastError();
        return false;
    }
    return true;
}

} // namespace

QList<TableDefinition> StoreTableDefinitions(bool isJet)
{
    return {cartsTable(isJet),      claimsTable(isJet), actionsTable(),  logTable(isJet),    contentTypesTable(),
            categoriesTable(), rangesTable(),       settingsTable(), playLogTable(isJet)};
}

bool PrepareStoreDatabase(database::Connection &connection, QString *error)
{
    const bool isJet = !connection.dialect().isServerRole();
    database::SchemaReport report;
    if (database::UpdateDatabaseStructure(&connection, StoreTableDefinitions(isJet), QStringLiteral("store database"),
                                          &report) != 0) {
        *error = QStringLiteral("The store database could not be prepared while %1: %2")
                     .arg(report.failure.action, report.failure.description);
        return false;
    }
    return seedLists(connection, error);
}

} // namespace audiostore::schema
