#pragma once
// The program-wide players engine: made once by the start-up, released by
// the shut-down. Every window reaches the players only through Players().

#include "audiostore/Players.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace audiofile {
class AudioFormat;
}
namespace audiostore {
class DuzoRazAudio;
class HDItem;
class PeakFile;
struct PlayLogEntry;
} // namespace audiostore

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

// --- Quick recording -----------------------------------------------------------
// These routines need the cart routines (who may edit a cart, the next free
// personal cart), so they are built with them: carts/AudioPlayer_FNRecording.cpp
// and carts/AudioPlayer_FNPlayLog.cpp. Messages and questions go through the
// interaction service; the history goes into the directory's event log.

// Records into `Cart`, or, when it is no valid cart number ("" or "0"), into
// the next free cart of the user's personal edit area, written back into
// `Cart`. Refuses, saying why, while the recorder is busy, for a cart the
// user may not edit, without a free personal cart, and when the user
// declines to overwrite the cart or cancels the level-trigger question.
// `Title`: the cart's title while it records ("Recording" when empty);
// `MaxLength`: seconds (0: no limit); `SkipLevelTrigger`: never ask for or
// use the user's level trigger. True when the recorder started.
bool QuickRecord(QString &Cart, QString &Title, float &MaxLength, bool &SkipLevelTrigger);
using QuickRecordHandler = std::function<bool(QString &Cart, QString &Title, float &MaxLength, bool &SkipLevelTrigger)>;
// Replaces QuickRecord (tests of its callers); an empty handler restores it.
void setQuickRecordHandler(QuickRecordHandler handler);

// Empties the cart, saves its prepared item (red, titled `Title` or
// "Recording", by whom and on which workstation) and starts the recorder
// on it in `Format`. Every check comes first and refuses silently: the
// format (1 to 48000 Hz, 1 or 2 channels), the store, the cart and the
// user's right to it, a recorder at rest, and a readable item. A recorder
// that refuses leaves the cart emptied. True when the recorder started.
bool StartCartRecording(const QString &Cart, const audiofile::AudioFormat *Format, int16_t &LevelTrigger,
                        float &MaxLength, int32_t &RecorderMode, QString &Title);

// Finishes what the recorder reported (the six arguments of RecorderEvent):
// 18, a recording ended: with audio the cart is stored with its final item
// (retitled "New Audio Recorded " and the start time while still titled
// "Recording", in the system colours), its peak file built through
// `PeakFile` when one is given, the user's last recorded cart set, and the
// history written; without audio the cart is emptied and the history says
// it was abandoned. False only when the recorded cart cannot be read. 91:
// stops the recorder (keeping what was recorded) and answers the stop.
// Any other event: True.
bool ProcessRecorderEvent(int32_t EventReference, const QString &HDReference, float sValue1, float sValue2,
                          const QString &strValue1, const QString &strValue2, audiostore::PeakFile *PeakFile);
using RecorderEventHandler =
    std::function<bool(int32_t EventReference, const QString &HDReference, float sValue1, float sValue2,
                       const QString &strValue1, const QString &strValue2, audiostore::PeakFile *PeakFile)>;
// Replaces ProcessRecorderEvent (tests of its callers); an empty handler
// restores it.
void setRecorderEventHandler(RecorderEventHandler handler);
// Records the cart as the logged-on user's last recorded cart (its number
// rounded to a whole number), as a finished recording and a clip exported
// into a cart do; nothing without a user.
void SetLastRecordedCart(const QString &Cart);

// Where QuickRecord takes its recording format: the run's audio settings
// unless replaced (tests give formats the settings would not keep). An
// empty source restores the settings.
using RecordingFormatSource = std::function<std::shared_ptr<audiofile::AudioFormat>()>;
void setRecordingFormatSource(RecordingFormatSource source);
// How a recording's cart item is saved into the store (cart, item, field
// mask, final, may create; the store's result, 0 when saved): the store's
// SaveHDItem unless replaced (tests make a save fail). An empty function
// restores the store's.
using CartSave = std::function<int32_t(audiostore::DuzoRazAudio &store, const QString &cart, audiostore::HDItem &item,
                                       int32_t fieldMask, bool final, bool mayCreate)>;
void setCartSave(CartSave save);

// Plain words for a person whose press or recording cannot work on this
// workstation (built with the cart routines, carts/AudioPlayer_FNNotices.cpp):
// no player is set up (and where to set players up), or no input device
// was found to record from.
void ReportNoPlayers();
void ReportNoInputDevice();

// Stamps a player's play-log entry before it is written (nothing for a null
// entry): this computer's name, this workstation's number, the item's value
// (flag kPlayLogWithItemValue), the user's login name ("<Unknown>" without
// one) and the states of studio lines 1 to 300, one bit each.
void FillPlayLogEntry(audiostore::PlayLogEntry *Entry);

} // namespace AudioPlayer_FN
