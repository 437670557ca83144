#include "RecordingLimits.h"

#include "RealTimeGuard.h"

#include <QStorageInfo>

namespace playout {

namespace {

// A device is judged on its pace after this long, and fails when it has
// delivered more than twice real time with this much to spare for buffers.
constexpr double kPaceJudgedAfterSeconds = 1.0;
constexpr double kPaceSpareSeconds = 0.5;

int64_t freeSpaceOf(const QString &folder, const FreeSpaceProbe &probe)
{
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
    if (delivered <= 2 * elapsed + kPaceSpareSeconds)
        return QString();
    const QString name = device.name().isEmpty() ? QStringLiteral("the default input") : device.name();
    return QStringLiteral("The recording was stopped: the input device (%1) delivered %2 seconds of audio in %3 "
                          "seconds, so no microphone or sound card is behind it. Choose another input device in "
                          "the audio settings.")
        .arg(name)
        .arg(delivered, 0, 'f', 1)
        .arg(elapsed, 0, 'f', 1);
}

bool NearlyFull(const QString &folder, const FreeSpaceProbe &probe)
{
    const int64_t available = freeSpaceOf(folder, probe);
    return available >= 0 && available < int64_t(kEngineRate) * kEngineChannels * 2 * 60;
}

bool SpaceCheck::due(int64_t framesDelivered)
{
    if (framesDelivered < m_next)
        return false;
    m_next = framesDelivered + kEngineRate;
    return true;
}

} // namespace playout
