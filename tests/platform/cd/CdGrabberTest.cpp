// The CD grabber over a BIN/CUE disc image made by the test: two audio
// tracks of 2 and 3 seconds and a data track; the table of contents, the
// audio read back sample for sample, a stop, a changed image and a missing
// one.
#include "DiscImage.h"

#include "cd/CdGrabber.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using cdtest::kCue;
using cdtest::kFrame;
using cdtest::writeFile;

class CdGrabberTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_bin = cdtest::discBin();
        ASSERT_EQ(cdtest::writeDiscImage(m_dir.path()), cue());
        grabber.setDevice(cue());
    }
    QString cue() const { return m_dir.filePath("disc.cue"); }

    QTemporaryDir m_dir;
    QByteArray m_bin;
    cd::CdGrabber grabber;
};

TEST_F(CdGrabberTest, ReadsTheTableOfContents)
{
    ASSERT_TRUE(grabber.OpenDrive()) << grabber.LastError().toStdString();
    EXPECT_TRUE(grabber.MediaPresent());
    ASSERT_EQ(grabber.TrackCount(), 3);
    const struct {
        int blocks;
        bool data;
    } tracks[] = {{150, false}, {225, false}, {150, true}};
    for (int t = 0; t < 3; ++t) {
        ASSERT_TRUE(grabber.SelectTrack(t));
        EXPECT_EQ(grabber.TrackBlocks(), tracks[t].blocks) << t;
        EXPECT_EQ(grabber.IsDataTrack(), tracks[t].data) << t;
    }
    EXPECT_EQ(grabber.Toc().trackStarts, QList<int32_t>({150, 300, 525}));
    EXPECT_EQ(grabber.Toc().leadOut, 675);
    EXPECT_FALSE(grabber.SelectTrack(3));
}

TEST_F(CdGrabberTest, ReadsATrackSampleForSampleAndStops)
{
    ASSERT_TRUE(grabber.OpenDrive());
    ASSERT_TRUE(grabber.SelectTrack(1));
    QSignalSpy progress(&grabber, &cd::CdGrabber::OperationProgress);
    ASSERT_TRUE(grabber.StartRead());
    EXPECT_EQ(grabber.State(), cd::CdGrabber::gsReading);
    QByteArray audio, buffer;
    for (int n; (n = grabber.ReadBlocks(75, buffer)) > 0;)
        audio += buffer;
    grabber.EndRead();
    EXPECT_EQ(audio.size(), 225 * kFrame);
    EXPECT_TRUE(audio == m_bin.mid(150 * kFrame, 225 * kFrame));
    ASSERT_EQ(progress.size(), 3);
    EXPECT_EQ(progress.last().at(0).toInt(), 100);

    ASSERT_TRUE(grabber.StartRead());
    EXPECT_EQ(grabber.ReadBlocks(10, buffer), 10);
    grabber.StopOperation();
    EXPECT_EQ(grabber.ReadBlocks(10, buffer), 0);
    grabber.EndRead();
    EXPECT_EQ(grabber.State(), cd::CdGrabber::gsIdle);

    ASSERT_TRUE(grabber.SelectTrack(2));
    EXPECT_FALSE(grabber.StartRead());
}

// CD audio as a WAVE file: a fmt chunk, a chunk a reader must pass over, the data.
QByteArray waveFile(const QByteArray &samples)
{
    QByteArray fmt;
    QDataStream out(&fmt, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(1) << quint16(2) << quint32(44100) << quint32(44100 * 4) << quint16(4) << quint16(16);
    QByteArray body = "WAVE";
    const auto chunk = [&body](const char *id, const QByteArray &payload) {
        QByteArray size(4, '\0');
        qToLittleEndian<quint32>(quint32(payload.size()), size.data());
        body += QByteArray(id) + size + payload + (payload.size() % 2 ? QByteArray(1, '\0') : QByteArray());
    };
    chunk("fmt ", fmt);
    chunk("LIST", "odd");
    chunk("data", samples);
    QByteArray size(4, '\0');
    qToLittleEndian<quint32>(quint32(body.size()), size.data());
    return "RIFF" + size + body;
}

TEST_F(CdGrabberTest, ASheetWithAFilePerTrackLaysTheTracksEndToEnd)
{
    // Each file's INDEX counts from that file's start; a BINARY and a WAVE file.
    ASSERT_TRUE(writeFile(m_dir.filePath("one.bin"), m_bin.left(150 * kFrame)));
    ASSERT_TRUE(writeFile(m_dir.filePath("two.wav"), waveFile(m_bin.mid(150 * kFrame, 225 * kFrame))));
    ASSERT_TRUE(writeFile(cue(), "\xEF\xBB\xBF" "FILE \"one.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                 "FILE \"two.wav\" WAVE\n  TRACK 02 AUDIO\n    INDEX 00 00:00:00\n"
                                 "    INDEX 01 00:00:00\n"));
    ASSERT_TRUE(grabber.OpenDrive());
    ASSERT_EQ(grabber.TrackCount(), 2) << grabber.LastError().toStdString();
    EXPECT_EQ(grabber.Toc().trackStarts, QList<int32_t>({150, 300}));
    EXPECT_EQ(grabber.Toc().leadOut, 525);
    for (int t = 0; t < 2; ++t) {
        ASSERT_TRUE(grabber.SelectTrack(t));
        EXPECT_EQ(grabber.TrackBlocks(), t == 0 ? 150 : 225);
        ASSERT_TRUE(grabber.StartRead());
        QByteArray audio, buffer;
        for (int n; (n = grabber.ReadBlocks(64, buffer)) > 0;)
            audio += buffer;
        grabber.EndRead();
        EXPECT_TRUE(audio == (t == 0 ? m_bin.left(150 * kFrame) : m_bin.mid(150 * kFrame, 225 * kFrame))) << t;
    }
}

TEST_F(CdGrabberTest, AnImageShorterThanItsSheetEndsWithAClearError)
{
    // The sheet puts track 3 after the end of its file: no disc, and why.
    ASSERT_TRUE(writeFile(m_dir.filePath("disc.bin"), m_bin.left(5 * 75 * kFrame)));
    ASSERT_TRUE(grabber.OpenDrive());
    EXPECT_FALSE(grabber.MediaPresent());
    EXPECT_NE(grabber.LastError().indexOf("track 3 starts after the end of disc.bin"), -1)
        << grabber.LastError().toStdString();
    grabber.CloseDrive();

    // The file cut short while the track is read: the read ends at once, saying so.
    ASSERT_TRUE(writeFile(m_dir.filePath("disc.bin"), m_bin));
    ASSERT_TRUE(grabber.OpenDrive());
    ASSERT_TRUE(grabber.SelectTrack(1));
    ASSERT_TRUE(grabber.StartRead());
    QByteArray buffer;
    EXPECT_EQ(grabber.ReadBlocks(64, buffer), 64);
    QFile::resize(m_dir.filePath("disc.bin"), 250 * kFrame);
    QElapsedTimer clock;
    clock.start();
    int32_t read = 0;
    for (int n; (n = grabber.ReadBlocks(64, buffer)) > 0;)
        read += n;
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_LT(read, 225 - 64);
    EXPECT_NE(grabber.LastError().indexOf("ends before track 2 does"), -1) << grabber.LastError().toStdString();
    grabber.EndRead();
}

TEST_F(CdGrabberTest, SheetsThatCannotBeADiscAreRefusedSayingWhy)
{
    const struct {
        const char *sheet;
        const char *reason;
    } cases[] = {
        {"FILE \"disc.bin\" BINARY\n TRACK 01 AUDIO\n INDEX 01 00:02:00\n TRACK 02 AUDIO\n INDEX 01 00:01:00\n",
         "track 2 starts before track 1 ends"},
        {"FILE \"disc.bin\" BINARY\n TRACK 02 AUDIO\n INDEX 01 00:00:00\n TRACK 01 AUDIO\n INDEX 01 00:01:00\n",
         "not in order"},
        {"TRACK 01 AUDIO\n INDEX 01 00:00:00\n", "before any file"},
        {"FILE \"disc.bin\" BINARY\n TRACK 01 AUDIO\n", "no INDEX 01"},
        {"FILE \"none.bin\" BINARY\n TRACK 01 AUDIO\n INDEX 01 00:00:00\n", "none.bin cannot be opened"},
        {"FILE \"disc.bin\" MP3\n TRACK 01 AUDIO\n INDEX 01 00:00:00\n", "type MP3"},
        {"FILE \"disc.bin\" WAVE\n TRACK 01 AUDIO\n INDEX 01 00:00:00\n", "no WAVE file"},
        {"FILE \"disc.bin\" BINARY\n TRACK 01 AUDIO\n INDEX 01 00:61:00\n", "is no time"},
        {"", "no tracks"},
        {"\xEF\xBB\xBFTRACK 01 AUDIO\n", "before any file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sheet);
        ASSERT_TRUE(writeFile(cue(), c.sheet));
        ASSERT_TRUE(grabber.OpenDrive());
        EXPECT_FALSE(grabber.MediaPresent());
        EXPECT_NE(grabber.LastError().indexOf(c.reason), -1) << grabber.LastError().toStdString();
        grabber.CloseDrive();
    }
}

TEST_F(CdGrabberTest, AChangedImageIsANewDiscAndAMissingOneNoDrive)
{
    ASSERT_TRUE(grabber.OpenDrive());
    QSignalSpy changes(&grabber, &cd::CdGrabber::MediaChange);
    QThread::msleep(1100);
    ASSERT_TRUE(writeFile(cue(), QByteArray(kCue).left(QByteArray(kCue).indexOf("  TRACK 03"))));
    for (int i = 0; i < 30 && changes.isEmpty(); ++i)
        changes.wait(100);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(grabber.TrackCount(), 2);

    cd::CdGrabber missing;
    missing.setDevice(m_dir.filePath("none.cue"));
    EXPECT_FALSE(missing.OpenDrive());
    EXPECT_FALSE(missing.MediaPresent());
    EXPECT_FALSE(missing.LastError().isEmpty());
}

} // namespace
