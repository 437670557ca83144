/*
 * Plays and records a document through the audio devices, passing samples between threads over
 * rings. For playback a feeder thread reads the content, converts it to the engine's format and
 * fills m_playRing, which the Output callback empties. For recording the Input callback fills
 * m_recordRing, and the timer's poll() empties it through the converter into a WorkWriter; stop()
 * then puts the take into the document. The callbacks share only atomics and rings with the rest,
 * and position() is worked out from their frame counts. A thread or device has to be stopped
 * before what it uses is released.
 */
#include "AudioTransport.h"

#include "WorkWriter.h"

#include "audiofile/WaveDevices.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace audioedit {

namespace {

using playout::kEngineChannels;
using playout::kEngineRate;

// Two seconds of playback; record() makes its ring four times as long.
constexpr size_t kRingFrames = size_t(kEngineRate) * 2;
constexpr int64_t kFeedFrames = 2048;
// The interval at which levels and position are reported and recorded frames are fetched.
constexpr int kPollMs = 40;

// Maps a peak to a decibel scale with full level at 90: 32767 gives 90, 3277 gives 70, and a peak
// of 1 comes to about -0.3 and so 0. Zero is caught first, as its logarithm has no finite value.
int levelOf(int peak)
{
    if (peak <= 0)
        return 0;
    const double level = 90.0 + 20.0 * std::log10(double(peak) / 32767.0);
    return std::clamp(int(std::lround(level)), 0, 90);
}

// Widened to int before abs(), since 32768, the magnitude of the lowest sample, does not fit 16
// bits.
int blockPeak(const int16_t *samples, int frames, int channel)
{
    int peak = 0;
    for (int f = 0; f < frames; ++f)
        peak = std::max(peak, std::abs(int(samples[f * kEngineChannels + channel])));
    return peak;
}

// Keeps the larger value without a lock, as raiseLevels() may reset the peak at the same moment. A
// failed exchange reloads `old`, so the comparison is made afresh.
void raisePeak(std::atomic<int> &peak, int value)
{
    int old = peak.load(std::memory_order_relaxed);
    while (value > old && !peak.compare_exchange_weak(old, value, std::memory_order_relaxed)) {
    }
}

// Null means the formats agree and no conversion is needed; callers test the pointer.
std::unique_ptr<audiofile::SampleFormatConverter> converterFor(int fromRate, int fromChannels, int toRate,
                                                               int toChannels)
{
    if (fromRate == toRate && fromChannels == toChannels)
        return nullptr;
    auto converter = std::make_unique<audiofile::SampleFormatConverter>();
    converter->SetInput(fromRate, int16_t(fromChannels));
    converter->SetOutput(toRate, int16_t(toChannels));
    converter->Open();
    return converter;
}

} // namespace

class AudioTransport::Output final : public playout::AudioCallback {
public:
    explicit Output(AudioTransport &transport) : m_t(transport) {}
    void process(const int16_t *, int16_t *output, int frames) override
    {
        // The ring counts samples, not frames. What it cannot supply is filled with silence, and
        // only frames really played are counted, so the position waits while the feeder is behind.
        const size_t got = m_t.m_playRing->read(output, size_t(frames) * kEngineChannels);
        std::fill(output + got, output + size_t(frames) * kEngineChannels, int16_t(0));
        const int played = int(got / kEngineChannels);
        raisePeak(m_t.m_peakLeft, blockPeak(output, played, 0));
        raisePeak(m_t.m_peakRight, blockPeak(output, played, 1));
        m_t.m_engineFrames.fetch_add(played, std::memory_order_release);
    }

private:
    AudioTransport &m_t;
};

class AudioTransport::Input final : public playout::AudioCallback {
public:
    Input(AudioTransport &transport, int threshold) : m_t(transport), m_threshold(threshold) {}
    void process(const int16_t *input, int16_t *, int frames) override
    {
        // Counts what the device delivers, even while waiting for the level, so recordingLimit()
        // can judge the device apart from what is kept.
        m_t.m_inputFrames.fetch_add(frames, std::memory_order_release);
        const int left = blockPeak(input, frames, 0);
        const int right = blockPeak(input, frames, 1);
        raisePeak(m_t.m_peakLeft, left);
        raisePeak(m_t.m_peakRight, right);
        if (left > 0 || right > 0)
            m_t.m_soundHeard.store(true, std::memory_order_relaxed);
        // Waiting for the level: nothing is kept until a block reaches it.
        if (m_threshold > 0) {
            if (std::max(left, right) < m_threshold)
                return;
            // The block that reaches the level is kept whole, and the zero keeps the check from
            // running again, so later quiet passages are recorded.
            m_threshold = 0;
        }
        size_t room = m_t.m_recordRing->writeAvailable();
        // Only whole frames are written; half a frame would swap left and right for everything
        // after it.
        room -= room % kEngineChannels;
        const size_t put = m_t.m_recordRing->write(input, std::min(room, size_t(frames) * kEngineChannels));
        m_t.m_engineFrames.fetch_add(int64_t(put / kEngineChannels), std::memory_order_release);
    }

private:
    AudioTransport &m_t;
    int m_threshold;
};

AudioTransport::AudioTransport(AudioDocument &document, QObject *parent) : QObject(parent), m_document(document)
{
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, &AudioTransport::poll);
}

// The feeder and the callbacks use members of this object, so they are halted before those go.
AudioTransport::~AudioTransport()
{
    stopPlayback();
    if (m_input)
        m_input->stop();
}

int64_t AudioTransport::position() const
{
    switch (m_state) {
    case Playing: {
        // Engine frames are turned into document frames, multiplying first so that the division
        // loses less than one frame.
        const int64_t played = m_engineFrames.load(std::memory_order_acquire) * m_document.rate() / kEngineRate;
        const int64_t at = m_from + played;
        if (at < m_end)
            return at;
        if (!m_loop || m_end <= m_loopFirst)
            return m_end;
        // Wraps into the loop: with m_loopFirst 400 and m_end 1000, a running count of 1700 gives
        // 400 + 700 % 600 = 500.
        return m_loopFirst + (at - m_end) % (m_end - m_loopFirst);
    }
    case Recording:
        return m_recordAt + (m_recordWriter ? m_recordWriter->framesWritten() : 0);
    default:
        return m_pausedAt;
    }
}

bool AudioTransport::play(int64_t from, int64_t end, bool loop, int64_t loopFirst)
{
    if (m_state == Recording || !m_document.hasAudio())
        return false;
    stopPlayback();
    m_content = m_document.content();
    // The end is clamped first because the start and the loop start are clamped against it.
    m_end = std::clamp<int64_t>(end, 0, m_content.length());
    m_from = std::clamp<int64_t>(from, 0, m_end);
    // An empty loop is refused, since feed() would jump back for ever without getting a frame.
    m_loop = loop && m_end > loopFirst;
    m_loopFirst = std::clamp<int64_t>(loopFirst, 0, m_end);
    m_engineFrames = 0;
    m_fedAll = false;
    m_pending.clear();
    m_pendingUsed = 0;
    m_feedAt = m_from;
    m_playRing = std::make_unique<playout::SpscRing<int16_t>>(kRingFrames * kEngineChannels);
    m_toEngine = converterFor(m_document.rate(), m_document.channels(), kEngineRate, kEngineChannels);
    m_output = playout::AudioDevice::open(audiofile::WaveDevices::OutputDeviceName(m_playbackNumber),
                                          playout::AudioDevice::Output, {});
    m_outputCallback = std::make_unique<Output>(*this);
    // The ring is full before the first callback; the feeder keeps it so.
    m_feeding = true;
    // Called before the thread exists, so the ring has one writer at a time. m_feeding must
    // already be true, or the loop in feed() would not run.
    feed();
    if (!m_output->start(m_outputCallback.get())) {
        stopPlayback();
        return false;
    }
    m_feeder = std::thread([this] {
        while (m_feeding.load()) {
            feed();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    m_state = Playing;
    m_timer.start();
    return true;
}

// Fills the ring as far as it has room, from where the feed stands.
void AudioTransport::feed()
{
    // m_pending holds converted samples and m_pendingUsed how many went into the ring. What does
    // not fit waits for the next call.
    const int channels = m_document.channels();
    std::vector<int16_t> block;
    while (m_feeding.load() && !m_fedAll.load()) {
        if (m_pendingUsed == m_pending.size()) {
            m_pending.clear();
            m_pendingUsed = 0;
            if (m_feedAt >= m_end) {
                if (!m_loop) {
                    // At the end the converter's tail is sent as well. Once it is used up this
                    // branch runs again, and an empty result sets m_fedAll.
                    if (m_toEngine)
                        m_pending = m_toEngine->Flush();
                    if (m_pending.empty()) {
                        m_fedAll = true;
                        break;
                    }
                    m_feedAt = m_end + 1; // flushed once
                } else {
                    m_feedAt = m_loopFirst;
                }
            }
            if (m_pending.empty()) {
                const int64_t n = std::min(kFeedFrames, m_end - m_feedAt);
                block.resize(size_t(n) * size_t(channels));
                m_content.read(m_feedAt, n, block.data(), channels);
                m_feedAt += n;
                if (m_toEngine)
                    m_pending = m_toEngine->Convert(block);
                else
                    m_pending.swap(block);
                // The converter may give nothing yet for a block; the loop then reads on.
                if (m_pending.empty())
                    continue;
            }
        }
        size_t room = m_playRing->writeAvailable();
        room -= room % kEngineChannels;
        if (room == 0)
            break;
        m_pendingUsed += m_playRing->write(m_pending.data() + m_pendingUsed, std::min(room, m_pending.size() - m_pendingUsed));
    }
}

// The flag ends the feeder's loop and join() waits for it, then the device stops. The device goes
// before the callback it was given. State and timer are left to the caller.
void AudioTransport::stopPlayback()
{
    m_feeding = false;
    if (m_feeder.joinable())
        m_feeder.join();
    if (m_output)
        m_output->stop();
    m_output.reset();
    m_outputCallback.reset();
}

void AudioTransport::pause()
{
    if (m_state != Playing)
        return;
    // Has to be read while the state is still Playing; otherwise position() would give the old
    // m_pausedAt.
    const int64_t at = position();
    stopPlayback();
    m_timer.stop();
    m_pausedAt = at;
    m_state = Paused;
}

bool AudioTransport::resume()
{
    if (m_state != Paused)
        return false;
    const int64_t end = m_end;
    const int64_t loopFirst = m_loopFirst;
    // Set first, so that a failed play() leaves the transport stopped and not paused.
    m_state = Stopped;
    return play(m_pausedAt, end, m_loop, loopFirst);
}

void AudioTransport::stop()
{
    if (m_state == Playing || m_state == Paused) {
        m_pausedAt = position();
        stopPlayback();
        m_timer.stop();
        m_state = Stopped;
        return;
    }
    if (m_state != Recording)
        return;
    // The device stops first, so no frames arrive after the last ones are fetched. The converter's
    // tail follows them, and then the writer is finished.
    m_input->stop();
    takeRecorded();
    m_timer.stop();
    m_input.reset();
    m_inputCallback.reset();
    if (m_fromEngine)
        m_recordWriter->write(m_fromEngine->Flush());
    const Piece piece = m_recordWriter->finish();
    m_recordWriter.reset();
    m_recordRing.reset();
    m_state = Stopped;
    m_pausedAt = m_recordAt;
    // Done last, with the state settled. An empty take leaves the document alone, even the range
    // it was to replace.
    if (piece.length > 0)
        m_document.replace(m_recordAt, m_replaceEnd, PieceList({piece}));
}

bool AudioTransport::record(int64_t at, int64_t replaceEnd)
{
    m_inputMissing = false;
    if (m_state != Stopped || !m_document.hasAudio() || m_document.busy())
        return false;
    std::shared_ptr<SampleSource> work = m_document.workFile();
    if (!work)
        return false;
    m_recordAt = std::clamp<int64_t>(at, 0, m_document.length());
    // Never before m_recordAt; when both are equal the take is inserted and replaces nothing.
    m_replaceEnd = std::clamp<int64_t>(replaceEnd, m_recordAt, m_document.length());
    m_engineFrames = 0;
    m_inputFrames = 0;
    m_space.start();
    m_recordRing = std::make_unique<playout::SpscRing<int16_t>>(kRingFrames * 4 * kEngineChannels);
    m_fromEngine = converterFor(kEngineRate, kEngineChannels, m_document.rate(), m_document.channels());
    m_recordWriter = std::make_unique<WorkWriter>(work);
    // The reverse of levelOf: level 90 gives 32767 and level 70 gives 3277. At least 1, because 0
    // tells the callback to record at once.
    const int threshold = m_startOnLevel ? std::max(1, int(std::lround(32767.0 * std::pow(10.0, (m_startLevel - 90) / 20.0)))) : 0;
    m_inputCallback = std::make_unique<Input>(*this, threshold);
    m_input = playout::AudioDevice::open(audiofile::WaveDevices::InputDeviceName(m_recordingNumber),
                                         playout::AudioDevice::Input, {});
    // Without an input device a recording would only be silence.
    m_inputMissing = m_input->standsIn();
    // m_inputMissing stays set on return, so a missing device can be told from one that would not
    // start.
    if (m_inputMissing || !m_input->start(m_inputCallback.get())) {
        m_input.reset();
        m_recordWriter.reset();
        return false;
    }
    m_pace.start(0);
    m_soundHeard = false;
    m_inputCheck.start(0);
    m_state = Recording;
    m_timer.start();
    return true;
}

// Empties the ring into the writer in blocks of up to 8192 frames. It runs from poll() and once
// more from stop(), after the device has stopped.
void AudioTransport::takeRecorded()
{
    std::vector<int16_t> block(8192 * kEngineChannels);
    for (;;) {
        const size_t got = m_recordRing->read(block.data(), block.size());
        if (got == 0)
            break;
        std::vector<int16_t> taken(block.begin(), block.begin() + ptrdiff_t(got));
        m_recordWriter->write(m_fromEngine ? m_fromEngine->Convert(taken) : taken);
    }
}

// An empty string lets the recording go on. The disk is looked at only when m_space says a check
// is due; after that come the checks on the device.
QString AudioTransport::recordingLimit()
{
    const int64_t delivered = m_inputFrames.load(std::memory_order_acquire);
    if (m_space.due(delivered) && playout::NearlyFull(m_document.temporaryFolder(), m_freeSpace))
        return QStringLiteral("The recording was stopped: the disk that holds the editor's work files is "
                              "nearly full. Make room on it, then record again.");
    if (!m_input)
        return QString();
    if (const QString fault = m_pace.fault(*m_input, delivered); !fault.isEmpty())
        return fault;
    return m_inputCheck.fault(*m_input, delivered, m_soundHeard.load());
}

void AudioTransport::raiseLevels()
{
    // Takes each peak and resets it in one step, so a peak raised meanwhile counts for the next
    // report.
    emit Levels(levelOf(m_peakLeft.exchange(0)), levelOf(m_peakRight.exchange(0)));
}

void AudioTransport::poll()
{
    if (m_state == Recording) {
        takeRecorded();
        raiseLevels();
        if (const QString reason = recordingLimit(); !reason.isEmpty()) {
            // Stopping first means the take is in the document and the state is Stopped by the
            // time the signals go out.
            stop();
            emit PositionChanged(position());
            emit RecordingStopped(reason);
            return;
        }
        emit PositionChanged(position());
        return;
    }
    if (m_state != Playing)
        return;
    raiseLevels();
    if (m_output && m_output->lost()) {
        stop();
        emit PlayStopped();
        return;
    }
    // Being fed to the end is not enough: up to two seconds may still wait in the ring. A loop
    // does not end here.
    if (!m_loop && m_fedAll.load() && m_playRing->readAvailable() == 0) {
        stopPlayback();
        m_timer.stop();
        m_state = Stopped;
        m_pausedAt = m_end;
        emit PositionChanged(m_end);
        emit PlayStopped();
        return;
    }
    emit PositionChanged(position());
}

} // namespace audioedit
