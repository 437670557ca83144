// The spelling check of the story window over a small test dictionary, the
// dialog's decisions scripted: words found in the editor through their
// offsets, replaced, deleted and changed all through; the title checked
// directly; the completion message; notifications outside a check.
#include "StoryWindowFixture.h"
#include "TestDictionary.h"

#include "SpellDecision.h"
#include "WSpell.h"

#include "spelling/SpellChecker.h"
#include "webbrowser/uWebBrowser.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <deque>
#include <functional>

using namespace storytest;

namespace {

// Answers the dialog from a script and notes each question with the text the
// editor under check had selected when it was asked.
class ScriptedSpelling {
public:
    explicit ScriptedSpelling(desk::frmStory &window) : m_window(window)
    {
        m_previous = desk::SetSpellDecider([this](const desk::SpellQuestion &question) {
            questions.push_back(question);
            controls::uWebBrowser *editor = m_window.EditorUnderCheck();
            selected << (editor ? editor->editor()->textCursor().selectedText() : QString());
            if (beforeAnswer)
                beforeAnswer();
            if (decisions.empty())
                return desk::SpellDecision{desk::SpellDecision::Cancel, {}};
            const desk::SpellDecision next = decisions.front();
            decisions.pop_front();
            return next;
        });
    }
    ~ScriptedSpelling() { desk::SetSpellDecider(m_previous); }

    std::deque<desk::SpellDecision> decisions;
    std::function<void()> beforeAnswer;
    QList<desk::SpellQuestion> questions;
    QStringList selected;

private:
    desk::frmStory &m_window;
    desk::SpellDecider m_previous;
};

desk::SpellDecision change(const char *to)
{
    return {desk::SpellDecision::Change, QString::fromLatin1(to)};
}

class frmStorySpelling : public StoryWindowTest {
protected:
    void SetUp() override
    {
        StoryWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        const QString affix = spellingtest::writeTestDictionary(run.root() + QStringLiteral("/dict"));
        checker = std::make_shared<spelling::SpellChecker>(affix, spellingtest::wordsFileOf(affix),
                                                           run.root() + QStringLiteral("/userdic"),
                                                           run.root() + QStringLiteral("/correct"));
        ASSERT_TRUE(checker->IsOpen());
    }

    // A window showing a stored story with this body, the checker in place.
    desk::frmStory *window(const QString &body)
    {
        auto shown = story(QStringLiteral("Harbour fire"), {}, false);
        shown->setBody(body);
        EXPECT_TRUE(db().SaveStory(shown));
        desk::frmStory *opened = open(shown);
        if (opened)
            opened->WSpell1->setChecker(checker);
        return opened;
    }

    int completions() { return int(prompts().count(QStringLiteral("Spell Check Complete"))); }

    std::shared_ptr<spelling::SpellChecker> checker;
};

struct EditorCase {
    const char *name;
    const char *body;
    std::vector<desk::SpellDecision> decisions;
    QStringList presented;
    const char *text; // the body's plain text afterwards
};

TEST_F(frmStorySpelling, WordsAreFoundInTheBodyThroughTheirOffsetsAndOnlyTheyChange)
{
    const EditorCase cases[] = {
        {"ThirdParagraph",
         "<p>Crews were called to the fire.</p><p>The fire was out by noon.</p><p>Police said the blaze startd in a "
         "shed.</p>",
         {change("started")},
         {"startd"},
         "Crews were called to the fire.\nThe fire was out by noon.\nPolice said the blaze started in a shed."},
        {"FirstWord", "<p>Crewz were called.</p>", {change("Crews")}, {"Crewz"}, "Crews were called."},
        {"LineBreaksCountOnce", "<p>Crews<br>were<br>calld.</p>", {change("called")}, {"calld"},
         "Crews\nwere\ncalled."},
        {"DeleteARepeatedWord", "<p>The fire was was out.</p>", {{desk::SpellDecision::Delete, {}}}, {"was"},
         "The fire was out."},
        {"ChangeAllReachesEachLaterOccurrence",
         "<p>The blaz was out.</p><p>A blaz at noon, the blaz said.</p>",
         {{desk::SpellDecision::ChangeAll, QStringLiteral("blaze")}},
         {"blaz"},
         "The blaze was out.\nA blaze at noon, the blaze said."},
        {"IgnoreKeepsTheWord", "<p>Crewz were called to Crewz.</p>",
         {{desk::SpellDecision::Ignore, {}}, {desk::SpellDecision::Ignore, {}}}, {"Crewz", "Crewz"},
         "Crewz were called to Crewz."},
    };
    for (const EditorCase &c : cases) {
        SCOPED_TRACE(c.name);
        desk::frmStory *w = window(QString::fromLatin1(c.body));
        ASSERT_NE(w, nullptr);
        run.answerer().clear();
        ScriptedSpelling script(*w);
        script.decisions.assign(c.decisions.begin(), c.decisions.end());
        w->wbBody->editor()->setFocus();
        w->toolbarMain_ButtonClick(w->Button(QStringLiteral("spell")));

        QStringList asked;
        for (const auto &q : script.questions)
            asked << q.word;
        EXPECT_EQ(asked, c.presented);
        // Each word was selected exactly before it was asked about.
        EXPECT_EQ(script.selected, c.presented);
        EXPECT_EQ(w->wbBody->DocumentText(), QString::fromLatin1(c.text));
        // The story has the corrected body.
        EXPECT_TRUE(w->NewsStory()->Body().contains(QString::fromLatin1(c.text).section(QLatin1Char('\n'), -1)))
            << w->NewsStory()->Body().toStdString();
        EXPECT_EQ(w->EditorUnderCheck(), nullptr);
        EXPECT_EQ(completions(), 1);
        closeUnsaved(*w);
    }
}

// The question about a word is a window of its own: the story window closed
// while it is open ends the check, and nothing of the window is touched.
TEST_F(frmStorySpelling, AWindowClosedWhileAWordIsAskedAboutEndsTheCheck)
{
    for (const bool inTheTitle : {false, true}) {
        SCOPED_TRACE(inTheTitle ? "title" : "body");
        desk::frmStory *w = window(QStringLiteral("<p>Crewz were calld.</p>"));
        ASSERT_NE(w, nullptr);
        if (inTheTitle)
            w->txtItemTitle->setText(QStringLiteral("Harbour fyre"));
        const QPointer<desk::frmStory> alive(w);
        run.answerer().clear();
        ScriptedSpelling script(*w);
        script.decisions.assign({change("Crews"), change("called")});
        script.beforeAnswer = [w] {
            w->NewsStory()->setEdited(false);
            w->Unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        (inTheTitle ? static_cast<QWidget *>(w->txtItemTitle) : w->wbBody->editor())->setFocus();
        w->toolbarMain_ButtonClick(w->Button(QStringLiteral("spell")));
        EXPECT_FALSE(alive);
        EXPECT_EQ(script.questions.size(), 1) << "no question after the window went";
        EXPECT_EQ(completions(), 0);
    }
}

TEST_F(frmStorySpelling, AWordNoLongerFoundAndANotificationOutsideACheckChangeNothing)
{
    desk::frmStory *w = window(QStringLiteral("<p>The blaze startd at noon.</p>"));
    ASSERT_NE(w, nullptr);
    run.answerer().clear();
    ScriptedSpelling script(*w);
    script.decisions = {change("started")};
    // The word goes from the editor while the dialog is open.
    script.beforeAnswer = [w] { w->wbBody->setDocumentText(QStringLiteral("The blaze began at noon.")); };
    w->wbBody->editor()->setFocus();
    w->toolbarMain_ButtonClick(w->Button(QStringLiteral("spell")));
    EXPECT_EQ(w->wbBody->DocumentText(), QStringLiteral("The blaze began at noon."));
    EXPECT_EQ(completions(), 1);

    // With the check over, the checker's notifications reach no editor.
    w->wbBody->setDocumentText(QStringLiteral("The blaze startd at noon."));
    emit w->WSpell1->WordPresented();
    emit w->WSpell1->WordReplaced();
    emit w->WSpell1->SecondWordReplaced();
    emit w->WSpell1->WordDeleted(10);
    EXPECT_EQ(w->wbBody->DocumentText(), QStringLiteral("The blaze startd at noon."));
    EXPECT_FALSE(w->wbBody->editor()->textCursor().hasSelection());

    // Cancel ends a check without the completion message.
    run.answerer().clear();
    script.beforeAnswer = nullptr;
    w->toolbarMain_ButtonClick(w->Button(QStringLiteral("spell")));
    EXPECT_EQ(script.questions.size(), 2);
    EXPECT_EQ(completions(), 0);
    closeUnsaved(*w);
}

TEST_F(frmStorySpelling, TheTitleIsCheckedDirectlyAndItsCorrectionReachesTheStory)
{
    desk::frmStory *w = window(QStringLiteral("<p>Crews were called.</p>"));
    ASSERT_NE(w, nullptr);
    w->txtItemTitle->setText(QStringLiteral("Blaze startd in shed shed"));
    run.answerer().clear();
    ScriptedSpelling script(*w);
    script.decisions = {change("started"), {desk::SpellDecision::Delete, {}}};
    w->txtItemTitle->setFocus();
    w->toolbarMain_ButtonClick(w->Button(QStringLiteral("spell")));
    ASSERT_EQ(script.questions.size(), 2);
    EXPECT_EQ(script.questions[0].sentence, QStringLiteral("Blaze startd in shed shed"));
    EXPECT_EQ(script.questions[0].wordInSentence, 6);
    EXPECT_EQ(script.questions[0].suggestions.value(0), QStringLiteral("started"));
    EXPECT_TRUE(script.questions[1].repeated);
    EXPECT_EQ(w->txtItemTitle->text(), QStringLiteral("Blaze started in shed"));
    EXPECT_EQ(w->NewsStory()->Title(), QStringLiteral("Blaze started in shed"));
    EXPECT_EQ(w->WSpell1->TextControl(), nullptr);
    EXPECT_EQ(completions(), 1);

    // Nothing suitable focused: no check, no message.
    run.answerer().clear();
    w->cmdBrowseCart->setFocus();
    w->toolbarMain_ButtonClick(w->Button(QStringLiteral("spell")));
    EXPECT_EQ(script.questions.size(), 2);
    EXPECT_EQ(completions(), 0);
    closeUnsaved(*w);
}

TEST(WSpell, AddAndIgnoreAllPassTheWordForTheRestOfTheCheck)
{
    QTemporaryDir dir;
    const QString affix = spellingtest::writeTestDictionary(dir.filePath(QStringLiteral("dict")));
    auto checker = std::make_shared<spelling::SpellChecker>(affix, spellingtest::wordsFileOf(affix),
                                                            dir.filePath(QStringLiteral("userdic")),
                                                            dir.filePath(QStringLiteral("correct")));
    desk::WSpell spell;
    spell.setChecker(checker);
    QStringList asked;
    const desk::SpellDecider previous = desk::SetSpellDecider([&](const desk::SpellQuestion &q) {
        asked << q.word;
        return desk::SpellDecision{q.word == QLatin1String("Kelvane") ? desk::SpellDecision::Add
                                                                      : desk::SpellDecision::IgnoreAll,
                                   {}};
    });
    int complete = 0;
    QObject::connect(&spell, &desk::WSpell::CheckComplete, [&] { ++complete; });
    spell.setText(QStringLiteral("Kelvane crews at Dunmore, Kelvane and Dunmore again."));
    spell.Start();
    desk::SetSpellDecider(previous);
    EXPECT_EQ(asked, (QStringList{"Kelvane", "Dunmore", "again"}));
    EXPECT_EQ(complete, 1);
    EXPECT_TRUE(checker->PersonalWords().contains(QStringLiteral("Kelvane")));
    EXPECT_EQ(spell.Text(), QStringLiteral("Kelvane crews at Dunmore, Kelvane and Dunmore again."));
}

} // namespace
