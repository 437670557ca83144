// The editable audio document over a generated 2 s 1 kHz 44.1 kHz stereo
// tone: opening, splicing and undoing, mixing, saving in every kind and the
// failures that must leave files and audio alone.

#include "audioedit/AudioDocument.h"

#include "AudioFixtures.h"

#include "audiofile/AudioFile.h"
#include "audiofile/AudioFileErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using audioedit::AudioDocument;
using audioedit::PieceList;

namespace {

constexpr int64_t kRate = 44100;

std::vector<int16_t> contentOf(const AudioDocument &document, int64_t first = 0, int64_t last = -1)
{
    if (last < 0)
        last = document.length();
    std::vector<int16_t> samples(size_t(last - first) * size_t(document.channels()));
    EXPECT_TRUE(document.read(first, last - first, samples.data()));
    return samples;
}

bool waitForChange(AudioDocument &document, int timeoutMs = 20000)
{
    if (!document.busy())
        return true;
    QSignalSpy changed(&document, &AudioDocument::AudioChanged);
    return changed.wait(timeoutMs) || !document.busy();
}

} // namespace

class AudioDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_document.setTemporaryFolder(m_folder.path() + "/");
        m_tone.frames = 2 * kRate;
        m_tone.frequency = 1000;
        m_wav = m_folder.filePath("tone.wav");
        ASSERT_TRUE(audiotest::writeWav(m_wav, m_tone));
        ASSERT_EQ(m_document.openFile(m_wav), 0) << m_document.lastMessage().toStdString();
        ASSERT_TRUE(waitForChange(m_document));
        ASSERT_EQ(m_document.length(), 2 * kRate);
        m_original = contentOf(m_document);
    }

    QTemporaryDir m_folder;
    audiotest::Tone m_tone;
    QString m_wav;
    AudioDocument m_document;
    std::vector<int16_t> m_original;
};

TEST_F(AudioDocumentTest, OpensAWavInPlaceSampleForSample)
{
    EXPECT_EQ(m_document.rate(), 44100);
    EXPECT_EQ(m_document.channels(), 2);
    EXPECT_EQ(m_original, audiotest::toneSamples(m_tone));
    // The summaries give the tone's peaks over any stretch, exact at the
    // edges of a short one.
    for (const auto &[first, last] : std::vector<std::pair<int64_t, int64_t>>{{0, 88200}, {1000, 70000}, {10, 30}}) {
        const auto [low, high] = m_document.content().range(first, last, 1);
        int16_t expectedLow = 0, expectedHigh = 0;
        for (int64_t f = first; f < last; ++f) {
            expectedLow = std::min(expectedLow, m_original[size_t(f) * 2 + 1]);
            expectedHigh = std::max(expectedHigh, m_original[size_t(f) * 2 + 1]);
        }
        EXPECT_EQ(low, expectedLow) << first;
        EXPECT_EQ(high, expectedHigh) << first;
    }
}

TEST_F(AudioDocumentTest, SplicesUndoAndRedoAsKeptLists)
{
    // Cut 0.5 .. 1.0 s, paste it back at 0.25 s, delete, insert silence,
    // then undo everything back to the original, sample for sample.
    const PieceList cut = m_document.content().slice(22050, 44100);
    ASSERT_EQ(m_document.remove(22050, 44100), 0);
    EXPECT_EQ(m_document.length(), 66150);
    ASSERT_EQ(m_document.replace(11025, 11025, cut), 0);
    EXPECT_EQ(m_document.length(), 88200);
    EXPECT_EQ(contentOf(m_document, 11025, 33075), std::vector<int16_t>(m_original.begin() + 22050 * 2, m_original.begin() + 44100 * 2));
    ASSERT_EQ(m_document.remove(0, 100), 0);
    ASSERT_EQ(m_document.insertSilence(0, 0, 11025), 0);
    EXPECT_EQ(m_document.length(), 88100 + 11025);
    EXPECT_EQ(contentOf(m_document, 0, 11025), std::vector<int16_t>(11025 * 2, 0));
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(m_document.undo(), 0);
    EXPECT_FALSE(m_document.canUndo());
    EXPECT_EQ(contentOf(m_document), m_original);
    ASSERT_EQ(m_document.redo(), 0);
    EXPECT_EQ(m_document.length(), 66150);
    // A bracket is one step, and a new edit drops what could be redone.
    m_document.beginInsert();
    m_document.insertSilence(0, 0, 100);
    m_document.insertSilence(0, 0, 100);
    m_document.endInsert();
    EXPECT_FALSE(m_document.canRedo());
    m_document.undo();
    EXPECT_EQ(m_document.length(), 66150);
}

TEST_F(AudioDocumentTest, ErasesOnlyTheChosenChannels)
{
    ASSERT_EQ(m_document.erase(4410, 8820, {true, false}), 0);
    ASSERT_TRUE(waitForChange(m_document));
    const std::vector<int16_t> after = contentOf(m_document);
    ASSERT_EQ(after.size(), m_original.size());
    for (int64_t f = 0; f < 2 * kRate; ++f) {
        const bool erased = f >= 4410 && f < 8820;
        ASSERT_EQ(after[size_t(f) * 2], erased ? 0 : m_original[size_t(f) * 2]) << f;
        ASSERT_EQ(after[size_t(f) * 2 + 1], m_original[size_t(f) * 2 + 1]) << f;
    }
}

TEST_F(AudioDocumentTest, MixesSaturatingOrScaledToFit)
{
    // The tone at half scale mixed onto itself at 150 % each passes full
    // scale: saturated it clips, fitted it peaks just below full scale.
    const PieceList clip = m_document.content().slice(0, 44100);
    for (const bool fit : {false, true}) {
        ASSERT_EQ(m_document.mix(22050, clip, 150, 150, {}, fit), 0);
        ASSERT_TRUE(waitForChange(m_document));
        EXPECT_EQ(m_document.length(), 2 * kRate);
        const auto [low, high] = m_document.content().range(22050, 66150, 0);
        if (fit) {
            EXPECT_GT(high, 32000);
            EXPECT_LE(high, 32767);
            EXPECT_GT(low, -32768);
        } else {
            EXPECT_EQ(high, 32767);
            EXPECT_EQ(low, -32768);
        }
        m_document.undo();
    }
    // 50 and 50 of the same audio is the audio again.
    ASSERT_EQ(m_document.mix(0, clip, 50, 50, {}, true), 0);
    ASSERT_TRUE(waitForChange(m_document));
    const std::vector<int16_t> mixed = contentOf(m_document, 0, 44100);
    for (size_t i = 0; i < mixed.size(); ++i)
        ASSERT_NEAR(mixed[i], m_original[i], 1) << i;
}

TEST_F(AudioDocumentTest, InsertsAnyReadableFileConvertedAndCopied)
{
    // A mono 22.05 kHz MP3 becomes stereo 44.1 kHz and stays after the file
    // is gone.
    audiotest::Tone mono{22050, 1, 22050, 440, 0.5};
    const QString mp3 = m_folder.filePath("insert.mp3");
    ASSERT_EQ(audiotest::writeTone(mp3, audiotest::Kind::Mp3, mono), QString());
    ASSERT_EQ(m_document.insertFile(mp3, 0, 0), 0) << m_document.lastMessage().toStdString();
    ASSERT_TRUE(QFile::remove(mp3));
    EXPECT_NEAR(double(m_document.length() - 2 * kRate), double(kRate), 0.06 * kRate);
    const std::vector<int16_t> inserted = contentOf(m_document, 4410, 8820);
    EXPECT_NEAR(audiotest::rmsPercent(inserted), 35.0, 5.0);
    EXPECT_EQ(contentOf(m_document, m_document.length() - 2 * kRate), m_original);
    // A WAV of the document's own format is copied too, not read in place.
    const QString wav = m_folder.filePath("same.wav");
    ASSERT_TRUE(audiotest::writeWav(wav, m_tone));
    const int64_t before = m_document.length();
    ASSERT_EQ(m_document.insertFile(wav, 0, 0), 0);
    ASSERT_TRUE(QFile::remove(wav));
    ASSERT_TRUE(audiotest::writeWav(wav, audiotest::Tone{44100, 2, 2 * kRate, 200, 0.1}));
    EXPECT_EQ(m_document.length(), before + 2 * kRate);
    EXPECT_EQ(contentOf(m_document, 0, 2 * kRate), m_original);
}

TEST_F(AudioDocumentTest, SavesEveryKindAndEachOpensAgain)
{
    struct Case {
        int32_t kind;
        const char *name;
        double lengthTolerance; // seconds; -1 exact
        int64_t bytes;          // the file's size, or 0 when it varies
    };
    m_document.outputFormat().SetFormatFromFile([&] {
        const QString adpcm = m_folder.filePath("template.wav");
        EXPECT_EQ(audiotest::writeTone(adpcm, audiotest::Kind::AdpcmWav, audiotest::Tone{22050, 1, 2205, 440, 0.5}), QString());
        return adpcm;
    }());
    const std::vector<Case> cases = {
        {1, "pcm.wav", -1, 44 + 2 * kRate * 4},
        {0, "adpcm.wav", 0.05, 0},
        {2, "out.mp3", 0.05, 0},
        {6, "out.ogg", 0.05, 0},
        // The WMA encoder works in whole blocks of 2048 frames and keeps one
        // back: its files decode up to two blocks long.
        {11, "out.wma", 0.1, 0},
        {12, "out.mp2", 0.05, 0},
        {4, "raw.pcm", -1, 2 * kRate * 4},
        {8, "voice.g723", -1, 2 * 3000},
        {7, "voice.g721", -1, 2 * 4000},
        {5, "voice.g726", -1, 2 * 4000},
    };
    for (const Case &c : cases) {
        const QString path = m_folder.filePath(c.name);
        ASSERT_EQ(m_document.saveFile(path, 0, 0, c.kind), 0) << c.name << " " << m_document.lastMessage().toStdString();
        if (c.bytes) {
            EXPECT_EQ(QFileInfo(path).size(), c.bytes) << c.name;
        }
        AudioDocument again;
        again.setTemporaryFolder(m_folder.path() + "/");
        ASSERT_EQ(again.openFile(path), 0) << c.name << " " << again.lastMessage().toStdString();
        ASSERT_TRUE(waitForChange(again));
        const double seconds = double(again.length()) / again.rate();
        if (c.lengthTolerance < 0 && c.kind != 5 && c.kind != 7 && c.kind != 8)
            EXPECT_EQ(again.length(), 2 * kRate) << c.name;
        else
            EXPECT_NEAR(seconds, 2.0, c.lengthTolerance < 0 ? 0.01 : c.lengthTolerance) << c.name;
        if (c.kind == 1) {
            EXPECT_EQ(contentOf(again), m_original);
        }
        if (c.kind == 0) {
            EXPECT_EQ(again.openedFormat().FormatTag(), 17) << "IMA ADPCM from the template";
        }
        EXPECT_GT(audiotest::rmsPercent(contentOf(again, 0, again.length() / 2)), 20.0) << c.name;
    }
}

TEST_F(AudioDocumentTest, OpensFilesOnlyFfmpegDecodes)
{
    // An M4A file, which the audio file layer leaves to conversion.
    const QString m4a = m_folder.filePath("tone.m4a");
    ASSERT_EQ(audiotest::writeTone(m4a, audiotest::Kind::M4a, m_tone), QString());
    ASSERT_EQ(m_document.openFile(m4a), 0) << m_document.lastMessage().toStdString();
    ASSERT_TRUE(waitForChange(m_document));
    EXPECT_EQ(m_document.rate(), 44100);
    EXPECT_EQ(m_document.channels(), 2);
    EXPECT_NEAR(double(m_document.length()) / kRate, 2.0, 0.05);
    EXPECT_NEAR(audiotest::rmsPercent(contentOf(m_document, 11025, 66150)), 35.0, 5.0);
}

TEST_F(AudioDocumentTest, AFailedSaveLeavesTheOldFileAndTheAudio)
{
    // A "folder" that is a regular file.
    const QString notAFolder = m_folder.filePath("plain");
    ASSERT_TRUE(audiotest::writeBytes(notAFolder, "x"));
    EXPECT_NE(m_document.saveFile(notAFolder + "/out.wav", 0, 0, 1), 0);
    EXPECT_EQ(audiotest::readBytes(notAFolder), QByteArray("x"));
    EXPECT_FALSE(m_document.busy());

    // A save cut short by the file size limit, over the opened file itself:
    // the old file stays whole and the audio still reads.
    const QByteArray before = audiotest::readBytes(m_wav);
    m_document.insertSilence(0, 0, 10 * kRate);
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{100000, 100000};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(m_document.saveFile(m_wav, 0, 0, 1) != 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the cut-short save must fail";
    EXPECT_EQ(audiotest::readBytes(m_wav), before);
    QDir folder(m_folder.path());
    EXPECT_TRUE(folder.entryList({"*.saving"}, QDir::Files | QDir::Hidden).isEmpty());

    // A save over the opened file succeeds and leaves its pieces readable.
    ASSERT_EQ(m_document.saveFile(m_wav, 0, 0, 1), 0);
    EXPECT_EQ(contentOf(m_document, 10 * kRate), m_original);
}

TEST_F(AudioDocumentTest, OpensLongFilesOnTheWorkerAndRefusesASecondOperation)
{
    // Ten minutes of MP3.
    const QString mp3 = m_folder.filePath("long.mp3");
    ASSERT_EQ(audiotest::writeTone(mp3, audiotest::Kind::Mp3, audiotest::Tone{44100, 2, 600 * kRate, 440, 0.3}), QString());
    audiofile::AudioFile probe;
    ASSERT_EQ(probe.Open(mp3), 0);
    const int64_t stated = probe.LengthInSamples();
    probe.Close();

    QSignalSpy progress(&m_document, &AudioDocument::Progress);
    QSignalSpy changed(&m_document, &AudioDocument::AudioChanged);
    ASSERT_EQ(m_document.openFile(mp3), 0);
    changed.clear();
    EXPECT_TRUE(m_document.busy());
    EXPECT_NE(m_document.insertSilence(0, 0, 10), 0);
    EXPECT_NE(m_document.openFile(m_wav), 0);
    ASSERT_TRUE(changed.wait(60000));
    QTest::qWait(50);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(m_document.busy());
    EXPECT_EQ(m_document.length(), stated);
    ASSERT_GE(progress.count(), 3);
    EXPECT_LT(progress.first().at(0).toInt(), progress.last().at(0).toInt());
    EXPECT_EQ(progress.last().at(0).toInt(), 100);

    // Not audio at all: an error at once, and the surface left empty.
    const QString junk = m_folder.filePath("junk.mp3");
    ASSERT_TRUE(audiotest::writeBytes(junk, QByteArray(5000, 'j')));
    EXPECT_NE(m_document.openFile(junk), 0);
    EXPECT_FALSE(m_document.hasAudio());
    EXPECT_EQ(m_document.length(), 0);

    // A failure on the worker (no work file in a folder that is gone) still
    // ends with AudioChanged, and says why.
    m_document.setTemporaryFolder(m_folder.filePath("gone") + "/");
    QSignalSpy ended(&m_document, &AudioDocument::AudioChanged);
    ASSERT_EQ(m_document.openFile(mp3), 0);
    ASSERT_TRUE(ended.wait(60000));
    EXPECT_FALSE(m_document.hasAudio());
    EXPECT_NE(m_document.lastJobError(), 0);
    EXPECT_FALSE(m_document.lastMessage().isEmpty());
}

TEST_F(AudioDocumentTest, OpensAnHourOfWavQuicklyAndDrawsItFromItsSummaries)
{
    // An hour of stereo silence, sparse on disk: the header, then a hole.
    const int64_t frames = 3600 * kRate;
    const QString hour = m_folder.filePath("hour.wav");
    {
        ASSERT_TRUE(audiotest::writeWavSamples(hour, 44100, 2, {}));
        QByteArray header = audiotest::readBytes(hour);
        auto put32 = [&](int at, uint32_t value) {
            for (int i = 0; i < 4; ++i)
                header[at + i] = char(value >> (8 * i));
        };
        put32(4, uint32_t(36 + frames * 4));
        put32(40, uint32_t(frames * 4));
        ASSERT_TRUE(audiotest::writeBytes(hour, header));
        QFile file(hour);
        ASSERT_TRUE(file.resize(44 + frames * 4));
    }
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(m_document.openFile(hour), 0);
    ASSERT_TRUE(waitForChange(m_document, 60000));
    EXPECT_EQ(m_document.length(), frames);
    EXPECT_LT(timer.elapsed(), 30000);
    // A view 1920 columns wide costs about its width in summary values.
    timer.restart();
    for (int x = 0; x < 1920; ++x)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(m_document.content().range(frames * x / 1920 + 7, frames * (x + 1) / 1920 + 7, c),
                      (std::pair<int16_t, int16_t>(0, 0)));
    EXPECT_LT(timer.elapsed(), 2000);
}
