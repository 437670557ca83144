// Two workstations saving one story or bulletin, on both engines: the save a
// window makes after a colleague's is answered as a conflict, naming who
// saved and when, and writes nothing; the plain save then overwrites; a row
// deleted in between is answered as deleted. Programs without a person keep
// overwriting as before.

#include "NewsDBSettingsFixture.h"

#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/storage/SaveConflicts.h"

#include "database/Connection.h"

using Kind = newscore::SaveConflict::Kind;

class SaveConflict : public NewsDBSettingsFixture {};

namespace {

std::shared_ptr<newscore::cNewsStory> fullStory(const QString &title)
{
    auto story = std::make_shared<newscore::cNewsStory>();
    story->setTitle(title);
    story->setBody(QStringLiteral("<p>Text</p>"));
    story->setFullStory(true);
    return story;
}

} // namespace

TEST_P(SaveConflict, AColleaguesLaterSaveIsAnsweredAndOnlyOverwrittenWhenAsked)
{
    auto story = fullStory("Flood warning");
    ASSERT_TRUE(newsDB().SaveStory(story));
    const int32_t reference = story->Reference();
    auto colleague = otherWorkstation();
    const auto mine = newsDB().GetStory(reference);
    const auto theirs = colleague->GetStory(reference);
    ASSERT_TRUE(mine && theirs);

    m_clock->advanceMs(61000);
    theirs->setTitle("Flood warning lifted");
    newscore::SaveConflict none;
    ASSERT_TRUE(colleague->SaveStoryChecked(theirs, none));
    EXPECT_EQ(none.kind, Kind::None);

    m_clock->advanceMs(1000);
    mine->setTitle("Flood warning extended");
    newscore::SaveConflict conflict;
    EXPECT_FALSE(newsDB().SaveStoryChecked(mine, conflict));
    EXPECT_EQ(conflict.kind, Kind::Newer);
    EXPECT_FALSE(conflict.savedBy.isEmpty());
    EXPECT_GT(conflict.savedAt, 0);
    // No: the row stays as the colleague saved it, the story keeps its text
    // and nothing was shown.
    const QString titleSql = R"(SELECT "Title" FROM "Stories" WHERE "Reference" = ?)";
    EXPECT_EQ(column(titleSql, {reference}), QStringList{"Flood warning lifted"});
    EXPECT_EQ(mine->Title(), "Flood warning extended");
    EXPECT_TRUE(mine->IsEdited());
    EXPECT_TRUE(messages().isEmpty());
    const QString question = newscore::SaveConflicts::Question(conflict, "story");
    EXPECT_TRUE(question.startsWith(conflict.savedBy + " saved this story at ")) << question.toStdString();
    EXPECT_TRUE(question.endsWith("after you opened it. Save your version over it?")) << question.toStdString();

    // Yes: the plain save overwrites, and the next checked save of the same
    // object is no conflict any more.
    ASSERT_TRUE(newsDB().SaveStory(mine));
    EXPECT_EQ(column(titleSql, {reference}), QStringList{"Flood warning extended"});
    m_clock->advanceMs(1000);
    mine->setBody("<p>Later</p>");
    EXPECT_TRUE(newsDB().SaveStoryChecked(mine, conflict));
    EXPECT_EQ(conflict.kind, Kind::None);

    // The colleague's copy is now the older one.
    m_clock->advanceMs(1000);
    theirs->setBody("<p>Stale</p>");
    EXPECT_FALSE(colleague->SaveStoryChecked(theirs, conflict));
    EXPECT_EQ(conflict.kind, Kind::Newer);
}

TEST_P(SaveConflict, ARowDeletedInBetweenIsAnsweredAsDeleted)
{
    auto story = fullStory("Bridge closed");
    ASSERT_TRUE(newsDB().SaveStory(story));
    const int32_t reference = story->Reference();
    auto colleague = otherWorkstation();
    ASSERT_TRUE(colleague->DeleteStory(reference, false, false));

    m_clock->advanceMs(1000);
    story->setTitle("Bridge reopened");
    newscore::SaveConflict conflict;
    EXPECT_FALSE(newsDB().SaveStoryChecked(story, conflict));
    EXPECT_EQ(conflict.kind, Kind::Deleted);
    EXPECT_EQ(story->Reference(), reference);
    EXPECT_EQ(column(R"(SELECT COUNT(*) FROM "Stories")"), QStringList{"0"});
    const QString question = newscore::SaveConflicts::Question(conflict, "story");
    EXPECT_TRUE(question.contains("deleted this story")) << question.toStdString();
    EXPECT_TRUE(question.contains("Saving makes it again")) << question.toStdString();

    // Yes: saved again, under a new key.
    ASSERT_TRUE(newsDB().SaveStory(story));
    EXPECT_NE(story->Reference(), reference);
    EXPECT_EQ(column(R"(SELECT "Title" FROM "Stories")"), QStringList{"Bridge reopened"});
}

TEST_P(SaveConflict, ABulletinSavedInBetweenIsAnswered)
{
    auto bulletin = newsDB().GetNewBulletin();
    bulletin->setTitle("Six o'clock");
    ASSERT_TRUE(newsDB().SaveBulletin(bulletin));
    const int32_t reference = bulletin->Reference();
    auto colleague = otherWorkstation();
    const auto mine = newsDB().GetBulletin(reference);
    const auto theirs = colleague->GetBulletin(reference);
    ASSERT_TRUE(mine && theirs);

    m_clock->advanceMs(1000);
    theirs->setMaxRecordingLength(30);
    newscore::SaveConflict conflict;
    ASSERT_TRUE(colleague->SaveBulletinChecked(theirs, conflict));
    m_clock->advanceMs(1000);
    mine->setMaxRecordingLength(45);
    EXPECT_FALSE(newsDB().SaveBulletinChecked(mine, conflict));
    EXPECT_EQ(conflict.kind, Kind::Newer);
    const QString lengthSql = R"(SELECT "MaxRecordingLength" FROM "Bulletins" WHERE "Reference" = ?)";
    EXPECT_EQ(column(lengthSql, {reference}), QStringList{"30"});
    ASSERT_TRUE(newsDB().SaveBulletin(mine));
    EXPECT_EQ(column(lengthSql, {reference}), QStringList{"45"});
}

NEWSROOM_ON_BOTH_ENGINES(SaveConflict);
