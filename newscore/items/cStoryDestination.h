#pragma once
// One publishing destination of a story: a row of [StoryDestinations]
// without its confirmation key. A story tells its destinations apart by
// DestinationItemNumber alone and holds the objects themselves, shared.

#include <cstdint>

namespace newscore {

class cStoryDestination {
public:
    // The destination's item number in the Destinations tree.
    int16_t DestinationItemNumber = 0;
    // The send status; 0 for a destination just added.
    int32_t Status = 0;
    // When the story was sent there (local OLE date; 0 for none).
    double DateSent = 0.0;
};

} // namespace newscore
