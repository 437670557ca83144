#pragma once
// The store database: the catalogue of carts and the store's settings. Every
// table, column and index that SQL text may name is here (the Carts table's
// detail columns are the CartField table's). Index names are the table name,
// "$" and a suffix; a table's key is its "$Main".

#include "database/Identifier.h"
#include "database/TableDefinition.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace database {
class Connection;
}

namespace audiostore::schema {

using database::Identifier;

inline constexpr int32_t kCartSize = 32;
inline constexpr int32_t kNameSize = 64;
inline constexpr int32_t kLineSize = 255;
inline constexpr int32_t kOwnerSize = 128;

// One row per cart that holds anything: the catalogue, the store's source of truth.
namespace Carts {
inline constexpr Identifier Table{"Carts"};
inline constexpr Identifier Cart{"Cart"};
inline constexpr Identifier Created{"Created"};
inline constexpr Identifier LastModified{"LastModified"};
// What identifies the audio file the row describes (CartFileIdentity.h),
// written with the row; empty for a cart without audio.
inline constexpr Identifier FileIdentity{"FileIdentity"};
inline constexpr Identifier MainIndex{"Carts$Main"};
inline constexpr Identifier LastModifiedIndex{"Carts$LastModified"};
} // namespace Carts

// Carts given out as empty and not yet filled: one row per cart, naming the
// store object that took it (its workstation and process), when it took it
// and when that object last showed it was still there.
namespace CartClaims {
inline constexpr Identifier Table{"CartClaims"};
inline constexpr Identifier Cart{"Cart"};
inline constexpr Identifier Owner{"Owner"};
inline constexpr Identifier Workstation{"Workstation"};
inline constexpr Identifier Process{"Process"};
inline constexpr Identifier ClaimedUtc{"ClaimedUtc"};
inline constexpr Identifier SeenUtc{"SeenUtc"};
inline constexpr Identifier MainIndex{"CartClaims$Main"};
inline constexpr Identifier OwnerIndex{"CartClaims$Owner"};
} // namespace CartClaims

// The action of each timing point of each detail set.
namespace CartActions {
inline constexpr Identifier Table{"CartActions"};
inline constexpr Identifier Cart{"Cart"};
inline constexpr Identifier DetailSet{"DetailSet"};
inline constexpr Identifier Point{"Point"};
inline constexpr Identifier Command{"Command"};
inline constexpr Identifier HardwareLine{"HardwareLine"};
inline constexpr Identifier HardwareType{"HardwareType"};
inline constexpr Identifier MainIndex{"CartActions$Main"};
} // namespace CartActions

// A cart's log, entries numbered from 1.
namespace CartLog {
inline constexpr Identifier Table{"CartLog"};
inline constexpr Identifier Cart{"Cart"};
inline constexpr Identifier Entry{"Entry"};
inline constexpr Identifier EntryDate{"EntryDate"};
inline constexpr Identifier EntryText{"EntryText"};
inline constexpr Identifier MainIndex{"CartLog$Main"};
} // namespace CartLog

// The content types, numbered from 0 in the store's order.
namespace ContentTypes {
inline constexpr Identifier Table{"ContentTypes"};
inline constexpr Identifier Number{"Number"};
inline constexpr Identifier Name{"Name"};
inline constexpr Identifier Alias{"Alias"};
inline constexpr Identifier MatchText{"MatchText"};
inline constexpr Identifier MainIndex{"ContentTypes$Main"};
} // namespace ContentTypes

// Categories by kind (7: music); numbers within a kind, gaps allowed.
namespace Categories {
inline constexpr Identifier Table{"Categories"};
inline constexpr Identifier Kind{"Kind"};
inline constexpr Identifier Number{"Number"};
inline constexpr Identifier Name{"Name"};
inline constexpr Identifier MainIndex{"Categories$Main"};
} // namespace Categories

// Ranges of carts with their own normalisation.
namespace AudioRanges {
inline constexpr Identifier Table{"AudioRanges"};
inline constexpr Identifier FirstCart{"FirstCart"};
inline constexpr Identifier LastCart{"LastCart"};
inline constexpr Identifier Name{"Name"};
inline constexpr Identifier NormaliseMode{"NormaliseMode"};
inline constexpr Identifier NormaliseLevel{"NormaliseLevel"};
inline constexpr Identifier MainIndex{"AudioRanges$Main"};
} // namespace AudioRanges

// Named values: the store's settings (section "Store") and the audio
// settings of each playout profile (section "Profile:" + its name).
namespace StoreSettings {
inline constexpr Identifier Table{"StoreSettings"};
inline constexpr Identifier Section{"Section"};
inline constexpr Identifier Name{"Name"};
inline constexpr Identifier Value{"Value"};
inline constexpr Identifier MainIndex{"StoreSettings$Main"};
} // namespace StoreSettings

// What the players of every workstation of the store played, one row per
// entry, numbered by the database.
namespace PlayLog {
inline constexpr Identifier Table{"PlayLog"};
inline constexpr Identifier Entry{"Entry"};
inline constexpr Identifier PlayedUtc{"PlayedUtc"};
inline constexpr Identifier Player{"Player"};
inline constexpr Identifier Cart{"Cart"};
inline constexpr Identifier Title{"Title"};
inline constexpr Identifier Length{"Length"};
inline constexpr Identifier Flags{"Flags"};
inline constexpr Identifier UserName{"UserName"};
inline constexpr Identifier Computer{"Computer"};
inline constexpr Identifier Workstation{"Workstation"};
inline constexpr Identifier ItemValue{"ItemValue"};
inline constexpr Identifier LineStates{"LineStates"};
inline constexpr Identifier MainIndex{"PlayLog$Main"};
inline constexpr Identifier PlayedIndex{"PlayLog$Played"};
} // namespace PlayLog

QList<database::TableDefinition> StoreTableDefinitions(bool isJet);

// Creates the store's tables or completes them (under the schema lock), then
// fills the content types and categories of a store that has none. False
// with `error` when that failed.
bool PrepareStoreDatabase(database::Connection &connection, QString *error);

} // namespace audiostore::schema
