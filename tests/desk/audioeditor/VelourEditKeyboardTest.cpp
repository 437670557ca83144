// The window's keys, pressed in its controls: the window sees them first,
// acts on the first row of its table that matches (a row whose condition
// fails leaves the key to the control), and Esc stops or closes. The
// navigation buttons step to the neighbouring carts in the same window.
#include "VelourEditCartRun.h"

#include "run/ProgramObjects.h"

#include "audioeditor/AudioEditor2.h"
#include "audiostore/DarirarerSettings.h"
#include "directory/DirectoryUser.h"
#include "hoverbutton/uHoverButton.h"
#include "waveform/uWaveform.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <cmath>

using namespace velouredittest;

namespace {

class VelourEditKeyboardTest : public VelourEditCartRun {
protected:
    // Sends a full key click, press and release, straight to the given control and then drains the
    // event queue, so that work the key has posted is done before the next check reads the window.
    static void press(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(target, key, modifiers);
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(VelourEditKeyboardTest, CtrlTabAndCtrlShiftTabSwitchTheDetailsTabsFromAnyControl)
{
    desk::frmVelourEdit *editor = openCart(QStringLiteral("9501"));
    ASSERT_TRUE(editor);
    // The wrap checks below rely on exactly two tabs: one step from index 1 must land on 0 and one
    // step back from 0 must land on 1.
    ASSERT_EQ(editor->tbsDetails->count(), 2);
    editor->tbsDetails->setCurrentIndex(0);
    press(editor->txtDescription[1], Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(editor->tbsDetails->currentIndex(), 1);
    press(editor->txtDescription[1], Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(editor->tbsDetails->currentIndex(), 0) << "from the last back to the first";
    // Qt delivers Tab with Shift held as Key_Backtab, so the backward step is sent as that key. It
    // starts at index 0, so this press also covers the wrap from first to last.
    press(editor->txtDescription[1], Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor->tbsDetails->currentIndex(), 1);
    press(editor->txtDescription[1], Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor->tbsDetails->currentIndex(), 0);
}

TEST_F(VelourEditKeyboardTest, TimingKeysHighlightTheirPointAndCtrlMNeedsListFiles)
{
    desk::frmVelourEdit *editor = openCart(QStringLiteral("9502"), desk::emPreviewPlayer, 10);
    ASSERT_TRUE(editor);
    // A wall of one list file has no intro middle.
    store()->DarirarerSettings()->setSingleListFile(true);
    // The window takes up the changed setting when it reloads its settings. The assertion after it
    // makes sure the extended timings are really off before any key is tried.
    editor->LoadSettings();
    ASSERT_FALSE(editor->ExtendedTimings());
    struct Case {
        Qt::Key key;
        int highlighted;
    };
    // The rows depend on their order, because nothing resets the highlight between them. Ctrl+M
    // has no point to go to here, so it must leave the one before it: 4 after Ctrl+E and 7 after
    // Ctrl+O.
    const Case cases[] = {{Qt::Key_S, 2}, {Qt::Key_E, 4}, {Qt::Key_M, 4}, {Qt::Key_H, 5},
                          {Qt::Key_K, 6}, {Qt::Key_O, 7}, {Qt::Key_M, 7}};
    for (const Case &c : cases) {
        press(editor->txtDescription[1], c.key, Qt::ControlModifier);
        EXPECT_EQ(editor->SelectedTiming(), c.highlighted) << QKeySequence(c.key).toString().toStdString();
        EXPECT_FALSE(editor->tmrSeekRepeat->isActive()) << "a key is pressed and let go";
    }
}

TEST_F(VelourEditKeyboardTest, CommaAndPeriodSeekOutsideTextBoxesAndTypeInThem)
{
    desk::frmVelourEdit *editor = openCart(QStringLiteral("9503"), desk::emFullEditor, 10);
    ASSERT_TRUE(editor);
    struct Case {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // Expected position in a 10 s cart. A plain key moves 1 s (5 to 4 or 6), Alt moves 0.25 s
        // (5 to 4.75) and Shift jumps to the start or the end (0 or 10).
        double after; // from 5 s
    };
    // With Shift held the key arrives as the shifted character, so those rows send Key_Less and
    // Key_Greater rather than comma and period.
    const Case cases[] = {
        {"comma", Qt::Key_Comma, Qt::NoModifier, 4},
        {"Shift+comma", Qt::Key_Less, Qt::ShiftModifier, 0},
        {"Alt+comma", Qt::Key_Comma, Qt::AltModifier, 4.75},
        {"period", Qt::Key_Period, Qt::NoModifier, 6},
        {"Shift+period", Qt::Key_Greater, Qt::ShiftModifier, 10},
        {"Ctrl+comma (transport)", Qt::Key_Comma, Qt::ControlModifier, 4},
        {"Ctrl+period (transport)", Qt::Key_Period, Qt::ControlModifier, 6},
    };
    editor->HighlightTimingButtons(1);
    for (const Case &c : cases) {
        // Going back to 5 s before each key keeps the rows independent of one another.
        editor->SeekPosition(5);
        press(editor->ctlEditor, c.key, c.modifiers);
        EXPECT_NEAR(editor->CurrentPosition(), c.after, 0.01) << c.name;
    }
    QLineEdit *field = editor->txtDescription[2];
    field->clear();
    editor->SeekPosition(5);
    // The text holds a comma, a space and a period, all of which the window would act on outside a
    // text box. Every character must reach the field and the position must stay at 5 s.
    QTest::keyClicks(field, QStringLiteral("a, b."));
    EXPECT_EQ(field->text(), QStringLiteral("a, b."));
    EXPECT_NEAR(editor->CurrentPosition(), 5, 0.01) << "typing moves nothing";
}

TEST_F(VelourEditKeyboardTest, SpacePlaysInTheSurfaceAndTypesInATextBox)
{
    desk::frmVelourEdit *editor = openCart(QStringLiteral("9504"), desk::emFullEditor, 10);
    ASSERT_TRUE(editor);
    QLineEdit *field = editor->txtDescription[2];
    field->clear();
    // Typing comes before any playback, so a space wrongly taken by the window would show up as
    // playing in the check below.
    QTest::keyClicks(field, QStringLiteral("a b"));
    EXPECT_EQ(field->text(), QStringLiteral("a b"));
    EXPECT_FALSE(editor->IsPlaying());
    press(editor->ctlEditor, Qt::Key_Space);
    EXPECT_TRUE(editor->IsPlaying());
    // The same key toggles: the second press stops what the first one started.
    press(editor->ctlEditor, Qt::Key_Space);
    EXPECT_FALSE(editor->IsPlaying());
}

TEST_F(VelourEditKeyboardTest, EditingKeysActInTheSurfaceAndLeaveTextBoxesTheirOwn)
{
    desk::frmVelourEdit *editor = openCart(QStringLiteral("9508"), desk::emFullEditor, 2);
    ASSERT_TRUE(editor);
    // Reads the surface's current length in seconds on every call, so it follows each edit. The
    // cast to double comes before the division, which keeps fractions: 1500 ms gives 1.5.
    const auto length = [editor] {
        auto &cursor = editor->ctlEditor->Cursor();
        return double(cursor.SamplesToMs(cursor.AudioLength())) / 1000;
    };
    ASSERT_NEAR(length(), 2, 0.01);
    QLineEdit *field = editor->txtDescription[2];
    field->setText(QStringLiteral("abc"));
    // With the cursor at the start, Delete has a character to remove: "abc" becomes "bc", and
    // Ctrl+Z in the box brings "abc" back.
    field->setCursorPosition(0);
    // A selection is in place while the text box gets the keys. If Delete reached the surface, the
    // length would fall from 2 s to 1.5 s. The same selection is what the surface's own Delete
    // removes further down.
    editor->SetSelection(0.5f, 1.0f);
    press(field, Qt::Key_Delete);
    press(field, Qt::Key_Z, Qt::ControlModifier);
    waitForSurface(*editor);
    EXPECT_NEAR(length(), 2, 0.01) << "the box's keys";
    EXPECT_EQ(field->text(), QStringLiteral("abc")) << "deleted and undone in the box";

    // Now the surface has the key, so the selected half second goes: 2 - (1.0 - 0.5) = 1.5 s.
    // Ctrl+Z then restores the full 2 s.
    press(editor->ctlEditor, Qt::Key_Delete);
    waitForSurface(*editor);
    EXPECT_NEAR(length(), 1.5, 0.01);
    press(editor->ctlEditor, Qt::Key_Z, Qt::ControlModifier);
    waitForSurface(*editor);
    EXPECT_NEAR(length(), 2, 0.01);
}

TEST_F(VelourEditKeyboardTest, CtrlEnterSavesAndClosesUnlessAPlayerHoldsTheCart)
{
    const QString cart = QStringLiteral("9505");
    desk::frmVelourEdit *editor = openCart(cart);
    ASSERT_TRUE(editor);
    editor->txtDescription[1]->setText(QStringLiteral("Changed"));
    ASSERT_TRUE(editor->bEdited);
    // Player 2 now holds the cart, so the save must be refused as a whole: the window stays open,
    // the edit stays pending and the store keeps the old title.
    players->player(2).cart = cart;
    press(editor->txtDescription[1], Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->bEdited);
    EXPECT_EQ(store()->GetHDItem(cart)->Title(), QStringLiteral("Tone"));

    // Once the player lets go, the same key succeeds with the edit still in the window, without
    // the text being entered again.
    players->player(2).cart.clear();
    press(editor->txtDescription[1], Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(store()->GetHDItem(cart)->Title(), QStringLiteral("Changed"));
}

TEST_F(VelourEditKeyboardTest, EscapeStopsPlaybackFirstAndThenCloses)
{
    desk::frmVelourEdit *editor = openCart(QStringLiteral("9506"), desk::emFullEditor, 10);
    ASSERT_TRUE(editor);
    editor->PlayAudio();
    // Playback must really be running, or the first Esc would have nothing to stop and would not
    // test the order.
    ASSERT_EQ(editor->ctlEditor->State(), controls::AudioEditor2::esPlaying);
    press(editor->ctlEditor, Qt::Key_Escape);
    EXPECT_EQ(editor->ctlEditor->State(), controls::AudioEditor2::esStopped);
    EXPECT_TRUE(editor->isVisible());
    press(editor->ctlEditor, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(VelourEditKeyboardTest, KeysAreIgnoredWhileTheOutsideEditorsCoverShows)
{
    desk::frmVelourEdit *editor = openCart(QStringLiteral("9507"), desk::emFullEditor, 10);
    ASSERT_TRUE(editor);
    // Showing the panel is enough to set up the case; the test starts no outside editor.
    editor->pnlAudioEditorRunning->setVisible(true);
    editor->HighlightTimingButtons(1);
    editor->SeekPosition(5);
    // Each of these keys has a visible effect in the tests above: highlighting point 2, seeking to
    // 4 s, starting playback and closing the window. The four checks below match them one for one.
    press(editor->ctlEditor, Qt::Key_S, Qt::ControlModifier);
    press(editor->ctlEditor, Qt::Key_Comma);
    press(editor->ctlEditor, Qt::Key_Space);
    press(editor->ctlEditor, Qt::Key_Escape);
    EXPECT_EQ(editor->SelectedTiming(), 1);
    EXPECT_NEAR(editor->CurrentPosition(), 5, 0.01);
    EXPECT_FALSE(editor->IsPlaying());
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(VelourEditKeyboardTest, NavigationWarnsPastTheEndsAndKeepsTheCart)
{
    // With the exemption on, a refusal over cart rights cannot take the place of the end-of-range
    // warning expected here.
    desk::loggedOnUser()->setCartRightsExempt(true);
    const QString last = store()->GetMaxCartNumber();
    const QString first = store()->NormaliseCart(QStringLiteral("1"));
    struct Case {
        QString cart;
        bool next;
        const char *warning;
    };
    const Case cases[] = {{last, true, "There are no further Carts to edit!"},
                          {first, false, "There are no earlier Carts to edit!"}};
    for (const Case &c : cases) {
        desk::frmVelourEdit *editor = openCart(c.cart);
        ASSERT_TRUE(editor);
        // The buttons are disabled there; the keys still step.
        EXPECT_FALSE((c.next ? editor->hovNavNext : editor->hovNavPrevious)->isEnabled());
        press(editor->txtDescription[1], c.next ? Qt::Key_Right : Qt::Key_Left, Qt::ControlModifier);
        EXPECT_EQ(prompts(), QStringList{QString::fromLatin1(c.warning)});
        EXPECT_EQ(editor->EditHDRef, c.cart);
        editor->HideMe(0, false);
    }
}

TEST_F(VelourEditKeyboardTest, NavigationRefusesACartTheUserMayNotEdit)
{
    desk::frmVelourEdit *editor = openCart(QStringLiteral("9511"));
    ASSERT_TRUE(editor);
    const auto user = desk::loggedOnUser();
    user->setCartRightsExempt(false);
    // The personal area is the single cart 9511, so the next one, 9512, lies just outside it. The
    // exemption has to be off for the range to count, and the cart is opened before the rights are
    // narrowed.
    user->CartRights().setPersonalArea(9511, 9511);
    press(editor->txtDescription[1], Qt::Key_Right, Qt::ControlModifier);
    // The prompt shows the number with a leading zero, although the cart was opened as 9511.
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("You are not allowed to edit cart 09512")});
    EXPECT_EQ(editor->EditHDRef, QStringLiteral("9511"));
    EXPECT_EQ(editor->mclsAudioInformation->Title(), QStringLiteral("Tone"));
}

TEST_F(VelourEditKeyboardTest, AfterSteppingThePoolFindsTheWindowForTheCartItShows)
{
    // The neighbour has to exist before the step, so that Ctrl+Right from 9520 has 9521 to go to.
    makeToneCart(QStringLiteral("9521"), 1);
    desk::frmVelourEdit *editor = openCart(QStringLiteral("9520"));
    ASSERT_TRUE(editor);
    press(editor->txtDescription[1], Qt::Key_Right, Qt::ControlModifier);
    // Both sides are normalised because the same cart can be written with or without leading
    // zeros.
    ASSERT_EQ(store()->NormaliseCart(editor->EditHDRef), store()->NormaliseCart(QStringLiteral("9521")));
    // Asking for the cart now on show must return this very window, not a second one on the same
    // cart. The lookup therefore has to follow the step and not the cart the window was opened
    // with.
    EXPECT_EQ(desk::AudioEditor_FN::EditHDItem(nullptr, QStringLiteral("9521"), 0), editor);
    auto *other =
        dynamic_cast<desk::frmVelourEdit *>(desk::AudioEditor_FN::EditHDItem(nullptr, QStringLiteral("9520"), 0));
    ASSERT_TRUE(other);
    EXPECT_NE(other, editor) << "the old cart gets a window of its own";
    EXPECT_EQ(store()->NormaliseCart(editor->EditHDRef), store()->NormaliseCart(QStringLiteral("9521")));
}
