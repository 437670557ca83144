#pragma once
// The log tables of a station database: the log's entries hour by hour, the
// advert logs the scheduler fills day by day, and the log's configuration.

#include "database/Identifier.h"
#include "database/TableDefinition.h"

#include <QList>

namespace stationlog::schema {

using database::Identifier;

// The entries of the log; an hour is its stamp (HourDay, HourTime), its
// entries in Position order.
namespace LogItems {
inline constexpr Identifier Table{"LogItems"};
inline constexpr Identifier ID{"ID"};
inline constexpr Identifier HourDay{"HourDay"};
inline constexpr Identifier HourTime{"HourTime"};
inline constexpr Identifier Position{"Position"};
inline constexpr Identifier ItemType{"ItemType"};
inline constexpr Identifier Day{"Day"};
inline constexpr Identifier Time{"Time"};
inline constexpr Identifier StampDay{"StampDay"};
inline constexpr Identifier StampTime{"StampTime"};
inline constexpr Identifier Title{"Title"};
inline constexpr Identifier Text1{"Text1"};
inline constexpr Identifier HDReference{"HDReference"};
inline constexpr Identifier Duration{"Duration"};
inline constexpr Identifier PlayLength{"PlayLength"};
inline constexpr Identifier Text{"Text"};
inline constexpr Identifier ClassCode{"ClassCode"};
inline constexpr Identifier Level1{"Level1"};
inline constexpr Identifier Level2{"Level2"};
inline constexpr Identifier HeaderOption1{"HeaderOption1"};
inline constexpr int32_t kTitleSize = 255;
inline constexpr int32_t kCartSize = 50;
} // namespace LogItems

// The adverts of a day, in the order they play within each break time.
namespace AdvertLog {
inline constexpr Identifier Table{"AdvertLog"};
inline constexpr Identifier ID{"ID"};
inline constexpr Identifier Day{"Day"};
inline constexpr Identifier Time{"Time"};
inline constexpr Identifier Position{"Position"};
inline constexpr Identifier Title{"Title"};
inline constexpr Identifier HDReference{"HDReference"};
inline constexpr Identifier Duration{"Duration"};
} // namespace AdvertLog

// Named numbers of the log's configuration.
namespace LogConfiguration {
inline constexpr Identifier Table{"LogConfiguration"};
inline constexpr Identifier Name{"Name"};
inline constexpr Identifier Value{"Value"};
inline constexpr int32_t kNameSize = 50;
} // namespace LogConfiguration

QList<database::TableDefinition> StationLogTableDefinitions();

} // namespace stationlog::schema
