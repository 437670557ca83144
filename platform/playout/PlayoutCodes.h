#pragma once
// Every state, command, event and zone code of the players engine in one
// place. The numbers are those the windows and the studio lines already
// compare against; they cannot change.

#include <cstdint>

namespace playout {

// Player states.
inline constexpr int32_t kStatePlaying = 5;
inline constexpr int32_t kStatePaused = 9;
inline constexpr int32_t kStateCued = 11;
inline constexpr int32_t kStateClosed = 18;

// Player commands (what CheckPlayerKeyCommand is asked about).
inline constexpr int32_t kCommandPlay = 5;
inline constexpr int32_t kCommandPause = 9;
inline constexpr int32_t kCommandCue = 11;
inline constexpr int32_t kCommandStop = 18;

// PositionZone: before the intro end, between, from the extro on.
inline constexpr int32_t kZoneIntro = 10;
inline constexpr int32_t kZoneBody = 15;
inline constexpr int32_t kZoneExtro = 20;

// Player events.
inline constexpr int32_t kEventStarted = 5;
inline constexpr int32_t kEventPaused = 9;
inline constexpr int32_t kEventCued = 11;
inline constexpr int32_t kEventClosed = 18;
inline constexpr int32_t kEventLoadedEmpty = 14;
inline constexpr int32_t kEventIntroStart = 31;
inline constexpr int32_t kEventIntroEnd = 32;
inline constexpr int32_t kEventHookStart = 41;
inline constexpr int32_t kEventHookEnd = 42;
inline constexpr int32_t kEventExtro = 61;
inline constexpr int32_t kEventAudioEnd = 108;
inline constexpr int32_t kEventPosition = 111;
inline constexpr int32_t kEventShowRequest = 151;
inline constexpr int32_t kEventHideRequest = 152;
inline constexpr int32_t kEventListEntryToLog = 225;
inline constexpr int32_t kEventError = 255;

// sValue1 of kEventAudioEnd: the item ends and the player closes, or it
// loops back.
inline constexpr int32_t kAudioEndCloses = 3;
inline constexpr int32_t kAudioEndLoops = 1;
// sValue1 of kEventError: Recover may help; the item cannot be played.
inline constexpr int32_t kErrorRecoverable = 1;
inline constexpr int32_t kErrorUnplayable = -1;

// List player events.
inline constexpr int32_t kListEventCurrentChanged = 11;
inline constexpr int32_t kListEventEntriesToShow = 14;
inline constexpr int32_t kListEventNothingToShow = 221;
inline constexpr int32_t kListEventEntryAdded = 222;
inline constexpr int32_t kListEventEntryRemoved = 223;
inline constexpr int32_t kListEventPlayedOn = 224;

// Recorder states.
inline constexpr int32_t kRecorderAtRest = 18;
inline constexpr int32_t kRecorderArmed = 5;
inline constexpr int32_t kRecorderRecording = 11;
inline constexpr int32_t kRecorderPaused = 9;

// Recorder events: armed, recording, finished (sValue1 the seconds
// recorded), a stop asked for (maximum length or a nearly full disk), the
// input levels (sValue1 left, sValue2 right, peak percent) and the progress
// (sValue1 seconds recorded, sValue2 seconds left or -1).
inline constexpr int32_t kRecorderEventArmed = 5;
inline constexpr int32_t kRecorderEventRecording = 11;
inline constexpr int32_t kRecorderEventFinished = 18;
inline constexpr int32_t kRecorderEventStopRequested = 91;
inline constexpr int32_t kRecorderEventInputLevel = 101;
inline constexpr int32_t kRecorderEventProgress = 111;

// Fade kinds: fade out, then stop.
inline constexpr int32_t kFadeOutAndStop = 3;

// How often positions are reported, in events per second.
inline constexpr int kPositionEventsPerSecond = 10;

} // namespace playout
