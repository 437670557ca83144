// Audio items on both engines: new items with the user's defaults, stored rows
// read back in local time, the lookup by cart, the story list's rows, and the
// save with its edit history, change notice, event and cart update in a real
// audio store.

#include "NewsDBSettingsFixture.h"
#include "SystemDirectory.h"
#include "OleDates.h"

#include "AudioFixtures.h"

#include "newscore/EngineError.h"
#include "newscore/items/cNewsAudio.h"

#include "audiostore/DuzoRazAudio.h"
#include "database/Connection.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"

#include <QSqlRecord>
#include <QTemporaryDir>

using newscore::cNewsAudio;
using newscore::nitAudio;
using AudioPtr = std::shared_ptr<cNewsAudio>;

namespace {
using testsupport::oleDateText;

// A typed null: it binds as NULL while still telling the driver that the column is a date.
// insertRow needs it for rows without dates.
const QVariant kNoDate(QMetaType::fromType<QDateTime>());

// The zone is named because QDateTime would otherwise take local time, which SetUp moves one hour
// east. Without it a row meant for 13:05:09 UTC would go in an hour off.
QDateTime utc(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, QTimeZone::utc());
}

// "reference|category|title|cart|author|out-cue|duration|created|modified|edited"
QString describe(const AudioPtr &audio)
{
    // A lookup that finds nothing becomes a text, so a test that expected an item fails on a
    // readable difference and not on a null pointer.
    if (!audio)
        return QStringLiteral("<none>");
    // A fresh item with nobody logged on gives "0|100|||||0|0|0|edited": Reference 0, category
    // 100, four empty texts, duration 0 and two unset dates, which oleDateText writes as "0".
    // Comparing one string checks all ten values at once. A title with a bar in it would shift the
    // fields after it.
    return QStringList{QString::number(audio->Reference()),
                       QString::number(audio->Category()),
                       audio->Title(),
                       audio->HDReference(),
                       audio->Author(),
                       audio->OutCue(),
                       QString::number(audio->AudioDuration()),
                       oleDateText(audio->Created()),
                       oleDateText(audio->LastModified()),
                       audio->IsEdited() ? "edited" : "not edited"}
        .join('|');
}

// The store's "cart saved" events.
class SavedCarts : public audiostore::IAudioCallback {
public:
    // Registers itself with the store and keeps a reference to it, so the store must outlive the
    // recorder. Carts saved before this point are not recorded; tests therefore create it after
    // they have prepared their carts.
    explicit SavedCarts(audiostore::DuzoRazAudio &store)
        : m_store(store)
    {
        m_store.RegisterCallback(this);
    }
    // The store was given a plain pointer to this object. Unregistering here keeps it from calling
    // a recorder that has gone, which matters where a loop makes a new recorder for each case.
    ~SavedCarts() override { m_store.UnregisterCallback(this); }
    int32_t Callback(int32_t event, QString &cart, QString &, int32_t, bool &) override
    {
        // Other events of the store are passed over, so the list can be compared exactly: one
        // entry for a cart that was saved once, none when it was left alone.
        if (event == audiostore::kEventCartSaved)
            carts << cart;
        return 0;
    }
    QStringList carts;

private:
    audiostore::DuzoRazAudio &m_store;
};

} // namespace

// Rows are inserted and checked here with plain SQL, past the news database object. Reading is
// thus tested on rows that no save produced, and saving on columns that no reader has converted.
// Tests run in the engine given as the fixture's parameter.
class AudioItemStorageTest : public NewsDBSettingsFixture {
protected:
    // The zone is shifted so that a mix-up of UTC and local time shows as an hour's difference: a
    // save at 14:07:09 UTC must read back as 15:07:09. In a UTC zone both would look alike.
    void SetUp() override
    {
        NewsDBSettingsFixture::SetUp();
        runOneHourEastOfUtc();
    }
    // A directory user, logged on. Cart rights: exempt, or none at all.
    std::shared_ptr<directory::DirectoryUser> logOn(const QString &name, bool exempt = true)
    {
        // The directory is opened by the first log-on and shared by later ones in the same test.
        // Tests that log nobody on never open it.
        if (!m_directory) {
            QString error;
            m_directory = testsupport::openDirectoryAsSystem({m_directoryFolder.path(), QString(), "Directory"}, &error);
            EXPECT_TRUE(m_directory) << error.toStdString();
        }
        // The exempt argument counts when the name is new. A known user keeps the rights he was
        // created with, so logOn("limited") later in a test, with its default of true, still gives
        // the user without rights.
        auto user = m_directory->FindUser(name);
        if (!user) {
            user = m_directory->CreateUser(name);
            user->setCartRightsExempt(exempt);
            user->CartRights().setPersonalArea(0, 0);
            EXPECT_TRUE(m_directory->SaveUser(*user));
            // Looked up again by number after the save, so the user logged on is the one the
            // directory hands out for that number.
            user = m_directory->User(user->UserNumber());
        }
        // The caller gets the same object that the news database holds as its current user. Tests
        // rely on this: a preference set on the returned user takes effect at the next GetNewAudio
        // without logging on again.
        newsDB().setCurrentUser(user);
        return user;
    }

    // An [Audio] row written directly: title, cart, author, out-cue,
    // category, duration, created and modified (UTC); its reference.
    int32_t insertRow(const QVariantList &values)
    {
        // RETURNING hands back the generated key in the same statement, so no second query has to
        // guess which row was the new one. The eight values must come in the order of the column
        // list.
        database::Query q = db().query(
            R"(INSERT INTO "Audio" ("Title", "HDReference", "Author", "OutCue", "Category", "AudioDuration",)"
            R"( "Created", "LastModified") VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING "Reference")",
            values);
        EXPECT_TRUE(q.isOk() && q.next()) << q.error().toStdString();
        return q.value(0).toInt();
    }

    // The stored columns of a row, dates in UTC: "title|soundex|category|
    // out-cue|created|modified|duration|author|cart".
    QString stored(int32_t reference)
    {
        // Reads the table itself and not GetAudio, so a fault in reading cannot hide one in
        // saving. An unchanged item saved again gives "Fire in town||100||2024-03-05
        // 14:07:09|2024-03-05 14:08:09|0||1234".
        database::Query q = db().query(
            R"(SELECT "Title", "TitleSoundEx", "Category", "OutCue", "Created", "LastModified", "AudioDuration",)"
            R"( "Author", "HDReference" FROM "Audio" WHERE "Reference" = ?)",
            {reference});
        if (!q.isOk() || !q.next())
            return QStringLiteral("<no row>");
        QStringList fields;
        // Columns 4 and 5 are Created and LastModified. They are turned to UTC and formatted here,
        // so that both engines give the same text however their drivers hand out dates. A change
        // to the column list must keep these two positions.
        for (int i = 0; i < 9; ++i)
            fields << (i == 4 || i == 5 ? q.dateValue(i).toUTC().toString("yyyy-MM-dd hh:mm:ss")
                                        : q.value(i).toString());
        return fields.join('|');
    }

    // Each entry becomes its note and its UTC time, as in "Audio Saved@14:07:09". Reference 0 asks
    // for the entries of all audio items, which the refused save uses to show that nothing was
    // added. Without a result the list is empty.
    QStringList history(int32_t reference)
    {
        QStringList notes;
        auto rows = newsDB().GetEditHistory(nitAudio, reference);
        while (rows && rows->next())
            notes << rows->value("Notes").toString() + "@" + rows->dateValue("ActionDate").toUTC().toString("hh:mm:ss");
        return notes;
    }

    // A store on the test's folder, held by the news database object, and
    // the database-wide settings loaded.
    std::shared_ptr<audiostore::DuzoRazAudio> openStore()
    {
        // The alter range (9001 to 9999) as the open loads it.
        EXPECT_TRUE(newsDB().ReadDatabaseSettings());
        // The cart cases depend on this start: 9500 to 9507 must lie inside the range and 100
        // outside it. Checking it here points at the settings when that no longer holds.
        EXPECT_EQ(settings().AlterAudioRangeStart(), 9001);
        auto store = std::make_shared<audiostore::DuzoRazAudio>();
        EXPECT_TRUE(store->Open(folder() + "/store")) << store->LastError().toStdString();
        // A result of 0 means the store was accepted. From here on the news database uses it to
        // normalise cart numbers and to update carts, and the caller shares the same store to look
        // at the result.
        EXPECT_EQ(newsDB().setPlayoutSysAudio(store), 0);
        return store;
    }

    // A cart with a tenth of a second of tone (or none) and these details,
    // made as another workstation's program makes it: this news database
    // object does not hear of it (it would otherwise add the cart's row).
    void makeCart(audiostore::DuzoRazAudio &store, const QString &cart, bool withAudio, const QString &title,
                  int32_t contentType, int32_t category)
    {
        // The store is taken away from the news database while the cart is made and given back
        // afterwards. The work sits in a function of its own because a failed ASSERT returns from
        // that function alone, so the store is put back even then.
        const auto heard = newsDB().PlayoutSysAudio();
        newsDB().setPlayoutSysAudio(nullptr);
        makeUnheardCart(store, cart, withAudio, title, contentType, category);
        newsDB().setPlayoutSysAudio(heard);
    }
    void makeUnheardCart(audiostore::DuzoRazAudio &store, const QString &cart, bool withAudio, const QString &title,
                         int32_t contentType, int32_t category)
    {
        if (withAudio) {
            const QString tone = folder() + "/tone.wav";
            // 4410 samples at 44100 a second give the tenth of a second. The file name is the same
            // for each cart; it is overwritten and imported anew.
            ASSERT_TRUE(audiotest::writeWav(tone, {44100, 1, 4410}));
            ASSERT_TRUE(store.ImportAudioFile(cart, tone, audiostore::kImportNewAudio))
                << store.LastError().toStdString();
        }
        // GetHDItem also gives an item for a cart that was never saved, which is how a cart
        // without audio can be made: fill in that item and save it.
        auto item = store.GetHDItem(cart);
        ASSERT_TRUE(item);
        item->setTitle(title);
        // The artist and the description are not part of an audio item. The cart cases use them as
        // markers: they tell a cart whose details were replaced from one whose own details were
        // kept.
        item->setArtist("A reporter");
        item->setDescription("Third line");
        item->setContentTypeNumber(contentType);
        item->setCategory(category);
        // The flag is passed by address, so it needs a variable. It is set because a cart without
        // imported audio does not exist yet when it is saved.
        bool create = true;
        ASSERT_EQ(store.SaveHDItem(cart, *item, audiostore::kSaveEverything, 0, true, &create), audiostore::srOK)
            << store.LastError().toStdString();
    }

private:
    // Declared before the directory on purpose: members are destroyed in reverse order, so the
    // directory is let go before its folder is removed.
    QTemporaryDir m_directoryFolder;
    std::shared_ptr<directory::Directory> m_directory;
};

TEST_P(AudioItemStorageTest, NewItemsTakeTheLoggedOnUsersDefaults)
{
    // With nobody logged on there is no preference and no name to take, so the category is 100 and
    // the author empty. A new item counts as edited from the start.
    EXPECT_EQ(describe(newsDB().GetNewAudio()), "0|100|||||0|0|0|edited");

    auto user = logOn("jsmith");
    // A preference is used when it reads as a positive number: 200 is taken, and so is the text
    // "7". With 0, -1, a word such as "news", or no preference at all, the category falls back to
    // 100.
    const struct {
        QVariant preference; // invalid: never set
        int16_t category;
    } cases[] = {{QVariant(), 100}, {200, 200}, {0, 100}, {-1, 100}, {"7", 7}, {"news", 100}};
    for (const auto &c : cases) {
        // The cases share one user, so each value replaces the one before. The case without a
        // preference must stay first; after any other it would find a value already set.
        if (c.preference.isValid()) {
            ASSERT_TRUE(user->Preferences().SetValue("AudioDefaultCategory", c.preference));
        }
        EXPECT_EQ(describe(newsDB().GetNewAudio()), QString("0|%1|||jsmith||0|0|0|edited").arg(c.category))
            << c.preference.toString().toStdString();
    }
}

TEST_P(AudioItemStorageTest, StoredRowsReadBackInLocalTime)
{
    // Nulls carry their column's type, as the date null above does, so that both engines accept
    // them for text and number columns.
    const QVariant noText(QMetaType::fromType<QString>());
    const QVariant noNumber(QMetaType::fromType<int>());
    const QDate day(2024, 3, 3);
    // Stored at 13:05:09 UTC, so the item must show 14:05:09. The duration 31.5 also shows that
    // fractions survive the read.
    const int32_t full = insertRow({"Fire in town", "12345", "jsmith", "ends cleanly", 7, 31.5,
                                    utc(day, QTime(13, 5, 9)), utc(day, QTime(13, 10, 0))});
    const int32_t empty = insertRow({noText, noText, noText, noText, noNumber, noNumber, kNoDate, kNoDate});
    const int32_t silent = insertRow({"Silence", "777", "", "", 3, 0, kNoDate, kNoDate});

    EXPECT_EQ(describe(newsDB().GetAudio(full)),
              QString::number(full) + "|7|Fire in town|12345|jsmith|ends cleanly|31.5|2024-03-03 14:05:09|"
                                      "2024-03-03 14:10:00|not edited");
    EXPECT_EQ(describe(newsDB().GetAudio(empty)), QString::number(empty) + "|100|||||0|0|0|not edited");
    EXPECT_EQ(describe(newsDB().GetAudio(silent)), QString::number(silent) + "|3|Silence|777|||0|0|0|not edited");
    // A row without a category takes the user's default; its empty author stays empty.
    auto user = logOn("jsmith");
    // The default is applied while reading: the same row gave category 100 before the log-on and
    // gives 200 now, with nothing written to it.
    ASSERT_TRUE(user->Preferences().SetValue("AudioDefaultCategory", 200));
    EXPECT_EQ(describe(newsDB().GetAudio(empty)), QString::number(empty) + "|200|||||0|0|0|not edited");

    // Zero, a negative number and a number above those in use all give null and do not raise. The
    // sum of two references plus 100 is sure to be higher than the three rows just added.
    for (int32_t none : {0, -3, full + silent + 100})
        EXPECT_EQ(newsDB().GetAudio(none), nullptr) << none;
    // An object that was never bound to a database answers as if nothing were found: null, no
    // rows, or 0. It does not throw, unlike a query that fails on an open database.
    newscore::cNewsDB alone;
    EXPECT_EQ(alone.GetAudio(full), nullptr);
    EXPECT_FALSE(alone.GetAudioDisplayRS(full).has_value());
    EXPECT_EQ(alone.GetAudioReferenceByHDRef("12345"), 0);
}

TEST_P(AudioItemStorageTest, CartsAreFoundInTheStoresOneForm)
{
    // The apostrophe would end a text literal if the cart were pasted into the SQL. Finding this
    // row shows that it is passed as a value.
    const int32_t quoted = insertRow({"Quote", "O'Neil", "", "", 1, 0, kNoDate, kNoDate});
    const int32_t padded = insertRow({"Padded", "00123", "", "", 1, 0, kNoDate, kNoDate});
    insertRow({"No cart", "", "", "", 1, 0, kNoDate, kNoDate});
    // Without a store the cart is trimmed and compared without regard to case, but digits are not
    // padded: "123" does not find "00123". An empty or blank cart gives 0 although a row with an
    // empty cart exists, so items without a cart are never taken for each other.
    const struct {
        const char *cart;
        int32_t reference;
    } withoutStore[] = {{"O'Neil", quoted}, {" O'Neil ", quoted}, {"o'neil", quoted},
                        {"00123", padded},  {"123", 0},           {"", 0},
                        {"  ", 0},          {"Nobody", 0}};
    for (const auto &c : withoutStore)
        EXPECT_EQ(newsDB().GetAudioReferenceByHDRef(c.cart), c.reference) << c.cart;

    // With a store of five-digit carts "123" is cart 00123.
    auto store = openStore();
    ASSERT_EQ(store->NormaliseCart("123"), "00123");
    // The same text found nothing a moment ago. The lookup now puts it through the store's form
    // first, so "123" becomes "00123" and matches the padded row; "O'Neil" is still found as it
    // stands.
    EXPECT_EQ(newsDB().GetAudioReferenceByHDRef("123"), padded);
    EXPECT_EQ(newsDB().GetAudioReferenceByHDRef("O'Neil"), quoted);
}

TEST_P(AudioItemStorageTest, TheStoryListsRowsComeFromTheCallersFragments)
{
    const QDate day(2024, 3, 3);
    const int32_t a =
        insertRow({"Bob's report", "100", "", "cue a", 7, 10, utc(day, QTime(9, 0)), utc(day, QTime(9, 1))});
    const int32_t b = insertRow({"Weather", "101", "", "cue b", 7, 20, utc(day, QTime(8, 0)), utc(day, QTime(8, 1))});
    const int32_t c = insertRow({"Sport", "102", "", "cue c", 9, 30, utc(day, QTime(7, 0)), utc(day, QTime(7, 1))});
    // The query is moved in because reading it uses it up. When the optional is empty, columnOf
    // gives the single entry "<nothing>", which keeps a refused query apart from one without rows.
    auto titles = [](std::optional<database::Query> rows) { return columnOf(std::move(rows), "Title"); };

    auto all = newsDB().GetAudiosDisplayRS("", "");
    ASSERT_TRUE(all);
    EXPECT_EQ(fieldNames(*all),
              QStringList({"Reference", "Category", "Title", "HDReference", "Created", "LastModified"}));
    // The field names had to be read before this line, since the query is moved away here and
    // cannot be used afterwards. Empty fragments mean no condition and no set order, so just the
    // number of rows is checked.
    EXPECT_EQ(titles(std::move(all)).size(), 3);
    // Category 7 leaves out Sport, and the newest comes first: 9:00 before 8:00. The value is
    // bound to the placeholder in the caller's condition.
    EXPECT_EQ(titles(newsDB().GetAudiosDisplayRS(R"("Category" = ?)", R"("Created" DESC)", {7})),
              QStringList({"Bob's report", "Weather"}));
    EXPECT_EQ(titles(newsDB().GetAudiosDisplayRS(R"("Title" = ?)", "", {"Bob's report"})),
              QStringList({"Bob's report"}));
    EXPECT_EQ(titles(newsDB().GetAudiosDisplayRS("", R"("Title")")), QStringList({"Bob's report", "Sport", "Weather"}));
    // The dates come as stored, in UTC.
    auto dated = newsDB().GetAudiosDisplayRS(R"("Reference" = ?)", "", {c});
    // These rows are not converted, unlike the dates of GetAudio. The row made at 7:00 UTC still
    // says 7:00 here, where an item would show 8:00; a caller that displays them has to convert.
    ASSERT_TRUE(dated && dated->next());
    EXPECT_EQ(dated->dateValue("Created").toUTC(), utc(day, QTime(7, 0)));

    auto one = newsDB().GetAudioDisplayRS(b);
    ASSERT_TRUE(one);
    EXPECT_EQ(fieldNames(*one),
              QStringList({"Reference", "Category", "Title", "OutCue", "HDReference", "Created", "LastModified"}));
    EXPECT_EQ(one->value("OutCue").toString(), "cue b"); // standing on its row
    // The three references are positive and different, so their sum is higher than each of them
    // and belongs to no row.
    EXPECT_FALSE(newsDB().GetAudioDisplayRS(a + b + c).has_value());
    EXPECT_FALSE(newsDB().GetAudioDisplayRS(0).has_value());

    // A broken fragment: reported unless silent, and nothing.
    EXPECT_EQ(titles(newsDB().GetAudiosDisplayRS("Nonsense ==", "")), QStringList({"<nothing>"}));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("There was a problem reading the Audios for Display from the database and "
                                         "the error's description was reported as"))
        << messages()[0].toStdString();
    newsDB().setSilentMode(true);
    // The faulty text is in the order this time, so both fragments are tried. The silent object
    // gives the same empty result and the message count stays at 1.
    EXPECT_FALSE(newsDB().GetAudiosDisplayRS("", "Nonsense ==").has_value());
    EXPECT_EQ(messages().size(), 1);
    newscore::cNewsDB alone;
    EXPECT_FALSE(alone.GetAudiosDisplayRS("", "").has_value());
    EXPECT_EQ(messages().size(), 2); // alone is not silent
}

TEST_P(AudioItemStorageTest, QueriesThatFailRaiseOrReport)
{
    const int32_t row = insertRow({"Gone", "100", "", "", 1, 0, kNoDate, kNoDate});
    // With the table gone each query fails. Reading an item or its display row raises, so a caller
    // can tell a failure from a missing row; the lookup by cart gives 0 for both.
    ASSERT_TRUE(db().exec(R"(DROP TABLE "Audio")"));
    EXPECT_THROW(newsDB().GetAudio(row), newscore::EngineError);
    EXPECT_THROW(newsDB().GetAudioDisplayRS(row), newscore::EngineError);
    EXPECT_EQ(newsDB().GetAudioReferenceByHDRef("100"), 0);

    newsDB().setSilentMode(true);
    auto audio = newsDB().GetNewAudio();
    audio->setHDReference("100");
    // A failed save returns false and does not raise. The item keeps Reference 0 and its edited
    // flag, so it can be saved again later as the new item it still is.
    EXPECT_FALSE(newsDB().SaveAudio(audio, false));
    EXPECT_EQ(audio->Reference(), 0);
    EXPECT_TRUE(audio->IsEdited());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_P(AudioItemStorageTest, ANewItemGetsItsRowHistoryNoticeAndEvent)
{
    QList<std::tuple<int32_t, AudioPtr, bool>> events;
    QObject::connect(&newsDB(), &newscore::cNewsDB::AudioSaved, [&](int32_t reference, AudioPtr audio, bool edited) {
        events.append({reference, audio, edited});
    });
    // The title column gets 254 characters. The cut falls after 50 whole repeats (250) plus
    // "Fire", so the stored title does not end in a blank and trimming cannot blur the comparison.
    const QString title = QString("Fire ").repeated(60); // 300 characters

    // Each pass needs its own cart, 1234 and then 1235, because a cart can have one audio row. The
    // blanks around 1234 show that the row's cart is trimmed while the item's is not.
    for (const bool soundEx : {true, false}) {
        settings().setSoundExTitle(soundEx);
        auto audio = newsDB().GetNewAudio();
        audio->setTitle(title);
        audio->setHDReference(soundEx ? " 1234 " : "1235");
        audio->setOutCue("ends cleanly");
        audio->setAudioDuration(12.5f);
        audio->setCategory(7);
        // The cart update is asked for although no store is attached. The save must still succeed,
        // with nothing to update.
        ASSERT_TRUE(newsDB().SaveAudio(audio, true));

        const int32_t reference = audio->Reference();
        ASSERT_GT(reference, 0);
        // The item keeps its whole title and its cart as given; its dates are now, local.
        EXPECT_EQ(describe(audio), QString::number(reference) + "|7|" + title + "|" + (soundEx ? " 1234 " : "1235") +
                                       "||ends cleanly|12.5|2024-03-05 15:07:09|2024-03-05 15:07:09|not edited");
        const QStringList row = stored(reference).split('|');
        ASSERT_EQ(row.size(), 9) << row.join('|').toStdString();
        EXPECT_EQ(row[0], title.left(254));
        if (soundEx) {
            // Each "Fire" becomes "F600", so sixty words give about 300 characters, cut to 254
            // like the title. With the setting off the column stays empty.
            EXPECT_EQ(row[1].size(), 254);
            EXPECT_TRUE(row[1].startsWith("F600 F600 ")) << row[1].toStdString();
        } else {
            EXPECT_EQ(row[1], "");
        }
        // The first two fields were checked above. The rest must show 14:07:09, the UTC form of
        // the 15:07:09 that the item itself holds.
        EXPECT_EQ(row.mid(2).join('|'),
                  "7|ends cleanly|2024-03-05 14:07:09|2024-03-05 14:07:09|12.5||" + QString(soundEx ? "1234" : "1235"));
        EXPECT_EQ(history(reference), QStringList({"Audio Saved@14:07:09"}));
        ASSERT_FALSE(events.isEmpty());
        EXPECT_EQ(std::get<0>(events.last()), reference);
        // Listeners get the very object that was saved, not a copy. The flag tells whether it was
        // edited before the save; by then the object itself already says it is not.
        EXPECT_EQ(std::get<1>(events.last()), audio);
        EXPECT_TRUE(std::get<2>(events.last()));
        EXPECT_EQ(describe(newsDB().GetAudio(reference)),
                  QString::number(reference) + "|7|" + title.left(254) + "|" + (soundEx ? "1234" : "1235") +
                      "||ends cleanly|12.5|2024-03-05 15:07:09|2024-03-05 15:07:09|not edited");
    }
    EXPECT_EQ(events.size(), 2);
    // The change notice is stored in UTC with a "T" between date and time, and it carries the time
    // of the latest save.
    EXPECT_TRUE(rows().contains("Audio.LastItemFiledXML=2024-03-05T14:07:09")) << rows().join('\n').toStdString();
}

TEST_P(AudioItemStorageTest, StoredItemsAreRewrittenOrAddedAgainWhenTheirRowHasGone)
{
    // Sound codes are switched off so that the second field is empty and the whole row can be
    // compared as one text.
    settings().setSoundExTitle(false);
    QList<bool> editedFlags;
    QObject::connect(&newsDB(), &newscore::cNewsDB::AudioSaved,
                     [&](int32_t, AudioPtr, bool edited) { editedFlags << edited; });
    auto first = newsDB().GetNewAudio();
    first->setHDReference("1234");
    first->setTitle("Fire in town");
    ASSERT_TRUE(newsDB().SaveAudio(first, false));
    const int32_t reference = first->Reference();

    // Unchanged, a minute later: rewritten with a new LastModified.
    m_clock->advanceMs(60000);
    // Read back from the row, the item starts unedited, which is why the second save reports
    // false. The row is written all the same: Created stays at 14:07:09 and LastModified moves to
    // 14:08:09.
    auto again = newsDB().GetAudio(reference);
    ASSERT_TRUE(again);
    ASSERT_TRUE(newsDB().SaveAudio(again, false));
    EXPECT_EQ(again->Reference(), reference);
    EXPECT_EQ(stored(reference), "Fire in town||100||2024-03-05 14:07:09|2024-03-05 14:08:09|0||1234");
    EXPECT_EQ(history(reference), QStringList({"Audio Saved@14:07:09", "Audio Saved@14:08:09"}));
    EXPECT_EQ(editedFlags, QList<bool>({true, false}));
    EXPECT_TRUE(rows().contains("Audio.LastItemFiledXML=2024-03-05T14:08:09"));

    // Deleted on another workstation: saved as a new row.
    ASSERT_TRUE(db().exec(R"(DELETE FROM "Audio" WHERE "Reference" = ?)", {reference}));
    again->setTitle("Fire in town (2)");
    // The item still carries a Reference, but the save finds no row under it. It inserts one
    // instead, and the item takes the new, higher Reference.
    ASSERT_TRUE(newsDB().SaveAudio(again, false));
    EXPECT_GT(again->Reference(), reference);
    EXPECT_EQ(stored(again->Reference()).section('|', 0, 0), "Fire in town (2)");
    EXPECT_EQ(stored(again->Reference()).section('|', 4, 4), "2024-03-05 14:07:09"); // created kept
}

TEST_P(AudioItemStorageTest, ASecondRowForACartIsRefusedAndReported)
{
    auto first = newsDB().GetNewAudio();
    first->setHDReference("1234");
    first->setTitle("First");
    ASSERT_TRUE(newsDB().SaveAudio(first, false));
    const QString before = stored(first->Reference());
    // Counting starts after the first item was saved, so the expected total is 0.
    int events = 0;
    QObject::connect(&newsDB(), &newscore::cNewsDB::AudioSaved, [&] { ++events; });

    // Two refused saves must leave a single message: the first pass shows it and the silent pass
    // adds none. A new item is made for each pass, so neither depends on what the other left
    // behind.
    for (const bool silent : {false, true}) {
        newsDB().setSilentMode(silent);
        auto second = newsDB().GetNewAudio();
        second->setHDReference("1234");
        second->setTitle("Second");
        EXPECT_FALSE(newsDB().SaveAudio(second, false));
        EXPECT_EQ(second->Reference(), 0);
        EXPECT_TRUE(second->IsEdited());
    }
    // Said in plain words, naming the item that holds the cart; no engine
    // text reaches the person.
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0], "The audio item could not be saved: cart 1234 already has the audio item 'First'.");
    EXPECT_EQ(stored(first->Reference()), before);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(column(R"(SELECT COUNT(*) FROM "Audio")"), QStringList({"1"}));
    // One entry for all audio items, the one from the first save. A refused save leaves no
    // history.
    EXPECT_EQ(history(0).size(), 1);
}

TEST_P(AudioItemStorageTest, SideRecordsThatFailDoNotFailTheSave)
{
    // The edit history and the change notice, which lives in the settings table, are written to
    // tables that no longer exist. Their failure must not undo or deny a save whose audio row was
    // written.
    ASSERT_TRUE(db().exec(R"(DROP TABLE "EditHistory")"));
    ASSERT_TRUE(db().exec(R"(DROP TABLE "Settings")"));
    auto audio = newsDB().GetNewAudio();
    audio->setHDReference("1234");
    ASSERT_TRUE(newsDB().SaveAudio(audio, false));
    EXPECT_EQ(stored(audio->Reference()).section('|', 8), "1234");
    EXPECT_FALSE(audio->IsEdited());
}

TEST_P(AudioItemStorageTest, MissingPreconditionsAreReportedToTheEditingProgramOnly)
{
    // The item is made directly, since most of the objects below have no open database to ask for
    // one.
    auto audio = std::make_shared<cNewsAudio>();
    auto unnamed = std::make_shared<newscore::DatabaseInfo>();
    const QString noDatabase =
        "There was a problem saving an Audio Item to the database because no Audio Database has been opened";
    // With bindInfo set, the case's own information is bound without a connection, and the save
    // stops at the missing database. The others get the real connection, so that they reach the
    // check for a missing item. The message needs both the editing program and silence switched
    // off.
    const struct {
        const char *what;
        std::shared_ptr<newscore::DatabaseInfo> info; // null: the fixture's database
        bool bindInfo;
        newscore::enNewsAppType program;
        bool silent;
        bool withItem;
        QString message; // "" for none
    } cases[] = {
        {"never opened", nullptr, true, newscore::natNone, false, true, ""},
        {"closed, editing program", nullptr, true, newscore::natEdit, false, true, noDatabase},
        {"no database name", unnamed, true, newscore::natEdit, false, true, noDatabase + " (#2)"},
        {"no item", nullptr, false, newscore::natEdit, false, false,
         "There was a problem saving an Audio Item to the database because no Audio was supplied to save"},
        {"no item, silent", nullptr, false, newscore::natEdit, true, false, ""},
        {"no item, other program", nullptr, false, newscore::natNone, false, false, ""},
    };
    for (const auto &c : cases) {
        // Messages of all objects end up in the same list. It is emptied so that each case sees
        // just its own.
        m_answerer->clear();
        newscore::cNewsDB other;
        other.setCaller(directory::Caller::System());
        other.setSilentMode(c.silent);
        if (c.bindInfo)
            other.BindOpenDatabase(nullptr, c.info, c.program);
        else
            other.BindOpenDatabase(connection(), newsDB().DatabaseInfo(), c.program);
        EXPECT_FALSE(other.SaveAudio(c.withItem ? audio : nullptr, true)) << c.what;
        EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList() : QStringList({c.message})) << c.what;
    }
    EXPECT_EQ(column(R"(SELECT COUNT(*) FROM "Audio")"), QStringList({"0"}));
}

TEST_P(AudioItemStorageTest, CartsInTheAlterRangeAreBroughtInLine)
{
    auto store = openStore();
    const int32_t news = store->DarirarerSettings()->GetContentTypeNumber("News");
    const int32_t sweeper = store->DarirarerSettings()->GetContentTypeNumber("Sweeper");
    ASSERT_GE(news, 0);
    ASSERT_GE(sweeper, 0);
    // If both names had the same number, a cart whose content type was changed would look the same
    // as one left alone.
    ASSERT_NE(news, sweeper);
    // Both users are created here with their rights, because logOn does not change the rights of a
    // known user. The editor comes second and so stays logged on.
    logOn("limited", false);
    const auto editor = logOn("editor", true);

    // A cart is written when the update is asked for, the number lies in the range, the user has
    // cart rights, the cart exists and something is out of line. Cart 9505 fails the last test and
    // is left alone; 9506 has the right details but no audio, and that is enough to write it.
    const struct {
        const char *what;
        const char *cart; // as the item holds it
        bool update;
        const char *user; // "" for nobody
        bool inLine;      // the cart already has the item's details
        bool withAudio;
        bool made;    // the cart exists
        bool written; // the save brought the cart in line
    } cases[] = {
        {"a cart in the alter range", "9500", true, "editor", false, true, true, true},
        {"its number with blanks", " 9501 ", true, "editor", false, true, true, true},
        {"no cart update asked for", "9502", false, "editor", false, true, true, false},
        {"outside the alter range", "100", true, "editor", false, true, true, false},
        {"a user without cart rights", "9503", true, "limited", false, true, true, false},
        {"nobody logged on", "9504", true, "", false, true, true, false},
        {"already in line", "9505", true, "editor", true, true, true, false},
        {"in line but without audio", "9506", true, "editor", true, false, true, true},
        {"a cart the store never saved", "9507", true, "editor", false, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The store's form of the number, which is also what the row must hold: " 9501 " loses its
        // blanks here.
        const QString cart = store->NormaliseCart(c.cart);
        if (c.made)
            makeCart(*store, cart, c.withAudio, c.inLine ? "Fire in town" : "Old title", c.inLine ? news : sweeper,
                     c.inLine ? 7 : 3);
        // Taken after the cart was made and before the save, so it is the state a cart must still
        // have when it was not to be touched.
        const auto before = store->GetHDItem(cart);
        ASSERT_TRUE(before);
        newsDB().setCurrentUser(QString(c.user).isEmpty() ? nullptr : logOn(c.user));

        // Registered after makeCart, whose own save of the cart would otherwise be counted as one
        // made by SaveAudio.
        SavedCarts saved(*store);
        auto audio = newsDB().GetNewAudio();
        audio->setHDReference(c.cart);
        // The blanks must not count as a difference: cart 9505 holds "Fire in town" and has to be
        // seen as in line. A written cart gets the trimmed title.
        audio->setTitle(" Fire in town ");
        audio->setCategory(7);
        ASSERT_TRUE(newsDB().SaveAudio(audio, c.update));
        // The audio row is saved in each case, with or without a cart update. A user without cart
        // rights can still file the item.
        EXPECT_EQ(stored(audio->Reference()).section('|', 8), cart);

        const auto after = store->GetHDItem(cart);
        ASSERT_TRUE(after);
        EXPECT_EQ(saved.carts, c.written ? QStringList({cart}) : QStringList());
        // A valid creation date tells a saved cart from the blank item given for an unknown
        // number. For 9507 it shows that the save did not create the cart.
        EXPECT_EQ(after->Created().isValid(), c.made);
        if (c.written) {
            EXPECT_EQ(after->Title(), "Fire in town");
            // A cart that held something else loses its old artist and description, since they
            // described other audio. One that already matched keeps them.
            EXPECT_EQ(after->Artist(1), c.inLine ? "A reporter" : "");
            EXPECT_EQ(after->Description(1), c.inLine ? "Third line" : "");
            EXPECT_EQ(after->ContentTypeNumber(), news);
            EXPECT_EQ(after->Category(), 7);
            EXPECT_GE(after->Length(), 0);
        } else {
            EXPECT_EQ(after->Title(), before->Title());
            EXPECT_EQ(after->ContentTypeNumber(), before->ContentTypeNumber());
            EXPECT_EQ(after->Category(), before->Category());
            EXPECT_EQ(after->Length(), before->Length());
        }
    }
    newsDB().setCurrentUser(editor);
}

TEST_P(AudioItemStorageTest, ACartIsNotTouchedWhenItsRowCannotBeWritten)
{
    auto store = openStore();
    logOn("editor");
    makeCart(*store, "9500", true, "Old title", store->DarirarerSettings()->GetContentTypeNumber("Sweeper"), 3);
    auto first = newsDB().GetNewAudio();
    first->setHDReference("9500");
    first->setTitle("Old title");
    first->setCategory(3);
    // Saved without a cart update, so that the row for 9500 exists while the cart still holds its
    // old details.
    ASSERT_TRUE(newsDB().SaveAudio(first, false));

    SavedCarts saved(*store);
    newsDB().setSilentMode(true);
    auto second = newsDB().GetNewAudio();
    second->setHDReference("09500"); // the same cart, written another way
    second->setTitle("Fire in town");
    // The range, the user and the details would all allow the update, but the row comes first:
    // cart 9500 already has one, so the save ends before it reaches the store.
    EXPECT_FALSE(newsDB().SaveAudio(second, true));
    EXPECT_TRUE(saved.carts.isEmpty());
    EXPECT_EQ(store->GetHDItem("9500")->Title(), "Old title");
}

// TEST_P describes tests without running them; this supplies the engines as parameters, so each
// test above runs once on each.
NEWSROOM_ON_BOTH_ENGINES(AudioItemStorageTest);
