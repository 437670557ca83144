// A save behind a hung workstation, on both engines: another session holds
// the story's row (PostgreSQL) or the database's write lock (SQLite) in an
// open transaction; the save, the checked save and the deletion give up
// within the wait the database sets, in the program's words, and work once
// the other session lets go.

#include "NewsDBSettingsFixture.h"

#include "newscore/items/cNewsStory.h"
#include "newscore/settings/SettingsCatalogue.h"

#include "database/Connection.h"

#include <QElapsedTimer>

class SaveTimeLimits : public NewsDBSettingsFixture {};

namespace {
const QString kBusy = QStringLiteral("Another workstation is saving this item; try again in a moment.");
}

TEST_P(SaveTimeLimits, ASaveBehindAHeldRowGivesUpInTheProgramsWords)
{
    auto story = std::make_shared<newscore::cNewsStory>();
    story->setTitle("Council vote");
    story->setBody("<p>Text</p>");
    story->setFullStory(true);
    ASSERT_TRUE(newsDB().SaveStory(story));
    const int32_t reference = story->Reference();

    // The wait comes from the database's setting; SQLite keeps its own busy
    // time-out, shortened here only so that the test is quick.
    put(newscore::SettingsCatalogue::SaveWaitSeconds, "1");
    ASSERT_TRUE(newsDB().ReadDatabaseSettings());
    EXPECT_EQ(newsDB().ADOConnection()->lockWaitSeconds(), 1);
    if (!isServer())
        ASSERT_TRUE(db().exec("PRAGMA busy_timeout = 1000"));

    const auto hung = openAnother();
    ASSERT_TRUE(hung);
    ASSERT_TRUE(hung->beginTransaction());
    ASSERT_TRUE(hung->exec(R"(UPDATE "Stories" SET "Title" = 'Held' WHERE "Reference" = ?)", {reference}))
        << hung->lastError().toStdString();

    struct Case {
        const char *what;
        std::function<bool()> write;
    };
    const Case cases[] = {
        {"save", [&] { return newsDB().SaveStory(story); }},
        {"checked save",
         [&] {
             newscore::SaveConflict conflict;
             return newsDB().SaveStoryChecked(story, conflict);
         }},
        {"deletion", [&] { return newsDB().DeleteStory(reference, false, false); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_answerer->clear();
        story->setBody("<p>Changed</p>");
        QElapsedTimer waited;
        waited.start();
        EXPECT_FALSE(c.write());
        EXPECT_LT(waited.elapsed(), 6000);
        const QStringList shown = messages();
        EXPECT_TRUE(std::any_of(shown.cbegin(), shown.cend(), [](const QString &m) { return m.contains(kBusy); }))
            << shown.join(" / ").toStdString();
        for (const QString &message : shown)
            EXPECT_FALSE(message.contains("lock") && !message.contains(kBusy)) << message.toStdString();
    }

    ASSERT_TRUE(hung->rollback());
    story->setBody("<p>After</p>");
    EXPECT_TRUE(newsDB().SaveStory(story));
    EXPECT_EQ(column(R"(SELECT "Title" FROM "Stories" WHERE "Reference" = ?)", {reference}),
              QStringList{"Council vote"});
}

NEWSROOM_ON_BOTH_ENGINES(SaveTimeLimits);
