#pragma once
// Moves every story forward by whole days so that the most recently changed
// one was created today: a demonstration database made long ago looks fresh.
// The days are counted between two UTC dates (the stored dates are UTC), so
// the result does not depend on the workstation's time zone or on how near
// midnight it runs.
#include <QDateTime>
#include <optional>

namespace database {
class Connection;
}

namespace desk {

// The number of days the stories moved (0 when there is none, or the newest
// was created today); nothing when the database refused, and then no story
// changed. All rows change in one transaction, each by a bound value.
std::optional<int64_t> RedateStories(database::Connection &connection, const QDateTime &nowUtc);

} // namespace desk
