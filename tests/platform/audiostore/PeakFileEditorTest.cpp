// Peak data as the audio editor asks for it: the length in hundredths of a
// second and the amplitude of a tone, a peak file that no longer matches its
// rewritten audio counting as missing, and a scan into the store's place.

#include "audiostore/PeakFile.h"

#include "audio/AudioFixtures.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using audiostore::PeakFile;

namespace {

audiotest::Tone toneOf(double seconds, double amplitude)
{
    audiotest::Tone tone;
    tone.frames = int64_t(seconds * 44100);
    tone.amplitude = amplitude;
    return tone;
}

} // namespace

TEST(PeakFileEditorTest, ATenSecondToneIsAThousandUnitsLongWithItsAmplitude)
{
    QTemporaryDir folder;
    const QString audio = folder.filePath("10000.wav");
    ASSERT_TRUE(audiotest::writeWav(audio, toneOf(10, 0.25)));
    PeakFile peaks;
    ASSERT_TRUE(peaks.Load(audio, true)) << peaks.LastError().toStdString();
    EXPECT_EQ(peaks.TotalLength(), 1000);
    const int16_t quarter = int16_t(0.25 * 32767);
    for (const int64_t block : {int64_t(1), peaks.Blocks() / 2, peaks.Blocks() - 2})
        for (int channel = 0; channel < 2; ++channel) {
            EXPECT_NEAR(peaks.Highest(block, channel), quarter, quarter / 50) << block;
            EXPECT_NEAR(peaks.Lowest(block, channel), -quarter, quarter / 50) << block;
        }
}

TEST(PeakFileEditorTest, APeakFileMadeBeforeItsAudioWasRewrittenCountsAsMissing)
{
    struct Case {
        const char *what;
        std::function<void(const QString &audio)> rewrite;
    };
    const std::vector<Case> cases = {
        {"longer audio", [](const QString &audio) { ASSERT_TRUE(audiotest::writeWav(audio, toneOf(3, 0.5))); }},
        {"same size, new time",
         [](const QString &audio) {
             ASSERT_TRUE(audiotest::writeWav(audio, toneOf(2, 0.9)));
             QFile file(audio);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(5), QFileDevice::FileModificationTime));
         }},
    };
    for (const Case &c : cases) {
        QTemporaryDir folder;
        const QString audio = folder.filePath("rewritten.wav");
        ASSERT_TRUE(audiotest::writeWav(audio, toneOf(2, 0.5)));
        PeakFile peaks;
        ASSERT_TRUE(peaks.Load(audio, true));
        ASSERT_TRUE(peaks.Load(audio, false)) << "an untouched peak file is read back";
        c.rewrite(audio);
        EXPECT_FALSE(peaks.Load(audio, false)) << c.what;
        EXPECT_EQ(peaks.TotalLength(), 0) << c.what;
        EXPECT_TRUE(peaks.LastError().contains(QStringLiteral("no longer matches"))) << c.what;
        ASSERT_TRUE(peaks.Load(audio, true)) << c.what << ": scanned again";
        EXPECT_EQ(peaks.TotalLength(), std::string(c.what) == "longer audio" ? 300 : 200) << c.what;
        EXPECT_TRUE(peaks.Load(audio, false)) << c.what << ": the new peak file matches";
    }
}

TEST(PeakFileEditorTest, ScanWithAnEmptyNameWritesTheStoresPeakFileAndHandsItsNameBack)
{
    QTemporaryDir folder;
    const QString audio = folder.filePath("00042.wav");
    ASSERT_TRUE(audiotest::writeWav(audio, toneOf(1, 0.5)));
    PeakFile peaks;
    peaks.setDescription(QStringLiteral("Cart 00042 : Weather jingle"));
    QString name;
    ASSERT_EQ(peaks.Scan(audio, name, true), 0) << peaks.LastError().toStdString();
    EXPECT_EQ(name, PeakFile::PeakFileName(audio));
    EXPECT_EQ(name, folder.filePath("Peakfiles/00042.ppk"));
    EXPECT_TRUE(QFileInfo::exists(name));
    PeakFile loaded;
    ASSERT_TRUE(loaded.Load(audio));
    EXPECT_EQ(loaded.Description(), QStringLiteral("Cart 00042 : Weather jingle"));
    EXPECT_EQ(loaded.TotalLength(), 100);

    // A named peak file is written where asked; a missing audio file fails.
    QString named = folder.filePath("elsewhere.ppk");
    EXPECT_EQ(peaks.Scan(audio, named, true), 0);
    EXPECT_EQ(named, folder.filePath("elsewhere.ppk"));
    EXPECT_TRUE(QFileInfo::exists(named));
    QString none;
    EXPECT_NE(peaks.Scan(folder.filePath("missing.wav"), none, true), 0);
    EXPECT_FALSE(peaks.LastError().isEmpty());
    EXPECT_TRUE(none.isEmpty());
}
