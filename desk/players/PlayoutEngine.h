#pragma once
// The program's players engine: the cart players of the run's audio
// settings on their sound devices (the null device where there is none).

namespace AudioPlayer_FN {

// From now on InitialiseAudio makes the players engine (playout) instead of
// a workstation without players.
void UsePlayoutEngine();

} // namespace AudioPlayer_FN
