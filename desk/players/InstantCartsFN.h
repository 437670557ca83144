#pragma once
// The instant carts of the current set, played from any window.

#include <cstdint>
#include <functional>

namespace InstantCartsFN {

// Plays instant cart `Index` (1 to 20) of the current set in a player, or
// only cues it when `CueOnly`; `Source` (audiostore::PlaySource) is only
// traced. The player number, 0 when nothing was played. This version has
// no instant carts: nothing is played and the answer is 0, unless a handler
// is set.
int16_t PlayInstantCart(int16_t Index, bool &CueOnly, int16_t &Source);
using PlayInstantCartHandler = std::function<int16_t(int16_t Index, bool &CueOnly, int16_t &Source)>;
// An empty handler restores the answer 0.
void setPlayInstantCartHandler(PlayInstantCartHandler handler);

} // namespace InstantCartsFN
