#pragma once
// The players engine behind audiostore::Players: a number of cart players,
// each on an output device named in its settings (players on one device are
// mixed into one stream), their events raised on the user-interface thread
// as the mixers report what happened.

#include "AudioDevice.h"
#include "CartPlayer.h"
#include "DeviceMixer.h"
#include "PlayoutRecorder.h"
#include "PlayoutTrace.h"

#include "audiostore/Players.h"

#include <QStringList>
#include <QTimer>
#include <memory>
#include <vector>

namespace playout {

class PlayoutPlayers final : public audiostore::Players {
    Q_OBJECT
public:
    struct Options {
        int16_t count = 0;
        // Player n's output device is entry n-1 ("" or missing: the default).
        QStringList outputDevices;
        // The recorder's input device ("" the default).
        QString inputDevice;
        // Marks a cart's file as being edited in the store (or clears the
        // mark), so no save rewrites a file being recorded; the recorder
        // sets it, the host clears it once it has handled the end.
        std::function<bool(const QString &cart, bool editing)> markBeingEdited;
        // The play list of an item whose length is exactly 0 (the store's);
        // without it such an item plays as it is.
        std::function<std::shared_ptr<audiostore::HDItemList>(const audiostore::HDItem &item)> playList;
        // The free bytes of a recording's volume (the file system's unless
        // set).
        PlayoutRecorder::FreeSpaceProbe freeSpace;
        Tracer trace;
    };
    explicit PlayoutPlayers(const Options &options);
    ~PlayoutPlayers() override;

    int16_t Count() const override { return int16_t(m_players.size()); }
    CartPlayer *Item(int16_t n) const override;
    int16_t PlayerHoldingCart(const QString &cart) const override;
    // The first player from `first` to `last` (-1: no bound) in `state`.
    int16_t ChoosePlayer(int32_t state, int16_t first, int16_t last) const override;
    bool PlayItem(int16_t n, const audiostore::HDItem &item, bool cueOnly, audiostore::PlaySource source) override;
    PlayoutRecorder *Recorder() const override { return m_recorder.get(); }
    // Every player has its list player: turning that off changes nothing.
    bool AutoInitListPlayers() const override { return true; }
    void setAutoInitListPlayers(bool on) override;
    // F1 to F16 act on players 1 to 16 (a key beyond the count comes back):
    // alone it plays a cued or paused player and stops a playing one, with
    // Shift it pauses, with Ctrl it cues the item again from its cue point,
    // with Alt it loads and cues `item` into a player not playing or paused.
    // Each command is first offered to CheckPlayerKeyCommand. The answer is
    // 0 whenever the player exists, also when the command was refused.
    int16_t ProcessFunctionKey(int16_t keyCode, int16_t shift, const audiostore::HDItem *item) override;
    void ShutDown() override;
    bool IsShutDown() const override { return m_shutDown; }

    // Raises the events of what the mixers reported; a timer calls it every
    // 20 ms, tests after each step.
    void ProcessNotifications();
    // The device player n plays on (null outside 1 .. Count()), and the
    // recorder's.
    AudioDevice *OutputDevice(int16_t n) const;
    AudioDevice *InputDevice() const { return m_recorder->InputDevice(); }

    // For the players.
    void raisePlayerEvent(int16_t player, int32_t code, const QString &cart, double value1, double value2,
                          const QString &text1);
    // Opens player n's output device again (after a device error); the
    // players on it keep their items and positions. False when the device
    // did not start again.
    bool recoverOutput(int16_t n);
    void raiseRecorderEvent(int32_t code, const QString &cart, float value1, float value2, const QString &text1,
                            const QString &text2);
    void trace(const QString &line, int level) const { m_trace(line, level); }
    std::shared_ptr<audiostore::HDItemList> playListOf(const audiostore::HDItem &item) const
    {
        return m_playList ? m_playList(item) : nullptr;
    }

private:
    struct Output {
        std::unique_ptr<AudioDevice> device;
        std::unique_ptr<DeviceMixer> mixer;
        std::vector<CartPlayer *> players; // by voice
    };

    Tracer m_trace;
    std::function<std::shared_ptr<audiostore::HDItemList>(const audiostore::HDItem &)> m_playList;
    std::vector<Output> m_outputs;
    std::vector<std::unique_ptr<CartPlayer>> m_players;
    std::vector<int> m_outputOf;
    std::unique_ptr<PlayoutRecorder> m_recorder;
    QTimer m_timer;
    bool m_shutDown = false;
};

} // namespace playout
