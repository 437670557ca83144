/*
 * Judges whether a recording has to stop, but leaves the stopping to the caller. PaceCheck and
 * InputCheck compare a running frame count, passed in by the caller, with a monotonic clock from
 * their start() on, and return a text for the person or an empty one. They need a start() for each
 * recording and repeated calls to fault(). Disk space is judged apart from them: SpaceCheck says
 * when to ask, NearlyFull gives the answer.
 */
#include "RecordingLimits.h"

#include "RealTimeGuard.h"

#include <QStorageInfo>
#include <atomic>
#include <cmath>

namespace playout {

namespace {

// A device is judged on its pace after this long, and fails when it has
// delivered more than twice real time with this much to spare for buffers.
constexpr double kPaceJudgedAfterSeconds = 1.0;
constexpr double kPaceSpareSeconds = 0.5;
// An input that delivers nothing for this long is dead.
constexpr double kDeadInputSeconds = 3.0;

std::atomic<double> g_silenceLimit{0.0};

QString shownName(const AudioDevice &device)
{
    return device.name().isEmpty() ? QStringLiteral("the default input") : device.name();
}

double secondsSince(std::chrono::steady_clock::time_point then)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - then).count();
}

int64_t freeSpaceOf(const QString &folder, const FreeSpaceProbe &probe)
{
    // Comes before the probe, so the calling thread is checked even when a test supplies the free
    // space.
    realtime::fileCall("free space");
    if (probe)
        return probe(folder);
    const QStorageInfo volume(folder);
    return volume.isValid() ? volume.bytesAvailable() : -1;
}

} // namespace

void PaceCheck::start(int64_t framesDelivered)
{
    m_start = std::chrono::steady_clock::now();
    m_frames = framesDelivered;
}

QString PaceCheck::fault(const AudioDevice &device, int64_t framesDelivered) const
{
    if (!device.keepsOwnPace())
        return QString();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    if (elapsed < kPaceJudgedAfterSeconds)
        return QString();
    const double delivered = double(framesDelivered - m_frames) / kEngineRate;
    // After 2 seconds up to 4.5 seconds of audio are accepted; the fixed spare counts most early
    // on, when buffered frames may arrive in a burst.
    if (delivered <= 2 * elapsed + kPaceSpareSeconds)
        return QString();
    const QString name = shownName(device);
    return QStringLiteral("The recording was stopped: the input device (%1) delivered %2 seconds of audio in %3 "
                          "seconds, so no microphone or sound card is behind it. Choose another input device in "
                          "the audio settings.")
        .arg(name)
        .arg(delivered, 0, 'f', 1)
        .arg(elapsed, 0, 'f', 1);
}

void InputCheck::setDigitalSilenceLimit(double seconds)
{
    // NaN, infinite, zero and negative values all switch the silence check off.
    g_silenceLimit = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
}

double InputCheck::DigitalSilenceLimit()
{
    return g_silenceLimit.load();
}

void InputCheck::start(int64_t framesDelivered, double silenceSeconds)
{
    m_start = m_lastFrame = std::chrono::steady_clock::now();
    m_frames = framesDelivered;
    // Kept for this check: a later change of the shared limit takes effect only at the next
    // start().
    m_silence = std::isfinite(silenceSeconds) && silenceSeconds > 0 ? silenceSeconds : 0.0;
}

QString InputCheck::fault(const AudioDevice &device, int64_t framesDelivered, bool soundHeard)
{
    if (!device.keepsOwnPace())
        return QString();
    // Done before judging, so frames that came since the last call restart the three seconds. They
    // restart from the time of this call, not from the frames' arrival, so the result depends on
    // regular calls.
    if (framesDelivered != m_frames) {
        m_frames = framesDelivered;
        m_lastFrame = std::chrono::steady_clock::now();
    }
    const QString advice = QStringLiteral(" Check that it is plugged in, switched on and not muted, or choose another "
                                          "input device in the audio settings.");
    // Judged before silence, so when both faults hold the text says that nothing was delivered.
    if (secondsSince(m_lastFrame) >= kDeadInputSeconds)
        return QStringLiteral("No sound is coming from the input device (%1): it has delivered nothing for %2 "
                              "seconds, so the recording was stopped.")
                   .arg(shownName(device))
                   .arg(kDeadInputSeconds, 0, 'f', 0) +
               advice;
    // A single non-zero sample rules this fault out for as long as the caller keeps soundHeard
    // set.
    if (m_silence > 0 && !soundHeard && secondsSince(m_start) >= m_silence)
        return QStringLiteral("No sound is coming from the input device (%1): it has given nothing but digital "
                              "silence for %2 seconds, so the recording was stopped.")
                   .arg(shownName(device))
                   .arg(m_silence, 0, 'g', 3) +
               advice;
    return QString();
}

bool NearlyFull(const QString &folder, const FreeSpaceProbe &probe)
{
    const int64_t available = freeSpaceOf(folder, probe);
    // The product is in bytes: frames a second, samples a frame, 2 bytes a sample, 60 seconds.
    // Unknown space (-1) does not count as nearly full, so it does not end a recording.
    return available >= 0 && available < int64_t(kEngineRate) * kEngineChannels * 2 * 60;
}

bool SpaceCheck::due(int64_t framesDelivered)
{
    if (framesDelivered < m_next)
        return false;
    // Counted from this block rather than from the old mark, so a block spanning several seconds
    // leads to one question, not several in a row. A true answer uses up the turn: asking twice
    // with the same count gives false the second time.
    m_next = framesDelivered + kEngineRate;
    return true;
}

} // namespace playout
