// The bulletin editor inside a main window, headless, with the scripted
// answerer: loading a bulletin, the lock, placeholders, the running-order
// clock in the window, the commands and the life cycle.
#include "BulletinEditorRun.h"

#include "../../common/widgets/WindowDriver.h"
#include "../main/KelvaneRun.h"

#include "bulletins/clsClock.h"
#include "frmMain/HTMLPrinter.h"
#include "hoverbutton/uHoverButton.h"
#include "newscore/publisher/cNewsWKX.h"
#include "widgets/controls/uComboImageBox.h"
#include "widgets/windows/frmSelectCategory.h"

#include "directory/DirectoryTree.h"
#include "directory/DirectoryUser.h"
#include "newscore/controls/bulletin/uBulletin.h"
#include "run/ProgramObjects.h"
#include "services/Interaction.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace bulletintest;
using desk::frmBulletinEditor;
using newscore::cNewsBulletin;

namespace {

class frmBulletinEditorTest : public kelvanetest::KelvaneRunTest {
protected:
    void SetUp() override
    {
        KelvaneRunTest::SetUp();
        windows = std::make_unique<BulletinWindows>();
        showClock(true);
        // Desks beside the first-run database's one bulletin category.
        for (const int16_t number : {2, 3, 4})
            db().BulletinCategories()->AddChild(
                directory::DirectoryTree::create(number, QStringLiteral("Desk ") + QString::number(number)));
    }
    void TearDown() override
    {
        closeEditors();
        KelvaneRunTest::TearDown();
        windows.reset();
    }

    newscore::cNewsDB &db() { return *desk::newsProgram().NewsDB; }
    services::ScriptedInteraction &answerer() { return run.answerer(); }
    QStringList prompts() const
    {
        QStringList shown;
        for (const auto &box : testsupport::TestEnvironment::instance().answerer().shown(QStringLiteral("msgbox")))
            shown << box.prompt;
        return shown;
    }
    // The window's entry on the main window's open-items bar.
    QString entryOf(QWidget *window) const
    {
        const int index = int(run.window->mfrmOpenWindows.indexOf(QPointer<QWidget>(window)));
        return index > 0 ? run.window->cmdOpenItem.value(index)->toolTip() : QString();
    }
    std::shared_ptr<cNewsBulletin> lockedBulletin(const QString &title)
    {
        auto bulletin = bulletinOf(title, {advert(30)});
        bulletin->setCategory(2);
        bulletin->setReference(77);
        bulletin->setLocked(true);
        bulletin->setEdited(false);
        return bulletin;
    }

    std::unique_ptr<BulletinWindows> windows;
};

TEST_F(frmBulletinEditorTest, LoadsTheBulletinIntoItsHeaderRunningOrderAndOpenItemsEntry)
{
    auto bulletin = bulletinOf(QStringLiteral("Breakfast news"), {advert(30), audio(QStringLiteral("Jingle"), 8)});
    bulletin->setCategory(2);
    bulletin->setEdited(false);
    frmBulletinEditor *editor = open(bulletin);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("News Bulletin"));
    EXPECT_EQ(editor->NewsBulletin(), bulletin);
    EXPECT_EQ(editor->ctlBulletin->Bulletin(), bulletin);
    EXPECT_EQ(editor->txtItemTitle->text(), QStringLiteral("Breakfast news"));
    EXPECT_EQ(editor->comboCategory->SelectedItemNumber(), 2);
    EXPECT_TRUE(editor->picLocked->isHidden());
    EXPECT_FALSE(editor->toolbarButton(QStringLiteral("save"))->isEnabled());
    EXPECT_TRUE(editor->toolbarButton(QStringLiteral("saveas"))->isEnabled());
    EXPECT_EQ(entryOf(editor), QStringLiteral("Breakfast news"));
    EXPECT_TRUE(editor->ctlBulletin->EditorMode());
    EXPECT_FALSE(editor->ctlBulletin->ShowHeader());
    EXPECT_FALSE(editor->ctlBulletin->ShowButtons());
    EXPECT_FALSE(bulletin->IsEdited());
    EXPECT_TRUE(prompts().isEmpty());

    // One editor for the program: the next bulletin replaces this one.
    auto next = bulletinOf(QString(), {});
    EXPECT_EQ(open(next), editor);
    EXPECT_EQ(editor->txtItemTitle->text(), QString());
    EXPECT_EQ(entryOf(editor), QStringLiteral("(Bulletin)"));

    // Nothing given: a new empty bulletin.
    editor->setNewsBulletin(nullptr);
    EXPECT_NE(editor->NewsBulletin(), next);
    EXPECT_EQ(editor->NewsBulletin()->Reference(), 0);
    EXPECT_EQ(editor->NewsBulletin()->NumberItems(), 0);
    EXPECT_EQ(editor->txtItemTitle->text(), editor->NewsBulletin()->Title());
    EXPECT_FALSE(editor->toolbarButton(QStringLiteral("save"))->isEnabled());
    EXPECT_FALSE(editor->toolbarButton(QStringLiteral("saveas"))->isEnabled());
}

TEST_F(frmBulletinEditorTest, TheSendButtonsShowOnlyForAFixedBulletinThatNamesTheirTarget)
{
    struct Case {
        newscore::enBulletinType type;
        const char *database;
        const char *padList;
        bool log, pad;
    } cases[] = {
        {newscore::btDynamic, "Station", "/pads/news.cls", false, false},
        {newscore::btTemplate, "", "", false, false},
        {newscore::btTemplate, "Station", "", true, false},
        {newscore::btTemplate, "", "/pads/news.cls", false, true},
        {newscore::btTemplate, "Station", "/pads/news.cls", true, true},
    };
    for (const Case &c : cases) {
        auto bulletin = bulletinOf(QStringLiteral("Sending"), {});
        bulletin->setBulletinType(c.type);
        bulletin->setStationDatabase(QString::fromLatin1(c.database));
        bulletin->setPadList(QString::fromLatin1(c.padList));
        bulletin->setEdited(false);
        frmBulletinEditor *editor = open(bulletin);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->toolbarButton(QStringLiteral("sendtolog"))->isVisible(), c.log) << c.type << c.database;
        EXPECT_EQ(editor->toolbarButton(QStringLiteral("sendtopad"))->isVisible(), c.pad) << c.type << c.padList;
    }
}

TEST_F(frmBulletinEditorTest, ALockedBulletinStaysLockedUnlessACopyIsConfirmed)
{
    // No; then Yes and Cancel in the category chooser.
    for (const bool chooserShown : {false, true}) {
        answerer().clear();
        answerer().answer(int(chooserShown ? services::vbYes : services::vbNo));
        bool chooserSeen = false;
        if (chooserShown)
            testwindows::whenShown<ql::frmSelectCategory>([&](ql::frmSelectCategory *w) {
                chooserSeen = true;
                w->cmdCancel_Click();
            });
        auto bulletin = lockedBulletin(QStringLiteral("Morning Template"));
        frmBulletinEditor *editor = open(bulletin);
        ASSERT_TRUE(editor);
        EXPECT_EQ(prompts(),
                  QStringList{QStringLiteral("This Bulletin is Locked so cannot be overwritten - do you open "
                                             "a new copy of it instead?")});
        EXPECT_EQ(chooserSeen, chooserShown);
        EXPECT_FALSE(editor->picLocked->isHidden());
        EXPECT_TRUE(bulletin->Locked());
        EXPECT_EQ(bulletin->Reference(), 77);
        EXPECT_EQ(bulletin->Title(), QStringLiteral("Morning Template"));
        EXPECT_FALSE(bulletin->IsEdited());
    }
}

TEST_F(frmBulletinEditorTest, AConfirmedCopyIsUnlockedUnsavedAndProposedWithoutTemplate)
{
    const int header = [&] {
        frmBulletinEditor *editor = open(bulletinOf(QStringLiteral("Open"), {}));
        return editor->txtItemTitle->width();
    }();
    for (const bool preference : {false, true}) {
        if (preference)
            desk::programObjects().Directory->CurrentUser()->Preferences().SetValue(
                QStringLiteral("BulletinDefaultCategory"), "3");
        answerer().clear();
        answerer().answer(int(services::vbYes));
        QString proposedTitle;
        QString proposedCategory;
        testwindows::whenShown<ql::frmSelectCategory>([&](ql::frmSelectCategory *w) {
            proposedTitle = w->txtItemTitle->text();
            proposedCategory = QString::number(w->comboCategory->SelectedItemNumber());
            EXPECT_EQ(w->lblItemTitleDesc->text(), QStringLiteral("New Bulletin Title:"));
            w->txtItemTitle->setText(QStringLiteral("Morning news"));
            w->comboCategory->SelectItemNumber(4);
            w->cmdOK_Click();
        });
        auto bulletin = lockedBulletin(QStringLiteral("Morning Template"));
        frmBulletinEditor *editor = open(bulletin);
        ASSERT_TRUE(editor);
        EXPECT_EQ(proposedTitle, QStringLiteral("Morning  "));
        EXPECT_EQ(proposedCategory, preference ? QStringLiteral("3") : QStringLiteral("1"));
        EXPECT_EQ(bulletin->Reference(), 0);
        EXPECT_FALSE(bulletin->Locked());
        EXPECT_EQ(bulletin->Title(), QStringLiteral("Morning news"));
        EXPECT_EQ(bulletin->Category(), 4);
        EXPECT_EQ(editor->txtItemTitle->text(), QStringLiteral("Morning news"));
        EXPECT_EQ(editor->comboCategory->SelectedItemNumber(), 4);
        EXPECT_TRUE(editor->picLocked->isHidden());
        EXPECT_EQ(editor->txtItemTitle->width(), header);
        EXPECT_TRUE(editor->toolbarButton(QStringLiteral("save"))->isEnabled());
        // The open-items entry keeps what it showed when the bulletin came in.
        EXPECT_EQ(entryOf(editor), QStringLiteral("Morning Template"));
    }
}

TEST_F(frmBulletinEditorTest, APlaceholderReplacesAnItemOfItsOwnKind)
{
    auto story = db().GetNewStory();
    story->setTitle(QStringLiteral("Harbour fire"));
    ASSERT_TRUE(db().SaveStory(story));
    auto bulletin =
        bulletinOf(QStringLiteral("Placeholders"), {story, audio(QStringLiteral("Jingle"), 8), advert(90, 9 * 3600)});
    frmBulletinEditor *editor = open(bulletin);
    ASSERT_TRUE(editor);
    editor->ResetItemToPlaceholder(1);
    EXPECT_EQ(bulletin->NewsItem(1)->ItemType(), newscore::nitStory);
    EXPECT_EQ(bulletin->NewsItem(1)->Reference(), 0);
    EXPECT_NE(bulletin->NewsItem(1), story);
    editor->ResetItemToPlaceholder(2);
    auto *audioItem = qobject_cast<newscore::cNewsAudio *>(bulletin->NewsItem(2).get());
    ASSERT_TRUE(audioItem);
    EXPECT_TRUE(audioItem->HDReference().isEmpty());
    EXPECT_EQ(audioItem->Title(), QString());
    editor->ResetItemToPlaceholder(3);
    auto *breakItem = qobject_cast<newscore::cNewsAdvert *>(bulletin->NewsItem(3).get());
    ASSERT_TRUE(breakItem);
    EXPECT_EQ(breakItem->ReferenceTime(), 0.0f);
    EXPECT_EQ(breakItem->AudioDuration(), 30.0f);
    EXPECT_TRUE(bulletin->IsEdited());
    // An empty position changes nothing.
    bulletin->setEdited(false);
    editor->ResetItemToPlaceholder(4);
    editor->ResetItemToPlaceholder(0);
    EXPECT_EQ(bulletin->NumberItems(), 3);
    EXPECT_FALSE(bulletin->IsEdited());
}

TEST_F(frmBulletinEditorTest, TheClockFollowsTheRunningOrderAndTheSetting)
{
    frmBulletinEditor *editor =
        open(bulletinOf(QStringLiteral("Clock"), {advert(30), audio(QStringLiteral("Jingle"), 90)}));
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->picRunningOrderClock->isHidden());
    EXPECT_GE(editor->picRunningOrderClock->width(), desk::clsClock::kDiscSize);
    EXPECT_EQ(editor->picRunningOrderClock->width(), editor->picRunningOrderClock->height());
    // The disc in the middle of its box, across.
    const QRect disc = editor->clockDiscRect();
    EXPECT_EQ(disc.size(), QSize(desk::clsClock::kDiscSize, desk::clsClock::kDiscSize));
    EXPECT_NEAR(disc.left(), editor->picRunningOrderClock->width() - 1 - disc.right(), 1);
    // 12 to 3 o'clock light green, the rest light cyan.
    const auto at = [&](int x, int y) { return editor->clockImage().pixelColor(disc.topLeft() + QPoint(x, y)); };
    EXPECT_EQ(at(150, 60), QColor(0, 255, 0));
    EXPECT_EQ(at(106, 180), QColor(0, 255, 255));
    // The selected row's wedge in the highlight colour.
    editor->ctlBulletin->SelectItem(2);
    EXPECT_EQ(at(106, 180), desk::clsClock::HighlightColour());
    // An edit draws it again: a third item in light red from 6 o'clock on.
    editor->NewsBulletin()->AppendItem(advert(120));
    EXPECT_EQ(at(26, 106), QColor(255, 0, 0));
    // Below it the key's swatches, in the items' colours and the highlight.
    QSet<QRgb> below;
    for (int y = disc.bottom() + 1; y < editor->clockImage().height(); ++y)
        for (int x = 0; x < editor->clockImage().width(); ++x)
            below.insert(editor->clockImage().pixel(x, y));
    for (const QColor &colour : {QColor(0, 255, 0), QColor(0, 255, 255), QColor(255, 0, 0),
                                 desk::clsClock::HighlightColour()})
        EXPECT_TRUE(below.contains(colour.rgb())) << colour.name().toStdString();

    // Without the setting the clock is hidden and the running order reaches the bottom.
    closeEditors();
    showClock(false);
    editor = open(bulletinOf(QStringLiteral("No clock"), {advert(30)}));
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->picRunningOrderClock->isHidden());
    EXPECT_NEAR(editor->ctlBulletin->geometry().bottom(), editor->picBulletin->height() - 1, 1);
}

TEST_F(frmBulletinEditorTest, TheSpeechAndPublishingButtonsNeedTheirSettingAndDestination)
{
    frmBulletinEditor *editor = open(bulletinOf(QStringLiteral("Buttons"), {}));
    ASSERT_TRUE(editor);
    for (const char *key : {"displaysep", "displayread", "displaypublish", "speaksep", "speak"})
        EXPECT_FALSE(editor->toolbarButton(QLatin1String(key))->isVisible()) << key;
    EXPECT_TRUE(editor->toolbarButton(QStringLiteral("print"))->isVisible());
    EXPECT_FALSE(editor->cmdReadBulletin->isHidden());
    EXPECT_EQ(editor->cmdReadBulletin->toolTip(), QStringLiteral("Open the Bulletin Reader"));
    EXPECT_EQ(editor->toolbarButton(QStringLiteral("saveas"))->toolTip(),
              QStringLiteral("Save a copy of the Bulletin"));
}

TEST_F(frmBulletinEditorTest, CommandKeysInAnyLetterCase)
{
    // Unknown to the database: a new save of a new bulletin.
    for (const char *key : {"Save", "SAVE", "save"}) {
        auto bulletin = bulletinOf(QStringLiteral("Case ") + QLatin1String(key), {advert(30)});
        bulletin->setEdited(true);
        frmBulletinEditor *editor = open(bulletin);
        ASSERT_TRUE(editor);
        editor->ProcessButton(QLatin1String(key));
        EXPECT_GT(bulletin->Reference(), 0) << key;
        EXPECT_FALSE(bulletin->IsEdited()) << key;
        EXPECT_FALSE(editor->toolbarButton(QStringLiteral("save"))->isEnabled()) << key;
    }
}

TEST_F(frmBulletinEditorTest, NewAndOpenReplaceAnEditedBulletinWithoutAQuestion)
{
    auto stored = bulletinOf(QStringLiteral("Stored"), {advert(30)});
    ASSERT_TRUE(db().SaveBulletin(stored));
    const auto edited = [&] {
        auto bulletin = bulletinOf(QStringLiteral("Edited"), {advert(30)});
        bulletin->setEdited(true);
        return bulletin;
    };
    frmBulletinEditor *editor = open(edited());
    ASSERT_TRUE(editor);
    editor->ProcessButton(QStringLiteral("new"));
    EXPECT_EQ(editor->NewsBulletin()->NumberItems(), 0);
    EXPECT_EQ(editor->NewsBulletin()->Reference(), 0);

    // The chooser cancelled keeps the bulletin; a choice opens it in large mode.
    auto shown = edited();
    editor->setNewsBulletin(shown);
    for (const QString &answer : {QString(), QStringLiteral("0")}) {
        TestSelectBulletin::answer = answer;
        editor->ProcessButton(QStringLiteral("open"));
        EXPECT_EQ(editor->NewsBulletin(), shown);
    }
    EXPECT_TRUE(TestSelectBulletin::largeMode);
    TestSelectBulletin::answer = QString::number(stored->Reference());
    editor->ProcessButton(QStringLiteral("Load"));
    EXPECT_EQ(editor->NewsBulletin()->Reference(), stored->Reference());
    EXPECT_EQ(editor->txtItemTitle->text(), QStringLiteral("Stored"));
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_TRUE(desk::Forms::Find(QString::fromLatin1(desk::WindowKinds::frmSelectBulletin)) == nullptr);
}

TEST_F(frmBulletinEditorTest, PrintWarnsOnAnEmptyBulletinAndEditAudioNeedsARecordingCart)
{
    frmBulletinEditor *editor = open(bulletinOf(QStringLiteral("Empty"), {}));
    ASSERT_TRUE(editor);
    editor->ProcessButton(QStringLiteral("print"));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("There is nothing in the bulletin to print")});
    // With items: the print template's page, after the print dialog.
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("bulletin.pdf"));
    int dialogs = 0;
    desk::printerSeams().printerCount = [] { return 1; };
    desk::printerSeams().preparePrinter = [&pdf](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    };
    desk::printerSeams().printDialog = [&dialogs](QPrintDialog &) {
        ++dialogs;
        return int(QDialog::Accepted);
    };
    answerer().clear();
    editor->NewsBulletin()->AppendItem(advert(30));
    editor->ProcessButton(QStringLiteral("print"));
    desk::resetPrinterSeams();
    const QString page = db().WKX()->GenerateBulletinPage(editor->NewsBulletin(), nullptr, 0,
                                                          QStringLiteral("PrintBulletin.htm"), QString());
    // An empty page (no template) prints nothing and shows nothing.
    EXPECT_EQ(dialogs, page.isEmpty() ? 0 : 1);
    EXPECT_EQ(QFileInfo(pdf).size() > 0, !page.isEmpty());
    EXPECT_TRUE(answerer().shown().isEmpty());

    // Without a recording cart nothing is opened; with one the editor pool is asked.
    answerer().clear();
    editor->ProcessButton(QStringLiteral("editaudio"));
    EXPECT_TRUE(answerer().shown().isEmpty());
    editor->NewsBulletin()->setRecordHDReference(QStringLiteral("00123"));
    editor->ProcessButton(QStringLiteral("editaudio"));
    EXPECT_TRUE(run.traceHoldsInOrder({QStringLiteral("Start Desk4_FN:OpenAudioEditor"),
                                       QStringLiteral("Audio HD Reference 00123"), QStringLiteral("Callback Form=")}));
}

TEST_F(frmBulletinEditorTest, SettingsAppliedMarkTheBulletinAndShowItsSendButtons)
{
    auto bulletin = bulletinOf(QStringLiteral("Dynamic"), {advert(30)});
    frmBulletinEditor *editor = open(bulletin);
    ASSERT_TRUE(editor);
    TestBulletinSettings::ok = false;
    editor->ProcessButton(QStringLiteral("settings"));
    EXPECT_FALSE(bulletin->IsEdited());
    EXPECT_FALSE(editor->toolbarButton(QStringLiteral("sendtolog"))->isVisible());

    TestBulletinSettings::ok = true;
    editor->ProcessButton(QStringLiteral("settings"));
    EXPECT_TRUE(bulletin->IsEdited());
    EXPECT_TRUE(editor->toolbarButton(QStringLiteral("save"))->isEnabled());
    EXPECT_TRUE(editor->toolbarButton(QStringLiteral("sendtolog"))->isVisible());
    EXPECT_FALSE(editor->toolbarButton(QStringLiteral("sendtopad"))->isVisible());
    EXPECT_EQ(editor->txtItemTitle->text(), QStringLiteral("Fixed news"));
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(frmBulletinEditorTest, ThePublishingTabTakesTheStoryTabsPlace)
{
    frmBulletinEditor *editor = open(bulletinOf(QStringLiteral("Tabs"), {advert(30)}));
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->tbsWKXPreview->isHidden());
    editor->ProcessButton(QStringLiteral("displaypublish"));
    EXPECT_FALSE(editor->tbsWKXPreview->isHidden());
    EXPECT_TRUE(editor->tbsStories->isHidden());
    EXPECT_EQ(editor->tbsWKXPreview->geometry(), editor->tbsStories->geometry());
    editor->ProcessButton(QStringLiteral("displayread"));
    EXPECT_TRUE(editor->tbsWKXPreview->isHidden());
    EXPECT_FALSE(editor->tbsStories->isHidden());
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(frmBulletinEditorTest, ActivationReadsTheItemsAgainAndKeepsTheAmendments)
{
    auto story = db().GetNewStory();
    story->setTitle(QStringLiteral("Harbour fire"));
    ASSERT_TRUE(db().SaveStory(story));
    auto held = db().GetStory(story->Reference());
    held->setBulletinAmends(QStringLiteral("<p>Only in this bulletin</p>"));
    auto bulletin = bulletinOf(QStringLiteral("Activation"), {held});
    frmBulletinEditor *editor = open(bulletin);
    ASSERT_TRUE(editor);
    // Renamed in a story window elsewhere.
    story->setTitle(QStringLiteral("Harbour fire: road reopens"));
    ASSERT_TRUE(db().SaveStory(story));
    editor->Form_Activate();
    auto *shown = qobject_cast<newscore::cNewsStory *>(bulletin->NewsItem(1).get());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Title(), QStringLiteral("Harbour fire: road reopens"));
    EXPECT_EQ(shown->BulletinAmends(), QStringLiteral("<p>Only in this bulletin</p>"));
    EXPECT_FALSE(bulletin->IsEdited());
}

TEST_F(frmBulletinEditorTest, TheReaderSavesWhenAskedBeforeOpeningTheDisplay)
{
    auto stored = bulletinOf(QStringLiteral("Reader"), {advert(30)});
    ASSERT_TRUE(db().SaveBulletin(stored));
    frmBulletinEditor *editor = open(stored);
    ASSERT_TRUE(editor);
    // Unedited: at once, by the button as by the key.
    editor->cmdReadBulletin->click();
    EXPECT_EQ(TestBulletinDisplay::shown, QList<int32_t>{stored->Reference()});
    EXPECT_TRUE(prompts().isEmpty());

    struct Case {
        int answer;
        bool rights;
        bool opens;
    } cases[] = {
        {services::vbCancel, true, false},
        {services::vbNo, true, true},
        {services::vbYes, false, false}, // the save is refused
        {services::vbYes, true, true},
    };
    for (const Case &c : cases) {
        TestBulletinDisplay::shown.clear();
        answerer().clear();
        desk::programObjects().Directory->CurrentUser()->Rights().setEditStories(c.rights);
        stored->setTitle(QStringLiteral("Reader ") + QString::number(c.answer) + QString::number(c.rights));
        stored->setEdited(true);
        answerer().answer(c.answer);
        editor->ProcessButton(QStringLiteral("reader"));
        EXPECT_EQ(prompts().value(0), QStringLiteral("Your Bulletin has been edited, do you want to save the changes "
                                                     "before opening the Bulletin Reader?"));
        EXPECT_EQ(!TestBulletinDisplay::shown.isEmpty(), c.opens) << c.answer << c.rights;
        EXPECT_EQ(stored->IsEdited(), !(c.answer == services::vbYes && c.rights)) << c.answer << c.rights;
    }
    desk::programObjects().Directory->CurrentUser()->Rights().setEditStories(true);
}

TEST_F(frmBulletinEditorTest, UndoAndThePlaceholderOnlyMoveTheFocus)
{
    auto bulletin = bulletinOf(QStringLiteral("Focus"), {advert(30)});
    frmBulletinEditor *editor = open(bulletin);
    ASSERT_TRUE(editor);
    run.window->activateWindow();
    QApplication::setActiveWindow(run.window.get());
    editor->txtItemTitle->setFocus();
    for (const char *key : {"undo", "readbulletinplaceholder", "nosuchkey"}) {
        editor->txtItemTitle->setFocus();
        editor->ProcessButton(QLatin1String(key));
        if (editor->isActiveWindow())
            EXPECT_TRUE(editor->HScroll1->hasFocus()) << key;
        EXPECT_EQ(bulletin->Title(), QStringLiteral("Focus")) << key;
        EXPECT_FALSE(bulletin->IsEdited()) << key;
    }
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(frmBulletinEditorTest, ClosingAsksOnlyForAChangedBulletin)
{
    frmBulletinEditor *editor = open(bulletinOf(QStringLiteral("Unchanged"), {advert(30)}));
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->Unload(desk::vbFormControlMenu));
    EXPECT_TRUE(prompts().isEmpty());
    QCoreApplication::processEvents();

    auto bulletin = bulletinOf(QStringLiteral("  Changed  "), {advert(30)});
    bulletin->setEdited(true);
    editor = open(bulletin);
    ASSERT_TRUE(editor);
    answerer().answer(int(services::vbCancel));
    run.window->bUnloadCancelled = false;
    EXPECT_FALSE(editor->Unload(desk::vbFormControlMenu));
    EXPECT_EQ(prompts(),
              QStringList{QStringLiteral("Do you want to save the changes you made to the Bulletin 'Changed'?")});
    EXPECT_TRUE(run.window->bUnloadCancelled);
    EXPECT_TRUE(editor->Loaded());
    EXPECT_FALSE(editor->Closing());

    // Yes with a refused save keeps the window too.
    desk::programObjects().Directory->CurrentUser()->Rights().setEditStories(false);
    answerer().clear();
    answerer().answer(int(services::vbYes));
    EXPECT_FALSE(editor->Unload(desk::vbFormControlMenu));
    EXPECT_EQ(prompts().value(1),
              QStringLiteral("You have not been given the correct security permissions to edit/save Stories"));
    EXPECT_TRUE(editor->Loaded());
    desk::programObjects().Directory->CurrentUser()->Rights().setEditStories(true);

    // No closes without saving; the window leaves the open-items bar.
    answerer().clear();
    answerer().answer(int(services::vbNo));
    EXPECT_TRUE(editor->Unload(desk::vbFormControlMenu));
    EXPECT_EQ(bulletin->Reference(), 0);
    EXPECT_FALSE(run.window->mfrmOpenWindows.contains(QPointer<QWidget>(editor)));
}

TEST_F(frmBulletinEditorTest, EscapeAndAltOrCtrlF4CloseThroughTheQuestion)
{
    auto bulletin = bulletinOf(QStringLiteral("Keys"), {advert(30)});
    bulletin->setEdited(true);
    frmBulletinEditor *editor = open(bulletin);
    ASSERT_TRUE(editor);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool asks;
    } cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, true},  {Qt::Key_F4, Qt::AltModifier, true},
        {Qt::Key_F4, Qt::ControlModifier, true}, {Qt::Key_F4, Qt::ShiftModifier, false},
        {Qt::Key_F4, Qt::NoModifier, false},     {Qt::Key_Down, Qt::NoModifier, false},
    };
    for (const Case &c : cases) {
        answerer().clear();
        answerer().answer(int(services::vbCancel));
        QTest::keyClick(editor->txtItemTitle, c.key, c.modifiers);
        QCoreApplication::processEvents();
        EXPECT_EQ(prompts().size(), c.asks ? 1 : 0) << c.key << " " << c.modifiers;
        EXPECT_TRUE(editor->Loaded());
    }
}

TEST_F(frmBulletinEditorTest, TheHeaderRenamesAndRecategorisesTheBulletinOnlyOnceLoaded)
{
    auto bulletin = bulletinOf(QStringLiteral("Header"), {});
    frmBulletinEditor *editor = open(bulletin);
    ASSERT_TRUE(editor);
    EXPECT_FALSE(bulletin->IsEdited());

    // Filling the header while a bulletin comes in writes nothing back.
    bool typedWhileLoading = false;
    QObject::connect(
        editor->txtItemTitle, &QLineEdit::textChanged, editor,
        [editor, &typedWhileLoading] {
            typedWhileLoading = editor->Loading();
            editor->txtItemTitle->setText(QStringLiteral("typed while loading"));
        },
        Qt::SingleShotConnection);
    auto other = bulletinOf(QStringLiteral("Other"), {});
    editor->setNewsBulletin(other);
    EXPECT_TRUE(typedWhileLoading);
    EXPECT_EQ(other->Title(), QStringLiteral("Other"));
    EXPECT_FALSE(other->IsEdited());

    editor->txtItemTitle->setText(QStringLiteral("Evening news"));
    EXPECT_EQ(other->Title(), QStringLiteral("Evening news"));
    EXPECT_TRUE(other->IsEdited());
    EXPECT_TRUE(editor->toolbarButton(QStringLiteral("save"))->isEnabled());
    other->setEdited(false);
    editor->comboCategory->SelectItemNumber(2);
    EXPECT_EQ(other->Category(), 2);
    EXPECT_TRUE(other->IsEdited());
    // Nothing while the box's Tag says it is being filled.
    editor->comboCategory->Tag = QStringLiteral("1");
    editor->comboCategory->SelectItemNumber(3);
    EXPECT_EQ(other->Category(), 2);
}

} // namespace

namespace {

class frmBulletinEditorKeysTest : public frmBulletinEditorTest {
protected:
    // A new bulletin as the main window's New Bulletin opens it, in a main
    // window on screen and in front.
    frmBulletinEditor *newBulletin()
    {
        run.window->activateWindow();
        QApplication::setActiveWindow(run.window.get());
        auto *editor = dynamic_cast<frmBulletinEditor *>(desk::Desk4_FN::NewBulletin(0));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return editor;
    }
};

} // namespace

TEST_F(frmBulletinEditorKeysTest, ANewBulletinTakesTypingInItsTitleAndClosesUntouchedWithoutAQuestion)
{
    frmBulletinEditor *editor = newBulletin();
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->NewsBulletin()->IsEdited()) << "its starting category is no change";
    ASSERT_EQ(QApplication::focusWidget(), editor->txtItemTitle)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");

    // Space types into the title: no reader, no question.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Late news"));
    EXPECT_EQ(editor->NewsBulletin()->Title(), QStringLiteral("Late news"));
    EXPECT_TRUE(bulletintest::TestBulletinDisplay::shown.isEmpty());
    EXPECT_TRUE(prompts().isEmpty());

    // Untouched, a new bulletin closes at once; touched, it asks.
    editor->ProcessButton(QStringLiteral("new"));
    EXPECT_EQ(QApplication::focusWidget(), editor->txtItemTitle) << "the command's focus step";
    EXPECT_TRUE(editor->Unload(desk::vbFormControlMenu));
    EXPECT_TRUE(prompts().isEmpty());
    QCoreApplication::processEvents();

    editor = newBulletin();
    ASSERT_TRUE(editor);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Touched"));
    answerer().answer(int(services::vbCancel));
    EXPECT_FALSE(editor->Unload(desk::vbFormControlMenu));
    EXPECT_EQ(prompts(),
              QStringList{QStringLiteral("Do you want to save the changes you made to the Bulletin 'Touched'?")});
}

TEST_F(frmBulletinEditorKeysTest, CtrlSSavesFromAnyControlAndLeavesTheFocusWhereItWas)
{
    frmBulletinEditor *editor = newBulletin();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor->txtItemTitle, QStringLiteral("Ctrl S news"));
    QTest::keyClick(editor->txtItemTitle, Qt::Key_S, Qt::ControlModifier);
    const auto bulletin = editor->NewsBulletin();
    ASSERT_GT(bulletin->Reference(), 0);
    EXPECT_FALSE(bulletin->IsEdited());
    EXPECT_EQ(db().GetBulletin(bulletin->Reference())->Title(), QStringLiteral("Ctrl S news"));
    EXPECT_FALSE(editor->toolbarButton(QStringLiteral("save"))->isEnabled());
    EXPECT_EQ(entryOf(editor), QStringLiteral("Ctrl S news")) << "the open-items bar names what was stored";
    EXPECT_EQ(QApplication::focusWidget(), editor->txtItemTitle);

    // From the running order too, and a stored bulletin parks the focus as
    // every command does.
    bulletin->AppendItem(advert(45));
    editor->ctlBulletin->UpdateDisplay();
    editor->ctlBulletin->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(bulletin->IsEdited());
    EXPECT_EQ(db().GetBulletin(bulletin->Reference())->NumberItems(), 1);
    editor->ProcessButton(QStringLiteral("undo"));
    EXPECT_EQ(QApplication::focusWidget(), editor->HScroll1);
    EXPECT_TRUE(prompts().isEmpty());
}
