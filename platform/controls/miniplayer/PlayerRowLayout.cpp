#include "PlayerRowLayout.h"

#include <cmath>

namespace controls {

std::optional<std::vector<PlayerSlot>> LayoutPlayerRow(const PlayerRowInput &input)
{
    if (input.displayedCount <= 0 || input.minimised || input.playerCount < 0)
        return std::nullopt;
    const int count = input.displayedCount;
    // Halves go to the even neighbour, as the row always did.
    const int slot = int(std::nearbyint(double(input.innerWidth - 30) / count));
    std::vector<PlayerSlot> row(size_t(input.playerCount));
    int x = 30;
    int placed = 0;
    for (int p = 1; p <= input.playerCount && placed < count; ++p) {
        if (!input.shown || !input.shown(p))
            continue;
        PlayerSlot &s = row[size_t(p - 1)];
        s.visible = true;
        s.left = x;
        s.top = 0;
        s.width = placed + 1 < count ? slot - 30 : slot;
        x += slot;
        ++placed;
    }
    return row;
}

} // namespace controls
