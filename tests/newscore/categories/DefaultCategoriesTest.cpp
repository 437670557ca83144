// A news database object on a fresh database: the default categories and
// priorities with their colours, kill hours and icons, a second load that
// changes no row, new tree objects on each reload, and the category icons.

#include "NewsDBFixture.h"

using directory::DirectoryTree;
namespace C = newscore::schema::CategoryTables;

class DefaultCategoriesTest : public NewsDBFixture {
protected:
    // Reads the rows as text straight from the five tables, bypassing the trees, so two calls can
    // be compared to see whether anything was written in between.
    QList<QStringList> allRows()
    {
        return {treeRows(C::StoryCategories), treeRows(C::AudioCategories), treeRows(C::BulletinCategories),
                treeRows(C::StoryPriorities), treeRows(C::Destinations)};
    }
};

TEST_P(DefaultCategoriesTest, FreshDatabaseGetsTheDefaults)
{
    loadTrees();
    // The item counts leave out the root. Destinations therefore has 0 items but still a root with
    // a caption.
    const struct {
        DirectoryTree::Ptr tree;
        const char *root, *icon;
        qsizetype items;
    } trees[] = {
        {newsDB().StoryCategories(), "All Story Categories", "Page", 19},
        {newsDB().AudioCategories(), "All Audio Categories", "Waveform", 9},
        {newsDB().BulletinCategories(), "All Bulletin Categories", "ClipboardClock", 1},
        {newsDB().StoryPriorities(), "All Story Priorities", "", 3},
        {newsDB().Destinations(), "All Destinations", "", 0},
    };
    for (const auto &t : trees) {
        EXPECT_EQ(t.tree->Description(), t.root);
        EXPECT_EQ(t.tree->IconReference(), t.icon) << t.root;
        EXPECT_EQ(t.tree->ItemNumbers().size(), t.items) << t.root;
    }

    // Colours are OLE colours: &HBBGGRR, system colours negative.
    const QStringList stories = treeRows(C::StoryCategories);
    // The fields are number, parent, sort key, caption, back colour, fore colour, kill hours, user
    // value and icon. 33023 is 0x0080FF, so red FF, green 80, blue 00: orange. 240 kill hours are
    // ten days.
    for (const char *row : {"100|0|0|Local Stories|65280|-2147483640|0|0|",
                            "201|200|0|Bulletin|16777215|-2147483640|240|0|",
                            "210|200|0|Headlines|16777215|-2147483640|240|0|",
                            "401|400|0|@Quenlow|16711680|-2147483640|0|0|Twitter",
                            "500|0|0|RSS|33023|-2147483640|0|0|RSS",
                            "900|0|0|Story Archive|16777215|-2147483640|0|0|Filing"})
        EXPECT_TRUE(stories.contains(row)) << row;
    EXPECT_EQ(treeRows(C::AudioCategories).first(), "100|0|0|Local Audio|16777215|-2147483640|0|1|Waveform");
    EXPECT_EQ(treeRows(C::AudioCategories).last(), "900|0|0|Audio Archive|16777215|-2147483640|0|0|Filing");
    EXPECT_EQ(treeRows(C::BulletinCategories),
              QStringList({"1|0|0|Local Bulletins|16777215|-2147483640|0|1|ClipboardClock"}));
    // -2147483643 is 0x80000005, the system window background, 65535 is yellow and 255 is red.
    EXPECT_EQ(treeRows(C::StoryPriorities), QStringList({"1|0|0|Normal|-2147483643|-2147483640|0|0|",
                                                         "2|0|0|Important|65535|-2147483640|0|0|",
                                                         "3|0|0|Flash|255|-2147483640|0|0|"}));
    // Position n of the priorities is priority n.
    for (int16_t n = 1; n <= 3; ++n) {
        EXPECT_EQ(newsDB().StoryPriorities()->Item(n)->ItemNumber(), n);
        EXPECT_EQ(newsDB().StoryPriorities()->SortedItem(n)->ItemNumber(), n);
    }
}

TEST_P(DefaultCategoriesTest, SecondLoadChangesNoRowAndGivesNewTrees)
{
    loadTrees();
    const QList<QStringList> first = allRows();
    // Holding this pointer keeps the first tree alive over the reload. It also makes the later
    // comparison of pointers sound, since a freed tree's address could be used again for the new
    // one.
    const DirectoryTree::Ptr kept = newsDB().StoryCategories();
    // Changes the object in memory and writes nothing, so the rows stay the same and the reloaded
    // tree shows the stored caption again.
    kept->FindItem(101)->setDescription("Kept by a window");
    loadTrees();
    EXPECT_EQ(allRows(), first);
    EXPECT_NE(newsDB().StoryCategories(), kept);
    EXPECT_EQ(newsDB().StoryCategories()->FindItem(101)->Description(), "Local Stories 1");
    EXPECT_EQ(kept->FindItem(101)->Description(), "Kept by a window");
}

TEST_P(DefaultCategoriesTest, CategoryIconsFollowTheTrees)
{
    // Taken before any tree is loaded, so these are the stock icons alone.
    const int16_t stock = newsDB().NumberCategoryIcons();
    EXPECT_EQ(stock, 11);
    loadTrees();
    // One icon per item and per root: 20 story, 10 audio, 2 bulletin, 1 destination.
    EXPECT_EQ(newsDB().NumberCategoryIcons(), stock + 33);
    loadTrees();
    // A reload has to replace the category icons. Adding them again would give stock + 66.
    EXPECT_EQ(newsDB().NumberCategoryIcons(), stock + 33);

    const QImage local = newsDB().CategoryIconByKey("scat100").Picture;
    ASSERT_FALSE(local.isNull());
    EXPECT_EQ(local.size(), QSize(16, 16));
    // Item 100 has back colour 65280, which is 0x00FF00, so the middle of its icon is pure green.
    EXPECT_EQ(local.pixelColor(7, 7), QColor(0, 255, 0));
    EXPECT_EQ(local.pixelColor(1, 7), QColor(0, 0, 0)); // the black outline
    EXPECT_EQ(local.pixelColor(0, 0).alpha(), 0);
    // Keys are found regardless of case. 16711680 is 0xFF0000 with blue as the top byte, so the
    // pixel is blue and not red.
    EXPECT_EQ(newsDB().CategoryIconByKey("SCAT401").Picture.pixelColor(7, 7), QColor(0, 0, 255));

    const QImage audio = newsDB().CategoryIconByKey("acat100").Picture; // round, white, black line
    // Sampled off centre, because the black line runs through the middle at (8, 8).
    EXPECT_EQ(audio.pixelColor(10, 6), QColor(255, 255, 255));
    EXPECT_EQ(audio.pixelColor(8, 8), QColor(0, 0, 0));
    EXPECT_EQ(audio.pixelColor(0, 0).alpha(), 0);

    EXPECT_FALSE(newsDB().CategoryIconByKey("bcat1").isNull());
    // Destinations has no items on a fresh database, so the root's icon is the one to look for.
    EXPECT_FALSE(newsDB().CategoryIconByKey("dcat0").isNull());
    EXPECT_TRUE(newsDB().CategoryIconByKey("pcat1").isNull()); // priorities have none
}

NEWSROOM_ON_BOTH_ENGINES(DefaultCategoriesTest);
