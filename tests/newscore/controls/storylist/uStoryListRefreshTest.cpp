// The story list kept current on both engines: ticks against what another
// workstation filed (new, edited, another kind, the same second), this
// workstation's save and delete notices, stamps never written, the polling
// period, the user's preference notices, and a save notice during a fill.

#include "StoryListTestSupport.h"

#include "directory/Applications.h"

#include <QTest>
#include <QTreeWidget>
#include <array>

using newscore::nitAudio;
using newscore::nitBulletin;
using newscore::nitStory;

using Notice = std::array<bool, 3>;

class uStoryListRefreshTest : public StoryListFixture {
protected:
    void SetUp() override
    {
        StoryListFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QObject::connect(list.get(), &newscore::uStoryList::NewContentAvailable,
                         [this](bool &stories, bool &audio, bool &bulletins) {
                             notices.push_back({stories, audio, bulletins});
                         });
        // A fill starts by inserting its first rows at row 0.
        QObject::connect(list->model(), &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex &, int first, int) { fills += first == 0 ? 1 : 0; });
    }
    void bind()
    {
        list->setNewsDatabase(&newsDB());
        list->comboDateRange->setCurrentIndex(2);
        list->SetCategory(nitStory, 0, true);
        reset();
    }
    void reset()
    {
        fills = 0;
        notices.clear();
    }
    void tick() { QMetaObject::invokeMethod(list.get(), "timerUpdateList_Timer"); }
    void later(int seconds) { m_clock->setNowUtc(m_clock->nowUtc().addSecs(seconds)); }
    int32_t fileElsewhere(newscore::cNewsDB &other, const QString &title, int16_t category = 100)
    {
        auto story = other.GetNewStory();
        story->setTitle(title);
        story->setCategory(category);
        EXPECT_TRUE(other.SaveStory(story));
        return story->Reference();
    }
    void retitle(newscore::cNewsDB &database, int32_t reference, const QString &title)
    {
        auto story = database.GetStory(reference);
        ASSERT_TRUE(story);
        story->setTitle(title);
        EXPECT_TRUE(database.SaveStory(story));
    }

    int fills = 0;
    std::vector<Notice> notices;
};

TEST_P(uStoryListRefreshTest, TicksRefillForWhatAnotherWorkstationFiledOfTheShownKind)
{
    const int32_t first = saveStory("First", 100, 1);
    bind();
    auto other = otherWorkstation();

    later(10);
    fileElsewhere(*other, "New elsewhere");
    tick();
    EXPECT_EQ(titles(), QStringList({"New Elsewhere", "First"}));
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(notices, (std::vector<Notice>{{true, false, false}, {true, false, false}}));

    reset();
    tick();
    EXPECT_EQ(fills, 0) << "nothing new";

    later(10);
    retitle(*other, first, "First edited");
    tick();
    EXPECT_EQ(fills, 1);
    EXPECT_TRUE(notices.empty()) << "an edit moves no highest reference";
    EXPECT_TRUE(titles().contains("First Edited"));

    reset();
    later(10);
    auto audio = other->GetNewAudio();
    audio->setHDReference("12");
    audio->setTitle("Twelve");
    ASSERT_TRUE(other->SaveAudio(audio, false));
    tick();
    EXPECT_EQ(fills, 0) << "another kind's stamp alone";
    EXPECT_TRUE(notices.empty());
}

TEST_P(uStoryListRefreshTest, ALocalSaveRewritesItsRowInPlaceAndAnotherCategoryRefills)
{
    QList<int32_t> references;
    for (int i = 0; i < 9; ++i)
        references << saveStory(QString("Story %1").arg(i + 1), 100, 1 + i);
    saveStory("In 101", 101, 20);
    bind();
    ASSERT_EQ(list->NumberItems(), 10);
    list->grdItems->setCurrentIndex(list->model()->index(6, newscore::colTitle));
    const int32_t seventh = list->SelectedReference();

    later(10);
    retitle(newsDB(), seventh, "Rewritten");
    EXPECT_EQ(list->model()->index(6, newscore::colTitle).data().toString(), "Rewritten");
    EXPECT_EQ(list->grdItems->currentIndex().row(), 6);
    EXPECT_EQ(list->SelectedReference(), seventh);
    EXPECT_EQ(fills, 0);
    tick();
    EXPECT_EQ(fills, 0) << "the in-place refresh recorded the stamps";

    ASSERT_TRUE(list->SetCategory(nitStory, 101, true));
    reset();
    later(10);
    retitle(newsDB(), references[0], "Not in 101");
    EXPECT_EQ(fills, 1);
}

TEST_P(uStoryListRefreshTest, StoriesFiledElsewhereInTheSameSecondOrBeforeALocalSaveAreAnnounced)
{
    const int32_t shown = saveStory("Shown", 100, 1);
    bind();
    auto other = otherWorkstation();

    // The same second as the stamp this list recorded.
    fileElsewhere(*other, "Same second");
    tick();
    EXPECT_TRUE(titles().contains("Same Second"));
    EXPECT_EQ(notices.size(), 2u);

    reset();
    later(5);
    fileElsewhere(*other, "Just before");
    retitle(newsDB(), shown, "Shown again");
    EXPECT_FALSE(titles().contains("Just Before"));
    tick();
    EXPECT_TRUE(titles().contains("Just Before"));
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0], (Notice{true, false, false}));
}

TEST_P(uStoryListRefreshTest, DeletingAShownItemRefillsAndAHiddenOneChangesNothing)
{
    const int32_t shown = saveStory("Shown", 100, 1);
    saveStory("Also shown", 100, 2);
    const int32_t hidden = saveStory("Archived", 900, 1);
    bind();
    ASSERT_EQ(list->NumberItems(), 2);
    ASSERT_TRUE(newsDB().DeleteStory(hidden, false, false));
    EXPECT_EQ(fills, 0);
    ASSERT_TRUE(newsDB().DeleteStory(shown, false, false));
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(titles(), QStringList({"Also Shown"}));
}

TEST_P(uStoryListRefreshTest, StampsNeverWrittenAreSeededAtTheFirstTick)
{
    bind();
    for (auto kind : {nitStory, nitAudio, nitBulletin})
        ASSERT_EQ(newsDB().GetLastItemFiled(kind), 0.0);
    tick();
    for (auto kind : {nitStory, nitAudio, nitBulletin})
        EXPECT_GT(newsDB().GetLastItemFiled(kind), 0.0) << kind;
    EXPECT_TRUE(notices.empty());
}

TEST_P(uStoryListRefreshTest, ThePollingPeriod)
{
    struct Case {
        float seconds;
        int interval;
        bool running;
    };
    for (const Case &c : {Case{90, 60000, true}, Case{-5, 0, false}, Case{2.5f, 2500, true}}) {
        list->setAutoUpdateInterval(c.seconds);
        EXPECT_EQ(list->timerUpdateList->interval(), c.interval) << c.seconds;
        EXPECT_EQ(list->timerUpdateList->isActive(), c.running) << c.seconds;
        EXPECT_FLOAT_EQ(list->AutoUpdateInterval(), c.interval / 1000.0f);
    }
    saveStory("One", 100, 1);
    list->setAutoUpdateInterval(0);
    bind();
    EXPECT_FALSE(list->timerUpdateList->isActive()) << "a fill's finish starts no zero-period timer";
    list->setAutoUpdateInterval(5);
    list->setAutoUpdate(false);
    list->UpdateDisplay();
    EXPECT_FALSE(list->timerUpdateList->isActive());
    list->setAutoUpdate(true);
    EXPECT_TRUE(list->timerUpdateList->isActive());
}

TEST_P(uStoryListRefreshTest, PreferenceNotices)
{
    saveStory("One", 100, 1);
    auto person = user.logOn(newsDB());
    ASSERT_TRUE(person);
    list->setNewsDatabase(&newsDB());
    reset();

    // The sort command's change as the directory announces it.
    ASSERT_TRUE(person->Preferences().setStoryListSortOrder(1));
    EXPECT_EQ(fills, 1);
    ASSERT_TRUE(person->Preferences().SetValue("SomethingElse", 5));
    emit person->PreferencesChanged(8, QString());
    emit person->PreferencesChanged(8, QStringLiteral("storieslistsortorder"));
    EXPECT_EQ(fills, 1);

    // A full reload.
    ASSERT_TRUE(person->Preferences().setStoryIndexCaption(1, "Stories of today"));
    ASSERT_TRUE(list->SetCategory(nitAudio, 0, false));
    list->comboDateRange->setCurrentIndex(2);
    reset();
    emit person->PreferencesChanged(16, QString());
    ASSERT_EQ(list->comboDateRange->count(), 3);
    EXPECT_EQ(list->comboDateRange->itemText(0), "Items of today");
    EXPECT_EQ(list->comboDateRange->currentIndex(), 0);
    EXPECT_EQ(list->comboDateRange->itemData(1).toInt(), 168);
    EXPECT_EQ(list->SelectedCategoryType(), nitStory);
    EXPECT_EQ(list->SelectedCategory(), 0);
    ASSERT_TRUE(list->treeCategories->currentItem());
    EXPECT_EQ(list->treeCategories->currentItem()->data(0, newscore::uStoryList::kNodeKeyRole).toString(), "s0");
    EXPECT_EQ(fills, 1);
}

// Bound again to a database with nobody logged on, the list keeps its user
// and keeps hearing the user's preference changes; bound again with the same
// user, it hears each change once.
TEST_P(uStoryListRefreshTest, TheUsersNoticesOutlastABindingWithoutAUser)
{
    saveStory("One", 100, 1);
    auto person = user.logOn(newsDB());
    ASSERT_TRUE(person);
    list->setNewsDatabase(&newsDB());
    newsDB().setCurrentUser(nullptr);
    list->setNewsDatabase(&newsDB());
    EXPECT_EQ(list->CurrentUser(), person);
    reset();
    ASSERT_TRUE(person->Preferences().setStoryListSortOrder(1));
    EXPECT_EQ(fills, 1);

    list->setNewsDatabase(nullptr);
    list->setNewsDatabase(&newsDB());
    reset();
    ASSERT_TRUE(person->Preferences().setStoryListSortOrder(0));
    EXPECT_EQ(fills, 1);

    newsDB().setCurrentUser(person);
    list->setNewsDatabase(&newsDB());
    list->setNewsDatabase(&newsDB());
    reset();
    ASSERT_TRUE(person->Preferences().setStoryListSortOrder(1));
    EXPECT_EQ(fills, 1) << "one link to the user";
}

TEST_P(uStoryListRefreshTest, ASaveNoticeDuringAFillGivesOneRefillAfterIt)
{
    const int32_t first = saveStory("First", 100, 1);
    saveStory("Second", 100, 2);
    saveStory("Third", 100, 3);
    bind();
    setPause(2);
    atFirstYield([&] {
        later(10);
        retitle(newsDB(), first, "First saved");
        retitle(newsDB(), first, "First saved twice");
    });
    list->UpdateDisplay();
    EXPECT_EQ(fills, 2);
    EXPECT_EQ(titles(), QStringList({"First Saved Twice", "Second", "Third"}));
    EXPECT_EQ(idleState(), "");
}

TEST_P(uStoryListRefreshTest, AFailingTickIsReportedOnceAndTheListStaysIdleAndPolling)
{
    saveStory("One", 100, 1);
    list->setAutoUpdateInterval(5);
    bind();
    ASSERT_TRUE(list->timerUpdateList->isActive());
    later(10);
    fileElsewhere(*otherWorkstation(), "Two");
    ASSERT_TRUE(db().exec(R"(ALTER TABLE "Stories" RENAME TO "StoriesGone")")) << db().lastError().toStdString();
    tick();
    EXPECT_EQ(messages().size(), 1) << messages().join("\n").toStdString();
    EXPECT_EQ(idleState(), "");
    EXPECT_TRUE(list->timerUpdateList->isActive());
}

NEWSROOM_ON_BOTH_ENGINES(uStoryListRefreshTest);
