#pragma once
// What a player logs when it gives up an item, and the interface the play
// log is written through (the log's store is the host's).

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>

namespace audiostore {
class HDItem;
}

namespace playout {

struct PlayLogEntry {
    // The item played; null when the player held none.
    std::shared_ptr<audiostore::HDItem> Item;
    // Seconds played.
    double Length = 0;
    // Flag bits; kPlayLogFromList marks an entry its list player played.
    int32_t Flags = 0;
    // Filled by the host's stamp before the entry is written.
    QDateTime StartTime;
    QString UserName;
    QString Station;
    int16_t PlayerNumber = 0;
    double LogReference = 0;
    bool isEmpty() const { return Item == nullptr; }
};

inline constexpr int32_t kPlayLogFromList = 0x1000;

class PlayLog {
public:
    virtual ~PlayLog() = default;
    // Writes the entry; false when it could not be written.
    virtual bool Write(const PlayLogEntry &entry) = 0;
};

} // namespace playout
