#include "directory/DirectoryTree.h"

#include <gtest/gtest.h>

using directory::DirectoryTree;

namespace {

DirectoryTree::Ptr item(int16_t number, int16_t sortKey, const char *description)
{
    auto i = DirectoryTree::create(number, description);
    i->setSortKey(sortKey);
    return i;
}

} // namespace

TEST(DirectoryTree, ChildrenInOrderAddedSortedAndFound)
{
    auto root = DirectoryTree::create(0, "All Categories");
    auto news = item(3, 20, "News");
    auto sport = item(1, 10, "Sport");
    auto local = item(7, 20, "Local"); // same sort key as News: item number decides
    root->AddChild(news);
    root->AddChild(sport);
    root->AddChild(local);
    auto football = item(12, 0, "Football");
    sport->AddChild(football);

    EXPECT_EQ(root->Count(), 3);
    EXPECT_EQ(root->Item(1), news);
    EXPECT_EQ(root->Child(3), local);
    EXPECT_EQ(root->Item(0), nullptr);
    EXPECT_EQ(root->Item(4), nullptr);
    EXPECT_EQ(root->SortedItem(1), sport);
    EXPECT_EQ(root->SortedItem(2), news);
    EXPECT_EQ(root->SortedItem(3), local);

    EXPECT_EQ(root->FindItem(12), football);
    EXPECT_EQ(root->FindItem(0), root);
    EXPECT_EQ(root->FindItem(99), nullptr);
    EXPECT_EQ(sport->FindItem(3), nullptr); // only this item and below
    EXPECT_EQ(root->ItemNumbers(), (QList<int16_t>{3, 1, 12, 7}));
    EXPECT_TRUE(football->ItemNumbers().isEmpty());

    // A new item: no children, parent 0, no colours of its own.
    auto fresh = DirectoryTree::create();
    EXPECT_EQ(fresh->ParentItemNumber(), 0);
    EXPECT_EQ(fresh->BackColour(), 0);
    EXPECT_EQ(fresh->ForeColour(), DirectoryTree::kNoForeColour);
}

TEST(DirectoryTree, RefusesALoop)
{
    auto root = DirectoryTree::create();
    auto a = item(1, 0, "A");
    auto b = item(2, 0, "B");
    root->AddChild(a);
    a->AddChild(b);
    EXPECT_EQ(b->AddChild(root), -1);
    EXPECT_EQ(b->AddChild(a), -1);
    EXPECT_EQ(a->AddChild(a), -1);
    EXPECT_EQ(root->FindItem(42), nullptr); // terminates
    EXPECT_EQ(root->ItemNumbers(), (QList<int16_t>{1, 2}));
}

TEST(DirectoryTree, RemovesADirectChildWithWhatIsBelowIt)
{
    auto root = DirectoryTree::create();
    auto a = item(1, 0, "A");
    auto b = item(2, 0, "B");
    auto c = item(3, 0, "C");
    root->AddChild(a);
    root->AddChild(b);
    a->AddChild(c);
    EXPECT_FALSE(root->RemoveChild(3)); // a grandchild is not a child
    EXPECT_FALSE(root->RemoveChild(9));
    EXPECT_TRUE(root->RemoveChild(1));
    EXPECT_EQ(root->ItemNumbers(), (QList<int16_t>{2}));
    EXPECT_EQ(root->FindItem(3), nullptr);
}
