// The bulletin editor's items inside a main window, headless, with the
// scripted answerer: the preview and buttons of a selection, opening an item
// for editing, story amendments and the placeholder toolbar.
#include "BulletinEditorRun.h"

#include "../main/KelvaneRun.h"
#include "../main/TestVelourEdit.h"

#include "bulletins/frmAdvertBreakSettings.h"
#include "bulletins/frmHTMLEdit.h"
#include "hoverbutton/uHoverButton.h"
#include "newscore/controls/bulletin/uBulletin.h"
#include "newscore/storage/StoryTextFilter.h"
#include "directory/Directory.h"
#include "directory/uWebSitesList.h"
#include "run/ProgramObjects.h"
#include "services/ScriptedInteraction.h"
#include "website/ctlWebsite.h"
#include "webbrowser/uWebBrowser.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTreeWidget>

#include <functional>

using namespace bulletintest;
using desk::frmBulletinEditor;
using newscore::cNewsBulletin;
using newscore::iNewsItem;

namespace {

// The three texts are compared in full with the prompts the answerer recorded, so rewording one in
// the editor breaks these tests.
const QString kStoryPrompt = QStringLiteral("You must drag a Story onto this placeholder before you can edit it");
const QString kAudioPrompt = QStringLiteral("You must drag an Audio Item onto this placeholder before you can edit it");
const QString kResetAllPrompt = QStringLiteral("Are you sure you want to reset ALL items to be Place holders?");

// Builds the shared ground for the item tests: a running program, two catalogued test windows and
// a modal shower that hands the item dialogs to the running test. A test sets onHTMLEdit or
// onAdvert before the click that opens the dialog, because the dialog is worked inside that click.
class frmBulletinEditorItemsTest : public kelvanetest::KelvaneRunTest {
protected:
    void SetUp() override
    {
        // The base comes first, since the catalogue, the database and the answerer used below
        // belong to the program it starts.
        KelvaneRunTest::SetUp();
        windows = std::make_unique<BulletinWindows>();
        auto &catalogue = desk::windowCatalogue();
        // Both kinds get a test window class, which lets a test find the opened window by its type
        // among desk::Forms::All().
        catalogue.Register(desk::WindowKinds::frmStory,
                           [](QWidget *) -> desk::Form * { return new kelvanetest::TestStoryWindow; });
        catalogue.Register(desk::WindowKinds::frmVelourEdit,
                           [](QWidget *) -> desk::Form * { return new kelvanetest::TestVelourEdit; });
        // A fatal failure here makes the framework skip the test body, while TearDown still runs.
        ASSERT_TRUE(desk::AudioEditor_FN::InitAudioEditors());
        // The two dialogs of the items are worked by the test's functions.
        desk::setModalShower([this](QDialog &dialog) {
            // Neither dialog enters its own event loop. The function clicks the buttons directly
            // and the result those clicks left is returned, so control is back in the editor as if
            // a user had closed the dialog.
            if (auto *text = dynamic_cast<desk::frmHTMLEdit *>(&dialog)) {
                // Counted before the dialog is worked, so a test can tell a dialog that was
                // cancelled from one that did not open.
                ++htmlEdits;
                if (onHTMLEdit)
                    onHTMLEdit(*text);
                else
                    text->cmdCancel->click();
            } else if (auto *advert = dynamic_cast<desk::frmAdvertBreakSettings *>(&dialog)) {
                ++advertDialogs;
                if (onAdvert)
                    onAdvert(*advert);
                else
                    advert->cmdCancel->click();
            } else {
                // Other dialogs run normally and block here until something closes them.
                return dialog.exec();
            }
            return dialog.result();
        });
        // Drops what was asked during the setup, so prompts() starts empty for the test.
        answerer().clear();
    }
    void TearDown() override
    {
        // The editors are closed while the program and its database still exist; the windows
        // helper goes last, after the base has shut the program down.
        closeEditors();
        KelvaneRunTest::TearDown();
        windows.reset();
    }

    newscore::cNewsDB &db() { return *desk::newsProgram().NewsDB; }
    services::ScriptedInteraction &answerer() { return run.answerer(); }
    // Gives the texts of the message boxes in the order they appeared since the last clear().
    // Tests that check a single step clear the answerer just before it.
    QStringList prompts() const
    {
        QStringList shown;
        for (const auto &box : testsupport::TestEnvironment::instance().answerer().shown(QStringLiteral("msgbox")))
            shown << box.prompt;
        return shown;
    }

    // Saving is what sets these stories apart from placeholders: a story straight from
    // GetNewStory() counts as a placeholder in the editor, even when it has a body.
    std::shared_ptr<newscore::cNewsStory> savedStory(const QString &title, const QString &body)
    {
        auto story = db().GetNewStory();
        story->setTitle(title);
        story->setBody(body);
        // A non-fatal check, because the fatal ones can only be used in functions that return
        // void.
        EXPECT_TRUE(db().SaveStory(story));
        return story;
    }
    std::shared_ptr<newscore::cNewsAudio> savedAudio(const QString &title, const QString &cart)
    {
        auto clip = audio(title, 20);
        clip->setHDReference(cart);
        EXPECT_TRUE(db().SaveAudio(clip, false));
        return clip;
    }
    // The editor on the bulletin, which is then marked unchanged.
    frmBulletinEditor *openUnchanged(const std::shared_ptr<cNewsBulletin> &bulletin)
    {
        frmBulletinEditor *editor = open(bulletin);
        // Cleared after opening, so that a later IsEdited() can only come from the steps of the
        // test. The editor may be null here, which is why callers assert it.
        bulletin->setEdited(false);
        return editor;
    }
    static bool enabled(frmBulletinEditor *editor, const char *key)
    {
        return editor->fixedButton(QString::fromLatin1(key))->isEnabled();
    }
    static void press(frmBulletinEditor *editor, const char *key)
    {
        editor->fixedButton(QString::fromLatin1(key))->trigger();
        // Lets work queued by the command finish before the test looks at the result.
        QCoreApplication::processEvents();
    }

    std::unique_ptr<BulletinWindows> windows;
    // While these are empty the shower presses Cancel. A function set here stays in force for
    // later dialogs of the same test until another replaces it.
    std::function<void(desk::frmHTMLEdit &)> onHTMLEdit;
    std::function<void(desk::frmAdvertBreakSettings &)> onAdvert;
    int htmlEdits = 0;
    int advertDialogs = 0;
};

TEST_F(frmBulletinEditorItemsTest, ASelectionSetsThePreviewAndTheButtons)
{
    auto plain = savedStory(QStringLiteral("Harbour fire"), QStringLiteral("<p>Crews at the grain store.</p>"));
    auto amended = savedStory(QStringLiteral("Night buses"), QStringLiteral("<p>The service stays.</p>"));
    amended->setBulletinAmends(QStringLiteral("<p>Night buses stay for a year.</p>"));
    // Neither placeholder is saved. The second has a body, which the preview shows, yet it cannot
    // be amended: the amendment button depends on the story being a real one, not on there being
    // text.
    auto emptyPlaceholder = db().GetNewStory();
    auto bodyPlaceholder = db().GetNewStory();
    bodyPlaceholder->setBody(QStringLiteral("<p>Put the council story here.</p>"));
    auto locked = savedStory(QStringLiteral("Weather"), QStringLiteral("<p>Dry, then rain.</p>"));
    locked->setLocked(true);
    auto bulletin = bulletinOf(QStringLiteral("Eight o'clock"),
                               {plain, amended, emptyPlaceholder, bodyPlaceholder,
                                savedAudio(QStringLiteral("Fire chief"), QStringLiteral("1001")), advert(30), locked});
    frmBulletinEditor *editor = openUnchanged(bulletin);
    ASSERT_TRUE(editor);

    // The rows run in order on one editor and the last two depend on each other. Index 0 switches
    // off amend, reset and remove but leaves the preview and the remove-amendment button as they
    // were, so the row before it must select the amended story for that to show.
    const struct {
        const char *name;
        // Items count from 1, and 0 stands for no selection.
        int16_t index;
        const char *preview; // null: the preview stays as it was
        // A lock blocks only the reset: the locked story can still be amended and removed.
        bool amend, removeAmend, reset, remove;
    } cases[] = {
        {"a saved story", 1, "Crews at the grain store.", true, false, true, true},
        {"an amended story", 2, "Night buses stay for a year.", true, true, true, true},
        {"an empty story placeholder", 3, "", false, false, true, true},
        {"a story placeholder with a body", 4, "Put the council story here.", false, false, true, true},
        {"an audio item", 5, "", false, false, true, true},
        {"an advert", 6, "", false, false, true, true},
        {"a locked story", 7, "Dry, then rain.", true, false, false, true},
        {"no item after an amended story", 2, "Night buses stay for a year.", true, true, true, true},
        {"index 0", 0, nullptr, false, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The handler is called directly, so the test does not depend on how the list reports a
        // click.
        editor->ctlBulletin_ItemSelected(c.index);
        if (c.preview)
            EXPECT_EQ(editor->wbBody->DocumentText().trimmed(), QString::fromUtf8(c.preview));
        EXPECT_EQ(editor->hovAmendment->isEnabled(), c.amend);
        EXPECT_EQ(editor->hovRemoveAmend->isEnabled(), c.removeAmend);
        EXPECT_EQ(enabled(editor, "reset"), c.reset);
        EXPECT_EQ(enabled(editor, "remove"), c.remove);
    }
    // The check the null preview skipped: after index 0 the text of item 2 is still shown.
    EXPECT_EQ(editor->wbBody->DocumentText().trimmed(), QStringLiteral("Night buses stay for a year."));
    // Looking at items must not make the editor believe there is something to save.
    EXPECT_FALSE(bulletin->IsEdited());
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(frmBulletinEditorItemsTest, EditingAnItemOpensItsEditorOrWarnsOfAPlaceholder)
{
    auto story = savedStory(QStringLiteral("Harbour fire"), QStringLiteral("<p>Crews at the grain store.</p>"));
    auto clip = savedAudio(QStringLiteral("Fire chief"), QStringLiteral("9001"));
    // Lasts 45 and stands at 600; the checks further down read both values back.
    auto breakItem = advert(45, 600);
    auto bulletin = bulletinOf(QStringLiteral("Eight o'clock"),
                               {db().GetNewStory(), db().GetNewAudio(), breakItem, story, clip});
    frmBulletinEditor *editor = openUnchanged(bulletin);
    ASSERT_TRUE(editor);

    const struct {
        const char *name;
        int16_t index;
        QString prompt;
    } placeholders[] = {{"story placeholder", 1, kStoryPrompt}, {"audio placeholder", 2, kAudioPrompt}};
    for (const auto &c : placeholders) {
        SCOPED_TRACE(c.name);
        // Without this the second round would find the first round's prompt as well.
        answerer().clear();
        editor->ctlBulletin_ItemDoubleClicked(c.index);
        EXPECT_EQ(prompts(), QStringList{c.prompt});
        // The mask keeps only the icon bits that matter here. vbExclamation is 48, which sets both
        // of them, so a question icon, 32, would fail. If no box was shown, value(0) gives a
        // default one and the check fails without reading past the end.
        EXPECT_EQ(answerer().shown().value(0).style & 0x30, int(services::vbExclamation));
    }
    EXPECT_FALSE(bulletin->IsEdited());
    answerer().clear();

    // The advert's dialog: Cancel changes nothing; OK stores, marks and
    // rebuilds the rows.
    editor->ctlBulletin_ItemDoubleClicked(3);
    // No function is set yet, so the shower has pressed Cancel.
    EXPECT_EQ(advertDialogs, 1);
    EXPECT_FALSE(bulletin->IsEdited());
    EXPECT_FLOAT_EQ(breakItem->AudioDuration(), 45);
    onAdvert = [](desk::frmAdvertBreakSettings &dialog) {
        // Only the duration is typed, so the time of 600 has to survive the OK.
        dialog.txtDuration->setText(QStringLiteral("90"));
        dialog.cmdOK->click();
    };
    editor->ctlBulletin_ItemDoubleClicked(3);
    EXPECT_EQ(advertDialogs, 2);
    EXPECT_TRUE(bulletin->IsEdited());
    EXPECT_FLOAT_EQ(breakItem->AudioDuration(), 90);
    EXPECT_FLOAT_EQ(breakItem->ReferenceTime(), 600);
    // The break is changed in place: the bulletin still holds the same object, not a replacement.
    EXPECT_EQ(bulletin->NewsItem(3), breakItem);
    // The rows were rebuilt: the break's row shows its new length.
    EXPECT_EQ(editor->ctlBulletin->findChild<QTreeWidget *>()->topLevelItem(2)->text(1), QStringLiteral("(90s)"));

    // A saved story opens in a story window as the very object the
    // bulletin holds; an audio item opens its cart in the audio editor.
    editor->ctlBulletin_ItemDoubleClicked(4);
    kelvanetest::TestStoryWindow *storyWindow = nullptr;
    kelvanetest::TestVelourEdit *audioEditor = nullptr;
    editor->ctlBulletin_ItemDoubleClicked(5);
    QCoreApplication::processEvents();
    // Both windows are looked up after both double clicks, by type, since the handlers do not hand
    // them back.
    for (desk::Form *form : desk::Forms::All()) {
        if (auto *w = dynamic_cast<kelvanetest::TestStoryWindow *>(form))
            storyWindow = w;
        if (auto *w = dynamic_cast<kelvanetest::TestVelourEdit *>(form))
            audioEditor = w;
    }
    ASSERT_TRUE(storyWindow);
    // Pointers are compared, not contents. A copy loaded from the database would fail, as its
    // edits would not reach the bulletin.
    EXPECT_EQ(storyWindow->NewsStory(), story);
    ASSERT_TRUE(audioEditor);
    // The cart is the clip's HD reference, not its title.
    EXPECT_EQ(audioEditor->cart, QStringLiteral("9001"));
    EXPECT_EQ(audioEditor->callback, nullptr);
    EXPECT_TRUE(prompts().isEmpty()) << qPrintable(prompts().join(QLatin1Char('|')));
}

TEST_F(frmBulletinEditorItemsTest, AnAmendmentReplacesTheBodyInThisBulletinOnly)
{
    const QString body = QStringLiteral("<p>Crews at the grain store.</p>");
    auto story = savedStory(QStringLiteral("Harbour fire"), body);
    auto bulletin = bulletinOf(QStringLiteral("Eight o'clock"), {story});
    frmBulletinEditor *editor = openUnchanged(bulletin);
    ASSERT_TRUE(editor);
    // Selected through the list this time, so the list's own signal sets the buttons and the story
    // that the amendment will apply to.
    editor->ctlBulletin->SelectItem(1);
    QCoreApplication::processEvents();
    ASSERT_TRUE(editor->hovAmendment->isEnabled());

    // OK without a change: no amendment, nothing marked.
    onHTMLEdit = [](desk::frmHTMLEdit &dialog) { dialog.cmdOK->click(); };
    editor->hovAmendment->click();
    EXPECT_EQ(htmlEdits, 1);
    EXPECT_TRUE(story->BulletinAmends().isEmpty());
    EXPECT_FALSE(bulletin->IsEdited());
    EXPECT_FALSE(editor->hovRemoveAmend->isEnabled());

    // Cancel after typing: nothing either.
    onHTMLEdit = [](desk::frmHTMLEdit &dialog) {
        // The keys go to the inner editor of the dialog, whose cursor starts at the beginning of
        // the text.
        QTest::keyClicks(dialog.wbBody->editor(), QStringLiteral("Dropped "));
        dialog.cmdCancel->click();
    };
    editor->hovAmendment->click();
    EXPECT_TRUE(story->BulletinAmends().isEmpty());
    EXPECT_FALSE(bulletin->IsEdited());

    // A change is shown, stored cleaned and marks the bulletin.
    QString offered;
    // The offered text is read before typing. The function holds a local by reference, so it may
    // only be called while this test body runs.
    onHTMLEdit = [&](desk::frmHTMLEdit &dialog) {
        offered = dialog.wbBody->DocumentText();
        QTest::keyClicks(dialog.wbBody->editor(), QStringLiteral("Update: "));
        dialog.cmdOK->click();
    };
    editor->hovAmendment->click();
    EXPECT_EQ(offered.trimmed(), QStringLiteral("Crews at the grain store."));
    const QString amendment = story->BulletinAmends();
    EXPECT_TRUE(amendment.contains(QStringLiteral("Update: Crews at the grain store."))) << qPrintable(amendment);
    // Filtering text that is already clean leaves it as it is, so equality here shows that the
    // amendment went through the filter before it was stored.
    EXPECT_EQ(amendment, newscore::StoryTextFilter::StoredText(amendment));
    // A rich text editor hands out a whole HTML document; only the fragment may be kept.
    EXPECT_FALSE(amendment.contains(QStringLiteral("<html"))) << qPrintable(amendment);
    EXPECT_EQ(editor->wbBody->DocumentText().trimmed(), QStringLiteral("Update: Crews at the grain store."));
    // The amendment lives beside the body, which other bulletins using the story go on showing.
    EXPECT_EQ(story->Body(), body);
    EXPECT_TRUE(bulletin->IsEdited());
    EXPECT_TRUE(editor->hovRemoveAmend->isEnabled());

    // The amendment is edited further from what the preview shows.
    onHTMLEdit = [&](desk::frmHTMLEdit &dialog) {
        offered = dialog.wbBody->DocumentText();
        dialog.cmdOK->click();
    };
    editor->hovAmendment->click();
    EXPECT_EQ(offered.trimmed(), QStringLiteral("Update: Crews at the grain store."));
    // Accepting an existing amendment unchanged keeps it; it is not taken for a wish to drop it.
    EXPECT_EQ(story->BulletinAmends(), amendment);

    // Removing shows the body again and marks the bulletin.
    bulletin->setEdited(false);
    editor->hovRemoveAmend->click();
    EXPECT_TRUE(story->BulletinAmends().isEmpty());
    EXPECT_EQ(editor->wbBody->DocumentText().trimmed(), QStringLiteral("Crews at the grain store."));
    EXPECT_TRUE(bulletin->IsEdited());
    EXPECT_FALSE(editor->hovRemoveAmend->isEnabled());

    // After the last item goes, the buttons that need a selection are off.
    press(editor, "remove");
    EXPECT_EQ(bulletin->NumberItems(), 0);
    EXPECT_FALSE(enabled(editor, "reset"));
    EXPECT_FALSE(enabled(editor, "remove"));
    EXPECT_FALSE(editor->hovAmendment->isEnabled());
    editor->hovRemoveAmend->click(); // nothing selected: nothing happens
}

TEST_F(frmBulletinEditorItemsTest, ANewAdvertBreakComesAMinuteAfterTheBreaksInRunningOrder)
{
    // The expected times fit one walk in running order that starts at 0: a break at or past the
    // time reached moves it to a minute after that break, and an earlier one is passed over. With
    // 600 then 630 the walk reaches 660, which 630 does not pass, so the answer is 660 and not
    // 690. With 630 then 600 it reaches 690 and stays there. A time of -1 moves nothing.
    const struct {
        const char *name;
        std::vector<float> times;
        float expected;
    } cases[] = {
        {"none", {}, 0},
        {"one at 09:00", {32400}, 32460},
        {"600 then 120", {600, 120}, 660},
        {"120 then 600", {120, 600}, 660},
        {"600 then 630", {600, 630}, 660},
        {"630 then 600", {630, 600}, 690},
        {"a break without a time", {-1}, 0},
        {"a break without a time after one at 600", {600, -1}, 660},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<std::shared_ptr<iNewsItem>> items;
        for (float time : c.times)
            items << advert(45, time);
        auto bulletin = bulletinOf(QStringLiteral("Adverts"), items);
        frmBulletinEditor *editor = openUnchanged(bulletin);
        ASSERT_TRUE(editor);
        press(editor, "addadvert");
        // Asserted because the next line takes the last item, which would otherwise be one of the
        // breaks put in by the test.
        ASSERT_EQ(bulletin->NumberItems(), int(c.times.size()) + 1);
        auto added = std::dynamic_pointer_cast<newscore::cNewsAdvert>(bulletin->NewsItem(bulletin->NumberItems()));
        ASSERT_TRUE(added);
        EXPECT_FLOAT_EQ(added->ReferenceTime(), c.expected);
        EXPECT_FLOAT_EQ(added->AudioDuration(), 30);
        // The new break is also selected, so the toolbar commands apply to it at once.
        EXPECT_EQ(editor->ctlBulletin->SelectedIndex(), bulletin->NumberItems());
        EXPECT_TRUE(bulletin->IsEdited());
    }
}

TEST_F(frmBulletinEditorItemsTest, PlaceholdersAreAddedResetAndRemoved)
{
    // "addstory" and "addaudio" on an empty bulletin.
    auto bulletin = bulletinOf(QStringLiteral("Fixed news"), {});
    frmBulletinEditor *editor = openUnchanged(bulletin);
    ASSERT_TRUE(editor);
    press(editor, "addstory");
    ASSERT_EQ(bulletin->NumberItems(), 1);
    EXPECT_EQ(bulletin->NewsItem(1)->ItemType(), newscore::nitStory);
    // A reference of 0 marks an item that is not in the database, here a placeholder.
    EXPECT_EQ(bulletin->NewsItem(1)->Reference(), 0);
    EXPECT_EQ(editor->ctlBulletin->SelectedIndex(), 1);
    EXPECT_TRUE(enabled(editor, "reset"));
    EXPECT_TRUE(enabled(editor, "remove"));
    EXPECT_FALSE(editor->hovAmendment->isEnabled());
    press(editor, "addaudio");
    ASSERT_EQ(bulletin->NumberItems(), 2);
    EXPECT_EQ(bulletin->NewsItem(2)->ItemType(), newscore::nitAudio);
    EXPECT_EQ(editor->ctlBulletin->SelectedIndex(), 2);

    // A filled bulletin: a locked story, a set break, a story.
    auto locked = savedStory(QStringLiteral("Weather"), QStringLiteral("<p>Dry.</p>"));
    locked->setLocked(true);
    auto filled = savedStory(QStringLiteral("Harbour fire"), QStringLiteral("<p>Crews.</p>"));
    filled->setBulletinAmends(QStringLiteral("<p>Crews again.</p>"));
    bulletin = bulletinOf(QStringLiteral("Fixed news"), {locked, advert(90, 600), filled});
    editor = openUnchanged(bulletin);
    // Looks the tree up on each call and takes an item number from 1, so it reads the current rows
    // even after they were rebuilt.
    auto row = [&](int index) { return editor->ctlBulletin->findChild<QTreeWidget *>()->topLevelItem(index - 1); };
    // Both columns of the locked row are kept as text, to compare after all rows were redrawn.
    const QString lockedRow = row(1)->text(0) + row(1)->text(1);

    // "reset" on the locked item does nothing.
    editor->ctlBulletin->SelectItem(1);
    EXPECT_FALSE(enabled(editor, "reset"));
    // Calls the handler past the disabled button, to show that the lock is also respected there.
    editor->toolFixed_ButtonClick(QStringLiteral("reset"));
    EXPECT_EQ(bulletin->NewsItem(1), locked);
    EXPECT_FALSE(bulletin->IsEdited());

    // "reset" on the break gives back a break at 0 lasting 30 seconds.
    editor->ctlBulletin->SelectItem(2);
    press(editor, "reset");
    auto resetBreak = std::dynamic_pointer_cast<newscore::cNewsAdvert>(bulletin->NewsItem(2));
    ASSERT_TRUE(resetBreak);
    // The old break stood at 600 for 90, so neither value can be left over from it.
    EXPECT_FLOAT_EQ(resetBreak->ReferenceTime(), 0);
    EXPECT_FLOAT_EQ(resetBreak->AudioDuration(), 30);
    EXPECT_TRUE(bulletin->IsEdited());

    // "resetall": No changes nothing; Yes keeps the locked item and
    // redraws every row.
    bulletin->setEdited(false);
    answerer().clear();
    press(editor, "resetall");
    EXPECT_EQ(prompts(), QStringList{kResetAllPrompt});
    const int style = answerer().shown().value(0).style;
    // The low four bits hold the set of buttons and 0x300 the default one. No is the default, so a
    // stray Enter resets nothing.
    EXPECT_EQ(style & 0xF, int(services::vbYesNo));
    EXPECT_EQ(style & 0x300, int(services::vbDefaultButton2));
    EXPECT_EQ(bulletin->NewsItem(3), filled);
    EXPECT_FALSE(bulletin->IsEdited());
    answerer().clear();
    // The answer is queued before the press, because the question is asked and answered inside it.
    answerer().answer(int(services::vbYes));
    press(editor, "resetall");
    EXPECT_EQ(bulletin->NewsItem(1), locked);
    // The story was replaced in the bulletin by a new placeholder, not emptied.
    EXPECT_NE(bulletin->NewsItem(3), filled);
    EXPECT_EQ(bulletin->NewsItem(3)->Reference(), 0);
    EXPECT_TRUE(filled->BulletinAmends() == QStringLiteral("<p>Crews again.</p>")); // the story itself is kept
    EXPECT_EQ(row(1)->text(0) + row(1)->text(1), lockedRow);
    EXPECT_NE(row(3)->text(0), QStringLiteral("Harbour fire"));
    EXPECT_TRUE(bulletin->IsEdited());

    // "remove" takes out the locked item without a question.
    bulletin->setEdited(false);
    answerer().clear();
    editor->ctlBulletin->SelectItem(1);
    press(editor, "remove");
    EXPECT_EQ(bulletin->NumberItems(), 2);
    // The items behind it move up, so number 1 is now the former second item.
    EXPECT_NE(bulletin->NewsItem(1), locked);
    EXPECT_TRUE(bulletin->IsEdited());
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(frmBulletinEditorItemsTest, ThePreviewsPageIsKeptAsADirectoryWebSite)
{
    frmBulletinEditor *editor = openUnchanged(bulletinOf(QStringLiteral("Eight o'clock"), {advert(30)}));
    ASSERT_TRUE(editor);
    auto dir = desk::programObjects().Directory;
    ASSERT_TRUE(dir);
    // Taken first, so that sites already in the directory do not disturb the count.
    const auto before = dir->Websites().size();
    // The site goes into the category the main window's web-site list shows.
    controls::uWebSitesList *websites = run.window->ctlWebSitesList;
    ASSERT_TRUE(websites);
    const int16_t bulletins = dir->AddWebsiteCategory(QStringLiteral("Bulletins"));
    ASSERT_GT(bulletins, 0) << dir->LastError().toStdString();
    run.window->SetActivePane(8); // the web-sites pane, whose list reads the directory
    // The category was added straight to the directory, so the list has to read it before it can
    // be selected.
    websites->Refresh();
    websites->setSelectedCategory(bulletins);
    ASSERT_EQ(websites->SelectedCategory(), bulletins);
    // Stands for the user's request in the web page control; the editor's handler has to turn it
    // into a directory entry.
    emit editor->ctlWebsite1->AddWebsiteRequested(QStringLiteral("https://news.example.org/bulletin/8"),
                                                  QStringLiteral("Eight o'clock news"));
    const auto sites = dir->Websites();
    ASSERT_EQ(sites.size(), before + 1);
    bool found = false;
    for (const auto &site : sites)
        if (site.Address() == QStringLiteral("https://news.example.org/bulletin/8")) {
            found = true;
            EXPECT_EQ(site.Title(), QStringLiteral("Eight o'clock news"));
            // A reference other than 0 shows that the site was stored, not just put in a list.
            EXPECT_NE(site.Reference(), 0);
            EXPECT_EQ(site.Category(), bulletins);
        }
    EXPECT_TRUE(found);
    EXPECT_TRUE(editor->ctlWebsite1->AllowAddWebsite());
}

} // namespace
