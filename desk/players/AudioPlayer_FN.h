#pragma once
// The program-wide players engine: made once by the start-up, released by
// the shut-down. Every window reaches the players only through Players().

#include "players/Players.h"

#include <QList>
#include <cstdint>
#include <memory>

namespace AudioPlayer_FN {

// Makes Players() over the run's audio settings, sets every player's volume
// and keeps the volumes they had. `Value`: the caller's argument (-1).
// True when the engine was made.
bool InitialiseAudio(int16_t &Value);
// Stops the players and the recorder, gives each player its first volume
// back, shuts the engine down and releases it. Always True.
bool TerminateAudio();

// The engine; empty before InitialiseAudio and after TerminateAudio.
std::shared_ptr<players::Players> Players();
// The volume of each player when the engine started, from player 1 (at
// least one entry).
QList<int16_t> InitialPlayerVolumes();

} // namespace AudioPlayer_FN
