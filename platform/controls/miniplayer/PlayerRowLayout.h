#pragma once
// The players panel's single row of mini players, in twips: the row starts
// 30 from the left edge, keeps 30 between neighbours and its last player
// ends at the right edge. Players flagged neither always shown nor shown on
// demand take no slot; players beyond the displayed count are hidden.

#include <functional>
#include <optional>
#include <vector>

namespace controls {

struct PlayerSlot {
    bool visible = false;
    int left = 0;
    int top = 0;
    int width = 0;
};

struct PlayerRowInput {
    int innerWidth = 0;      // the panel's inner width
    int displayedCount = 0;  // players the row shows (0: leave the row as it is)
    int playerCount = 0;     // players of the engine
    bool minimised = false;  // the panel or the main window is minimised
    // Whether player n (from 1) is always shown or shown on demand.
    std::function<bool(int player)> shown;
};

// One slot for each player 1 .. playerCount (element 0 is player 1), or
// nothing when the row is to be left untouched.
std::optional<std::vector<PlayerSlot>> LayoutPlayerRow(const PlayerRowInput &input);

} // namespace controls
