// Cart synchronisation of audio items on both engines with a real audio
// store: one cart's row added or refreshed from the cart, and the walk of a
// range of carts with its progress window, cancel and failures.

#include "CartStoreFixture.h"

#include "audiostore/HDItem.h"

class CartSyncTest : public CartStoreFixture {
protected:
    // Every column of the cart's row: "title|soundex|category|out-cue|
    // author|duration|created|modified".
    QString rowOf(const QString &cart)
    {
        return rowsOf(R"(SELECT "Title", "TitleSoundEx", "Category", "OutCue", "Author", "AudioDuration",)"
                      R"( "Created", "LastModified" FROM "Audio" WHERE "HDReference" = ?)",
                      {cart})
            .value(0, "<no row>");
    }
    // The cart as the store has it, with a content type name and category.
    std::shared_ptr<audiostore::HDItem> cart(const QString &number, const QString &contentType, int category)
    {
        auto item = m_store->GetHDItem(number);
        item->setContentTypeName(contentType);
        item->setCategory(category);
        return item;
    }
};

TEST_P(CartSyncTest, AddsOrRefreshesTheRowOfOneCart)
{
    loadTrees();
    openStore({"9001"});
    logOn();
    settings().setSoundExTitle(true);
    const QString firstCategory = QString::number(newsDB().AudioCategories()->Item(1)->ItemNumber());
    const QString saved = m_store->GetHDItem("9001")->LastModifiedUtc().toString("yyyy-MM-dd hh:mm:ss");

    // Added: the cart's details, now, the first audio category for a cart
    // that is no news.
    ASSERT_TRUE(newsDB().InsertOrUpdateAudioByCart(cart("9001", "Music", 7), true, true));
    const int32_t reference = newsDB().GetAudioReferenceByHDRef("9001");
    ASSERT_GT(reference, 0);
    EXPECT_EQ(rowOf("09001"),
              "Tone 9001|T500|" + firstCategory + "||jsmith|0.5|2024-03-05 14:07:09|2024-03-05 14:07:09");
    EXPECT_EQ(m_events, QStringList{QString("AudioSaved %1").arg(reference)});

    // Refreshed, whether asked to add first or not: only the title, the
    // duration, the category (the cart's own for news in any letter case)
    // and the cart's own change time.
    db().exec(R"(UPDATE "Audio" SET "TitleSoundEx" = 'X', "OutCue" = 'Cue', "Author" = 'Ann')");
    for (bool tryInsertFirst : {true, false}) {
        m_events.clear();
        auto item = cart("9001", "nEwS", 12 + tryInsertFirst);
        item->setTitle("New title");
        item->setExtro(0.25f);
        ASSERT_TRUE(newsDB().InsertOrUpdateAudioByCart(item, tryInsertFirst, tryInsertFirst));
        EXPECT_EQ(rowOf("09001"),
                  QString("New title|X|%1|Cue|Ann|0.25|2024-03-05 14:07:09|%2").arg(12 + tryInsertFirst).arg(saved));
        EXPECT_EQ(m_events, tryInsertFirst ? QStringList{QString("AudioSaved %1").arg(reference)} : QStringList{});
    }
    EXPECT_EQ(audioRows().size(), 1);
    EXPECT_TRUE(history().isEmpty());
}

TEST_P(CartSyncTest, RefreshOnlyAddsNothingAndNoItemDoesNothing)
{
    openStore({"9001"});
    EXPECT_TRUE(newsDB().InsertOrUpdateAudioByCart(m_store->GetHDItem("9001"), false, true));
    EXPECT_FALSE(newsDB().InsertOrUpdateAudioByCart(nullptr, true, true));
    EXPECT_TRUE(audioRows().isEmpty());
    EXPECT_TRUE(m_events.isEmpty());
    // Without title codes a new row has none, and no tree gives no category.
    settings().setSoundExTitle(false);
    ASSERT_TRUE(newsDB().InsertOrUpdateAudioByCart(m_store->GetHDItem("9001"), true, false));
    EXPECT_TRUE(rowOf("09001").startsWith("Tone 9001||<null>|||0.5|")) << rowOf("09001").toStdString();
    EXPECT_TRUE(m_events.isEmpty());
}

TEST_P(CartSyncTest, RangeWalkRefreshesFullCartsAndRemovesTheRest)
{
    openStore({"9001"}, {"9003"});
    const int32_t full = addAudio("09001");
    const int32_t neverSaved = addAudio("09002");
    const int32_t noAudio = addAudio("09003");
    const int32_t beyondStore = addAudio("100000"); // above the store's highest cart
    addAudio("00123");
    addAudio("ABC");

    // Compared as numbers: 100000 lies in the range, 123 and ABC do not.
    ASSERT_TRUE(newsDB().UpdateAudioFromHDRange("9000", "100000", false));

    EXPECT_EQ(audioRows(), (QStringList{"00123|Old title", "09001|Tone 9001", "ABC|Old title"}));
    EXPECT_EQ(m_events,
              (QStringList{QString("ItemDeleted 42 %1").arg(neverSaved), QString("ItemDeleted 42 %1").arg(noAudio),
                           QString("ItemDeleted 42 %1").arg(beyondStore), "AudioSaved -1"}));
    EXPECT_EQ(history().size(), 3);
    QStringList shown;
    for (const auto &entry : m_answerer->shown("progress"))
        shown << QString("%1 %2").arg(entry.style).arg(entry.prompt);
    EXPECT_EQ(shown, (QStringList{"0 Reading Audio from Database...", "0 Reading Cart '09001'...",
                                  "0 Updating Audio for Cart '09001'...", "25 Reading Cart '09002'...",
                                  "25 Removing deleted Audio '09002'...", "50 Reading Cart '09003'...",
                                  "50 Removing deleted Audio '09003'...", "75 Reading Cart '100000'...",
                                  "75 Removing invalid Audio '100000'...", "75 Updating Displays..."}));
    EXPECT_EQ(full, newsDB().GetAudioReferenceByHDRef("9001"));
}

TEST_P(CartSyncTest, CancelledOrSilentWalks)
{
    openStore({});
    addAudio("09001");
    addAudio("09002");
    m_answerer->cancelProgressAfter(2);
    ASSERT_TRUE(newsDB().UpdateAudioFromHDRange("9001", "9999", false));
    EXPECT_EQ(audioRows(), QStringList{"09002|Old title"});
    EXPECT_EQ(m_events.last(), "AudioSaved -1");

    // Silent: no window; a start above the end walks nothing but still announces.
    m_answerer->clear();
    m_events.clear();
    ASSERT_TRUE(newsDB().UpdateAudioFromHDRange("9999", "9001", true));
    EXPECT_TRUE(m_answerer->shown().isEmpty());
    EXPECT_EQ(m_events, QStringList{"AudioSaved -1"});

    // Without an open store nothing happens at all.
    m_store->Close();
    EXPECT_FALSE(newsDB().UpdateAudioFromHDRange("9001", "9999", false));
    newsDB().setPlayoutSysAudio(nullptr);
    EXPECT_FALSE(newsDB().UpdateAudioFromHDRange("9001", "9999", false));
    EXPECT_TRUE(m_answerer->shown().isEmpty());
    EXPECT_EQ(audioRows(), QStringList{"09002|Old title"});
}

TEST_P(CartSyncTest, ACartWithoutAnExtroIsTimedByItsLengthAndAFailedRefreshIsNoSuccess)
{
    // A recording's cart: its length, no extro point.
    openStore({"9001"});
    saveCart("9001", "Council vote", 0);
    // The save's notice wrote the row already; as an older program left it,
    // it says 0.
    EXPECT_EQ(rowsOf(R"(SELECT "Title", "AudioDuration" FROM "Audio")"), QStringList{"Council vote|1"});
    ASSERT_TRUE(db().exec(R"(UPDATE "Audio" SET "AudioDuration" = 0)"));
    ASSERT_TRUE(newsDB().UpdateAudioFromHDRange("9001", "9001", true));
    EXPECT_EQ(rowsOf(R"(SELECT "Title", "AudioDuration" FROM "Audio")"), QStringList{"Council vote|1"});

    // A row the database refuses to refresh: the walk says so.
    if (isServer()) {
        ASSERT_TRUE(db().exec(R"(CREATE FUNCTION "RefuseAudioUpdate"() RETURNS trigger AS $$ BEGIN )"
                              R"(RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql)"))
            << db().lastError().toStdString();
        ASSERT_TRUE(db().exec(R"(CREATE TRIGGER "NoAudioUpdates" BEFORE UPDATE ON "Audio" FOR EACH ROW )"
                              R"(EXECUTE FUNCTION "RefuseAudioUpdate"())"))
            << db().lastError().toStdString();
    } else {
        ASSERT_TRUE(db().exec(R"(CREATE TRIGGER "NoAudioUpdates" BEFORE UPDATE ON "Audio" BEGIN )"
                              R"(SELECT RAISE(ABORT, 'refused'); END)"))
            << db().lastError().toStdString();
    }
    m_answerer->clear();
    EXPECT_FALSE(newsDB().UpdateAudioFromHDRange("9001", "9001", true));
}

NEWSROOM_ON_BOTH_ENGINES(CartSyncTest);
