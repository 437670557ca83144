// The recently used lists: the list rule, and the File menu's submenus
// rebuilt from the logged-on user's lists.
#include "KelvaneRun.h"

#include "dispatch/Desk4_FN.h"
#include "dispatch/MRUList.h"

#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"

#include <QAction>

using namespace kelvanetest;

// One row of the list rule: the item just used, the list before it and the list after it, with |
// between the entries.
struct MRUCase {
    const char *item;
    const char *list;
    const char *expected;
};

class UpdateMRUList : public ::testing::TestWithParam<MRUCase> {};

TEST_P(UpdateMRUList, PutsTheItemFirstOnce)
{
    const MRUCase &c = GetParam();
    EXPECT_EQ(desk::UpdateMRUList(QString::fromLatin1(c.item), QString::fromLatin1(c.list)), QString::fromLatin1(c.expected));
}

// The rows fix the edges of the rule. Spaces around the item go, ten entries are kept (4 put
// before ten others pushes 10 out), and an item already listed moves up without loss, as 9 does.
// Matching ignores case: ABC replaces abc at the front of abc|x, yet a list of nothing but that
// item, ABC for abc, comes back as it stood.
INSTANTIATE_TEST_SUITE_P(
    Table, UpdateMRUList,
    ::testing::Values(MRUCase{"7", "3|7|9", "7|3|9"}, MRUCase{"7", "7", "7"}, MRUCase{" 5 ", "", "5"},
                      MRUCase{"4", "0|1|2|3|5|6|7|8|9|10", "4|0|1|2|3|5|6|7|8|9"},
                      MRUCase{"9", "1|2|3|4|5|6|7|8|9|10", "9|1|2|3|4|5|6|7|8|10"},
                      MRUCase{"ABC", "abc|x", "ABC|x"}, MRUCase{"abc", "ABC", "ABC"}, MRUCase{"x", "y", "x|y"}));

namespace {
// Turns the entries into text so that one comparison covers order, captions and visibility. A
// hidden entry gives its data and then its caption, so "hidden:0" means data 0 and an empty
// caption.
QStringList shownEntries(const QList<QAction *> &entries)
{
    QStringList shown;
    for (const QAction *entry : entries)
        shown << (entry->isVisible() ? entry->text() : QStringLiteral("hidden:") + entry->data().toString() + entry->text());
    return shown;
}
} // namespace

TEST(RecentItems, StoriesComeBackNewestFirstAndDeletedOnesDropOut)
{
    KelvaneRun run;
    ASSERT_TRUE(run.firstRun()) << run.trace().toStdString();
    auto &db = *desk::newsProgram().NewsDB;
    auto &window = *run.window;
    EXPECT_FALSE(window.mnu(QStringLiteral("mnuRecentStories"))->isEnabled()); // nothing used yet
    EXPECT_FALSE(window.mnu(QStringLiteral("mnuRecentBulletins"))->isVisible());

    QList<int32_t> references;
    // Six stories fill the six entries. The references count from 0, so references[2] is Story
    // number 3.
    for (int i = 1; i <= 6; ++i) {
        auto story = db.GetNewStory();
        story->setTitle(QStringLiteral("Story number %1").arg(i));
        ASSERT_TRUE(db.SaveStory(story));
        references << story->Reference();
        desk::Desk4_FN::AddToMRUStories(story->Reference());
    }
    // The order before this call is 6 5 4 3 2 1; number 3 moves up from fourth place and the
    // others keep their order.
    desk::Desk4_FN::AddToMRUStories(references[2]); // used again: first, once
    EXPECT_EQ(shownEntries(window.mnuMRUStory),
              (QStringList{QStringLiteral("Story number 3"), QStringLiteral("Story number 6"), QStringLiteral("Story number 5"),
                           QStringLiteral("Story number 4"), QStringLiteral("Story number 2"), QStringLiteral("Story number 1")}));
    EXPECT_EQ(window.mnuMRUStory[0]->data().toString(), QString::number(references[2]));
    EXPECT_TRUE(window.mnu(QStringLiteral("mnuRecentStories"))->isEnabled());

    // Indices 5, 4 and 1 are the stories 6, 5 and 2, which leaves 3, 4 and 1 in their order of
    // last use.
    for (int i : {5, 4, 1})
        ASSERT_TRUE(db.DeleteStory(references[i], false, false));
    window.UpdateMRU(desk::frmMain::kMRUStories);
    EXPECT_EQ(shownEntries(window.mnuMRUStory),
              (QStringList{QStringLiteral("Story number 3"), QStringLiteral("Story number 4"), QStringLiteral("Story number 1"),
                           QStringLiteral("hidden:0"), QStringLiteral("hidden:0"), QStringLiteral("hidden:0")}));

    // Every story gone: the submenu is disabled, entry 1 keeps what it showed.
    for (int i : {0, 2, 3})
        ASSERT_TRUE(db.DeleteStory(references[i], false, false));
    window.UpdateMRU(255);
    EXPECT_FALSE(window.mnu(QStringLiteral("mnuRecentStories"))->isEnabled());
    // With no hidden: in front, entry 1 still counts as visible; the disabled submenu is what
    // keeps it from being chosen.
    EXPECT_EQ(shownEntries(window.mnuMRUStory).first(), QStringLiteral("Story number 3"));
    EXPECT_EQ(shownEntries(window.mnuMRUStory).at(1), QStringLiteral("hidden:0"));
    EXPECT_FALSE(window.mnu(QStringLiteral("mnuRecentBulletins"))->isVisible());
}

TEST(RecentItems, AChosenEntryOpensItsItemWhereThatWindowHasLanded)
{
    KelvaneRun run;
    ASSERT_TRUE(run.firstRun()) << run.trace().toStdString();
    auto &db = *desk::newsProgram().NewsDB;
    auto story = db.GetNewStory();
    story->setTitle(QStringLiteral("Harbour fire"));
    ASSERT_TRUE(db.SaveStory(story));
    desk::Desk4_FN::AddToMRUStories(story->Reference());
    desk::Desk4_FN::AddToMRUStories(0); // no item: nothing added
    // The list is stored as text in the user's preferences. One bare reference, with no | beside
    // it, shows that 0 was not added.
    EXPECT_EQ(desk::programObjects().Directory->CurrentUser()->Preferences().GetValue(QStringLiteral("MRUStories"), QString()),
              QString::number(story->Reference()));
    // Boxes shown up to here are dropped, so the one counted below comes from the trigger.
    run.answerer().clear();
    run.window->mnuMRUStory[0]->trigger();
    const auto shown = run.answerer().shown(QStringLiteral("msgbox"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().prompt, QStringLiteral("The story window is not available in this version yet."));
}
