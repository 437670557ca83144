#pragma once
// One cart player of the engine, driven from the user-interface thread. It
// loads an item into a stream its decoder fills, tells its device's mixer
// what to do through the mixer's command queue, and turns what the mixer
// reports into player events (PlayoutCodes.h) raised by its collection.
//
// Stopping closes: a stopped player gives up its item, which becomes its
// LastLogEntry, unless the item came from the player's list: the list's
// LastLogEntry then holds it (kEventListEntryToLog), so every play is
// logged once.

#include "DeviceMixer.h"
#include "ListPlayer.h"
#include "PlayLog.h"
#include "PlayoutCodes.h"
#include "StreamDecoder.h"

#include "audiostore/Players.h"

#include <QDateTime>
#include <memory>
#include <vector>

namespace playout {

class PlayoutPlayers;

class CartPlayer final : public audiostore::Player {
public:
    CartPlayer(PlayoutPlayers &owner, int16_t number, DeviceMixer &mixer, int voice);
    ~CartPlayer() override;

    int32_t State() const override { return m_state; }
    int32_t Status() const { return m_state; }
    bool HoldsCart(const QString &cart) const override;

    // Loads the item, ready to play from its audio start (`volume` -1 keeps
    // the player's volume). Refused while playing or paused, and for an item
    // without a file.
    // A null item cues the current entry of the loaded list (else the
    // player's own item again); an item whose length is exactly 0 loads its
    // play list and cues its first entry.
    bool Cue(const audiostore::HDItem &item) override { return Cue(&item, -1); }
    bool Cue(const audiostore::HDItem *item, int16_t volume) override;
    // Loads the item (unless null) and starts; a paused player resumes, a
    // closed one starts its list's current entry.
    bool Play(const audiostore::HDItem *item, int16_t volume) override;
    bool Play() { return Start(); }
    bool Start() override { return Play(nullptr, -1); }
    bool Stop() override { return Stop(0.0f); }
    // Fades out over `fadeSeconds` (0: at once) and closes.
    bool Stop(float fadeSeconds) override;
    // Fills the list player; refused while playing or paused.
    bool LoadList(const audiostore::HDItemList &list) override;
    // Pauses a playing player; a paused one plays on.
    bool Pause();
    bool Close() override;
    bool Eject() { return Close(); }
    // Fades out from `start` (seconds in the item; below the position: now)
    // over `length` seconds; kind kFadeOutAndStop closes at silence.
    bool Fade(float start, float length, int32_t kind);
    bool IsFading() const { return m_fading; }

    int16_t Volume() const override { return m_volume; }
    void setVolume(int16_t volume) override;
    double Position() const override;
    int32_t PositionZone() const;
    bool CuePosition(double seconds) override;
    int16_t PlayerNumber() const override { return m_number; }
    std::shared_ptr<audiostore::HDItem> CurrentItem() const { return m_item; }
    std::shared_ptr<audiostore::HDItem> HDItem() const override { return m_item; }

    bool StopAtHookEnd() const override { return m_stopAtHookEnd; }
    void setStopAtHookEnd(bool stop) override { m_stopAtHookEnd = stop; }
    int32_t PlayerMode() const { return m_playerMode; }
    void setPlayerMode(int32_t mode) { m_playerMode = mode; }
    bool MarkListPlays() const { return m_markListPlays; }
    void setMarkListPlays(bool mark) { m_markListPlays = mark; }
    double LogReference() const { return m_logReference; }
    void setLogReference(double reference) { m_logReference = reference; }
    // Opens the player's device again after an error (`ok` is the host's
    // and changes nothing); the item plays on where it was.
    bool Recover(bool ok = true);
    // The entry of the item the player closed last.
    const PlayLogEntry &LastLogEntry() const { return m_lastLog; }
    // The player's list (every player has one).
    playout::ListPlayer *ListPlayer() { return &m_list; }

    // Underruns of the loaded item so far.
    uint32_t Underruns() const;
    // Waits until the loaded item has `frames` frames ready (or all of it),
    // at most `timeoutMs`; for tests that step the null device.
    bool waitBuffered(int64_t frames, int timeoutMs) const;

    // From the collection: a note of the mixer, and a look at the decoder.
    void handle(const MixerNote &note);
    void checkDecoder();

private:
    bool load(const audiostore::HDItem &item, double startSeconds);
    std::vector<TimingPoint> timingPoints(const audiostore::HDItem &item, double startSeconds) const;
    // Gives the item up: logs it, unloads the stream, raises 18; a list
    // entry is handed to the list (225) and the next entry cued (and, at
    // the natural end of the audio, played on); else 152.
    void finish(bool audioEnded);
    void raise(int32_t code, double value1 = 0, double value2 = 0, const QString &text1 = {});
    void post(MixerCommand command);

    PlayoutPlayers &m_owner;
    const int16_t m_number;
    DeviceMixer &m_mixer;
    const int m_voice;
    StreamDecoder m_decoder;
    int32_t m_state = kStateClosed;
    int16_t m_volume = 100;
    std::shared_ptr<audiostore::HDItem> m_item;
    std::shared_ptr<CartStream> m_stream;
    // Streams the mixer may still hold, kept alive until it lets them go.
    std::vector<std::shared_ptr<CartStream>> m_handedOver;
    bool m_fading = false;
    bool m_errorRaised = false;
    QDateTime m_started;
    bool m_stopAtHookEnd = false;
    int32_t m_playerMode = 0;
    bool m_markListPlays = false;
    double m_logReference = 0;
    PlayLogEntry m_lastLog;
    playout::ListPlayer m_list;
    // The loaded item is the list's current entry.
    bool m_fromList = false;
};

} // namespace playout
