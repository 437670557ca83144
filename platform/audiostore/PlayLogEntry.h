#pragma once
// What a player logs when it gives up an item: filled by the player, then
// stamped by the host (who, where, the studio lines) before it is written
// to the play log.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>

namespace audiostore {

class HDItem;

// Bytes of the studio line states: one bit per line 1 to 300, line 1 the
// lowest bit of the first byte.
inline constexpr int kPlayLogLineStateBytes = 38;
// An entry's flag bit that asks for the item's value to be logged.
inline constexpr int32_t kPlayLogWithItemValue = 0x2000;

struct PlayLogEntry {
    // The item played; null when the player held none.
    std::shared_ptr<HDItem> Item;
    // Seconds played.
    double Length = 0;
    // Flag bits (the players' own, and kPlayLogWithItemValue).
    int32_t Flags = 0;
    QDateTime StartTime;
    int16_t PlayerNumber = 0;
    double LogReference = 0;
    QString Station;
    // The stamp: the user's login name, this computer, this workstation's
    // number (0 when not known), the item's value and the line states.
    QString UserName;
    QString ComputerName;
    int32_t WorkstationNumber = 0;
    int32_t ItemValue = 0;
    QByteArray LineStates;
    bool isEmpty() const { return Item == nullptr; }
};

} // namespace audiostore
