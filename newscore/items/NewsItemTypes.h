#pragma once
// The kinds of news items and the codes that describe them. The numbers are
// stored in the news database as they stand.

#include <cstdint>

namespace newscore {

// An item is known by its type and its Reference.
enum enNewsItemType : int32_t {
    nitUnknown = 0,
    nitAdvert = 4,
    nitStory = 41,
    nitAudio = 42,
    nitBulletin = 43,
};

// A story's StoryType (column Type of [Stories]).
enum enStoryType : int32_t {
    stStory = 0,
    stEmail = 1,
};

// Bits of a story's flags (column Flags of [Stories]).
enum enStoryFlags : int32_t {
    sfLocked = 1,
    sfAsCaptured = 512,
};

// A bulletin's BulletinType.
enum enBulletinType : int32_t {
    btDynamic = 0,
    btTemplate = 1,
};

// What a send-to location writes for audio.
enum enSendToFileType : int32_t {
    sftAudioFile = 0,
    sftAudioTransportFile = 1,
};

} // namespace newscore
