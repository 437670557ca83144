#pragma once
// The dispatcher's own state for the run: the story-window table, the half
// the next tiled window takes and the bulletin being opened.
#include "StorySlots.h"

#include <cstdint>

namespace desk::Desk4_FN {

struct DispatcherState {
    StorySlots Stories;
    int16_t TileLeftNext = 0;
    bool OpeningBulletin = false;
    // While a story window is being made and filled by the dispatcher.
    bool OpeningStory = false;
};

DispatcherState &dispatcherState();

} // namespace desk::Desk4_FN

namespace desk::Desk4_FN {
// The user's default categories: "AudioDefaultCategory" (100) and
// "BulletinDefaultCategory" (1), read as 16-bit whole numbers.
int16_t audioDefaultCategory();
int16_t bulletinDefaultCategory();
} // namespace desk::Desk4_FN
