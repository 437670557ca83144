// Moving items between categories on both engines: what a move writes, logs
// and announces for each item type, the moves it refuses, a story that takes
// its audio items into the archive, the archive cart offer on a real audio
// store (answered, declined, refused by the store, with no free cart, made
// only to a person who may alter the cart), and
// failed writes that leave the move whole or undone.

#include "AudioFixtures.h"
#include "LoggedOnUser.h"
#include "NewsDBSettingsFixture.h"

#include "audiostore/DuzoRazAudio.h"
#include "database/Connection.h"

#include <QTemporaryDir>

using newscore::enNewsItemType;
using newscore::nitAudio;
using newscore::nitBulletin;
using newscore::nitStory;

// Tests work on rows inserted directly with SQL and then call MoveItemToCategory. They compare the
// row, the edit history, the signals and the boxes shown. Because the inserted rows have no
// LastModified, "<null>" in a result proves that the move did not write that row.
class ItemMoverTest : public NewsDBSettingsFixture {
protected:
    void SetUp() override
    {
        NewsDBSettingsFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Makes local time and UTC differ, so that a change time stored in local time would not
        // match m_now.
        runOneHourEastOfUtc();
        // The trees, and the cart ranges at their defaults.
        ASSERT_TRUE(newsDB().ReadDatabaseSettings());
        // Builds one slot for each of the three signals. The inner lambda takes the item as auto
        // because the signals pass different item types, and it writes only deviations: "story 5"
        // means that no object came along and that edited was true.
        const auto record = [this](const char *kind) {
            return [this, kind](int32_t reference, auto item, bool edited) {
                m_events << QStringLiteral("%1 %2%3%4")
                                .arg(QLatin1String(kind))
                                .arg(reference)
                                .arg(item ? " with an object" : "")
                                .arg(edited ? "" : " not edited");
            };
        };
        // All three signals write to the same list, so m_events also shows the order in which
        // stories and audio items were announced.
        QObject::connect(&newsDB(), &newscore::cNewsDB::StorySaved, record("story"));
        QObject::connect(&newsDB(), &newscore::cNewsDB::AudioSaved, record("audio"));
        QObject::connect(&newsDB(), &newscore::cNewsDB::BulletinSaved, record("bulletin"));
    }
    void TearDown() override
    {
        // Tests that never call openStore have no store here. Where there is one, newsDB() gives
        // it up before it is closed, so it is not left holding a closed store, and the base
        // fixture is taken down last.
        if (m_store) {
            newsDB().setPlayoutSysAudio(nullptr);
            m_store->Close();
        }
        NewsDBSettingsFixture::TearDown();
    }

    // The RETURNING clause is added at the end, so the statement passed in must be a plain INSERT
    // without one.
    int32_t insert(const QString &sql, const QVariantList &values)
    {
        database::Query q = db().query(sql + QStringLiteral(R"( RETURNING "Reference")"), values);
        EXPECT_TRUE(q.isOk() && q.next()) << q.error().toStdString();
        return q.value(0).toInt();
    }
    int32_t addStory(int32_t category)
    {
        // The counter gives each story of a test its own GUID. LastModified is left out on purpose
        // of the comparison: it stays null until something writes the row.
        return insert(R"(INSERT INTO "Stories" ("GUID", "Category", "Title") VALUES (?, ?, 'Fire'))",
                      {QStringLiteral("guid-%1").arg(++m_guids), category});
    }
    int32_t addAudio(const QString &cart, int32_t category)
    {
        return insert(R"(INSERT INTO "Audio" ("HDReference", "Category", "Title") VALUES (?, ?, 'Clip'))",
                      {cart, category});
    }
    int32_t addBulletin(int32_t category)
    {
        return insert(R"(INSERT INTO "Bulletins" ("Category", "Title") VALUES (?, '6 o''clock'))", {category});
    }
    void linkCarts(int32_t story, const QStringList &carts)
    {
        // Positions start at 1 and follow the list, and a cart named twice gets two rows. Tests
        // depend on this to check the order in which audio items follow their story.
        for (int i = 0; i < carts.size(); ++i)
            ASSERT_TRUE(db().exec(R"(INSERT INTO "StoriesAudio" ("StoryReference", "Position", "HDReference")
                                     VALUES (?, ?, ?))",
                                  {story, i + 1, carts[i]}))
                << db().lastError().toStdString();
    }
    static QString tableOf(enNewsItemType type)
    {
        // Whatever is neither a story nor an audio item falls through to the bulletins, so this
        // must be given one of the three real types.
        return type == nitStory ? "Stories" : type == nitAudio ? "Audio" : "Bulletins";
    }
    // "category|LastModified in UTC" of the item's row.
    QString row(enNewsItemType type, int32_t reference)
    {
        database::Query q = db().query(
            QStringLiteral(R"(SELECT "Category", "LastModified" FROM "%1" WHERE "Reference" = ?)").arg(tableOf(type)),
            {reference});
        EXPECT_TRUE(q.isOk()) << q.error().toStdString();
        // Keeps a missing row apart from a row without a change time, which reads "100|<null>".
        if (!q.next())
            return "<no row>";
        const QDateTime changed = q.dateValue(1);
        return q.value(0).toString() + '|' +
               (changed.isValid() ? changed.toString("yyyy-MM-dd hh:mm:ss") : QStringLiteral("<null>"));
    }
    QString cartOf(int32_t audio)
    {
        // value(0) gives an empty string when no row matches, so a missing item and an item
        // without a cart look the same here.
        return column(R"(SELECT "HDReference" FROM "Audio" WHERE "Reference" = ?)", {audio}).value(0);
    }
    // Every edit-history row as "type reference: note", oldest first.
    QStringList history()
    {
        // The type appears as its number: a moved story reads "41 5: Story moved to Story Archive"
        // for reference 5, and an audio item begins with 42.
        return column(R"(SELECT CAST("ItemType" AS TEXT) || ' ' || CAST("ItemReference" AS TEXT) || ': ' || "Notes"
                         FROM "EditHistory" ORDER BY "Reference")");
    }
    QList<services::ShownInteraction> boxes() { return m_answerer->shown("msgbox"); }
    // A store whose carts 09001 (alter range), 09950 (archive range) and
    // 00123 (outside both) hold a second of a tone.
    void openStore()
    {
        ASSERT_TRUE(m_storeFolder.isValid());
        m_store = std::make_shared<audiostore::DuzoRazAudio>();
        ASSERT_TRUE(m_store->Open(m_storeFolder.filePath("store"))) << m_store->LastError().toStdString();
        const QString wav = m_storeFolder.filePath("tone.wav");
        ASSERT_TRUE(audiotest::writeWav(wav, audiotest::Tone{8000, 1, 8000}));
        // The carts are imported without a leading zero and later asked for as 09001, 09950 and
        // 00123. Both forms name the same cart.
        for (const char *cart : {"9001", "9950", "123"})
            ASSERT_TRUE(m_store->ImportAudioFile(cart, wav, audiostore::kImportNewAudio))
                << m_store->LastError().toStdString();
        ASSERT_EQ(newsDB().setPlayoutSysAudio(m_store), 0);
    }
    // Needs a store opened by openStore, since m_store is used without a check.
    bool holdsAudio(const QString &cart) { return !m_store->AudioFileOf(cart).isEmpty(); }
    // A person free of cart rights at the editing program: the one who is
    // offered to move a cart of the alter range.
    void logOn() { ASSERT_TRUE(m_user.logOn(newsDB())); }

    static QString question(const QString &cart, const QString &freeCart)
    {
        return QStringLiteral("Do you want Cart %1 to be moved to Cart %2 in the Archive Audio area?")
            .arg(cart, freeCart);
    }
    // The whole style is compared, so the offer must keep its Yes and No buttons with the first of
    // them as the default.
    static constexpr int kQuestionStyle = services::vbYesNo | services::vbQuestion | services::vbDefaultButton1;
    // The change time expected on a moved row, in UTC and in the format that row() writes.
    const QString m_now = QStringLiteral("2024-03-05 14:07:09");

    std::shared_ptr<audiostore::DuzoRazAudio> m_store;
    QTemporaryDir m_storeFolder;
    QStringList m_events;

private:
    LoggedOnUser m_user;
    int m_guids = 0;
};

TEST_P(ItemMoverTest, EachItemTypeTakesItsCategoryTheTimeANoteAndItsEvent)
{
    const struct {
        enNewsItemType type;
        int32_t category;
        // The expected notes show how the target is named: by its description where the category
        // tree knows it, as in "Preparation", and otherwise by number, as in "category 950".
        const char *note;
        const char *event;
    } cases[] = {
        {nitStory, 101, "Story moved to Local Stories 1", "story"},
        {nitStory, 950, "Story moved to category 950", "story"},
        {nitStory, 0, "Story moved to category 0", "story"}, // the tree's root is no category
        {nitAudio, 102, "Audio moved to Preparation", "audio"},
        {nitAudio, -3, "Audio moved to category -3", "audio"},
        {nitBulletin, 1, "Bulletin moved to Local Bulletins", "bulletin"},
        {nitBulletin, 7, "Bulletin moved to category 7", "bulletin"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.note);
        const int32_t reference = c.type == nitStory   ? addStory(100)
                                  : c.type == nitAudio ? addAudio("9001", 100)
                                                       : addBulletin(100);
        // A second item of the same type that must stay as it was. It would expose an update that
        // reached more than the requested row.
        const int32_t other = c.type == nitStory   ? addStory(100)
                              : c.type == nitAudio ? addAudio("9002", 100)
                                                   : addBulletin(100);
        const QString otherBefore = row(c.type, other);
        // Events are collected over the whole test, so they are emptied to let the comparison
        // below see only this move.
        m_events.clear();

        EXPECT_TRUE(newsDB().MoveItemToCategory(c.type, reference, c.category));
        EXPECT_EQ(row(c.type, reference), QString::number(c.category) + '|' + m_now);
        EXPECT_EQ(row(c.type, other), otherBefore);
        // The history grows from case to case, so only its newest row is compared.
        EXPECT_EQ(history().value(history().size() - 1),
                  QStringLiteral("%1 %2: %3").arg(int(c.type)).arg(reference).arg(c.note));
        EXPECT_EQ(m_events, QStringList{QStringLiteral("%1 %2").arg(c.event).arg(reference)});
        // Empties the table so that the next case of this type starts without the rows of this
        // one.
        ASSERT_TRUE(db().exec(QStringLiteral(R"(DELETE FROM "%1")").arg(tableOf(c.type))));
    }
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(ItemMoverTest, RefusedMovesChangeNothing)
{
    const int32_t story = addStory(100);
    const int32_t audio = addAudio("9001", 100);
    const struct {
        // A plain integer, so the table can hold numbers that are none of the three item types.
        // They are cast only at the call.
        int32_t type;
        int32_t reference;
        int32_t category;
    } cases[] = {
        {0, story, 101},     {4, story, 101},          {40, story, 101},
        {44, story, 101},    {nitStory, 999, 101},     {nitAudio, 999, 101},
        {nitBulletin, 1, 1}, {nitStory, story, 40000}, {nitAudio, audio, -40000},
    };
    // Three reasons for a refusal are covered: an unknown type, a reference without a row, and a
    // category of 40000 or -40000, which does not fit a signed 16-bit number. Negative numbers as
    // such are accepted, as -3 is in the test above.
    for (const auto &c : cases)
        EXPECT_FALSE(newsDB().MoveItemToCategory(enNewsItemType(c.type), c.reference, c.category))
            << c.type << " " << c.reference << " " << c.category;
    EXPECT_EQ(row(nitStory, story), "100|<null>");
    EXPECT_EQ(row(nitAudio, audio), "100|<null>");
    EXPECT_TRUE(history().isEmpty());
    EXPECT_TRUE(m_events.isEmpty());
}

TEST_P(ItemMoverTest, StoryIntoTheArchiveTakesItsAudioItemsAndOffersTheirCarts)
{
    openStore();
    logOn();
    // The four audio items differ in what the move should do with them: one has a cart that can be
    // offered, one has a cart outside both ranges, one is already in the archive, and one belongs
    // to no cart of this story.
    const int32_t story = addStory(100);
    const int32_t alterable = addAudio("09001", 100);
    const int32_t outside = addAudio("00123", 101);
    const int32_t archived = addAudio("09950", 900);
    const int32_t otherStorysAudio = addAudio("09002", 100);
    // 09001 twice, and a cart without an audio item.
    linkCarts(story, {"00123", "09001", "09950", "04444", "09001"});
    // Prepared before the move, because the question is asked while MoveItemToCategory is still
    // running.
    m_answerer->answer(services::vbYes);

    ASSERT_TRUE(newsDB().MoveItemToCategory(nitStory, story, 900));
    EXPECT_EQ(row(nitStory, story), "900|" + m_now);
    EXPECT_EQ(row(nitAudio, outside), "900|" + m_now);
    // Only "900|", the first four characters, is compared. The change time of this item is left
    // open because its cart moves as well.
    EXPECT_EQ(row(nitAudio, alterable).left(4), "900|");
    // Already in category 900, so it is not written again: its time stays null and it gets no
    // history row and no event.
    EXPECT_EQ(row(nitAudio, archived), "900|<null>");
    EXPECT_EQ(row(nitAudio, otherStorysAudio), "100|<null>");
    EXPECT_EQ(history(), QStringList({QStringLiteral("41 %1: Story moved to Story Archive").arg(story),
                                      QStringLiteral("42 %1: Audio moved to Audio Archive").arg(outside),
                                      QStringLiteral("42 %1: Audio moved to Audio Archive").arg(alterable)}));
    // The store's "cart moved" event brings the story's cart list along and
    // announces the story again, before the audio item's own event.
    EXPECT_EQ(m_events,
              QStringList({QStringLiteral("story %1").arg(story), QStringLiteral("audio %1").arg(outside),
                           QStringLiteral("story %1").arg(story), QStringLiteral("audio %1").arg(alterable)}));
    // Both places that named 09001 now name 09900, and their positions are unchanged. 04444, which
    // has no audio item, stays in the list.
    EXPECT_EQ(
        column(R"(SELECT "HDReference" FROM "StoriesAudio" WHERE "StoryReference" = ? ORDER BY "Position")", {story}),
        QStringList({"00123", "09900", "09950", "04444", "09900"}));

    // Only the cart in the alter range was offered, once; it went to the
    // first free cart of the archive range, and its item followed it.
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes()[0].prompt, question("09001", "09900"));
    EXPECT_EQ(boxes()[0].style, kQuestionStyle);
    EXPECT_FALSE(holdsAudio("09001"));
    EXPECT_TRUE(holdsAudio("09900"));
    EXPECT_EQ(cartOf(alterable), "09900");
    EXPECT_EQ(cartOf(outside), "00123");
    EXPECT_TRUE(holdsAudio("00123"));
}

TEST_P(ItemMoverTest, ArchivedItemFollowsItsCartWhereStoriesDoNotFollowCarts)
{
    openStore();
    logOn();
    // With this setting off, the story keeps 09001 in its list and is not announced, while the
    // audio item itself must still change to 09900. The item therefore cannot depend on the story
    // update to learn its new cart.
    settings().setUpdateStoriesWithAudioChanges(false);
    const int32_t story = addStory(100);
    const int32_t audio = addAudio("09001", 100);
    linkCarts(story, {"09001"});
    m_answerer->answer(services::vbYes);

    ASSERT_TRUE(newsDB().MoveItemToCategory(nitAudio, audio, 900));
    EXPECT_TRUE(holdsAudio("09900"));
    EXPECT_EQ(cartOf(audio), "09900");
    EXPECT_EQ(row(nitAudio, audio), "900|" + m_now);
    EXPECT_EQ(column(R"(SELECT "HDReference" FROM "StoriesAudio")"), QStringList{"09001"});
    EXPECT_EQ(m_events, QStringList{QStringLiteral("audio %1").arg(audio)});
}

TEST_P(ItemMoverTest, CategoriesBelowTheArchiveAreNoArchive)
{
    openStore();
    // A child of the archive category. Only 900 itself counts as the archive, so a story moved to
    // 901 leaves its audio item where it was.
    ASSERT_TRUE(db().exec(R"(INSERT INTO "StoryCategories" ("ItemNumber", "ParentItemNumber", "Description")
                             VALUES (901, 900, 'Archive 2023'))"));
    // Reads the new category into the tree, so that the history note can use its description
    // instead of the number.
    newsDB().UpdateCategoryTree();
    const int32_t story = addStory(100);
    const int32_t audio = addAudio("09001", 100);
    linkCarts(story, {"09001"});

    ASSERT_TRUE(newsDB().MoveItemToCategory(nitStory, story, 901));
    EXPECT_EQ(row(nitAudio, audio), "100|<null>");
    EXPECT_EQ(history(), QStringList{QStringLiteral("41 %1: Story moved to Archive 2023").arg(story)});
    ASSERT_TRUE(newsDB().MoveItemToCategory(nitAudio, audio, 901));
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(cartOf(audio), "09001");
}

TEST_P(ItemMoverTest, AudioIntoTheArchiveIsOfferedOnlyACartFromTheAlterRange)
{
    openStore();
    logOn();
    const struct {
        const char *cart;
        int answer;
        bool store;
        bool asked;
    } cases[] = {
        {"09001", services::vbNo, true, true},   {"09950", services::vbYes, true, false},
        {"00123", services::vbYes, true, false}, {"09001", services::vbYes, false, false},
        {"", services::vbYes, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.cart) + (c.store ? "" : " without a store"));
        // Set anew for each case, because one case runs without a store and the next needs it
        // back.
        newsDB().setPlayoutSysAudio(c.store ? m_store : nullptr);
        m_answerer->clear();
        m_events.clear();
        const int32_t audio = addAudio(c.cart, 100);
        // Yes is prepared even where no question is expected. Should one be asked by mistake, the
        // cart would move and the checks on cartOf and 09900 would fail as well as the count of
        // boxes.
        m_answerer->answer(c.answer);

        ASSERT_TRUE(newsDB().MoveItemToCategory(nitAudio, audio, 900));
        // The category changes whatever the answer is and whether or not there is a store. The
        // offer concerns the cart alone.
        EXPECT_EQ(row(nitAudio, audio), "900|" + m_now);
        EXPECT_EQ(cartOf(audio), c.cart);
        EXPECT_EQ(m_events, QStringList{QStringLiteral("audio %1").arg(audio)});
        EXPECT_EQ(boxes().size(), c.asked ? 1 : 0);
        EXPECT_FALSE(holdsAudio("09900"));
        // Clears the row so that a later case can add cart 09001 again without a second item
        // holding it.
        ASSERT_TRUE(db().exec(R"(DELETE FROM "Audio")"));
    }
    EXPECT_TRUE(holdsAudio("09001"));
}

TEST_P(ItemMoverTest, ArchiveCartIsOfferedOnlyToAPersonWhoMayAlterIt)
{
    openStore();
    // One user for each case that has somebody logged on, so that the rights of one do not carry
    // over to another.
    LoggedOnUser users[3];
    const struct {
        const char *who;
        LoggedOnUser *user;
        // Cart 9001 lies within 9000 to 9100 but outside 9500 to 9600, so of the two personal
        // areas only the first leads to the question.
        std::optional<LoggedOnUser::PersonalArea> area;
        bool asked;
    } cases[] = {
        {"nobody logged on", nullptr, std::nullopt, false},
        {"a person whose area is elsewhere", &users[0], LoggedOnUser::PersonalArea{9500, 9600}, false},
        {"a person whose area holds the cart", &users[1], LoggedOnUser::PersonalArea{9000, 9100}, true},
        {"a person free of cart rights", &users[2], std::nullopt, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.who);
        newsDB().setCurrentUser(c.user ? c.user->logOn(newsDB(), c.area) : nullptr);
        m_answerer->clear();
        m_events.clear();
        const int32_t audio = addAudio("09001", 100);
        // No keeps the cart in place, so the same cart 09001 can serve all four cases.
        m_answerer->answer(services::vbNo);

        ASSERT_TRUE(newsDB().MoveItemToCategory(nitAudio, audio, 900));
        EXPECT_EQ(row(nitAudio, audio), "900|" + m_now);
        EXPECT_EQ(cartOf(audio), "09001");
        EXPECT_EQ(m_events, QStringList{QStringLiteral("audio %1").arg(audio)});
        ASSERT_EQ(boxes().size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(boxes()[0].prompt, question("09001", "09900"));
        }
        ASSERT_TRUE(db().exec(R"(DELETE FROM "Audio")"));
    }
    EXPECT_TRUE(holdsAudio("09001"));
}

TEST_P(ItemMoverTest, OfferedCartIsFreeInTheStoreAndInTheNewsDatabase)
{
    openStore();
    logOn();
    // Narrows the range to the four carts 9899 to 9902. The first three are each taken in a
    // different way: audio in the store, an audio row in the database, and a mention in a story's
    // cart list. That leaves 09902 as the only one to offer.
    settings().setArchiveAudioRangeStart(9899);
    settings().setArchiveAudioRangeEnd(9902);
    // openStore has already written this tone into the folder.
    const QString wav = m_storeFolder.filePath("tone.wav");
    ASSERT_TRUE(m_store->ImportAudioFile("9899", wav, audiostore::kImportNewAudio));
    // 09900 has a row left behind, a story lists the empty cart 09901.
    addAudio("09900", 100);
    linkCarts(addStory(100), {"09901"});
    const int32_t first = addAudio("09001", 100);
    m_answerer->answer(services::vbYes);

    ASSERT_TRUE(newsDB().MoveItemToCategory(nitAudio, first, 900));
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes()[0].prompt, question("09001", "09902"));
    EXPECT_EQ(cartOf(first), "09902");
    EXPECT_TRUE(holdsAudio("09902"));

    // Now no cart of the range is free: the person is told, the cart stays.
    m_answerer->clear();
    // The first move has filled 09902, so all four carts are now taken. The move to the archive
    // still succeeds, and an information box takes the place of the question.
    const int32_t second = addAudio("09002", 100);
    ASSERT_TRUE(m_store->ImportAudioFile("9002", wav, audiostore::kImportNewAudio));
    ASSERT_TRUE(newsDB().MoveItemToCategory(nitAudio, second, 900));
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes()[0].prompt, "There are no free carts available in the Archive Audio Cart Range for it to be moved "
                                 "to so you should manually move this as soon as possible.");
    EXPECT_EQ(boxes()[0].style, services::vbInformation);
    EXPECT_EQ(row(nitAudio, second), "900|" + m_now);
    EXPECT_EQ(cartOf(second), "09002");
    EXPECT_TRUE(holdsAudio("09002"));
}

TEST_P(ItemMoverTest, CartTheStoreRefusesToMoveIsReportedAndKept)
{
    openStore();
    logOn();
    // A stray file: the catalogue knows no cart 09900, the store refuses to
    // move a cart over it.
    ASSERT_TRUE(audiotest::writeBytes(m_storeFolder.filePath("store/09900.wav"), "stray"));
    const int32_t audio = addAudio("09001", 100);
    m_answerer->answer(services::vbYes);

    ASSERT_TRUE(newsDB().MoveItemToCategory(nitAudio, audio, 900));
    // First the question, then the report of the failure, which is compared by its beginning only.
    ASSERT_EQ(boxes().size(), 2);
    EXPECT_EQ(boxes()[0].prompt, question("09001", "09900"));
    EXPECT_TRUE(boxes()[1].prompt.startsWith("There was a problem moving Cart 09001 to Cart 09900 in the Archive "
                                             "Audio area"))
        << boxes()[1].prompt.toStdString();
    // The category was changed even though the cart could not be moved. A refused cart does not
    // undo the move of the item, and the item keeps pointing at the cart that still holds its
    // audio.
    EXPECT_EQ(row(nitAudio, audio), "900|" + m_now);
    EXPECT_EQ(cartOf(audio), "09001");
    EXPECT_TRUE(holdsAudio("09001"));
    EXPECT_EQ(m_events, QStringList{QStringLiteral("audio %1").arg(audio)});
}

TEST_P(ItemMoverTest, FailedItemRowUndoesTheWholeMove)
{
    openStore();
    const int32_t story = addStory(100);
    const int32_t audio = addAudio("09001", 100);
    linkCarts(story, {"09001"});
    // Makes the story's own row fail, which is the part the whole move hangs on: the audio item
    // must stay in 100 too, with no note, no event and no question.
    refuseStatements("UPDATE", "Stories");

    EXPECT_FALSE(newsDB().MoveItemToCategory(nitStory, story, 900));
    EXPECT_EQ(row(nitStory, story), "100|<null>");
    EXPECT_EQ(row(nitAudio, audio), "100|<null>");
    EXPECT_TRUE(history().isEmpty());
    EXPECT_TRUE(m_events.isEmpty());
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(ItemMoverTest, AudioThatCannotFollowItsStoryOrHistoryThatCannotBeWrittenLeaveTheMove)
{
    openStore();
    const int32_t story = addStory(100);
    const int32_t audio = addAudio("09001", 100);
    linkCarts(story, {"09001"});
    // Here the story's row can be written and only that of its audio item fails. The story's move
    // stands with its note and event, and the item that stayed behind is neither announced nor
    // offered a new cart.
    refuseStatements("UPDATE", "Audio");

    ASSERT_TRUE(newsDB().MoveItemToCategory(nitStory, story, 900));
    EXPECT_EQ(row(nitStory, story), "900|" + m_now);
    EXPECT_EQ(row(nitAudio, audio), "100|<null>");
    EXPECT_EQ(history(), QStringList{QStringLiteral("41 %1: Story moved to Story Archive").arg(story)});
    EXPECT_EQ(m_events, QStringList{QStringLiteral("story %1").arg(story)});
    EXPECT_TRUE(boxes().isEmpty());

    // The earlier refusal still applies to audio rows, so a bulletin is used, whose table accepts
    // updates.
    refuseStatements("INSERT", "EditHistory");
    const int32_t bulletin = addBulletin(1);
    ASSERT_TRUE(newsDB().MoveItemToCategory(nitBulletin, bulletin, 2));
    EXPECT_EQ(row(nitBulletin, bulletin), "2|" + m_now);
    // The one row is the story's note from before. The bulletin moved without leaving one.
    EXPECT_EQ(history().size(), 1);
}

NEWSROOM_ON_BOTH_ENGINES(ItemMoverTest);
