// The play position and the selection in seconds in every display mode, go
// to start and end, and fast forward and rewind with their repeat.
#include "VelourEditPlayRun.h"

#include "audiostore/PeakFile.h"
#include "waveform/uWaveform.h"

#include <QTimer>

using namespace velouredittest;
using Surface = controls::AudioEditor2;
using Player = playout::uVelourPlayer4;

namespace {

// Moves the play position and the selection in seconds and reads them back in the full editor, the
// waveform view and the preview. The full editor keeps them as samples in ctlEditor's cursor, the
// waveform view keeps its selection in ctlWaveForm, and the window's own getters give seconds
// whichever is in use. Holding a seek button is played out as a mouse-down, which jumps once and
// starts tmrSeekRepeat, then timer ticks, then a mouse-up that stops the timer. The mouse-up must
// come before the next case, or the repeat would go on moving the position.
class VelourEditSeekTest : public VelourEditPlayRun {};

} // namespace

TEST_F(VelourEditSeekTest, SeekingMovesWithinTheAudioAndOnlyWhileStoppedOrPlaying)
{
    desk::frmVelourEdit *editor = fullEditor(10);
    ASSERT_TRUE(editor);
    struct Case {
        const char *name;
        float from;
        bool forward;
        float amount;
        float to;
    };
    // The last two cases would land outside the 10 s of audio and are held at its ends: 9 + 5 = 14
    // becomes 10, and 1 - 5 = -4 becomes 0. A negative amount is ignored rather than reversed, so
    // going back by -1 from 2 stays at 2 and does not reach 3.
    for (const Case &c : {Case{"forward", 2, true, 1.5f, 3.5f}, Case{"back", 2, false, 0.5f, 1.5f},
                          Case{"zero", 2, true, 0, 2}, Case{"negative", 2, false, -1, 2},
                          Case{"past the end", 9, true, 5, 10}, Case{"before the start", 1, false, 5, 0}}) {
        editor->SeekPosition(c.from);
        c.forward ? editor->SeekForward(c.amount) : editor->SeekBackward(c.amount);
        EXPECT_NEAR(editor->CurrentPosition(), c.to, 0.001) << c.name;
    }

    // Playing: play goes on from the new position. Paused: nothing moves.
    editor->SeekPosition(1);
    editor->PlayAudio();
    ASSERT_EQ(editor->ctlEditor->State(), Surface::esPlaying);
    editor->SeekForward(4);
    EXPECT_EQ(editor->ctlEditor->State(), Surface::esPlaying);
    // 1 + 4 = 5, with a wider tolerance than in the stopped cases because play may move on before
    // the position is read.
    EXPECT_NEAR(editor->CurrentPosition(), 5, 0.02);
    editor->PauseOrResume();
    ASSERT_EQ(editor->ctlEditor->State(), Surface::esPaused);
    const float paused = editor->CurrentPosition();
    editor->SeekForward(2);
    editor->SeekBackward(2);
    EXPECT_FLOAT_EQ(editor->CurrentPosition(), paused);
    editor->hovStop_Click();

    // SeekPosition holds the position within the audio and drops the selection.
    editor->SetSelection(1, 2);
    // Makes sure there is a selection to lose; otherwise the check after the seek would pass
    // without proving anything.
    ASSERT_TRUE(editor->ctlEditor->Cursor().HasSelection());
    editor->SeekPosition(12.5f);
    EXPECT_NEAR(editor->CurrentPosition(), 10, 0.001);
    EXPECT_FALSE(editor->ctlEditor->Cursor().HasSelection());

    // Go to start and end.
    editor->hovSeekStart_Click();
    EXPECT_EQ(editor->ctlEditor->Cursor().Position(), 0);
    // The view has to go back with the position, so that the start of the audio is in sight.
    EXPECT_EQ(editor->ctlEditor->Cursor().ViewStart(), 0);
    editor->hovSeekEnd_Click();
    EXPECT_EQ(editor->ctlEditor->Cursor().Position(), editor->ctlEditor->Cursor().AudioLength());
}

TEST_F(VelourEditSeekTest, TheSelectionReadsTheSameInEveryMode)
{
    desk::frmVelourEdit *editor = fullEditor(10);
    ASSERT_TRUE(editor);
    // An end before the start makes no selection at all; the two are not swapped.
    editor->SetSelection(3, 2);
    EXPECT_FALSE(editor->ctlEditor->Cursor().HasSelection());
    editor->SetSelection(2, 3.5f);
    EXPECT_NEAR(editor->GetSelectionStart(), 2, 0.001);
    EXPECT_NEAR(editor->GetSelectionEnd(), 3.5, 0.001);
    editor->SeekPosition(4.25f);
    EXPECT_NEAR(editor->CurrentPosition(), 4.25, 0.001);

    // The waveform view over the preview player.
    ASSERT_TRUE(preview(10));
    // The peaks are loaded from the very file the player has open, so the waveform and the player
    // cover the same ten seconds. The lines below keep using the editor pointer from the start of
    // the test, so they count on preview working in that same window.
    auto peaks = std::make_shared<audiostore::PeakFile>();
    ASSERT_TRUE(peaks->Load(editor->ctlVelourPlayer->FileName(), true));
    editor->ctlWaveForm->AttachPeakFile(peaks, true);
    editor->setEditorMode(desk::emWaveformView);
    editor->SetSelection(2, 3);
    EXPECT_NEAR(editor->ctlWaveForm->SelectionStart(), 2, 0.01);
    // The waveform holds a start and a length, not an end: 2 to 3 s is kept as 2 and 1, and
    // GetSelectionEnd gives 3 again.
    EXPECT_NEAR(editor->ctlWaveForm->SelectionLength(), 1, 0.01);
    EXPECT_NEAR(editor->GetSelectionStart(), 2, 0.01);
    EXPECT_NEAR(editor->GetSelectionEnd(), 3, 0.01);
    editor->SeekPosition(12.5f);
    EXPECT_NEAR(editor->CurrentPosition(), 10, 0.01);

    // The preview: no selection; no file, no position.
    editor->setEditorMode(desk::emPreviewPlayer);
    EXPECT_EQ(editor->GetSelectionStart(), 0);
    EXPECT_EQ(editor->GetSelectionEnd(), 0);
    editor->SeekPosition(3);
    EXPECT_NEAR(editor->CurrentPosition(), 3, 0.01);
    editor->ctlVelourPlayer->CloseFile();
    EXPECT_EQ(editor->CurrentPosition(), 0);
}

TEST_F(VelourEditSeekTest, HoldingFastForwardJumpsAtOnceThenRepeatsASecond)
{
    // 30 s leaves room on both sides, so no jump or tick in the cases is cut short by an end of
    // the audio.
    desk::frmVelourEdit *editor = fullEditor(30);
    ASSERT_TRUE(editor);
    struct Case {
        const char *name;
        bool forward;
        Qt::KeyboardModifiers keys;
        float from, first;
    };
    // The first jump depends on the keys: 5 s with Shift, 0.25 s with Ctrl, 1 s with neither, and
    // Shift decides when both are down.
    for (const Case &c : {Case{"shift", true, Qt::ShiftModifier, 0, 5},
                          Case{"ctrl", true, Qt::ControlModifier, 0, 0.25f},
                          Case{"shift wins", true, Qt::ShiftModifier | Qt::ControlModifier, 0, 5},
                          Case{"plain rewind", false, Qt::NoModifier, 20, 19}}) {
        editor->SeekPosition(c.from);
        if (c.forward)
            editor->hovFastForward_MouseDown(1, int(c.keys), 0, 0);
        else
            editor->hovRewind_MouseDown(1, int(c.keys), 0, 0);
        EXPECT_NEAR(editor->CurrentPosition(), c.first, 0.001) << c.name;
        EXPECT_EQ(editor->SelectedTiming(), 1) << c.name;
        EXPECT_TRUE(editor->tmrSeekRepeat->isActive()) << c.name;
        EXPECT_EQ(editor->tmrSeekRepeat->interval(), 250) << c.name;
        // Every tick moves a second, whatever was held at the press.
        editor->tmrSeekRepeat_Timer();
        editor->tmrSeekRepeat_Timer();
        // The first wait is 250 ms, so a short click gives one jump only; once a tick has come the
        // interval drops to 100 ms.
        EXPECT_EQ(editor->tmrSeekRepeat->interval(), 100) << c.name;
        // The test runs no event loop between the press and this check, so only the two calls
        // above count: Shift goes 0, 5, 7 and the plain rewind 20, 19, 17.
        EXPECT_NEAR(editor->CurrentPosition(), c.first + (c.forward ? 2 : -2), 0.001) << c.name;
        c.forward ? editor->hovFastForward_MouseUp() : editor->hovRewind_MouseUp();
        EXPECT_FALSE(editor->tmrSeekRepeat->isActive()) << c.name;
    }
    // The timer's own ticks repeat too: after 250 ms, then every 100 ms.
    editor->SeekPosition(0);
    editor->hovFastForward_MouseDown(1, 0, 0, 0);
    // The press moves to 1 s, and ticks due at about 250, 350 and 450 ms would bring it to 4. The
    // limits of 2 and 5 allow for late ticks and for one more if the wait runs over.
    QTest::qWait(520);
    editor->hovFastForward_MouseUp();
    EXPECT_GE(editor->CurrentPosition(), 2 - 0.001);
    EXPECT_LE(editor->CurrentPosition(), 5 + 0.001);
}
