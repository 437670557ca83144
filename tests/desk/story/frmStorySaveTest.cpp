// Saving in the story window: the right to edit stories, the title, the
// warnings about missing information and about air versions changed without
// their web versions, the carts of the capture range, and what a good and a
// failed save leave behind: the caption and its button on the open-items
// bar, the Other tab's times and the body as typed.
#include "StoryWindowFixture.h"
#include "TestPlayers.h"
#include "WindowDriver.h"

#include "widgets/windows/frmGoodInputBox.h"

#include "frmMain/frmMain.h"
#include "hoverbutton/uHoverButton.h"

#include "audiostore/HDItemList.h"
#include "audiostore/StoredCart.h"
#include "webbrowser/uWebBrowser.h"

#include "database/Connection.h"

#include <QAction>
#include <QDateTime>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPushButton>
#include <QTest>

using namespace storytest;

namespace {

// Fixture for the save tests. Each warning setting starts off, so a test that switches one on
// knows that any question it sees comes from that setting.
class StorySave : public StoryWindowTest {
protected:
    void SetUp() override
    {
        StoryWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // No warning unless a test turns it on.
        settings().setWarnNoAudioOutCue(false);
        settings().setWarnNoBody(false);
        settings().setWarnNoWebTitle(false);
        settings().setWarnNoWebSubTitle(false);
        settings().setWarnNoWebBody(false);
        settings().setWarnNoWebShortBody(false);
        settings().setWarnBodyNotWebBodyChanged(false);
        settings().setWarnTitleNotWebTitleChanged(false);
        settings().setWarnForAudioInCaptureRange(false);
    }

    // Counts the story's edit history lines. Tests compare the count before and after a save to
    // tell whether a refused one wrote anything. A null result counts as 0.
    int historyRows(int32_t reference)
    {
        auto rows = db().GetEditHistory(newscore::nitStory, reference);
        int count = 0;
        while (rows && rows->next())
            ++count;
        return count;
    }

    // Types into the title box once it shows; an empty optional cancels.
    static void answerTitleBox(std::optional<QString> typed)
    {
        // Called before the save that brings the box up, as the answer must be waiting by then.
        // The text is captured by value because the handler runs after this function has returned.
        testwindows::whenShown<ql::frmGoodInputBox>([typed](ql::frmGoodInputBox *box) {
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Save story"));
            EXPECT_EQ(box->lblCaption->text(), QStringLiteral("You must enter a title for this story"));
            // No value closes the box, while an empty string is typed in and confirmed with OK.
            // The two are different answers, and the tests use both.
            if (!typed) {
                box->close();
                return;
            }
            box->Text1->setText(*typed);
            box->cmdOK->click();
        });
    }
};

// --- Rights and title ---

TEST_F(StorySave, AUserWithoutTheRightToEditStoriesIsRefusedAndNothingIsWritten)
{
    auto held = story(QStringLiteral("Harbour fire"));
    desk::frmStory *window = open(held);
    ASSERT_NE(window, nullptr);
    // Taken before the attempt, as the save that created the story may already have written lines
    // of its own.
    const int rows = historyRows(held->Reference());
    user().Rights().setEditStories(false);
    window->txtItemTitle->setText(QStringLiteral("Harbour fire spreads"));
    run.answerer().clear();
    EXPECT_FALSE(window->SaveDetails());
    EXPECT_EQ(prompts(),
              QStringList{QStringLiteral("You have not been given the correct security permissions to edit/save Stories")});
    EXPECT_EQ(historyRows(held->Reference()), rows);
    // Read back from the database, because the story held by the window may already carry the new
    // title.
    EXPECT_EQ(db().GetStory(held->Reference())->Title(), QStringLiteral("Harbour fire"));
    // The refused save leaves the story marked as edited; clearing the mark lets the window close
    // without asking to save it.
    held->setEdited(false);
    // The person's rights outlive the run.
    user().Rights().setEditStories(true);
}

// A title of spaces counts as blank. The save then depends on the title box: cancelling it or
// typing more spaces ends the save, and a real title is taken over by the story, the caption and
// the database.
TEST_F(StorySave, ABlankTitleAsksForOne)
{
    struct Case {
        const char *name;
        // What is typed into the box; nullopt cancels it.
        std::optional<QString> typed;
        bool saved;
    };
    const Case cases[] = {
        {"Cancel", std::nullopt, false},
        {"SpacesOnly", QStringLiteral("   "), false},
        {"ATitle", QStringLiteral("Ferry delayed"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        desk::frmStory *window = open(nullptr);
        ASSERT_NE(window, nullptr);
        window->txtItemTitle->setText(QStringLiteral("  "));
        run.answerer().clear();
        // Has to come before SaveDetails(), which brings up the box and returns its result only
        // once the box is answered.
        answerTitleBox(c.typed);
        EXPECT_EQ(window->SaveDetails(), c.saved);
        // The title box is the only question; spaces end it without a word.
        EXPECT_TRUE(prompts().isEmpty()) << prompts().join('|').toStdString();
        auto held = window->NewsStory();
        if (c.saved) {
            EXPECT_EQ(held->Title(), QStringLiteral("Ferry delayed"));
            EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("Ferry delayed")));
            EXPECT_GT(held->Reference(), 0);
        } else {
            // A story that was never stored keeps reference 0; the first save that succeeds gives
            // it a positive one.
            EXPECT_EQ(held->Reference(), 0);
        }
        held->setEdited(false);
        window->Unload();
    }
}

TEST_F(StorySave, AnExitWhoseSaveFailsKeepsTheProgramTheUserAndTheTextUntilATitleSavesIt)
{
    desk::frmStory *window = open(nullptr);
    ASSERT_NE(window, nullptr);
    // A second story window, opened later and so in front at first. The failed exit must bring the
    // unsaved story forward over it.
    auto *other = open(story(QStringLiteral("Harbour fire")));
    ASSERT_NE(other, nullptr);
    window->wbBody->setDocumentHTML(QStringLiteral("<p>Ferry services are suspended until noon.</p>"));
    // Holding the story here keeps it alive for the checks after the second exit, when the window
    // may no longer be used.
    const std::shared_ptr<newscore::cNewsStory> held = window->NewsStory();
    held->setEdited(true);
    run.answerer().clear();
    // Yes to saving leads to the title box, since the story has no title. Confirming that box
    // empty makes the save fail, and the exit must then be called off.
    run.answerer().answer(int(services::vbYes));
    answerTitleBox(QString()); // OK with no title
    run.window->mnu(QStringLiteral("mnuFileExit"))->trigger();

    // Asked once; the program, the user, the database and the text stay,
    // with the story in front.
    EXPECT_EQ(prompts(),
              QStringList{QStringLiteral("Do you want to save the changes you made to the story titled '<Untitled>'?")});
    EXPECT_TRUE(run.window->Loaded());
    EXPECT_TRUE(window->Loaded());
    EXPECT_NE(desk::programObjects().Directory->CurrentUser(), nullptr);
    EXPECT_TRUE(db().DatabaseInfo());
    EXPECT_TRUE(run.window->mnu(QStringLiteral("mnuFile"))->isEnabled());
    EXPECT_TRUE(window->wbBody->DocumentHTML().contains(QStringLiteral("Ferry services are suspended")));
    ASSERT_NE(run.window->MdiArea()->activeSubWindow(), nullptr);
    // The window with the unsaved story is the active one, although the other was opened after it.
    EXPECT_EQ(run.window->MdiArea()->activeSubWindow()->widget(), window);
    EXPECT_EQ(held->Reference(), 0);

    // With a title the same Exit saves the story and ends the program.
    window->txtItemTitle->setText(QStringLiteral("Ferry services suspended"));
    // No title box is prepared this time: with a title in place, the question about saving is the
    // only one expected.
    run.answerer().clear();
    run.answerer().answer(int(services::vbYes));
    run.window->mnu(QStringLiteral("mnuFileExit"))->trigger();
    EXPECT_FALSE(run.window->Loaded());
    EXPECT_GT(held->Reference(), 0);
    EXPECT_EQ(held->Title(), QStringLiteral("Ferry services suspended"));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral(
                             "Do you want to save the changes you made to the story titled 'Ferry services suspended'?")});
}

TEST_F(StorySave, WithNobodyLoggedInNothingIsSaved)
{
    auto held = story(QStringLiteral("Harbour fire"));
    desk::frmStory *window = open(held);
    ASSERT_NE(window, nullptr);
    // Nobody logged on may write nothing rights govern, whatever the rights
    // of the person who logged out.
    desk::programObjects().Directory->LogoutUser();
    // Checks that the logout took effect; if the user were still there, the refusal below would
    // prove nothing.
    ASSERT_EQ(desk::programObjects().Directory->CurrentUser(), nullptr);
    window->txtItemTitle->setText(QStringLiteral("Harbour fire spreads"));
    run.answerer().clear();
    EXPECT_FALSE(window->SaveDetails());
    EXPECT_EQ(prompts(),
              QStringList{QStringLiteral("You have not been given the correct security permissions to edit/save Stories")});
    EXPECT_EQ(db().GetStory(held->Reference())->Title(), QStringLiteral("Harbour fire"));
    closeUnsaved(*window);
}

// --- Missing information ---

struct WarningCase {
    const char *name;
    // The setter of the one warning this row switches on, called through the pointer in the test,
    // so each question can be traced to its setting.
    void (newscore::cNewsDBSettings::*setting)(bool);
    bool withCart;
    // Whether the story is given an out-cue. Only the out-cue rows vary this and withCart.
    bool withOutCue;
    const char *entries; // the list the question shows, null for no question
};

// googletest calls this to show the parameter when a test fails; without it the row would be
// printed as raw bytes.
void PrintTo(const WarningCase &c, std::ostream *os) { *os << c.name; }

class MissingInformation : public StorySave, public ::testing::WithParamInterface<WarningCase> {};

// The first three rows belong together: a missing out-cue matters only when the story has a cart.
// No cart gives no question, a cart without an out-cue gives one, and a cart with an out-cue gives
// none again.
const WarningCase kWarnings[] = {
    {"OutCueWithoutCartsIsNotAsked", &newscore::cNewsDBSettings::setWarnNoAudioOutCue, false, false, nullptr},
    {"OutCueWithACart", &newscore::cNewsDBSettings::setWarnNoAudioOutCue, true, false, "\tAudio Out-Cue\n"},
    {"OutCueGiven", &newscore::cNewsDBSettings::setWarnNoAudioOutCue, true, true, nullptr},
    {"WebTitle", &newscore::cNewsDBSettings::setWarnNoWebTitle, false, false, "\tInternet Title\n"},
    {"WebSubTitle", &newscore::cNewsDBSettings::setWarnNoWebSubTitle, false, false, "\tInternet Sub-Title\n"},
    {"WebBody", &newscore::cNewsDBSettings::setWarnNoWebBody, false, false, "\tInternet Main Body\n"},
    {"WebShortBody", &newscore::cNewsDBSettings::setWarnNoWebShortBody, false, false, "\tInternet Short Body\n"},
};

// The row names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(frmStorySaveWarnings, MissingInformation, ::testing::ValuesIn(kWarnings),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_P(MissingInformation, AsksOnlyForWhatIsMissingAndNoStopsTheSave)
{
    const WarningCase &c = GetParam();
    (settings().*c.setting)(true);
    QStringList carts;
    if (c.withCart)
        carts << cartWithAudio(QStringLiteral("9201"), QStringLiteral("Fire chief"));
    auto held = story(QStringLiteral("Harbour fire"), carts);
    if (c.withOutCue) {
        held->setOutCue(QStringLiteral("...at the scene."));
        ASSERT_TRUE(db().SaveStory(held));
    }
    desk::frmStory *window = open(held);
    ASSERT_NE(window, nullptr);
    const int rows = historyRows(held->Reference());
    // Gives the save a change to write, so that the unchanged history count after a No means
    // something.
    window->txtItemTitle->setText(QStringLiteral("Harbour fire out"));
    run.answerer().clear();
    // Queued for the rows without a question too. If one were asked there after all, No would stop
    // the save and the row would fail.
    run.answerer().answer(services::vbNo);
    const bool saved = window->SaveDetails();
    if (!c.entries) {
        EXPECT_TRUE(saved);
        EXPECT_TRUE(prompts().isEmpty()) << prompts().join('|').toStdString();
        return;
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Warning: The following information has not been entered for "
                                                    "this story:\n\n") +
                                     QString::fromLatin1(c.entries) + QStringLiteral("\nDo you want to continue?")});
    EXPECT_EQ(historyRows(held->Reference()), rows);
    // Stopping at the question must not lose the mark, or the change could later be dropped
    // without a word.
    EXPECT_TRUE(held->IsEdited());
    held->setEdited(false);
}

// Three warnings are on but the sub-title is filled in, so the list must hold two entries, the
// body before the title, in a single question.
TEST_F(StorySave, TwoMissingEntriesShareOneQuestionAndYesSaves)
{
    settings().setWarnNoBody(true);
    settings().setWarnNoWebTitle(true);
    settings().setWarnNoWebSubTitle(true);
    auto held = story(QStringLiteral("Harbour fire"));
    held->setBody(QString());
    held->setWebSubTitle(QStringLiteral("Crews at the grain store"));
    ASSERT_TRUE(db().SaveStory(held));
    desk::frmStory *window = open(held);
    ASSERT_NE(window, nullptr);
    window->txtItemTitle->setText(QStringLiteral("Harbour fire out"));
    run.answerer().clear();
    run.answerer().answer(services::vbYes);
    EXPECT_TRUE(window->SaveDetails());
    ASSERT_EQ(prompts().size(), 1);
    // The blank lines at both ends fix the whole list: a third entry or another order would break
    // the match.
    EXPECT_TRUE(prompts().first().contains(QStringLiteral("\n\n\tMain Story Body\n\tInternet Title\n\nDo you")))
        << prompts().first().toStdString();
    // The mask keeps the bits of the message style that choose the default button. The second
    // button is No, so pressing Enter without reading does not save.
    EXPECT_EQ(run.answerer().shown(QStringLiteral("msgbox")).first().style & 0x300, services::vbDefaultButton2);
}

// --- Air versions changed without their web versions ---

struct VersionCase {
    const char *name;
    // With true the story is not stored before the window opens, so there is no earlier version to
    // compare it with.
    bool newStory;
    const char *title;   // the edited title, null for unchanged
    const char *body;    // the edited body, null for unchanged
    const char *webBody; // the edited web body, null for unchanged
    // The lines expected in the question, in the order shown; an empty list means that no question
    // may come.
    QStringList entries;
};

void PrintTo(const VersionCase &c, std::ostream *os) { *os << c.name; }

class ChangedVersions : public StorySave, public ::testing::WithParamInterface<VersionCase> {};

const QString kBodyEntry = QStringLiteral("The main Story Body has changed, but not the Internet Main Body");
const QString kTitleEntry = QStringLiteral("The main Story Title has changed, but not the Internet Title");

// What counts is a change since the stored version, not a difference between air and web texts.
// Changing the body alone asks, changing both bodies does not, and spaces around an unchanged
// title are no change.
const VersionCase kVersions[] = {
    {"ANewStoryNeverAsks", true, "Ferry delayed", "<p>Fog in the bay.</p>", nullptr, {}},
    {"NoChangeAsksNothing", false, nullptr, nullptr, nullptr, {}},
    {"BodyChangedWebBodyNot", false, nullptr, "<p>Fog in the bay.</p>", nullptr, {kBodyEntry}},
    {"BodyAndWebBodyChanged", false, nullptr, "<p>Fog in the bay.</p>", "<p>Fog, web.</p>", {}},
    {"BodyAndTitleChanged", false, "Ferry delayed", "<p>Fog in the bay.</p>", nullptr, {kBodyEntry, kTitleEntry}},
    {"SpacesAroundTheTitleOnly", false, "  Harbour fire  ", nullptr, nullptr, {}},
};

INSTANTIATE_TEST_SUITE_P(frmStorySaveVersions, ChangedVersions, ::testing::ValuesIn(kVersions),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_P(ChangedVersions, WarnsWhenOnlyTheAirVersionChanged)
{
    const VersionCase &c = GetParam();
    settings().setWarnBodyNotWebBodyChanged(true);
    settings().setWarnTitleNotWebTitleChanged(true);
    auto held = story(QStringLiteral("Harbour fire"), {}, false);
    // Differs from the air title from the start. As the row without changes expects no question,
    // such a difference alone must not cause one.
    held->setWebTitle(QStringLiteral("Harbour fire (web)"));
    held->setWebBody(QStringLiteral("<p>Crews were called.</p>"));
    if (!c.newStory) {
        // This stored version is what the save compares the window's texts with.
        ASSERT_TRUE(db().SaveStory(held));
    }
    desk::frmStory *window = open(held);
    ASSERT_NE(window, nullptr);
    if (c.title)
        window->txtItemTitle->setText(QString::fromLatin1(c.title));
    if (c.body)
        window->wbBody->setDocumentHTML(QString::fromLatin1(c.body));
    // Done in every row, so merely showing the web texts must not count as changing them. It comes
    // before the web body is edited, since a tab that was never shown is saved back as it was.
    window->DisplayWebDetails();
    if (c.webBody)
        window->wbWebBody->setDocumentHTML(QString::fromLatin1(c.webBody));
    run.answerer().clear();
    run.answerer().answer(services::vbNo);
    const bool saved = window->SaveDetails();
    if (c.entries.isEmpty()) {
        EXPECT_TRUE(saved);
        EXPECT_TRUE(prompts().isEmpty()) << prompts().join('|').toStdString();
        return;
    }
    EXPECT_FALSE(saved);
    // Builds the list as the question shows it, each entry after a tab and ended by a line break.
    QString list;
    for (const QString &entry : c.entries)
        list += QLatin1Char('\t') + entry + QLatin1Char('\n');
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Warning: You have changed parts of the main story, but not the "
                                                    "internet versions:\n\n") +
                                     list + QStringLiteral("\nDo you want to continue?")});
    held->setEdited(false);
}

// If the story was deleted while its window was open, there is nothing to compare with. The check
// must then be passed over and the save still attempted.
TEST_F(StorySave, WithoutAStoredCopyTheChangedVersionCheckIsSkipped)
{
    settings().setWarnBodyNotWebBodyChanged(true);
    settings().setWarnTitleNotWebTitleChanged(true);
    auto held = story(QStringLiteral("Harbour fire"));
    desk::frmStory *window = open(held);
    ASSERT_NE(window, nullptr);
    window->txtItemTitle->setText(QStringLiteral("Harbour fire out"));
    // Deleted through the database, so the window and its story know nothing of it.
    ASSERT_TRUE(db().DeleteStory(held->Reference(), false, false));
    ASSERT_EQ(db().GetStory(held->Reference()), nullptr);
    run.answerer().clear();
    run.answerer().answer(services::vbNo);
    // The result is left unchecked: what matters here is that no version warning appears and that
    // the trace shows the save itself was reached.
    window->SaveDetails();
    for (const QString &prompt : prompts())
        EXPECT_FALSE(prompt.startsWith(QStringLiteral("Warning: You have changed parts"))) << prompt.toStdString();
    EXPECT_TRUE(run.trace().contains(QStringLiteral("Calling SaveStory")));
    held->setEdited(false);
}

// --- What a save leaves behind ---

TEST_F(StorySave, AFirstSaveWritesOneHistoryLineAndPutsTheStoryFirstInTheRecentList)
{
    desk::frmStory *window = open(nullptr);
    ASSERT_NE(window, nullptr);
    window->txtItemTitle->setText(QStringLiteral("Ferry delayed"));
    window->wbBody->setDocumentHTML(QStringLiteral("<p>Fog in the bay.</p>"));
    auto held = window->NewsStory();
    // Typing into the title and body has marked the story by itself; the test does not set the
    // mark.
    EXPECT_TRUE(held->IsEdited());
    run.answerer().clear();
    ASSERT_TRUE(window->SaveDetails());
    ASSERT_GT(held->Reference(), 0);
    EXPECT_EQ(historyRows(held->Reference()), 1);
    EXPECT_EQ(window->txtEditHistory->toPlainText().split('\n', Qt::SkipEmptyParts).size(), 1);
    // The recent stories are kept as references joined by '|', the newest first.
    const QString recent = user().Preferences().GetValue(QStringLiteral("MRUStories"), QString()).toString();
    EXPECT_EQ(recent.split('|').first(), QString::number(held->Reference()));
    EXPECT_FALSE(held->IsEdited());
    EXPECT_FALSE(window->Button(QStringLiteral("save"))->isEnabled());
    // The flag that a save is under way must be down again once it has finished.
    EXPECT_FALSE(window->bSaving);
    EXPECT_TRUE(db().GetStory(held->Reference())->Body().contains(QStringLiteral("Fog in the bay.")));
}

// --- A colleague's save in between ---

TEST_F(StorySave, AColleaguesNewerSaveOffersMyVersionAsACopyOrTheirsInTheWindow)
{
    // Both rows refuse to overwrite the colleague's version. They differ in the second answer: Yes
    // stores the user's text as a new story, No gives it up and shows the colleague's.
    const struct Case {
        const char *name;
        int second; // the answer to "as a copy?"
        bool saved;
    } cases[] = {{"as a copy", services::vbYes, true}, {"theirs shown", services::vbNo, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto story = std::make_shared<newscore::cNewsStory>();
        story->setTitle(QStringLiteral("Power cut %1").arg(QLatin1String(c.name)));
        story->setBody(QStringLiteral("<p>First</p>"));
        story->setFullStory(true);
        ASSERT_TRUE(db().SaveStory(story));
        const int32_t reference = story->Reference();
        // The window gets an object of its own from the database, so the local story keeps its
        // original title for the comparisons below.
        desk::frmStory *window = open(db().GetStory(reference));
        ASSERT_NE(window, nullptr);
        // A colleague saves meanwhile, on a connection of their own.
        QString error;
        const auto colleague = db().ADOConnection()->openAnother(&error);
        ASSERT_TRUE(colleague) << error.toStdString();
        // Written straight to the table, past the program's own save. The time is set two minutes
        // ahead so that it is clearly later than the one the window loaded, however fast the test
        // runs.
        ASSERT_TRUE(colleague->exec(QStringLiteral(R"(UPDATE "Stories" SET "Body" = ?, "LastModified" = ? WHERE "Reference" = ?)"),
                                    {QStringLiteral("<p>Theirs</p>"), QDateTime::currentDateTimeUtc().addSecs(120),
                                     reference}));
        window->wbBody->setDocumentHTML(QStringLiteral("<p>Mine</p>"));
        run.answerer().clear();
        // The answers are used in the order they are queued: first whether to save over the other
        // version, then whether to keep a copy.
        run.answerer().answer(services::vbNo); // not over theirs
        run.answerer().answer(c.second);
        EXPECT_EQ(window->SaveDetails(), c.saved);
        const auto bodyOf = [&](int32_t which) { return db().GetStory(which)->Body(); };
        // Holds for both rows: whatever the user chooses after the first No, the colleague's text
        // stays stored.
        EXPECT_TRUE(bodyOf(reference).contains(QStringLiteral("Theirs")));
        if (c.saved) {
            const auto copy = window->NewsStory();
            // The window has moved on to the copy, a story with its own reference, and a further
            // save would go there.
            ASSERT_NE(copy->Reference(), reference);
            EXPECT_TRUE(bodyOf(copy->Reference()).contains(QStringLiteral("Mine")));
            EXPECT_EQ(db().GetStory(copy->Reference())->Title(), story->Title() + QStringLiteral(" (copy)"));
            EXPECT_EQ(window->txtItemTitle->text(), story->Title() + QStringLiteral(" (copy)"));
        } else {
            EXPECT_EQ(window->NewsStory()->Reference(), reference);
            EXPECT_TRUE(window->wbBody->DocumentHTML().contains(QStringLiteral("Theirs")));
        }
        closeUnsaved(*window);
    }
}

TEST_F(StorySave, EverySaveClearsTheCaptionsMarkAndShowsItsTimeAndTheBodyStartsWithWhatWasTyped)
{
    desk::frmStory *window = open(nullptr);
    ASSERT_NE(window, nullptr);
    // The tooltip of the window's button on the open-items bar. Places there count from 1, so a
    // result below 1 means the window has no button, and the text returned then fails the
    // comparison readably.
    const auto button = [&]() -> QString {
        const int k = int(run.window->mfrmOpenWindows.indexOf(window, 1));
        return k >= 1 ? run.window->cmdOpenItem[k]->toolTip() : QStringLiteral("(no button)");
    };
    window->txtItemTitle->setText(QStringLiteral("Harbour fire"));
    QTextEdit *body = window->wbBody->editor();
    // Clicked into, as a person starts typing: the caret goes to the end of
    // what the empty editor holds.
    QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, body->viewport()->rect().center());
    QTest::keyClicks(body, QStringLiteral("Crews were called"));
    // The star marks unsaved changes; each save below must take it off both the caption and the
    // button.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("*Harbour fire"));
    run.answerer().clear();

    // Sent to the body editor, where the caret is, so the shortcut has to work from inside the
    // text.
    QTest::keyClick(body, Qt::Key_S, Qt::ControlModifier);
    auto held = window->NewsStory();
    ASSERT_GT(held->Reference(), 0) << prompts().join('\n').toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Harbour fire"));
    EXPECT_EQ(button(), QStringLiteral("Harbour fire"));
    const QString stored = db().GetStory(held->Reference())->Body();
    // The stored body begins with the typed words: no empty paragraph from the blank editor may
    // come before them.
    EXPECT_TRUE(stored.startsWith(QStringLiteral("<p>Crews were called"))) << stored.toStdString();
    EXPECT_EQ(window->lblLastModified->text(), held->LastModifiedString());
    const QString firstSave = window->lblLastModified->text();

    // The second save, a few minutes on, from the toolbar.
    clock->advanceMs(5 * 60 * 1000);
    window->txtItemTitle->setText(QStringLiteral("Harbour fire out"));
    EXPECT_EQ(button(), QStringLiteral("*Harbour fire out"));
    window->Button(QStringLiteral("save"))->trigger();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Harbour fire out"));
    EXPECT_EQ(button(), QStringLiteral("Harbour fire out"));
    EXPECT_EQ(window->lblLastModified->text(), held->LastModifiedString());
    // Would not hold without moving the clock on, as two saves at the same time would show the
    // same text.
    EXPECT_NE(window->lblLastModified->text(), firstSave);
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join('\n').toStdString();
    window->Unload();
}

TEST_F(StorySave, TabsNeverShownAreSavedBackAsTheyWere)
{
    auto held = story(QStringLiteral("Harbour fire"), {}, false);
    held->setWebBody(QStringLiteral("<p>Crews were called, web.</p>"));
    held->setWebBodyShort(QStringLiteral("<p>Crews called.</p>"));
    held->setNotes(QStringLiteral("<p>Call the chief back.</p>"));
    ASSERT_TRUE(db().SaveStory(held));
    desk::frmStory *window = open(held);
    ASSERT_NE(window, nullptr);
    // Makes sure that opening the window has not shown these tabs. The test is about editors that
    // were never filled, whose emptiness must not overwrite the stored texts.
    ASSERT_FALSE(window->bWebDetailsShown);
    ASSERT_FALSE(window->bNotesShown);
    window->txtItemTitle->setText(QStringLiteral("Harbour fire out"));
    ASSERT_TRUE(window->SaveDetails());
    auto stored = db().GetStory(held->Reference());
    EXPECT_TRUE(stored->WebBody().contains(QStringLiteral("Crews were called, web.")));
    EXPECT_TRUE(stored->WebBodyShort().contains(QStringLiteral("Crews called.")));
    EXPECT_TRUE(stored->Notes().contains(QStringLiteral("Call the chief back.")));
}

// --- Carts of the capture range ---

// A player that holds its cart whatever it is told.
class KeepingPlayer : public playerstest::TestPlayer {
public:
    // Reports success yet leaves its cart in place, so a caller that trusts the result alone would
    // move a cart that is still in use.
    bool Close() override { return true; }
};

// A cart numbered inside the capture range is offered a move out of it when the story is saved.
// The save succeeds in every row; what varies is whether the cart moves, which needs a Yes and no
// player holding on to it.
TEST_F(StorySave, ACartInTheCaptureRangeIsOfferedAMoveAtSave)
{
    settings().setCaptureAudioRangeStart(5000);
    settings().setCaptureAudioRangeEnd(5999);
    // Gives the user an area of numbers outside the capture range, 9100 to 9199, for a cart to
    // move to.
    user().CartRights().setPersonalArea(9100, 9199);
    struct Case {
        const char *name;
        int answer;
        int player; // 0 none, 1 a player that lets go, 2 one that keeps the cart
        bool moved;
    };
    const Case cases[] = {
        {"Declined", services::vbNo, 0, false},
        {"Yes", services::vbYes, 0, true},
        {"APlayerLetsGoOfIt", services::vbYes, 1, true},
        {"APlayerKeepsIt", services::vbYes, 2, false},
    };
    // Counts the rows so that each gets a cart number of its own, 5001 to 5004, all within the
    // range of 5000 to 5999.
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString cart = cartWithAudio(QString::number(5001 + n++), QStringLiteral("Captured cut"));
        auto held = story(QStringLiteral("Captured"), {cart});
        desk::frmStory *window = open(held);
        ASSERT_NE(window, nullptr);
        auto players = std::make_shared<playerstest::TestPlayers>(1);
        // Replaces the window's players with one the test controls, before the save looks at who
        // holds the cart.
        window->mclsPlayers = players;
        settings().setWarnForAudioInCaptureRange(true);
        window->txtItemTitle->setText(QStringLiteral("Captured and cut"));
        // Has to come before the cart and state are set, as it puts a new object in the place that
        // player(1) refers to.
        if (c.player == 2)
            players->players[0] = std::make_unique<KeepingPlayer>();
        if (c.player) {
            players->player(1).cart = cart;
            players->player(1).state = audiostore::kPlayerCued;
        }
        run.answerer().clear();
        run.answerer().answer(c.answer);
        EXPECT_TRUE(window->SaveDetails());
        // Only the first message is fixed, as others may follow it, for instance when a player
        // keeps the cart.
        ASSERT_FALSE(prompts().isEmpty());
        EXPECT_TRUE(prompts().first().startsWith(QStringLiteral("Warning: Cart ") + cart));
        // After a move nothing is stored under the old number; in the other rows the cart must
        // still be there.
        EXPECT_EQ(audiostore::GetStoredCart(&store(), cart) != nullptr, !c.moved);
        if (c.moved) {
            EXPECT_NE(window->txtHDRef->text(), cart);
            EXPECT_TRUE(players->player(1).cart.isEmpty());
        }
        // Switched off again so that the next row can create its cart and open its window without
        // the warning.
        settings().setWarnForAudioInCaptureRange(false);
        window->Unload();
    }
}

// --- Keys ---

TEST_F(StorySave, CtrlEnterSavesAndClosesTheWindow)
{
    // Adding Shift must make no difference: both combinations save and close.
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::ControlModifier),
                                                  Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)}) {
        auto held = story(QStringLiteral("Harbour fire"));
        desk::frmStory *window = open(held);
        ASSERT_NE(window, nullptr);
        window->txtItemTitle->setText(QStringLiteral("Harbour fire out"));
        run.answerer().clear();
        QTest::keyClick(window->txtItemTitle, Qt::Key_Return, modifiers);
        // The window is closed by now, so the result is read from the program and the database and
        // the window pointer is not used again.
        EXPECT_FALSE(desk::Desk4_FN::StoryWindowsOpen());
        EXPECT_EQ(db().GetStory(held->Reference())->Title(), QStringLiteral("Harbour fire out"));
    }
}

// The counterpart of the test above: when the save is refused the window stays, and the key press
// goes on to the title box as an ordinary Enter.
TEST_F(StorySave, CtrlEnterWithARefusedSaveKeepsTheWindowAndTheKeyReachesTheTitle)
{
    auto held = story(QStringLiteral("Harbour fire"));
    desk::frmStory *window = open(held);
    ASSERT_NE(window, nullptr);
    window->txtItemTitle->setText(QStringLiteral("Harbour fire out"));
    int reached = 0;
    // Counts the Enter presses the title box receives; exactly one shows that the key was neither
    // swallowed nor handled twice.
    QObject::connect(window->txtItemTitle, &QLineEdit::returnPressed, [&reached] { ++reached; });
    user().Rights().setEditStories(false);
    run.answerer().clear();
    QTest::keyClick(window->txtItemTitle, Qt::Key_Return, Qt::ControlModifier);
    // Put back before the checks, because the user's rights outlast this test and a failure must
    // not leave them off.
    user().Rights().setEditStories(true);
    EXPECT_TRUE(desk::Desk4_FN::StoryWindowsOpen());
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(db().GetStory(held->Reference())->Title(), QStringLiteral("Harbour fire"));
    held->setEdited(false);
    window->Unload();
}

} // namespace
