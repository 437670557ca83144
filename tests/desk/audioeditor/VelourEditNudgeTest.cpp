// The timing panel's nudge and play buttons in the full editor on the
// stepped null device: steps by the keys held, the limits of the audio, the
// repeat while a button is held, auditioning from a point and selecting the
// section a point belongs to.
#include "VelourEditPlayRun.h"

#include "hoverbutton/uHoverButton.h"

#include <QTimer>

using namespace velouredittest;
using Surface = controls::AudioEditor2;

namespace {

// Presses the timing buttons of the editor window, mostly by calling their handlers, and reads the
// outcome back from the item, the play position, the highlight and the repeat timer. Each test
// opens the window with fullEditor and puts the points into a known state with arrange before it
// presses anything. The window and its item are shared by the cases of a loop, so what one case
// leaves behind would reach the next without that reset. Ticks of the repeat are given by calling
// the timer's handler, so the steps can be counted.
class VelourEditNudgeTest : public VelourEditPlayRun {
protected:
    // The timing points of the window's item, 2 intro start .. 7 extro.
    static float point(const desk::frmVelourEdit &editor, int index)
    {
        const auto &item = *editor.mclsAudioInformation;
        // Entries 0 and 1 are padding that lets the index be the button's own number. The order
        // has to match the one in arrange.
        const float points[] = {
            0, 0, item.IntroStart(), item.IntroMid(), item.IntroEnd(), item.HookStart(), item.HookEnd(), item.Extro()};
        return points[index];
    }
    // Points in order (one of them changed), shown in their fields, nothing
    // highlighted, repeating or edited.
    static void arrange(desk::frmVelourEdit &editor, int index = 0, float value = 0)
    {
        // The defaults ascend, so the intro (1 to 3) and the hook (4 to 5) are proper sections,
        // and the extro at 8 lies well before the end of a 20 second cart.
        float points[] = {0, 0, 1, 2, 3, 4, 5, 8};
        // Index 0 stands for no change, so a plain arrange(editor) keeps the defaults.
        if (index)
            points[index] = value;
        auto &item = *editor.mclsAudioInformation;
        item.setIntroStart(points[2]);
        item.setIntroMid(points[3]);
        item.setIntroEnd(points[4]);
        item.setHookStart(points[5]);
        item.setHookEnd(points[6]);
        item.setExtro(points[7]);
        editor.DisplayTimes(false);
        // 1 is outside the point numbers 2 to 7, so a SelectedTiming of 1 later means that no
        // point became highlighted.
        editor.HighlightTimingButtons(1);
        // A case may leave the repeat running, as the nudge cases never release their button.
        // Without the stop, the next case that expects an idle timer would fail.
        editor.tmrSeekRepeat->stop();
        // Comes last, so that an edit marked by the calls above is cleared as well.
        editor.ClearEdits();
    }
};

// These are bits of the handlers' shift argument and may be combined: Shift with Ctrl is 3.
constexpr int kShift = 1, kCtrl = 2;
constexpr int kLeft = 1, kRight = 2;

} // namespace

TEST_F(VelourEditNudgeTest, ANudgeStepsByTheKeysHeldWithinTheAudio)
{
    desk::frmVelourEdit *editor = fullEditor(20);
    ASSERT_TRUE(editor);
    struct Case {
        const char *name;
        int index;
        bool later;
        int button;
        int shift;
        float from;
        float to;
        bool moved; // and, for the left button, highlighted and repeating
    };
    // The plain step is 0.03 s, Shift doubles it to 0.06 and Ctrl halves it to 0.015; with both
    // held, Shift decides (3 becomes 2.94). A step over a limit is cut to it: 0.02 - 0.03 gives 0,
    // and 19.99 + 0.03 gives 20. A point already on the limit does not move, and then nothing is
    // marked as edited. The right button and the keyboard (button 0) move the point without
    // starting a repeat.
    const Case cases[] = {
        {"earlier at 0", 2, false, kLeft, 0, 0, 0, false},
        {"earlier at 0.02", 2, false, kLeft, 0, 0.02f, 0, true},
        {"later at the end", 7, true, kLeft, 0, 20, 20, false},
        {"later just before the end", 7, true, kLeft, 0, 19.99f, 20, true},
        {"Shift", 3, true, kLeft, kShift, 2, 2.06f, true},
        {"Shift with Ctrl", 4, false, kLeft, kShift | kCtrl, 3, 2.94f, true},
        // 4.015 at the field's hundredths.
        {"Ctrl", 5, true, kLeft, kCtrl, 4, 4.01f, true},
        {"plain", 6, false, kLeft, 0, 5, 4.97f, true},
        {"right button", 6, true, kRight, 0, 5, 5.03f, true},
        {"from the keyboard", 5, false, 0, 0, 4, 3.97f, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        arrange(*editor, c.index, c.from);
        // Showing the points in their fields must not have altered the start value, or the
        // difference measured below would not be the nudge's alone.
        ASSERT_FLOAT_EQ(point(*editor, c.index), c.from);
        if (c.later)
            editor->hovTimingNudgeRight_MouseDown(c.index, c.button, c.shift, 0, 0);
        else
            editor->hovTimingNudgeLeft_MouseDown(c.index, c.button, c.shift, 0, 0);
        EXPECT_NEAR(point(*editor, c.index), c.to, 1e-4);
        EXPECT_EQ(editor->bEdited, c.moved);
        // A nudge that moves the point takes the play position along with it; a refused one is not
        // held to any position here.
        if (c.moved)
            EXPECT_NEAR(editor->CurrentPosition(), c.to, 0.002);
        const bool armed = c.moved && c.button == kLeft;
        EXPECT_EQ(editor->tmrSeekRepeat->isActive(), armed);
        EXPECT_EQ(editor->SelectedTiming(), armed ? c.index : 1);
        // The first wait is 250 ms, longer than the 100 ms between later ticks, which the next
        // test checks.
        if (armed)
            EXPECT_EQ(editor->tmrSeekRepeat->interval(), 250);
    }
}

TEST_F(VelourEditNudgeTest, HoldingANudgeRepeatsThePlainStepUntilReleased)
{
    desk::frmVelourEdit *editor = fullEditor(20);
    ASSERT_TRUE(editor);
    arrange(*editor);
    // The press takes the Shift step, 4 to 4.06. The timer's handler receives no key state, and
    // its ticks add the plain 0.03: 4.09, then 4.12.
    editor->hovTimingNudgeRight_MouseDown(5, kLeft, kShift, 0, 0);
    EXPECT_NEAR(point(*editor, 5), 4.06, 1e-4);
    for (float expected : {4.09f, 4.12f}) {
        editor->tmrSeekRepeat_Timer();
        EXPECT_NEAR(point(*editor, 5), expected, 1e-4);
        EXPECT_EQ(editor->tmrSeekRepeat->interval(), 100);
    }
    // Any of the buttons' release ends the repeat.
    editor->hovTimingPlay_MouseUp(2, kLeft, 0, 0, 0);
    EXPECT_FALSE(editor->tmrSeekRepeat->isActive());

    // Held earlier on a point that reaches 0: the ticks go on without effect.
    arrange(*editor, 2, 0.03f);
    // The press itself uses up the 0.03, so the tick that follows finds the point at 0. A press
    // made at 0 would not have started the timer, but one already running is left on until the
    // release.
    editor->hovTimingNudgeLeft_MouseDown(2, kLeft, 0, 0, 0);
    editor->tmrSeekRepeat_Timer();
    EXPECT_FLOAT_EQ(point(*editor, 2), 0);
    EXPECT_TRUE(editor->tmrSeekRepeat->isActive());
    editor->hovTimingNudgeLeft_MouseUp(2, kLeft, 0, 0, 0);
    EXPECT_FALSE(editor->tmrSeekRepeat->isActive());
}

TEST_F(VelourEditNudgeTest, PlayStartsAtThePointAndTheExtroFromBeforeIt)
{
    desk::frmVelourEdit *editor = fullEditor(40);
    ASSERT_TRUE(editor);
    auto &item = *editor->mclsAudioInformation;
    struct Case {
        const char *name;
        int index;
        float length; // the item's length and audio end
        float extro;
        float start;
    };
    // An extro within a tenth of a second of the audio's end is played from 15 s before it: 40
    // gives 25 and 39.95 gives 24.95. One further from the end gets a 2 s run-up, so 10 gives 8.
    // The start never falls below 0: 12 - 15 becomes 0.
    const Case cases[] = {
        {"hook start", 5, 40, 40, 4},
        {"extro at the end", 7, 40, 40, 25},
        {"extro within a tenth of the end", 7, 40, 39.95f, 24.95f},
        {"extro 30 s before the end", 7, 40, 10, 8},
        {"extro at the end of a short cart", 7, 12, 12, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        arrange(*editor);
        // Length and audio end are changed on the item alone; the surface keeps its 40 s of tone
        // even for the 12 s cart.
        item.setLength(c.length);
        item.setAudioEnd(c.length);
        item.setExtro(c.extro);
        // The case before ends with PlayMode at 2, so the mode is set back first; otherwise the
        // check below could pass without the press having done anything.
        editor->SetPlayModeImage(1);
        editor->hovTimingPlay_MouseDown(c.index, kLeft, 0, 0, 0);
        EXPECT_EQ(editor->PlayMode, 2);
        EXPECT_EQ(editor->ctlEditor->State(), Surface::esPlaying);
        EXPECT_NEAR(editor->CurrentPosition(), c.start, 0.002);
        EXPECT_EQ(editor->SelectedTiming(), c.index);
        EXPECT_TRUE(editor->tmrSeekRepeat->isActive());
        editor->hovTimingPlay_MouseUp(c.index, kLeft, 0, 0, 0);
        // Releasing the button ends the repeat but not the playing, so the surface has to be
        // stopped before the next case.
        editor->hovStop_Click();
    }
}

TEST_F(VelourEditNudgeTest, ARightClickOnPlaySelectsTheSectionWithoutPlaying)
{
    desk::frmVelourEdit *editor = fullEditor(20);
    ASSERT_TRUE(editor);
    struct Case {
        const char *name;
        int index;
        int changed; // a point set out of order, 0 for none
        float value;
        bool selected;
        float start, end, position;
    };
    // Intro points select intro start to intro end (1 to 3), hook points select 4 to 5, and the
    // extro selects from 8 to the audio's end at 20. The position goes where Play would start,
    // hence 6 for the extro, 2 s before it. With the intro end at 0.5, before its start at 1,
    // nothing is selected but the position still moves to 2.
    const Case cases[] = {
        {"intro mid", 3, 0, 0, true, 1, 3, 2},
        {"hook end", 6, 0, 0, true, 4, 5, 5},
        {"extro", 7, 0, 0, true, 8, 20, 6},
        {"intro end before its start", 3, 4, 0.5f, false, 0, 0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        arrange(*editor);
        auto &item = *editor->mclsAudioInformation;
        if (c.changed == 4)
            item.setIntroEnd(c.value);
        editor->hovTimingPlay_MouseDown(c.index, kRight, 0, 0, 0);
        EXPECT_EQ(editor->ctlEditor->State(), Surface::esStopped);
        EXPECT_FALSE(editor->tmrSeekRepeat->isActive());
        EXPECT_EQ(editor->SelectedTiming(), 1);
        const auto &cursor = editor->ctlEditor->Cursor();
        // The extro case leaves 8 to 20 selected, so the last case also needs that selection to be
        // gone.
        ASSERT_EQ(cursor.HasSelection(), c.selected);
        if (c.selected) {
            EXPECT_NEAR(editor->GetSelectionStart(), c.start, 0.002);
            EXPECT_NEAR(editor->GetSelectionEnd(), c.end, 0.002);
        }
        EXPECT_NEAR(editor->CurrentPosition(), c.position, 0.002);
    }
}

TEST_F(VelourEditNudgeTest, HoldingPlayReturnsToThePointAndReleaseLetsItPlayOn)
{
    desk::frmVelourEdit *editor = fullEditor(20);
    ASSERT_TRUE(editor);
    arrange(*editor);
    // Plays on past the given time.
    const auto playPast = [editor](float seconds) {
        // At most 50 steps of 0.1 s are run, so a surface that stands still ends the loop and
        // fails the check instead of hanging the test.
        for (int step = 0; step < 50 && editor->CurrentPosition() <= seconds; ++step)
            runSurface(*editor, true, 0.1);
        return editor->CurrentPosition();
    };
    editor->hovTimingPlay_MouseDown(5, kLeft, 0, 0, 0);
    ASSERT_EQ(editor->ctlEditor->State(), Surface::esPlaying);
    // The test gives the repeat ticks itself: on a slow machine the timer
    // must not return to the point on its own while the audio is stepped.
    ASSERT_TRUE(editor->tmrSeekRepeat->isActive());
    editor->tmrSeekRepeat->setInterval(24 * 3600 * 1000);
    EXPECT_GT(playPast(4.3f), 4.3f);
    // While Play is held, a tick jumps back to the point and goes on playing. It must not act as a
    // nudge, so the point stays at 4 and nothing counts as edited.
    editor->tmrSeekRepeat_Timer();
    EXPECT_EQ(editor->ctlEditor->State(), Surface::esPlaying);
    EXPECT_NEAR(editor->CurrentPosition(), 4, 0.05);
    EXPECT_FLOAT_EQ(point(*editor, 5), 4);
    EXPECT_FALSE(editor->bEdited);

    editor->hovTimingPlay_MouseUp(5, kLeft, 0, 0, 0);
    EXPECT_FALSE(editor->tmrSeekRepeat->isActive());
    // Playing resumes from about 4, so passing 4.3 again shows that the release left it running.
    EXPECT_GT(playPast(4.3f), 4.3f);
    EXPECT_EQ(editor->ctlEditor->State(), Surface::esPlaying);
    editor->hovStop_Click();
}

TEST_F(VelourEditNudgeTest, TheButtonsAnswerTheMouseAndTellWhatTheyDo)
{
    desk::frmVelourEdit *editor = fullEditor(20);
    ASSERT_TRUE(editor);
    for (int index = 2; index <= 7; ++index) {
        const char *section = index <= 4 ? "Intro" : index <= 6 ? "Hook" : "Extro";
        EXPECT_EQ(editor->hovTimingPlay[size_t(index)]->toolTip(),
                  QStringLiteral("Left click to Play, right click to Highlight ") + QLatin1String(section));
    }
    arrange(*editor);
    controls::uHoverButton *later = editor->hovTimingNudgeRight[5];
    // Real mouse events check that the button is wired to the handler and hands on its index,
    // button and modifier: Shift moves hook start from 4 to 4.06.
    QTest::mousePress(later, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_NEAR(point(*editor, 5), 4.06, 1e-4);
    EXPECT_TRUE(editor->tmrSeekRepeat->isActive());
    QTest::mouseRelease(later, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FALSE(editor->tmrSeekRepeat->isActive());

    QTest::mousePress(editor->hovTimingPlay[6], Qt::RightButton);
    QTest::mouseRelease(editor->hovTimingPlay[6], Qt::RightButton);
    EXPECT_TRUE(editor->ctlEditor->Cursor().HasSelection());
    // The hook now starts at the nudged 4.06, as the selection is taken from the item's present
    // points.
    EXPECT_NEAR(editor->GetSelectionStart(), 4.06, 0.002);
    EXPECT_EQ(editor->ctlEditor->State(), Surface::esStopped);
}
