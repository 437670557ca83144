// The CD source over a BIN/CUE disc image named as the machine's CD drive:
// the track page's rows, and the rip run into carts with their origin and
// the directory's event log entries, without a converter for the store's own
// WAV format, with normalising, a data track refused before its cart is
// touched, Cancel during a read, and every format written while the track is
// read, with its progress line.
#include "CdRun.h"

#include "utility/TimeText.h"

#include "audiofile/AudioFile.h"
#include "cd/CdGrabber.h"
#include "wizard/uWizard.h"

#include <QLabel>
#include <QProgressBar>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

using importwizardtest::CdRun;

TEST(CdScan, ListsTheDiscsTracks)
{
    CdRun run;
    ASSERT_TRUE(run.ok);
    run.display(1, {}, {}, [&](desk::frmImportAudio &wizard) {
        EXPECT_EQ(wizard.ctlWizard->CurrentPage()->PageNumber, 3);
        ASSERT_EQ(wizard.tracks.RowCount(), 3);
        const double seconds[] = {2, 3, 2};
        for (int t = 1; t <= 3; ++t) {
            QTreeWidgetItem *row = wizard.tracks.Row("CD" + QString::number(t));
            ASSERT_TRUE(row) << t;
            EXPECT_EQ(wizard.tracks.SubItem(row, "TRACK"), QString("0%1").arg(t));
            EXPECT_EQ(wizard.tracks.SubItem(row, "TITLE"), QString("Track %1").arg(t));
            EXPECT_EQ(wizard.tracks.SubItem(row, "LENGTH"), ql::formatSeconds(seconds[t - 1], ql::tsCartLength));
            // The third track holds data, so it is listed like the others but starts unticked.
            EXPECT_EQ(desk::importwizard::KeyedList::Ticked(row), t != 3);
        }
        EXPECT_EQ(wizard.tracks.Row("CD3")->toolTip(0), "Data ");
        EXPECT_TRUE(wizard.lvwCDTracks->isEnabled());
        // The CDDB disc id. With the usual lead-in of 2 seconds the tracks start at seconds 2, 4
        // and 7, whose digits add up to 13, hex 0d; 0007 is the playing time of 2 + 3 + 2 seconds
        // and 03 the number of tracks.
        EXPECT_EQ(wizard.strDiscID, "0d000703");
    });
}

// Tracks 1 and 2 go to carts 100 and 101, once as read and once normalised; length, origin and log
// entries must come out the same both ways.
TEST(CdRip, TracksIntoCartsWithTheirOrigin)
{
    for (const bool normalise : {false, true}) {
        SCOPED_TRACE(normalise ? "normalised" : "as read");
        CdRun run;
        ASSERT_TRUE(run.ok);
        run.display(1, {}, {}, [&](desk::frmImportAudio &wizard) {
            CdRun::choose(wizard, {1, 2}, "100");
            // Has to come after choose(), which clears this box. The summary is built by then, so
            // the rip takes the setting from the box when it runs.
            wizard.chkNormalise->setChecked(normalise);
            EXPECT_TRUE(wizard.RipCDTracks()) << wizard.txtResults->toPlainText().toStdString();
            // The converter is made for normalising; without it the track already has the store's
            // WAV format and clsCompress stays empty.
            EXPECT_EQ(bool(wizard.clsCompress), normalise);
            EXPECT_EQ(wizard.txtResults->toPlainText().contains("Processing '"), normalise);
            // A ripped track loses its tick, so what is still ticked is what is left to do.
            EXPECT_FALSE(wizard.tracks.AnyTicked());
            EXPECT_EQ(wizard.lImportedCount, 2);
        });
        const double seconds[] = {2, 3};
        for (int t = 1; t <= 2; ++t) {
            const auto item = run.item(QString::number(99 + t));
            // The tolerance of 0.02 seconds is a little more than one CD frame of 1/75 second.
            EXPECT_NEAR(item->AudioFileLength(), seconds[t - 1], 0.02) << t;
            EXPECT_EQ(item->AudioFormat()->SampleRate(), 44100);
            EXPECT_EQ(item->OriginalSource(), QString("CD:0d000703-00%1").arg(t));
            EXPECT_EQ(item->Title(), QString("Track %1").arg(t));
        }
        const auto imports = run.logged("Import CD Track");
        ASSERT_EQ(imports.size(), 2);
        for (int t = 1; t <= 2; ++t) {
            // For t = 1 this gives "CD Track : 01 '(Track 1') into Cart 00100": the cart number is
            // padded to five digits, and the order of quote and bracket is part of the logged
            // text.
            EXPECT_EQ(imports[t - 1].Notes,
                      QString("CD Track : 0%1 '(Track %1') into Cart %2").arg(t).arg(99 + t, 5, 10, QLatin1Char('0')));
            EXPECT_EQ(imports[t - 1].Result, 1);
        }
        EXPECT_TRUE(run.strayFiles().isEmpty()) << run.strayFiles().join(' ').toStdString();
    }
}

// The track's kind has to be checked before the cart is cleared, or an overwrite that cannot
// succeed would destroy the audio already in cart 200.
TEST(CdRip, ADataTrackStopsTheRunBeforeItsCartIsTouched)
{
    CdRun run;
    ASSERT_TRUE(run.ok);
    ASSERT_TRUE(run.fill("200"));
    const QString audio = run.store->AudioFileOf("200");
    run.display(1, {}, {}, [&](desk::frmImportAudio &wizard) {
        CdRun::choose(wizard, {3}, "200");
        wizard.chkOverwriteHDItems->setChecked(true);
        // choose() built the summary before overwriting was allowed, so it is built again with the
        // box ticked.
        ASSERT_TRUE(wizard.BuildSummary(false));
        EXPECT_FALSE(wizard.RipCDTracks());
    });
    // A length of 0 or more means that the cart has audio; the cancelled cart in the next test has
    // a negative one.
    EXPECT_GE(run.item("200")->AudioFileLength(), 0);
    EXPECT_TRUE(QFile::exists(audio));
    const QStringList shown = run.messages();
    ASSERT_GE(shown.size(), 2);
    // Other messages may come before these two, so they are counted from the end: the track's
    // reason, then the run's closing remark.
    EXPECT_EQ(shown[shown.size() - 2], "Track #03 is a data track and cannot be Ripped!");
    EXPECT_EQ(shown.last(), "Some tracks were not ripped");
}

TEST(CdRip, CancelDuringASecondReadKeepsTheFirstAndLeavesNothingBehind)
{
    CdRun run;
    ASSERT_TRUE(run.ok);
    run.display(1, {}, {}, [&](desk::frmImportAudio &wizard) {
        CdRun::choose(wizard, {1, 2}, "300");
        // The slot runs at once, inside the read that moved the bar. The conditions wait for the
        // second item, leave out 0 and 100 so that Cancel lands in mid-read, and keep it from
        // being pressed again once a stop is requested.
        QObject::connect(wizard.prgCurrent, &QProgressBar::valueChanged, &wizard, [&wizard](int value) {
            if (wizard.lCurrentItem == 2 && value > 0 && value < 100 && !wizard.bStopRequested)
                wizard.ctlWizard_CancelClicked();
        });
        EXPECT_FALSE(wizard.RipCDTracks());
        // The track was not imported, so its tick stays.
        EXPECT_TRUE(desk::importwizard::KeyedList::Ticked(wizard.tracks.Row("CD2")));
    });
    EXPECT_GE(run.item("300")->AudioFileLength(), 0);
    EXPECT_LT(run.item("301")->AudioFileLength(), 0);
    EXPECT_TRUE(run.strayFiles().isEmpty()) << run.strayFiles().join(' ').toStdString();
}

TEST(CdRip, EveryFormatIsWrittenWhileTheTrackIsRead)
{
    struct Case {
        const char *format;
        // What the finished file itself has to report, which for some cases differs from the
        // disc's 44100 Hz stereo.
        int32_t type, rate, channels;
    };
    const Case cases[] = {
        {"type=4;rate=44100;channels=2;kbps=128", audiofile::aftMP3, 44100, 2},
        {"type=8;rate=44100;channels=2;kbps=128", audiofile::aftOGG, 44100, 2},
        {"type=32;rate=48000;channels=2;kbps=192", audiofile::aftMP2, 48000, 2},
        {"type=16;rate=44100;channels=2;kbps=128", audiofile::aftWMA, 44100, 2},
        {"type=2;rate=22050;channels=1;bits=16;tag=17", audiofile::aftWAV, 22050, 1},
        {"type=2;rate=48000;channels=2;bits=16;tag=1", audiofile::aftWAV, 48000, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        CdRun run;
        ASSERT_TRUE(run.ok);
        audiofile::AudioFormat format;
        ASSERT_TRUE(format.setFormatString(c.format));
        // Replaces the WAV format that CdRun stored, before the page opens.
        ASSERT_TRUE(run.store->AudioSettings(QString())->setDarirarerFormat(format));
        run.display(1, {}, {}, [&](desk::frmImportAudio &wizard) {
            // Track 2 is the one of 3 seconds, the 3000 ms expected below.
            CdRun::choose(wizard, {2}, "400");
            wizard.chkCDAutoTop->setChecked(false);
            EXPECT_TRUE(wizard.RipCDTracks()) << wizard.txtResults->toPlainText().toStdString();
            // No converter is made even for 22050 Hz mono: rate, channels and encoding are dealt
            // with during the read. choose() has switched normalising off.
            EXPECT_FALSE(wizard.clsCompress);
        });
        const QString file = run.store->AudioFileOf("400");
        audiofile::AudioFile cart;
        ASSERT_EQ(cart.Open(file), 0) << file.toStdString();
        EXPECT_EQ(audiofile::typeExtension(c.type), QFileInfo(file).suffix().toLower());
        EXPECT_EQ(cart.SampleRate(), c.rate);
        EXPECT_EQ(cart.Channels(), c.channels);
        // Encoders may pad the last frame.
        EXPECT_NEAR(cart.LengthInMs(), 3000, 150);
        EXPECT_EQ(run.item("400")->OriginalSource(), "CD:0d000703-002");
        // The cart's file and nothing else of the rip.
        const QStringList audio =
            QDir(QFileInfo(file).path()).entryList({"*.wav", "*.mp3", "*.ogg", "*.wma", "*.mp2", "*.tmp"}, QDir::Files);
        EXPECT_EQ(audio, QStringList{QFileInfo(file).fileName()});
    }
}

// The handler is called by hand, so that percentages outside 0 to 100 can be tried as well.
TEST(CdRip, ProgressSaysHowFarTheTrackIsRead)
{
    CdRun run;
    ASSERT_TRUE(run.ok);
    run.display(1, {}, {}, [&](desk::frmImportAudio &wizard) {
        // The index counts from 0: 1 is the second track, whose 3 seconds appear in the texts
        // below.
        ASSERT_TRUE(wizard.cdGrabber->SelectTrack(1));
        wizard.lblCurrentStatus->setText("Before");
        // Not ripping: nothing moves.
        wizard.cdGrabber_OperationProgress(50);
        EXPECT_EQ(wizard.lblCurrentStatus->text(), "Before");
        // From here the page is in the state of a rip that reads the second of two items.
        wizard.bRippingTrack = true;
        wizard.lItemCount = 2;
        wizard.lCurrentItem = 2;
        // With one of two items done the total starts at 50, and a full read adds 20 of the item's
        // 50 points: half read gives 50 + 10 = 60. Percentages are clamped, so 150 counts as 100
        // and -5 as 0. Half of 3 seconds is 1.5, shown cut down as 0:01.
        const struct {
            int32_t percent, shown;
            const char *text;
            int overall;
        } cases[] = {{50, 50, "Ripping 0:01 / 0:03", 60},
                     {150, 100, "Ripping 0:03 / 0:03", 70},
                     {-5, 0, "Ripping 0:00 / 0:03", 50}};
        for (const auto &c : cases) {
            wizard.cdGrabber_OperationProgress(c.percent);
            EXPECT_EQ(wizard.prgCurrent->value(), c.shown) << c.percent;
            EXPECT_EQ(wizard.lblCurrentStatus->text(), c.text) << c.percent;
            EXPECT_EQ(wizard.prgOverall->value(), c.overall) << c.percent;
        }
        // Set by hand above, so no rip will clear it before the page closes.
        wizard.bRippingTrack = false;
    });
}

} // namespace
