#pragma once
// The program-wide players engine: made once by the start-up, released by
// the shut-down. Every window reaches the players only through Players().

#include "audiostore/Players.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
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
std::shared_ptr<audiostore::Players> Players();
// The volume of each player when the engine started, from player 1 (at
// least one entry).
QList<int16_t> InitialPlayerVolumes();

// What InitialiseAudio makes the engine with: a workstation without players
// (audiostore::NoPlayers) unless a maker is set. An empty maker restores it.
using PlayersMaker = std::function<std::shared_ptr<audiostore::Players>()>;
void setPlayersMaker(PlayersMaker maker);

// Starts the recorder on a cart (`Cart` may come back changed: the cart
// chosen). True when the recorder started. This version has no recorder:
// the person is told that quick recording is not available, and the answer
// is False, unless a handler is set.
bool QuickRecord(QString &Cart, QString &Title, float &MaxLength, bool &SkipLevelTrigger);
using QuickRecordHandler = std::function<bool(QString &Cart, QString &Title, float &MaxLength, bool &SkipLevelTrigger)>;
// An empty handler restores the not-available answer.
void setQuickRecordHandler(QuickRecordHandler handler);

// Finishes what the recorder reported (the six arguments of RecorderEvent):
// for a finished recording the cart is stored (peak file built when
// `BuildPeakFile`) or, when nothing was recorded, deleted from the store;
// a stop request stops the recorder. This version's engine has no recorder
// of its own: unless a handler is set, a stop request stops the players'
// recorder with kRecorderStopKeep and answers its result, and every other
// event is answered True.
bool ProcessRecorderEvent(int32_t EventReference, const QString &HDReference, float sValue1, float sValue2,
                          const QString &strValue1, const QString &strValue2, bool BuildPeakFile);
using RecorderEventHandler =
    std::function<bool(int32_t EventReference, const QString &HDReference, float sValue1, float sValue2,
                       const QString &strValue1, const QString &strValue2, bool BuildPeakFile)>;
// An empty handler restores the answer above.
void setRecorderEventHandler(RecorderEventHandler handler);

} // namespace AudioPlayer_FN
