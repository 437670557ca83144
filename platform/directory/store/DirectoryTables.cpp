/*
 * Describes the directory's tables in memory and hands the list to the schema builder, which works
 * on the database itself. Each definition starts from KeyedTable, receives its columns with type,
 * size and nullability, and then its indexes. Names and sizes come from DirectorySchema.h, which
 * the stores also use for their SQL, so a change to a column or key here has to agree with the
 * statements that rely on it.
 */
#include "DirectoryTables.h"

#include "DirectorySchema.h"

#include "database/Connection.h"

namespace directory {

using database::AddTableField;
using database::AddTableIndex;
using database::AddTableIndexEx;
using database::FieldType;
using database::TableDefinition;

namespace {

// Names for the last argument of AddTableField, so that a column's nullability can be read at the
// call.
constexpr bool kNull = true;
constexpr bool kNotNull = false;

} // namespace

TableDefinition UsersTableDefinition()
{
    namespace U = schema::Users;
    TableDefinition table = database::KeyedTable(U::Table, true);
    AddTableField(table, U::UserNumber, FieldType::Integer, 0, kNotNull);
    // NULL for a contact who cannot log in; several such rows share the
    // unique index, as both engines let NULLs do.
    AddTableField(table, U::LoginName, FieldType::NVarChar, schema::kLoginNameSize, kNull);
    AddTableField(table, U::FullName, FieldType::NVarChar, schema::kFullNameSize, kNull);
    AddTableField(table, U::PasswordHash, FieldType::NVarChar, schema::kPasswordHashSize, kNull);
    AddTableField(table, U::SystemAccount, FieldType::NVarChar, schema::kAccountSize, kNull);
    // Flags are never NULL, so a reader has only true and false to deal with.
    AddTableField(table, U::Disabled, FieldType::Boolean, 0, kNotNull);
    AddTableField(table, U::CartRightsExempt, FieldType::Boolean, 0, kNotNull);
    // Both ends may be NULL, so a row can exist without a personal edit area.
    AddTableField(table, U::PersonalAreaFirstCart, FieldType::Integer, 0, kNull);
    AddTableField(table, U::PersonalAreaLastCart, FieldType::Integer, 0, kNull);
    // One column for each yes-or-no right in UserRights. A right added there needs its column here
    // and its name in the schema.
    for (const database::Identifier &right : {U::DirectoryAdministration, U::CreateContacts, U::CreateWebSites,
                                              U::NewsAdministration, U::CreateStories, U::CreateBulletins,
                                              U::EditStories, U::EditBulletins, U::SaveSharedInstantCarts})
        AddTableField(table, right, FieldType::Boolean, 0, kNotNull);
    // A number rather than a flag: UserRights::CreateAudio asks whether it is above 0.
    AddTableField(table, U::AudioRights, FieldType::Integer, 0, kNotNull);
    AddTableField(table, U::JobTitle, FieldType::NVarChar, schema::kContactTextSize, kNull);
    AddTableField(table, U::Company, FieldType::NVarChar, schema::kContactTextSize, kNull);
    // The same type as ItemNumber in the category table, whose values it holds.
    AddTableField(table, U::Category, FieldType::SmallInt, 0, kNull);
    AddTableField(table, U::Address, FieldType::NVarChar, schema::kContactAddressSize, kNull);
    // Telephone numbers are text, which keeps leading zeros, a "+" and spaces as they were typed.
    for (const database::Identifier &number : {U::Telephone1, U::Telephone2, U::Fax, U::Mobile})
        AddTableField(table, number, FieldType::NVarChar, schema::kContactNumberSize, kNull);
    for (const database::Identifier &mail : {U::EMail1, U::EMail2, U::EMail3})
        AddTableField(table, mail, FieldType::NVarChar, schema::kContactTextSize, kNull);
    // As wide as the address column of the Websites table, so an address that fits there fits
    // here.
    for (const database::Identifier &site : {U::Website1, U::Website2})
        AddTableField(table, site, FieldType::NVarChar, schema::kWebsiteAddressSize, kNull);
    AddTableField(table, U::OwnerReference, FieldType::Integer, 0, kNull);
    AddTableIndex(table, U::MainIndex, {U::UserNumber});
    // Unique, so one login name leads to one user. As text compares without regard to case, "Anna"
    // and "anna" count as the same name.
    AddTableIndexEx(table, U::LoginNameIndex, true, {U::LoginName});
    return table;
}

TableDefinition UserPreferencesTableDefinition()
{
    namespace P = schema::UserPreferences;
    TableDefinition table = database::KeyedTable(P::Table, false);
    AddTableField(table, P::UserNumber, FieldType::Integer, 0, kNotNull);
    AddTableField(table, P::Application, FieldType::Integer, 0, kNotNull);
    AddTableField(table, P::Name, FieldType::NVarChar, schema::kPreferenceNameSize, kNotNull);
    AddTableField(table, P::Value, FieldType::NText, 0, kNull);
    // The three columns together are the key: a user has one value for a name within an
    // application, and the same name may be used again by another application. With the user and
    // application first, the index also serves reading one application's whole set.
    AddTableIndex(table, P::MainIndex, {P::UserNumber, P::Application, P::Name});
    return table;
}

TableDefinition UserReadStoriesTableDefinition()
{
    namespace R = schema::UserReadStories;
    TableDefinition table = database::KeyedTable(R::Table, false);
    AddTableField(table, R::UserNumber, FieldType::Integer, 0, kNotNull);
    AddTableField(table, R::StoryReference, FieldType::Integer, 0, kNotNull);
    // The pair is the key, so a story is marked as read at most once for a user. The row's
    // presence is all the information there is; no row means unread.
    AddTableIndex(table, R::MainIndex, {R::UserNumber, R::StoryReference});
    return table;
}

TableDefinition WebsitesTableDefinition()
{
    namespace W = schema::Websites;
    TableDefinition table = database::KeyedTable(W::Table, true);
    AddTableField(table, W::Reference, FieldType::Integer, 0, kNotNull);
    AddTableField(table, W::Title, FieldType::NVarChar, schema::kWebsiteTitleSize, kNull);
    AddTableField(table, W::Address, FieldType::NVarChar, schema::kWebsiteAddressSize, kNotNull);
    AddTableField(table, W::AddressKey, FieldType::NVarChar, schema::kWebsiteAddressSize, kNotNull);
    // Added after the first sites were stored: the builder adds it to an
    // older directory, whose sites then have no category.
    AddTableField(table, W::Category, FieldType::SmallInt, 0, kNull);
    AddTableIndex(table, W::MainIndex, {W::Reference});
    AddTableIndex(table, W::AddressKeyIndex, {W::AddressKey});
    return table;
}

namespace {

// The two category trees' tables share their columns.
TableDefinition CategoriesTableDefinition(database::Identifier name, database::Identifier mainIndex)
{
    namespace C = schema::ContactCategories;
    TableDefinition table = database::KeyedTable(name, false);
    // SmallInt matches the int16_t item numbers of DirectoryTree, and is why CategoryStore::add
    // stops at 32767.
    AddTableField(table, C::ItemNumber, FieldType::SmallInt, 0, kNotNull);
    AddTableField(table, C::Description, FieldType::NVarChar, schema::kCategoryDescriptionSize, kNull);
    // An item at the top level stores 0, the root's number, rather than NULL.
    AddTableField(table, C::ParentItemNumber, FieldType::SmallInt, 0, kNotNull);
    AddTableField(table, C::SortKey, FieldType::SmallInt, 0, kNotNull);
    // CategoryStore::add depends on this key: when two workstations pick the same next number, it
    // refuses the second row and so causes the retry.
    AddTableIndex(table, mainIndex, {C::ItemNumber});
    return table;
}

} // namespace

TableDefinition ContactCategoriesTableDefinition()
{
    return CategoriesTableDefinition(schema::ContactCategories::Table, schema::ContactCategories::MainIndex);
}

TableDefinition WebsiteCategoriesTableDefinition()
{
    // The index name has to differ from the contact categories' one, because PostgreSQL and SQLite
    // keep index names unique across tables, not within one table.
    return CategoriesTableDefinition(schema::WebsiteCategories::Table, schema::WebsiteCategories::MainIndex);
}

TableDefinition EventsTableDefinition()
{
    namespace E = schema::Events;
    TableDefinition table = database::KeyedTable(E::Table, true);
    AddTableField(table, E::EntryNumber, FieldType::Integer, 0, kNotNull);
    AddTableField(table, E::EventTime, FieldType::DateTime, 0, kNotNull);
    AddTableField(table, E::ApplicationCode, FieldType::Integer, 0, kNotNull);
    AddTableField(table, E::ActionNumber, FieldType::Integer, 0, kNotNull);
    AddTableField(table, E::ActionText, FieldType::NVarChar, schema::kEventActionSize, kNull);
    // The name itself is stored instead of a user number, so an entry can be read without the
    // user's row and still names the user after that row has gone. NULL leaves room for events
    // without a user.
    AddTableField(table, E::LoginName, FieldType::NVarChar, schema::kLoginNameSize, kNull);
    AddTableField(table, E::ComputerName, FieldType::NVarChar, schema::kEventComputerSize, kNull);
    AddTableField(table, E::SystemLogin, FieldType::NVarChar, schema::kAccountSize, kNull);
    AddTableField(table, E::Notes, FieldType::NVarChar, schema::kEventNotesSize, kNull);
    AddTableField(table, E::Result, FieldType::Integer, 0, kNotNull);
    AddTableField(table, E::SystemEvent, FieldType::Boolean, 0, kNotNull);
    AddTableIndex(table, E::MainIndex, {E::EntryNumber});
    // Lets a period of the log be read in order of time without going through the entire table.
    AddTableIndex(table, E::TimeIndex, {E::EventTime});
    return table;
}

TableDefinition LoginFailuresTableDefinition()
{
    namespace F = schema::LoginFailures;
    TableDefinition table = database::KeyedTable(F::Table, false);
    // Keyed by the name tried, not by a user number, so tries at names that belong to no user are
    // counted as well.
    AddTableField(table, F::LoginName, FieldType::NVarChar, schema::kLoginNameSize, kNotNull);
    AddTableField(table, F::Failures, FieldType::Integer, 0, kNotNull);
    // LoginFailureStore reads a missing time as no wait.
    AddTableField(table, F::LastFailure, FieldType::DateTime, 0, kNull);
    // The ON CONFLICT clause in LoginFailureStore::claimAttempt names this column, and both
    // engines reject such a clause unless a unique index or key covers it.
    AddTableIndex(table, F::MainIndex, {F::LoginName});
    return table;
}

QList<TableDefinition> DirectoryTableDefinitions()
{
    // A table missing from this list is never built or completed, even if its definition function
    // exists.
    return {UsersTableDefinition(),  UserPreferencesTableDefinition(),   UserReadStoriesTableDefinition(),
            WebsitesTableDefinition(), EventsTableDefinition(),         ContactCategoriesTableDefinition(),
            LoginFailuresTableDefinition(), WebsiteCategoriesTableDefinition()};
}

int32_t ValidateDirectoryStructure(database::Connection *connection, database::SchemaReport *report)
{
    // The builder's status goes back to the caller unchanged.
    return database::UpdateDatabaseStructure(connection, DirectoryTableDefinitions(), QStringLiteral("Directory"),
                                             report);
}

} // namespace directory
