// The news database object holds the rights itself, on both engines: every
// write a right guards, made for a person with the right, a person without
// it and the system; and a bulletin another workstation has locked, which
// nobody else saves over or deletes.

#include "NewsDBSettingsFixture.h"
#include "SystemDirectory.h"

#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/items/cSendTo.h"
#include "newscore/items/cTwitterRSSFeed.h"
#include "newscore/rights/WriteGuard.h"

#include "directory/Caller.h"
#include "directory/DirectoryTree.h"
#include "directory/DirectoryUser.h"

#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <functional>
#include <optional>

using directory::Caller;
using newscore::GuardedWrite;

namespace {

// What one write is handed: fresh stored items, made by the system.
struct Items {
    std::shared_ptr<newscore::cNewsStory> story;
    std::shared_ptr<newscore::cNewsAudio> audio;
    std::shared_ptr<newscore::cNewsBulletin> bulletin;
    QString attachment; // a file to attach
    int16_t otherStoryCategory = 0;
    int16_t otherAudioCategory = 0;
    int16_t otherBulletinCategory = 0;
    int16_t otherPriority = 0;
};

struct GuardedCase {
    const char *name;
    std::function<bool(newscore::cNewsDB &, Items &)> write;
    GuardedWrite refusal; // whose words a person without rights is shown
};

} // namespace

class EngineRights : public NewsDBSettingsFixture {
protected:
    void SetUp() override
    {
        NewsDBSettingsFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(newsDB().ReadDatabaseSettings());
        QString error;
        m_directory = testsupport::openDirectoryAsSystem({m_folder.path(), QString(), "Directory"}, &error);
        ASSERT_TRUE(m_directory) << error.toStdString();
        m_editor = user("editor", true, true);
        m_nobody = user("nobody", false, false);
        m_writer = user("writer", true, false);
    }

    std::shared_ptr<directory::DirectoryUser> user(const QString &name, bool edit, bool create)
    {
        auto made = m_directory->CreateUser(name);
        EXPECT_TRUE(made) << m_directory->LastError().toStdString();
        auto &r = made->Rights();
        r.setEditStories(edit);
        r.setEditBulletins(edit);
        r.setAudioRights(edit ? 1 : 0);
        r.setNewsAdministration(edit);
        r.setCreateStories(create);
        r.setCreateBulletins(create);
        EXPECT_TRUE(m_directory->SaveUser(*made)) << m_directory->LastError().toStdString();
        return m_directory->User(made->UserNumber());
    }

    // Fresh stored items for one write, made as the system in tables
    // emptied first, so what is compared stays small.
    Items items()
    {
        for (const char *table : kTables)
            EXPECT_TRUE(db().exec(QStringLiteral(R"(DELETE FROM "%1")").arg(table)));
        newsDB().setCaller(Caller::System());
        Items made;
        made.story = newsDB().GetNewStory();
        made.story->setTitle("Harbour fire");
        made.story->setBody("<p>Crews were called at ten.</p>");
        EXPECT_TRUE(newsDB().SaveStory(made.story));
        made.audio = newsDB().GetNewAudio();
        made.audio->setTitle("Clip");
        made.audio->setHDReference(QString::number(5000 + ++m_carts));
        EXPECT_TRUE(newsDB().SaveAudio(made.audio, false));
        made.bulletin = newsDB().GetNewBulletin();
        made.bulletin->setTitle(QStringLiteral("Six o'clock %1").arg(m_carts));
        EXPECT_TRUE(newsDB().SaveBulletin(made.bulletin));
        made.attachment = m_folder.filePath(QStringLiteral("map%1.jpg").arg(m_carts));
        QFile file(made.attachment);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write("map") == 3);
        made.otherStoryCategory = otherThan(newsDB().StoryCategories(), made.story->Category());
        made.otherAudioCategory = otherThan(newsDB().AudioCategories(), made.audio->Category());
        made.otherBulletinCategory = otherThan(newsDB().BulletinCategories(), made.bulletin->Category());
        made.otherPriority = otherThan(newsDB().StoryPriorities(), made.story->Priority());
        return made;
    }

    // A number of the tree's first level other than `number`.
    static int16_t otherThan(const directory::DirectoryTree::Ptr &tree, int16_t number)
    {
        for (int16_t i = 1; i <= tree->Count(); ++i)
            if (tree->Item(i)->ItemNumber() != number)
                return tree->Item(i)->ItemNumber();
        ADD_FAILURE() << "the tree has no other item";
        return number;
    }

    // The tables the writes could change.
    static constexpr const char *kTables[] = {"Stories",  "StoriesAudio",    "StoryAttachments", "Audio",
                                              "Bulletins", "BulletinItems",  "SendTo",           "TwitterRSSFeeds",
                                              "EditHistory", "Settings"};

    // Everything in them.
    QStringList everything()
    {
        QStringList all;
        for (const char *table : kTables) {
            database::Query q = db().query(QStringLiteral(R"(SELECT * FROM "%1" ORDER BY 1)").arg(table));
            EXPECT_TRUE(q.isOk()) << q.error().toStdString();
            while (q.next()) {
                QStringList fields{QString::fromLatin1(table)};
                for (int i = 0; i < q.record().count(); ++i)
                    fields << q.value(i).toString();
                all << fields.join('|');
            }
        }
        return all;
    }

    QTemporaryDir m_folder;
    std::shared_ptr<directory::Directory> m_directory;
    std::shared_ptr<directory::DirectoryUser> m_editor, m_nobody, m_writer;
    int m_carts = 0;
};

TEST_P(EngineRights, EachGuardedWriteIsMadeOnlyForWhoMayMakeIt)
{
    using newscore::cNewsDB;
    const QList<GuardedCase> cases = {
        {"save a story",
         [](cNewsDB &db, Items &i) {
             i.story->setTitle("Harbour fire spreads");
             return db.SaveStory(i.story);
         },
         GuardedWrite::SaveStory},
        {"save a story checked for colleagues",
         [](cNewsDB &db, Items &i) {
             i.story->setTitle("Harbour fire spreads");
             newscore::SaveConflict conflict;
             return db.SaveStoryChecked(i.story, conflict);
         },
         GuardedWrite::SaveStory},
        {"save a new story",
         [](cNewsDB &db, Items &) {
             auto story = db.GetNewStory();
             story->setTitle("New");
             return db.SaveStory(story);
         },
         GuardedWrite::SaveStory},
        {"delete a story", [](cNewsDB &db, Items &i) { return db.DeleteStory(i.story->Reference(), true, false); },
         GuardedWrite::DeleteStory},
        {"change a story's priority",
         [](cNewsDB &db, Items &i) { return db.ChangeStoryPriority(i.story->Reference(), i.otherPriority); },
         GuardedWrite::StoryPriority},
        {"move a story",
         [](cNewsDB &db, Items &i) {
             return db.MoveItemToCategory(newscore::nitStory, i.story->Reference(), i.otherStoryCategory);
         },
         GuardedWrite::MoveStory},
        {"attach a file to a story",
         [](cNewsDB &db, Items &i) { return db.AddAttachmentToStory(i.story.get(), i.attachment); },
         GuardedWrite::StoryAttachments},
        {"save an audio item",
         [](cNewsDB &db, Items &i) {
             i.audio->setTitle("Clip, cut");
             return db.SaveAudio(i.audio, false);
         },
         GuardedWrite::SaveAudio},
        {"save a new audio item",
         [](cNewsDB &db, Items &i) {
             auto audio = db.GetNewAudio();
             audio->setTitle("Another clip");
             audio->setHDReference(i.audio->HDReference() + "9");
             return db.SaveAudio(audio, false);
         },
         GuardedWrite::NewAudio},
        {"delete an audio item",
         [](cNewsDB &db, Items &i) { return db.DeleteAudio(i.audio->Reference(), false, false, false); },
         GuardedWrite::DeleteAudio},
        {"move an audio item",
         [](cNewsDB &db, Items &i) {
             return db.MoveItemToCategory(newscore::nitAudio, i.audio->Reference(), i.otherAudioCategory);
         },
         GuardedWrite::MoveAudio},
        {"save a bulletin",
         [](cNewsDB &db, Items &i) {
             i.bulletin->setTitle(i.bulletin->Title() + " late");
             return db.SaveBulletin(i.bulletin);
         },
         GuardedWrite::SaveBulletin},
        {"save a new bulletin",
         [](cNewsDB &db, Items &) {
             auto bulletin = db.GetNewBulletin();
             bulletin->setTitle("Breakfast");
             return db.SaveBulletin(bulletin);
         },
         GuardedWrite::NewBulletin},
        {"delete a bulletin", [](cNewsDB &db, Items &i) { return db.DeleteBulletin(i.bulletin->Reference()); },
         GuardedWrite::DeleteBulletin},
        {"lock a bulletin", [](cNewsDB &db, Items &i) { return db.SetBulletinLock(i.bulletin->Reference(), true); },
         GuardedWrite::LockBulletin},
        {"move a bulletin",
         [](cNewsDB &db, Items &i) {
             return db.MoveItemToCategory(newscore::nitBulletin, i.bulletin->Reference(), i.otherBulletinCategory);
         },
         GuardedWrite::MoveBulletin},
        {"save the database settings",
         [](cNewsDB &db, Items &) {
             db.Settings()->setReadWordsPerMinute(int16_t(db.Settings()->ReadWordsPerMinute() + 7));
             return db.Settings()->SaveSettings(true);
         },
         GuardedWrite::DatabaseSettings},
        {"save the send-to locations",
         [](cNewsDB &db, Items &) {
             auto location = std::make_shared<newscore::cSendTo>();
             location->setDescription("Playout drop");
             location->setItemType(newscore::nitAudio);
             return db.SaveSendToLocations({location});
         },
         GuardedWrite::DatabaseSettings},
        {"save a feed subscription",
         [](cNewsDB &db, Items &) {
             newscore::cTwitterRSSFeed feed;
             feed.FeedType = newscore::enRSS;
             feed.source = "news.example.com/rss";
             return db.SaveFeedSettings(feed);
         },
         GuardedWrite::DatabaseSettings},
    };
    const struct {
        const char *who;
        std::function<Caller()> caller;
        bool allowed;
    } callers[] = {
        {"a person without it", [this] { return Caller::Person(m_nobody); }, false},
        {"nobody logged on", [] { return Caller::Person(nullptr); }, false},
        {"a person with the right", [this] { return Caller::Person(m_editor); }, true},
        {"the system", [] { return Caller::System(); }, true},
    };
    for (const GuardedCase &c : cases) {
        // The refusals change nothing, so they share one set of items; each
        // write that is made gets fresh ones.
        std::optional<Items> made;
        for (const auto &caller : callers) {
            SCOPED_TRACE(std::string(c.name) + ", " + caller.who);
            if (!made)
                made = items();
            const QStringList before = everything();
            m_answerer->clear();
            newsDB().setCaller(caller.caller());
            EXPECT_EQ(c.write(newsDB(), *made), caller.allowed);
            if (caller.allowed) {
                made.reset();
                EXPECT_NE(everything(), before);
                EXPECT_TRUE(messages().isEmpty()) << messages().join(" / ").toStdString();
            } else {
                EXPECT_EQ(everything(), before);
                EXPECT_EQ(messages(), QStringList{newscore::WriteGuard::RefusalMessage(c.refusal)});
            }
        }
    }
}

TEST_P(EngineRights, ANewRowNeedsTheRightToCreateOnTopOfTheRightToEdit)
{
    Items made = items();
    newsDB().setCaller(Caller::Person(m_writer));
    const QStringList before = everything();
    m_answerer->clear();

    auto story = newsDB().GetNewStory();
    story->setTitle("New");
    EXPECT_FALSE(newsDB().SaveStory(story));
    auto bulletin = newsDB().GetNewBulletin();
    bulletin->setTitle("Breakfast");
    EXPECT_FALSE(newsDB().SaveBulletin(bulletin));
    // A row another workstation deleted would come back as a new one.
    newsDB().setCaller(Caller::System());
    ASSERT_TRUE(newsDB().DeleteStory(made.story->Reference(), true, false));
    ASSERT_TRUE(newsDB().DeleteBulletin(made.bulletin->Reference()));
    const QStringList afterDeletion = everything();
    newsDB().setCaller(Caller::Person(m_writer));
    EXPECT_FALSE(newsDB().SaveStory(made.story));
    EXPECT_FALSE(newsDB().SaveBulletin(made.bulletin));
    EXPECT_EQ(everything(), afterDeletion);
    EXPECT_NE(afterDeletion, before);
    using newscore::WriteGuard::RefusalMessage;
    const Caller writer = Caller::Person(m_writer);
    EXPECT_EQ(messages(), QStringList({RefusalMessage(writer, GuardedWrite::NewStory),
                                       RefusalMessage(writer, GuardedWrite::NewBulletin),
                                       RefusalMessage(writer, GuardedWrite::NewStory),
                                       RefusalMessage(writer, GuardedWrite::NewBulletin)}));
    EXPECT_EQ(RefusalMessage(writer, GuardedWrite::NewBulletin),
              "You have not been given the correct security permissions to create new bulletins");

    // Silent mode traces the refusal and shows nothing.
    m_answerer->clear();
    newsDB().setSilentMode(true);
    EXPECT_FALSE(newsDB().SaveStory(story));
    EXPECT_TRUE(messages().isEmpty());
}

// A bulletin is the bulletin rights' to change: the story right alone, which
// the bulletin editor has always asked for, no longer saves over one.
TEST_P(EngineRights, ABulletinIsSavedOnlyWithTheStoryRightAndTheBulletinRight)
{
    const QString stories = "You have not been given the correct security permissions to edit/save Stories";
    const QString bulletins = "You have not been given the correct security permissions to edit/save Bulletins";
    const QString create = "You have not been given the correct security permissions to create new bulletins";
    const struct {
        const char *who;
        bool editStories, editBulletins, createBulletins;
        QString stored, fresh; // the warning for a stored and a new bulletin; empty: saved
    } rows[] = {
        {"the story rights only", true, false, false, bulletins, create},
        {"the story right and Edit Bulletins", true, true, false, {}, create},
        {"the story right and Create Bulletins", true, false, true, bulletins, {}},
        {"every bulletin right", true, true, true, {}, {}},
        {"the bulletin rights without the story right", false, true, true, stories, stories},
    };
    int people = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.who);
        auto person = m_directory->CreateUser(QStringLiteral("journalist%1").arg(++people));
        ASSERT_TRUE(person);
        auto &r = person->Rights();
        r.setEditStories(row.editStories);
        r.setCreateStories(true);
        r.setEditBulletins(row.editBulletins);
        r.setCreateBulletins(row.createBulletins);
        ASSERT_TRUE(m_directory->SaveUser(*person)) << m_directory->LastError().toStdString();
        Items made = items();
        newsDB().setCaller(Caller::Person(m_directory->User(person->UserNumber())));

        const QStringList before = everything();
        m_answerer->clear();
        made.bulletin->AppendItem(made.story);
        EXPECT_EQ(newsDB().SaveBulletin(made.bulletin), row.stored.isEmpty());
        EXPECT_EQ(messages(), row.stored.isEmpty() ? QStringList() : QStringList{row.stored});
        EXPECT_EQ(everything() == before, !row.stored.isEmpty());

        m_answerer->clear();
        auto fresh = newsDB().GetNewBulletin();
        fresh->setTitle("Breakfast");
        EXPECT_EQ(newsDB().SaveBulletin(fresh), row.fresh.isEmpty());
        EXPECT_EQ(messages(), row.fresh.isEmpty() ? QStringList() : QStringList{row.fresh});
    }
}

TEST_P(EngineRights, ALockedBulletinIsSavedOverAndDeletedOnlyByWhoHoldsTheLock)
{
    Items made = items();
    const int32_t reference = made.bulletin->Reference();
    // Another workstation, with the same rights, holds the lock.
    auto other = otherWorkstation();
    other->setCaller(Caller::Person(m_editor));
    ASSERT_TRUE(other->SetBulletinLock(reference, true));

    newsDB().setCaller(Caller::Person(m_editor));
    const QStringList before = everything();
    m_answerer->clear();
    made.bulletin->setTitle("Six o'clock, changed");
    EXPECT_FALSE(newsDB().SaveBulletin(made.bulletin));
    EXPECT_FALSE(newsDB().DeleteBulletin(reference));
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(messages(), QStringList({"This Bulletin is Locked so cannot be overwritten",
                                       "This Bulletin is Locked so cannot be deleted"}));
    // The bulletin is untouched, still locked.
    EXPECT_TRUE(newsDB().IsNewsItemLocked(newscore::nitBulletin, reference));
    EXPECT_EQ(newsDB().GetBulletin(reference)->Title(), QStringLiteral("Six o'clock 1"));

    // Its holder saves over it, and so does the system's work on a third.
    auto held = other->GetBulletin(reference);
    held->setTitle("Six o'clock, by the holder");
    EXPECT_TRUE(other->SaveBulletin(held));
    EXPECT_EQ(newsDB().GetBulletin(reference)->Title(), QStringLiteral("Six o'clock, by the holder"));
    auto tool = otherWorkstation();
    auto byTool = tool->GetBulletin(reference);
    byTool->setTitle("Six o'clock, by a tool");
    EXPECT_TRUE(tool->SaveBulletin(byTool));
    EXPECT_TRUE(messages().size() == 2);
    // Once its holder lets it go, anyone with the right may.
    ASSERT_TRUE(other->SetBulletinLock(reference, false));
    EXPECT_TRUE(newsDB().DeleteBulletin(reference));
    EXPECT_FALSE(newsDB().GetBulletin(reference));
}

NEWSROOM_ON_BOTH_ENGINES(EngineRights);
