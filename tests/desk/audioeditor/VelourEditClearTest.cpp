// Emptying the window: the save question by the flags, the layout and tab
// each flag gives, the window's own temporary files, the hardware and
// command lists and the kill date offered.
#include "VelourEditRun.h"

#include "carts/Hardware3_FN.h"

#include "audiostore/DuzoRazGeneral.h"
#include "audiostore/RunAudioSettings.h"
#include "directory/DirectoryUser.h"
#include "playout/AudioDevice.h"
#include "services/Clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

using namespace velouredittest;

namespace {

// Checks what ClearDetails leaves behind in an open editor window for different flags. Each test
// opens cart 9001, puts the window or the program-wide settings into a known state, clears, and
// then reads the widgets and the details object. The hardware cards, command names, user
// preferences and null-only audio switch are shared by the whole program, so the fixture puts them
// back after each test.
class VelourEditClearTest : public VelourEditRun {
protected:
    // The null-only switch goes on before the base set-up, so it is already in force for whatever
    // that opens.
    void SetUp() override
    {
        playout::AudioDevice::setNullOnly(true, true);
        VelourEditRun::SetUp();
    }
    // The shared state is reset while the base fixture's program objects still exist, so the base
    // tear-down comes after it. The null checks cover a set-up that stopped before there were
    // general settings or a user.
    void TearDown() override
    {
        Hardware3_FN::ResetHardwareCards();
        if (const auto &general = desk::programObjects().DuzoRazGeneral)
            general->setCommandNames({});
        if (const auto user = desk::loggedOnUser())
            user->Preferences().SetValue(QStringLiteral("OpenInFullEditor"), QVariant());
        VelourEditRun::TearDown();
        playout::AudioDevice::setNullOnly(false);
    }
    static bool touch(const QString &path) { return audiotest::writeBytes(path, QByteArray("x")); }
};

} // namespace

TEST_F(VelourEditClearTest, FlagsDecideTheQuestionTheLayoutAndTheTab)
{
    desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
    ASSERT_TRUE(editor);
    // With this preference on, a cleared window is expected in the full editor layout. The row
    // with flags 6 is the exception and shows that bit 4 wins over the preference.
    desk::loggedOnUser()->Preferences().SetValue(QStringLiteral("OpenInFullEditor"), true);
    const QString question = QStringLiteral("Do you want to save the changes you made to Cart 9001?");
    // One row for each clearing. When cleared is false the loop moves on early, so the two layout
    // fields of such a row are not read.
    struct Case {
        const char *name;
        bool edited;
        int32_t flags;
        int answer; // the answer to the question, 0 for none
        bool asked;
        bool cleared;
        bool fullEditorLayout;
        bool generalShown; // the General page shown afterwards (from the Other page)
        int32_t mode;
    };
    // The flags are bits. An edited cart is asked about with flags 0 but not with 2, 4 asks for
    // the preview layout, and 1 leaves the window in emFullEditor mode. The General page comes
    // back in the rows with flags 0 that do clear.
    const std::vector<Case> cases = {
        {"unedited", false, 0, 0, false, true, true, true, desk::emPreviewPlayer},
        {"changes dropped", true, 2, 0, false, true, true, false, desk::emPreviewPlayer},
        {"preview for a cart", true, 6, 0, false, true, false, false, desk::emPreviewPlayer},
        {"answered no", true, 0, services::vbNo, true, true, true, true, desk::emPreviewPlayer},
        {"then set up", false, 1, 0, false, true, true, false, desk::emFullEditor},
        {"cancelled", true, 0, services::vbCancel, true, false, false, false, desk::emPreviewPlayer},
        {"failed save", true, 0, services::vbYes, true, false, false, false, desk::emPreviewPlayer},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run.answerer().clear();
        // Gives each row the same start. Bit 2 drops edits a cancelled or failed row left behind,
        // so no question uses up an answer meant for this row.
        editor->ClearDetails(6);
        editor->EditHDRef = QStringLiteral("9001");
        // Shown as the cart's own title, not typed: the details stay unedited.
        editor->bLoadingInfo = true;
        editor->txtDescription[1]->setText(QStringLiteral("Kept"));
        editor->bLoadingInfo = false;
        // Clearing is recognised by the details being a different object afterwards, not by
        // comparing their fields.
        auto before = editor->mclsAudioInformation;
        if (c.edited)
            editor->SetTextEdited();
        // Starts on the second tab, so a return to the first one can be seen.
        editor->tbsDetails->setCurrentIndex(1);
        if (c.answer)
            run.answerer().answer(c.answer);
        // A save already running makes the asked-for save of a cart the
        // store would take fail silently.
        editor->bSavingInfo = c.answer == services::vbYes;
        if (editor->bSavingInfo)
            editor->mclsAudioInformation->setTitle(QStringLiteral("Kept"));
        editor->ClearDetails(c.flags);
        // No real save is running that would lower the flag, so the test does it before the next
        // row clears again.
        editor->bSavingInfo = false;
        // Comparing the whole list also catches a second or an unexpected prompt.
        EXPECT_EQ(prompts(), c.asked ? QStringList{question} : QStringList());
        EXPECT_EQ(editor->mclsAudioInformation != before, c.cleared);
        EXPECT_EQ(editor->bEdited, !c.cleared);
        EXPECT_EQ(editor->EditorMode(), c.mode);
        // A clearing that was called off must leave the reference, the title and the tab as they
        // were.
        if (!c.cleared) {
            EXPECT_EQ(editor->EditHDRef, QStringLiteral("9001"));
            EXPECT_EQ(editor->txtDescription[1]->text(), QStringLiteral("Kept"));
            EXPECT_EQ(editor->tbsDetails->currentIndex(), 1);
            continue;
        }
        EXPECT_TRUE(editor->EditHDRef.isEmpty());
        EXPECT_TRUE(editor->txtDescription[1]->text().isEmpty());
        EXPECT_EQ(editor->tbsDetails->currentIndex(), 0);
        // isHidden() tells whether the widget itself was hidden, so the result does not depend on
        // its parents being on screen.
        EXPECT_EQ(!editor->toolAudioEditor->isHidden(), c.fullEditorLayout);
        EXPECT_EQ(!editor->picGeneral->isHidden(), c.generalShown);
        // A bLoadingInfo left raised would keep later changes by the user from being stored.
        EXPECT_FALSE(editor->bLoadingInfo || editor->bUpdatingTimes || editor->bValidatingTimes);
        EXPECT_EQ(editor->SelectedTiming(), 1);
        waitForSurface(*editor);
    }
    // The last row leaves the cart edited, so the mark is removed before the window is torn down.
    editor->ClearEdits();
}

TEST_F(VelourEditClearTest, OnlyTheWindowsOwnTemporaryFilesGo)
{
    desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
    ASSERT_TRUE(editor);
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    editor->SetTempLocationOverride(own.path());
    // The two clipboard names differ in case and extension, and both must survive; edit1.wav is
    // the one that has to go.
    for (const char *name : {"clipboard.wav", "ClipBoard2.tmp", "edit1.wav"})
        ASSERT_TRUE(touch(own.filePath(QString::fromLatin1(name))));
    editor->ClearDetails(2);
    QStringList left = QDir(own.path()).entryList(QDir::Files);
    // Fixes the order for the comparison: ignoring case, the names first differ at "." and "2",
    // and "." sorts first.
    left.sort(Qt::CaseInsensitive);
    EXPECT_EQ(left, (QStringList{QStringLiteral("clipboard.wav"), QStringLiteral("ClipBoard2.tmp")}));

    // A window the pool gave no folder of its own deletes nothing, even in
    // the folder the audio settings name.
    QTemporaryDir shared;
    ASSERT_TRUE(shared.isValid());
    ASSERT_TRUE(touch(shared.filePath(QStringLiteral("someone-elses.wav"))));
    desk::programObjects().AudioSettings->setTempFolder(shared.path());
    // Built directly and given no override, so the shared folder in the audio settings is the one
    // it could wrongly empty.
    auto *standalone = new desk::frmVelourEdit();
    standalone->ClearDetails(2);
    EXPECT_TRUE(QFile::exists(shared.filePath(QStringLiteral("someone-elses.wav"))));
    standalone->Unload(desk::vbFormCode);
    // The setting must not go on naming a folder that QTemporaryDir deletes at the end of the
    // test.
    desk::programObjects().AudioSettings->setTempFolder(QString());
}

TEST_F(VelourEditClearTest, APlainFilesPositionGoesBackToTheStart)
{
    desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
    ASSERT_TRUE(editor);
    struct Case {
        bool standalone;
        const char *position; // shown after clearing
    };
    // Only a plain file's readout is reset here.
    for (const Case c : {Case{true, "00:00:00.00"}, Case{false, "00:00:05.00"}}) {
        SCOPED_TRACE(c.standalone ? "plain file" : "cart");
        editor->setStandaloneMode(c.standalone);
        editor->UpdatePositionPart(5, false);
        // Makes sure the readout has left zero, as otherwise the plain file case would pass
        // without any reset.
        ASSERT_EQ(editor->lblPosition->text(), QStringLiteral("00:00:05.00"));
        editor->ClearDetails(2);
        EXPECT_EQ(editor->lblPosition->text().toStdString(), c.position);
    }
    editor->setStandaloneMode(false);
}

TEST_F(VelourEditClearTest, ListsAndTheKillDateAreOfferedAfresh)
{
    auto &cards = Hardware3_FN::HardwareCards();
    // Gives 16, 8 and no lines, so a list holds 25 entries: "<N/A>", 16 for the first card, 8 for
    // the second and none for the third.
    cards[0].NumberLines = 16;
    cards[1].NumberLines = 8;
    cards[2].NumberLines = 0;
    cards[0].Lines[0].Description = QStringLiteral("  Studio A  ");
    cards[1].Lines[7].Description = QStringLiteral("Transmitter");
    // The first name is empty and must not show up as a blank entry beside "<No Command>".
    desk::programObjects().DuzoRazGeneral->setCommandNames(
        {QString(), QStringLiteral("ID1"), QStringLiteral("JINGLE")});
    // The clock is fixed before the window opens, so the kill date is worked out from a leap day.
    auto clock = std::make_shared<services::FakeClock>(QDateTime(QDate(2024, 2, 29), QTime(12, 0), QTimeZone::utc()));
    const auto previous = services::installClock(clock);

    desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
    ASSERT_TRUE(editor);
    editor->ClearDetails(2);
    // The previous clock returns once the clearing is done; the checks below read texts already in
    // the widgets.
    services::installClock(previous);

    for (QComboBox *line : editor->comboHWLine) {
        ASSERT_EQ(line->count(), 1 + 16 + 8);
        EXPECT_EQ(line->itemText(0), QStringLiteral("<N/A>"));
        EXPECT_EQ(line->itemText(1), QStringLiteral("1 Studio A"));
        EXPECT_EQ(line->itemData(16).toInt(), 16);
        // Line numbers are the card's index times 100 plus the line counted from 1. Entry 17 is
        // the second card's first line, 101, and its Lines[7] becomes 100 + 8 = 108.
        EXPECT_EQ(line->itemData(17).toInt(), 101);
        EXPECT_EQ(line->itemText(24), QStringLiteral("108 Transmitter"));
        EXPECT_EQ(line->currentIndex(), 0);
    }
    for (QComboBox *type : editor->comboHWType) {
        EXPECT_EQ(type->count(), 4);
        EXPECT_EQ(type->itemText(3), QStringLiteral("Pulse"));
        EXPECT_FALSE(type->isEnabled()); // no line chosen
    }
    for (QComboBox *commands : editor->CommandCombos()) {
        QStringList texts;
        for (int i = 0; i < commands->count(); ++i)
            texts << commands->itemText(i);
        EXPECT_EQ(texts,
                  (QStringList{QStringLiteral("<No Command>"), QStringLiteral("ID1"), QStringLiteral("JINGLE")}));
    }
    // A year on from a leap day is the last day of February.
    EXPECT_EQ(editor->txtKillDate->text(), QStringLiteral("28 February 2025"));
    // The day belongs to the date offered; 29 February 2024 itself was a Thursday.
    EXPECT_EQ(editor->lblKillDay->text(), QStringLiteral("Friday"));
    EXPECT_FALSE(editor->chkKillDate->isChecked());
    EXPECT_EQ(editor->lblPictureReferenceDesc->text(), QStringLiteral("No Pictures"));
    EXPECT_FALSE(editor->cmdNextPicture->isEnabled());
    EXPECT_EQ(editor->mclsAudioInformation->LoopCount(), 10);
    // The literal does not fit a signed 32-bit integer, so it is cast to the negative value the
    // field holds.
    EXPECT_EQ(editor->mclsAudioInformation->BackColour(), int32_t(0x8000000F));

    // Without names, only "<No Command>".
    desk::programObjects().DuzoRazGeneral->setCommandNames({});
    // Clearing again must rebuild the list rather than add to it.
    editor->ClearDetails(2);
    EXPECT_EQ(editor->comboEXCommand->count(), 1);
}
