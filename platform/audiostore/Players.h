#pragma once
// The players of a workstation and its one recorder, as the program drives
// them. The main program makes one collection at start-up
// (AudioPlayer_FN::InitialiseAudio) and shuts it down at the end; every
// window reaches the players through it. A workstation without players has
// a collection that counts none and has no recorder (NoPlayers.h).
//
// Players are numbered from 1 to Count(). States and event codes are the
// numbers below; any state other than the named ones counts as busy.
//
// Events reach every holder of the collection as signals, on the thread
// that drives the players (the user-interface thread):
//   RecorderEvent(code, cart, value1, value2, text1, text2): the codes are
//     kRecorder... below; value1 of kRecorderFinished is 0 when nothing was
//     recorded; kRecorderProgress gives the seconds recorded and remaining.
//   PlayerEvent(player, code, cart, value1, value2, text1, text2).

#include <QDateTime>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

namespace audiofile {
class AudioFormat;
}

namespace audiostore {

class HDItem;
class HDItemList;
class RunAudioSettings;

// States of a player.
inline constexpr int32_t kPlayerPlaying = 5;
inline constexpr int32_t kPlayerCued = 11;
inline constexpr int32_t kPlayerClosed = 18;

// States of the recorder: at rest, armed (waiting for its level trigger),
// recording. 9 is a recording state too (IsRecording).
inline constexpr int32_t kRecorderIdle = 18;
inline constexpr int32_t kRecorderArmed = 5;
inline constexpr int32_t kRecorderRecording = 11;
inline constexpr int32_t kRecorderRecordingAlso = 9;
inline constexpr bool IsRecording(int32_t recorderState)
{
    return recorderState == kRecorderRecording || recorderState == kRecorderRecordingAlso;
}

// Codes of RecorderEvent.
inline constexpr int32_t kRecorderEventArmed = 5;
inline constexpr int32_t kRecorderEventRecording = 11;
inline constexpr int32_t kRecorderEventFinished = 18;
inline constexpr int32_t kRecorderEventStopRequested = 91;
inline constexpr int32_t kRecorderEventInputLevel = 101;
inline constexpr int32_t kRecorderEventProgress = 111;

// The stop mode every caller gives the recorder: keep what was recorded.
inline constexpr int32_t kRecorderStopKeep = 2;

// Where a request to play came from; only traced.
enum PlaySource : int16_t {
    psKey = 1,
    psMouse = 2,
    psCommand = 3,
    psHardware = 4,
    psInternal = 5,
};

class Player {
public:
    virtual ~Player() = default;
    // kPlayer...: playing, cued, closed; others are busy.
    virtual int32_t State() const = 0;
    // True when the player has this cart loaded (any form of its number).
    virtual bool HoldsCart(const QString &cart) const = 0;
    // Loads the item ready to start; false when refused.
    virtual bool Cue(const HDItem &item) = 0;
    virtual bool Start() = 0;
    virtual bool Stop() = 0;
    // Unloads whatever the player holds; it is closed afterwards.
    virtual bool Close() = 0;
    virtual int16_t Volume() const = 0;
    virtual void setVolume(int16_t volume) = 0;
    // Seconds from the start of the loaded audio.
    virtual double Position() const = 0;

    // The audio engine's names for the same operations, for the windows
    // that play a cart: its number in the collection (0 when the player
    // does not know it), the position set while cued (false when refused),
    // starting what is loaded, and closing the player (taking its cart out).
    virtual int16_t PlayerNumber() const { return 0; }
    virtual bool CuePosition(double seconds) { return false; }
    bool Play() { return Start(); }
    bool Eject() { return Close(); }
    // Cueing and starting with a volume (-1 keeps the player's): a null item
    // takes the current entry of the play list the player has loaded.
    virtual bool Cue(const audiostore::HDItem *item, int16_t volume) { return item && Cue(*item); }
    virtual bool Play(const audiostore::HDItem *item, int16_t volume) { return (!item || Cue(*item)) && Start(); }
    // Stops, fading out over `fadeSeconds` (0: at once).
    virtual bool Stop(float fadeSeconds) { return Stop(); }
    // Loads a play list into the player's list player (its first entry
    // current); false when refused or the list is empty.
    virtual bool LoadList(const HDItemList &list) { return false; }
    // Whether the player is to stop at its item's hook end; whoever follows
    // the players' events stops it there. A player that cannot tell keeps
    // false.
    virtual bool StopAtHookEnd() const { return false; }
    virtual void setStopAtHookEnd(bool) {}
    // The item loaded, null when none (declared last: inside the class the
    // name then means this member).
    virtual std::shared_ptr<audiostore::HDItem> HDItem() const { return nullptr; }
};

class Recorder {
public:
    virtual ~Recorder() = default;
    // kRecorder...: idle, armed, recording.
    virtual int32_t State() const = 0;
    // Starts recording into the item's cart in the format; `levelTrigger`
    // in percent (0: at once), `maxLength` in seconds (0: no limit). False
    // when refused.
    virtual bool Record(const HDItem &item, const audiofile::AudioFormat &format, int16_t levelTrigger,
                        float maxLength, const QString &userName) = 0;
    virtual int32_t Mode() const = 0;
    virtual void setMode(int32_t mode) = 0;
    // The item being recorded (or recorded last); null when none.
    virtual std::shared_ptr<HDItem> CurrentItem() const = 0;
    virtual QDateTime StartTime() const = 0;
    // Seconds recorded so far.
    virtual float RecordedLength() const = 0;
    virtual bool Stop(int32_t mode) = 0;
    // Pauses a running recording (or resumes a paused one); false when refused.
    virtual bool Pause() { return false; }
    // Records again: a paused recording resumes, a running one carries on;
    // false when nothing is being recorded.
    virtual bool Resume() { return false; }
    // How the last recording ended: 0 or more when what was recorded was
    // written out, below 0 when it failed.
    virtual int32_t Result() const { return 0; }
    // True while a recording (armed, running or paused) goes into the cart
    // (any form of its number).
    virtual bool HoldsCart(const QString &cart) const { return false; }
    // False when no input device was found (the recorder stands in with
    // one that hears nothing): a recording would only be silence.
    virtual bool HasInputDevice() const { return true; }
};

class Players : public QObject {
    Q_OBJECT
public:
    ~Players() override = default;

    // The run's audio settings, which give the players their count and
    // volume; set once before the players are used.
    void setAudioSettings(std::shared_ptr<RunAudioSettings> settings) { m_settings = std::move(settings); }
    std::shared_ptr<RunAudioSettings> AudioSettings() const { return m_settings; }

    virtual int16_t Count() const = 0;
    // Player n (from 1), null for a number outside 1 .. Count().
    virtual Player *Item(int16_t n) const = 0;
    // The first player holding the cart; 0 for none.
    virtual int16_t PlayerHoldingCart(const QString &cart) const = 0;
    // The first player from `first` to `last` in `state` (kPlayerClosed or
    // kPlayerCued); 0 for none.
    virtual int16_t ChoosePlayer(int32_t state, int16_t first, int16_t last) const = 0;
    // Loads the item into player n and, unless `cueOnly`, starts it; false
    // when refused.
    virtual bool PlayItem(int16_t n, const HDItem &item, bool cueOnly, PlaySource source) = 0;
    // The audio engine's names, over the members above: the first player
    // holding the cart (FindPlayerNumber below 1 and FindPlayer null when
    // none), the first one that has it loaded, cued or playing (0 when
    // none), and loading an item into the first closed player (else the
    // first cued one) without or with starting it, answering the player's
    // number (0 when none took it). The options are not used.
    int16_t FindPlayerNumber(const QString &cart, int32_t options = 0) const;
    Player *FindPlayer(const QString &cart, int32_t options = 0) const { return Item(FindPlayerNumber(cart, options)); }
    int16_t FindLoadedPlayerNumber(const QString &cart, int32_t options = 0) const;
    int16_t CueHDItem(const HDItem &item, int32_t options = 0, int32_t source = 0);
    int16_t PlayHDItem(const HDItem &item, int32_t options = 0, int32_t source = 0);

    // Whether every player gets a list player of its own, which plays a
    // loaded play list on entry by entry (on unless the host turns it off;
    // a collection whose players always have one keeps it on).
    virtual bool AutoInitListPlayers() const { return m_autoInitListPlayers; }
    virtual void setAutoInitListPlayers(bool on) { m_autoInitListPlayers = on; }

    // The one recorder; null when the workstation has none.
    virtual audiostore::Recorder *Recorder() const = 0;
    bool HasRecorder() const { return Recorder() != nullptr; }
    // The players' function keys (F1 .. F16, Windows virtual-key codes and
    // shift bits 1 Shift, 2 Ctrl, 4 Alt) with the caller's selected cart's
    // item, or null: the key code left for the caller, 0 when it was used.
    virtual int16_t ProcessFunctionKey(int16_t keyCode, int16_t shift, const HDItem *item) = 0;
    // Stops and closes every player and the recorder.
    virtual void ShutDown() = 0;
    virtual bool IsShutDown() const = 0;

signals:
    void RecorderEvent(int32_t EventReference, const QString &HDReference, float sValue1, float sValue2,
                       const QString &strValue1, const QString &strValue2);
    void PlayerEvent(int16_t PlayerNumber, int32_t EventCode, const QString &HDReference, double Value1,
                     double Value2, const QString &Text1, const QString &Text2);
    // Asked (directly, before acting) about a command a function key gives
    // a player (5 play, 9 pause, 11 cue, 18 stop); setting Cancel drops it.
    void CheckPlayerKeyCommand(int16_t PlayerNumber, int32_t Command, bool &Cancel);

private:
    std::shared_ptr<RunAudioSettings> m_settings;
    bool m_autoInitListPlayers = true;
};

} // namespace audiostore
