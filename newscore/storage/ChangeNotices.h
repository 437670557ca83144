#pragma once
// Change notices: the workstations never talk to each other, so every save of
// a story, audio item or bulletin stamps the moment in a [Settings] row of its
// item type, and every story list polls the rows and refreshes when the one
// it shows differs from what it saw last. A notice is the UTC moment as
// "YYYY-MM-DDThh:mm:ss" (whole seconds, no zone letter).

#include "newscore/items/NewsItemTypes.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace database {
class Connection;
}

namespace newscore {
class cNewsDBSettings;
}

namespace newscore::ChangeNotices {

// The [Settings] key of an item type's notice; none for adverts and type 0.
std::optional<QString> NoticeKey(enNewsItemType itemType);

// The notice text of a local OLE date ("" for 0 or less: no notice).
QString NoticeText(double localDate);
// Stamps the item type's notice with a local OLE date (0 or less removes
// it); false when the type has none or the row could not be written.
bool WriteNotice(cNewsDBSettings &settings, enNewsItemType itemType, double localDate);

// The local OLE date of a notice text; 0 when it is empty or unreadable.
double NoticeDate(const QString &text);

// The highest Reference of the item type's table; 0 when there is none, the
// type has no table or the query fails.
int32_t LastItemReference(database::Connection &connection, enNewsItemType itemType);

// What a story list remembers of one item type after a fill: its notice as
// a local OLE date and its table's highest Reference (0 for each when there
// is none or it cannot be read).
struct ChangeStamp {
    double filed = 0;
    int32_t highest = 0;
};
// The item types with a notice, in the order ReadStamps returns them.
inline constexpr std::array<enNewsItemType, 3> kNoticeTypes{nitStory, nitAudio, nitBulletin};
// The stamps of the story, audio and bulletin types, read in one statement
// so a fill on a server pays one round trip for all three.
std::array<ChangeStamp, 3> ReadStamps(database::Connection &connection);

// The title of one item ("cart:title" for an audio item when `extended`);
// nullopt when no such row exists; throws EngineError when the query fails.
std::optional<QString> ItemTitle(database::Connection &connection, enNewsItemType itemType, int32_t reference,
                                 bool extended);

} // namespace newscore::ChangeNotices
