#pragma once
// How many rows of the news database use a category or destination, read at
// the moment a tree entry is to be deleted. The number travels bound.

#include <QString>
#include <cstdint>

namespace database {
class Connection;
}

namespace newscore::admin {

enum class CategoryUse {
    StoriesInCategory,           // stories filed in a story category
    AudioInCategory,             // audio items of an audio category
    BulletinsInCategory,         // bulletins of a bulletin category
    StoriesMarkedForDestination, // the [StoryDestinations] rows naming a destination
    RSSFeedsInCategory,          // RSS feeds filing into a story category
    TwitterFeedsInCategory,      // Twitter feeds filing into a story category
};

struct UseCount {
    bool ok = false;
    int32_t count = 0; // a NULL count reads as 0
    QString error;     // the engine's text when not ok
};

UseCount CountCategoryUse(database::Connection *connection, CategoryUse use, int16_t number);

} // namespace newscore::admin
