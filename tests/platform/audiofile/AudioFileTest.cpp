#include "audiofile/AudioFile.h"
#include "audiofile/AudioFileErrors.h"
#include "audiofile/AudioFileInfo.h"
#include "audiofile/AudioFormat.h"

#include "AudioFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace audiofile;
using audiotest::Kind;
using audiotest::Tone;

namespace {

std::vector<int16_t> readAll(AudioFile &file)
{
    std::vector<int16_t> all;
    for (;;) {
        const std::vector<int16_t> block = file.ReadSamples(file.SampleRate());
        if (block.empty())
            return all;
        all.insert(all.end(), block.begin(), block.end());
    }
}

struct ReadCase {
    Kind kind;
    int32_t type;        // what ReadFromFile finds
    int64_t lengthSlack; // frames the stated and decoded lengths may differ from what was encoded
};

} // namespace

// Every readable type, made by FFmpeg itself: the format found, the stated
// length, and the decoded audio (its length and level).
TEST(AudioFile, ReadsEveryType)
{
    QTemporaryDir dir;
    const Tone tone{44100, 2, 44100, 440.0, 0.5};
    const double toneRms = audiotest::rmsPercent(audiotest::toneSamples(tone));
    const ReadCase cases[] = {
        {Kind::Wav, aftWAV, 0},   {Kind::AdpcmWav, aftWAV, 1017}, {Kind::Mp3, aftMP3, 0},
        {Kind::Ogg, aftOGG, 128}, {Kind::Wma, aftWMA, 2048},      {Kind::Mp2, aftMP2, 1152},
    };
    for (const ReadCase &c : cases) {
        const QString path = dir.filePath(QStringLiteral("tone.") + audiotest::extensionOf(c.kind));
        SCOPED_TRACE(path.toStdString() + " kind " + std::to_string(int(c.kind)));
        ASSERT_EQ(audiotest::writeTone(path, c.kind, tone), QString());

        AudioFormat format;
        bool found = false;
        format.ReadFromFile(path, found);
        ASSERT_TRUE(found);
        EXPECT_EQ(format.Type(), c.type);
        EXPECT_EQ(format.SampleRate(), 44100);
        EXPECT_EQ(format.Channels(), 2);
        EXPECT_FALSE(format.Item(AudioFormat::kProbeDescriptionItem).toString().isEmpty());

        AudioFile file;
        ASSERT_EQ(file.Open(path), 0) << file.LastError().toStdString();
        EXPECT_EQ(file.SampleRate(), 44100);
        EXPECT_EQ(file.Channels(), 2);
        EXPECT_NEAR(file.LengthInSamples(), tone.frames, c.lengthSlack + 1000);
        EXPECT_NEAR(file.LengthInMs(), 1000, 25 + c.lengthSlack * 1000 / 44100);
        const std::vector<int16_t> all = readAll(file);
        EXPECT_NEAR(int64_t(all.size() / 2), tone.frames, c.lengthSlack + 1000);
        EXPECT_NEAR(audiotest::rmsPercent(all), toneRms, 2.0);
        EXPECT_TRUE(file.ReadSamples(100).empty());
    }
}

// Each format number writes a file that reads back as that type with all
// the audio written: its rate, channels, length and level.
TEST(AudioFile, WritesEveryFormat)
{
    QTemporaryDir dir;
    const Tone tone{44100, 2, 44100, 440.0, 0.5};
    const std::vector<int16_t> samples = audiotest::toneSamples(tone);
    const double toneRms = audiotest::rmsPercent(samples);
    const QString adpcmTemplate = dir.filePath("template.wav");
    ASSERT_EQ(audiotest::encodeTone(adpcmTemplate, "wav", "adpcm_ima_wav", Tone{44100, 2, 0}, 0), QString());

    struct WriteCase {
        const char *name;
        int32_t formatNumber;
        int32_t type;
        std::function<void(AudioFile &)> prepare;
    };
    const WriteCase cases[] = {
        {"pcm.wav", AudioFile::fnWAV, aftWAV, [](AudioFile &f) { f.SetPCMFormat(44100, 2, 16); }},
        {"pcm8.wav", AudioFile::fnWAV, aftWAV, [](AudioFile &f) { f.SetPCMFormat(44100, 2, 8); }},
        {"adpcm.wav", AudioFile::fnWAV, aftWAV, [&](AudioFile &f) { EXPECT_EQ(f.SetFormatFromFile(adpcmTemplate), 0); }},
        {"a.mp3", AudioFile::fnMP3, aftMP3,
         [](AudioFile &f) {
             MpegEncoder e;
             e.setBitRate(128);
             f.SetEncoder(e);
         }},
        {"copy.ogg", AudioFile::fnOGGCopy, aftOGG, [](AudioFile &f) { f.SetOGGFormat(44100, 2, 128, 0, 0, true); }},
        {"recording.ogg", AudioFile::fnOGG, aftOGG, [](AudioFile &f) { f.SetOGGFormat(44100, 2, 96, 0, 0, true); }},
        {"a.wma", AudioFile::fnWMA, aftWMA, [](AudioFile &f) { f.SetWMAFormat(44100, 2, 128); }},
        {"a.mp2", AudioFile::fnMP2, aftMP2, [](AudioFile &f) { f.SetMP2Format(44100, 192, 2); }},
    };
    for (const WriteCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        {
            AudioFile out;
            c.prepare(out);
            out.SetOutputFormat(44100, 2);
            ASSERT_EQ(out.Create(path, c.formatNumber), 0) << out.LastError().toStdString();
            // A second SetOutputFormat, as the copy class makes, changes nothing.
            out.SetOutputFormat(22050, 1);
            // In blocks of a third of a second, as a copy writes.
            for (size_t at = 0; at < samples.size(); at += 14700 * 2) {
                const size_t end = std::min(samples.size(), at + 14700 * 2);
                ASSERT_EQ(out.WriteSamples(std::vector<int16_t>(samples.begin() + at, samples.begin() + end)), 0);
            }
            EXPECT_EQ(out.LengthInSamples(), tone.frames);
            EXPECT_EQ(out.Close(), 0);
            EXPECT_EQ(out.LengthInSamples(), tone.frames);
        }
        AudioFormat format;
        bool found = false;
        format.ReadFromFile(path, found);
        ASSERT_TRUE(found);
        EXPECT_EQ(format.Type(), c.type);
        AudioFile in;
        ASSERT_EQ(in.Open(path), 0) << in.LastError().toStdString();
        EXPECT_EQ(in.SampleRate(), 44100);
        EXPECT_EQ(in.Channels(), 2);
        const std::vector<int16_t> all = readAll(in);
        EXPECT_GE(int64_t(all.size() / 2), tone.frames);
        EXPECT_NEAR(audiotest::rmsPercent(all), toneRms, 2.5);
    }
}

// A WAV file's frames come back exactly from any position: a short step
// forward, a jump past the decode-forward distance, back, to the start and
// past the end. A ramp makes every frame's value its own position.
TEST(AudioFile, SeeksWavToExactFrames)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ramp.wav");
    const int rate = 8000;
    std::vector<int16_t> ramp(size_t(rate) * 40);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<int16_t>(int(i % 60000) - 30000);
    ASSERT_TRUE(audiotest::writeWavSamples(path, rate, 1, ramp));

    AudioFile file;
    ASSERT_EQ(file.Open(path), 0);
    EXPECT_EQ(file.LengthInSamples(), int64_t(ramp.size()));
    const int64_t targets[] = {100, 5000, 300000, 290000, 12000, 0, 319990};
    for (const int64_t target : targets) {
        SCOPED_TRACE(target);
        int64_t at = -1;
        ASSERT_EQ(file.Seek(target, AudioFile::suFrames, at), 0);
        EXPECT_EQ(at, target);
        const std::vector<int16_t> got = file.ReadSamples(8);
        ASSERT_EQ(got.size(), std::min<size_t>(8, ramp.size() - size_t(target)));
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], ramp[size_t(target) + i]);
    }
    int64_t at = -1;
    EXPECT_EQ(file.Seek(2500, AudioFile::suMilliseconds, at), 0);
    EXPECT_EQ(at, 20000);
    EXPECT_EQ(file.Seek(int64_t(ramp.size()) + 999, AudioFile::suFrames, at), 0);
    EXPECT_EQ(at, int64_t(ramp.size()));
    EXPECT_TRUE(file.ReadSamples(10).empty());
}

// Compressed files land on the frame asked for, and the audio there is the
// audio of that time: the level of a tone that swells over 30 seconds.
TEST(AudioFile, SeeksCompressedFilesToTheirTime)
{
    QTemporaryDir dir;
    const int rate = 22050;
    const int seconds = 30;
    std::vector<int16_t> swell(size_t(rate) * seconds);
    for (size_t i = 0; i < swell.size(); ++i) {
        const double t = double(i) / rate;
        swell[i] = static_cast<int16_t>(std::lround(32767.0 * (0.05 + 0.9 * t / seconds) * std::sin(2 * M_PI * 1000 * t)));
    }
    struct Case {
        const char *name;
        const char *container;
        const char *encoder;
    };
    const Case cases[] = {{"s.mp3", "mp3", "libmp3lame"}, {"s.ogg", "ogg", "libvorbis"}, {"s.wma", "asf", "wmav2"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        ASSERT_EQ(audiotest::encodeSamples(path, c.container, c.encoder, rate, 1, swell, 64000), QString());
        AudioFile file;
        ASSERT_EQ(file.Open(path), 0);
        for (const double time : {25.0, 3.0, 14.0, 27.5}) {
            SCOPED_TRACE(time);
            int64_t at = -1;
            const int64_t frame = int64_t(time * rate);
            ASSERT_EQ(file.Seek(frame, AudioFile::suFrames, at), 0);
            EXPECT_EQ(at, frame);
            const double expected = (0.05 + 0.9 * (time + 0.05) / seconds) * 100 / std::sqrt(2.0);
            EXPECT_NEAR(audiotest::rmsPercent(file.ReadSamples(rate / 10)), expected, 4.0);
        }
    }
}

// A recording cut short still reads up to its end: a data chunk longer than
// the file, and a header never finished (data size 0).
TEST(AudioFile, ReadsWavFilesCutShort)
{
    QTemporaryDir dir;
    const Tone tone{22050, 1, 22050};
    const QString longer = dir.filePath("cut.wav");
    ASSERT_TRUE(audiotest::writeWav(longer, tone));
    ASSERT_TRUE(audiotest::truncateFile(longer, 44 + 2 * 10000 + 1));
    const QString unfinished = dir.filePath("unfinished.wav");
    QByteArray bytes = audiotest::readBytes(longer);
    for (int at : {4, 40})
        bytes.replace(at, 4, QByteArray(4, '\0'));
    ASSERT_TRUE(audiotest::writeBytes(unfinished, bytes));

    for (const QString &path : {longer, unfinished}) {
        SCOPED_TRACE(path.toStdString());
        AudioFile file;
        ASSERT_EQ(file.Open(path), 0) << file.LastError().toStdString();
        EXPECT_EQ(file.LengthInSamples(), 10000);
        EXPECT_EQ(readAll(file).size(), 10000u);
    }
}

namespace {

// The MPEG frames of an MP3 file, without its leading ID3v2 tag.
QByteArray withoutId3(const QByteArray &bytes)
{
    if (!bytes.startsWith("ID3") || bytes.size() < 10)
        return bytes;
    const int size = (bytes[6] & 0x7f) << 21 | (bytes[7] & 0x7f) << 14 | (bytes[8] & 0x7f) << 7 | (bytes[9] & 0x7f);
    return bytes.mid(10 + size);
}

} // namespace

// A legal stream whose frames change from stereo to mono part-way (a jingle
// cut onto a mono voice) decodes to its end in the channel count it opened
// with, the mono part in both channels at its own level; the probe that
// counts by decoding reads it whole as well.
TEST(AudioFile, ReadsAStreamThatTurnsFromStereoToMono)
{
    QTemporaryDir dir;
    const QString stereo = dir.filePath("stereo.mp3");
    const QString mono = dir.filePath("mono.mp3");
    ASSERT_EQ(audiotest::writeTone(stereo, Kind::Mp3, Tone{44100, 2, 22050, 440.0, 0.5}), QString());
    ASSERT_EQ(audiotest::writeTone(mono, Kind::Mp3, Tone{44100, 1, 22050, 660.0, 0.5}), QString());
    const QString joined = dir.filePath("joined.mp3");
    ASSERT_TRUE(audiotest::writeBytes(joined, audiotest::readBytes(stereo) + withoutId3(audiotest::readBytes(mono))));

    AudioFile file;
    ASSERT_EQ(file.Open(joined), 0) << file.LastError().toStdString();
    ASSERT_EQ(file.Channels(), 2);
    const std::vector<int16_t> all = readAll(file);
    ASSERT_EQ(all.size() % 2, 0u);
    const int64_t frames = int64_t(all.size() / 2);
    EXPECT_NEAR(frames, 44100, 4 * 1152);
    // The mono part, both channels alike and at the tone's level.
    std::vector<int16_t> left, right;
    for (int64_t f = frames - 15000; f < frames - 5000; ++f) {
        left.push_back(all[size_t(2 * f)]);
        right.push_back(all[size_t(2 * f + 1)]);
    }
    EXPECT_EQ(left, right);
    EXPECT_NEAR(audiotest::rmsPercent(left), 50.0 / std::sqrt(2.0), 5.0);

    int64_t at = -1;
    EXPECT_EQ(file.Seek(frames - 1000, AudioFile::suFrames, at), 0);
    EXPECT_EQ(file.ReadSamples(2000).size(), 2000u);

    AudioFileInfo info;
    ASSERT_EQ(info.Open(joined), 0) << info.LastError().toStdString();
    EXPECT_NEAR(info.LengthInSamples(), frames, 1152);
}

// A file that cannot be made leaves nothing behind and says why; one that
// cannot be read says why.
TEST(AudioFile, ReportsWhatItCannotDo)
{
    QTemporaryDir dir;
    struct CreateCase {
        const char *name;
        int32_t formatNumber;
        std::function<void(AudioFile &)> prepare;
    };
    const CreateCase creates[] = {
        {"none.wav", AudioFile::fnNone, [](AudioFile &f) { f.SetPCMFormat(44100, 2, 16); }},
        {"odd.wav", 99, [](AudioFile &f) { f.SetPCMFormat(44100, 2, 16); }},
        {"unprepared.mp3", AudioFile::fnMP3, [](AudioFile &) {}},
        {"pcm12.wav", AudioFile::fnWAV, [](AudioFile &f) { f.SetPCMFormat(44100, 2, 12); }},
        {"fast.mp3", AudioFile::fnMP3,
         [](AudioFile &f) {
             MpegEncoder e;
             e.setSampleRate(96000);
             f.SetEncoder(e);
         }},
        {"thin.wma", AudioFile::fnWMA, [](AudioFile &f) { f.SetWMAFormat(44100, 2, 8); }},
        {"missing/folder.wav", AudioFile::fnWAV, [](AudioFile &f) { f.SetPCMFormat(44100, 2, 16); }},
    };
    for (const CreateCase &c : creates) {
        SCOPED_TRACE(c.name);
        AudioFile file;
        c.prepare(file);
        EXPECT_NE(file.Create(dir.filePath(c.name), c.formatNumber), 0);
        EXPECT_FALSE(file.LastError().isEmpty());
        EXPECT_FALSE(QFile::exists(dir.filePath(c.name)));
        EXPECT_NE(file.WriteSamples({0, 0}), 0);
    }

    const QString garbage = dir.filePath("garbage.wav");
    ASSERT_TRUE(audiotest::writeBytes(garbage, QByteArray(5000, 'x')));
    const QString m4a = dir.filePath("tone.m4a");
    ASSERT_EQ(audiotest::writeTone(m4a, Kind::M4a), QString());
    struct OpenCase {
        QString path;
        int32_t error;
    };
    const OpenCase opens[] = {
        {dir.filePath("missing.wav"), afeFileNotFound},
        {dir.path(), afePathFileAccess},
        {garbage, afeInvalidFileFormat},
        {m4a, afeInvalidFileFormat}, // only through the converter
    };
    for (const OpenCase &c : opens) {
        SCOPED_TRACE(c.path.toStdString());
        AudioFile file;
        EXPECT_EQ(file.Open(c.path), c.error);
        EXPECT_FALSE(file.IsOpen());
        EXPECT_TRUE(file.ReadSamples(10).empty());
        int64_t at = 0;
        EXPECT_NE(file.Seek(0, AudioFile::suFrames, at), 0);
    }
}
