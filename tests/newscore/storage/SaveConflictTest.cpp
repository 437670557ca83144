// Two workstations saving one story or bulletin, on both engines: the save a
// window makes after a colleague's is answered as a conflict, naming who
// saved and when, and writes nothing; the plain save then overwrites; a row
// deleted in between is answered as deleted. Programs without a person keep
// overwriting as before.

#include "NewsDBSettingsFixture.h"

#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/items/NewsItemTypes.h"
#include "newscore/storage/SaveConflicts.h"
#include "newscore/storage/StoryCopy.h"

#include "database/Connection.h"

using Kind = newscore::SaveConflict::Kind;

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

class SaveConflict : public NewsDBSettingsFixture {
protected:
    // A stored story as two workstations read it.
    struct Shared {
        int32_t reference = 0;
        std::unique_ptr<newscore::cNewsDB> colleague;
        std::shared_ptr<newscore::cNewsStory> mine, theirs;
    };
    Shared readByTwo(const QString &title)
    {
        Shared shared;
        auto story = fullStory(title);
        EXPECT_TRUE(newsDB().SaveStory(story));
        shared.reference = story->Reference();
        shared.colleague = otherWorkstation();
        shared.mine = newsDB().GetStory(shared.reference);
        shared.theirs = shared.colleague->GetStory(shared.reference);
        return shared;
    }
};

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

TEST_P(SaveConflict, AStoryLockedAfterAColleagueOpenedItKeepsEveryOtherSaveOut)
{
    const auto [reference, colleague, mine, theirs] = readByTwo("Storm front");
    ASSERT_TRUE(mine && theirs);

    // The colleague locks it (the lock command marks the flags, the save
    // stores them).
    m_clock->advanceMs(1000);
    theirs->setflags(theirs->flags() | newscore::sfLocked);
    newscore::SaveConflict none;
    ASSERT_TRUE(colleague->SaveStoryChecked(theirs, none));
    const QString flagsSql = R"(SELECT "Flags" FROM "Stories" WHERE "Reference" = ?)";
    const QString titleSql = R"(SELECT "Title" FROM "Stories" WHERE "Reference" = ?)";

    // My window, open since before the lock: refused in the lock's words,
    // naming who locked it, and the copy offered.
    m_clock->advanceMs(1000);
    mine->setTitle("Storm front passes");
    newscore::SaveConflict conflict;
    EXPECT_FALSE(newsDB().SaveStoryChecked(mine, conflict));
    EXPECT_EQ(conflict.kind, Kind::Locked);
    EXPECT_FALSE(conflict.savedBy.isEmpty());
    const QString question = newscore::SaveConflicts::Question(conflict, "story");
    EXPECT_TRUE(question.startsWith(conflict.savedBy + " locked this story at ")) << question.toStdString();
    EXPECT_TRUE(question.endsWith("cannot be saved over it. Save your version as a copy?")) << question.toStdString();
    EXPECT_TRUE(messages().isEmpty());
    // Nor does the plain save clear the lock: it is refused, in words.
    EXPECT_FALSE(newsDB().SaveStory(mine));
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(conflict.savedBy + " locked this story at ")) << shown[0].toStdString();
    EXPECT_EQ(column(flagsSql, {reference}), QStringList{"1"});
    EXPECT_EQ(column(titleSql, {reference}), QStringList{"Storm front"});
    EXPECT_EQ(mine->Title(), "Storm front passes");

    // Saved as a copy: my text is a story of its own, the locked one stays.
    newscore::MakeStoryCopy(*mine);
    ASSERT_TRUE(newsDB().SaveStory(mine));
    EXPECT_NE(mine->Reference(), reference);
    EXPECT_EQ(column(titleSql, {mine->Reference()}), QStringList{"Storm front passes (copy)"});
    EXPECT_EQ(column(flagsSql, {mine->Reference()}), QStringList{"0"});
    EXPECT_EQ(column(flagsSql, {reference}), QStringList{"1"});

    // The lock's own command takes it off again.
    m_clock->advanceMs(1000);
    theirs->setflags(theirs->flags() & ~int32_t(newscore::sfLocked));
    ASSERT_TRUE(colleague->SaveStoryChecked(theirs, none));
    EXPECT_EQ(column(flagsSql, {reference}), QStringList{"0"});
}

TEST_P(SaveConflict, MyVersionSavedAsACopyBesideAColleaguesNewerSaveLosesNoText)
{
    const auto [reference, colleague, mine, theirs] = readByTwo("Road works");
    ASSERT_TRUE(mine && theirs);
    m_clock->advanceMs(1000);
    theirs->setBody("<p>Their text</p>");
    newscore::SaveConflict conflict;
    ASSERT_TRUE(colleague->SaveStoryChecked(theirs, conflict));

    m_clock->advanceMs(1000);
    mine->setBody("<p>My text</p>");
    EXPECT_FALSE(newsDB().SaveStoryChecked(mine, conflict));
    ASSERT_EQ(conflict.kind, Kind::Newer);
    newscore::MakeStoryCopy(*mine);
    ASSERT_TRUE(newsDB().SaveStory(mine));
    const QString bodySql = R"(SELECT "Body" FROM "Stories" WHERE "Reference" = ?)";
    EXPECT_EQ(column(bodySql, {reference}), QStringList{"<p>Their text</p>"});
    EXPECT_EQ(column(bodySql, {mine->Reference()}), QStringList{"<p>My text</p>"});
    EXPECT_EQ(column(R"(SELECT "Title" FROM "Stories" WHERE "Reference" = ?)", {mine->Reference()}),
              QStringList{"Road works (copy)"});
    // Keeping theirs reads the colleague's version.
    const auto kept = newsDB().GetStory(reference);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Body(), "<p>Their text</p>");
}

NEWSROOM_ON_BOTH_ENGINES(SaveConflict);
