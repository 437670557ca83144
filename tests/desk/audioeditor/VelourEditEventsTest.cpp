// The window following what the editing surface and the preview player
// report, and everything that depends on the selection.
#include "VelourEditPlayRun.h"

#include "ampbar/AudioAmpBar2.h"
#include "audiostore/PeakFile.h"
#include "hoverbutton/uHoverButton.h"
#include "services/Clock.h"
#include "utility/TimeText.h"
#include "waveform/uWaveform.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>

using namespace velouredittest;
using Surface = controls::AudioEditor2;
using Player = playout::uVelourPlayer4;

namespace {

// Fixture for tests that call the window's event handlers directly, as the surface and the player
// would. It undoes the two process-wide replacements a test may make, the yielder and the clock.
class VelourEditEventsTest : public VelourEditPlayRun {
protected:
    void TearDown() override
    {
        // The yielder is static and the tests' lambdas refer to their local variables, so it must
        // not outlive the test, nor run while the base class closes the window.
        desk::frmVelourEdit::setYielder({});
        if (m_clockReplaced)
            services::installClock(nullptr);
        VelourEditPlayRun::TearDown();
    }
    std::shared_ptr<services::FakeClock> fakeClock()
    {
        // Time stands still until a test advances it, so limits measured in milliseconds can be
        // checked exactly. The caller shares the clock with the services.
        auto clock = std::make_shared<services::FakeClock>(QDateTime(QDate(2026, 12, 18), QTime(9, 0), QTimeZone::utc()));
        services::installClock(clock);
        // Tells TearDown to remove the fake clock even if the test ends early.
        m_clockReplaced = true;
        return clock;
    }
    // Formats the expected times in hundredths of a second with the program's own function, so the
    // tests compare values and not a spelling of them.
    static QString text(float seconds) { return ql::formatSeconds(seconds, ql::tsHundredths); }

    bool m_clockReplaced = false;
};

} // namespace

// Yields are counted against the time of the last one: the first call yields at 0 ms, the one at
// 200 ms comes too soon, and the one at 600 ms is past the half second.
TEST_F(VelourEditEventsTest, ProgressShowsTheUpdatingPanelAndYieldsAtMostEveryHalfSecond)
{
    // Installed before the window is opened, so the window reads no other time.
    const auto clock = fakeClock();
    int yields = 0;
    desk::frmVelourEdit::setYielder([&] { ++yields; });
    desk::frmVelourEdit *editor = preview(2);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->pnlProgress->isHidden());

    editor->ctlEditor_Progress(10);
    EXPECT_FALSE(editor->pnlProgress->isHidden());
    EXPECT_EQ(editor->lblProgressDesc->text(), QStringLiteral(" Updating"));
    EXPECT_EQ(editor->prgProgress->value(), 10);
    EXPECT_EQ(yields, 1); // the window's first progress yields at once
    clock->advanceMs(200);
    editor->ctlEditor_Progress(20);
    EXPECT_EQ(yields, 1);
    clock->advanceMs(400);
    editor->ctlEditor_Progress(30);
    EXPECT_EQ(yields, 2);

    // The changed audio is the sign that the work is over, and it hides the panel again.
    editor->ctlEditor_AudioChanged();
    EXPECT_TRUE(editor->pnlProgress->isHidden());
}

// The editor closed in the events its own work lets run (the surface's
// progress, a copy's progress) keeps itself, since the work goes on with it
// afterwards: the person is told, and nothing of the window is freed under
// the work (which the sanitizers check).
TEST_F(VelourEditEventsTest, AnEditorClosedWhileItsWorkLetsTheEventsRunStays)
{
    struct Case {
        const char *name;
        // The unload reason handed to Unload: the user's close box or the program closing its
        // windows. Both must be turned down while work is under way.
        int mode;
        bool copy; // a copy's progress, else the surface's
    };
    const auto clock = fakeClock();
    for (const Case &c : {Case{"the close box, the surface's progress", desk::vbFormControlMenu, false},
                          Case{"the program, the surface's progress", desk::vbFormMDIForm, false},
                          Case{"the program, a copy's progress", desk::vbFormMDIForm, true}}) {
        SCOPED_TRACE(c.name);
        // A yield happens at most every half second. Moving a full second on makes sure the
        // progress below yields and the closing is really tried.
        clock->advanceMs(1000);
        desk::frmVelourEdit *editor = preview(2);
        ASSERT_TRUE(editor);
        // Becomes null if the window is deleted, which a plain pointer could not show.
        const QPointer<desk::frmVelourEdit> alive(editor);
        int tries = 0;
        bool unloaded = false;
        const auto closeIt = [&] {
            ++tries;
            unloaded = editor->Unload(c.mode);
            // Carries out pending deletions at once. A window that had agreed to close and asked
            // for its deletion would be gone here, while its work is still on the stack.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        const qsizetype before = prompts().size();
        if (c.copy) {
            // The zero timer fires when the copy's progress lets events run, so the closing
            // happens inside that call and not before it.
            QTimer::singleShot(0, closeIt);
            bool cancel = false;
            editor->clsCopyAudio_AddAudioProgress(40, cancel);
        } else {
            desk::frmVelourEdit::setYielder(closeIt);
            editor->ctlEditor_Progress(10);
            // Removed at once, because closeIt refers to variables of this round and must not run
            // while the next window is being opened.
            desk::frmVelourEdit::setYielder({});
        }
        // Comes before any use of `editor`: had the window been deleted, the checks below would
        // read freed memory.
        ASSERT_TRUE(alive);
        // Shows that the closing was tried from within the work; without a try, the checks that
        // the window stayed would prove nothing.
        EXPECT_EQ(tries, 1);
        EXPECT_FALSE(unloaded);
        EXPECT_TRUE(editor->Loaded());
        // The mark for being inside the work has to be down again, or the window could never be
        // closed afterwards.
        EXPECT_FALSE(editor->WaitingInWork());
        ASSERT_EQ(prompts().size(), before + 1);
        EXPECT_EQ(prompts().last(), "You cannot close this window until the editor has finished its current action");
        editor->HideProgress();
    }
}

// The surface holds 2 seconds throughout while the item is given other lengths, and AudioChanged
// has to bring the item in line. Whether the item had audio before decides if its points are
// cleared or merely limited.
TEST_F(VelourEditEventsTest, ChangedAudioGivesAnEmptyCartItsLengthAndHoldsTheOthersWithin)
{
    desk::frmVelourEdit *editor = fullEditor(2);
    ASSERT_TRUE(editor);
    auto &item = *editor->mclsAudioInformation;

    // Audio arriving in a cart that had none.
    item.setLength(0);
    // Length and audio end at 0 mark the cart as empty. The points get values other than 0 so that
    // their clearing can be seen; the extro is the exception and moves to the new end.
    item.setAudioEnd(0);
    item.setIntroStart(0.3f);
    item.setIntroMid(0.4f);
    item.setIntroEnd(0.5f);
    item.setHookStart(0.6f);
    item.setHookEnd(0.8f);
    item.setExtro(0.2f);
    editor->ctlEditor_AudioChanged();
    EXPECT_FLOAT_EQ(item.Length(), 2);
    EXPECT_FLOAT_EQ(item.AudioEnd(), 2);
    EXPECT_FLOAT_EQ(item.Extro(), 2);
    for (float point : {item.IntroStart(), item.IntroMid(), item.IntroEnd(), item.HookStart(), item.HookEnd(),
                        item.LoopStart(), item.LoopEnd()})
        EXPECT_EQ(point, 0);
    EXPECT_EQ(editor->mtxtTiming[7]->text(), text(2));

    // An edit that shortens a cart with audio: its points stay, held within.
    item.setLength(5);
    // The intro start of 0.5 lies inside the 2 seconds and stays. The 4, 3 and 4.5 lie beyond and
    // are all pulled back to 2, so hook start and hook end meet there.
    item.setIntroStart(0.5f);
    item.setIntroEnd(4);
    item.setHookStart(3);
    item.setHookEnd(4.5f);
    item.setExtro(4.5f);
    editor->ctlEditor_AudioChanged();
    EXPECT_FLOAT_EQ(item.Length(), 2);
    EXPECT_FLOAT_EQ(item.IntroStart(), 0.5f);
    EXPECT_FLOAT_EQ(item.IntroEnd(), 2);
    EXPECT_FLOAT_EQ(item.HookStart(), 2);
    EXPECT_FLOAT_EQ(item.HookEnd(), 2);
    EXPECT_FLOAT_EQ(item.Extro(), 2);
    EXPECT_EQ(editor->mtxtTiming[2]->text(), text(0.5f));
}

// Both sources report levels through handlers of their own, and each is ignored unless its own
// player is running. Only the surface's levels are rescaled.
TEST_F(VelourEditEventsTest, TheMetersShowTheLevelsOnlyWhilePlaying)
{
    desk::frmVelourEdit *editor = fullEditor(5);
    ASSERT_TRUE(editor);
    struct Case {
        int16_t level;
        int shown;
    };
    // Sent before playing starts, so the meters must stay at 0.
    editor->ctlEditor_Levels(90, 45);
    EXPECT_EQ(editor->nctLeftVol->Value(), 0);
    EXPECT_EQ(editor->nctRightVol->Value(), 0);
    editor->PlayAudio();
    ASSERT_EQ(editor->ctlEditor->State(), Surface::esPlaying);
    // The surface's full scale is 90: 45 shows as 45 * 100 / 90 = 50, and 120 would come to 133
    // but is held at 100.
    for (const Case &c : {Case{90, 100}, Case{45, 50}, Case{0, 0}, Case{120, 100}}) {
        editor->ctlEditor_Levels(c.level, c.level);
        EXPECT_EQ(editor->nctLeftVol->Value(), c.shown) << c.level;
        EXPECT_EQ(editor->nctRightVol->Value(), c.shown) << c.level;
    }
    editor->hovStop_Click();
    // The surface's report of the stop is what is tested here: it returns the meters to 0 and the
    // button to its play picture.
    editor->ctlEditor_PlayStopped();
    EXPECT_EQ(editor->nctLeftVol->Value(), 0);
    EXPECT_EQ(editor->PlayPausePicture(), QStringLiteral("play"));

    // The preview player's levels come as they are, while it plays.
    ASSERT_TRUE(preview(5));
    editor->ctlVelourPlayer_Levels(70, 30);
    EXPECT_EQ(editor->nctLeftVol->Value(), 0);
    editor->PlayAudio();
    ASSERT_EQ(editor->ctlVelourPlayer->State(), Player::vsPlaying);
    // 70 stays 70; the surface's scale would have made it about 78.
    editor->ctlVelourPlayer_Levels(70, 30);
    EXPECT_EQ(editor->nctLeftVol->Value(), 70);
    EXPECT_EQ(editor->nctRightVol->Value(), 30);
    editor->ctlVelourPlayer->Stop();
}

// Marker positions and lengths are in samples, the item's points in seconds. The marker's key
// tells which points it stands for, and its length gives the second point of a pair.
TEST_F(VelourEditEventsTest, ADraggedMarkerMovesItsTimingPoints)
{
    desk::frmVelourEdit *editor = fullEditor(4);
    ASSERT_TRUE(editor);
    auto &markers = editor->ctlEditor->Markers();
    auto &item = *editor->mclsAudioInformation;
    // Markers are counted from 1, and Key() speaks of the selected one, so the search selects each
    // in turn. A key that is absent gets a new marker, which lets the test use "9".
    const auto markerOf = [&](const QString &key) {
        for (int32_t i = 1; i <= markers.Count(); ++i) {
            markers.Select(i);
            if (markers.Key() == key)
                return i;
        }
        return markers.Add(0, 0, QStringLiteral("Other"), key);
    };
    const auto drag = [&](const QString &key, double at, double length) {
        const int32_t index = markerOf(key);
        // The setters below act on the selected marker, so it has to be selected first.
        markers.Select(index);
        markers.setPosition(samples(*editor, at));
        markers.setLength(samples(*editor, length));
        // Clears the edited mark left by an earlier drag, so that bEdited afterwards speaks for
        // this move alone.
        editor->ClearEdits();
        editor->ctlEditor_MarkerMoved(index);
    };

    // Key 1 is the intro: position 0.5 is its start, and 0.5 + 0.25 = 0.75 its end.
    drag(QStringLiteral("1"), 0.5, 0.25);
    EXPECT_FLOAT_EQ(item.IntroStart(), 0.5f);
    EXPECT_FLOAT_EQ(item.IntroEnd(), 0.75f);
    EXPECT_EQ(editor->mtxtTiming[2]->text(), text(0.5f));
    EXPECT_EQ(editor->mtxtTiming[4]->text(), text(0.75f));
    EXPECT_TRUE(editor->bEdited);
    EXPECT_FALSE(editor->bLoadingInfo);

    // Key 3 is the extro, a single point, so the length of 0 plays no part.
    drag(QStringLiteral("3"), 3.5, 0);
    EXPECT_FLOAT_EQ(item.Extro(), 3.5f);
    EXPECT_EQ(editor->mtxtTiming[7]->text(), text(3.5f));

    // A key none of 1 to 5: only the details count as edited.
    const float introStart = item.IntroStart();
    drag(QStringLiteral("9"), 1, 1);
    EXPECT_TRUE(editor->bEdited);
    EXPECT_FLOAT_EQ(item.IntroStart(), introStart);
    EXPECT_FLOAT_EQ(item.Extro(), 3.5f);

    // While the details load, a moved marker is ignored.
    editor->bLoadingInfo = true;
    drag(QStringLiteral("1"), 2, 0.5);
    editor->bLoadingInfo = false;
    EXPECT_FLOAT_EQ(item.IntroStart(), 0.5f);
    // drag() cleared the mark before the ignored move, so it is still false.
    EXPECT_FALSE(editor->bEdited);

    // SelectView selects what is in view.
    auto &cursor = editor->ctlEditor->Cursor();
    cursor.setHasSelection(false);
    editor->ctlEditor->ZoomTo(samples(*editor, 1), samples(*editor, 2));
    editor->ctlEditor_SelectView();
    EXPECT_TRUE(cursor.HasSelection());
    // Compared with the view's own bounds, not with seconds 1 and 2, since the selection is
    // defined by what is shown.
    EXPECT_EQ(cursor.SelectionStart(), cursor.ViewStart());
    EXPECT_EQ(cursor.SelectionEnd(), cursor.ViewEnd());
}

// WaveHighlightChanged is run in all three modes. The surface reads its cursor, the waveform view
// its own selection, and the preview just the player's position; tools, loop buttons and panel
// follow from that.
TEST_F(VelourEditEventsTest, TheSelectionDecidesTheToolsTheLoopButtonsAndThePanel)
{
    desk::frmVelourEdit *editor = fullEditor(4);
    ASSERT_TRUE(editor);
    auto &cursor = editor->ctlEditor->Cursor();
    const auto enabled = [&](const char *key) { return editor->AudioButton(QString::fromLatin1(key))->isEnabled(); };
    // Taken before any selection exists, as the height the button must return to once the
    // selection is gone.
    const int loopStartHeight = editor->cmdSetLoopStart->height();

    struct Case {
        const char *name;
        bool playing;
        double selectionStart, selectionEnd; // none when start < 0
        // The length the window should hold, in seconds: 2.5 - 1 = 1.5 when stopped, but 0 while
        // playing even though the cursor still has a selection.
        float selected;
        // Cutting needs a selection and a stopped surface; pasting needs the stopped surface
        // alone.
        bool cut, paste;
    };
    for (const Case &c : {Case{"stopped with a selection", false, 1, 2.5, 1.5f, true, true},
                          Case{"stopped without", false, -1, -1, 0, false, true},
                          Case{"playing with a selection", true, 1, 2.5, 0, false, false}}) {
        // The cursor is set up with the surface at rest, so playback cannot move it in the
        // meantime.
        editor->ctlEditor->Stop();
        cursor.setHasSelection(false);
        cursor.setPosition(samples(*editor, 0.5));
        if (c.selectionStart >= 0) {
            cursor.setHasSelection(true);
            cursor.setSelectionStart(samples(*editor, c.selectionStart));
            cursor.setSelectionEnd(samples(*editor, c.selectionEnd));
        }
        if (c.playing)
            editor->ctlEditor->Play();
        // Noted right before the call, because showing the panel is the moment when the focus
        // could move.
        QWidget *focused = QApplication::focusWidget();
        editor->WaveHighlightChanged();
        EXPECT_FLOAT_EQ(editor->SelectedLength, c.selected) << c.name;
        EXPECT_EQ(enabled("cut"), c.cut) << c.name;
        EXPECT_EQ(enabled("fadein"), c.cut) << c.name;
        EXPECT_EQ(enabled("paste"), c.paste) << c.name;
        EXPECT_EQ(enabled("silence"), c.paste) << c.name;
        EXPECT_EQ(editor->pnlSelection->isHidden(), c.selected == 0) << c.name;
        EXPECT_EQ(editor->lblSelectionLength->text(), text(c.selected)) << c.name;
        // With a selection one button sets both ends of the loop: the end button hides and the
        // start button grows down to that button's lower edge.
        EXPECT_EQ(editor->cmdSetLoopEnd->isHidden(), c.selected > 0) << c.name;
        if (c.selected > 0)
            EXPECT_EQ(editor->cmdSetLoopStart->y() + editor->cmdSetLoopStart->height(),
                      editor->cmdSetLoopEnd->y() + editor->cmdSetLoopEnd->height())
                << c.name;
        else
            EXPECT_EQ(editor->cmdSetLoopStart->height(), loopStartHeight) << c.name;
        // The surface keeps its keys: the panel never takes the focus.
        EXPECT_EQ(QApplication::focusWidget(), focused) << c.name;
    }
    editor->ctlEditor->Stop();

    // The waveform view: under a hundredth of a second is no selection; the
    // selection tools stay off.
    ASSERT_TRUE(preview(10));
    auto peaks = std::make_shared<audiostore::PeakFile>();
    ASSERT_TRUE(peaks->Load(editor->ctlVelourPlayer->FileName(), true));
    // The peak data is attached before the mode changes, so the waveform has something to show and
    // select in.
    editor->ctlWaveForm->AttachPeakFile(peaks, true);
    editor->setEditorMode(desk::emWaveformView);
    struct WaveCase {
        float start, length, selected;
    };
    // 0.005 seconds lies under the limit and counts as length 0, though its start is still taken
    // over; a full second counts as it is.
    for (const WaveCase &c : {WaveCase{2, 0.005f, 0}, WaveCase{2, 1, 1}}) {
        float start = c.start;
        editor->ctlWaveForm->Select(start, c.length, false);
        editor->WaveHighlightChanged();
        EXPECT_NEAR(editor->SelectedLength, c.selected, 0.001) << c.length;
        EXPECT_NEAR(editor->SelectedStart, c.start, 0.001) << c.length;
        EXPECT_EQ(editor->hovWaveExportClip->isHidden(), c.selected == 0) << c.length;
        EXPECT_EQ(editor->hoxWaveAddClipToPad->isHidden(), c.selected == 0) << c.length;
        EXPECT_EQ(editor->pnlSelection->isHidden(), c.selected == 0) << c.length;
        // These tools edit the surface's audio, so even the valid selection of one second leaves
        // them off here.
        EXPECT_FALSE(enabled("cut")) << c.length;
        EXPECT_FALSE(enabled("paste")) << c.length;
    }

    // The preview: the player's position, no selection.
    editor->setEditorMode(desk::emPreviewPlayer);
    editor->ctlVelourPlayer->Seek(3);
    // Run after the waveform view held a selection of one second, so this also shows that the old
    // length does not linger in the preview.
    editor->WaveHighlightChanged();
    EXPECT_NEAR(editor->SelectedStart, 3, 0.01);
    EXPECT_EQ(editor->SelectedLength, 0);
    EXPECT_TRUE(editor->pnlSelection->isHidden());
}
