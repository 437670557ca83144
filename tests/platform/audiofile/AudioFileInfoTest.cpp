/*
 * Checks that audio files are told apart by content, measured and tagged correctly, on files each
 * test makes in its own temporary folder. A table of container and encoder pairs drives the probe
 * test, and a full decode through AudioFile gives the length that AudioFileInfo must match. For
 * tags, one object stays open on the source while its tags go into several destinations, and a
 * second object reopens each result. The remaining tests feed in noise, bad paths and a header
 * with a false size, where the error code, or the time and memory spent, is what counts.
 */
#include "audiofile/AudioFile.h"
#include "audiofile/AudioFileErrors.h"
#include "audiofile/AudioFileInfo.h"

#include "AudioFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace audiofile;
using audiotest::Tone;

namespace {

struct Made {
    // Doubles as the file name in the temporary folder and the label in failure traces.
    const char *name;
    const char *container;
    const char *encoder;
};

// What the probe and the content tests tell of each container by content.
struct ProbeCase {
    Made made;
    // A bare MP3 and a bare layer 2 file share type 2 and differ only by tag, 85 against 80;
    // wrapped in a WAV they become types 4 and 5. An M4A is type 0, yet it must still open with a
    // rate, a length and a description.
    int16_t containerType;
    int16_t formatTag; // -1 when not checked
    int32_t bitRate; // bits per second, 0 when not checked
    // IsWAV, IsMP3, IsMP2, IsMPEGAudio, IsWMA, IsOGG
    bool is[6];
};

// The PCM row ignores the 64000 asked of the encoder: 22050 frames of 16 bits in one channel make
// 352800 bits per second. An MPEG stream inside a WAV answers true to both the WAV test and its
// layer's test.
const ProbeCase kProbeCases[] = {
    {{"pcm.wav", "wav", "pcm_s16le"}, 1, 1, 352800, {true, false, false, false, false, false}},
    {{"ima.wav", "wav", "adpcm_ima_wav"}, 1, 17, 0, {true, false, false, false, false, false}},
    {{"l3.mp3", "mp3", "libmp3lame"}, 2, 85, 64000, {false, true, false, true, false, false}},
    {{"l2.mp2", "mp2", "mp2"}, 2, 80, 64000, {false, false, true, true, false, false}},
    {{"v.ogg", "ogg", "libvorbis"}, 3, -1, 0, {false, false, false, false, false, true}},
    {{"l3.wav", "wav", "libmp3lame"}, 4, 85, 64000, {true, true, false, true, false, false}},
    {{"l2.wav", "wav", "mp2"}, 5, 80, 64000, {true, false, true, true, false, false}},
    {{"w.wma", "asf", "wmav2"}, 6, 0x161, 64000, {false, false, false, false, true, false}},
    {{"a.m4a", "ipod", "aac"}, 0, -1, 0, {false, false, false, false, false, false}},
};

} // namespace

TEST(AudioFileInfo, ProbesContainersByContent)
{
    QTemporaryDir dir;
    const Tone tone{22050, 1, 22050};
    for (const ProbeCase &c : kProbeCases) {
        SCOPED_TRACE(c.made.name);
        const QString path = dir.filePath(c.made.name);
        ASSERT_EQ(audiotest::encodeTone(path, c.made.container, c.made.encoder, tone, 64000), QString());
        AudioFileInfo info;
        info.setProbeOption(true);
        ASSERT_EQ(info.Open(path), 0);
        EXPECT_EQ(info.ContainerType(), c.containerType);
        EXPECT_EQ(info.SampleRate(), 22050);
        EXPECT_EQ(info.Channels(), 1);
        if (c.formatTag >= 0) {
            EXPECT_EQ(info.FormatTag(), c.formatTag);
        }
        if (c.bitRate > 0) {
            // Allows 2 percent, so 64000 may come back as anything from 62720 to 65280.
            EXPECT_NEAR(info.BitRate(), c.bitRate, c.bitRate / 50);
        }
        EXPECT_FALSE(info.Description().isEmpty());
        // Encoders pad to whole blocks, so a one-second tone may be off by 2100 frames, about 95
        // ms.
        EXPECT_NEAR(info.LengthInSamples(), tone.frames, 2100);

        // Results start false and follow the order of the table's flags; swapping two calls would
        // compare the wrong columns.
        bool is[6] = {};
        info.IsWAV(path, is[0]);
        info.IsMP3(path, is[1]);
        info.IsMP2(path, is[2]);
        info.IsMPEGAudio(path, is[3]);
        info.IsWMA(path, is[4]);
        info.IsOGG(path, is[5]);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(is[i], c.is[i]) << "test " << i;
    }
}

// Without the probe option the length is the decoded one, exactly.
TEST(AudioFileInfo, CountsTheLengthWhenNotProbing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.wma");
    ASSERT_EQ(audiotest::writeTone(path, audiotest::Kind::Wma, Tone{44100, 2, 30000}), QString());
    AudioFile file;
    ASSERT_EQ(file.Open(path), 0);
    int64_t decoded = 0;
    // An empty block ends the loop. Samples are interleaved stereo, so half of each block's size
    // is its frame count.
    for (auto block = file.ReadSamples(8192); !block.empty(); block = file.ReadSamples(8192))
        decoded += int64_t(block.size() / 2);
    AudioFileInfo info;
    info.setProbeOption(false);
    ASSERT_EQ(info.Open(path), 0);
    // Compared with the decoded count, not with 30000, because the encoder's whole blocks can make
    // the file longer than the tone.
    EXPECT_EQ(info.LengthInSamples(), decoded);
}

TEST(AudioFileInfo, OpensWhatItCanReadEvenWhenItRecognisesNothing)
{
    QTemporaryDir dir;
    const QString garbage = dir.filePath("noise.mp3");
    // No byte here is 0xFF, so no MPEG frame sync can occur, and only the file's name suggests
    // MP3.
    ASSERT_TRUE(audiotest::writeBytes(garbage, QByteArray(4000, '\x5a')));
    AudioFileInfo info;
    // Success here does not mean the format is known; a caller has to look at the container type
    // or rate, both 0.
    ASSERT_EQ(info.Open(garbage), 0);
    EXPECT_EQ(info.ContainerType(), 0);
    EXPECT_EQ(info.SampleRate(), 0);
    EXPECT_TRUE(info.Description().isEmpty());
    // Starts true so that the check fails unless the call really writes false.
    bool is = true;
    info.IsMPEGAudio(garbage, is);
    EXPECT_FALSE(is);

    EXPECT_EQ(info.Open(dir.filePath("missing.wav")), afeFileNotFound);
    EXPECT_EQ(info.Open(dir.path()), afePathFileAccess);
    EXPECT_FALSE(info.LastError().isEmpty());
}

// The tags of one file written into files of every writable container: the
// new file carries them and still holds its own audio.
TEST(AudioFileInfo, WritesTagsIntoAnotherFile)
{
    QTemporaryDir dir;
    const QMap<QString, QString> tags{{"title", "Budget vote"}, {"artist", "Newsroom"}};
    const QString source = dir.filePath("source.ogg");
    ASSERT_EQ(audiotest::writeTone(source, audiotest::Kind::Ogg, Tone{}, tags), QString());
    AudioFileInfo info;
    ASSERT_EQ(info.Open(source), 0);
    EXPECT_EQ(info.Tags().value("title"), "Budget vote");

    const audiotest::Kind kinds[] = {audiotest::Kind::Wav, audiotest::Kind::Mp3, audiotest::Kind::Ogg,
                                     audiotest::Kind::Wma};
    for (const audiotest::Kind kind : kinds) {
        const QString destination = dir.filePath(QStringLiteral("dest.") + audiotest::extensionOf(kind));
        SCOPED_TRACE(destination.toStdString());
        ASSERT_EQ(audiotest::writeTone(destination, kind, Tone{22050, 1, 22050}), QString());
        // Taken before the tags are written, since replacing a file with a new one can change its
        // permissions.
        const auto permissions = QFileInfo(destination).permissions();
        ASSERT_EQ(info.WriteTagsTo(destination), 0) << info.LastError().toStdString();
        EXPECT_EQ(QFileInfo(destination).permissions(), permissions);
        AudioFileInfo written;
        // With probing off the length comes from decoding, which shows that the audio survived
        // along with the tags.
        written.setProbeOption(false);
        ASSERT_EQ(written.Open(destination), 0);
        EXPECT_EQ(written.Tags().value("title"), "Budget vote");
        EXPECT_EQ(written.Tags().value("artist"), "Newsroom");
        EXPECT_EQ(written.SampleRate(), 22050);
        EXPECT_NEAR(written.LengthInSamples(), 22050, 2100);
        // Names starting with a dot are hidden on Unix, so QDir::Hidden is needed for a leftover
        // working file to be found.
        EXPECT_EQ(QDir(dir.path()).entryList(QStringList{".tags-*"}, QDir::Files | QDir::Hidden).size(), 0);
    }

    // An MPEG layer 2 file cannot carry them; it stays as it was.
    const QString mp2 = dir.filePath("dest.mp2");
    ASSERT_EQ(audiotest::writeTone(mp2, audiotest::Kind::Mp2), QString());
    const QByteArray before = audiotest::readBytes(mp2);
    EXPECT_EQ(info.WriteTagsTo(mp2), afeInvalidFileFormat);
    EXPECT_EQ(audiotest::readBytes(mp2), before);
    // A missing destination must give an error and must not be created on the way.
    EXPECT_NE(info.WriteTagsTo(dir.filePath("missing.wav")), 0);
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.wav")));
}

TEST(AudioFileInfoLimits, AChunkClaimingGigabytesTakesNoGigabytesToOpen)
{
    // 170 bytes: a RIFF header, a fmt chunk and a LIST chunk that claims 2 GB.
    QByteArray bytes("RIFF\xa2\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0"
                     "LIST\xf0\xff\xff\x7fINFOISFT\0\xff\xff\x7f",
                     56);
    // Adds 114 zero bytes to the 56 above, far less than the chunk claims to hold.
    bytes.append(QByteArray(170 - bytes.size(), '\0'));
    QTemporaryDir dir;
    const QString path = dir.filePath("huge-list.wav");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes QFile's buffer, so the opens below see all 170 bytes.
    file.close();
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    QElapsedTimer clock;
    clock.start();
    AudioFileInfo info;
    // Neither result is checked: opening may succeed or fail, as long as it stays quick and small.
    info.Open(path);
    AudioFile audio;
    audio.Open(path);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(clock.elapsed(), 1000);
    // On Linux ru_maxrss is the process's peak in kilobytes and never falls, so the limit is 256
    // MB of growth over the earlier peak.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024) << "kilobytes more at the peak";
}
