#pragma once
// What a player logs when it gives up an item, and the interface the play
// log is written through (the log's store is the host's).

#include "audiostore/PlayLogEntry.h"

namespace playout {

// The entry lives with the store, whose play log keeps it.
using PlayLogEntry = audiostore::PlayLogEntry;

inline constexpr int32_t kPlayLogFromList = 0x1000;

class PlayLog {
public:
    virtual ~PlayLog() = default;
    // Writes the entry; false when it could not be written.
    virtual bool Write(const PlayLogEntry &entry) = 0;
};

} // namespace playout
