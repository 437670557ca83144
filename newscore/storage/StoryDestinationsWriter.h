#pragma once
// The [StoryDestinations] rows of a saved story: one per destination of the
// story, with its send status and sent time; rows of destinations the story
// no longer has are removed. A row's confirmation key is the publisher's and
// stays as it is.

#include <QList>
#include <cstdint>
#include <memory>

namespace database {
class Connection;
}

namespace newscore {

class cStoryDestination;

namespace StoryDestinationsWriter {

// Writes the story's destinations (sent times local OLE dates, 0 for none,
// stored in UTC or NULL) and removes its other rows. False when a statement
// failed (the connection says why); run it inside the save's transaction.
bool Write(database::Connection &connection, int32_t storyReference,
           const QList<std::shared_ptr<cStoryDestination>> &destinations);

} // namespace StoryDestinationsWriter

} // namespace newscore
