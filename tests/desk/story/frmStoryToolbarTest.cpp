// The story window's toolbar commands by key and focus: font sizes and
// formats on the focused editor only, the two font resets, links, a new
// story, speaking and publishing.
#include "StoryWindowFixture.h"
#include "WindowDriver.h"

#include "widgets/windows/frmGoodInputBox.h"

#include "newscore/publisher/cNewsWKX.h"
#include "webbrowser/uWebBrowser.h"

#include <QAction>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <functional>

using namespace storytest;

namespace {

// Calls the toolbar handlers directly with a button or menu key, so no mouse click moves the
// focus. Each test sets the focus itself, as that decides what a command acts on.
class frmStoryToolbarCommands : public StoryWindowTest {
protected:
    void SetUp() override
    {
        StoryWindowTest::SetUp();
        // A fatal failure in the base set-up only leaves that function, so it has to be checked
        // here before the settings are used.
        if (HasFatalFailure())
            return;
        // The resets act only with a story body font set.
        settings().StoryBodyFont().Name = QStringLiteral("Tahoma");
    }

    // A stored story with a bold word in each of its four texts (so each
    // reads as mixed bold until reset).
    desk::frmStory *formattedStory()
    {
        auto shown = story(QStringLiteral("Harbour fire"), {}, false);
        shown->setBody(QStringLiteral("<p><b>Crews</b> were called.</p>"));
        shown->setWebBody(QStringLiteral("<p><b>Web</b> body.</p>"));
        shown->setWebBodyShort(QStringLiteral("<p><b>Short</b> body.</p>"));
        shown->setNotes(QStringLiteral("<p><b>Call</b> back.</p>"));
        // Saved before opening, so the window starts from stored texts and a later change can be
        // told from the starting state.
        EXPECT_TRUE(db().SaveStory(shown));
        return open(shown);
    }

    // Reads the bold state of the whole text: 1 when all of it is bold, 0 when none is, -1 when it
    // is mixed. The selection is dropped again by moving the cursor to the start, so a later
    // command doesn't act on it.
    static int bold(controls::uWebBrowser *editor)
    {
        editor->SelectAll();
        const int state = editor->Bold();
        editor->editor()->moveCursor(QTextCursor::Start);
        return state;
    }

    void click(desk::frmStory &window, const char *key)
    {
        window.toolbarMain_ButtonClick(window.Button(QString::fromLatin1(key)));
    }
};

struct KeyCase {
    const char *name;
    const char *key;
    bool menu;         // a drop-down menu entry
    bool bodyFocused;  // else the title
    // Run on the body after the command. For title cases it checks that nothing changed, for body
    // cases that the one format was applied.
    std::function<bool(controls::uWebBrowser *)> bodyAfter;
};

TEST_F(frmStoryToolbarCommands, FormattingActsOnTheFocusedEditorOnly)
{
    // The untouched state is the plain words at size 3 with no bold. All three are checked, so a
    // command that leaks from the title into the body fails whichever of them it alters.
    const auto unchanged = [](controls::uWebBrowser *body) {
        return body->DocumentText() == QStringLiteral("Crews were called.") && body->FontSize() == 3 &&
               body->Bold() == 0;
    };
    const KeyCase cases[] = {
        {"SizeSevenFromTheTitle", "fontsize7", true, false, unchanged},
        {"BoldFromTheTitle", "bold", false, false, unchanged},
        {"SizeSevenInTheBody", "fontsize7", true, true, [](auto *body) { return body->FontSize() == 7; }},
        {"BoldInTheBody", "bold", false, true, [](auto *body) { return body->Bold() == 1; }},
        {"StrikeThroughInTheBody", "strikethrough", false, true,
         [](auto *body) { return body->StrikeThrough() == 1; }},
        {"BulletsInTheBody", "bulletlist", false, true, [](auto *body) { return body->Paragraphs().value(0).listItem; }},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own window, so a format from one can't make the next one pass.
        desk::frmStory *window = open(story(QStringLiteral("Harbour fire")));
        ASSERT_NE(window, nullptr);
        window->wbBody->setDocumentHTML(QStringLiteral("<p>Crews were called.</p>"));
        // The body keeps a full selection even when the title has the focus. A command that
        // ignored the focus would thus visibly change the body.
        window->wbBody->SelectAll();
        if (c.bodyFocused)
            window->wbBody->editor()->setFocus();
        else
            window->txtItemTitle->setFocus();
        run.answerer().clear();
        // Menu keys are sent in capitals here and in small letters in the force-reset test, so the
        // handler has to accept both.
        if (c.menu)
            window->toolbarMain_ButtonMenuClick(QString::fromLatin1(c.key).toUpper());
        else
            click(*window, c.key);
        EXPECT_TRUE(c.bodyAfter(window->wbBody));
        EXPECT_EQ(window->txtItemTitle->text(), QStringLiteral("Harbour fire"));
        EXPECT_TRUE(run.answerer().shown().isEmpty());
        // The body was replaced above, so the window is closed by the helper that doesn't save.
        closeUnsaved(*window);
    }
}

TEST_F(frmStoryToolbarCommands, ResetFontFromTheTitleOffersYesAndNoAndResetsAllFourEditorsFillingTheUnshownFirst)
{
    desk::frmStory *window = formattedStory();
    ASSERT_NE(window, nullptr);
    // The web and notes editors are filled only when first needed. Both flags must be false here,
    // or the test would not cover the filling that the reset has to do first.
    ASSERT_FALSE(window->bWebDetailsShown);
    ASSERT_FALSE(window->bNotesShown);
    window->txtItemTitle->setFocus();

    // No does nothing.
    run.answerer().answer(int(services::vbNo));
    click(*window, "resetfont");
    ASSERT_EQ(run.answerer().shown(QStringLiteral("msgbox")).size(), 1);
    EXPECT_EQ(run.answerer().shown(QStringLiteral("msgbox")).first().style,
              int(services::vbYesNo | services::vbQuestion));
    // -1 is the mixed state the story was made with, so the bold word survived the No.
    EXPECT_EQ(bold(window->wbBody), -1);
    EXPECT_FALSE(window->bWebDetailsShown);

    run.answerer().clear();
    run.answerer().answer(int(services::vbYes));
    click(*window, "resetfont");
    EXPECT_TRUE(window->bWebDetailsShown);
    EXPECT_TRUE(window->bNotesShown);
    // Text is checked as well as bold, because an editor that was never filled would also read as
    // not bold.
    for (controls::uWebBrowser *editor : window->StoryEditors()) {
        SCOPED_TRACE(editor->objectName().toStdString());
        EXPECT_FALSE(editor->DocumentText().isEmpty());
        EXPECT_EQ(bold(editor), 0);
    }
    // The reset must reach the story object too, not only the editor on show.
    EXPECT_FALSE(window->NewsStory()->WebBody().contains(QStringLiteral("font-weight:700")));
    closeUnsaved(*window);
}

TEST_F(frmStoryToolbarCommands, ResetFontInAnEditorAsksYesNoCancelAndForceResetLeavesTheOtherEditors)
{
    desk::frmStory *window = formattedStory();
    ASSERT_NE(window, nullptr);
    // The page is switched before the focus is set, since a Qt widget on a hidden page can't take
    // the focus.
    window->tbsMain->setCurrentIndex(2);
    window->wbWebBody->editor()->setFocus();

    // Cancel, then No: the focused editor alone.
    run.answerer().answer(int(services::vbCancel));
    click(*window, "resetfont");
    EXPECT_EQ(run.answerer().shown(QStringLiteral("msgbox")).value(0).style,
              int(services::vbYesNoCancel | services::vbQuestion));
    EXPECT_EQ(bold(window->wbWebBody), -1);
    // In this three-way question No means "this editor only", unlike the two-way question asked
    // from the title, where No means do nothing.
    run.answerer().answer(int(services::vbNo));
    click(*window, "resetfont");
    EXPECT_EQ(bold(window->wbWebBody), 0);
    EXPECT_EQ(bold(window->wbWebBodyShort), -1);
    EXPECT_EQ(bold(window->wbBody), -1);

    // Force-reset: the web body's words without any formatting; the body
    // keeps its formats.
    window->wbWebBody->setDocumentHTML(QStringLiteral("<p><i>Web</i> <font size=\"7\">body</font>.</p><ul><li>One</li></ul>"));
    // Sets the focus again after the text is replaced, because the force-reset works on the
    // focused editor.
    window->wbWebBody->editor()->setFocus();
    run.answerer().clear();
    run.answerer().answer(int(services::vbNo));
    window->toolbarMain_ButtonMenuClick(QStringLiteral("resetfontforce"));
    // Paragraph 0 is the sentence and paragraph 1 the bullet "One". Still being a list item shows
    // that No left the formatting alone.
    EXPECT_TRUE(window->wbWebBody->Paragraphs().value(1).listItem);
    run.answerer().answer(int(services::vbYes));
    window->toolbarMain_ButtonMenuClick(QStringLiteral("resetfontforce"));
    // Index 1 is the second question since the answers were cleared; index 0 was the one answered
    // No.
    EXPECT_EQ(run.answerer().shown(QStringLiteral("msgbox")).value(1).prompt,
              QStringLiteral("Are you sure want to force-reset the font for the text in this story?"));
    // The words and the paragraph break stay, while the list, the italics and the size go.
    EXPECT_EQ(window->wbWebBody->DocumentText(), QStringLiteral("Web body.\nOne"));
    EXPECT_FALSE(window->wbWebBody->Paragraphs().value(1).listItem);
    EXPECT_FALSE(window->wbWebBody->DocumentHTML().contains(QStringLiteral("font-style:italic")));
    EXPECT_EQ(bold(window->wbBody), -1);
    EXPECT_EQ(bold(window->wbWebBodyShort), -1);
    EXPECT_TRUE(window->NewsStory()->WebBody().contains(QStringLiteral("One")));
    closeUnsaved(*window);
}

TEST_F(frmStoryToolbarCommands, NewAlwaysAsksAndAFailedSaveKeepsTheStory)
{
    desk::frmStory *window = open(story(QStringLiteral("Harbour fire")));
    ASSERT_NE(window, nullptr);
    const auto first = window->NewsStory();
    // The story has no changes, yet the save question must still come.
    ASSERT_FALSE(first->IsEdited());

    // Cancel keeps it; No starts an empty story without saving.
    run.answerer().answer(int(services::vbCancel));
    click(*window, "new");
    EXPECT_EQ(run.answerer().shown(QStringLiteral("msgbox")).value(0).prompt,
              QStringLiteral("Do you want to save the changes you made to the story titled 'Harbour fire'?"));
    EXPECT_EQ(run.answerer().shown(QStringLiteral("msgbox")).value(0).style,
              int(services::vbYesNoCancel | services::vbExclamation));
    // Compares the story objects themselves, so a reload of the same story would count as a
    // change.
    EXPECT_EQ(window->NewsStory(), first);
    run.answerer().answer(int(services::vbNo));
    click(*window, "new");
    EXPECT_NE(window->NewsStory(), first);
    // A reference of 0 marks a story that has not been stored yet.
    EXPECT_EQ(window->NewsStory()->Reference(), 0);
    EXPECT_TRUE(window->txtItemTitle->text().isEmpty());

    // A blank title is "<Untitled>"; Yes with a save refused (no title
    // given) keeps the story.
    const auto second = window->NewsStory();
    window->wbBody->setDocumentText(QStringLiteral("Unsaved words."));
    run.answerer().clear();
    run.answerer().answer(int(services::vbYes));
    // Arranged before the click, because the title box opens during the command and has to be
    // closed from there. Closing it gives no title, so the save fails and the new story must not
    // replace this one.
    testwindows::whenShown<ql::frmGoodInputBox>([](ql::frmGoodInputBox *box) { box->close(); });
    click(*window, "new");
    EXPECT_EQ(run.answerer().shown(QStringLiteral("msgbox")).value(0).prompt,
              QStringLiteral("Do you want to save the changes you made to the story titled '<Untitled>'?"));
    EXPECT_EQ(window->NewsStory(), second);
    EXPECT_EQ(window->wbBody->DocumentText(), QStringLiteral("Unsaved words."));
    closeUnsaved(*window);
}

TEST_F(frmStoryToolbarCommands, LinksSpeechAndPublishing)
{
    desk::frmStory *window = open(story(QStringLiteral("Harbour fire")));
    ASSERT_NE(window, nullptr);

    // A link on the body's selection, through the text input; the body's
    // change reaches the story.
    window->wbBody->editor()->setFocus();
    // The link goes on the selected text, and the answer queued next stands in for the address
    // typed by the user.
    window->wbBody->SelectAll();
    run.answerer().answer(QStringLiteral("https://example.org/fire"));
    click(*window, "hyperlink");
    EXPECT_TRUE(window->NewsStory()->Body().contains(QStringLiteral("https://example.org/fire")));
    EXPECT_TRUE(window->NewsStory()->IsEdited());

    // Speaking while the speech preview is not in this build.
    run.answerer().clear();
    window->txtItemTitle->setFocus();
    click(*window, "speak");
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("The speech preview is not available in this version yet.")});

    // A publisher without an individual-story template prepares nothing:
    // nothing is said and the button is enabled again.
    run.answerer().clear();
    // Cleared before the click, so the publisher finds no template when the command runs.
    db().WKX()->IndividualStoryTemplate.clear();
    click(*window, "internet");
    EXPECT_TRUE(prompts().isEmpty());
    // The command must enable the button on this early way out as well, or the user could not
    // publish again.
    EXPECT_TRUE(window->Button(QStringLiteral("internet"))->isEnabled());

    // Help does nothing.
    click(*window, "help");
    EXPECT_TRUE(prompts().isEmpty());
    closeUnsaved(*window);
}

} // namespace
