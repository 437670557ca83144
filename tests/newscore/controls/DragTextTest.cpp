// The drag texts: what the story list and a bulletin control write, how a
// text is read (tag with its letter case, pair names without), the plain-text
// carrier and the effects as Qt's drop actions.

#include "newscore/controls/DragText.h"
#include "newscore/items/NewsItemTypes.h"

#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

using namespace newscore;

// Checks the text form of a drag in both directions. The drag text structs and DragTextBuilder
// write a tag followed by name=value pairs, and DragTextReader and the static read functions take
// such a text apart again. The last test moves the text in and out of QMimeData and converts
// effects to drop actions and back. The tests share no state, and the written texts are spelled
// out in full, so a change in pair order, quoting or spelling shows up here.
TEST(DragTextTest, TheTwoSourcesWriteExactlyTheirPairs)
{
    NewsItemDragText fromStoryList;
    fromStoryList.Reference = 1234;
    fromStoryList.ItemType = nitStory;
    fromStoryList.Locked = false;
    EXPECT_EQ(fromStoryList.text(), "!QLNewsItem Reference=1234 ItemType=41 Locked=0");

    // Locked is not set here and its pair is absent from the text, while the story list's explicit
    // false is written as Locked=0. A field that was never set is thus kept apart from one that is
    // false.
    NewsItemDragText fromBulletin;
    fromBulletin.Reference = 77;
    fromBulletin.ItemType = nitAudio;
    fromBulletin.BulletinStoryPosition = 3;
    fromBulletin.RandomBulletinBaseReference = 51877;
    EXPECT_EQ(fromBulletin.text(),
              "!QLNewsItem Reference=77 ItemType=42 BulletinStoryPosition=3 RandomBulletinBaseReference=51877");

    // The main program's windows build their own kinds with the same builder.
    EXPECT_EQ(DragTextBuilder("!QLContact").add("Reference", -5).add("Name", "Ann Lee").text(),
              "!QLContact Reference=-5 Name=\"Ann Lee\"");
    EXPECT_EQ((CartDragText{"01234", 2}).text(), "!QLHardDiskItem Reference=01234 StoryHDItemPosition=2");
}

TEST(DragTextTest, ReadingTakesTagsExactlyAndPairNamesInAnyCase)
{
    // Members left out of an initializer become zero or empty, so the refused rows state only the
    // text and false. Those zeros are never compared, because the loop moves on first.
    struct Case {
        const char *text;
        bool newsItem;
        int32_t reference, itemType, position, base;
        std::optional<bool> locked;
    };
    // The tag alone makes a news item. A missing pair and a value that is no number, such as
    // Reference=abc, both read as 0. The tag must open the text and end at a space or at the end
    // of the text, hence the refusals of the leading space and of "!QLNewsItemReference=12".
    const Case cases[] = {
        {"!QLNewsItem Reference=12 ItemType=43 Locked=1", true, 12, 43, 0, 0, true},
        // Reference is never found inside RandomBulletinBaseReference.
        {"!QLNewsItem RandomBulletinBaseReference=800 Reference=5", true, 5, 0, 0, 800, std::nullopt},
        {"!QLNewsItem reference=9 ITEMTYPE=42 bulletinstoryposition=2", true, 9, 42, 2, 0, std::nullopt},
        // The first of two counts; numbers round to whole numbers.
        {"!QLNewsItem Reference=7 Reference=8 ItemType=41.6", true, 7, 42, 0, 0, std::nullopt},
        {"!QLNewsItem", true, 0, 0, 0, 0, std::nullopt},
        {"!QLNewsItem Reference=abc ItemType=", true, 0, 0, 0, 0, std::nullopt},
        {"!qlnewsitem Reference=12 ItemType=41", false},
        {"!QLNewsItemReference=12", false},
        {" !QLNewsItem Reference=12", false},
        {"!QLContact Reference=12", false},
        {"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<NewsItemDragText> read = NewsItemDragText::read(c.text);
        ASSERT_EQ(read.has_value(), c.newsItem);
        // An empty result is known to be an expected one here, so skipping the row cannot hide a
        // failed read.
        if (!read)
            continue;
        EXPECT_EQ(read->Reference, c.reference);
        EXPECT_EQ(read->ItemType, c.itemType);
        EXPECT_EQ(read->BulletinStoryPosition, c.position);
        EXPECT_EQ(read->RandomBulletinBaseReference, c.base);
        EXPECT_EQ(read->Locked, c.locked);
    }

    // Without a space the whole text is the tag, and looking up a value gives an empty string.
    const DragTextReader noSpace("!QLHardDiskItem");
    EXPECT_EQ(noSpace.tag(), "!QLHardDiskItem");
    EXPECT_EQ(noSpace.value("Reference"), "");
    EXPECT_EQ(DragTextReader("!QLNewsItem Reference=5").tag(), "!QLNewsItem");

    // A quoted value keeps its space; the cart number stays text.
    const std::optional<CartDragText> quoted =
        CartDragText::read("!QLHardDiskItem Title=\"Two words\" Reference=\"00 12\" StationDatabase=1");
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->Reference, "00 12");
    EXPECT_EQ(quoted->StoryHDItemPosition, 0);
    EXPECT_EQ(DragTextReader("!QLHardDiskItem Title=\"Two words\"").value("title"), "Two words");
    EXPECT_EQ(CartDragText::read("!QLHardDiskItem Reference=01234")->number(), 1234);
    EXPECT_FALSE(CartDragText::read("!QLHARDDISKITEM Reference=01234"));
}

TEST(DragTextTest, AValueReadsBackAsItselfAndNeverAsAnotherName)
{
    const QString values[] = {"Hit Reference=99", "say \"hi\"", "\"", "a=b", "x=\" ItemType=42\"", ""};
    for (const QString &value : values) {
        SCOPED_TRACE(value.toStdString());
        // Name follows Title on purpose: it reads back as "n" only if the reader found the true
        // end of the quoted title.
        const QString text = DragTextBuilder(kNewsItemDragTag).add("Title", value).add("Name", "n").text();
        const DragTextReader reader(text);
        EXPECT_EQ(reader.value("Title"), value);
        EXPECT_EQ(reader.valueEx("Title"), value);
        EXPECT_EQ(reader.value("Name"), "n");
        // Pairs of these names occur only inside the title. A plain search would find 99 in the
        // first value and 42 in the fifth, so 0 shows that quoted text is passed over.
        EXPECT_EQ(NewsItemDragText::read(text)->Reference, 0);
        EXPECT_EQ(NewsItemDragText::read(text)->ItemType, 0);
    }
}

TEST(DragTextTest, OnlyPlainTextIsCarriedAndEffectsMapToDropActions)
{
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/story.txt")});
    files.setHtml("<b>!QLNewsItem Reference=1</b>");
    EXPECT_FALSE(dragTextOf(&files)) << "files and rich text give no text";
    EXPECT_FALSE(dragTextOf(nullptr));

    QMimeData data;
    // The URLs go in first to show that setDragText leaves no other format behind: only text/plain
    // remains.
    data.setUrls({QUrl::fromLocalFile("/tmp/story.txt")});
    setDragText(data, "!QLNewsItem Reference=1 ItemType=41 Locked=0");
    EXPECT_EQ(data.formats(), QStringList({"text/plain"}));
    EXPECT_EQ(dragTextOf(&data), "!QLNewsItem Reference=1 ItemType=41 Locked=0");

    const std::pair<int32_t, Qt::DropActions> effects[] = {
        {deNone, Qt::IgnoreAction},
        {deCopy, Qt::CopyAction},
        {deMove, Qt::MoveAction},
        {deCopyOrMove, Qt::CopyAction | Qt::MoveAction},
    };
    for (const auto &[effect, actions] : effects) {
        EXPECT_EQ(dropActionsOf(effect), actions) << effect;
        EXPECT_EQ(dropEffectOf(actions), effect) << effect;
    }
    // A link has no counterpart among the effects, so it comes back as none.
    EXPECT_EQ(dropEffectOf(Qt::LinkAction), deNone);
}
