#include "uVelourPlayer4.h"

#include "NullAudioDevice.h"
#include "audiofile/AudioFile.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace playout {

namespace {

// Position changes are raised at most this often, in frames of audio.
constexpr int64_t kPositionStepFrames = kEngineRate / 10;

} // namespace

uVelourPlayer4::uVelourPlayer4(QObject *parent) : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &uVelourPlayer4::ProcessNotifications);
}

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
    m_decoder.reset();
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
    m_decoder = std::make_unique<StreamDecoder>();
    m_device = AudioDevice::open(QString(), AudioDevice::Output, Tracer{});
    if (!m_device->start(m_mixer.get())) {
        // A card that will not start: the file plays its time on the null
        // device, as where there is no card.
        m_device = std::make_unique<NullAudioDevice>(QString(), AudioDevice::Output, NullAudioDevice::Paced);
        m_device->start(m_mixer.get());
    }
    m_path = path;
    m_errorTraced = false;
    loadStream();
    m_timer.start(20);
    m_state = vsReady;
    emit Loaded();
    emit StateChanged(m_state);
    return 0;
}

void uVelourPlayer4::loadStream()
{
    m_stream = std::make_shared<CartStream>(m_path, 0.0, 0.0, std::vector<TimingPoint>{});
    m_handedOver.push_back(m_stream);
    m_decoder->setStream(m_stream);
    m_mixer->post(MixerCommand{MixerCommand::Load, 0, m_stream.get()});
    m_lastPositionFrame = 0;
}

void uVelourPlayer4::CloseFile()
{
    if (m_state == vsClosed)
        return;
    releaseDevice();
    m_path.clear();
    m_length = 0;
    m_lastPositionFrame = -1;
    setState(vsClosed);
    emit Unloaded();
}

bool uVelourPlayer4::Cue()
{
    if (m_state == vsClosed)
        return false;
    m_mixer->post(MixerCommand{MixerCommand::Pause, 0});
    loadStream();
    setState(vsReady);
    return true;
}

bool uVelourPlayer4::Play()
{
    if (m_state == vsClosed || !m_stream || m_stream->failed.load())
        return false;
    if (m_state == vsPlaying)
        return true;
    // After the end the file plays again from its start.
    if (m_state == vsHalted && m_stream->decoded.load() && m_stream->bufferedFrames() == 0)
        loadStream();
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
    setState(vsHalted);
    return true;
}

bool uVelourPlayer4::Stop()
{
    return Cue();
}

float uVelourPlayer4::Position() const
{
    if (!m_stream)
        return 0;
    return float(m_stream->startSeconds + double(m_stream->position.load()) / kEngineRate);
}

float uVelourPlayer4::TimeLeft() const
{
    return std::max(0.0f, m_length - Position());
}

float uVelourPlayer4::PlayedPercentage() const
{
    return m_length > 0 ? std::clamp(Position() / m_length * 100.0f, 0.0f, 100.0f) : 0.0f;
}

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
    int64_t positionFrame = -1;
    for (int i = 0; i < 4096 && m_mixer && m_mixer->take(note); ++i) {
        if (note.kind == MixerNote::Retired) {
            std::erase_if(m_handedOver, [&](const std::shared_ptr<CartStream> &s) { return s.get() == note.stream; });
            continue;
        }
        if (!m_stream || note.stream != m_stream.get())
            continue; // from a stream given up since
        if (note.kind == MixerNote::Position)
            positionFrame = note.frame;
        else if (note.kind == MixerNote::End)
            ended = true;
    }
    if (positionFrame >= 0 && positionFrame - m_lastPositionFrame >= kPositionStepFrames) {
        m_lastPositionFrame = positionFrame;
        emit PositionChanged(float(double(positionFrame) / kEngineRate));
    }
    if (ended && m_state == vsPlaying) {
        m_mixer->post(MixerCommand{MixerCommand::Pause, 0});
        setState(vsHalted);
        emit PlayEnded();
    }
}

} // namespace playout
