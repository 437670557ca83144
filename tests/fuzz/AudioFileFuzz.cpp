// The audio file layer over any bytes, named as a WAV, MP3, MP2, Ogg or WMA
// file. Property: AudioFileInfo reads it (its length, counted by decoding,
// never negative), and AudioFile reads and seeks it: every read gives whole
// frames and never more than asked, a seek never lands before 0 (nor past a
// stated end it was asked to reach), and reading after a seek still gives
// whole frames.

#include "FuzzSupport.h"

#include "audiofile/AudioFile.h"
#include "audiofile/AudioFileInfo.h"

extern "C" {
#include <libavutil/log.h>
}

#include <fuzzer/FuzzedDataProvider.h>

namespace {

void checkRead(audiofile::AudioFile &file, int64_t frames, int channels)
{
    const std::vector<int16_t> samples = file.ReadSamples(frames);
    FUZZ_CHECK(samples.size() % size_t(channels) == 0,
               QStringLiteral("%1 samples of %2 channels").arg(samples.size()).arg(channels));
    FUZZ_CHECK(samples.size() <= size_t(frames) * size_t(channels),
               QStringLiteral("%1 samples for %2 frames").arg(samples.size()).arg(frames));
}

} // namespace

void fuzzing::prepareTarget()
{
    av_log_set_level(AV_LOG_QUIET);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    static const char *const names[] = {"in.wav", "in.mp3", "in.mp2", "in.ogg", "in.wma"};
    const char *name = names[input.ConsumeIntegralInRange<int>(0, 4)];
    const int64_t firstRead = input.ConsumeIntegralInRange<int64_t>(0, 5000);
    const int64_t seekTo = input.ConsumeIntegralInRange<int64_t>(-2000, 200000);
    const bool inMs = input.ConsumeBool();
    const int64_t secondRead = input.ConsumeIntegralInRange<int64_t>(0, 5000);
    const std::string rest = input.ConsumeRemainingBytesAsString();
    const QString path = fuzzing::writeScratchFile(QString::fromLatin1(name), QByteArray::fromStdString(rest));

    audiofile::AudioFileInfo info;
    if (info.Open(path) == 0)
        FUZZ_CHECK(info.LengthInSamples() >= 0, QStringLiteral("a length of %1").arg(info.LengthInSamples()));

    audiofile::AudioFile file;
    if (file.Open(path) != 0)
        return 0;
    const int channels = file.Channels();
    FUZZ_CHECK(channels >= 1 && file.SampleRate() > 0,
               QStringLiteral("opened with %1 channels at %2 Hz").arg(channels).arg(file.SampleRate()));
    const int64_t stated = file.LengthInSamples();
    FUZZ_CHECK(stated >= 0, QStringLiteral("a stated length of %1").arg(stated));

    checkRead(file, firstRead, channels);
    int64_t at = -1;
    if (file.Seek(seekTo, inMs ? audiofile::AudioFile::suMilliseconds : audiofile::AudioFile::suFrames, at) == 0) {
        FUZZ_CHECK(at >= 0, QStringLiteral("a seek to %1 landed at %2").arg(seekTo).arg(at));
        if (!inMs && seekTo >= 0 && (stated == 0 || seekTo <= stated))
            FUZZ_CHECK(at <= seekTo, QStringLiteral("a seek to %1 landed at %2").arg(seekTo).arg(at));
    }
    checkRead(file, secondRead, channels);
    return 0;
}
