// The filtered story, audio and bulletin lists on both engines: what each
// part of a filter chooses over one set of saved items, the orders, what a
// kind cannot be asked, and readings that stay whole while the workstation
// writes or tell that they were cut short.

#include "CartStoreFixture.h"

#include "newscore/items/cNewsBulletin.h"
#include "newscore/storage/ItemListFilter.h"
#include "newscore/storage/ListQuery.h"

#include "utility/UtilityObjects.h"

#include <QElapsedTimer>
#include <QSet>
#include <QThread>
#include <algorithm>

using newscore::ItemListFilter;
using newscore::ListColumn;
using newscore::ListOrder;
using newscore::ListReading;
using newscore::nitAudio;
using newscore::nitBulletin;
using newscore::nitStory;

namespace {

// Every title of a reading in its order; "<nothing>" for no reading and
// "<cut short>" after the rows of one that was.
QStringList titlesOf(std::optional<ListReading> reading)
{
    // An unset reading and an empty one must stay apart. A refused filter gives "<nothing>", while
    // a filter that matches no row gives an empty list.
    if (!reading)
        return {QStringLiteral("<nothing>")};
    QStringList titles;
    while (reading->next())
        titles << reading->value(QStringLiteral("Title")).toString();
    // next() returns false both at the real end and after a broken reading, so the loop alone
    // cannot tell them apart. The marker makes a broken reading fail a comparison even where its
    // rows look right.
    if (reading->cutShort())
        titles << QStringLiteral("<cut short>");
    return titles;
}

ItemListFilter filterOf(newscore::enNewsItemType kind, ListOrder order = ListOrder::TitleAscending)
{
    // Parts not set here keep their defaults, and the tests rely on one of them: excludeArchive
    // starts out true, so a plain story filter leaves out "Archived flood".
    ItemListFilter filter;
    filter.kind = kind;
    filter.order = order;
    return filter;
}

// The plain columns and the SoundEx columns are separate choices. A search may use either, both or
// neither, and a SoundEx code is worked out only when a column is there to compare it with.
ItemListFilter::Search searchOf(const QString &text, QList<ListColumn> columns, QList<ListColumn> soundEx = {})
{
    // Braced initialisers are evaluated from left to right, so isEmpty() looks at soundEx before
    // std::move hands the list over. Changing the order of these members would break that.
    return {text, std::move(columns), soundEx.isEmpty() ? QString() : ql::globalUtility().SoundEx(text, true),
            std::move(soundEx)};
}

// Compared as a prefix only, because the server's own error text follows it.
const QString kStoryFailure = QStringLiteral("There was a problem reading the Stories for Display from the database "
                                             "and the error's description was reported as : ");

} // namespace

// Holds one set of saved items that the filter cases share: four stories, four audio items and two
// bulletins, with one story and one audio item in category 900. Changing a title, category, cart
// or time here changes the expected lists and the row counts 603 and 20003 below.
class ItemListFilterTest : public CartStoreFixture {
protected:
    void SetUp() override
    {
        // A fatal failure or a skip inside a called function returns from that function only. The
        // check after this call, and the one after openStore, keep the saves below from running on
        // a half-built fixture.
        CartStoreFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // One cart number is the beginning of the other, so a filter that compared cart text by
        // its start would find 123 when asked for 12.
        openStore({}, {"12", "123"});
        if (HasFatalFailure())
            return;
        // Both settings are on before the first story is saved. The SoundEx cases for stories
        // search exactly these two columns.
        settings().setSoundExTitle(true);
        settings().setSoundExNotes(true);
        // Taken once, before saveStory starts moving the clock, so that the offsets below all
        // count from the same moment.
        const QDateTime now = m_clock->nowUtc();
        // Saved oldest first; the docks story is saved again last, so its
        // last change is the newest while its creation is the oldest.
        auto docks = saveStory(now.addDays(-3).addSecs(-13 * 3600), "Fire at the docks", 100, {"12"},
                               [](newscore::cNewsStory &s) {
                                   s.setBody("<p>Crews fought the blaze</p>");
                                   s.setAuthor("Ann Reporter");
                                   s.setNotes("Call the chief back");
                                   s.setOutCue("ends on sirens");
                               });
        // Category 900 is the archive. This story shares its author and cart 12 with the docks
        // story, so the author and cart cases show one title or two depending on excludeArchive.
        saveStory(now.addDays(-2), "Archived flood", 900, {"12"}, [](newscore::cNewsStory &s) {
            s.setAuthor("Ann Reporter");
        });
        // The title carries a quote, a percent sign and an underscore, the characters that could
        // be mistaken for SQL syntax or LIKE wildcards. Its age of 13 hours puts it inside the
        // "created within the day" case, and its last change stays older than Budget's.
        saveStory(now.addSecs(-13 * 3600), "O'Hara's 50% off_sale", 101, {"123"}, [](newscore::cNewsStory &s) {
            s.setBody("<p>Prices 50 percent lower</p>");
        });
        // The only story given web texts and the only one without a cart, so a hit in a web column
        // can come from nowhere else in this set.
        saveStory(now.addSecs(-3600), "Budget", 102, {}, [](newscore::cNewsStory &s) {
            s.setWebTitle("Tax cut");
            s.setWebSubTitle("Pensions up");
            s.setWebBody("<p>Fuel duty frozen</p>");
            s.setWebBodyShort("<p>Short: fuel</p>");
        });
        // saveStory left the clock one hour back. It must return to now before the docks story is
        // saved again, or that story would not become the latest change and the "changed first"
        // order would differ.
        m_clock->setNowUtc(now);
        // Marks the already saved story as changed for its second save. That save renews its last
        // change but leaves its creation time, which the two descending orders then tell apart.
        docks->setEdited(true);
        ASSERT_TRUE(newsDB().SaveStory(docks));

        // The audio items repeat the carts 12 and 123 of the stories, so the cart cases run on
        // both kinds. The last item is in category 900 and shows up only where a case sets
        // excludeArchive to false.
        saveAudio("12", "Twelve", "Ann Reporter", "", 7);
        saveAudio("123", "Pips", "", "", 7);
        saveAudio("555", "Weather ident", "Bob Smith", "in three two one", 7);
        saveAudio("556", "Old jingle", "Bob Smith", "", 900);
        // Saved in reverse title order, so the expected "Evening news", "Morning news" cannot come
        // from the order of insertion.
        for (const char *title : {"Morning news", "Evening news"}) {
            auto bulletin = newsDB().GetNewBulletin();
            bulletin->setTitle(title);
            bulletin->setCategory(3);
            ASSERT_TRUE(newsDB().SaveBulletin(bulletin));
        }
    }

    // Leaves the clock at the given time, so a caller that needs the present again must set it
    // back. The shared pointer is returned for a test that wants to change and save the same story
    // once more.
    std::shared_ptr<newscore::cNewsStory> saveStory(const QDateTime &when, const QString &title, int16_t category,
                                                     const QStringList &carts,
                                                     const std::function<void(newscore::cNewsStory &)> &fill)
    {
        m_clock->setNowUtc(when);
        auto story = newsDB().GetNewStory();
        story->setTitle(title);
        story->setBody("<p>Text</p>");
        story->setCategory(category);
        for (const QString &cart : carts)
            story->HDItems()->Add(m_store->GetHDItem(cart));
        // Runs after the defaults, so a caller can replace the body or any other value set above,
        // and before the save, so everything reaches the database in one write.
        fill(*story);
        // An expectation rather than an assertion, because the ASSERT macros of GoogleTest can be
        // used only in functions that return void.
        EXPECT_TRUE(newsDB().SaveStory(story)) << title.toStdString();
        return story;
    }
    void saveAudio(const QString &cart, const QString &title, const QString &author, const QString &outCue,
                   int16_t category)
    {
        auto audio = newsDB().GetNewAudio();
        audio->setHDReference(cart);
        audio->setTitle(title);
        audio->setAuthor(author);
        audio->setOutCue(outCue);
        audio->setCategory(category);
        ASSERT_TRUE(newsDB().SaveAudio(audio, false));
    }
    // Takes the call from the filter's own kind, so it cannot pass a filter to the wrong list. The
    // test that wants such a mismatch calls GetStoriesDisplayRS directly.
    QStringList titles(const ItemListFilter &filter)
    {
        switch (filter.kind) {
        case nitAudio:
            return titlesOf(newsDB().GetAudiosDisplayRS(filter));
        case nitBulletin:
            return titlesOf(newsDB().GetBulletinsDisplayRS(filter));
        default:
            return titlesOf(newsDB().GetStoriesDisplayRS(filter));
        }
    }
    // `count` stories of category 7 titled "Bulk <n>" (on PostgreSQL padded
    // to `width` characters), written in one statement.
    void addBulkStories(int count, int width = 10)
    {
        // The server's title expression brings a placeholder of its own. It stands after the one
        // for the count and before the two times, so the width must be the second value bound. The
        // other engine has no such placeholder and ignores the width.
        const QString pad = isServer() ? QStringLiteral("rpad('Bulk ' || i, ?, 'x')") : QStringLiteral("'Bulk ' || i");
        QVariantList values{count};
        if (isServer())
            values << width;
        // The recursion starts at 1 and adds a row while i is below count, so count 500 ends with
        // i = 500 and gives 500 rows. All of them get the same creation and change time, which
        // makes them ties in both time orders.
        ASSERT_TRUE(db().exec(QStringLiteral(R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)
                                  INSERT INTO "Stories" ("GUID", "Title", "Category", "Priority", "Created", "LastModified")
                                  SELECT 'bulk-' || i, %1, 7, 1, ?, ? FROM n)")
                                  .arg(pad),
                              values + QVariantList{m_clock->nowUtc(), m_clock->nowUtc()}))
            << db().lastError().toStdString();
    }
};

TEST_P(ItemListFilterTest, EachPartChoosesItsRows)
{
    // SetUp ended with the clock back at the moment from which it counted the ages, so the
    // createdFrom cases can repeat the same offsets and hit a creation time exactly.
    const QDateTime now = m_clock->nowUtc();
    struct Case {
        const char *what;
        ItemListFilter filter;
        QStringList titles;
    };
    // The filter comes in by value, so each case changes its own copy and the base filters stay as
    // they are for the next one.
    auto with = [](ItemListFilter f, const std::function<void(ItemListFilter &)> &change) {
        change(f);
        return f;
    };
    const ItemListFilter stories = filterOf(nitStory);
    const ItemListFilter audio = filterOf(nitAudio);
    const ItemListFilter bulletins = filterOf(nitBulletin);
    // In title order and without the archived story. "Created at the moment" expects the same
    // list, because createdFrom includes the bound itself: the docks story was created exactly
    // then. One second later it drops out, and giving that bound in a zone five hours west makes
    // no difference.
    const QStringList live{"Budget", "Fire at the docks", "O'Hara's 50% off_sale"};
    // Some cases turn on a detail of the saved data. " docks " finds nothing because the title
    // ends with the word and has no space after it. The carts " 12" and "00123" are found as 12
    // and 123, so blanks in front and leading zeros do not count. "Fyre at" matches only through
    // SoundEx, as the pair of cases with and without it shows.
    const Case cases[] = {
        {"every story outside the archive", stories, live},
        {"the archive kept", with(stories, [](auto &f) { f.excludeArchive = false; }),
         {"Archived flood", "Budget", "Fire at the docks", "O'Hara's 50% off_sale"}},
        {"title, any letter case", with(stories, [](auto &f) { f.search = searchOf("FIRE", {ListColumn::Title}); }),
         {"Fire at the docks"}},
        {"a phrase is one text", with(stories, [](auto &f) { f.search = searchOf("at the", {ListColumn::Title}); }),
         {"Fire at the docks"}},
        {"spaces kept", with(stories, [](auto &f) { f.search = searchOf(" docks ", {ListColumn::Title}); }), {}},
        {"a quote, % and _ match themselves",
         with(stories, [](auto &f) { f.search = searchOf("'s 50% off_", {ListColumn::Title}); }),
         {"O'Hara's 50% off_sale"}},
        {"% is no wildcard", with(stories, [](auto &f) { f.search = searchOf("50%sale", {ListColumn::Title}); }), {}},
        {"_ is no wildcard", with(stories, [](auto &f) { f.search = searchOf("Hara_s", {ListColumn::Title}); }), {}},
        {"body", with(stories, [](auto &f) { f.search = searchOf("blaze", {ListColumn::Title, ListColumn::Body}); }),
         {"Fire at the docks"}},
        {"web texts",
         with(stories,
              [](auto &f) {
                  // Both "Tax cut" and "Pensions up" hold a u, so the story matches in two columns
                  // and must still be listed once.
                  f.search = searchOf("u", {ListColumn::WebTitle, ListColumn::WebSubTitle});
              }),
         {"Budget"}},
        {"web bodies", with(stories, [](auto &f) { f.search = searchOf("short: fuel", {ListColumn::WebBodyShort}); }),
         {"Budget"}},
        {"notes and out-cue",
         with(stories, [](auto &f) { f.search = searchOf("sirens", {ListColumn::Notes, ListColumn::OutCue}); }),
         {"Fire at the docks"}},
        {"no column finds nothing", with(stories, [](auto &f) { f.search = searchOf("Fire", {}); }), {}},
        {"SoundEx of a misspelling",
         with(stories, [](auto &f) { f.search = searchOf("Fyre at", {ListColumn::Title}, {ListColumn::Title}); }),
         {"Fire at the docks"}},
        {"SoundEx off", with(stories, [](auto &f) { f.search = searchOf("Fyre at", {ListColumn::Title}); }), {}},
        {"SoundEx alone, of notes",
         with(stories, [](auto &f) { f.search = searchOf("Cawl", {}, {ListColumn::Notes}); }),
         {"Fire at the docks"}},
        {"cart 12, not 123", with(stories, [](auto &f) { f.cart = "12"; }), {"Fire at the docks"}},
        {"cart \" 12\", archive included", with(stories, [](auto &f) { f.cart = " 12"; f.excludeArchive = false; }),
         {"Archived flood", "Fire at the docks"}},
        {"cart 123", with(stories, [](auto &f) { f.cart = "123"; }), {"O'Hara's 50% off_sale"}},
        {"cart 00123", with(stories, [](auto &f) { f.cart = "00123"; }), {"O'Hara's 50% off_sale"}},
        {"cart and category", with(stories, [](auto &f) { f.cart = "12"; f.categories = {100, 101}; }),
         {"Fire at the docks"}},
        {"author", with(stories, [](auto &f) { f.author = "reporter"; f.excludeArchive = false; }),
         {"Archived flood", "Fire at the docks"}},
        {"categories", with(stories, [](auto &f) { f.categories = {101, 102}; }), {"Budget", "O'Hara's 50% off_sale"}},
        {"created at the moment",
         with(stories, [&](auto &f) { f.createdFrom = now.addDays(-3).addSecs(-13 * 3600); }), live},
        {"created a second later, in another zone",
         with(stories,
              [&](auto &f) { f.createdFrom = now.addDays(-3).addSecs(-13 * 3600 + 1).toTimeZone(QTimeZone(-5 * 3600)); }),
         {"Budget", "O'Hara's 50% off_sale"}},
        {"created within the day", with(stories, [&](auto &f) { f.createdFrom = now.addDays(-1); }),
         {"Budget", "O'Hara's 50% off_sale"}},
        {"created first", with(stories, [](auto &f) { f.order = ListOrder::CreatedDescending; }),
         {"Budget", "O'Hara's 50% off_sale", "Fire at the docks"}},
        {"changed first", with(stories, [](auto &f) { f.order = ListOrder::LastModifiedDescending; }),
         {"Fire at the docks", "Budget", "O'Hara's 50% off_sale"}},
        {"audio by title", audio, {"Pips", "Twelve", "Weather ident"}},
        {"audio cart 12", with(audio, [](auto &f) { f.cart = "12"; }), {"Twelve"}},
        {"audio cart 00123", with(audio, [](auto &f) { f.cart = "00123"; }), {"Pips"}},
        {"audio cart \" 123\"", with(audio, [](auto &f) { f.cart = " 123"; }), {"Pips"}},
        {"audio cart in the archive", with(audio, [](auto &f) { f.cart = "556"; f.excludeArchive = false; }),
         {"Old jingle"}},
        {"audio author and out-cue",
         with(audio, [](auto &f) { f.search = searchOf("two", {ListColumn::Author, ListColumn::OutCue}); }),
         {"Weather ident"}},
        {"audio author", with(audio, [](auto &f) { f.author = "smith"; f.excludeArchive = false; }),
         {"Old jingle", "Weather ident"}},
        {"audio SoundEx", with(audio, [](auto &f) { f.search = searchOf("Wether", {}, {ListColumn::Title}); }),
         {"Weather ident"}},
        {"bulletins", with(bulletins, [](auto &f) { f.search = searchOf("NEWS", {ListColumn::Title}); }),
         {"Evening news", "Morning news"}},
        {"bulletins of another category", with(bulletins, [](auto &f) { f.categories = {4}; }), {}},
    };
    // An expectation lets the remaining cases run after one fails, and the text of the case says
    // which it was.
    for (const Case &c : cases)
        EXPECT_EQ(titles(c.filter), c.titles) << c.what;
    // A search that finds nothing is an ordinary result: none of the cases, the one without
    // columns included, may have shown a message.
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

TEST_P(ItemListFilterTest, AListLongerThanItsFirstRowsComesWholeOnceAndInOrder)
{
    // Six hundred stories with one creation and change time: ties across the
    // first rows a server reads apart and the rest.
    addBulkStories(600);
    // Each order is paired with the column its rows must descend by. The title order has an empty
    // name, which switches the time check off and leaves the counts to prove it.
    for (const auto &[order, column] : {std::pair{ListOrder::LastModifiedDescending, "LastModified"},
                                        std::pair{ListOrder::CreatedDescending, "Created"},
                                        std::pair{ListOrder::TitleAscending, ""}}) {
        std::optional<ListReading> reading = newsDB().GetStoriesDisplayRS(filterOf(nitStory, order));
        ASSERT_TRUE(reading);
        QSet<int> seen;
        int rows = 0;
        QDateTime previous;
        bool ordered = true;
        while (reading->next()) {
            ++rows;
            // Counting rows alone would miss a story that came twice while another was left out.
            // The set of references exposes this, as it would then be smaller than the row count.
            seen.insert(reading->value(QStringLiteral("Reference")).toInt());
            if (*column) {
                const QDateTime moment = reading->dateValue(QString::fromLatin1(column));
                // Equal moments are allowed, since the 600 bulk stories share one. The first row
                // has no predecessor, so an invalid previous value counts as in order.
                ordered = ordered && (!previous.isValid() || moment <= previous);
                previous = moment;
            }
        }
        EXPECT_FALSE(reading->cutShort()) << column;
        // The 600 bulk stories plus the three saved in SetUp outside the archive.
        EXPECT_EQ(rows, 603) << column;
        EXPECT_EQ(seen.size(), 603) << "each story once, ordered by " << column;
        EXPECT_TRUE(ordered) << column;
    }
}

TEST_P(ItemListFilterTest, WhatAKindLacksIsRefusedAndReported)
{
    struct Case {
        const char *what;
        ItemListFilter filter;
        // Only the reason is kept here and looked for inside the message, so the text around it is
        // not tested.
        const char *why;
    };
    // Starts from a plain filter of the given kind, so the one part that the case sets is what
    // causes the refusal.
    auto with = [](newscore::enNewsItemType kind, const std::function<void(ItemListFilter &)> &change) {
        ItemListFilter f = filterOf(kind);
        change(f);
        return f;
    };
    const Case cases[] = {
        {"audio body", with(nitAudio, [](auto &f) { f.search = searchOf("x", {ListColumn::Body}); }),
         "The audio items have no body to search"},
        {"audio notes SoundEx", with(nitAudio, [](auto &f) { f.search = searchOf("x", {}, {ListColumn::Notes}); }),
         "The audio items keep no SoundEx of the notes"},
        {"author SoundEx", with(nitStory, [](auto &f) { f.search = searchOf("x", {}, {ListColumn::Author}); }),
         "The stories keep no SoundEx of the author"},
        {"bulletin author", with(nitBulletin, [](auto &f) { f.author = "Ann"; }),
         "The bulletins have no author to search"},
        {"bulletin cart", with(nitBulletin, [](auto &f) { f.cart = "12"; }), "The bulletins have no carts to search"},
    };
    for (const Case &c : cases) {
        // Empties the messages of the case before, so that the size of 1 checked below counts this
        // refusal alone.
        m_answerer->clear();
        // "<nothing>" shows that no reading was returned at all. An empty list would mean that the
        // filter was accepted and matched no row.
        EXPECT_EQ(titles(c.filter), QStringList{"<nothing>"}) << c.what;
        // Must be an assertion, because the next line reads the first message and there may be
        // none.
        ASSERT_EQ(messages().size(), 1) << c.what;
        EXPECT_TRUE(messages()[0].contains(QString::fromLatin1(c.why))) << messages()[0].toStdString();
    }
    // A filter of another kind, in silent mode: nothing, and nothing shown.
    m_answerer->clear();
    newsDB().setSilentMode(true);
    // Calls the story list directly, because titles() would send an audio filter to the audio list
    // and the mismatch would not occur.
    EXPECT_EQ(titlesOf(newsDB().GetStoriesDisplayRS(filterOf(nitAudio))), QStringList{"<nothing>"});
    EXPECT_TRUE(messages().isEmpty());
}

TEST_P(ItemListFilterTest, AReadingStaysWholeWhileTheWorkstationWrites)
{
    addBulkStories(500);
    // Saved before the refusal is set up, so the row exists and the later save is an update, which
    // is the statement being refused.
    auto refused = newsDB().GetNewStory();
    refused->setTitle("Refused");
    refused->setBody("<p>Text</p>");
    ASSERT_TRUE(newsDB().SaveStory(refused));
    // The condition limits the refusal to the row with this title, so other updates of the table
    // are still accepted.
    refuseStatements("UPDATE", "Stories", R"(OLD."Title" = 'Refused')");
    newsDB().setSilentMode(true);

    // Without an order and limited to category 7, which among the stories only the 500 bulk ones
    // have. The story saved halfway therefore cannot change the expected count.
    ItemListFilter bulk = filterOf(nitStory, ListOrder::None);
    bulk.categories = {7};
    std::optional<ListReading> reading = newsDB().GetStoriesDisplayRS(bulk);
    ASSERT_TRUE(reading);
    int rows = 0;
    while (reading->next()) {
        // Both writes happen at the second row, with 498 rows still to come. One save succeeds and
        // one is rolled back, since either end of a transaction could disturb a reading that is
        // still open.
        if (++rows == 2) {
            auto fresh = newsDB().GetNewStory();
            fresh->setTitle("Fresh");
            fresh->setBody("<p>Text</p>");
            ASSERT_TRUE(newsDB().SaveStory(fresh));
            refused->setEdited(true);
            EXPECT_FALSE(newsDB().SaveStory(refused)); // rolled back
        }
    }
    EXPECT_FALSE(reading->cutShort()) << reading->error().toStdString();
    // All 500 rows must arrive, so neither write may end the reading early, repeat a row or add
    // the fresh story.
    EXPECT_EQ(rows, 500);
}

TEST_P(ItemListFilterTest, AReadingEndedByTheServerTellsItWasCutShort)
{
    if (!isServer())
        GTEST_SKIP() << "a server session to end is PostgreSQL's";
    // Far more than the connection buffers, so the server is still sending.
    addBulkStories(20000, 250);
    // The text matches the 20000 bulk titles and none of those saved in SetUp, so the rows counted
    // below are bulk stories only.
    ItemListFilter bulk = filterOf(nitStory, ListOrder::None);
    bulk.search = searchOf("Bulk", {ListColumn::Title});
    // Run once with messages and once in silent mode. The reading must report the break through
    // cutShort() and error() both times; only the message shown to the person differs.
    for (const bool silent : {false, true}) {
        m_answerer->clear();
        newsDB().setSilentMode(silent);
        std::optional<ListReading> reading = newsDB().GetStoriesDisplayRS(bulk);
        ASSERT_TRUE(reading);
        // One row must have arrived before the session is ended, which proves that the break comes
        // in the middle of a reading and not at its start.
        ASSERT_TRUE(reading->next());
        // Every other session of the database is a list's own.
        const QString others = QStringLiteral(
            "FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()");
        // Leaving out pg_backend_pid() spares the session that runs this statement, so db() can
        // still be used for the polling below and for the next round.
        ASSERT_TRUE(db().exec("SELECT pg_terminate_backend(pid) " + others));
        QElapsedTimer waited;
        waited.start();
        // pg_terminate_backend only sends a signal and can return before the session is gone.
        // Polling until no other session is left avoids a race, and the limit of ten seconds keeps
        // a failure from hanging the test.
        while (column("SELECT COUNT(*) " + others) != QStringList{"0"} && waited.elapsed() < 10000)
            QThread::msleep(20);
        // Starts at 1 for the row already read above.
        int rows = 1;
        while (reading->next())
            ++rows;
        EXPECT_TRUE(reading->cutShort()) << silent;
        // The exact number is left open, because rows that had already reached the client may
        // still be handed out before the break is noticed.
        EXPECT_LT(rows, 20000);
        EXPECT_FALSE(reading->error().isEmpty());
        EXPECT_FALSE(reading->next()); // and stays ended
        if (silent) {
            EXPECT_TRUE(messages().isEmpty());
        } else {
            ASSERT_EQ(messages().size(), 1);
            EXPECT_TRUE(messages()[0].startsWith(kStoryFailure)) << messages()[0].toStdString();
        }
    }
    // The next reading gets a connection of its own again.
    EXPECT_EQ(titlesOf(newsDB().GetStoriesDisplayRS(filterOf(nitStory))).size(), 20003);
}

// GoogleTest runs a TEST_P only for the parameters of an instantiation, so without this line the
// tests above would not run.
NEWSROOM_ON_BOTH_ENGINES(ItemListFilterTest);
