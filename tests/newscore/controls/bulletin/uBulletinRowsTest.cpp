// The bulletin control's rows and length: what each kind of item shows, the
// redraw of one row or all, the selection by position, and the fresh copies
// RefreshBulletin reads from the database.

#include "BulletinTestSupport.h"

#include "utility/TimeText.h"

#include <QTreeWidget>

using namespace bulletintest;
using newscore::uBulletin;

// Puts bulletins built in memory or read from a database into a uBulletin and compares its rows,
// length label, selection and recorded events with literal expectations. The row cases each load
// one item and check one row; the plain tests cover empty positions, partial redraws and positions
// outside the list. The refresh tests change the database through a second connection before
// RefreshBulletin runs. An EventRecorder hears only what happens after it is made, and take()
// empties it, so where each stands decides which events are compared.
struct RowCase {
    const char *name;
    // A factory and not a ready item, so the item is made while its test runs and not when the
    // suite's values are listed.
    std::function<std::shared_ptr<iNewsItem>()> make;
    const char *row; // "title|audio|duration"
    bool hasIcon;
};

class uBulletinRowsTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(uBulletinRowsTest, EachKindShowsItsTitleCartsAndDuration)
{
    const RowCase c = GetParam();
    uBulletin control;
    auto bulletin = bulletinOf({c.make()});
    control.setBulletin(bulletin);
    ASSERT_EQ(control.lvwItems->topLevelItemCount(), 1);
    EXPECT_EQ(rowText(control, 0), QString::fromUtf8(c.row));
    // The first column's user data is the letter b and the position counted from 1, so row 0 holds
    // b1.
    EXPECT_EQ(control.lvwItems->topLevelItem(0)->data(0, Qt::UserRole).toString(), "b1");
    EXPECT_EQ(!control.lvwItems->topLevelItem(0)->icon(0).isNull(), c.hasIcon);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, uBulletinRowsTest,
    ::testing::Values(RowCase{"Advert", [] { return advert(30); }, "--Ad. Break 00:00:00 --|(30s)|", true},
                      RowCase{"StoryWithoutCarts", [] { return story("Council"); }, "Council||", true},
                      RowCase{"StoryWithOneCart",
                              [] {
                                  // A single cart shows its own number, and 65 seconds read as one
                                  // minute and five, 1:05.
                                  return story("Fire", {{"4021", 65}});
                              },
                              "Fire|4021|1:05", true},
                      RowCase{"StoryWithThreeCarts",
                              [] {
                                  // With more than one cart the row gives their count. The
                                  // durations add up to 10 + 20 + 30.5 = 60.5 seconds, and the
                                  // half second does not turn 1:00 into 1:01.
                                  return story("Floods", {{"1", 10}, {"2", 20}, {"3", 30.5f}});
                              },
                              "Floods|3 carts|1:00", true},
                      RowCase{"AudioItem", [] { return audio("Clip", "7001", 42); }, "Clip|7001|0:42", true},
                      RowCase{"BulletinInside",
                              [] {
                                  // A bulletin is itself a news item and can stand inside another;
                                  // its row has a title only, with no cart or duration text.
                                  auto inside = std::make_shared<cNewsBulletin>();
                                  inside->setTitle("Headlines");
                                  return std::static_pointer_cast<iNewsItem>(inside);
                              },
                              "Headlines||", true},
                      RowCase{"StoryWithoutTitle", [] { return story(""); }, "<--Empty-->||", true},
                      RowCase{"EmptyAudioPlaceholder", [] { return audio("", "", 0); }, "<--Empty-->||0:00", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(uBulletinRowsLengthTest, AnEmptyPositionGetsAPlaceholderRowAndTheLengthShowsHoursMinutesSeconds)
{
    uBulletin control;
    auto bulletin = bulletinOf({advert(30), story("Fire", {{"4021", 65}}), audio("Clip", "7001", 42), story("Spare")});
    // The position is emptied, not removed: four rows are still expected, the last one blank.
    bulletin->setNewsItem(4, nullptr);
    bulletin->setEdited(false);
    EventRecorder events(&control);
    control.setBulletin(bulletin);
    EXPECT_EQ(rowTexts(control),
              QStringList({"--Ad. Break 00:00:00 --|(30s)|", "Fire|4021|1:05", "Clip|7001|0:42", "<--Empty-->||"}));
    EXPECT_TRUE(control.lvwItems->topLevelItem(3)->icon(0).isNull());
    EXPECT_EQ(control.lvwItems->topLevelItem(3)->data(0, Qt::UserRole).toString(), "b4");
    // 30 + 65 + 42 = 137 seconds, which is 2 minutes and 17; the empty position adds nothing.
    EXPECT_EQ(control.lblBulletinLength->text(), "00:02:17");
    EXPECT_EQ(events.take(), QStringList({"ItemSelected(0)"}));
    // Every row's index is its position: the menu acts on the right item.
    control.SelectItem(3);
    EXPECT_EQ(control.SelectedItem()->Title(), "Clip");
}

TEST(uBulletinRowsLengthTest, AnEmptyBulletinHasNoRowsRaisesItemSelectedZeroAndShowsNoLength)
{
    uBulletin control;
    EventRecorder events(&control);
    control.setBulletin(std::make_shared<cNewsBulletin>());
    EXPECT_EQ(control.lvwItems->topLevelItemCount(), 0);
    // Loading reports position 0, which stands for no selection, even when there is no row to
    // select.
    EXPECT_EQ(events.take(), QStringList({"ItemSelected(0)"}));
    EXPECT_EQ(control.lblBulletinLength->text(), "00:00:00");
    EXPECT_EQ(control.SelectedIndex(), 0);
    EXPECT_FALSE(control.SelectedItem());
}

TEST(uBulletinRowsLengthTest, RefreshDisplayRedrawsOneRowAllRowsOrOnlyTheLength)
{
    struct Case {
        // Counted from 1; 0 asks for all rows, and 9 lies past the four that exist.
        int16_t index;
        QStringList rows;
        // Length() keeps giving the old 30 seconds until a recompute picks up the advert's 45.
        bool lengthRecomputed;
    };
    // The advert gets a 2 after its title as well, yet its row text stays the same; only the
    // duration part changes.
    const QStringList all = {"A2||", "B2||", "C2||", "--Ad. Break 00:00:00 --|(45s)|"};
    const Case cases[] = {
        {2, {"A||", "B2||", "C||", "--Ad. Break 00:00:00 --|(30s)|"}, false},
        {0, all, true},
        {9, {"A||", "B||", "C||", "--Ad. Break 00:00:00 --|(30s)|"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        uBulletin control;
        auto breakItem = advert(30);
        auto bulletin = bulletinOf({story("A"), story("B"), story("C"), breakItem});
        control.setBulletin(bulletin);
        for (int16_t i = 1; i <= 4; ++i)
            bulletin->NewsItem(i)->setTitle(bulletin->NewsItem(i)->Title() + "2");
        breakItem->setAudioDuration(45);
        control.RefreshDisplay(c.index);
        EXPECT_EQ(rowTexts(control), c.rows);
        EXPECT_EQ(bulletin->Length(), c.lengthRecomputed ? 45.0f : 30.0f);
        EXPECT_EQ(control.lblBulletinLength->text(), "00:00:30") << "the label waits for the next change report";
        EXPECT_FALSE(bulletin->IsEdited());
    }
}

TEST(uBulletinRowsLengthTest, SelectItemOutsideTheRowsDoesNothing)
{
    uBulletin control;
    control.setBulletin(bulletinOf({story("A"), story("B")}));
    // Made after setBulletin, so the ItemSelected(0) of loading is not counted against the calls
    // below.
    EventRecorder events(&control);
    // With two rows, 0 and 3 are the nearest positions outside on either side.
    control.SelectItem(0);
    control.SelectItem(3);
    control.SelectItem(-1);
    EXPECT_TRUE(events.take().isEmpty());
    EXPECT_EQ(control.SelectedIndex(), 0);
    EXPECT_TRUE(control.lvwItems->selectedItems().isEmpty());
    control.SelectItem(2);
    EXPECT_EQ(events.take(), QStringList({"ItemSelected(2)"}));
}

class uBulletinRefreshTest : public BulletinFixture {};

TEST_P(uBulletinRefreshTest, FreshCopiesKeepTheAmendmentAndTheLockAndAGoneStoryKeepsItsRow)
{
    const int32_t kept = saveStory("Fire at the docks");
    const int32_t gone = saveStory("Old news");
    const int32_t clip = saveAudio("Clip", "7001");
    auto first = newsDB().GetStory(kept);
    // The amendment and the lock are set on this copy and not saved, so after the refresh they can
    // only have been carried over from it.
    first->setBulletinAmends("Read slowly");
    first->setLocked(true);
    auto clipItem = newsDB().GetAudio(clip);
    clipItem->setLocked(true);
    auto bulletin = bulletinOf({first, newsDB().GetStory(gone), clipItem, advert(30)}, newscore::btTemplate);
    // Set before the bulletin is loaded, so that the template's rows are drawn with check boxes;
    // the check state read at the end needs them.
    control->setEditorMode(true);
    control->setBulletin(bulletin);
    control->SelectItem(2);

    // Another workstation rewrites one story with two carts and deletes the other.
    auto other = openAnother();
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->exec(R"(UPDATE "Stories" SET "Title" = ? WHERE "Reference" = ?)", {"Fire out", kept}));
    // Gives the story carts 4021 and 4022.
    for (int position : {1, 2})
        ASSERT_TRUE(
            other->exec(R"(INSERT INTO "StoriesAudio" ("StoryReference", "Position", "HDReference") VALUES (?, ?, ?))",
                        {kept, position, QString::number(4020 + position)}))
            << other->lastError().toStdString();
    ASSERT_TRUE(other->exec(R"(UPDATE "Audio" SET "Title" = ? WHERE "Reference" = ?)", {"Clip, new cut", clip}));
    ASSERT_TRUE(other->exec(R"(DELETE FROM "Stories" WHERE "Reference" = ?)", {gone}));

    EventRecorder events(control.get());
    control->RefreshBulletin();
    EXPECT_EQ(rowTexts(*control), QStringList({"Fire out|2 carts|0:00", "Old news||", "Clip, new cut|7001|0:00",
                                               "--Ad. Break 00:00:00 --|(30s)|"}));
    auto fresh = qobject_cast<newscore::cNewsStory *>(bulletin->NewsItem(1).get());
    ASSERT_TRUE(fresh);
    // Another object now stands at position 1: the refresh replaces the copy and does not update
    // it in place.
    EXPECT_NE(bulletin->NewsItem(1), first);
    EXPECT_EQ(fresh->BulletinAmends(), "Read slowly");
    EXPECT_TRUE(fresh->Locked());
    EXPECT_TRUE(bulletin->NewsItem(3)->Locked());
    EXPECT_EQ(control->lvwItems->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(bulletin->NewsItem(2)->Title(), "Old news");
    EXPECT_FALSE(bulletin->IsEdited());
    // The selection made before the refresh is kept and reported once more.
    EXPECT_EQ(events.take(), QStringList({"ItemSelected(2)"}));
}

TEST_P(uBulletinRefreshTest, WithoutANewsDatabaseRefreshBulletinChangesNothing)
{
    auto bulletin = bulletinOf({story("Kept")});
    control->setBulletin(bulletin);
    const auto item = bulletin->NewsItem(1);
    control->setNewsDatabase(nullptr);
    control->RefreshBulletin();
    // The same pointer, so the item was not even replaced by an equal copy.
    EXPECT_EQ(bulletin->NewsItem(1), item);
}

NEWSROOM_ON_BOTH_ENGINES(uBulletinRefreshTest);
