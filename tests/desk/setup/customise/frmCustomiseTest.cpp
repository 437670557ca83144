// The preferences dialog over a logged-on user: what it shows of the stored
// preferences and what OK stores (date filters, refresh interval, unread
// duration, ticker categories, options, default categories), its refusals,
// Reset All's two questions, the one announcement after a save and none
// after a save the directory refuses, and the Audio page read back by the
// cart browser.

#include "CustomiseFixture.h"

#include "setup/SetupWindows.h"
#include "setup/uAudioPreferences.h"

#include "audiobrowser/uAudioBrowser.h"
#include "forms/Forms.h"
#include "forms/WindowCatalogue.h"
#include "listsettings/uListSettings.h"
#include "widgets/controls/uComboImageBox.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using setup::frmCustomise;

namespace {

// Drives the preferences dialog through its own controls and checks what reaches the logged-on
// user's preferences. A typical test stores a preference, calls open() for a dialog that loads it,
// changes controls, runs cmdOK_Click and reads the preferences back. Each open() destroys the
// dialog before it, so a reference from an earlier call must not be used afterwards. Loaded()
// tells the outcome: false once OK has stored or Cancel was used, true when OK was refused. The
// parameterised tests run on both database engines, while the catalogue test at the end works
// without the fixture.
QString filterShown(const frmCustomise &d, int n)
{
    return d.txtStoryIndexNumber[n]->text() + " " + d.comboItemIndexPeriod[n]->currentText();
}

// Sends the focus-out event straight to the box, so its correction on leaving runs without a
// visible window or real keyboard focus.
void leave(QLineEdit *box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &out);
}

// The ticked categories of the ticker tree, depth first.
QStringList ticked(const frmCustomise &d)
{
    QStringList numbers;
    // The iterator visits a parent before its children, so the numbers come out in tree order. A
    // node's key is one leading character followed by the category number, and mid(1) drops that
    // character.
    for (QTreeWidgetItemIterator it(d.treeStoryCats); *it; ++it)
        if ((*it)->checkState(0) == Qt::Checked)
            numbers << (*it)->data(0, frmCustomise::kNodeKeyRole).toString().mid(1);
    return numbers;
}

} // namespace

class frmCustomiseTest : public CustomiseFixture {
protected:
    directory::UserPreferences &preferences() { return user->Preferences(); }
    QString tickerList() { return preferences().GetPreference("StoryTickerCategories", "<none>").toString(); }
};

TEST_P(frmCustomiseTest, DateFiltersShowTheLargestWholeUnitAndStoreHours)
{
    const struct {
        int32_t hours;
        const char *shown;
    } cases[] = {{336, "2 Weeks"}, {48, "2 Days"}, {14, "14 Hours"}, {30, "30 Hours"}, {0, "0 Weeks"}};
    for (const auto &c : cases) {
        ASSERT_TRUE(preferences().setStoryIndexHours(1, c.hours));
        EXPECT_EQ(filterShown(open(), 1), c.shown) << c.hours;
    }

    frmCustomise &d = open();
    d.txtStoryIndexNumber[2]->setText("2");
    d.comboItemIndexPeriod[2]->setCurrentIndex(d.comboItemIndexPeriod[2]->findText("Days"));
    d.txtStoryIndexCaption[2]->setText("Two days");
    // An emptied number is taken as 0 hours and does not make OK refuse. The filter above it gives
    // 2 x 24 = 48.
    d.txtStoryIndexNumber[3]->setText("");
    d.cmdOK_Click();
    EXPECT_EQ(preferences().StoryIndexHours(2), 48);
    EXPECT_EQ(preferences().StoryIndexCaption(2), "Two days");
    EXPECT_EQ(preferences().StoryIndexHours(3), 0);
    EXPECT_FALSE(d.Loaded());
}

// Values over 60 are cut to 60 and the box is rewritten to match, while an empty box is stored as
// 0 and stays empty. The box can still be read after OK because the fixture owns the dialog until
// the next open().
TEST_P(frmCustomiseTest, RefreshIntervalIsStoredUpToAMinute)
{
    const struct {
        const char *typed;
        int32_t stored;
        const char *shown;
    } cases[] = {{"90", 60, "60"}, {"45", 45, "45"}, {"", 0, ""}};
    for (const auto &c : cases) {
        frmCustomise &d = open();
        d.txtUpdateInterval->setText(c.typed);
        d.cmdOK_Click();
        EXPECT_EQ(preferences().ListUpdateInterval(), c.stored) << c.typed;
        EXPECT_EQ(d.txtUpdateInterval->text(), c.shown) << c.typed;
    }
}

TEST_P(frmCustomiseTest, UnreadDurationShowsMinutesHeldToOneTo99)
{
    // Stored in seconds and shown in minutes: 5400 / 60 = 90.
    ASSERT_TRUE(preferences().setRecentUnreadItemsSeconds(5400));
    frmCustomise &d = open();
    EXPECT_EQ(d.txtRecentUnreadItemsDuration->text(), "90");
    const struct {
        const char *typed;
        const char *left;
    } cases[] = {{"0", "1"}, {"", "1"}, {"250", "99"}, {"42", "42"}};
    for (const auto &c : cases) {
        d.txtRecentUnreadItemsDuration->setText(c.typed);
        leave(d.txtRecentUnreadItemsDuration);
        EXPECT_EQ(d.txtRecentUnreadItemsDuration->text(), c.left) << c.typed;
    }

    // Typed, letters refused, then Enter: OK runs without the box's own correction.
    d.show();
    d.tbsSettings->setCurrentIndex(1);
    d.txtRecentUnreadItemsDuration->clear();
    // The x is dropped as it is typed, leaving 250. That is over the limit, but the range is
    // applied only when the box is left or OK runs.
    QTest::keyClicks(d.txtRecentUnreadItemsDuration, "2x50");
    EXPECT_EQ(d.txtRecentUnreadItemsDuration->text(), "250");
    QTest::keyClick(d.txtRecentUnreadItemsDuration, Qt::Key_Return);
    // Return reaches OK while the box still holds 250, so OK has to apply the limit of 99 minutes
    // itself.
    EXPECT_EQ(preferences().RecentUnreadItemsSeconds(), 99 * 60);
    EXPECT_FALSE(d.Loaded());

    frmCustomise &again = open();
    again.txtRecentUnreadItemsDuration->setText("20");
    again.cmdOK_Click();
    EXPECT_EQ(preferences().RecentUnreadItemsSeconds(), 1200);
}

TEST_P(frmCustomiseTest, AnEmptyTickerListTicksAndStoresEveryCategory)
{
    frmCustomise &d = open();
    const QString every = "0|100|101|102|103|200|201|202|203|204|205|206|207|208|209|210|400|401|500|900";
    EXPECT_EQ(ticked(d).join('|'), every);
    // OK writes the ticks out as an explicit list, so the preference is no longer empty after the
    // first save, even if nothing was changed.
    d.cmdOK_Click();
    EXPECT_EQ(tickerList(), every);
}

TEST_P(frmCustomiseTest, TickingACategoryTicksItsSubtreeOnly)
{
    // Starts from a single category, because an empty list would tick the whole tree and hide the
    // effect of the click.
    ASSERT_TRUE(preferences().SetPreference("StoryTickerCategories", "900"));
    frmCustomise &d = open();
    EXPECT_EQ(ticked(d), QStringList{"900"});
    // The tick spreads down to 101, 102 and 103 but not up: category 0 stays clear.
    d.TickerNode(100)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(ticked(d).join('|'), "100|101|102|103|900");
    // Clearing a child leaves its parent ticked, so a stored parent does not imply all of its
    // children.
    d.TickerNode(102)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(d.TickerNode(100)->checkState(0), Qt::Checked);
    d.cmdOK_Click();
    EXPECT_EQ(tickerList(), "100|101|103|900");
}

TEST_P(frmCustomiseTest, AStoredCategoryThatIsGoneIsSkippedAndNotWrittenBack)
{
    // Restoring ticks single categories: 101's parent and siblings stay clear.
    ASSERT_TRUE(preferences().SetPreference("StoryTickerCategories", "101|999|210"));
    frmCustomise &d = open();
    EXPECT_EQ(ticked(d), (QStringList{"101", "210"}));
    // The new list is built from the ticked nodes alone. 999 has no node, so it is lost with this
    // save.
    d.cmdOK_Click();
    EXPECT_EQ(tickerList(), "101|210");
}

TEST_P(frmCustomiseTest, OptionsShowAndStoreTheirPreferences)
{
    // A row's key and the preference behind it are listed separately because they can differ:
    // AudioFlashOnCapture is stored as AudioFlashOnCapture4.
    const struct {
        const char *row;
        const char *name;
    } rows[] = {{"StoriesListSortCategories", "StoriesListSortCategories"},
                {"DisplayItemPreview", "DisplayItemPreview"},
                {"StoriesListCategoryColours", "StoriesListCategoryColours"},
                {"UseSoundEx", "UseSoundEx"},
                {"AudioFlashOnCapture", "AudioFlashOnCapture4"},
                {"StoryUseCartBrowser", "StoryUseCartBrowser"},
                {"AudioRecorderDisplay", "AudioRecorderDisplay"},
                {"AudioAlwaysUseExternalEditor", "AudioAlwaysUseExternalEditor"},
                {"StoryTickerShowMinimised", "StoryTickerShowMinimised"},
                {"OpenWindowsTiled", "OpenWindowsTiled"}};
    frmCustomise &d = open();
    // The by-name values nobody stored yet show their defaults.
    EXPECT_EQ(d.ctlNewsOptions->ItemState("AudioRecorderDisplay"), 1);
    EXPECT_EQ(d.ctlNewsOptions->ItemState("OpenWindowsTiled"), 0);
    QHash<QString, bool> flipped;
    for (const auto &r : rows) {
        // Each option is flipped from whatever it shows, so the test needs no list of defaults and
        // a row that is not saved cannot pass by chance.
        const int state = d.ctlNewsOptions->ItemState(r.row);
        ASSERT_GE(state, 0) << r.row;
        flipped[r.name] = state == 0;
        d.ctlNewsOptions->setItemState(r.row, state == 0 ? 1 : 0);
    }
    d.cmdOK_Click();
    frmCustomise &again = open();
    for (const auto &r : rows) {
        // The fallback is the opposite of the expected value, so a preference that was never
        // stored fails the check.
        EXPECT_EQ(preferences().GetPreference(r.name, !flipped[r.name]).toBool(), flipped[r.name]) << r.name;
        EXPECT_EQ(again.ctlNewsOptions->ItemState(r.row), flipped[r.name] ? 1 : 0) << r.row;
    }
}

TEST_P(frmCustomiseTest, SortOrderShowsTheStoredOrderAndKeepsOneItDoesNotOffer)
{
    ASSERT_TRUE(preferences().setItemListSortOrder(0));
    frmCustomise &d = open();
    EXPECT_EQ(d.comboItemListSortOrder->currentText(), "Last Modified");
    d.comboItemListSortOrder->setCurrentIndex(d.comboItemListSortOrder->findText("Story Created"));
    d.cmdOK_Click();
    EXPECT_EQ(preferences().ItemListSortOrder(), 1);

    // No entry of the combo stands for 5, so nothing is selected. OK must then leave the stored
    // order alone and not replace it with the empty selection.
    ASSERT_TRUE(preferences().setItemListSortOrder(5));
    frmCustomise &odd = open();
    EXPECT_EQ(odd.comboItemListSortOrder->currentIndex(), -1);
    odd.cmdOK_Click();
    EXPECT_EQ(preferences().ItemListSortOrder(), 5);
}

TEST_P(frmCustomiseTest, CategoryChecksRefuseWithTheirWarningAndWriteNothing)
{
    const struct {
        const char *name;
        // A pointer to member lets one loop work on a different combo of each newly opened dialog.
        ql::uComboImageBox *frmCustomise::*combo;
        int number; // -1: nothing chosen
        const char *warning;
    } cases[] = {
        {"no story", &frmCustomise::comboDefStoryCategory, -1, "You must select a Default Story Category"},
        {"story root", &frmCustomise::comboDefStoryCategory, 0,
         "You cannot set the Default Story Category to be the 'All Story Categories' category"},
        {"no audio", &frmCustomise::comboDefAudioCat, -1, "You must select a Default Audio Category"},
        {"no bulletin", &frmCustomise::comboDefBulletinCat, -1, "You must select a Default Bulletin Category"},
    };
    for (const auto &c : cases) {
        answerer().clear();
        frmCustomise &d = open();
        // A valid change that goes along with the bad category. If OK stored anything before its
        // checks were done, 33 would turn up in the preferences below.
        d.txtUpdateInterval->setText("33");
        if (c.number < 0)
            (d.*c.combo)->setCurrentIndex(-1);
        else
            (d.*c.combo)->SelectItemNumber(c.number);
        d.cmdOK_Click();
        EXPECT_EQ(messages(), QStringList{c.warning}) << c.name;
        EXPECT_TRUE(d.Loaded()) << c.name;
        EXPECT_NE(preferences().ListUpdateInterval(), 33) << c.name;
    }

    // A story child and the audio root are taken; 100 and 1 read back as
    // stored, whatever default their writing passed.
    answerer().clear();
    frmCustomise &d = open();
    EXPECT_EQ(d.comboDefAudioCat->SelectedItemNumber(), 100);
    EXPECT_EQ(d.comboDefBulletinCat->SelectedItemNumber(), 1);
    d.comboDefStoryCategory->SelectItemNumber(101);
    d.cmdOK_Click();
    EXPECT_TRUE(messages().isEmpty()) << messages().join('/').toStdString();
    EXPECT_EQ(preferences().DefaultStoryCategory(), 101);
    // The fallback 7 differs from the expected number, so 100 can only come from a stored value.
    EXPECT_EQ(preferences().GetPreference("AudioDefaultCategory", 7).toInt(), 100);
    EXPECT_EQ(preferences().GetPreference("BulletinDefaultCategory", 7).toInt(), 1);

    frmCustomise &root = open();
    // The root is refused as the default story category but accepted for audio, where 0 is stored
    // like any other number.
    root.comboDefAudioCat->SelectItemNumber(0);
    root.cmdOK_Click();
    EXPECT_EQ(preferences().GetPreference("AudioDefaultCategory", 7).toInt(), 0);
    EXPECT_EQ(open().comboDefAudioCat->currentText(), "All Audio Categories");
}

TEST_P(frmCustomiseTest, ResetAllAsksTwiceBeforeResetting)
{
    const struct {
        QList<int> answers;
        int questions;
        bool reset;
    } cases[] = {{{services::vbNo}, 1, false},
                 {{services::vbYes, services::vbNo}, 2, false},
                 {{services::vbYes, services::vbYes}, 2, true}};
    for (const auto &c : cases) {
        // Set again in each round, and before the spy is made, so that only a signal from the
        // reset itself is counted.
        ASSERT_TRUE(preferences().setListUpdateInterval(33));
        frmCustomise &d = open();
        // Typed but not saved. A declined reset must not store it either, so the preference is
        // still 33 afterwards.
        d.txtUpdateInterval->setText("44");
        QSignalSpy announced(user.get(), &directory::DirectoryUser::PreferencesChanged);
        answerer().clear();
        // The answers are queued beforehand, since the questions are asked and answered inside the
        // click handler below.
        for (int answer : c.answers)
            answerer().answer(answer);
        d.cmdResetPreferences_Click();
        const auto questions = answerer().shown(QStringLiteral("msgbox"));
        ASSERT_EQ(questions.size(), c.questions);
        EXPECT_TRUE(questions[0].prompt.startsWith("Are you sure you want to reset all of your Preferences"));
        // The second button of a Yes/No box is No, so pressing Enter without reading does not
        // reset anything.
        EXPECT_EQ(questions[0].style, services::vbYesNo | services::vbQuestion | services::vbDefaultButton2);
        EXPECT_EQ(d.Loaded(), !c.reset);
        if (c.reset) {
            EXPECT_NE(preferences().ListUpdateInterval(), 33);
            ASSERT_EQ(announced.size(), 1);
            EXPECT_EQ(announced[0][0].toInt(), frmCustomise::kResetMask);
        } else {
            EXPECT_EQ(preferences().ListUpdateInterval(), 33);
            EXPECT_EQ(announced.size(), 0);
        }
    }
}

TEST_P(frmCustomiseTest, ASaveIsAnnouncedOnceAndARefusedOneNotAtAll)
{
    QSignalSpy announced(user.get(), &directory::DirectoryUser::PreferencesChanged);
    frmCustomise &d = open();
    d.txtUpdateInterval->setText("20");
    d.ctlNewsOptions->setItemState("UseSoundEx", d.ctlNewsOptions->ItemState("UseSoundEx") == 0 ? 1 : 0);
    d.cmdOK_Click();
    // The interval and an option both changed, yet listeners get a single signal for the whole
    // save.
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced[0][0].toInt(), 18);
    EXPECT_EQ(announced[0][1].toString(), "");
    EXPECT_FALSE(user->UpdateInProgress());

    // From here on the database aborts every update of a user, so this has to follow the save that
    // is meant to succeed.
    refuseUserSaves();
    // The spy still holds the signal of the first save, which would spoil the count of 0 below.
    announced.clear();
    answerer().clear();
    frmCustomise &refused = open();
    refused.txtUpdateInterval->setText("25");
    refused.cmdOK_Click();
    EXPECT_EQ(announced.size(), 0);
    // The dialog stays open after a refused save, so what was typed is not lost. The update must
    // be ended on this path as well.
    EXPECT_TRUE(refused.Loaded());
    EXPECT_FALSE(user->UpdateInProgress());
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("Your preferences could not be saved.")) << shown[0].toStdString();
    // The database's own error text has to reach the message shown to the user.
    EXPECT_TRUE(shown[0].contains("refused by the test")) << shown[0].toStdString();
}

TEST_P(frmCustomiseTest, TheAudioPageStoresWhatTheCartBrowserReads)
{
    frmCustomise &d = open();
    d.tbsSettings->setCurrentIndex(2);
    // The page's bare background brings no other page forward.
    QTest::mouseClick(d.picAudioPreferences, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(d.tbsSettings->currentIndex(), 2);
    // Owned by the dialog, so this pointer is dead after the next open().
    auto *options = d.ctlDorededad3Preferences->ctlOptions;
    EXPECT_EQ(options->ItemState("ShowLengths"), 1);
    options->setItemState("ShowLengths", 0);
    d.cmdOK_Click();

    controls::uAudioBrowser browser;
    // The browser reads the settings by itself, which shows that it and the dialog agree on where
    // they are kept. Option 1 follows the ShowLengths row, and option 2 was not touched.
    browser.LoadSettings("Dorededad3", "AudioBrowser");
    EXPECT_FALSE(browser.DisplayOption(1));
    EXPECT_TRUE(browser.DisplayOption(2));
    EXPECT_EQ(open().ctlDorededad3Preferences->ctlOptions->ItemState("ShowLengths"), 0);

    // Cancel stores nothing.
    frmCustomise &cancelled = open();
    cancelled.ctlDorededad3Preferences->ctlOptions->setItemState("BoldPersonalArea", 0);
    cancelled.cmdCancel_Click();
    EXPECT_FALSE(cancelled.Loaded());
    // Loaded afresh, because without it the check would only see what the first load had found.
    browser.LoadSettings("Dorededad3", "AudioBrowser");
    EXPECT_TRUE(browser.DisplayOption(2));
}

// Parameterised tests run only once they are instantiated, and this does it for both engines.
NEWSROOM_ON_BOTH_ENGINES(frmCustomiseTest);

// The catalogue makes the dialog; with no news database and nobody logged
// on it opens empty and OK refuses, keeping it open.
TEST(frmCustomiseCatalogue, MakesTheDialogWhichOpensEmptyWithoutADirectory)
{
    // This test has no fixture, so it sets up its own answerer for the message box that OK brings
    // up.
    auto &answerer = testsupport::freshAnswerer();
    desk::RegisterSetupWindows();
    desk::Form *form = desk::windowCatalogue().Create("frmCustomise", nullptr);
    auto *d = dynamic_cast<frmCustomise *>(form);
    ASSERT_TRUE(d);
    EXPECT_EQ(desk::Forms::Find("frmCustomise"), form);
    EXPECT_EQ(d->windowTitle(), "Customise Orvella News");
    EXPECT_EQ(d->comboDefStoryCategory->count(), 0);
    EXPECT_EQ(d->treeStoryCats->topLevelItemCount(), 0);
    d->cmdOK_Click();
    EXPECT_TRUE(d->Loaded());
    EXPECT_EQ(answerer.shown("msgbox").size(), 1);
    d->cmdCancel_Click();
    EXPECT_FALSE(d->Loaded());
    // The catalogue is shared by the whole run and is emptied so that its registrations do not
    // reach other tests. That does not destroy the form, which the test deletes itself.
    desk::windowCatalogue().Clear();
    delete d;
}
