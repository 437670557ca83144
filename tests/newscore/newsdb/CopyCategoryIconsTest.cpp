// The category icons of the news database object copied into an image list:
// all of them in order under their keys, nothing without either side, and a
// key the list already holds given back as the caller's error.

#include "NewsDBFixture.h"

#include "newscore/EngineError.h"
#include "newscore/newsdb/CopyCategoryIcons.h"

#include "icons/ImageList.h"

class CopyCategoryIconsTest : public NewsDBFixture {};

TEST_P(CopyCategoryIconsTest, EveryIconUnderItsKey)
{
    loadTrees();
    const int16_t count = newsDB().NumberCategoryIcons();
    ASSERT_GT(count, 10);
    ql::ImageList list;
    newscore::CopyCategoryIcons(&newsDB(), &list);
    ASSERT_EQ(list.Count(), count);
    for (int16_t i = 1; i <= count; ++i) {
        EXPECT_EQ(list.KeyAt(i), newsDB().CategoryIcon(i).Key);
        EXPECT_EQ(list.Item(i).size(), newsDB().CategoryIcon(i).Picture.size());
    }
    newscore::CopyCategoryIcons(nullptr, &list);
    newscore::CopyCategoryIcons(&newsDB(), nullptr);
    EXPECT_EQ(list.Count(), count);
}

TEST_P(CopyCategoryIconsTest, AKeyAlreadyHeldIsTheCallersError)
{
    loadTrees();
    ql::ImageList list;
    ASSERT_TRUE(list.Add(newsDB().CategoryIcon(3).Key.toUpper(), QImage(16, 16, QImage::Format_ARGB32)));
    try {
        newscore::CopyCategoryIcons(&newsDB(), &list);
        FAIL() << "no error";
    } catch (const newscore::EngineError &error) {
        EXPECT_EQ(error.Number(), newscore::kKeyNotUniqueError);
    }
    // The icons before it were added.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.KeyAt(2), newsDB().CategoryIcon(1).Key);
    EXPECT_EQ(list.KeyAt(3), newsDB().CategoryIcon(2).Key);
}

NEWSROOM_ON_BOTH_ENGINES(CopyCategoryIconsTest);
