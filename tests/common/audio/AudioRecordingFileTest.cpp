/*
 * Checks OpenRecordingFile from both sides: what it leaves on disk when it succeeds and what it
 * leaves alone when it fails. Both tests run a table of cases in one temporary folder, with a
 * short text playing the old recording. Format strings become AudioFormat objects through
 * formatFrom, an answerer collects the boxes shown, and leftovers compares the folder with the
 * names that belong there. The answerer has to be renewed before the calls whose boxes are
 * counted.
 */
#include "audio/MultimediaAPI.h"
#include "audio/MultimediaNCTAdditions.h"

#include "audiofile/AudioFileInfo.h"

#include "AudioFixtures.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using audiofile::AudioFileInfo;
using audiofile::AudioFormat;
using namespace MultimediaNCTAdditions;

namespace {

AudioFormat formatFrom(const char *text)
{
    AudioFormat format;
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void;
    // after a bad string the format is still returned.
    EXPECT_TRUE(format.setFormatString(text));
    return format;
}

// Files in the folder besides those named: what a failed attempt left behind.
QStringList leftovers(const QTemporaryDir &dir, const QStringList &expected)
{
    // Hidden entries and subfolders are listed too, so a temporary file with a leading dot counts
    // as left behind.
    QStringList names = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &name : expected)
        names.removeAll(name);
    return names;
}

} // namespace

// A new, empty file of each type replaces the old one.
TEST(AudioRecordingFile, MakesAnEmptyFileOfEachType)
{
    QTemporaryDir dir;
    struct Case {
        const char *name;
        const char *format;
        // A check may use ASSERT because it returns void, but a failed one leaves only the lambda,
        // and the loop goes on to the next case.
        std::function<void(const QString &)> check;
    };
    const Case cases[] = {
        {"pcm.wav", "type=2;rate=44100;channels=2;bits=16;tag=1",
         [](const QString &path) {
             // 44 bytes is a header alone: 12 for RIFF and WAVE, 8 + 16 for the format chunk and 8
             // for the data chunk's header.
             EXPECT_EQ(QFileInfo(path).size(), 44);
             MultimediaAPI::WAVEFORMATEX block;
             // Starts at -1 so that the 0 expected below must have been written by the call.
             int32_t dataSize = -1;
             ASSERT_EQ(MultimediaAPI::GetWaveFileFormat(path, block, dataSize), 0);
             EXPECT_EQ(block.wFormatTag, 1);
             EXPECT_EQ(block.nSamplesPerSec, 44100u);
             EXPECT_EQ(dataSize, 0);
         }},
        {"ima.wav", "type=2;rate=22050;channels=1;bits=4;tag=17",
         [](const QString &path) {
             MultimediaAPI::WAVEFORMATEX block;
             int32_t dataSize = -1;
             ASSERT_EQ(MultimediaAPI::GetWaveFileFormat(path, block, dataSize), 0);
             EXPECT_EQ(block.wFormatTag, 17);
             EXPECT_EQ(block.nChannels, 1);
             EXPECT_EQ(block.nSamplesPerSec, 22050u);
             EXPECT_EQ(block.nBlockAlign, 512);
             EXPECT_EQ(dataSize, 0);
         }},
        {"a.ogg", "type=8;rate=32000;channels=1;kbps=64",
         [](const QString &path) {
             AudioFileInfo info;
             ASSERT_EQ(info.Open(path), 0);
             EXPECT_EQ(info.ContainerType(), 3);
             EXPECT_EQ(info.SampleRate(), 32000);
         }},
        {"a.wma", "type=16;rate=22050;channels=1;kbps=32",
         [](const QString &path) {
             AudioFileInfo info;
             ASSERT_EQ(info.Open(path), 0);
             EXPECT_EQ(info.ContainerType(), 6);
             EXPECT_EQ(info.SampleRate(), 22050);
             EXPECT_EQ(info.Channels(), 1);
             // The rate is in bits per second, so kbps=32 should come back near 32000.
             EXPECT_NEAR(info.BitRate(), 32000, 1000);
         }},
        {"a.mp3", "type=4;rate=44100;channels=2;kbps=128", [](const QString &path) { EXPECT_TRUE(QFile::exists(path)); }},
        {"a.mp2", "type=32;rate=48000;channels=2;kbps=192", [](const QString &path) { EXPECT_TRUE(QFile::exists(path)); }},
    };
    auto &answerer = testsupport::freshAnswerer();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        // The old text must be there first, or the comparison after the call would prove nothing
        // about replacement.
        ASSERT_TRUE(audiotest::writeBytes(path, "an old recording"));
        const AudioFormat format = formatFrom(c.format);
        ASSERT_TRUE(OpenRecordingFile(path, &format, false));
        EXPECT_NE(audiotest::readBytes(path), "an old recording");
        c.check(path);
    }
    // Silent was false in each call, so an empty list means that success shows no box.
    EXPECT_TRUE(answerer.shown().isEmpty());
    EXPECT_EQ(leftovers(dir, {"pcm.wav", "ima.wav", "a.ogg", "a.wma", "a.mp3", "a.mp2"}), QStringList());
}

// Whatever goes wrong, the old file stays as it was, the person is told
// (unless silent), and nothing is left behind.
TEST(AudioRecordingFile, FailsWithoutTouchingTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("take.wav");
    const QString folder = dir.filePath("folder.wav");
    // The inner folder keeps folder.wav from being empty, so a plain file or folder removal cannot
    // clear it away.
    ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
    const AudioFormat unknown = formatFrom("type=64;rate=44100;channels=2");
    const AudioFormat mp3At96k = formatFrom("type=4;rate=96000;channels=2;kbps=128");
    const AudioFormat wavOfMp3 = formatFrom("type=2;rate=44100;channels=2;bits=16;tag=85");
    const AudioFormat pcm = formatFrom("type=2;rate=44100;channels=2;bits=16;tag=1");
    struct Case {
        const char *what;
        QString target;
        const AudioFormat *format;
        const char *message; // the start of the box
    };
    const Case cases[] = {
        {"no format", path, nullptr, "There was a problem creating the file '"},
        {"a type no file is made in", path, &unknown, "There was a problem creating the new audio file "},
        {"a format the encoder refuses", path, &mp3At96k, "There was a problem creating the new audio file "},
        {"a WAV tag that cannot be made", path, &wavOfMp3, "There was a problem creating the new audio file "},
        {"a folder in the way", folder, &pcm, "There was a problem deleting the old file to record over"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool silent : {false, true}) {
            auto &answerer = testsupport::freshAnswerer();
            // Written anew for each attempt on take.wav, so that both the silent and the loud
            // round start from the same content.
            if (c.target == path) {
                ASSERT_TRUE(audiotest::writeBytes(path, "an old recording"));
            }
            EXPECT_FALSE(OpenRecordingFile(c.target, c.format, silent));
            if (c.target == path) {
                EXPECT_EQ(audiotest::readBytes(path), "an old recording");
            }
            EXPECT_TRUE(QFileInfo(folder + "/inside").isDir());
            const auto boxes = answerer.shown("msgbox");
            // Fatal, because boxes[0] below needs the one box to exist.
            ASSERT_EQ(boxes.size(), silent ? 0 : 1);
            if (!silent) {
                EXPECT_TRUE(boxes[0].prompt.startsWith(c.message)) << boxes[0].prompt.toStdString();
            }
            EXPECT_EQ(leftovers(dir, {"take.wav", "folder.wav"}), QStringList());
        }
    }
    // The table compares only the start of each prompt; this one is checked in full, with the path
    // and the reason.
    auto &answerer = testsupport::freshAnswerer();
    EXPECT_FALSE(OpenRecordingFile(path, nullptr, false));
    EXPECT_EQ(answerer.shown("msgbox").at(0).prompt,
              "There was a problem creating the file '" + path + "' because no Audio Format has been specified");
}
