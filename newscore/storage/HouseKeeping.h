#pragma once
// Housekeeping of the news database: deleting the stories whose time is up,
// category by category through the story-category tree, each category before
// its children. A category whose KillHours is above 0 expires its stories
// whose KillDate has passed or that were created more than KillHours hours
// ago; one of 0 or less keeps its stories, while its children are still
// examined with their own KillHours. Locked and captured stories expire like
// all others.
//
// The references of a category are collected first and deleted afterwards,
// so no deletion runs under an open read of the same rows. What happens is
// told through the caller's hooks, which also delete (cNewsDB::DeleteStory)
// and let pending events run.

#include "directory/DirectoryTree.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

namespace database {
class Connection;
}

namespace newscore::HouseKeeping {

struct Hooks {
    // "Expiring Stories" for a category, then "Expired <n> Stories" before
    // rows 1, 12, 23 and so on of it.
    std::function<void(int16_t category, const QString &action)> categoryAction;
    // Lets pending events run (before each "Expired" notice).
    std::function<void()> yield;
    std::function<void(int32_t reference)> deleteStory;
};

// The stories of the category that have expired at `nowUtc` (stories store
// their times in UTC). Throws EngineError when the query fails.
QList<int32_t> ExpiredStories(database::Connection &connection, int16_t category, int32_t killHours,
                              const QDateTime &nowUtc);

// Expires the stories of `category` and of every category below it, reading
// the clock once for each category. Throws EngineError when a query fails;
// what was deleted before stays deleted.
void ExpireCategoryStories(database::Connection &connection, const directory::DirectoryTree::Ptr &category,
                           const Hooks &hooks);

} // namespace newscore::HouseKeeping
