/*
 * Connects numbered players to output devices and carries what happens on them back to the host.
 * Players that name the same device share one device and one mixer, each with its own voice in it.
 * The mixers queue notes, and a timer calls ProcessNotifications, which hands each note to the
 * player of its voice and lets the recorder poll; the players and the recorder then raise their
 * events through this object. ShutDown closes players and recorder before the devices stop, and
 * nothing can be started after it.
 */
#include "PlayoutPlayers.h"

#include "audiostore/HDItem.h"

namespace playout {

// The players interface names some of the engine's codes for its hosts.
static_assert(audiostore::kPlayerPlaying == kStatePlaying && audiostore::kPlayerCued == kStateCued &&
              audiostore::kPlayerClosed == kStateClosed);
// A number changed on one side alone stops the build here, instead of letting a host misread a
// state.
static_assert(audiostore::kRecorderIdle == kRecorderAtRest && audiostore::kRecorderArmed == kRecorderArmed &&
              audiostore::kRecorderRecording == kRecorderRecording &&
              audiostore::kRecorderRecordingAlso == kRecorderPaused);
static_assert(audiostore::kRecorderEventArmed == kRecorderEventArmed &&
              audiostore::kRecorderEventRecording == kRecorderEventRecording &&
              audiostore::kRecorderEventFinished == kRecorderEventFinished &&
              audiostore::kRecorderEventStopRequested == kRecorderEventStopRequested &&
              audiostore::kRecorderEventInputLevel == kRecorderEventInputLevel &&
              audiostore::kRecorderEventProgress == kRecorderEventProgress);

PlayoutPlayers::PlayoutPlayers(const Options &options) : m_trace(options.trace), m_playList(options.playList)
{
    const int count = std::max<int>(0, options.count);
    // One device and one mixer for each distinct device name.
    QStringList names;
    // The voices are counted before a mixer is made, because it takes their number when
    // constructed. Devices A, B, A give m_outputOf 0, 1, 0, voiceOf 0, 0, 1 and voices 2, 1.
    std::vector<int> voiceOf(size_t(count), 0);
    std::vector<int> voices;
    for (int n = 0; n < count; ++n) {
        // A missing or blank entry becomes the empty name, so all such players share the default
        // device.
        const QString name = n < options.outputDevices.size() ? options.outputDevices[n].trimmed() : QString();
        int output = int(names.indexOf(name));
        if (output < 0) {
            output = int(names.size());
            names << name;
            voices.push_back(0);
        }
        m_outputOf.push_back(output);
        voiceOf[size_t(n)] = voices[size_t(output)]++;
    }
    for (int o = 0; o < int(names.size()); ++o) {
        Output out;
        out.device = AudioDevice::open(names[o], AudioDevice::Output, m_trace);
        out.mixer = std::make_unique<DeviceMixer>(voices[size_t(o)]);
        m_outputs.push_back(std::move(out));
    }
    for (int n = 0; n < count; ++n) {
        Output &out = m_outputs[size_t(m_outputOf[size_t(n)])];
        m_players.push_back(std::make_unique<CartPlayer>(*this, int16_t(n + 1), *out.mixer, voiceOf[size_t(n)]));
        // Players are added in the same order in which voices were given out, so the index in this
        // list is the voice; ProcessNotifications relies on that.
        out.players.push_back(m_players.back().get());
    }
    // Started only once each player has its voice in the mixer. A device that fails is traced and
    // kept, so the other outputs still work and recoverOutput can try it again.
    for (Output &out : m_outputs)
        if (!out.device->start(out.mixer.get()))
            m_trace(QStringLiteral("The output device %1 did not start").arg(out.device->name()), 1);
    m_recorder = std::make_unique<PlayoutRecorder>(
        *this, AudioDevice::open(options.inputDevice.trimmed(), AudioDevice::Input, m_trace), options.markBeingEdited);
    m_recorder->setFreeSpaceProbe(options.freeSpace);
    connect(&m_timer, &QTimer::timeout, this, &PlayoutPlayers::ProcessNotifications);
    m_timer.start(20);
}

PlayoutPlayers::~PlayoutPlayers()
{
    ShutDown();
    // The devices stop before the players and mixers they call go away.
    for (Output &out : m_outputs)
        out.device.reset();
    m_recorder.reset();
}

CartPlayer *PlayoutPlayers::Item(int16_t n) const
{
    return n >= 1 && n <= Count() ? m_players[size_t(n - 1)].get() : nullptr;
}

// Players on one device get the same pointer. It must not be kept across recoverOutput, which
// destroys the device and opens another.
AudioDevice *PlayoutPlayers::OutputDevice(int16_t n) const
{
    return n >= 1 && n <= Count() ? m_outputs[size_t(m_outputOf[size_t(n - 1)])].device.get() : nullptr;
}

void PlayoutPlayers::setAutoInitListPlayers(bool on)
{
    if (!on)
        m_trace(QStringLiteral("Every player keeps its list player"), 5);
}

int16_t PlayoutPlayers::PlayerHoldingCart(const QString &cart) const
{
    for (int16_t n = 1; n <= Count(); ++n)
        if (Item(n)->HoldsCart(cart))
            return n;
    return 0;
}

// The lowest number that matches wins, and 0 means none. With 8 players, a range of 0 to -1
// searches 1 to 8, and 3 to 20 searches 3 to 8.
int16_t PlayoutPlayers::ChoosePlayer(int32_t state, int16_t first, int16_t last) const
{
    const int16_t from = first < 1 ? int16_t(1) : first;
    const int16_t to = last < 0 || last > Count() ? Count() : last;
    for (int16_t n = from; n <= to; ++n)
        if (Item(n)->State() == state)
            return n;
    return 0;
}

bool PlayoutPlayers::PlayItem(int16_t n, const audiostore::HDItem &item, bool cueOnly, audiostore::PlaySource source)
{
    CartPlayer *player = Item(n);
    if (!player || m_shutDown)
        return false;
    m_trace(QStringLiteral("Player %1: %2 cart %3 (source %4)")
                .arg(n)
                .arg(cueOnly ? QStringLiteral("cue") : QStringLiteral("play"), item.Reference())
                .arg(int(source)),
            5);
    return cueOnly ? player->Cue(&item, -1) : player->Play(&item, -1);
}

// Answers keyCode for a key it does not handle and 0 for one it has used up, even when the
// player's state leaves nothing to do. Alt is tested before Ctrl and Ctrl before Shift, so Ctrl
// with Shift acts as Ctrl alone.
int16_t PlayoutPlayers::ProcessFunctionKey(int16_t keyCode, int16_t shift, const audiostore::HDItem *item)
{
    constexpr int16_t kKeyF1 = 0x70;
    constexpr int16_t kShift = 1;
    constexpr int16_t kCtrl = 2;
    constexpr int16_t kAlt = 4;
    // F1 is 0x70, or 112, so F3, which is 114, gives player 3.
    const int16_t n = int16_t(keyCode - kKeyF1 + 1);
    CartPlayer *player = keyCode >= kKeyF1 && n <= 16 ? Item(n) : nullptr;
    if (!player || m_shutDown)
        return keyCode;
    int32_t command = 0;
    const bool busy = player->State() == kStatePlaying || player->State() == kStatePaused;
    if (shift & kAlt)
        // Loading never cuts off what is on air.
        command = item && !busy ? kCommandCue : 0;
    else if (shift & kCtrl)
        command = player->CurrentItem() ? kCommandCue : 0;
    else if (shift & kShift)
        command = player->State() == kStatePlaying ? kCommandPause : 0;
    else if (player->State() == kStatePlaying)
        command = kCommandStop;
    else if (player->State() == kStateCued || player->State() == kStatePaused)
        command = kCommandPlay;
    if (command == 0)
        return 0;
    bool cancel = false;
    // The handlers answer through a reference to this local, so they have to run within the emit,
    // before the command is carried out.
    emit CheckPlayerKeyCommand(n, command, cancel);
    if (cancel) {
        m_trace(QStringLiteral("Player %1: key command %2 refused").arg(n).arg(command), 5);
        return 0;
    }
    switch (command) {
    case kCommandPlay:
        player->Play();
        break;
    case kCommandStop:
        player->Stop(0);
        break;
    case kCommandPause:
        player->Pause();
        break;
    case kCommandCue: {
        // Alt loads the caller's item; Ctrl takes the player's own again.
        const audiostore::HDItem again = (shift & kAlt) ? *item : *player->CurrentItem();
        // Only Ctrl gets here with a busy player, since Alt gives no command then. The item was
        // copied above, so the cue does not depend on what Stop does with the player's own.
        if (busy)
            player->Stop(0);
        player->Cue(&again, -1);
        break;
    }
    }
    return 0;
}

// The flag is set first, so a handler run by the closing below cannot start an item, use a key or
// reopen a device, and a second call returns at once. The devices are stopped here but freed only
// in the destructor.
void PlayoutPlayers::ShutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    m_timer.stop();
    for (auto &player : m_players)
        if (player->State() != kStateClosed)
            player->Close();
    if (m_recorder->State() != kRecorderAtRest)
        m_recorder->Stop(audiostore::kRecorderStopKeep);
    for (Output &out : m_outputs)
        out.device->stop();
    if (m_recorder->InputDevice())
        m_recorder->InputDevice()->stop();
}

// Affects each player on the same device, not only player n. The mixer is left alone and given to
// the new device, which is why voices and positions survive.
bool PlayoutPlayers::recoverOutput(int16_t n)
{
    if (n < 1 || n > Count() || m_shutDown)
        return false;
    Output &out = m_outputs[size_t(m_outputOf[size_t(n - 1)])];
    // Read before the reset, which destroys the device that knows it. The old device is gone
    // before the new one opens, so the two never hold the card together.
    const QString name = out.device->name();
    out.device->stop();
    out.device.reset();
    out.device = AudioDevice::open(name, AudioDevice::Output, m_trace);
    const bool started = out.device->start(out.mixer.get());
    m_trace(QStringLiteral("Player %1: output device %2 %3")
                .arg(n)
                .arg(name.isEmpty() ? QStringLiteral("(default)") : name,
                     started ? QStringLiteral("opened again") : QStringLiteral("did not start")),
            1);
    return started;
}

void PlayoutPlayers::ProcessNotifications()
{
    for (Output &out : m_outputs) {
        MixerNote note;
        // Bounded, so a busy mixer cannot hold the user-interface thread.
        for (int i = 0; i < 4096 && out.mixer->take(note); ++i)
            if (note.voice >= 0 && note.voice < int(out.players.size()))
                out.players[size_t(note.voice)]->handle(note);
    }
    for (auto &player : m_players)
        player->checkDecoder();
    m_recorder->poll();
}

void PlayoutPlayers::raiseRecorderEvent(int32_t code, const QString &cart, float value1, float value2,
                                        const QString &text1, const QString &text2)
{
    emit RecorderEvent(code, cart, value1, value2, text1, text2);
}

void PlayoutPlayers::raisePlayerEvent(int16_t player, int32_t code, const QString &cart, double value1,
                                      double value2, const QString &text1)
{
    emit PlayerEvent(player, code, cart, value1, value2, text1, QString());
}

} // namespace playout
