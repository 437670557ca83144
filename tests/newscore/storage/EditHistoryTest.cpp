// The edit history and the change notices on both engines: what a row holds
// (moment in UTC, login name, computer, note), the filters of the listing,
// the notice rows and their text, the newest reference and item titles.

#include "NewsDBSettingsFixture.h"
#include "SystemDirectory.h"
#include "OleDates.h"

#include "newscore/EngineError.h"
#include "newscore/storage/ChangeNotices.h"

#include "database/Connection.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"

#include <QTemporaryDir>

using newscore::nitAdvert;
using newscore::nitAudio;
using newscore::nitBulletin;
using newscore::nitStory;

namespace {
using testsupport::oleDate;

// The OLE date of a wall-clock moment.

} // namespace

class EditHistoryTest : public NewsDBSettingsFixture {
protected:
    void SetUp() override
    {
        NewsDBSettingsFixture::SetUp();
        runOneHourEastOfUtc();
    }
    // Every row as "type|reference|UTC moment|login|computer|notes".
    QStringList history(std::optional<database::Query> rows)
    {
        QStringList seen;
        if (!rows)
            return {"<nothing>"};
        while (rows->next())
            seen << QStringList{rows->value("ItemType").toString(),
                                rows->value("ItemReference").toString(),
                                rows->dateValue("ActionDate").toUTC().toString("yyyy-MM-dd hh:mm:ss"),
                                rows->value("LoginName").toString(),
                                rows->value("ComputerName").toString(),
                                rows->value("Notes").toString()}
                        .join('|');
        return seen;
    }
};

TEST_P(EditHistoryTest, RowsCarryTheMomentInUtcTheLoginAndTheComputer)
{
    newscore::cNewsDB &db = newsDB();
    const QString computer = db.ComputerName();
    const QString systemUser = db.WindowsUserName();
    // Now (the clock: 14:07:09 UTC) and 14:05:09 local on 3 March, one hour ahead.
    ASSERT_TRUE(db.AddToEditHistory(nitStory, 1234, 0, "", "Story Saved"));
    ASSERT_TRUE(db.AddToEditHistory(nitStory, 1234, oleDate(QDate(2024, 3, 3), QTime(14, 5, 9)), "reporter",
                                    "Story moved to O'Brien's desk"));

    QTemporaryDir folder;
    QString error;
    auto directory = testsupport::openDirectoryAsSystem({folder.path(), QString(), "Directory"}, &error);
    ASSERT_TRUE(directory) << error.toStdString();
    auto user = directory->CreateUser("jsmith");
    ASSERT_TRUE(user && directory->SaveUser(*user));
    db.setCurrentUser(directory->User(user->UserNumber()));
    ASSERT_TRUE(db.AddToEditHistory(nitAudio, 77, 0, "", "Audio Saved"));
    ASSERT_TRUE(db.AddToEditHistory(nitStory, 1234, 0, "editor", "Story Deleted"));
    ASSERT_TRUE(db.AddToEditHistory(nitStory, 99, 0, "", "Story Saved"));

    const QString now = "2024-03-05 14:07:09";
    EXPECT_EQ(history(db.GetEditHistory(newscore::nitUnknown)),
              QStringList({"41|1234|" + now + "|" + systemUser + "|" + computer + "|Story Saved",
                           "41|1234|2024-03-03 13:05:09|reporter|" + computer + "|Story moved to O'Brien's desk",
                           "42|77|" + now + "|jsmith|" + computer + "|Audio Saved",
                           "41|1234|" + now + "|editor|" + computer + "|Story Deleted",
                           "41|99|" + now + "|jsmith|" + computer + "|Story Saved"}));
    EXPECT_EQ(history(db.GetEditHistory(nitStory, 1234)).size(), 3);
    EXPECT_EQ(history(db.GetEditHistory(nitStory, 0, "JSMITH")).size(), 1); // names compare as the database does
    EXPECT_EQ(history(db.GetEditHistory(newscore::nitUnknown, 0, "", computer)).size(), 5);
    // A filter that matches nothing gives an empty listing, not nothing.
    EXPECT_EQ(history(db.GetEditHistory(nitStory, 0, "nobody")), QStringList());

    // Without a database: false and nothing, no error.
    newscore::cNewsDB alone;
    EXPECT_FALSE(alone.AddToEditHistory(nitStory, 1, 0, "", "Story Saved"));
    EXPECT_FALSE(alone.GetEditHistory(nitStory).has_value());
    db.setCurrentUser(nullptr);
}

TEST_P(EditHistoryTest, ChangeNoticesAreUtcTextsInTheSettings)
{
    newscore::cNewsDB &db = newsDB();
    // 14:05:09.7 local, one hour ahead: the fraction is dropped.
    db.SetLastItemFiled(nitStory, oleDate(QDate(2024, 3, 3), QTime(14, 5, 9, 700)));
    EXPECT_TRUE(rows().contains("Stories.LastItemFiledXML=2024-03-03T13:05:09")) << rows().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(db.GetLastItemFiled(nitStory), oleDate(QDate(2024, 3, 3), QTime(14, 5, 9)));
    EXPECT_EQ(db.GetLastItemFiled(nitBulletin), 0);

    // 0 removes the notice; an advert has none; an unreadable one counts as none.
    db.SetLastItemFiled(nitStory, 0);
    EXPECT_FALSE(rows().join('\n').contains("Stories.LastItemFiledXML"));
    EXPECT_EQ(db.GetLastItemFiled(nitStory), 0);
    db.SetLastItemFiled(nitAdvert, oleDate(QDate(2024, 3, 3), QTime(14, 5, 9)));
    EXPECT_EQ(db.GetLastItemFiled(nitAdvert), 0);
    put("Audio.LastItemFiledXML", "yesterday");
    EXPECT_EQ(db.GetLastItemFiled(nitAudio), 0);
    EXPECT_EQ(rows(), QStringList({"Audio.LastItemFiledXML=yesterday"}));

    newscore::cNewsDB alone;
    EXPECT_EQ(alone.GetLastItemFiled(nitStory), 0);
    EXPECT_EQ(alone.GetLastItemReference(nitStory), 0);
    EXPECT_EQ(alone.GetItemTitle(nitStory, "1"), "");
}

// The stamps a story list reads after a fill, all in one statement, are what
// the notice and the newest reference read one by one: set, missing,
// unreadable, empty table and rows.
TEST_P(EditHistoryTest, ChangeStampsReadTogetherAsOneByOne)
{
    namespace CN = newscore::ChangeNotices;
    newscore::cNewsDB &db = newsDB();
    for (const CN::ChangeStamp &stamp : CN::ReadStamps(this->db())) {
        EXPECT_EQ(stamp.filed, 0);
        EXPECT_EQ(stamp.highest, 0);
    }

    db.SetLastItemFiled(nitStory, oleDate(QDate(2024, 3, 3), QTime(14, 5, 9)));
    put("Audio.LastItemFiledXML", "yesterday");
    for (const char *title : {"Six o'clock", "Seven o'clock"})
        ASSERT_TRUE(this->db().exec(R"(INSERT INTO "Bulletins" ("Title") VALUES (?))", {title}));
    ASSERT_TRUE(this->db().exec(R"(INSERT INTO "Stories" ("GUID") VALUES ('g1'))"));

    const std::array<CN::ChangeStamp, 3> stamps = CN::ReadStamps(this->db());
    EXPECT_DOUBLE_EQ(stamps[0].filed, oleDate(QDate(2024, 3, 3), QTime(14, 5, 9)));
    EXPECT_GE(stamps[0].highest, 1);
    EXPECT_EQ(stamps[1].filed, 0);
    EXPECT_EQ(stamps[1].highest, 0);
    EXPECT_EQ(stamps[2].filed, 0);
    EXPECT_GE(stamps[2].highest, 2);
    for (size_t i = 0; i < stamps.size(); ++i) {
        EXPECT_DOUBLE_EQ(stamps[i].filed, db.GetLastItemFiled(CN::kNoticeTypes[i])) << i;
        EXPECT_EQ(stamps[i].highest, db.GetLastItemReference(CN::kNoticeTypes[i])) << i;
    }
}

TEST_P(EditHistoryTest, NewestReferenceAndItemTitles)
{
    newscore::cNewsDB &db = newsDB();
    EXPECT_EQ(db.GetLastItemReference(nitBulletin), 0);
    for (const char *title : {"Six o'clock", "Seven o'clock", "Eight o'clock"})
        ASSERT_TRUE(this->db().exec(R"(INSERT INTO "Bulletins" ("Title") VALUES (?))", {title}));
    const int32_t newest = db.GetLastItemReference(nitBulletin);
    EXPECT_GE(newest, 3);
    ASSERT_TRUE(this->db().exec(R"(DELETE FROM "Bulletins" WHERE "Reference" = ?)", {newest}));
    EXPECT_EQ(db.GetLastItemReference(nitBulletin), newest - 1);
    EXPECT_EQ(db.GetLastItemReference(nitAdvert), 0);

    ASSERT_TRUE(this->db().exec(R"(INSERT INTO "Audio" ("Title", "HDReference") VALUES ('Fire in town', '12345'))"));
    ASSERT_TRUE(this->db().exec(R"(INSERT INTO "Audio" ("Title") VALUES ('No cart'))"));
    ASSERT_TRUE(this->db().exec(R"(INSERT INTO "Stories" ("GUID") VALUES ('g1'))"));
    const QString audio = QString::number(db.GetLastItemReference(nitAudio));
    const QString firstAudio = QString::number(audio.toInt() - 1);
    const QString story = QString::number(db.GetLastItemReference(nitStory));
    EXPECT_EQ(db.GetItemTitle(nitAudio, firstAudio), "Fire in town");
    EXPECT_EQ(db.GetItemTitle(nitAudio, firstAudio, true), "12345:Fire in town");
    EXPECT_EQ(db.GetItemTitle(nitAudio, audio, true), ":No cart");
    EXPECT_EQ(db.GetItemTitle(nitBulletin, QString::number(newest - 1)), "Seven o'clock");
    EXPECT_EQ(db.GetItemTitle(nitStory, story, true), ""); // a Null title
    EXPECT_EQ(db.GetItemTitle(nitStory, "99999"), "");
    EXPECT_EQ(db.GetItemTitle(nitAdvert, "1"), "");
    EXPECT_THROW(db.GetItemTitle(nitStory, "12a"), newscore::EngineError);
}

NEWSROOM_ON_BOTH_ENGINES(EditHistoryTest);
