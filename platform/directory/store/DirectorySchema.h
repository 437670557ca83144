#pragma once
// The names and sizes of the directory database: every table, column and
// index that SQL text may name. Statements take names only from here, so no
// name from outside reaches SQL. Index names are the table name, "$" and a
// suffix; a table's key is its "$Main".
//
// Text columns compare without regard to case (citext on PostgreSQL, the
// folding collation on SQLite), so login and preference names do too.

#include "database/Identifier.h"

#include <cstdint>

namespace directory::schema {

using database::Identifier;

inline constexpr int32_t kLoginNameSize = 64;
inline constexpr int32_t kFullNameSize = 254;
inline constexpr int32_t kAccountSize = 64;
inline constexpr int32_t kPasswordHashSize = 255;
inline constexpr int32_t kPreferenceNameSize = 128;
inline constexpr int32_t kWebsiteTitleSize = 254;
inline constexpr int32_t kWebsiteAddressSize = 2048;
inline constexpr int32_t kContactTextSize = 254;
inline constexpr int32_t kContactNumberSize = 64;
inline constexpr int32_t kContactAddressSize = 1024;
inline constexpr int32_t kCategoryDescriptionSize = 254;

// One row per directory entry: a contact, who is also a user when the row
// has a login name (NULL for a contact who cannot log in), with the user's
// login, rights and personal edit area, and the contact's details.
namespace Users {
inline constexpr Identifier Table{"Users"};
inline constexpr Identifier UserNumber{"UserNumber"};
inline constexpr Identifier LoginName{"LoginName"};
inline constexpr Identifier FullName{"FullName"};
// An Argon2id hash in libsodium's text form; NULL when no password is set.
inline constexpr Identifier PasswordHash{"PasswordHash"};
// The operating-system account whose runs may log this user in directly.
inline constexpr Identifier SystemAccount{"SystemAccount"};
inline constexpr Identifier Disabled{"Disabled"};
inline constexpr Identifier CartRightsExempt{"CartRightsExempt"};
inline constexpr Identifier PersonalAreaFirstCart{"PersonalAreaFirstCart"};
inline constexpr Identifier PersonalAreaLastCart{"PersonalAreaLastCart"};
inline constexpr Identifier DirectoryAdministration{"DirectoryAdministration"};
inline constexpr Identifier CreateContacts{"CreateContacts"};
inline constexpr Identifier CreateWebSites{"CreateWebSites"};
inline constexpr Identifier NewsAdministration{"NewsAdministration"};
inline constexpr Identifier CreateStories{"CreateStories"};
inline constexpr Identifier CreateBulletins{"CreateBulletins"};
inline constexpr Identifier EditStories{"EditStories"};
inline constexpr Identifier EditBulletins{"EditBulletins"};
inline constexpr Identifier SaveSharedInstantCarts{"SaveSharedInstantCarts"};
inline constexpr Identifier AudioRights{"AudioRights"};
inline constexpr Identifier JobTitle{"JobTitle"};
inline constexpr Identifier Company{"Company"};
inline constexpr Identifier Category{"Category"}; // a contact category's item number, 0 for none
inline constexpr Identifier Address{"Address"};
inline constexpr Identifier Telephone1{"Telephone1"};
inline constexpr Identifier Telephone2{"Telephone2"};
inline constexpr Identifier Fax{"Fax"};
inline constexpr Identifier Mobile{"Mobile"};
inline constexpr Identifier EMail1{"EMail1"};
inline constexpr Identifier EMail2{"EMail2"};
inline constexpr Identifier EMail3{"EMail3"};
inline constexpr Identifier Website1{"Website1"};
inline constexpr Identifier Website2{"Website2"};
// The user whose personal contact this is; 0 for a contact of nobody's.
inline constexpr Identifier OwnerReference{"OwnerReference"};
inline constexpr Identifier MainIndex{"Users$Main"};
inline constexpr Identifier LoginNameIndex{"Users$LoginName"};
} // namespace Users

// Named preference values of a user, one set per application.
namespace UserPreferences {
inline constexpr Identifier Table{"UserPreferences"};
inline constexpr Identifier UserNumber{"UserNumber"};
inline constexpr Identifier Application{"Application"};
inline constexpr Identifier Name{"Name"};
inline constexpr Identifier Value{"Value"};
inline constexpr Identifier MainIndex{"UserPreferences$Main"};
} // namespace UserPreferences

// The stories a user has read.
namespace UserReadStories {
inline constexpr Identifier Table{"UserReadStories"};
inline constexpr Identifier UserNumber{"UserNumber"};
inline constexpr Identifier StoryReference{"StoryReference"};
inline constexpr Identifier MainIndex{"UserReadStories$Main"};
} // namespace UserReadStories

// The web sites of the directory: a title and an address each. AddressKey
// holds the address in the one form two spellings of it share (Website.h),
// so a look-up by address is one indexed comparison.
namespace Websites {
inline constexpr Identifier Table{"Websites"};
inline constexpr Identifier Reference{"Reference"};
inline constexpr Identifier Title{"Title"};
inline constexpr Identifier Address{"Address"};
inline constexpr Identifier AddressKey{"AddressKey"};
// A web-site category's item number; 0, or NULL in a row written before
// sites had categories, for none.
inline constexpr Identifier Category{"Category"};
inline constexpr Identifier MainIndex{"Websites$Main"};
inline constexpr Identifier AddressKeyIndex{"Websites$AddressKey"};
} // namespace Websites

// The tree of contact categories, one row per item; the root (item 0) has
// no row.
namespace ContactCategories {
inline constexpr Identifier Table{"ContactCategories"};
inline constexpr Identifier ItemNumber{"ItemNumber"};
inline constexpr Identifier Description{"Description"};
inline constexpr Identifier ParentItemNumber{"ParentItemNumber"};
inline constexpr Identifier SortKey{"SortKey"};
inline constexpr Identifier MainIndex{"ContactCategories$Main"};
} // namespace ContactCategories

// The tree of web-site categories, with the columns of the contact
// categories' table.
namespace WebsiteCategories {
inline constexpr Identifier Table{"WebsiteCategories"};
inline constexpr Identifier MainIndex{"WebsiteCategories$Main"};
} // namespace WebsiteCategories

inline constexpr int32_t kEventActionSize = 128;
inline constexpr int32_t kEventComputerSize = 64;
inline constexpr int32_t kEventNotesSize = 1024;

// The event log: what the station's programs did, for whom, where and when.
namespace Events {
inline constexpr Identifier Table{"Events"};
inline constexpr Identifier EntryNumber{"EntryNumber"};
inline constexpr Identifier EventTime{"EventTime"}; // UTC
inline constexpr Identifier ApplicationCode{"ApplicationCode"};
inline constexpr Identifier ActionNumber{"ActionNumber"};
inline constexpr Identifier ActionText{"ActionText"};
inline constexpr Identifier LoginName{"LoginName"};
inline constexpr Identifier ComputerName{"ComputerName"};
inline constexpr Identifier SystemLogin{"SystemLogin"};
inline constexpr Identifier Notes{"Notes"};
inline constexpr Identifier Result{"Result"};
inline constexpr Identifier SystemEvent{"SystemEvent"};
inline constexpr Identifier MainIndex{"Events$Main"};
inline constexpr Identifier TimeIndex{"Events$EventTime"};
} // namespace Events

// The wrong passwords given for a login name since its last good one, for
// every workstation alike: what slows the next check down.
namespace LoginFailures {
inline constexpr Identifier Table{"LoginFailures"};
inline constexpr Identifier LoginName{"LoginName"}; // the name tried, cut to its size
inline constexpr Identifier Failures{"Failures"};
inline constexpr Identifier LastFailure{"LastFailure"}; // UTC
inline constexpr Identifier MainIndex{"LoginFailures$Main"};
} // namespace LoginFailures

} // namespace directory::schema
