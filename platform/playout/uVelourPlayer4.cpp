/*
 * Runs one sound file through a decoder, mixer, meter and output device, and turns what they
 * report into signals. OpenFile() checks the file, builds that chain and loads a halted stream;
 * each cue, seek or restart then replaces the stream with a new one through loadStream(). Commands
 * go to the mixer by post(), and its notes come back through ProcessNotifications() on the timer.
 * m_handedOver keeps streams alive while the mixer may still use their raw pointers.
 */
#include "uVelourPlayer4.h"

#include "NullAudioDevice.h"
#include "PreviewMeter.h"
#include "audiofile/AudioFile.h"
#include "audiofile/WaveDevices.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace playout {

namespace {

// Position changes are raised this often while playing, in frames of audio.
constexpr int64_t kPositionStepFrames = kEngineRate / 20;

} // namespace

uVelourPlayer4::uVelourPlayer4(QObject *parent) : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &uVelourPlayer4::ProcessNotifications);
}

// Releases without CloseFile(), so no StateChanged or Unloaded goes out during destruction.
uVelourPlayer4::~uVelourPlayer4()
{
    releaseDevice();
}

void uVelourPlayer4::releaseDevice()
{
    m_timer.stop();
    // The device stops before the mixer it calls and the streams it reads go.
    if (m_device)
        m_device->stop();
    m_device.reset();
    // This can block for up to two seconds when the worker is stuck in a read. The meter goes
    // before the mixer because it was built on a reference to it.
    m_decoder.reset();
    m_meter.reset();
    m_mixer.reset();
    m_stream.reset();
    m_handedOver.clear();
}

void uVelourPlayer4::setState(int32_t state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit StateChanged(state);
}

int32_t uVelourPlayer4::OpenFile(const QString &path)
{
    CloseFile();
    m_lastError.clear();
    // Read here once so that a file that cannot play is refused at once.
    audiofile::AudioFile file;
    if (file.Open(path) != 0) {
        m_lastError = file.LastError().isEmpty() ? QStringLiteral("The file cannot be opened") : file.LastError();
        return 1;
    }
    if (file.SampleRate() <= 0 || file.Channels() <= 0 || file.LengthInMs() <= 0) {
        m_lastError = QStringLiteral("The file holds no audio");
        return 2;
    }
    m_length = float(file.LengthInMs()) / 1000.0f;
    file.Close();

    m_mixer = std::make_unique<DeviceMixer>(1);
    m_meter = std::make_unique<PreviewMeter>(*m_mixer);
    m_decoder = std::make_unique<StreamDecoder>();
    const QString deviceName = m_deviceNumber > 0 ? audiofile::WaveDevices::OutputDeviceName(m_deviceNumber) : QString();
    m_device = AudioDevice::open(deviceName, AudioDevice::Output, m_trace);
    if (!m_device->start(m_meter.get())) {
        // A card that will not start: the file plays its time on the null
        // device, as where there is no card.
        m_trace(QStringLiteral("The preview's output device %1 did not start: using the null device").arg(deviceName),
                1);
        m_device = std::make_unique<NullAudioDevice>(QString(), AudioDevice::Output, NullAudioDevice::Paced);
        m_device->start(m_meter.get());
    }
    m_path = path;
    m_errorTraced = false;
    m_ended = false;
    // Needs the mixer, the decoder and m_length in place, since it posts to the first two and
    // clamps to the third.
    loadStream(m_startPosition);
    m_timer.start(20);
    // Set directly rather than through setState(), so that Loaded is raised before StateChanged.
    m_state = vsHalted;
    emit Loaded();
    emit StateChanged(m_state);
    return 0;
}

// 0 stands for no end, which CartStream takes as playing to the file's end. For a 10 s file, an
// EndPosition of 12 gives 10 and one of 0 gives 0.
double uVelourPlayer4::rangeEnd() const
{
    return m_endPosition > 0 ? std::min<double>(m_endPosition, m_length) : 0.0;
}

void uVelourPlayer4::loadStream(double seconds)
{
    seconds = std::clamp<double>(seconds, 0.0, m_length);
    double end = rangeEnd();
    // A start at or past the end of the range plays nothing and ends at once.
    if (end > 0 && end <= seconds)
        end = seconds + 1.0 / kEngineRate;
    StreamLoop loop;
    // An empty or reversed loop is left out and the range plays straight through. A LoopCount of 2
    // gives 3 passes.
    if (m_loopEnabled && m_loopEnd > m_loopStart) {
        loop.start = m_loopStart;
        loop.end = m_loopEnd;
        // LoopCount is the times it goes back; the stream counts passes.
        loop.passes = m_loopCount < 1 ? 0 : m_loopCount + 1;
    }
    m_stream = std::make_shared<CartStream>(m_path, seconds, end, std::vector<TimingPoint>{}, loop);
    // The mixer gets only a raw pointer, so this entry must exist before the Load is posted. It
    // stays until the mixer reports the stream as retired, even if m_stream has moved on by then.
    m_handedOver.push_back(m_stream);
    m_decoder->setStream(m_stream);
    m_mixer->post(MixerCommand{MixerCommand::Load, 0, m_stream.get()});
    // The new stream counts its played frames from zero, so the position reports start over with
    // it.
    m_lastPositionFrame = 0;
    m_streamStale = false;
    m_ended = false;
}

void uVelourPlayer4::CloseFile()
{
    if (m_state == vsClosed)
        return;
    releaseDevice();
    m_path.clear();
    m_length = 0;
    m_lastPositionFrame = -1;
    m_levelsShown = false;
    setState(vsClosed);
    emit Unloaded();
}

bool uVelourPlayer4::Cue()
{
    if (m_state == vsClosed)
        return false;
    m_mixer->post(MixerCommand{MixerCommand::Pause, 0});
    reportLevels(false);
    loadStream(m_startPosition);
    setState(vsReady);
    return true;
}

bool uVelourPlayer4::Play()
{
    if (m_state == vsClosed || !m_stream)
        return false;
    if (m_state == vsPlaying)
        return true;
    // At the end (played there, or moved there) the range plays again from
    // its start; a changed range or loop takes effect from where the player
    // stands.
    const bool atTheEnd = Position() >= m_length || (rangeEnd() > 0 && Position() >= rangeEnd());
    // A failed stream cannot go on from the middle. At the end it does not matter, because a new
    // stream is loaded below.
    if (m_stream->failed.load() && !atTheEnd)
        return false;
    // m_ended also covers a play that ended short of the range's end, as when the device was lost.
    if (m_ended || atTheEnd)
        loadStream(m_startPosition);
    else if (m_streamStale)
        loadStream(Position());
    m_decoder->wake();
    m_mixer->post(MixerCommand{MixerCommand::Play, 0});
    setState(vsPlaying);
    return true;
}

bool uVelourPlayer4::Pause()
{
    if (m_state == vsClosed)
        return false;
    m_mixer->post(MixerCommand{MixerCommand::Pause, 0});
    reportLevels(false);
    setState(vsHalted);
    return true;
}

bool uVelourPlayer4::Stop()
{
    return Cue();
}

// Keeps the state: a halted player stays halted at the new place, and a playing one gets a Play
// posted after the Load. In a 10 s file, seeking to 12 lands at 10.
bool uVelourPlayer4::Seek(float seconds)
{
    if (m_state == vsClosed)
        return false;
    loadStream(std::clamp(seconds, 0.0f, m_length));
    if (m_state == vsPlaying) {
        m_decoder->wake();
        m_mixer->post(MixerCommand{MixerCommand::Play, 0});
    }
    emit PositionChanged(Position());
    return true;
}

// Like the other range and loop setters, this only marks the stream as stale; the current one
// keeps its old range. Play() returns early while playing, so a change made then waits for a cue,
// a seek, or a pause followed by Play().
void uVelourPlayer4::setStartPosition(float seconds)
{
    m_startPosition = std::max(0.0f, seconds);
    settingsChanged();
}

void uVelourPlayer4::setEndPosition(float seconds)
{
    m_endPosition = std::max(0.0f, seconds);
    settingsChanged();
}

void uVelourPlayer4::setLoopStart(float seconds)
{
    m_loopStart = std::max(0.0f, seconds);
    settingsChanged();
}

void uVelourPlayer4::setLoopEnd(float seconds)
{
    m_loopEnd = std::max(0.0f, seconds);
    settingsChanged();
}

void uVelourPlayer4::setLoopCount(int32_t count)
{
    m_loopCount = count;
    settingsChanged();
}

void uVelourPlayer4::setLoopEnabled(bool enabled)
{
    m_loopEnabled = enabled;
    settingsChanged();
}

// The stream counts from its own start, so a stream begun at 2 s that has advanced half a second
// of frames stands at 2.5 s.
float uVelourPlayer4::Position() const
{
    if (!m_stream)
        return 0;
    return float(m_stream->startSeconds + double(m_stream->position.load()) / kEngineRate);
}

int64_t uVelourPlayer4::FramesPlayed() const
{
    return m_stream ? m_stream->played.load() : 0;
}

// Measured to the file's end, not the range's: at 4 s of a 10 s file this is 6 s, even with an
// EndPosition of 5 s.
float uVelourPlayer4::TimeLeft() const
{
    return std::max(0.0f, m_length - Position());
}

float uVelourPlayer4::PlayedPercentage() const
{
    return m_length > 0 ? std::clamp(Position() / m_length * 100.0f, 0.0f, 100.0f) : 0.0f;
}

// Blocks the calling thread, polling every millisecond. A stream decoded to its end counts as
// buffered even with fewer frames than asked for, and a failure overrides both. The stream is
// checked before the clock, so a timeout of 0 still tests once.
bool uVelourPlayer4::WaitBuffered(int64_t frames, int timeoutMs) const
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_stream) {
        if (m_stream->bufferedFrames() >= frames || m_stream->decoded.load() || m_stream->failed.load())
            return !m_stream->failed.load();
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void uVelourPlayer4::reportLevels(bool playing)
{
    if (!m_meter)
        return;
    int16_t left = 0;
    int16_t right = 0;
    m_meter->take(left, right);
    if (playing) {
        m_levelsShown = true;
        // m_levelsShown remembers that levels went out, so the closing 0, 0 is raised once and not
        // on every later stop.
        emit Levels(left, right);
    } else if (m_levelsShown) {
        m_levelsShown = false;
        emit Levels(0, 0);
    }
}

void uVelourPlayer4::endPlay()
{
    m_mixer->post(MixerCommand{MixerCommand::Pause, 0});
    // Set before the signals, and PlayEnded comes after the state change, so a handler that calls
    // Play() finds the player halted and starts the range again.
    m_ended = true;
    reportLevels(false);
    setState(vsHalted);
    emit PlayEnded();
}

void uVelourPlayer4::ProcessNotifications()
{
    if (!m_mixer)
        return;
    // A file that stopped decoding halfway ends where it got to: the mixer
    // reports the end once the ring runs dry.
    if (m_stream && !m_errorTraced && m_stream->failed.load()) {
        m_errorTraced = true;
        m_lastError = m_stream->error;
        m_stream->decoded.store(true);
    }
    MixerNote note;
    bool ended = false;
    for (int i = 0; i < 4096 && m_mixer && m_mixer->take(note); ++i) {
        if (note.kind == MixerNote::Retired) {
            // Drops only this list's share; if the stream is still the current one, m_stream keeps
            // it.
            std::erase_if(m_handedOver, [&](const std::shared_ptr<CartStream> &s) { return s.get() == note.stream; });
            continue;
        }
        // An End from a stream already replaced by a seek or cue must not stop the new one.
        if (m_stream && note.stream == m_stream.get() && note.kind == MixerNote::End)
            ended = true;
    }
    // The notes are drained before this check so that retired streams are let go while halted too.
    if (m_state != vsPlaying)
        return;
    const int64_t played = FramesPlayed();
    if (played - m_lastPositionFrame >= kPositionStepFrames) {
        // Rounds down to a whole step so that late timer ticks do not add up. With a step of 100,
        // a last report at 200 and 350 played, it becomes 300, and the next report is due at 400
        // rather than 450.
        m_lastPositionFrame = played - (played - m_lastPositionFrame) % kPositionStepFrames;
        emit PositionChanged(Position());
        reportLevels(true);
    }
    // A device that went away (a card unplugged) ends the play as the end
    // of the audio would; nothing here waits on it.
    if (!ended && m_device && m_device->lost()) {
        m_trace(QStringLiteral("The preview's output device %1 went away while playing %2")
                    .arg(m_device->name(), m_path),
                1);
        ended = true;
    }
    if (ended)
        endPlay();
}

} // namespace playout
