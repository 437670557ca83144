// Item locks on both engines: a bulletin's own lock set, cleared and tested,
// seen by another workstation; no other item type answers locked; failures.

#include "NewsDBSettingsFixture.h"

#include "newscore/EngineError.h"

#include "database/Connection.h"

using newscore::nitBulletin;
using newscore::nitStory;

class ItemLocksTest : public NewsDBSettingsFixture {
protected:
    // A new bulletin; its Locked column as given (NULL when empty).
    int32_t bulletin(const QVariant &locked = {})
    {
        database::Query added = db().query(
            R"(INSERT INTO "Bulletins" ("Title", "Locked") VALUES ('Six o''clock', ?) RETURNING "Reference")",
            {locked.isValid() ? locked : QVariant(QMetaType(QMetaType::Int))});
        EXPECT_TRUE(added.isOk() && added.next()) << added.error().toStdString();
        return added.value(0).toInt();
    }
    QString lockColumn(int32_t reference)
    {
        return column(R"(SELECT "Locked" FROM "Bulletins" WHERE "Reference" = ?)", {reference}).join(',');
    }
};

TEST_P(ItemLocksTest, ABulletinLockIsSetClearedAndSeenByEveryWorkstation)
{
    newscore::cNewsDB &db = newsDB();
    const int32_t nullLock = bulletin();
    const int32_t reference = bulletin(0);
    const int32_t missing = reference + 100;
    EXPECT_FALSE(db.IsNewsItemLocked(nitBulletin, nullLock));
    EXPECT_FALSE(db.IsNewsItemLocked(nitBulletin, reference));

    EXPECT_TRUE(db.SetBulletinLock(reference, true));
    EXPECT_TRUE(db.SetBulletinLock(reference, true)); // already locked: still true
    EXPECT_EQ(lockColumn(reference), "1");
    EXPECT_TRUE(db.IsNewsItemLocked(nitBulletin, reference));
    auto other = otherWorkstation();
    EXPECT_TRUE(other->IsNewsItemLocked(nitBulletin, reference));

    // Only a bulletin has a lock of its own: a story with the same reference,
    // or whose flags hold the lock bit, is not locked here.
    ASSERT_TRUE(this->db().exec(R"(INSERT INTO "Stories" ("GUID", "Flags") VALUES ('g1', ?))", {newscore::sfLocked}));
    const QString story = column(R"(SELECT "Reference" FROM "Stories")").value(0);
    EXPECT_FALSE(db.IsNewsItemLocked(nitStory, story.toInt()));
    EXPECT_FALSE(db.IsNewsItemLocked(nitStory, reference));

    EXPECT_FALSE(db.SetBulletinLock(missing, true));
    EXPECT_FALSE(db.IsNewsItemLocked(nitBulletin, missing));

    EXPECT_TRUE(other->SetBulletinLock(reference, false));
    EXPECT_EQ(lockColumn(reference), "0");
    EXPECT_FALSE(db.IsNewsItemLocked(nitBulletin, reference));
    EXPECT_EQ(lockColumn(nullLock), "<null>");
    EXPECT_TRUE(messages().isEmpty());

    newscore::cNewsDB alone;
    EXPECT_FALSE(alone.SetBulletinLock(reference, true));
    EXPECT_FALSE(alone.IsNewsItemLocked(nitBulletin, reference));
}

TEST_P(ItemLocksTest, ADroppedConnectionIsReportedOrRaised)
{
    const int32_t reference = bulletin(0);
    auto other = otherWorkstation();
    other->ADOConnection()->close();
    for (const bool silent : {false, true}) {
        m_answerer->clear();
        other->setSilentMode(silent);
        EXPECT_FALSE(other->SetBulletinLock(reference, true));
        const QStringList expected =
            silent ? QStringList()
                   : QStringList(1, "There was a problem Locking Bulletin reference " + QString::number(reference) +
                                        " and the error's description "
                                        "was reported as : \n\n\"The database connection is closed\"");
        EXPECT_EQ(messages(), expected);
    }
    EXPECT_THROW(other->IsNewsItemLocked(nitBulletin, reference), newscore::EngineError);
    EXPECT_FALSE(other->IsNewsItemLocked(nitStory, reference)); // no query for other types
    EXPECT_EQ(lockColumn(reference), "0");
}

NEWSROOM_ON_BOTH_ENGINES(ItemLocksTest);
