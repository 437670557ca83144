// The story list's search bar turned into the list filter, as a table: the
// prefixes of each kind, the scope bits, SoundEx, the date range, the
// category with its descendants, the archive rule and the order.

#include "newscore/controls/storylist/StoryListSearch.h"

#include "directory/DirectoryTree.h"

#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"

#include <gtest/gtest.h>

using namespace newscore;

namespace {

const QDateTime kNow(QDate(2024, 5, 1), QTime(14, 30), QTimeZone::utc());

StoryListSearch searchOf(enNewsItemType kind, const QString &text, int32_t scope = 3)
{
    StoryListSearch s;
    s.kind = kind;
    s.text = text;
    s.scope = scope;
    s.hoursBack = 0;
    s.hasUser = true;
    s.sortPreference = 0;
    s.nowUtc = kNow;
    return s;
}

// The filter in one line: search columns | SoundEx columns | cart | author |
// from | categories | archive out | order.
QString describe(const ItemListFilter &f)
{
    auto columns = [](const QList<ListColumn> &list) {
        static const char *names[] = {"Title", "Body", "WebTitle", "WebSubTitle", "WebBody",
                                      "WebBodyShort", "Author", "Notes", "OutCue"};
        QStringList out;
        for (ListColumn c : list)
            out << QLatin1String(names[static_cast<int>(c)]);
        return out.join(',');
    };
    QStringList parts;
    parts << (f.search ? "search[" + f.search->text + "]:" + columns(f.search->columns) : QString("-"));
    parts << (f.search && !f.search->soundExColumns.isEmpty() ? "sx:" + columns(f.search->soundExColumns)
                                                               : QString("-"));
    parts << (f.cart ? "cart[" + *f.cart + "]" : QString("-"));
    parts << (f.author ? "author[" + *f.author + "]" : QString("-"));
    parts << (f.createdFrom ? f.createdFrom->toUTC().toString(Qt::ISODate) : QString("-"));
    QStringList cats;
    for (int32_t c : f.categories)
        cats << QString::number(c);
    parts << (cats.isEmpty() ? QString("-") : cats.join(','));
    parts << (f.excludeArchive ? "no900" : "with900");
    static const char *orders[] = {"none", "title", "created", "modified"};
    parts << QLatin1String(orders[static_cast<int>(f.order)]);
    return parts.join(" | ");
}

} // namespace

TEST(StoryListSearchTest, WorkedExampleFireLastTwelveHoursCategoryTwelveWithChildren)
{
    StoryListSearch s = searchOf(nitStory, "fire");
    s.hoursBack = 12;
    s.category = 12;
    s.descendants = {13, 14};
    s.sortPreference = 1;
    const StoryListQuery q = BuildStoryListQuery(s);
    EXPECT_EQ(describe(q.filter),
              "search[fire]:Title,Body | - | - | - | 2024-05-01T02:30:00Z | 12,13,14 | no900 | created");
    EXPECT_EQ(q.listSortOrder, 1);
    EXPECT_FALSE(q.showProgress);
    EXPECT_FALSE(q.showLoading);
}

TEST(StoryListSearchTest, SearchBarCases)
{
    struct Case {
        const char *what;
        StoryListSearch search;
        const char *expected;
    };
    auto with = [](StoryListSearch s, auto change) {
        change(s);
        return s;
    };
    const Case cases[] = {
        {"Cart: in a story list drops the archive rule", searchOf(nitStory, "Cart:12"),
         "- | - | cart[12] | - | - | - | with900 | modified"},
        {"cart: in lower case too", searchOf(nitStory, "cart:12"), "- | - | cart[12] | - | - | - | with900 | modified"},
        {"Cart: with a space keeps the space", searchOf(nitAudio, "Cart: 12"),
         "- | - | cart[ 12] | - | - | - | with900 | modified"},
        {"Cart: in an audio list", searchOf(nitAudio, "CART:12"), "- | - | cart[12] | - | - | - | with900 | modified"},
        {"Cart: in a bulletin list is title text", searchOf(nitBulletin, "Cart:12"),
         "search[Cart:12]:Title | - | - | - | - | - | no900 | modified"},
        {"Author: in a story list", searchOf(nitStory, "Author:x"), "- | - | - | author[x] | - | - | with900 | modified"},
        {"Author: in an audio list", searchOf(nitAudio, "author:x"), "- | - | - | author[x] | - | - | with900 | modified"},
        {"Author: in a bulletin list is title text", searchOf(nitBulletin, "Author:x"),
         "search[Author:x]:Title | - | - | - | - | - | no900 | modified"},
        {"the placeholder typed in lower case is no search", searchOf(nitStory, "<all items>"),
         "- | - | - | - | - | - | no900 | modified"},
        {"spaces are kept", searchOf(nitStory, " fire ", 1), "search[ fire ]:Title | - | - | - | - | - | no900 | modified"},
        {"no scope chosen adds no search", searchOf(nitStory, "fire", 0), "- | - | - | - | - | - | no900 | modified"},
        {"Entire story for stories", searchOf(nitStory, "fire", 65535),
         "search[fire]:Title,Body,Author,WebTitle,WebSubTitle,WebBody,WebBodyShort,Notes,OutCue | - | - | - | - | - | "
         "no900 | modified"},
        {"Entire story for audio", searchOf(nitAudio, "fire", 65535),
         "search[fire]:Title,Author,OutCue | - | - | - | - | - | no900 | modified"},
        {"Title+Body+Web for bulletins is the title", searchOf(nitBulletin, "fire", 15),
         "search[fire]:Title | - | - | - | - | - | no900 | modified"},
        {"Author on bulletins searches no column", searchOf(nitBulletin, "fire", 16),
         "search[fire]: | - | - | - | - | - | no900 | modified"},
        {"a show-all category: by title, no date limit",
         with(searchOf(nitStory, ""),
              [](StoryListSearch &s) {
                  s.showAllItems = true;
                  s.hoursBack = 12;
                  s.category = 50;
              }),
         "- | - | - | - | - | 50 | no900 | title"},
        {"the archive category lists the archive",
         with(searchOf(nitStory, ""), [](StoryListSearch &s) { s.category = 900; }),
         "- | - | - | - | - | 900 | with900 | modified"},
        {"sort preference 5 gives no order",
         with(searchOf(nitStory, ""), [](StoryListSearch &s) { s.sortPreference = 5; }),
         "- | - | - | - | - | - | no900 | none"},
        {"no current user: by creation",
         with(searchOf(nitStory, ""), [](StoryListSearch &s) { s.hasUser = false; }),
         "- | - | - | - | - | - | no900 | created"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(describe(BuildStoryListQuery(c.search).filter).toStdString(), c.expected) << c.what;
}

TEST(StoryListSearchTest, SoundExTermsOnlyWithTheUsersPreferenceAndTheKeptColumns)
{
    StoryListSearch s = searchOf(nitStory, "fire brigade", 15);
    s.soundEx.title = true;
    s.soundEx.webSubTitle = true;
    s.soundEx.notes = true; // not searched: the scope is not everything
    EXPECT_EQ(describe(BuildStoryListQuery(s).filter).section(" | ", 1, 1), "-") << "preference off";
    s.useSoundEx = true;
    const ItemListFilter f = BuildStoryListQuery(s).filter;
    EXPECT_EQ(describe(f).section(" | ", 1, 1), "sx:Title,WebSubTitle");
    EXPECT_EQ(f.search->soundEx, ql::globalUtility().SoundEx("fire brigade", true));
    s.hasUser = false;
    EXPECT_EQ(describe(BuildStoryListQuery(s).filter).section(" | ", 1, 1), "-") << "no current user";
}

TEST(StoryListSearchTest, LongRangesShowTheLoadingPanelAndAllItemsTheProgress)
{
    StoryListSearch s = searchOf(nitStory, "");
    s.hoursBack = 48;
    EXPECT_FALSE(BuildStoryListQuery(s).showLoading);
    s.hoursBack = 24 * 7;
    EXPECT_TRUE(BuildStoryListQuery(s).showLoading);
    EXPECT_TRUE(BuildStoryListQuery(s).showProgress);
    s.hoursBack = 0;
    const StoryListQuery all = BuildStoryListQuery(s);
    EXPECT_TRUE(all.showProgress);
    EXPECT_FALSE(all.showLoading);
    EXPECT_FALSE(all.filter.createdFrom);
}

TEST(StoryListSearchTest, DescendantsDepthFirstEachChildBeforeItsOwn)
{
    auto root = directory::DirectoryTree::create(12);
    auto a = directory::DirectoryTree::create(13);
    auto b = directory::DirectoryTree::create(14);
    a->AddChild(directory::DirectoryTree::create(20));
    root->AddChild(a);
    root->AddChild(b);
    EXPECT_EQ(CategoryDescendants(root.get()), QList<int32_t>({13, 20, 14}));
    EXPECT_TRUE(CategoryDescendants(nullptr).isEmpty());
}
