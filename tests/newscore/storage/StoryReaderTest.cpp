// Story reading on both engines: new stories with their defaults, default
// destinations from the tree, stored stories read whole (every column, dates
// from UTC to local time, carts, attachments, destinations, highlight words)
// or light, and what a failed or impossible read gives.

#include "NewsDBSettingsFixture.h"
#include "SystemDirectory.h"
#include "OleDates.h"

#include "newscore/EngineError.h"
#include "newscore/items/cNewsStory.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItemList.h"
#include "database/Connection.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"

#include <QDir>
#include <QTemporaryDir>

using newscore::cNewsStory;
using StoryPtr = std::shared_ptr<cNewsStory>;

namespace {
using testsupport::oleDate;

// The OLE date of a wall-clock moment.

QDateTime utc(int day, int hour)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, 0), QTimeZone::utc());
}

QStringList cartsOf(const cNewsStory &story)
{
    QStringList carts;
    for (int i = 1; i <= story.HDItems()->Count(); ++i)
        carts << story.HDItems()->Item(i)->Reference();
    return carts;
}

QStringList attachmentsOf(const cNewsStory &story)
{
    QStringList names;
    for (int16_t i = 1; i <= story.NumberAttachments(); ++i)
        names << story.AttachmentFileName(i);
    return names;
}

// Each destination as "number|status|sent", the sent time a local OLE date.
QStringList destinationsOf(const cNewsStory &story)
{
    QStringList destinations;
    for (int16_t i = 1; i <= story.NumberDestinations(); ++i) {
        const auto d = story.Destination(i);
        destinations << QStringLiteral("%1|%2|%3")
                            .arg(d->DestinationItemNumber)
                            .arg(d->Status)
                            .arg(QString::number(d->DateSent, 'f', 6));
    }
    return destinations;
}

} // namespace

class StoryReaderTest : public NewsDBSettingsFixture {
protected:
    void SetUp() override
    {
        NewsDBSettingsFixture::SetUp();
        runOneHourEastOfUtc();
    }
    void TearDown() override
    {
        if (m_store) {
            newsDB().setPlayoutSysAudio(nullptr);
            m_store->Close();
        }
        NewsDBSettingsFixture::TearDown();
    }

    // Adds a row; its auto-numbered Reference when the table has one.
    int32_t insert(const QString &table, const QVariantMap &columns, bool keyed = false)
    {
        QStringList names, marks;
        QVariantList values;
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            names << '"' + it.key() + '"';
            marks << QStringLiteral("?");
            values << it.value();
        }
        const QString sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)%4")
                                .arg(table, names.join(", "), marks.join(", "),
                                     keyed ? QStringLiteral(" RETURNING \"Reference\"") : QString());
        database::Query q = db().query(sql, values);
        EXPECT_TRUE(q.isOk()) << q.error().toStdString();
        return keyed && q.next() ? q.value(0).toInt() : 0;
    }
    int32_t insertStory(QVariantMap columns)
    {
        columns.insert("GUID", QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
        return insert("Stories", columns, true);
    }
    void addCart(int32_t story, int position, const QString &cart)
    {
        insert("StoriesAudio", {{"StoryReference", story}, {"Position", position}, {"HDReference", cart}});
    }
    void addAttachment(int32_t story, int position, const QString &name)
    {
        insert("StoryAttachments", {{"StoryReference", story}, {"Position", position}, {"ImageFilename", name}}, true);
    }
    void addDestination(int32_t story, int number, int status, const QVariant &sent)
    {
        insert("StoryDestinations",
               {{"StoryReference", story}, {"DestinationItemNumber", number}, {"Status", status}, {"DateSent", sent}});
    }
    // A logged-on user whose default story category is `category` (-1: none).
    void logOn(const QString &name, int16_t category)
    {
        if (!m_directory) {
            QString error;
            m_directory = testsupport::openDirectoryAsSystem({m_directoryFolder.path(), QString(), "Directory"}, &error);
            ASSERT_TRUE(m_directory) << error.toStdString();
        }
        auto user = m_directory->CreateUser(name);
        ASSERT_TRUE(user);
        user = m_directory->User(user->UserNumber());
        ASSERT_TRUE(user->Preferences().setDefaultStoryCategory(category));
        newsDB().setCurrentUser(user);
    }
    // An open audio store with the carts 123, 456 and 789, titled "Cart <n>".
    void openStore()
    {
        ASSERT_TRUE(m_storeFolder.isValid());
        m_store = std::make_shared<audiostore::DuzoRazAudio>();
        ASSERT_TRUE(m_store->Open(m_storeFolder.path())) << m_store->LastError().toStdString();
        for (const char *cart : {"123", "456", "789"}) {
            auto item = m_store->GetHDItem(cart);
            ASSERT_TRUE(item);
            item->setTitle(QStringLiteral("Cart %1").arg(cart));
            ASSERT_EQ(m_store->SaveHDItem(cart, *item, audiostore::kSaveEverything), audiostore::srOK);
        }
        ASSERT_EQ(newsDB().setPlayoutSysAudio(m_store), 0);
    }
    QString cart(const QString &number) const { return m_store->NormaliseCart(number); }
    // A second news database object on the same database whose information
    // names no database.
    std::unique_ptr<newscore::cNewsDB> withoutDatabaseName()
    {
        auto info = std::make_shared<newscore::DatabaseInfo>(*newsDB().DatabaseInfo());
        info->setDatabaseName(QString());
        auto other = std::make_unique<newscore::cNewsDB>();
        other->setCaller(directory::Caller::System());
        other->BindOpenDatabase(connection(), info, newscore::natEdit);
        return other;
    }

    std::shared_ptr<audiostore::DuzoRazAudio> m_store;

private:
    QTemporaryDir m_directoryFolder;
    QTemporaryDir m_storeFolder;
    std::shared_ptr<directory::Directory> m_directory;
};

TEST_P(StoryReaderTest, NewStoryCarriesTheUsersAndTheDatabasesDefaults)
{
    settings().setReadWordsPerMinute(60);
    const StoryPtr anonymous = newsDB().GetNewStory();
    ASSERT_TRUE(anonymous);
    EXPECT_EQ(anonymous->Reference(), 0);
    EXPECT_EQ(anonymous->StoryType(), newscore::stStory);
    EXPECT_EQ(anonymous->Category(), 100);
    EXPECT_EQ(anonymous->Author(), QString());
    EXPECT_EQ(anonymous->GUID().size(), 36);
    EXPECT_TRUE(anonymous->FullStory());
    EXPECT_TRUE(anonymous->IsEdited());
    EXPECT_FLOAT_EQ(anonymous->ReadWordsPerMinute(), 60.0f);
    EXPECT_EQ(anonymous->StoryFilesPath(), QDir(address().location).filePath("StoryFiles"));
    EXPECT_EQ(anonymous->Created(), 0.0);
    EXPECT_NE(newsDB().GetNewStory()->GUID(), anonymous->GUID());

    logOn("jsmith", 7);
    const StoryPtr mine = newsDB().GetNewStory();
    EXPECT_EQ(mine->Author(), QStringLiteral("jsmith"));
    EXPECT_EQ(mine->Category(), 7);

    // No default category of the user's own: local news.
    logOn("abrown", -1);
    EXPECT_EQ(newsDB().GetNewStory()->Category(), 100);

    // Without an open database there is no attachment folder for it.
    newscore::cNewsDB closed;
    EXPECT_THROW(closed.GetNewStory(), newscore::EngineError);
    EXPECT_THROW(withoutDatabaseName()->GetNewStory(), newscore::EngineError);
}

TEST_P(StoryReaderTest, DefaultDestinationsComeFromTheTreeParentsFirst)
{
    // 10 (default) > 11 (default), 12 > 13 (default); 20 has none. 12 sorts
    // before 11, so the tree's order is 10, 12, 13, 11.
    struct Row {
        int number, parent, sortKey, userLong;
    };
    for (const Row &row : {Row{10, 0, 1, 1}, Row{11, 10, 2, 1}, Row{12, 10, 1, 0}, Row{13, 12, 1, 5}, Row{20, 0, 2, 0}})
        insert("Destinations", {{"ItemNumber", row.number},
                                {"ParentItemNumber", row.parent},
                                {"SortKey", row.sortKey},
                                {"Description", QStringLiteral("Destination %1").arg(row.number)},
                                {"UserLong", row.userLong}});
    loadTrees();

    const StoryPtr story = newsDB().GetNewStory();
    story->AddDestinationByNumber(11);
    newsDB().AddDefaultDestinationsToStory(story.get());
    EXPECT_EQ(destinationsOf(*story), QStringList({"11|0|0.000000", "10|0|0.000000", "13|0|0.000000"}));
    newsDB().AddDefaultDestinationsToStory(nullptr);

    // A tree without defaults adds nothing and marks nothing.
    ASSERT_TRUE(db().exec(R"(UPDATE "Destinations" SET "UserLong" = 0)"));
    loadTrees();
    const StoryPtr plain = newsDB().GetNewStory();
    plain->setEdited(false);
    newsDB().AddDefaultDestinationsToStory(plain.get());
    EXPECT_EQ(plain->NumberDestinations(), 0);
    EXPECT_FALSE(plain->IsEdited());
}

TEST_P(StoryReaderTest, FullReadTakesEveryColumnInLocalTime)
{
    settings().setReadWordsPerMinute(60);
    put("Stories.HighlightWords", "fire|Police");
    logOn("jsmith", 7);
    const int32_t reference = insertStory({
        {"SourceReference", 77},
        {"Created", utc(1, 12)},
        {"LastModified", utc(2, 23)},
        {"StartDate", utc(3, 6)},
        {"EndDate", utc(4, 7)},
        {"KillDate", utc(5, 8)},
        {"Category", 300},
        {"Type", 1},
        {"Priority", 4},
        {"HasHighlightWords", 0},
        {"Flags", 513},
        {"Title", "Storm"},
        {"TitleSoundEx", "S365"},
        {"Author", "Reporter"},
        {"Hyperlink", "https://example.org/storm"},
        {"Body", "<p>The police said fire crews</p>"},
        {"BodyShort", "short"},
        {"WebTitle", "web title"},
        {"WebSubTitle", "web sub title"},
        {"WebBody", "web body"},
        {"WebBodyShort", "web short"},
        {"DABBody", "dab"},
        {"OutCue", "out cue"},
        {"Cut", "cut"},
        {"OriginalAudioFile", "/audio/storm.wav"},
        {"ExternalReference", "EXT-1"},
        {"Notes", "notes"},
    });
    ASSERT_GT(reference, 0);
    addAttachment(reference, 2, "map.jpg");
    addAttachment(reference, 1, "notes.doc");
    addDestination(reference, 5, 2, utc(6, 12));
    addDestination(reference, 3, 0, QVariant());

    const StoryPtr story = newsDB().GetStory(reference);
    ASSERT_TRUE(story);
    EXPECT_EQ(story->Reference(), reference);
    EXPECT_EQ(story->GUID(), QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    EXPECT_EQ(story->SourceReference(), 77);
    EXPECT_EQ(story->Category(), 300);
    EXPECT_EQ(story->StoryType(), newscore::stEmail);
    EXPECT_EQ(story->Priority(), 4);
    EXPECT_EQ(story->flags(), 513);
    EXPECT_EQ(story->Title(), QStringLiteral("Storm"));
    EXPECT_EQ(story->Author(), QStringLiteral("Reporter"));
    EXPECT_EQ(story->Hyperlink(), QStringLiteral("https://example.org/storm"));
    EXPECT_EQ(story->BodyShort(), QStringLiteral("short"));
    EXPECT_EQ(story->WebTitle(), QStringLiteral("web title"));
    EXPECT_EQ(story->WebSubTitle(), QStringLiteral("web sub title"));
    EXPECT_EQ(story->WebBody(), QStringLiteral("web body"));
    EXPECT_EQ(story->WebBodyShort(), QStringLiteral("web short"));
    EXPECT_EQ(story->DABBody(), QStringLiteral("dab"));
    EXPECT_EQ(story->OutCue(), QStringLiteral("out cue"));
    EXPECT_EQ(story->Cut(), QStringLiteral("cut"));
    EXPECT_EQ(story->OriginalAudioFile(), QStringLiteral("/audio/storm.wav"));
    EXPECT_EQ(story->ExternalReference(), QStringLiteral("EXT-1"));
    EXPECT_EQ(story->Notes(), QStringLiteral("notes"));
    // The column said no, the body says yes: both words are marked.
    EXPECT_TRUE(story->HasHighlightWords());
    EXPECT_EQ(story->Body(), QStringLiteral("<p>The <span class=\"highlight\">police</span> said "
                                            "<span class=\"highlight\">fire</span> crews</p>"));
    EXPECT_FLOAT_EQ(story->ReadDuration(), 5.0f);
    // Stored in UTC, read one hour later; 23:00 UTC is the next day here.
    EXPECT_DOUBLE_EQ(story->Created(), oleDate(QDate(2024, 3, 1), QTime(13, 0)));
    EXPECT_DOUBLE_EQ(story->LastModified(), oleDate(QDate(2024, 3, 3), QTime(0, 0)));
    EXPECT_DOUBLE_EQ(story->StartDate(), oleDate(QDate(2024, 3, 3), QTime(7, 0)));
    EXPECT_DOUBLE_EQ(story->EndDate(), oleDate(QDate(2024, 3, 4), QTime(8, 0)));
    EXPECT_DOUBLE_EQ(story->KillDate(), oleDate(QDate(2024, 3, 5), QTime(9, 0)));
    EXPECT_EQ(attachmentsOf(*story), QStringList({"notes.doc", "map.jpg"}));
    EXPECT_EQ(story->AttachmentFullFileName(1),
              QDir(address().location).filePath(QStringLiteral("StoryFiles/%1-notes.doc").arg(reference)));
    EXPECT_EQ(destinationsOf(*story),
              QStringList({"3|0|0.000000", "5|2|" + QString::number(oleDate(QDate(2024, 3, 6), QTime(13, 0)), 'f', 6)}));
    EXPECT_TRUE(story->FullStory());
    EXPECT_FALSE(story->IsEdited());
}

TEST_P(StoryReaderTest, NullColumnsKeepTheNewStoryValues)
{
    logOn("jsmith", 7);
    const int32_t bare = insertStory({{"Title", QVariant()}});
    const StoryPtr story = newsDB().GetStory(bare);
    ASSERT_TRUE(story);
    EXPECT_EQ(story->Reference(), bare);
    EXPECT_EQ(story->Category(), 7);
    EXPECT_EQ(story->StoryType(), newscore::stStory);
    EXPECT_EQ(story->Priority(), 0);
    EXPECT_EQ(story->flags(), 0);
    EXPECT_FALSE(story->HasHighlightWords());
    // A text column that is NULL reads empty, not as the new story's author.
    EXPECT_EQ(story->Author(), QString());
    EXPECT_EQ(story->Title(), QString());
    EXPECT_EQ(story->Body(), QString());
    EXPECT_EQ(story->Created(), 0.0);
    EXPECT_EQ(story->StartDate(), 0.0);
    EXPECT_EQ(story->HDItems()->Count(), 0);
    EXPECT_TRUE(story->FullStory());
    EXPECT_FALSE(story->IsEdited());
}

TEST_P(StoryReaderTest, ValuesTheStoryRefusesKeepTheNewStoryValues)
{
    logOn("jsmith", -1);
    struct Case {
        const char *what;
        QVariantMap columns;
        int16_t category, priority;
        bool highlighted;
    };
    const Case cases[] = {
        {"priority above 9", {{"Priority", 12}, {"Category", 300}}, 300, 0, false},
        {"negative category", {{"Priority", 9}, {"Category", -5}}, 100, 9, false},
        {"column says highlighted, no word matches", {{"HasHighlightWords", 1}}, 100, 0, true},
        {"highlighted -1, as the save writes it", {{"HasHighlightWords", -1}}, 100, 0, true},
    };
    for (const Case &c : cases) {
        const StoryPtr story = newsDB().GetStory(insertStory(c.columns));
        ASSERT_TRUE(story) << c.what;
        EXPECT_EQ(story->Category(), c.category) << c.what;
        EXPECT_EQ(story->Priority(), c.priority) << c.what;
        EXPECT_EQ(story->HasHighlightWords(), c.highlighted) << c.what;
    }
}

TEST_P(StoryReaderTest, CartsComeInPositionOrderFromTheStore)
{
    openStore();
    const int32_t reference = insertStory({{"Title", "Carts"}});
    addCart(reference, 3, cart("123"));
    addCart(reference, 1, cart("456"));
    addCart(reference, 4, "bad cart!");
    addCart(reference, 2, cart("789"));

    const StoryPtr story = newsDB().GetStory(reference);
    ASSERT_TRUE(story);
    EXPECT_EQ(cartsOf(*story), QStringList({cart("456"), cart("789"), cart("123"), "bad cart!"}));
    EXPECT_EQ(story->HDItems()->Item(1)->Title(), QStringLiteral("Cart 456"));
    EXPECT_EQ(story->HDItems()->Item(3)->Title(), QStringLiteral("Cart 123"));
    // The cart the store cannot look up keeps its place and number only.
    EXPECT_EQ(story->HDItems()->Item(4)->Title(), QString());
    EXPECT_FALSE(story->IsEdited());

    // Without a store every cart is still listed by its number, and the rest
    // of the story is read.
    newsDB().setPlayoutSysAudio(nullptr);
    const StoryPtr storeless = newsDB().GetStory(reference);
    EXPECT_EQ(cartsOf(*storeless), QStringList({cart("456"), cart("789"), cart("123"), "bad cart!"}));
    EXPECT_EQ(storeless->HDItems()->Item(1)->Title(), QString());
    EXPECT_EQ(storeless->Title(), QStringLiteral("Carts"));
    EXPECT_TRUE(storeless->FullStory());
}

TEST_P(StoryReaderTest, AttachmentsAreAppendedOnceInPositionOrder)
{
    const int32_t reference = insertStory({{"Title", "Pictures"}});
    addAttachment(reference, 5, "c.gif");
    addAttachment(reference, 1, "a.jpg");
    addAttachment(reference, 2, "O'Brien.doc");

    const StoryPtr story = newsDB().GetStory(reference);
    ASSERT_TRUE(story);
    const QStringList stored{"a.jpg", "O'Brien.doc", "c.gif"};
    EXPECT_EQ(attachmentsOf(*story), stored);
    // Read again without clearing: every name still once.
    EXPECT_TRUE(newsDB().ReadStoryAttachments(story.get()));
    EXPECT_EQ(attachmentsOf(*story), stored);
    // The story window's refresh.
    ASSERT_TRUE(db().exec(R"(DELETE FROM "StoryAttachments" WHERE "ImageFilename" = ?)", {"a.jpg"}));
    story->ClearAttachments();
    EXPECT_TRUE(newsDB().ReadStoryAttachments(story.get()));
    EXPECT_EQ(attachmentsOf(*story), QStringList({"O'Brien.doc", "c.gif"}));

    const StoryPtr unsaved = newsDB().GetNewStory();
    EXPECT_FALSE(newsDB().ReadStoryAttachments(unsaved.get()));
    EXPECT_FALSE(newsDB().ReadStoryAttachments(nullptr));
}

TEST_P(StoryReaderTest, DestinationRowsWithoutANumberAreNotAdded)
{
    const int32_t reference = insertStory({{"Title", "Sent"}});
    addDestination(reference, 0, 1, utc(1, 12));
    addDestination(reference, 4, 1, QVariant());
    const StoryPtr story = newsDB().GetStory(reference);
    ASSERT_TRUE(story);
    EXPECT_EQ(destinationsOf(*story), QStringList({"4|1|0.000000"}));
}

TEST_P(StoryReaderTest, LightReadTakesTheListColumnsOnly)
{
    put("Stories.HighlightWords", "fire");
    logOn("jsmith", 7);
    const int32_t first = insertStory({{"Title", "First"},
                                       {"Category", 300},
                                       {"Priority", 2},
                                       {"Flags", 1},
                                       {"HasHighlightWords", 0},
                                       {"Body", "fire"},
                                       {"Author", "Reporter"},
                                       {"Created", utc(1, 12)}});
    const int32_t second = insertStory({{"Title", "Second"}, {"LastModified", utc(2, 12)}});
    addCart(first, 1, "00123");
    addAttachment(first, 1, "a.jpg");
    addDestination(first, 5, 0, QVariant());

    const auto light = newsDB().GetStories(
        R"(SELECT "Reference", "Category", "Priority", "HasHighlightWords", "Flags", "Title", "Created",
                  "LastModified" FROM "Stories" WHERE "Reference" >= ? ORDER BY "Reference" DESC)",
        {first}, false);
    ASSERT_EQ(light.size(), 2);
    const cNewsStory &story = *light.at(1);
    EXPECT_EQ(light.at(0)->Reference(), second);
    EXPECT_EQ(story.Reference(), first);
    EXPECT_EQ(story.Title(), QStringLiteral("First"));
    EXPECT_EQ(story.Category(), 300);
    EXPECT_EQ(story.Priority(), 2);
    EXPECT_EQ(story.flags(), 1);
    EXPECT_DOUBLE_EQ(story.Created(), oleDate(QDate(2024, 3, 1), QTime(13, 0)));
    EXPECT_DOUBLE_EQ(light.at(0)->LastModified(), oleDate(QDate(2024, 3, 2), QTime(13, 0)));
    // Nothing of the full read: no body, no marking, no lists; the rest is
    // the new story's.
    EXPECT_EQ(story.Body(), QString());
    EXPECT_FALSE(story.HasHighlightWords());
    EXPECT_EQ(story.Author(), QStringLiteral("jsmith"));
    EXPECT_EQ(story.HDItems()->Count(), 0);
    EXPECT_EQ(story.NumberAttachments(), 0);
    EXPECT_EQ(story.NumberDestinations(), 0);
    EXPECT_FALSE(story.FullStory());
    EXPECT_FALSE(story.IsEdited());

    // Every column given, still light.
    const auto all = newsDB().GetStories(R"(SELECT * FROM "Stories" WHERE "Reference" = ?)", {first}, false);
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.at(0)->Body(), QString());
    EXPECT_FALSE(all.at(0)->FullStory());
}

TEST_P(StoryReaderTest, FullReadOfManyAndOfAQueryMissingColumns)
{
    const int32_t first = insertStory({{"Title", "First"}, {"Body", "one"}});
    const int32_t second = insertStory({{"Title", "Second"}, {"Body", "two"}});
    addAttachment(second, 1, "b.jpg");

    const auto stories =
        newsDB().GetStories(R"(SELECT * FROM "Stories" WHERE "Title" LIKE ? ORDER BY "Reference")", {"%"}, true);
    ASSERT_EQ(stories.size(), 2);
    EXPECT_EQ(stories.at(0)->Reference(), first);
    EXPECT_EQ(stories.at(1)->Body(), QStringLiteral("two"));
    EXPECT_EQ(attachmentsOf(*stories.at(1)), QStringList({"b.jpg"}));
    EXPECT_TRUE(stories.at(0)->FullStory());

    // A "full" read of a query that leaves columns out is not whole: the
    // save must not write the missing columns over the stored ones.
    const auto partial =
        newsDB().GetStories(R"(SELECT "Reference", "Title" FROM "Stories" WHERE "Reference" = ?)", {first}, true);
    ASSERT_EQ(partial.size(), 1);
    EXPECT_EQ(partial.at(0)->Title(), QStringLiteral("First"));
    EXPECT_FALSE(partial.at(0)->FullStory());

    EXPECT_TRUE(newsDB().GetStories(QString(), {}, true).isEmpty());
    EXPECT_TRUE(newsDB().GetStories("  ", {}, true).isEmpty());
    EXPECT_TRUE(newsDB().GetStories(R"(SELECT * FROM "Stories" WHERE "Reference" < 0)", {}, true).isEmpty());
}

TEST_P(StoryReaderTest, NothingToReadGivesNothing)
{
    const int32_t reference = insertStory({{"Title", "Here"}});
    EXPECT_FALSE(newsDB().GetStory(0));
    EXPECT_FALSE(newsDB().GetStory(-3));
    EXPECT_FALSE(newsDB().GetStory(reference + 100));
    // With no database named the row is never asked for.
    const auto unnamed = withoutDatabaseName();
    EXPECT_FALSE(unnamed->GetStory(reference));
    EXPECT_TRUE(unnamed->GetStories(R"(SELECT * FROM "Stories")", {}, true).isEmpty());
    newscore::cNewsDB closed;
    EXPECT_FALSE(closed.GetStory(reference));
    EXPECT_FALSE(closed.ReadStoryAttachments(newsDB().GetStory(reference).get()));
}

TEST_P(StoryReaderTest, FailedQueriesReachTheCaller)
{
    const int32_t reference = insertStory({{"Title", "Lost"}});
    EXPECT_THROW(newsDB().GetStories(R"(SELECT * FROM "NoSuchTable")", {}, false), newscore::EngineError);

    // A story whose attachments cannot be read is not handed out as whole.
    ASSERT_TRUE(db().exec(R"(DROP TABLE "StoryAttachments")")) << db().lastError().toStdString();
    EXPECT_THROW(newsDB().GetStory(reference), newscore::EngineError);
    EXPECT_THROW(newsDB().GetStories(R"(SELECT * FROM "Stories")", {}, true), newscore::EngineError);
    const StoryPtr light = newsDB().GetStories(R"(SELECT * FROM "Stories")", {}, false).value(0);
    ASSERT_TRUE(light);
    EXPECT_THROW(newsDB().ReadStoryAttachments(light.get()), newscore::EngineError);

    ASSERT_TRUE(db().exec(R"(DROP TABLE "Stories")")) << db().lastError().toStdString();
    EXPECT_THROW(newsDB().GetStory(reference), newscore::EngineError);
}

NEWSROOM_ON_BOTH_ENGINES(StoryReaderTest);
