#include "AudioSoundness.h"

#include "FfmpegSupport.h"
#include "MediaReader.h"

#include <cmath>

namespace audiofile {

namespace {

// How far short of its stated length a file may decode and still be whole:
// encoders' priming and padding, and estimates of lengths that are stated
// only as a bit rate, stay within these.
constexpr double kToleratedSeconds = 0.5;
constexpr double kToleratedShare = 0.03;

// "3:00", "1:02:03" for a stated length.
QString clockText(double seconds)
{
    const auto whole = static_cast<int64_t>(std::llround(seconds));
    const int64_t hours = whole / 3600;
    const int64_t minutes = whole / 60 % 60;
    const int64_t rest = whole % 60;
    const QString mmss = QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
    return hours > 0 ? QStringLiteral("%1:%2").arg(hours).arg(mmss.rightJustified(5, QLatin1Char('0'))) : mmss;
}

// What the file's header states, before any decoding.
int64_t statedFramesOf(const detail::OpenedInput &input, const QString &path)
{
    const AVCodecParameters *par = input.stream->codecpar;
    if (detail::containerKindOf(input) == detail::ckWave) {
        const int64_t declared = detail::waveFramesDeclared(path, par);
        if (declared >= 0)
            return declared;
    }
    return detail::statedLength(input, path);
}

} // namespace

bool AudioSoundness::damaged() const
{
    if (!audio || decodedFrames <= 0)
        return true;
    const double shortBy = statedSeconds() - decodedSeconds();
    return shortBy > kToleratedSeconds && shortBy > kToleratedShare * statedSeconds();
}

AudioSoundness MeasureAudioFile(const QString &path)
{
    detail::quietenLogging();
    AudioSoundness soundness;
    detail::OpenedInput input;
    if (detail::openInput(path, true, input) < 0 || !input.stream || input.stream->codecpar->sample_rate <= 0)
        return soundness;
    detail::MediaReader reader;
    if (reader.open(path) != 0)
        return soundness;
    soundness.audio = true;
    soundness.sampleRate = reader.sampleRate();
    soundness.statedFrames = std::max<int64_t>(0, statedFramesOf(input, path));
    soundness.decodedFrames = std::max<int64_t>(0, reader.countFrames());
    return soundness;
}

QString DamageText(const QString &name, const AudioSoundness &soundness)
{
    if (!soundness.damaged())
        return QString();
    if (!soundness.audio || soundness.decodedFrames <= 0)
        return QStringLiteral("'%1' holds no audio that can be played: it is damaged").arg(name);
    return QStringLiteral("'%1' ends after %2 s of the %3 its header promises: it is damaged")
        .arg(name, QString::number(std::floor(soundness.decodedSeconds() * 10.0) / 10.0, 'f', 1),
             clockText(soundness.statedSeconds()));
}

} // namespace audiofile
