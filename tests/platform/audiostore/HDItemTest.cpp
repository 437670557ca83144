// The item's two naming families, its live parts, and the list of items.

#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"

#include <gtest/gtest.h>

using namespace audiostore;

TEST(HDItem, AnswersBothNamingFamiliesFromOneValue)
{
    HDItem item;
    // "No category": negative in one family, 0 in the other.
    EXPECT_LT(item.Category(), 0);
    EXPECT_EQ(item.CategoryNumber(), 0);
    // The same 0 differs by family: Category() takes it as a real category, whereas 0 from
    // CategoryNumber() can mean none.
    item.setCategory(0);
    EXPECT_EQ(item.Category(), 0);
    // A negative number clears the category.
    item.setCategoryNumber(-5);
    EXPECT_FALSE(item.HasCategory());

    // A text is a number when it is one, else a name to be looked up.
    item.setContentType(QStringLiteral(" 18 "));
    EXPECT_EQ(item.ContentType(), 18);
    EXPECT_FALSE(item.ContentTypeFromName());
    item.setContentType(QStringLiteral("Music"));
    EXPECT_EQ(item.ContentTypeName(), "Music");
    EXPECT_TRUE(item.ContentTypeFromName());
    item.setCategory(QStringLiteral("Gold"));
    EXPECT_EQ(item.CategoryName(), "Gold");
    EXPECT_TRUE(item.CategoryFromName());

    // Each value is set under one family's name and read under the other's, so both must share one
    // field.
    item.setStudioNotes("notes");
    item.setDABNotes("dab");
    item.setMaxLoops(0);
    item.setAlternateMusicDuration(12.5f);
    EXPECT_EQ(item.Notes(), "notes");
    EXPECT_EQ(item.DABText(), "dab");
    EXPECT_EQ(item.LoopCount(), 0);
    // A negative loop count is raised to 0.
    item.setLoopCount(-3);
    EXPECT_EQ(item.MaxLoops(), 0);
    EXPECT_FLOAT_EQ(item.AltMusicDuration(), 12.5f);

    // The detail sets are apart; an unknown set number means the first.
    item.setExtro(4.0f);
    item.setExtro(5.0f, 2);
    item.setArtist("third", 3);
    EXPECT_FLOAT_EQ(item.Extro(), 4.0f);
    EXPECT_FLOAT_EQ(item.Extro(2), 5.0f);
    // Set 9 does not exist, so the answer is the first set's 4.0.
    EXPECT_FLOAT_EQ(item.Extro(9), 4.0f);
    EXPECT_FLOAT_EQ(item.TimingPoint(kTimingPointExtro), 4.0f);
    EXPECT_EQ(item.Artist(3), "third");
    EXPECT_EQ(item.Artist(), "");

    EXPECT_TRUE(item.SetPropertyText(kPropertyEndType, "Slow Fade"));
    EXPECT_EQ(item.EndType(), etSlowFade);
    // The end type is taken by its name, not as a number in text.
    EXPECT_FALSE(item.SetPropertyText(kPropertyEndType, "3"));
    EXPECT_FALSE(item.SetPropertyText(5, "1"));
}

TEST(HDItem, ActionsAreLivePartsThatCopiesDoNotShare)
{
    HDItem item;
    item.ExtroAction()->setCommand("START NEXT");
    EXPECT_EQ(item.ExtroCommand()->CommandName(), "START NEXT");
    // Both names must give the very same object, not two equal ones.
    EXPECT_EQ(item.AtStartAction(), item.LinkedCommand());
    item.IntroEndAction(2)->setHardwareLineNumber(42);

    HDItem copy(item);
    copy.ExtroAction()->setCommand("STOP");
    copy.AudioFormat()->setSampleRate(22050);
    EXPECT_EQ(item.ExtroAction()->Command(), "START NEXT");
    EXPECT_EQ(item.AudioFormat()->SampleRate(), 44100);
    EXPECT_EQ(copy.IntroEndCommand(2)->HardwareLine(), 42);
    EXPECT_EQ(item.IntroEndCommand(1)->HardwareLine(), 0);
}

TEST(HDItemList, KeepsOrderAndReportsEveryChange)
{
    HDItemList list;
    int changes = 0;
    QObject::connect(&list, &HDItemList::Changed, [&] { ++changes; });
    auto cart = [](float length) {
        auto item = std::make_shared<HDItem>();
        item->setLength(length);
        return item;
    };
    EXPECT_TRUE(list.Add(cart(10.0f), 1, 0, QString(), 0));
    EXPECT_TRUE(list.Add(cart(-1.0f)));
    // The order is now 2.5, 10, -1.
    EXPECT_TRUE(list.Add(cart(2.5f), 1, 1)); // before the first
    EXPECT_FALSE(list.Add(nullptr));
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_FLOAT_EQ(list.Item(1)->Length(), 2.5f);
    // The empty cart's -1 is not counted: 10 + 2.5 = 12.5.
    EXPECT_FLOAT_EQ(list.TotalDuration(), 12.5f);
    // Positions run from 1 to Count(); anything outside gives null.
    EXPECT_FALSE(list.Item(0));
    EXPECT_FALSE(list.Item(4));

    EXPECT_TRUE(list.Replace(3, cart(1.0f)));
    EXPECT_TRUE(list.Remove(1));
    EXPECT_FALSE(list.Remove(5));
    // Replace and Remove add one change each to the three before; the failed Remove adds none. The
    // list is now 10 and 1, hence the 11 below.
    EXPECT_EQ(changes, 5);
    EXPECT_FLOAT_EQ(list.AudioLength(), 11.0f);
    // The last argument, false, adds the item without raising Changed.
    EXPECT_TRUE(list.Add(cart(1.0f), 1, 0, QString(), 0, false));
    EXPECT_EQ(changes, 5);
}
