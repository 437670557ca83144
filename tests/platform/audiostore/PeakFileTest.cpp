// Peak files: built from a tone with their scan events in order, read back
// the same, kept beside the audio, and refused when missing or damaged.

#include "audiostore/PeakFile.h"

#include "audio/AudioFixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using audiostore::PeakFile;

namespace {

// The scan events as text, in order.
QStringList scanEvents(PeakFile &peaks, const std::function<void()> &work)
{
    QStringList events;
    QObject::connect(&peaks, &PeakFile::ScanAudioStart, [&](const QString &name) { events << "start " + name; });
    QObject::connect(&peaks, &PeakFile::ScanAudioProgress,
                     [&](int16_t percent) { events << QStringLiteral("progress %1").arg(percent); });
    QObject::connect(&peaks, &PeakFile::ScanAudioEnd, [&] { events << QStringLiteral("end"); });
    work();
    QObject::disconnect(&peaks, nullptr, nullptr, nullptr);
    return events;
}

} // namespace

TEST(PeakFile, ATonesPeaksAreBuiltAndReadBackTheSame)
{
    QTemporaryDir folder;
    const QString audio = folder.filePath("05000.wav");
    audiotest::Tone tone;
    tone.frames = 2 * 44100;
    tone.amplitude = 0.5;
    ASSERT_TRUE(audiotest::writeWav(audio, tone));

    PeakFile built;
    const QStringList events = scanEvents(built, [&] { ASSERT_TRUE(built.BuildPeakFile(audio, QString(), 0)); });
    ASSERT_GE(events.size(), 3);
    EXPECT_EQ(events.first(), QStringLiteral("start 05000.wav"));
    EXPECT_EQ(events[events.size() - 2], QStringLiteral("progress 100"));
    EXPECT_EQ(events.last(), QStringLiteral("end"));
    for (qsizetype i = 1; i + 1 < events.size(); ++i)
        EXPECT_TRUE(events[i].startsWith(QStringLiteral("progress "))) << events[i].toStdString();

    EXPECT_EQ(PeakFile::PeakFileName(audio), folder.filePath("Peakfiles/05000.ppk"));
    EXPECT_TRUE(QFileInfo::exists(PeakFile::PeakFileName(audio)));
    EXPECT_EQ(built.TotalLength(), 200);
    EXPECT_EQ(built.Channels(), 2);
    EXPECT_EQ(built.Blocks(), (2 * 44100 + 255) / 256);
    // A 440 Hz tone fills every whole block from about -half to +half scale.
    const int16_t half = int16_t(0.5 * 32767);
    for (const int64_t block : {int64_t(0), int64_t(100), built.Blocks() - 2})
        for (int channel = 0; channel < 2; ++channel) {
            EXPECT_NEAR(built.Highest(block, channel), half, half / 50) << block;
            EXPECT_NEAR(built.Lowest(block, channel), -half, half / 50) << block;
        }

    PeakFile loaded;
    EXPECT_TRUE(scanEvents(loaded, [&] { ASSERT_TRUE(loaded.Load(audio)); }).isEmpty()); // read, not scanned
    EXPECT_EQ(loaded.Peaks(), built.Peaks());
    EXPECT_EQ(loaded.TotalLength(), 200);
    EXPECT_EQ(loaded.SampleRate(), 44100);
    EXPECT_EQ(loaded.Description(), QStringLiteral("05000.wav"));
}

TEST(PeakFile, MissingOrDamagedFilesGiveTheirError)
{
    QTemporaryDir folder;
    const QString audio = folder.filePath("1.wav");
    PeakFile peaks;
    EXPECT_FALSE(peaks.BuildPeakFile(audio));
    EXPECT_TRUE(peaks.LastError().contains(QStringLiteral("does not exist"))) << peaks.LastError().toStdString();
    EXPECT_FALSE(peaks.Load(audio));
    EXPECT_FALSE(peaks.LastError().isEmpty());
    EXPECT_EQ(peaks.TotalLength(), 0);

    // Asked to, a missing peak file is built on loading.
    audiotest::Tone tone;
    tone.frames = 44100 / 2;
    tone.channels = 1;
    ASSERT_TRUE(audiotest::writeWav(audio, tone));
    EXPECT_FALSE(peaks.Load(audio, false));
    ASSERT_TRUE(peaks.Load(audio, true)) << peaks.LastError().toStdString();
    EXPECT_EQ(peaks.TotalLength(), 50);
    EXPECT_EQ(peaks.Channels(), 1);

    // A damaged peak file is refused without reading past its end, then
    // built again when asked.
    const QString peakFile = PeakFile::PeakFileName(audio);
    QByteArray bytes = audiotest::readBytes(peakFile);
    for (const qsizetype cut : {qsizetype(3), qsizetype(20), bytes.size() - 1}) {
        ASSERT_TRUE(audiotest::writeBytes(peakFile, bytes.left(cut)));
        EXPECT_FALSE(peaks.Load(audio)) << cut;
        EXPECT_TRUE(peaks.LastError().contains(QStringLiteral("damaged"))) << cut;
    }
    QByteArray huge = bytes;
    huge[12] = char(0xFF); // frames far beyond what the file holds
    huge[19] = char(0x7F);
    ASSERT_TRUE(audiotest::writeBytes(peakFile, huge));
    EXPECT_FALSE(peaks.Load(audio));
    ASSERT_TRUE(peaks.Load(audio, true));
    EXPECT_EQ(peaks.TotalLength(), 50);
}
