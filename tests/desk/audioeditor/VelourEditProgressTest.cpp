// The audio editor window's progress panel, its play-position read-out and
// building a cart's preview waveform.
#include "VelourEditRun.h"

#include "audiostore/PeakFile.h"
#include "copy/cCopyAudioFileNCT.h"
#include "hoverbutton/uHoverButton.h"
#include "playout/AudioDevice.h"
#include "playout/uVelourPlayer4.h"
#include "waveform/uWaveform.h"

#include <QLabel>
#include <QProgressBar>

using namespace velouredittest;

namespace {

// Feeds positions, copy events and scans to the editor window and reads the captions, bars and
// waveform it shows. The first test needs no audio at all: it emits the copy object's signals
// itself and sets the cart's points by hand. The second plays short files into the preview bar,
// the third scans a real cart. The second switches the process to null devices, so the tear-down
// switches back, after the window has gone.
class VelourEditProgressTest : public VelourEditRun {
protected:
    void TearDown() override
    {
        VelourEditRun::TearDown();
        playout::AudioDevice::setNullOnly(false);
    }
};

} // namespace

TEST_F(VelourEditProgressTest, ProgressPanelAndPositionPart)
{
    desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
    ASSERT_TRUE(editor);
    // An empty description gives the standard caption; captions begin with a space.
    editor->ShowProgress({});
    EXPECT_EQ(editor->findChild<QLabel *>(QStringLiteral("lblProgressDesc"))->text(), QStringLiteral(" Updating"));
    EXPECT_FALSE(editor->pnlProgress->isHidden());
    editor->HideProgress();
    EXPECT_TRUE(editor->pnlProgress->isHidden());

    // A copy object's events: its description, " (Scan)" for a scan, and
    // "Updating" left up when the copy ends.
    auto copy = std::make_shared<cCopyAudioFileNCT>();
    copy->setCopyDescription(QStringLiteral("Export Clip"));
    // Handing the object over connects its signals to the panel, so emitting them drives the
    // display without any copying.
    editor->setCopyAudio(copy);
    const auto *caption = editor->findChild<QLabel *>(QStringLiteral("lblProgressDesc"));
    bool cancel = false;
    emit copy->ScanAudioStart(cancel);
    EXPECT_EQ(caption->text(), QStringLiteral(" Export Clip (Scan)"));
    emit copy->AddAudioStart(cancel);
    emit copy->AddAudioProgress(40, cancel);
    EXPECT_EQ(caption->text(), QStringLiteral(" Export Clip"));
    EXPECT_EQ(editor->findChild<QProgressBar *>(QStringLiteral("prgProgress"))->value(), 40);
    emit copy->AddAudioEnd();
    EXPECT_EQ(caption->text(), QStringLiteral(" Updating"));
    // The end of a copy does not hide the panel; that takes the separate HideProgress call below.
    EXPECT_FALSE(editor->pnlProgress->isHidden());
    editor->setCopyAudio(nullptr);
    editor->HideProgress();

    auto item = std::make_shared<audiostore::HDItem>();
    item->setIntroStart(10);
    item->setIntroEnd(20);
    item->setExtro(80);
    editor->mclsAudioInformation = item;
    struct Case {
        float position;
        const char *part;
        const char *text;
    };
    // A position equal to a point belongs to the part that begins there: 10 is already Intro, 20
    // is Main and 80 is Extro, shown as 1 minute 20.
    for (const Case c : {Case{5, "Pre-Intro", "00:00:05.00"}, Case{10, "Intro", "00:00:10.00"},
                         Case{20, "Main", "00:00:20.00"}, Case{80, "Extro", "00:01:20.00"}}) {
        editor->UpdatePositionPart(c.position, true);
        EXPECT_EQ(editor->lblAudioPart->text().toStdString(), c.part);
        EXPECT_EQ(editor->lblPosition->text().toStdString(), c.text);
    }
    // Within one part the colours are left alone.
    QPalette marked = editor->lblAudioPart->palette();
    // The last case ended in the extro, and 85 is still in it. A repaint would replace the cyan,
    // so finding it again shows that the colours are set on a change of part.
    marked.setColor(QPalette::WindowText, Qt::cyan);
    editor->lblAudioPart->setPalette(marked);
    editor->UpdatePositionPart(85, true);
    EXPECT_EQ(editor->lblAudioPart->palette().color(QPalette::WindowText), QColor(Qt::cyan));
    // Without a file in the preview player the waveform hides its position.
    EXPECT_EQ(editor->ctlWaveForm->PlayPosition(), -1);
}

TEST_F(VelourEditProgressTest, PreviewBarStaysAtTheStartForAPlayerWithoutLength)
{
    playout::AudioDevice::setNullOnly(true, true);
    desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
    ASSERT_TRUE(editor);
    struct Case {
        int64_t frames;
        float position;
        int value;
    };
    // The bar runs to 1000. In a file of 4 s, position 1 gives 250, and 9 lies past the end and is
    // held at 1000. A file without frames has no length to divide by, and the bar goes to 0.
    for (const Case c : {Case{44100 * 4, 1, 250}, Case{44100 * 4, 9, 1000}, Case{0, 5, 0}}) {
        const QString wav = run.root() + QStringLiteral("/len%1.wav").arg(c.frames);
        audiotest::Tone tone;
        tone.frames = c.frames;
        ASSERT_TRUE(audiotest::writeWav(wav, tone));
        editor->ctlVelourPlayer->CloseFile();
        editor->ctlVelourPlayer->OpenFile(wav);
        if (editor->ctlVelourPlayer->State() == playout::uVelourPlayer4::vsClosed)
            continue; // a file the player refuses has no bar to move
        // 123 is none of the expected values, so a bar that was not updated fails the check.
        editor->prgPlayProgress->setValue(123);
        editor->UpdatePositionPart(c.position, true);
        EXPECT_EQ(editor->prgPlayProgress->value(), c.value) << c.frames << " " << c.position;
    }
}

TEST_F(VelourEditProgressTest, ScanningBuildsTheWaveformOfARealCart)
{
    makeCart(QStringLiteral("9010"), QStringLiteral("Traffic Bed"));
    desk::frmVelourEdit *editor = open(QStringLiteral("9010"));
    ASSERT_TRUE(editor);
    auto missing = std::make_shared<audiostore::HDItem>();
    // Scanning a file that does not exist must leave the window as it was: still in the preview,
    // the no-waveform panel showing and the button ready for another try.
    missing->setFileName(run.root() + QStringLiteral("/gone.wav"));
    editor->mclsAudioInformation = missing;
    editor->setEditorMode(desk::emPreviewPlayer);
    editor->hovScanAudio_Click();
    EXPECT_EQ(editor->EditorMode(), desk::emPreviewPlayer);
    EXPECT_TRUE(editor->hovScanAudio->isEnabled());
    EXPECT_FALSE(editor->fraNoWaveform->isHidden());

    // The same window now gets the stored cart. A scan that succeeds changes the mode, swaps the
    // no-waveform panel for the waveform and hides its own button.
    editor->mclsAudioInformation = store()->GetHDItem(QStringLiteral("9010"));
    editor->hovScanAudio_Click();
    EXPECT_EQ(editor->EditorMode(), desk::emWaveformView);
    EXPECT_TRUE(editor->hovScanAudio->isHidden());
    EXPECT_FALSE(editor->ctlWaveForm->isHidden());
    EXPECT_TRUE(editor->fraNoWaveform->isHidden());
    ASSERT_TRUE(editor->ctlWaveForm->PeakData());
    EXPECT_EQ(editor->ctlWaveForm->PeakData()->TotalLength(), 200);
    EXPECT_TRUE(editor->windowTitle().endsWith(QStringLiteral(" - Preview")));
    // The scan has to take its progress panel down again once the waveform is built.
    EXPECT_TRUE(editor->pnlProgress->isHidden());
}
