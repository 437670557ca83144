// Bulletins on both engines: a running order of every kind of item saved and
// read back, what a save decides and stamps, stored rows with missing values,
// the list rows, failed saves that change nothing, deletion and title checks.

#include "EditedRecorder.h"
#include "OleDates.h"
#include "NewsDBSettingsFixture.h"

#include "newscore/EngineError.h"
#include "newscore/items/cNewsAdvert.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"

#include "database/Connection.h"

#include <QSqlRecord>

using newscore::cNewsAdvert;
using newscore::cNewsAudio;
using newscore::cNewsBulletin;
using newscore::cNewsStory;
using newscore::nitBulletin;
using BulletinPtr = std::shared_ptr<cNewsBulletin>;

namespace {
using testsupport::oleDate;
using testsupport::oleDateText;

// One item of a running order: "type:reference:locked" and what the kind adds.
QString describe(const std::shared_ptr<newscore::iNewsItem> &item)
{
    // An empty place in a running order is allowed, as setNewsItem with a null item shows, so it
    // gets a text of its own.
    if (!item)
        return QStringLiteral("<empty>");
    // qobject_cast gives null for an item of another class, so the first match decides what is
    // added. A locked placeholder story with the amendment "Live" gives "41:0:1::Live", its title
    // being empty; a break gives "4:0:0:600:30".
    QString text = QStringLiteral("%1:%2:%3").arg(item->ItemType()).arg(item->Reference()).arg(item->Locked());
    if (const auto *story = qobject_cast<cNewsStory *>(item.get()))
        text += ":" + story->Title() + ":" + story->BulletinAmends();
    else if (const auto *audio = qobject_cast<cNewsAudio *>(item.get()))
        text += ":" + audio->Title();
    else if (const auto *advert = qobject_cast<cNewsAdvert *>(item.get()))
        text += QStringLiteral(":%1:%2").arg(advert->ReferenceTime()).arg(advert->AudioDuration());
    return text;
}

// Every member of a bulletin, its running order and its edited flag.
QStringList describe(const BulletinPtr &b)
{
    // A missing bulletin gives one line, so a comparison with an expected running order fails in
    // plain text.
    if (!b)
        return {"<none>"};
    // The first line joins the bulletin's own members, the following lines hold one item each.
    // Tests cut fields out by position, counted from 0: 2 is the title, 4 the time and 8 the
    // creation date. A new member belongs where it does not move these.
    QStringList lines{
        QStringList{QString::number(b->Reference()), QString::number(b->Category()), b->Title(),
                    QString::number(b->BulletinType()), QString::number(b->BulletinTime()), b->RecordHDReference(),
                    QString::number(b->MaxRecordingLength()), b->PostRecordingTasks(), oleDateText(b->Created()),
                    oleDateText(b->LastModified()), QString::number(b->ImportAdverts()), b->StationDatabase(),
                    b->PadList(), QString::number(b->PadPauses()), QString::number(b->UsedCount()), b->UsedHistory(),
                    QString::number(b->Locked()), QString::number(b->Length()), b->IsEdited() ? "edited" : "not edited"}
            .join('|')};
    // Places are counted from 1 and run up to and including NumberItems.
    for (int16_t i = 1; i <= b->NumberItems(); ++i)
        lines << describe(b->NewsItem(i));
    return lines;
}

// Makes a break that exists only inside a running order. It has no table of its own, so its
// Reference stays 0 and its time and length are stored in the running order's row.
std::shared_ptr<cNewsAdvert> advert(float time, float duration)
{
    auto a = std::make_shared<cNewsAdvert>();
    a->setReferenceTime(time);
    a->setAudioDuration(duration);
    return a;
}

} // namespace

// Helpers write and read the tables with SQL, beside the news database object under test. That
// allows running orders with rows no longer backed by an item, and lets a failed save be checked
// against what is really stored.
class BulletinStorageTest : public NewsDBSettingsFixture {
protected:
    // One hour between stored and displayed times makes a missing conversion visible: 14:07:09 in
    // the row has to be 15:07:09 in the object.
    void SetUp() override
    {
        NewsDBSettingsFixture::SetUp();
        runOneHourEastOfUtc();
    }

    // The clause that returns the new key is added to the end of the statement, so callers pass an
    // INSERT without a closing semicolon or a RETURNING of its own.
    int32_t insert(const QString &sql, const QVariantList &values)
    {
        database::Query q = db().query(sql + R"( RETURNING "Reference")", values);
        EXPECT_TRUE(q.isOk() && q.next()) << q.error().toStdString();
        return q.value(0).toInt();
    }
    // The GUID is made from the title, so two different titles give two different ones: "Gone"
    // becomes "guid-Gone".
    int32_t storyRow(const QString &title)
    {
        return insert(R"(INSERT INTO "Stories" ("GUID", "Title", "Body") VALUES (?, ?, ?))",
                      {"guid-" + title, title, "<p>Words to read out.</p>"});
    }
    int32_t audioRow(const QString &title, const QString &cart)
    {
        return insert(R"(INSERT INTO "Audio" ("Title", "HDReference", "AudioDuration") VALUES (?, ?, 20))",
                      {title, cart});
    }
    // The last argument must hold four values: locked, time, duration and amendment. They are
    // appended to the first four to fill the eight placeholders. Nothing checks that the item
    // exists, which the reading test needs for its orphaned rows.
    void itemRow(int32_t bulletin, int position, int32_t reference, int type, const QVariantList &rest)
    {
        ASSERT_TRUE(db().exec(R"(INSERT INTO "BulletinItems" ("BulletinReference", "Position", "ItemReference",)"
                              R"( "ItemType", "Locked", "ReferenceTime", "AudioDuration", "BulletinAmends"))"
                              R"( VALUES (?, ?, ?, ?, ?, ?, ?, ?))",
                              QVariantList{bulletin, position, reference, type} + rest))
            << db().lastError().toStdString();
    }

    // "position|item|type|locked|time|duration|amendment", in position order.
    QStringList itemRows(int32_t bulletin)
    {
        // The database builds the text itself. Joining a NULL would make the whole line NULL,
        // hence the "<null>" marks; numbers are cast to whole ones so that both engines write
        // 36000 and neither adds a decimal part.
        return column(R"(SELECT CAST("Position" AS TEXT) || '|' || CAST("ItemReference" AS TEXT) || '|' ||)"
                      R"( CAST("ItemType" AS TEXT) || '|' || COALESCE(CAST("Locked" AS TEXT), '<null>') || '|' ||)"
                      R"( COALESCE(CAST(CAST("ReferenceTime" AS INTEGER) AS TEXT), '<null>') || '|' ||)"
                      R"( COALESCE(CAST(CAST("AudioDuration" AS INTEGER) AS TEXT), '<null>') || '|' ||)"
                      R"( COALESCE("BulletinAmends", '<null>'))"
                      R"( FROM "BulletinItems" WHERE "BulletinReference" = ? ORDER BY "Position")",
                      {bulletin});
    }
    // The stored title and dates (UTC) of a bulletin.
    QString stored(int32_t reference)
    {
        database::Query q = db().query(
            R"(SELECT "Title", "Created", "LastModified" FROM "Bulletins" WHERE "Reference" = ?)", {reference});
        if (!q.isOk() || !q.next())
            return QStringLiteral("<no row>");
        // The time of day is enough, because the test clock moves by a minute at most and stays on
        // the same day.
        return q.value(0).toString() + "|" + q.dateValue(1).toUTC().toString("hh:mm:ss") + "|" +
               q.dateValue(2).toUTC().toString("hh:mm:ss");
    }
    // Reference 0 asks for the entries of all bulletins. Entries outlive the bulletin they belong
    // to, so this also works after a deletion.
    QStringList history(int32_t reference)
    {
        QStringList notes;
        auto rows = newsDB().GetEditHistory(nitBulletin, reference);
        while (rows && rows->next())
            notes << rows->value("Notes").toString() + "@" + rows->dateValue("ActionDate").toUTC().toString("hh:mm:ss");
        return notes;
    }
    // A table name cannot be bound as a value, so it is put into the statement; callers pass fixed
    // names.
    int count(const char *table)
    {
        return column(QStringLiteral(R"(SELECT COUNT(*) FROM "%1")").arg(table)).value(0).toInt();
    }
    // Hiding a table makes its queries fail while its rows are kept. Renaming it back allows a
    // check that nothing in it changed, which dropping it would not.
    void rename(const char *from, const char *to)
    {
        ASSERT_TRUE(db().exec(QStringLiteral(R"(ALTER TABLE "%1" RENAME TO "%2")").arg(from, to)))
            << db().lastError().toStdString();
    }
    // The single break gives a running order of exactly one row, "1|0|4|0|36000|45|<null>", so a
    // test can tell from the number of rows whether it was lost or written twice.
    BulletinPtr savedBulletin(const QString &title)
    {
        auto bulletin = newsDB().GetNewBulletin();
        bulletin->setTitle(title);
        bulletin->AppendItem(advert(36000, 45));
        EXPECT_TRUE(newsDB().SaveBulletin(bulletin));
        return bulletin;
    }
};

TEST_P(BulletinStorageTest, ARunningOrderOfEveryKindIsSavedAndReadBack)
{
    const int32_t storyRef = storyRow("Fire in town");
    const int32_t audioRef = audioRow("Fire sound", "1234");
    auto story = newsDB().GetStory(storyRef);
    ASSERT_TRUE(story);
    // The amendment and the lock belong to the story's place in this bulletin. They are stored in
    // the running order's row, and reading the bulletin has to put them back on the story.
    story->setBulletinAmends("Bob's change");
    story->setLocked(true);
    // Placeholders are new items that were never saved. Their Reference is 0, so nothing can be
    // looked up for them; their type, lock and amendment are all that the running order keeps.
    auto placeholderStory = newsDB().GetNewStory();
    placeholderStory->setBulletinAmends("Read live");
    auto placeholderAudio = newsDB().GetNewAudio();
    placeholderAudio->setLocked(true);

    auto bulletin = newsDB().GetNewBulletin();
    EXPECT_EQ(bulletin->Category(), 0);
    EXPECT_EQ(bulletin->Reference(), 0);
    // Unlike a new audio item, a new bulletin does not count as edited until something is set.
    EXPECT_FALSE(bulletin->IsEdited());
    bulletin->setTitle("Six o'clock");
    bulletin->setCategory(3);
    bulletin->setBulletinType(newscore::btTemplate);
    // Seconds since midnight: 18 hours of 3600 seconds, in keeping with the title.
    bulletin->setBulletinTime(64800);
    bulletin->setRecordHDReference("9100");
    bulletin->setMaxRecordingLength(300.5f);
    bulletin->setPostRecordingTasks("Send to web");
    // Set before the first save, to show that a creation date already present is kept.
    // LastModified is replaced by the time of the save in any case.
    bulletin->setCreated(oleDate(QDate(2024, 3, 1), QTime(9, 30)));
    bulletin->setImportAdverts(true);
    bulletin->setStationDatabase("Station");
    bulletin->setPadList("9001,9002");
    bulletin->setPadPauses(2);
    bulletin->IncrementUsedCount();
    bulletin->setLocked(true);
    // The list is given its element type because the items are of different classes and none could
    // be deduced. Their order here is the order of the places, 1 to 6.
    for (const std::shared_ptr<newscore::iNewsItem> &item : std::initializer_list<std::shared_ptr<newscore::iNewsItem>>{
             story, newsDB().GetAudio(audioRef), advert(36000, 45), placeholderStory, placeholderAudio, advert(0, 30)})
        bulletin->AppendItem(item);
    ASSERT_TRUE(newsDB().SaveBulletin(bulletin));
    const int32_t reference = bulletin->Reference();
    ASSERT_GT(reference, 0);

    // Type 41 is a story, 42 an audio item and 4 a break. Breaks alone fill the time and length
    // columns and leave the amendment null; audio items store an empty amendment. The placeholders
    // show Reference 0.
    EXPECT_EQ(itemRows(reference), QStringList({
                                       QString("1|%1|41|1|<null>|<null>|Bob's change").arg(storyRef),
                                       QString("2|%1|42|0|<null>|<null>|").arg(audioRef),
                                       "3|0|4|0|36000|45|<null>",
                                       "4|0|41|0|<null>|<null>|Read live",
                                       "5|0|42|1|<null>|<null>|",
                                       "6|0|4|0|0|30|<null>",
                                   }));
    // Taken after the save, so it includes the Reference, the new LastModified and the cleared
    // edited flag that a read must give as well.
    const QStringList expected = describe(bulletin);
    EXPECT_TRUE(expected[0].endsWith("|2024-03-01 09:30:00|2024-03-05 15:07:09|1|Station|9001,9002|2|1|" +
                                     bulletin->UsedHistory() + "|1|" + QString::number(bulletin->Length()) +
                                     "|not edited"))
        << expected[0].toStdString();
    EXPECT_EQ(describe(newsDB().GetBulletin(reference)), expected);
    auto other = otherWorkstation();
    // A second object has not seen the bulletin before, so what it returns has to come from the
    // database.
    EXPECT_EQ(describe(other->GetBulletin(reference)), expected);
}

TEST_P(BulletinStorageTest, ASaveStampsItsBulletinAndReplacesTheRunningOrder)
{
    QList<std::tuple<int32_t, BulletinPtr, bool>> saved;
    QObject::connect(&newsDB(), &newscore::cNewsDB::BulletinSaved, [&](int32_t reference, BulletinPtr b, bool edited) {
        saved.append({reference, b, edited});
    });
    auto bulletin = newsDB().GetNewBulletin();
    EditedRecorder edited(bulletin.get(), &cNewsBulletin::BulletinEdited);
    bulletin->setTitle("   ");
    for (float time : {100.0f, 200.0f, 300.0f})
        bulletin->AppendItem(advert(time, 10));
    // Setting the title and adding breaks raised edited events of their own. They are dropped so
    // that what follows comes from the save.
    edited.clear();

    ASSERT_TRUE(newsDB().SaveBulletin(bulletin));
    const int32_t reference = bulletin->Reference();
    // One event, saying that the bulletin is no longer edited. The title and dates set during the
    // save must not announce themselves as edits.
    EXPECT_EQ(edited.values, QList<bool>({false}));
    // A blank title is replaced in the object as well as in the row, so the editor shows the name
    // under which the bulletin was filed.
    EXPECT_EQ(bulletin->Title(), "Untitled Bulletin");
    EXPECT_EQ(oleDateText(bulletin->Created()), "2024-03-05 15:07:09");
    EXPECT_EQ(oleDateText(bulletin->LastModified()), "2024-03-05 15:07:09");
    // Edited events must be on again after the save; if they stayed off, the person's next change
    // would go unannounced.
    EXPECT_TRUE(bulletin->RaiseEditedEvents());
    EXPECT_EQ(stored(reference), "Untitled Bulletin|14:07:09|14:07:09");
    EXPECT_EQ(history(reference), QStringList({"Bulletin Saved@14:07:09"}));
    EXPECT_TRUE(rows().contains("Bulletins.LastItemFiledXML=2024-03-05T14:07:09")) << rows().join('\n').toStdString();
    ASSERT_EQ(saved.size(), 1);
    // The flag is the state before the save. The bulletin itself already says it is not edited
    // when this is checked.
    EXPECT_EQ(saved[0], std::make_tuple(reference, bulletin, true));

    // A minute later, with an empty place: the rows close up and the dates move on.
    m_clock->advanceMs(60000);
    // The emptied place is not stored. The breaks at 100 and 300 seconds move to positions 1 and
    // 2, and the old third row is gone because the running order is replaced as a whole.
    bulletin->setNewsItem(2, nullptr);
    ASSERT_TRUE(newsDB().SaveBulletin(bulletin));
    EXPECT_EQ(bulletin->Reference(), reference);
    EXPECT_EQ(itemRows(reference), QStringList({"1|0|4|0|100|10|<null>", "2|0|4|0|300|10|<null>"}));
    EXPECT_EQ(stored(reference), "Untitled Bulletin|14:07:09|14:08:09");
    // Saved unchanged, the event says it was not edited.
    EXPECT_EQ(std::get<2>(saved.last()), false);

    // Emptied: no rows are left.
    while (bulletin->NumberItems() > 0)
        bulletin->RemoveItem(1);
    ASSERT_TRUE(newsDB().SaveBulletin(bulletin));
    EXPECT_TRUE(itemRows(reference).isEmpty());
    EXPECT_EQ(std::get<2>(saved.last()), true);

    // Deleted on another workstation: saved as a new bulletin, its creation kept.
    ASSERT_TRUE(otherWorkstation()->DeleteBulletin(reference));
    bulletin->AppendItem(advert(400, 10));
    // The object still carries the deleted Reference. The save finds no such row, adds a new one
    // and gives the object its new, higher Reference; the event must name that one.
    ASSERT_TRUE(newsDB().SaveBulletin(bulletin));
    EXPECT_GT(bulletin->Reference(), reference);
    EXPECT_EQ(std::get<0>(saved.last()), bulletin->Reference());
    EXPECT_EQ(stored(bulletin->Reference()), "Untitled Bulletin|14:07:09|14:08:09");
    EXPECT_EQ(itemRows(bulletin->Reference()), QStringList({"1|0|4|0|400|10|<null>"}));
    EXPECT_EQ(count("Bulletins"), 1);

    // A locked bulletin is saved all the same; a long title is cut in the row only.
    const QString longTitle = QString("News ").repeated(60);
    // 300 characters, of which the row takes 254. The cut falls after 50 whole repeats and the
    // word "News", so the stored title does not end in a blank.
    bulletin->setTitle(longTitle);
    bulletin->setLocked(true);
    ASSERT_TRUE(newsDB().SaveBulletin(bulletin));
    EXPECT_EQ(bulletin->Title(), longTitle);
    EXPECT_EQ(stored(bulletin->Reference()).section('|', 0, 0), longTitle.left(254));
    EXPECT_TRUE(newsDB().IsNewsItemLocked(nitBulletin, bulletin->Reference()));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_P(BulletinStorageTest, StoredRowsReadWithTheObjectsDefaultsAndSkipWhatIsGone)
{
    // Nulls with the type of their column, so that both engines accept them when they are bound.
    const QVariant noNumber(QMetaType::fromType<int>());
    const QVariant noFloat(QMetaType::fromType<float>());
    const QVariant noText(QMetaType::fromType<QString>());
    const int32_t empty = insert(R"(INSERT INTO "Bulletins" ("Title") VALUES (?))", {noText});
    // Missing values take the object's defaults. The missing time reads as -1 and not as 0, so it
    // cannot be confused with a bulletin at midnight.
    EXPECT_EQ(describe(newsDB().GetBulletin(empty)),
              QStringList(QString::number(empty) + "|0||0|-1||0||0|0|0|||0|0||0|0|not edited"));

    const int32_t storyRef = storyRow("Weather");
    // Created and deleted again to get a Reference that certainly has no story. The number 100
    // above it serves the same purpose for the audio row.
    const int32_t gone = storyRow("Gone");
    ASSERT_TRUE(db().exec(R"(DELETE FROM "Stories" WHERE "Reference" = ?)", {gone}));
    const int32_t reference =
        insert(R"(INSERT INTO "Bulletins" ("Title", "BulletinTime", "Locked", "Created") VALUES ('Noon', 43200, 0, ?))",
               {QDateTime(QDate(2024, 3, 4), QTime(11, 0), QTimeZone::utc())});
    // Four of the eight rows must be left out: the deleted story at 1, a bulletin inside the
    // bulletin at 3, the unknown type 99 at 4 and the missing audio item at 8. A Reference of 0 is
    // no missing item: row 7 is a placeholder and stays.
    itemRow(reference, 1, gone, 41, {1, noFloat, noFloat, "lost"});
    // A break stored at 0 seconds stays at 0; one with no length keeps 30.
    itemRow(reference, 2, 0, 4, {noNumber, noFloat, 0, noText});
    itemRow(reference, 3, reference, 43, {0, noFloat, noFloat, noText});
    itemRow(reference, 4, 0, 99, {0, noFloat, noFloat, noText});
    itemRow(reference, 5, 0, 4, {0, 600, noFloat, noText});
    itemRow(reference, 6, storyRef, 41, {noNumber, noFloat, noFloat, noText});
    itemRow(reference, 7, 0, 41, {1, noFloat, noFloat, "Live"});
    itemRow(reference, 8, gone + 100, 42, {0, noFloat, noFloat, ""});

    const BulletinPtr read = newsDB().GetBulletin(reference);
    ASSERT_TRUE(read);
    const QStringList lines = describe(read);
    // Rows 2, 5, 6 and 7 remain and close up to places 1 to 4. The break at row 5 has no stored
    // length and gets 30; a null lock reads as unlocked.
    EXPECT_EQ(lines.mid(1),
              QStringList({"4:0:0:0:0", "4:0:0:600:30", QString("41:%1:0:Weather:").arg(storyRef), "41:0:1::Live"}));
    // Fields 2 to 9 run from the title to LastModified. 43200 seconds is noon, 11:00 UTC reads as
    // 12:00 local, and the missing LastModified stays "0".
    EXPECT_EQ(lines[0].section('|', 2, 9), "Noon|0|43200||0||2024-03-04 12:00:00|0");
    EXPECT_FALSE(read->IsEdited());
    EXPECT_FALSE(read->HasDefaultTitle());
    // The breaks add 0 and 30, the story its own duration and the placeholder nothing. Place 3 is
    // the story, as the comparison above has shown, so the cast is good.
    EXPECT_FLOAT_EQ(read->Length(), 30 + static_cast<cNewsStory *>(read->NewsItem(3).get())->TotalDuration());

    // A value the object cannot hold is raised, as a failing query is.
    ASSERT_TRUE(db().exec(R"(UPDATE "Bulletins" SET "PadPauses" = 100000 WHERE "Reference" = ?)", {reference}));
    EXPECT_THROW(newsDB().GetBulletin(reference), newscore::EngineError);

    // No row for a Reference gives null, while a query that fails raises. Callers can thus tell a
    // deleted bulletin from a broken database.
    for (int32_t none : {0, -1, reference + 100})
        EXPECT_EQ(newsDB().GetBulletin(none), nullptr) << none;
    newscore::cNewsDB alone;
    // An object without a database behaves like one that finds nothing: it neither raises nor
    // connects.
    EXPECT_EQ(alone.GetBulletin(reference), nullptr);
    EXPECT_FALSE(alone.GetBulletinDisplayRS(reference).has_value());
    rename("Bulletins", "Hidden");
    EXPECT_THROW(newsDB().GetBulletin(reference), newscore::EngineError);
    EXPECT_THROW(newsDB().GetBulletinDisplayRS(reference), newscore::EngineError);
    rename("Hidden", "Bulletins");
}

TEST_P(BulletinStorageTest, TheListsRowsComeFromTheCallersFragments)
{
    const QDateTime early(QDate(2024, 3, 3), QTime(7, 0), QTimeZone::utc());
    const QString add = R"(INSERT INTO "Bulletins" ("Title", "Category", "Created", "Locked") VALUES (?, ?, ?, ?))";
    const int32_t a = insert(add, {"Bob's news", 3, early, 1});
    const int32_t b = insert(add, {"Weather", 3, early.addSecs(3600), 0});
    insert(add, {"Sport", 4, early.addSecs(7200), 0});
    // The rows are moved in, as reading uses them up. An empty optional gives "<nothing>", which
    // differs from a query that merely found no rows.
    auto titles = [](std::optional<database::Query> rows) { return columnOf(std::move(rows), "Title"); };

    auto all = newsDB().GetBulletinsDisplayRS("", "");
    ASSERT_TRUE(all);
    EXPECT_EQ(fieldNames(*all), QStringList({"Reference", "Category", "Title", "Created", "LastModified", "Locked"}));
    EXPECT_EQ(titles(std::move(all)).size(), 3);
    // Both bulletins are in category 3; Weather is an hour later and so comes first. Sport, in
    // category 4, is left out.
    EXPECT_EQ(titles(newsDB().GetBulletinsDisplayRS(R"("Category" = ?)", R"("Created" DESC)", {3})),
              QStringList({"Weather", "Bob's news"}));
    // The comparison ignores case on both engines, and the apostrophe does no harm because the
    // title is bound as a value.
    EXPECT_EQ(titles(newsDB().GetBulletinsDisplayRS(R"("Title" = ?)", "", {"bob's NEWS"})),
              QStringList({"Bob's news"}));

    auto one = newsDB().GetBulletinDisplayRS(a);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->value("Title").toString(), "Bob's news"); // standing on its row
    EXPECT_EQ(one->dateValue("Created").toUTC(), early);     // as stored, in UTC
    EXPECT_EQ(one->value("Locked").toInt(), 1);
    ASSERT_TRUE(newsDB().DeleteBulletin(b));
    // Once deleted, the bulletin gives no result at all, not an open query without rows. A caller
    // can go by the optional alone.
    EXPECT_FALSE(newsDB().GetBulletinDisplayRS(b).has_value());
    EXPECT_FALSE(newsDB().GetBulletinDisplayRS(0).has_value());

    // A broken fragment: reported unless silent, and nothing.
    EXPECT_EQ(titles(newsDB().GetBulletinsDisplayRS("Nonsense ==", "")), QStringList({"<nothing>"}));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("There was a problem reading the Bulletins for Display from the database"))
        << messages()[0].toStdString();
    newsDB().setSilentMode(true);
    // The broken text is in the order this time. Silence takes away the message but not the empty
    // result.
    EXPECT_FALSE(newsDB().GetBulletinsDisplayRS("", "Nonsense ==").has_value());
    EXPECT_EQ(messages().size(), 1);
}

TEST_P(BulletinStorageTest, AFailedSaveChangesNothingAndIsReported)
{
    const BulletinPtr existing = savedBulletin("Six o'clock");
    const int32_t reference = existing->Reference();
    const QString storedBefore = stored(reference);
    const QStringList rowsBefore = itemRows(reference);
    int events = 0;
    QObject::connect(&newsDB(), &newscore::cNewsDB::BulletinSaved, [&] { ++events; });
    // The clock moves on so that a stamp left by a failed save would show: the dates would read
    // 14:08:09 where 14:07:09 is expected.
    m_clock->advanceMs(60000);

    // Each case breaks the save at another stage, and the action is the start of the message for
    // that stage. The second is the telling one: the bulletin's row can be written there, so it
    // has to be taken back when the running order fails.
    const struct {
        const char *what;
        const char *from; // a table renamed for the case ("" for a dropped connection)
        const char *to;
        const char *action;
    } cases[] = {
        {"the bulletin row cannot be written", "Bulletins", "", "saving the Bulletin"},
        {"the running order cannot be written", "BulletinItems", "Hidden", "committing the bulletin to the database"},
        {"the connection has dropped", "", "", "opening the Bulletins Records to save a bulletin"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Owns the second object for as long as saver points to it. Closing that object's
        // connection leaves the fixture's own open for the checks that follow.
        std::unique_ptr<newscore::cNewsDB> other;
        newscore::cNewsDB *saver = &newsDB();
        if (QString(c.from).isEmpty()) {
            other = otherWorkstation();
            other->ADOConnection()->close();
            saver = other.get();
        } else if (QString(c.to).isEmpty()) {
            // The title column goes: its table is still there to look in.
            ASSERT_TRUE(db().exec(R"(ALTER TABLE "Bulletins" RENAME COLUMN "Title" TO "Heading")"));
        } else {
            rename(c.from, c.to);
        }
        for (const bool silent : {false, true}) {
            m_answerer->clear();
            saver->setSilentMode(silent);
            // A blank title, no Reference and no dates: a save that went through would change all
            // of them. An unchanged description shows that they were put back or never touched.
            auto fresh = newsDB().GetNewBulletin();
            fresh->setTitle(" ");
            fresh->AppendItem(advert(0, 30));
            EditedRecorder freshEvents(fresh.get(), &cNewsBulletin::BulletinEdited);
            const QStringList freshBefore = describe(fresh);
            // Gives "Changed 0" and then "Changed 1", which is why the last line of the test
            // expects the second. It also marks the bulletin as edited before the recorder starts.
            existing->setTitle(QStringLiteral("Changed %1").arg(silent));
            const QStringList existingBefore = describe(existing);
            EditedRecorder existingEvents(existing.get(), &cNewsBulletin::BulletinEdited);

            EXPECT_FALSE(saver->SaveBulletin(fresh));
            EXPECT_FALSE(saver->SaveBulletin(existing));
            EXPECT_EQ(describe(fresh), freshBefore);
            EXPECT_EQ(describe(existing), existingBefore);
            // Neither bulletin may announce a change. A screen that heard "not edited" would take
            // the bulletin for saved.
            EXPECT_EQ(freshEvents.count() + existingEvents.count(), 0);
            EXPECT_TRUE(fresh->RaiseEditedEvents() && existing->RaiseEditedEvents());
            const QStringList shown = messages();
            // One message for each of the two saves, none when silent.
            ASSERT_EQ(shown.size(), silent ? 0 : 2);
            for (const QString &message : shown)
                EXPECT_TRUE(message.startsWith(QStringLiteral("There was a problem ") + c.action))
                    << message.toStdString();
        }
        // The table or column gets its name back before the checks, which need it for their own
        // queries. This also frees the name for the next case.
        if (QString(c.to).isEmpty() && !QString(c.from).isEmpty())
            ASSERT_TRUE(db().exec(R"(ALTER TABLE "Bulletins" RENAME COLUMN "Heading" TO "Title")"));
        else if (!QString(c.from).isEmpty())
            rename(c.to, c.from);
        EXPECT_EQ(stored(reference), storedBefore);
        EXPECT_EQ(itemRows(reference), rowsBefore);
        // Still the one bulletin from the start; the new one left no row in any case, and the
        // history has no entry for the attempts.
        EXPECT_EQ(count("Bulletins"), 1);
        EXPECT_EQ(history(0).size(), 1);
        EXPECT_EQ(events, 0);
    }
    // The database is whole again: the same object saves.
    newsDB().setSilentMode(false);
    ASSERT_TRUE(newsDB().SaveBulletin(existing));
    EXPECT_EQ(stored(reference), "Changed 1|14:07:09|14:08:09");
}

TEST_P(BulletinStorageTest, SideRecordsThatFailDoNotFailTheSave)
{
    // The history and the change notice are written to these two tables. A save whose bulletin and
    // running order are stored counts as done even when both of these fail.
    ASSERT_TRUE(db().exec(R"(DROP TABLE "EditHistory")"));
    ASSERT_TRUE(db().exec(R"(DROP TABLE "Settings")"));
    const BulletinPtr bulletin = savedBulletin("Noon");
    EXPECT_GT(bulletin->Reference(), 0);
    EXPECT_FALSE(bulletin->IsEdited());
    EXPECT_EQ(itemRows(bulletin->Reference()), QStringList({"1|0|4|0|36000|45|<null>"}));
}

TEST_P(BulletinStorageTest, DeletionRemovesTheBulletinLogsAndTells)
{
    QList<std::pair<int32_t, int32_t>> deleted;
    QObject::connect(&newsDB(), &newscore::cNewsDB::ItemDeleted, [&](int32_t type, int32_t reference) {
        deleted.append({type, reference});
    });
    const int32_t reference = savedBulletin("Six o'clock")->Reference();
    // A second bulletin shows that the deletion takes the rows of one bulletin and leaves the
    // others.
    const int32_t kept = savedBulletin("Noon")->Reference();

    EXPECT_TRUE(newsDB().DeleteBulletin(reference));
    EXPECT_EQ(stored(reference), "<no row>");
    EXPECT_TRUE(itemRows(reference).isEmpty());
    EXPECT_EQ(itemRows(kept).size(), 1);
    EXPECT_EQ(history(reference), QStringList({"Bulletin Saved@14:07:09", "Bulletin Deleted@14:07:09"}));
    // A Reference no bulletin has counts as deleted.
    const int32_t missing = kept + 100;
    EXPECT_TRUE(newsDB().DeleteBulletin(missing));
    EXPECT_EQ(history(missing), QStringList({"Bulletin Deleted@14:07:09"}));
    // 43 is the type of a bulletin. Listeners are told of the missing one as well, so a list that
    // still shows it can drop it.
    EXPECT_EQ(deleted, (QList<std::pair<int32_t, int32_t>>{{43, reference}, {43, missing}}));
    // These are refused before anything happens, unlike a Reference that is merely not in use: the
    // counts below show no event and no history entry for them.
    for (int32_t none : {0, -5})
        EXPECT_FALSE(newsDB().DeleteBulletin(none));
    newscore::cNewsDB alone;
    EXPECT_FALSE(alone.DeleteBulletin(kept));
    EXPECT_EQ(deleted.size(), 2);
    // Two saves and two deletions, counted over all bulletins.
    EXPECT_EQ(history(0).size(), 4);

    // A failure changes nothing, logs nothing and tells nobody; only the
    // editing program, when not silent, shows it.
    rename("BulletinItems", "Hidden");
    const struct {
        newscore::enNewsAppType program;
        bool silent;
        bool shown;
    } cases[] = {{newscore::natEdit, false, true}, {newscore::natEdit, true, false}, {newscore::natNone, false, false}};
    for (const auto &c : cases) {
        m_answerer->clear();
        // A new object for each case, because the kind of program is given when the database is
        // bound. It shares the fixture's connection and so sees the hidden table.
        newscore::cNewsDB other;
        other.setCaller(directory::Caller::System());
        other.BindOpenDatabase(connection(), newsDB().DatabaseInfo(), c.program);
        other.setSilentMode(c.silent);
        EXPECT_FALSE(other.DeleteBulletin(kept));
        const QStringList shown = messages();
        ASSERT_EQ(shown.size(), c.shown ? 1 : 0);
        if (c.shown) {
            EXPECT_TRUE(shown[0].startsWith("There was a problem Deleting Bulletin Reference " + QString::number(kept)))
                << shown[0].toStdString();
        }
    }
    rename("Hidden", "BulletinItems");
    EXPECT_EQ(stored(kept).section('|', 0, 0), "Noon");
    EXPECT_EQ(itemRows(kept).size(), 1);
    EXPECT_EQ(history(0).size(), 4);
    EXPECT_EQ(deleted.size(), 2);
}

TEST_P(BulletinStorageTest, TitlesAreFoundAsTheDatabaseComparesThem)
{
    const QString add = R"(INSERT INTO "Bulletins" ("Title", "Category") VALUES (?, ?))";
    const int32_t six = insert(add, {"Six o'clock", 3});
    const int32_t sixAgain = insert(add, {"SIX O'CLOCK", 4});
    const int32_t noon = insert(add, {"Noon", 3});
    const QString longTitle = QString("News ").repeated(60);
    // Saved through the object and not inserted, so that its title is cut to 254 characters as in
    // normal use. Its category is the 0 of a new bulletin.
    const int32_t longOne = savedBulletin(longTitle)->Reference();

    // Two titles differ in case alone: without a category the first one is returned, with category
    // 4 the other. Blanks count, so " Noon" is not found, and 3.5 is neither rounded to 3 nor cut
    // to it.
    const struct {
        const char *title;
        std::optional<float> category; // none: any category
        int32_t found;                 // 0: not found
    } cases[] = {
        {"six o'clock", std::nullopt, six},
        {"Six o'clock", 4.0f, sixAgain},
        {"Noon", 3.0f, noon},
        {"Noon", 4.0f, 0},
        {"Noon", 3.5f, 0},
        {" Noon", std::nullopt, 0},
        {"Midnight", std::nullopt, 0},
    };
    for (const auto &c : cases) {
        // A value that is no Reference, to show that the argument is left alone when nothing is
        // found. Callers must go by the result and not by the number.
        int32_t returned = -7;
        const bool exists = c.category ? newsDB().BulletinTitleExistsInCategory(c.title, *c.category, returned)
                                       : newsDB().BulletinTitleExists(c.title, returned);
        EXPECT_EQ(exists, c.found != 0) << c.title;
        EXPECT_EQ(returned, c.found != 0 ? c.found : -7) << c.title;
    }
    int32_t returned = 0;
    // The title asked for has 300 characters and the row 254. It is found because the search text
    // is cut in the same way; otherwise a long title would never be seen as taken.
    EXPECT_TRUE(newsDB().BulletinTitleExistsInCategory(longTitle, 0, returned));
    EXPECT_EQ(returned, longOne);

    returned = -7;
    newscore::cNewsDB alone;
    EXPECT_FALSE(alone.BulletinTitleExists("Noon", returned));
    // These checks do not raise when the query fails, unlike GetBulletin. They answer false, leave
    // the number as it was and show no message.
    rename("Bulletins", "Hidden");
    EXPECT_FALSE(newsDB().BulletinTitleExists("Noon", returned));
    EXPECT_FALSE(newsDB().BulletinTitleExistsInCategory("Noon", 3, returned));
    rename("Hidden", "Bulletins");
    EXPECT_EQ(returned, -7);
    EXPECT_TRUE(messages().isEmpty());
}

// Gives the tests above their parameter, so each of them runs once on each engine.
NEWSROOM_ON_BOTH_ENGINES(BulletinStorageTest);
