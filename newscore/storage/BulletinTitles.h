#pragma once
// Whether a bulletin title is taken: the bulletin editor and manager ask
// before saving under a title and offer to overwrite the bulletin that holds
// it. Titles compare as the database compares texts (letter case does not
// count) and are not trimmed; a title longer than its column is compared as
// the save stores it, cut to the column's size.

#include <QString>
#include <cstdint>
#include <optional>

namespace database {
class Connection;
}

namespace newscore::BulletinTitles {

// The Reference of a bulletin with that title (and that category, when one
// is given): the lowest when several share it. Nothing when none has it or
// the query fails.
std::optional<int32_t> Holder(database::Connection &connection, const QString &title,
                              std::optional<int16_t> category = std::nullopt);

} // namespace newscore::BulletinTitles
