// The CD grabber over a BIN/CUE disc image made by the test: two audio
// tracks of 2 and 3 seconds and a data track; the table of contents, the
// audio read back sample for sample, a stop, a changed image and a missing
// one.
#include "DiscImage.h"

#include "cd/CdGrabber.h"

#include <QCoreApplication>
#include <QFile>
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
