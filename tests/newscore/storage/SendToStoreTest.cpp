// The send-to locations on both engines: a save replaces the whole list and
// numbers it in list order, reads hand out every field as stored, lookups by
// Reference and by Description, and a failed save leaves table and objects
// as they were.

#include "NewsDBSettingsFixture.h"

#include "newscore/items/cSendTo.h"

#include "database/Connection.h"

using newscore::cSendTo;
using Locations = newscore::cNewsDB::SendToLocations;

namespace {

std::shared_ptr<cSendTo> location(const QString &description, newscore::enNewsItemType type,
                                  newscore::enSendToFileType fileType = newscore::sftAudioTransportFile)
{
    auto made = std::make_shared<cSendTo>();
    made->setDescription(description);
    made->setItemType(type);
    made->setFileType(fileType);
    return made;
}

// Every field of a location, Reference first.
QString fields(const std::shared_ptr<cSendTo> &l)
{
    if (!l)
        return QStringLiteral("<none>");
    return QStringList{QString::number(l->Reference()),
                       l->Description(),
                       QString::number(l->ItemType()),
                       QString::number(l->FileType()),
                       l->FormatString(),
                       l->Filepath(),
                       l->FilenamePrefix(),
                       l->FilenameFormat(),
                       l->FilenameSuffix()}
        .join('|');
}

QStringList fields(const Locations &list)
{
    QStringList all;
    for (const auto &l : list)
        all << fields(l);
    return all;
}

} // namespace

class SendToStoreTest : public NewsDBSettingsFixture {
protected:
    QStringList stored()
    {
        return column(R"(SELECT CAST("Reference" AS TEXT) || '|' || "Description" FROM "SendTo" ORDER BY "Reference")");
    }
    // A trigger that makes the database refuse to delete rows of [SendTo], or
    // to insert one described "Broken".
    void refuse(const QString &event)
    {
        const bool deleting = event == "DELETE";
        if (isServer()) {
            ASSERT_TRUE(db().exec(R"(CREATE OR REPLACE FUNCTION refuse_send_to() RETURNS trigger LANGUAGE plpgsql AS $$
                BEGIN
                    IF TG_OP = 'DELETE' THEN RAISE EXCEPTION 'refused by the test'; END IF;
                    IF NEW."Description" = 'Broken' THEN RAISE EXCEPTION 'refused by the test'; END IF;
                    RETURN NEW;
                END $$)"))
                << db().lastError().toStdString();
            ASSERT_TRUE(db().exec(QStringLiteral(R"(CREATE TRIGGER "Refuse" BEFORE %1 ON "SendTo" FOR EACH ROW )"
                                                 "EXECUTE FUNCTION refuse_send_to()")
                                      .arg(event)))
                << db().lastError().toStdString();
        } else {
            const QString when = deleting ? QString() : QStringLiteral(R"(WHEN NEW."Description" = 'Broken')");
            ASSERT_TRUE(db().exec(QStringLiteral(R"(CREATE TRIGGER "Refuse" BEFORE %1 ON "SendTo" %2 )"
                                                 "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
                                      .arg(event, when)))
                << db().lastError().toStdString();
        }
    }
    void allow()
    {
        ASSERT_TRUE(db().exec(isServer() ? R"(DROP TRIGGER "Refuse" ON "SendTo")" : R"(DROP TRIGGER "Refuse")"));
    }
};

TEST_P(SendToStoreTest, SavedLocationsReadBackWholeInDescriptionOrder)
{
    newscore::cNewsDB &db = newsDB();
    EXPECT_TRUE(db.GetSendToLocations().isEmpty());
    EXPECT_EQ(db.GetSendToLocation(1), nullptr);
    EXPECT_EQ(db.GetSendToLocationByDescription("Playout"), nullptr);

    auto playout = location("Playout", newscore::nitAudio, newscore::sftAudioFile);
    playout->setFormatString("type=4;rate=44100;channels=2;kbps=128");
    playout->setFilepath("/srv/playout/in");
    playout->setFilenamePrefix("");
    playout->setFilenameFormat("<CARTNUMBER>-<TITLE>");
    playout->setFilenameSuffix("");
    auto web = location("O'Brien's web desk", newscore::nitStory);
    const QString longName = QString(300, QChar(u'é'));
    auto archive = location(longName, newscore::nitAudio); // every other field initial
    const Locations saved{playout, web, nullptr, archive};
    ASSERT_TRUE(db.SaveSendToLocations(saved));

    // New numbers in list order, carried by the objects passed in.
    EXPECT_GT(playout->Reference(), 0);
    EXPECT_LT(playout->Reference(), web->Reference());
    EXPECT_LT(web->Reference(), archive->Reference());
    const QString cut = longName.left(254);
    EXPECT_EQ(fields(db.GetSendToLocations()), QStringList({fields(web), fields(playout),
                                                            QString::number(archive->Reference()) + "|" + cut +
                                                                "|42|1||~/Send-To|Audio |<TITLE>| Export"}));
    EXPECT_EQ(fields(db.GetSendToLocations(newscore::nitAudio)),
              QStringList({fields(playout), fields(db.GetSendToLocation(archive->Reference()))}));
    EXPECT_TRUE(db.GetSendToLocations(newscore::nitBulletin).isEmpty());

    // Lookups: by Reference, by Description with a quote, in any letter case,
    // and a description longer than the column finds what the save kept.
    EXPECT_EQ(fields(db.GetSendToLocation(playout->Reference())), fields(playout));
    EXPECT_EQ(db.GetSendToLocation(archive->Reference() + 100), nullptr);
    EXPECT_EQ(fields(db.GetSendToLocationByDescription("o'brien's WEB DESK")), fields(web));
    EXPECT_EQ(db.GetSendToLocationByDescription(longName)->Reference(), archive->Reference());
    EXPECT_EQ(db.GetSendToLocationByDescription("Brien"), nullptr);

    // Another workstation sees the list; a second save renumbers it all.
    auto other = otherWorkstation();
    EXPECT_EQ(other->GetSendToLocations().size(), 3);
    const int32_t before = archive->Reference();
    ASSERT_TRUE(other->SaveSendToLocations(other->GetSendToLocations()));
    EXPECT_EQ(db.GetSendToLocation(before), nullptr);
    EXPECT_EQ(db.GetSendToLocationByDescription(cut)->FilenameSuffix(), " Export");

    // An empty list empties the table.
    ASSERT_TRUE(db.SaveSendToLocations({}));
    EXPECT_EQ(stored(), QStringList());
    EXPECT_TRUE(messages().isEmpty());

    // Without an open database: nothing read, nothing saved.
    newscore::cNewsDB alone;
    EXPECT_FALSE(alone.SaveSendToLocations(saved));
    EXPECT_TRUE(alone.GetSendToLocations().isEmpty());
    db.BindOpenDatabase(connection(), nullptr);
    EXPECT_FALSE(db.SaveSendToLocations(saved));
    EXPECT_EQ(db.GetSendToLocation(playout->Reference()), nullptr);
    EXPECT_EQ(stored(), QStringList());
}

TEST_P(SendToStoreTest, NullColumnsReadAsEmptyTextAndZero)
{
    ASSERT_TRUE(db().exec(R"(INSERT INTO "SendTo" ("Description", "ItemType", "FileType") VALUES ('Bare', 41, 0))"));
    const auto bare = newsDB().GetSendToLocationByDescription("bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(fields(bare).section('|', 1), "Bare|41|0|||||");
}

TEST_P(SendToStoreTest, AFailedSaveLeavesTableAndObjectsAsTheyWere)
{
    newscore::cNewsDB &db = newsDB();
    auto kept = location("Kept", newscore::nitAudio);
    ASSERT_TRUE(db.SaveSendToLocations({kept}));
    const QStringList before = stored();
    const int32_t keptReference = kept->Reference();

    struct Case {
        const char *event;
        const char *action;
    };
    const Case cases[] = {
        {"INSERT", "saving the Send-To Location 'Broken' to the database"},
        {"DELETE", "removing all the existing Send To Locations from the Database"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.event);
        m_answerer->clear();
        refuse(c.event);
        auto fresh = location("First", newscore::nitAudio);
        const Locations list{kept, fresh, location("Broken", newscore::nitAudio), location("Last", newscore::nitStory)};
        EXPECT_FALSE(db.SaveSendToLocations(list));
        allow();

        EXPECT_EQ(stored(), before);
        EXPECT_EQ(kept->Reference(), keptReference);
        EXPECT_EQ(fresh->Reference(), 0);
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("There was a problem ") + c.action))
            << messages()[0].toStdString();
        EXPECT_TRUE(messages()[0].contains("refused by the test")) << messages()[0].toStdString();
    }

    // No transaction was left open: both workstations save again.
    EXPECT_FALSE(connection()->inTransaction());
    ASSERT_TRUE(db.SaveSendToLocations({kept, location("First", newscore::nitAudio)}));
    auto other = otherWorkstation();
    ASSERT_TRUE(other->SaveSendToLocations(other->GetSendToLocations()));
    // Numbered in the order of the list it read, which is by description.
    EXPECT_EQ(column(R"(SELECT "Description" FROM "SendTo" ORDER BY "Reference")"), QStringList({"First", "Kept"}));
}

NEWSROOM_ON_BOTH_ENGINES(SendToStoreTest);
