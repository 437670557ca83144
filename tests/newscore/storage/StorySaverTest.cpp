// The story save on both engines: the text checks and what the save decides,
// the row with its dates, sizes, SoundEx codes and filtered texts, the key of
// a new story and of one whose row vanished, the destinations, the cart list
// with its audio rows and the first-cart copy on a real audio store, the
// side records, and a failed save that writes nothing and changes nothing.

#include "AudioFixtures.h"
#include "LoggedOnUser.h"
#include "NewsDBSettingsFixture.h"
#include "OleDates.h"

#include "newscore/items/cNewsStory.h"
#include "newscore/storage/StoryTextChecks.h"
#include "newscore/storage/StoryTextFilter.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItemList.h"
#include "database/Connection.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "utility/HTMLTextFilter.h"

#include <QFile>
#include <QTemporaryDir>

using newscore::cNewsStory;
using StoryPtr = std::shared_ptr<cNewsStory>;

namespace {
using testsupport::oleDate;

// SaveStory turns away any story not marked full, as the last test here shows, so each test that
// expects a save to work starts from this helper. Reference, GUID and dates stay unset.
StoryPtr fullStory(const QString &title, const QString &body)
{
    auto story = std::make_shared<cNewsStory>();
    story->setTitle(title);
    story->setBody(body);
    story->setFullStory(true);
    return story;
}

// Upper-cases the text inside a paragraph, or fails.
class TestFilter : public ql::HTMLTextFilter {
public:
    explicit TestFilter(bool works)
        : m_works(works)
    {
    }
    // Reports failure unless both flags arrive as true, so a caller passing other flags shows up
    // as text that was not upper-cased. toUpper changes markup too, so a highlight span that got
    // this far would not slip through unnoticed.
    QString Filter(const QString &html, bool bodyOnly, bool removeHighlights, bool &ok) override
    {
        ok = m_works && bodyOnly && removeHighlights;
        return ok ? QStringLiteral("<p>") + html.toUpper() + QStringLiteral("</p>") : QString();
    }

private:
    bool m_works;
};

} // namespace

// Title reasons come before body reasons, and each text names just the offending character met
// first: in "A\rB\tC" that is 0D, although 09 is the lower code. A lone tab counts as an invalid
// character and not as a missing title. The paragraph and line breaks of "one, two, three" raise
// no complaint.
TEST(StoryTextChecks, ReasonsComeInOrderEachForItsFirstOffence)
{
    // A hex escape in a C++ literal swallows every hex digit after it. These end correctly because
    // "<" follows; a letter from a to f there would become part of the character code.
    const struct {
        const char *title;
        const char *body;
        const char *reasons;
    } cases[] = {
        {"   ", "<p></p>", "No story title, No story body"},
        {"", "<p>Text</p>", "No story title"},
        {"A\tB", "<p>Text</p>", "Invalid characters in title [Code &09]"},
        {"A\rB\tC", "<p>Text</p>", "Invalid characters in title [Code &0D]"},
        {"\t", "<p>Text</p>", "Invalid characters in title [Code &09]"},
        {"Fine", "<p>one</p><p>two<br>three</p>", ""},
        {"Fine", "<p>a\x01</p><p>b\x02</p>", "Invalid character in story body [Code &01]"},
        {" ", "<p>\x1f</p>", "No story title, Invalid character in story body [Code &1F]"},
    };
    for (const auto &c : cases) {
        const QString plain = newscore::StoryTextChecks::PlainText(QString::fromLatin1(c.body));
        EXPECT_EQ(newscore::StoryTextChecks::CorruptedReason(QString::fromLatin1(c.title), plain),
                  QString::fromLatin1(c.reasons))
            << c.title << " / " << c.body;
    }
}

// The closing tag that goes must be the one belonging to the highlight span. In the second case
// the inner span loses both its tags while the outer one keeps its own, and the upper-case tag
// shows that letter case does not matter. A bare "<" that opens no tag has to come through
// untouched.
TEST(StoryTextFilter, HighlightSpansGoTheirWordsStay)
{
    const struct {
        const char *html;
        const char *stored;
    } cases[] = {
        {R"(<p>a <span class="highlight">fire</span> b</p>)", "<p>a fire b</p>"},
        {R"(<span style="x"><SPAN CLASS="highlight">w</span> v</span>)", R"(<span style="x">w v</span>)"},
        {R"(<span class="highlight"><span class="highlight">w</span></span>!)", "w!"},
        {R"(<p>plain <b>bold</b> <span class="other">x</span></p>)",
         R"(<p>plain <b>bold</b> <span class="other">x</span></p>)"},
        {"a < b", "a < b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(newscore::StoryTextFilter::RemoveHighlightSpans(QString::fromLatin1(c.html)),
                  QString::fromLatin1(c.stored))
            << c.html;
}

// Collects the StorySaved signals of the main database and offers readers that turn table rows
// into short strings, so a test can compare a whole row in one line. The audio store is opened
// only by tests that call openStore.
class StorySaverTest : public NewsDBSettingsFixture {
protected:
    void SetUp() override
    {
        NewsDBSettingsFixture::SetUp();
        // The base class can skip the test or fail fatally. The return keeps the lines below from
        // using a database that was not set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Local time and stored UTC time now differ by one hour, so a date written without
        // conversion cannot pass by accident: 15:07:09 local must appear as 14:07:09 in a row.
        runOneHourEastOfUtc();
        QObject::connect(&newsDB(), &newscore::cNewsDB::StorySaved,
                         [this](int32_t reference, StoryPtr story, bool edited) {
                             m_events << Event{reference, story.get(), edited};
                         });
        // The filter is shared by the whole process. Clearing it gives each test the same start,
        // which the test for the built-in cleaner depends on, and the one found here is kept for
        // TearDown.
        m_previousFilter = newscore::StoryTextFilter::Install(nullptr);
    }
    void TearDown() override
    {
        newscore::StoryTextFilter::Install(m_previousFilter);
        // The database lets go of the store before it closes, and both happen before the base
        // class takes the database down. Closing cannot be left to the destructors: members are
        // destroyed in reverse order, so the temporary folder would be removed while m_store was
        // still alive.
        if (m_store) {
            newsDB().setPlayoutSysAudio(nullptr);
            m_store->Close();
        }
        NewsDBSettingsFixture::TearDown();
    }

    // The story pointer serves only for an identity check against the story the test holds; it
    // does not keep the story alive.
    struct Event {
        int32_t reference;
        cNewsStory *story;
        bool edited;
    };

    // The fixture clock's starting moment in local time, as a constant. It does not follow
    // advanceMs, so comparing with it after an advance proves that a date stayed as it was.
    double localNow() const { return oleDate(QDate(2024, 3, 5), QTime(15, 7, 9)); }

    // Columns of one story row, "|" between them, NULL as "<null>".
    QString storyRow(int32_t reference, const QString &columns)
    {
        // Only the reference is bound. Column names become part of the SQL text, so they must be
        // plain names separated by commas. A missing row gives "<no row>", which cannot be
        // mistaken for a NULL column.
        const QStringList rows = column(
            QStringLiteral(R"(SELECT %1 FROM "Stories" WHERE "Reference" = ?)").arg(concat(columns)), {reference});
        return rows.isEmpty() ? QStringLiteral("<no row>") : rows.first();
    }
    // Columns joined in SQL (both engines know "||"); NULL as "<null>".
    static QString concat(const QString &columns)
    {
        QStringList parts;
        for (const QString &name : columns.split(','))
            parts << QStringLiteral(R"(COALESCE(CAST("%1" AS TEXT), '<null>'))").arg(name.trimmed());
        return parts.join(QStringLiteral(" || '|' || "));
    }
    // The where text is placed directly before "= ?", so it must end in the column that the key
    // belongs to. Further conditions may come first, as in "DestinationItemNumber" = 3 AND
    // "StoryReference".
    QString dateOf(const QString &table, const QString &date, const QString &where, const QVariant &key)
    {
        database::Query q =
            db().query(QStringLiteral(R"(SELECT "%1" FROM "%2" WHERE %3 = ?)").arg(date, table, where), {key});
        // EXPECT and not ASSERT, because ASSERT returns without a value and so compiles only in
        // void functions.
        EXPECT_TRUE(q.isOk() && q.next()) << q.error().toStdString();
        const QDateTime value = q.dateValue(0);
        return value.isValid() ? value.toString("yyyy-MM-dd hh:mm:ss") : QStringLiteral("<null>");
    }
    int count(const QString &table)
    {
        return column(QStringLiteral(R"(SELECT COUNT(*) FROM "%1")").arg(table)).value(0).toInt();
    }
    // Gives entries such as "1=09001": the position, then the cart number as stored, padded to
    // five digits.
    QStringList cartRows(int32_t story)
    {
        return column(R"(SELECT CAST("Position" AS TEXT) || '=' || "HDReference" FROM "StoriesAudio"
                         WHERE "StoryReference" = ? ORDER BY "Position")",
                      {story});
    }
    QStringList destinationRows(int32_t story)
    {
        return column(QStringLiteral(R"(SELECT %1 FROM "StoryDestinations" WHERE "StoryReference" = ?
                                         ORDER BY "DestinationItemNumber")")
                          .arg(concat("DestinationItemNumber, Status, DateSent, ConfirmationKey")),
                      {story});
    }
    // A logged-on user free of cart rights.
    std::shared_ptr<directory::DirectoryUser> logOn() { return m_user.logOn(newsDB()); }
    // A store with 9001 (a second of a tone, extro 0.75 s, "Wire"), 9002 (no
    // audio, "Empty") and 123 (outside the alter range, "Outside").
    void openStore()
    {
        ASSERT_TRUE(m_storeFolder.isValid());
        m_store = std::make_shared<audiostore::DuzoRazAudio>();
        ASSERT_TRUE(m_store->Open(m_storeFolder.filePath("store"))) << m_store->LastError().toStdString();
        const QString wav = m_storeFolder.filePath("silence.wav");
        ASSERT_TRUE(audiotest::writeWav(wav, audiotest::Tone{8000, 1, 8000}));
        ASSERT_TRUE(m_store->ImportAudioFile("9001", wav, audiostore::kImportNewAudio))
            << m_store->LastError().toStdString();
        // 9001 exists through the import above. For 9002 and 123 nothing has been stored yet, so
        // GetHDItem has to hand out an item for an unused number, and SaveHDItem creates the cart.
        for (const auto &[cart, title] : {std::pair{"9001", "Wire"}, {"9002", "Empty"}, {"123", "Outside"}}) {
            auto item = m_store->GetHDItem(cart);
            ASSERT_TRUE(item);
            item->setTitle(title);
            item->setArtist("Artist");
            // The QString makes this a comparison of text; two char pointers would be compared by
            // address. The extro of 0.75 returns later as the expected AudioDuration.
            if (QString(cart) == "9001")
                item->setExtro(0.75f);
            ASSERT_EQ(m_store->SaveHDItem(cart, *item, audiostore::kSaveEverything), audiostore::srOK)
                << m_store->LastError().toStdString();
        }
        ASSERT_EQ(newsDB().setPlayoutSysAudio(m_store), 0);
    }
    // Puts freshly read store items in the story's list in the given order, which decides the
    // positions in StoriesAudio. openStore must have run first, unless the list is empty.
    void setCarts(cNewsStory &story, const QStringList &carts)
    {
        story.HDItems()->Clear();
        for (const QString &cart : carts)
            story.HDItems()->Add(m_store->GetHDItem(cart));
    }

    std::shared_ptr<audiostore::DuzoRazAudio> m_store;
    QList<Event> m_events;

private:
    LoggedOnUser m_user;
    QTemporaryDir m_storeFolder;
    std::shared_ptr<ql::HTMLTextFilter> m_previousFilter;
};

// A title of blanks and a GUID of one blank both count as missing. The title is replaced in the
// story as well as in the row, while the reason still records that there was none. The author
// holds both kinds of quote and an SQL statement, and must reach the column as ordinary text.
TEST_P(StorySaverTest, NewStoryTakesItsKeyAndWhatTheSaveDecided)
{
    const StoryPtr story = fullStory("   ", "<p></p>");
    story->setGUID(" ");
    story->setAuthor(R"(O'Brien"; DROP TABLE "Stories")");
    story->setKillDate(oleDate(QDate(2024, 3, 9), QTime(18, 0)));
    ASSERT_TRUE(story->IsEdited());

    ASSERT_TRUE(newsDB().SaveStory(story));
    const int32_t reference = story->Reference();
    EXPECT_GT(reference, 0);
    EXPECT_EQ(column(R"(SELECT MAX("Reference") FROM "Stories")"), QStringList{QString::number(reference)});
    EXPECT_EQ(story->Title(), "Untitled Story");
    EXPECT_EQ(story->CorruptedReason(), "No story title, No story body");
    EXPECT_EQ(story->GUID().size(), 36);
    EXPECT_DOUBLE_EQ(story->Created(), localNow());
    EXPECT_DOUBLE_EQ(story->LastModified(), localNow());
    EXPECT_FALSE(story->IsEdited());
    ASSERT_EQ(m_events.size(), 1);
    EXPECT_EQ(m_events[0].reference, reference);
    EXPECT_EQ(m_events[0].story, story.get());
    // The signal carries the edited state from before the save; the story itself is already back
    // to unedited.
    EXPECT_TRUE(m_events[0].edited);

    EXPECT_EQ(storyRow(reference, "Title, GUID, Author, HasHighlightWords"),
              "Untitled Story|" + story->GUID() + R"(|O'Brien"; DROP TABLE "Stories"|0)");
    EXPECT_EQ(dateOf("Stories", "Created", R"("Reference")", reference), "2024-03-05 14:07:09");
    // A date that was not set is 0.0 in the story and NULL in the row. The reading below turns it
    // back into 0.0.
    EXPECT_EQ(dateOf("Stories", "StartDate", R"("Reference")", reference), "<null>");
    EXPECT_EQ(dateOf("Stories", "EndDate", R"("Reference")", reference), "<null>");
    EXPECT_EQ(dateOf("Stories", "KillDate", R"("Reference")", reference), "2024-03-09 17:00:00");
    // There is no WHERE, so the comparison also proves that the save left exactly one history row.
    EXPECT_EQ(column(QStringLiteral(R"(SELECT %1 FROM "EditHistory")").arg(concat("ItemType, ItemReference, Notes"))),
              QStringList{QStringLiteral("41|%1|Story Saved").arg(reference)});
    EXPECT_TRUE(rows().contains("Stories.LastItemFiledXML=2024-03-05T14:07:09"));
    // Story reading gives the local dates back.
    const StoryPtr read = newsDB().GetStory(reference);
    ASSERT_TRUE(read);
    EXPECT_DOUBLE_EQ(read->Created(), story->Created());
    EXPECT_DOUBLE_EQ(read->KillDate(), story->KillDate());
    EXPECT_EQ(read->StartDate(), 0.0);

    // Saved again unchanged, an hour later: the same row, a new change time.
    m_clock->advanceMs(3600 * 1000);
    ASSERT_TRUE(newsDB().SaveStory(story));
    EXPECT_EQ(story->Reference(), reference);
    EXPECT_EQ(count("Stories"), 1);
    // Created still matches the unmoved constant, while LastModified goes from 14:07:09 to
    // 15:07:09 UTC.
    EXPECT_DOUBLE_EQ(story->Created(), localNow());
    EXPECT_EQ(dateOf("Stories", "LastModified", R"("Reference")", reference), "2024-03-05 15:07:09");
    ASSERT_EQ(m_events.size(), 2);
    EXPECT_FALSE(m_events[1].edited);
}

// The story in memory still carries a reference whose row is gone, so the save has to insert and
// not update. GUID and destinations come from memory and survive. The attachment is dropped from
// the story, because its row and copied file went with the deletion.
TEST_P(StorySaverTest, StoryDeletedElsewhereIsStoredAnewWithItsDestinationsButNoAttachments)
{
    const StoryPtr story = fullStory("Fire", "<p>Crews at the scene</p>");
    ASSERT_EQ(story->AddDestinationByNumber(3), 1);
    ASSERT_TRUE(newsDB().SaveStory(story));
    const int32_t first = story->Reference();
    const QString guid = story->GUID();
    QTemporaryDir outside;
    const QString map = outside.filePath("map.jpg");
    {
        // The block closes the file, so its seven bytes are on disk before it is attached.
        QFile file(map);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("picture") == 7);
    }
    ASSERT_TRUE(newsDB().AddAttachmentToStory(story.get(), map));
    ASSERT_EQ(story->NumberAttachments(), 1);

    // Another workstation deletes it, with its attachment row and copy.
    ASSERT_TRUE(otherWorkstation()->DeleteStory(first, true, false));
    ASSERT_TRUE(newsDB().SaveStory(story));
    // The new key must be above the old one even though the table was empty by then, so a key
    // based on the highest remaining row would not do.
    EXPECT_GT(story->Reference(), first);
    EXPECT_EQ(story->GUID(), guid);
    EXPECT_EQ(story->NumberAttachments(), 0);
    EXPECT_EQ(story->NumberDestinations(), 1);
    EXPECT_EQ(destinationRows(story->Reference()), QStringList{"3|0|<null>|<null>"});
    EXPECT_EQ(storyRow(story->Reference(), "Title, GUID"), "Fire|" + guid);
    EXPECT_EQ(count("StoryAttachments"), 0);
}

// Title and author are cut from 300 to 254 characters, while the hyperlink keeps all 319, 19 for
// the address and 300 for the rest. SoundEx codes are made per word from text without markup.
TEST_P(StorySaverTest, ColumnsFollowTheSettingsAndTheColumnSizes)
{
    const StoryPtr story = fullStory(QString(300, 'T'), R"(<p>River <span class="highlight">flood</span></p>)");
    story->setAuthor(QString(300, 'a'));
    story->setHyperlink("http://example.com/" + QString(300, 'h'));
    story->setWebTitle("Flood");
    story->setNotes("<p>Call back</p>");
    story->setHasHighlightWords(true);
    settings().setSoundExTitle(true);
    settings().setSoundExBody(true);
    settings().setSoundExWebTitle(true);
    settings().setSoundExNotes(true);
    ASSERT_TRUE(newsDB().SaveStory(story));
    const int32_t reference = story->Reference();

    // Without a highlight-word list the story's own flag is stored.
    EXPECT_EQ(storyRow(reference, "Title, Author, Body, HasHighlightWords"),
              QString(254, 'T') + '|' + QString(254, 'a') + "|<p>River flood</p>|-1");
    EXPECT_EQ(storyRow(reference, "Hyperlink").size(), 19 + 300);
    // River is R, v = 1, r = 6, padded to R160; Flood is F, l = 4, d = 3, so F430. In "back" the c
    // and k share code 2 and count once, giving B200, and 300 equal letters shrink to T000. The
    // web subtitle was not set and stays empty.
    EXPECT_EQ(storyRow(reference, "TitleSoundEx, BodySoundEx, WebTitleSoundEx, WebSubTitleSoundEx, NotesSoundEx"),
              "T000|R160 F430|F430||C400 B200");

    // Every switch off wipes the codes; a list read afresh (five minutes on)
    // recomputes the flag.
    for (auto set : {&newscore::cNewsDBSettings::setSoundExTitle, &newscore::cNewsDBSettings::setSoundExBody,
                     &newscore::cNewsDBSettings::setSoundExWebTitle, &newscore::cNewsDBSettings::setSoundExNotes})
        (settings().*set)(false);
    put("Stories.HighlightWords", "storm|gale");
    // Moves past the time for which an earlier reading of the word list may still be used; without
    // it this save could miss the words just put in.
    m_clock->advanceMs(5 * 60 * 1000);
    ASSERT_TRUE(newsDB().SaveStory(story));
    EXPECT_FALSE(story->HasHighlightWords());
    // Six empty strings, then the flag. A NULL code would read "<null>", so switching off must
    // store empty text. The flag falls to 0 because neither "storm" nor "gale" occurs in the
    // story, although it was set by hand.
    EXPECT_EQ(storyRow(reference, "TitleSoundEx, BodySoundEx, WebTitleSoundEx, WebBodySoundEx, WebBodyShortSoundEx, "
                                  "NotesSoundEx, HasHighlightWords"),
              "||||||0");
    story->setBody("<p>A gale blows</p>");
    ASSERT_TRUE(newsDB().SaveStory(story));
    EXPECT_TRUE(story->HasHighlightWords());
    EXPECT_EQ(storyRow(reference, "HasHighlightWords"), "-1");
}

// A filter that fails must not cost the text: the third case stores the same as having no filter
// at all. DABBody is the exception among the six columns, stored with its highlight span intact.
TEST_P(StorySaverTest, HtmlTextsAreStoredAsTheFilterGivesThemWithoutHighlights)
{
    const QString body = R"(<span class="highlight">fire</span> out)";
    const struct {
        std::shared_ptr<ql::HTMLTextFilter> filter;
        const char *stored;
    } cases[] = {
        {nullptr, "fire out"},
        {std::make_shared<TestFilter>(true), "<p>FIRE OUT</p>"},
        {std::make_shared<TestFilter>(false), "fire out"},
    };
    for (const auto &c : cases) {
        newscore::StoryTextFilter::Install(c.filter);
        const StoryPtr story = fullStory("Fire", body);
        story->setBodyShort(body);
        story->setWebBody(body);
        story->setWebBodyShort(body);
        story->setNotes(body);
        story->setDABBody(body);
        ASSERT_TRUE(newsDB().SaveStory(story));
        const QString stored = QString::fromLatin1(c.stored);
        EXPECT_EQ(storyRow(story->Reference(), "Body, BodyShort, WebBody, WebBodyShort, Notes, DABBody"),
                  QStringList({stored, stored, stored, stored, stored, body}).join('|'))
            << c.stored;
        // The caller's story keeps its text as it was.
        EXPECT_EQ(story->Body(), body);
    }
}

// The onclick attribute, the script and style blocks with their content and the comment all
// disappear, and the div becomes a paragraph. Bold text and paragraphs are kept.
TEST_P(StorySaverTest, WithoutAnInstalledFilterTheCleanerStoresTheTexts)
{
    const StoryPtr story =
        fullStory("Fire", R"(<p onclick='steal()'>Fire <script>alert("x")</script><b>out</b></p><!-- note -->)");
    story->setNotes(R"(<style>p { color: red }</style><div>Call back</div>)");
    ASSERT_TRUE(newsDB().SaveStory(story));

    const StoryPtr read = newsDB().GetStory(story->Reference());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Body(), "<p>Fire <b>out</b></p>");
    EXPECT_EQ(read->Notes(), "<p>Call back</p>");
}

TEST_P(StorySaverTest, DestinationsAreRewrittenKeepingTheirConfirmationKeys)
{
    const StoryPtr story = fullStory("Fire", "<p>Text</p>");
    auto sent = std::make_shared<newscore::cStoryDestination>();
    sent->DestinationItemNumber = 3;
    sent->Status = 2;
    sent->DateSent = oleDate(QDate(2024, 3, 4), QTime(10, 0));
    // The story shares this object and does not copy it, so the changes to sent further down reach
    // the next save without adding it again.
    story->AddDestination(sent);
    story->AddDestinationByNumber(5);
    ASSERT_TRUE(newsDB().SaveStory(story));
    const int32_t reference = story->Reference();
    EXPECT_EQ(dateOf("StoryDestinations", "DateSent", R"("DestinationItemNumber" = 3 AND "StoryReference")", reference),
              "2024-03-04 09:00:00");

    // The key is written directly to the table and the story in memory does not know it. Rewriting
    // the rows must therefore carry it over from the old row for destination 3.
    ASSERT_TRUE(
        db().exec(R"(UPDATE "StoryDestinations" SET "ConfirmationKey" = 'K1' WHERE "DestinationItemNumber" = 3)"));
    // Destination 7 is in the table but not in the story, so the next save has to remove it.
    ASSERT_TRUE(db().exec(R"(INSERT INTO "StoryDestinations" ("StoryReference", "DestinationItemNumber", "Status")
                             VALUES (?, 7, 1))",
                          {reference}));
    sent->Status = 4;
    sent->DateSent = 0;
    ASSERT_TRUE(newsDB().SaveStory(story));
    EXPECT_EQ(destinationRows(reference), QStringList({"3|4|<null>|K1", "5|0|<null>|<null>"}));

    story->RemoveDestination(3);
    story->RemoveDestination(5);
    ASSERT_TRUE(newsDB().SaveStory(story));
    EXPECT_EQ(destinationRows(reference), QStringList());
}

// Both carts enter the story's list, but only 9001 lies in the alter range and gets a row in
// Audio; 123 does not. The audio row takes its title from the story when it is first written and
// is not updated afterwards.
TEST_P(StorySaverTest, CartListFollowsTheStoryAndAlterableCartsGetOneAudioRow)
{
    ASSERT_TRUE(newsDB().ReadDatabaseSettings()); // the trees and the alter range
    const auto user = logOn();
    openStore();
    const QString firstCategory = QString::number(newsDB().AudioCategories()->Item(1)->ItemNumber());
    const StoryPtr story = fullStory("Flood", "<p>Rivers rise</p>");
    story->setOutCue("...ends");
    story->setAuthor("jsmith");
    setCarts(*story, {"9001", "123"});
    ASSERT_TRUE(newsDB().SaveStory(story));
    const int32_t reference = story->Reference();
    EXPECT_EQ(cartRows(reference), QStringList({"1=09001", "2=00123"}));
    const QString audioColumns = concat("HDReference, Title, Category, OutCue, Author");
    const QString audioRows = QStringLiteral(R"(SELECT %1 FROM "Audio" ORDER BY "HDReference")").arg(audioColumns);
    const QStringList expectedAudio{"09001|Flood|" + firstCategory + "|...ends|jsmith"};
    EXPECT_EQ(column(audioRows), expectedAudio);
    // The duration is the extro of 0.75 seconds and not the full second of the sound file.
    EXPECT_FLOAT_EQ(column(R"(SELECT "AudioDuration" FROM "Audio")").value(0).toFloat(), 0.75f);
    EXPECT_EQ(dateOf("Audio", "Created", R"("HDReference")", "09001"), "2024-03-05 14:07:09");
    // Saving also marks the story as read for the logged-on user, which is why the test keeps hold
    // of that user.
    EXPECT_TRUE(user->Preferences().StoryIsRead(reference));

    // A new title leaves the audio row alone; carts reordered keep the
    // stored positions, and rows beyond the story's carts go.
    story->setTitle("Flood warning");
    // Positions 1, 2 and 3 now hold 9002, 9001 and 123. The next save has two carts, so it refills
    // positions 1 and 2 and deletes 3. The audio row of 9001 stays although the cart has left the
    // story, and 9002 gets its own under the title of that moment.
    setCarts(*story, {"9002", "9001", "123"});
    ASSERT_TRUE(newsDB().SaveStory(story));
    setCarts(*story, {"123", "9002"});
    ASSERT_TRUE(newsDB().SaveStory(story));
    EXPECT_EQ(cartRows(reference), QStringList({"1=00123", "2=09002"}));
    EXPECT_EQ(column(audioRows), QStringList(expectedAudio)
                                     << "09002|Flood warning|" + firstCategory + "|...ends|jsmith");

    // A list with a gap: new carts go after the highest position.
    ASSERT_TRUE(db().exec(R"(UPDATE "StoriesAudio" SET "Position" = 3 WHERE "Position" = 2)"));
    // Stored positions are 1 and 3. The first two carts take those over in order, and the third
    // gets 3 + 1 = 4; the gap at 2 is not filled.
    setCarts(*story, {"9001", "9002", "123"});
    ASSERT_TRUE(newsDB().SaveStory(story));
    EXPECT_EQ(cartRows(reference), QStringList({"1=09001", "3=09002", "4=00123"}));

    setCarts(*story, {});
    ASSERT_TRUE(newsDB().SaveStory(story));
    EXPECT_EQ(cartRows(reference), QStringList());
}

// The cart receives the trimmed title, an empty artist in place of "Artist", the body as plain
// text with one line per paragraph, and the News content type. Its length stays zero, so only
// details are written and no audio is brought in.
TEST_P(StorySaverTest, FirstCartTakesTheStoryDetailsWhenTheDatabaseAsks)
{
    ASSERT_TRUE(newsDB().ReadDatabaseSettings());
    logOn();
    openStore();
    const int32_t news = m_store->DarirarerSettings()->GetContentTypeNumber("News", 0);
    const StoryPtr story = fullStory("  Flood warning ", "<p>Rivers rise</p><p>Roads shut</p>");
    setCarts(*story, {"9002", "9001"});
    ASSERT_TRUE(newsDB().SaveStory(story));
    EXPECT_EQ(m_store->GetHDItem("9002")->Title(), "Empty"); // not asked

    settings().setUpdateAudioWithStoryDetails(true);
    ASSERT_TRUE(newsDB().SaveStory(story));
    const auto first = m_store->GetHDItem("9002");
    EXPECT_EQ(first->Title(), "Flood warning");
    EXPECT_EQ(first->Artist(1), "");
    EXPECT_EQ(first->Notes(), "Rivers rise\nRoads shut");
    EXPECT_EQ(first->ContentTypeNumber(), news);
    EXPECT_FLOAT_EQ(first->Length(), 0.0f);
    EXPECT_EQ(m_store->GetHDItem("9001")->Title(), "Wire");

    // A first cart outside the alter range is left alone.
    setCarts(*story, {"123", "9001"});
    ASSERT_TRUE(newsDB().SaveStory(story));
    EXPECT_EQ(m_store->GetHDItem("123")->Title(), "Outside");
    EXPECT_EQ(m_store->GetHDItem("9001")->Title(), "Wire");
}

// Covers a story that was never stored and one that was, since each has different things to
// restore. The first save runs before the refusal and accounts for the single story row, history
// row and signal expected at the end.
TEST_P(StorySaverTest, FailedSaveWritesNothingAndLeavesTheStoryAsItWas)
{
    ASSERT_TRUE(newsDB().ReadDatabaseSettings());
    logOn();
    openStore();
    // A stored story, then one write of the next save refused.
    const StoryPtr story = fullStory("Fire", "<p>Text</p>");
    ASSERT_TRUE(newsDB().SaveStory(story));
    const int32_t reference = story->Reference();
    const double modified = story->LastModified();
    // Both stories get a cart, so both saves reach this insert and fail there; whatever else they
    // wrote has to be undone.
    refuseStatements("INSERT", "StoriesAudio");

    const StoryPtr fresh = fullStory("  ", "<p>New</p>");
    fresh->setCorruptedReason("as read");
    fresh->AddDestinationByNumber(3);
    setCarts(*fresh, {"9001"});
    // Kept to check that the story still holds the very same item object after the failure, not a
    // newly read one.
    const auto cart = fresh->HDItems()->Item(1);
    story->setTitle("Fire out");
    story->AddDestinationByNumber(4);
    setCarts(*story, {"9002"});
    for (const StoryPtr &s : {fresh, story}) {
        const int32_t before = s->Reference();
        // Earlier messages would spoil the check that this save reports exactly one.
        m_answerer->clear();
        EXPECT_FALSE(newsDB().SaveStory(s));
        EXPECT_EQ(s->Reference(), before);
        EXPECT_TRUE(s->IsEdited());
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages()[0].contains("saving the story")) << messages()[0].toStdString();
    }
    // A successful save would have set "Untitled Story", a new reason, a change time and a GUID.
    // None of these may remain in the story when the save fails.
    EXPECT_EQ(fresh->Title(), "  ");
    EXPECT_EQ(fresh->CorruptedReason(), "as read");
    EXPECT_EQ(fresh->LastModified(), 0.0);
    EXPECT_EQ(fresh->GUID(), "");
    EXPECT_EQ(fresh->HDItems()->Item(1), cart);
    EXPECT_EQ(story->LastModified(), modified);

    EXPECT_EQ(count("Stories"), 1);
    EXPECT_EQ(storyRow(reference, "Title"), "Fire");
    EXPECT_EQ(count("StoryDestinations"), 0);
    EXPECT_EQ(count("StoriesAudio"), 0);
    EXPECT_EQ(count("Audio"), 0);
    EXPECT_EQ(count("EditHistory"), 1);
    EXPECT_EQ(m_events.size(), 1);
}

// In contrast to a refused cart row, a refused history row is tolerated: destinations, the
// last-filed time and the signal all come through as in a normal save.
TEST_P(StorySaverTest, EditHistoryThatCannotBeWrittenDoesNotStopTheSave)
{
    refuseStatements("INSERT", "EditHistory");
    const StoryPtr story = fullStory("Fire", "<p>Text</p>");
    story->AddDestinationByNumber(3);
    ASSERT_TRUE(newsDB().SaveStory(story));
    EXPECT_EQ(count("EditHistory"), 0);
    EXPECT_EQ(destinationRows(story->Reference()), QStringList{"3|0|<null>|<null>"});
    EXPECT_TRUE(rows().contains("Stories.LastItemFiledXML=2024-03-05T14:07:09"));
    EXPECT_EQ(m_events.size(), 1);
}

TEST_P(StorySaverTest, StoriesThatCannotBeSavedAreRefusedWithoutWriting)
{
    auto light = fullStory("Light", "<p>Text</p>");
    light->setFullStory(false);
    // A copy, so that clearing the name leaves the main database's own information as it was.
    auto unnamed = std::make_shared<newscore::DatabaseInfo>(*newsDB().DatabaseInfo());
    unnamed->setDatabaseName(QString());
    newscore::cNewsDB noName, capture;
    capture.setCaller(directory::Caller::System());
    noName.BindOpenDatabase(connection(), unnamed, newscore::natEdit);
    capture.BindOpenDatabase(connection(), newsDB().DatabaseInfo(), newscore::natCapture);
    const struct {
        newscore::cNewsDB *db;
        StoryPtr story;
        const char *message;
    } cases[] = {
        {&newsDB(), nullptr, "saving a story because no Story was supplied to save"},
        {&newsDB(), light, "saving a story because the supplied Story was not a 'Full' story"},
        {&noName, fullStory("Fire", "<p>Text</p>"), "saving a story because no Story Database has been opened (#2)"},
        {&capture, light, nullptr},
    };
    for (const auto &c : cases) {
        m_answerer->clear();
        EXPECT_FALSE(c.db->SaveStory(c.story));
        if (c.message) {
            ASSERT_EQ(messages().size(), 1) << c.message;
            EXPECT_TRUE(messages()[0].contains(QString::fromLatin1(c.message))) << messages()[0].toStdString();
        } else {
            EXPECT_EQ(messages(), QStringList());
        }
    }
    EXPECT_EQ(count("Stories"), 0);
    // Only the main database is connected to m_events, so this says nothing about signals from the
    // other two; the row count above covers all of them, as they share one connection.
    EXPECT_EQ(m_events.size(), 0);
}

// TEST_P only declares the cases. They run through this line, once for each engine.
NEWSROOM_ON_BOTH_ENGINES(StorySaverTest);
