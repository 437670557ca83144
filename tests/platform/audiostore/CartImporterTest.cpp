// The import's item data: name=value pairs separated by blanks, where the pair
// writer puts a value holding a blank in double quotes.

#include "audiostore/CartImporter.h"
#include "audiostore/HDItem.h"

#include <gtest/gtest.h>

using namespace audiostore;

TEST(CartImporter, AppliesPairsWithQuotedValuesWhole)
{
    struct Case {
        const char *metadata;
        const char *title;
        const char *artist;
        int contentType;
        int category;
    };
    const Case cases[] = {
        {"ContentTypeNumber=18 CategoryNumber=5", "", "", 18, 5},
        {"Title=\"Council meeting, part two\" CategoryNumber=7", "Council meeting, part two", "", 0, 7},
        {"title=Short   Artist1=\"Ann Smith\"", "Short", "Ann Smith", 0, 0},
        {"Title=\"\" Artist1=Band", "", "Band", 0, 0},
        {"Title=\"Never closed", "Never closed", "", 0, 0},
        {"FileName=/etc/passwd Title=Kept", "Kept", "", 0, 0},
    };
    for (const Case &c : cases) {
        HDItem item;
        CartImporter::ApplyMetadata(item, QString::fromUtf8(c.metadata));
        EXPECT_EQ(item.Title(), QString::fromUtf8(c.title)) << c.metadata;
        EXPECT_EQ(item.Artist(), QString::fromUtf8(c.artist)) << c.metadata;
        EXPECT_EQ(item.ContentTypeNumber(), c.contentType) << c.metadata;
        EXPECT_EQ(item.CategoryNumber(), c.category) << c.metadata;
        EXPECT_TRUE(item.FileName().isEmpty()) << c.metadata;
    }
}
