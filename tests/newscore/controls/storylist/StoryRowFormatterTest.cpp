// The story list's row formatter as a table: date texts by age, double
// height, carts and the capture range, pictures and icon keys, colours by
// priority and category, and the read marks by age.

#include "newscore/controls/storylist/StoryRowFormatter.h"

#include "directory/DirectoryTree.h"
#include "services/Clock.h"

#include <QFontMetrics>
#include <QSqlField>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace newscore;

namespace {

constexpr int32_t kWindow = static_cast<int32_t>(0x80000005);
// Local now: 15:30 on Wednesday 1 May 2024, an hour east of UTC.
const QDateTime kNowUtc(QDate(2024, 5, 1), QTime(14, 30), QTimeZone::utc());

class StoryRowFormatterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = services::installClock(m_clock);
        auto categories = directory::DirectoryTree::create(0);
        auto news = directory::DirectoryTree::create(12, "News");
        news->setBackColour(0x00FF00);
        auto plain = directory::DirectoryTree::create(13, "Plain"); // colour 0
        auto iconic = directory::DirectoryTree::create(14, "Iconic");
        iconic->setIconReference("globe");
        categories->AddChild(news);
        categories->AddChild(plain);
        categories->AddChild(iconic);
        auto priorities = directory::DirectoryTree::create(0);
        for (int p = 1; p <= 2; ++p) {
            auto item = directory::DirectoryTree::create(static_cast<int16_t>(p));
            item->setBackColour(p == 1 ? 0x0000FF : 0xFF0000);
            priorities->AddChild(item);
        }
        StoryRowContext c;
        c.storyCategories = categories;
        c.audioCategories = categories;
        c.storyPriorities = priorities;
        c.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
        c.nowLocal = kNowUtc.toTimeZone(QTimeZone(3600));
        c.inCaptureRange = [](const QString &cart) { return cart == "9001"; };
        c.highlightColour = 0x123456;
        m_formatter = std::make_unique<StoryRowFormatter>(c);
    }
    void TearDown() override { services::installClock(m_previous); }

    StoryListRecord story(const QString &title = "fire at the docks")
    {
        StoryListRecord r;
        r.kind = nitStory;
        r.reference = 7;
        r.title = title;
        r.lastModified = kNowUtc.addSecs(-3600);
        return r;
    }
    StoryRowContext &context() { return m_formatter->context(); }
    StoryListRow format(const StoryListRecord &r) { return m_formatter->Format(r); }

    std::shared_ptr<services::FakeClock> m_clock =
        std::make_shared<services::FakeClock>(kNowUtc, QTimeZone(3600));
    std::shared_ptr<services::Clock> m_previous;
    std::unique_ptr<StoryRowFormatter> m_formatter;
};

} // namespace

TEST_F(StoryRowFormatterTest, DateTextsByAgeInLocalTime)
{
    struct Case {
        const char *what;
        QDateTime storedUtc;
        const char *date;
        const char *serial;
    };
    const Case cases[] = {
        {"today", kNowUtc.addSecs(-3600), "14:30", "01/05/2024 14:30:00"},
        {"7 days ago", kNowUtc.addDays(-7), "Wed 15:30", "24/04/2024 15:30:00"},
        {"8 days ago", kNowUtc.addDays(-8), "23/04 15:30", "23/04/2024 15:30:00"},
        {"tomorrow", kNowUtc.addDays(1), "Thu 15:30", "02/05/2024 15:30:00"},
        {"local midnight has no time", QDateTime(QDate(2024, 4, 30), QTime(23, 0), QTimeZone::utc()), "00:00",
         "01/05/2024"},
    };
    for (const Case &c : cases) {
        StoryListRecord r = story();
        r.lastModified = c.storedUtc;
        const StoryListRow row = format(r);
        EXPECT_EQ(row.texts[colDate], c.date) << c.what;
        EXPECT_EQ(row.texts[colDateSerial], c.serial) << c.what;
        EXPECT_EQ(row.moment, c.storedUtc) << c.what;
    }
    // Sorted by creation, the creation date shows.
    StoryListRecord r = story();
    r.created = kNowUtc.addDays(-8);
    context().listSortOrder = 1;
    EXPECT_EQ(format(r).texts[colDate], "23/04 15:30");
}

TEST_F(StoryRowFormatterTest, TheSerialDateIsTheLocalesShortDateAndLongTime)
{
    const QDateTime stored(QDate(2024, 4, 3), QTime(8, 5, 9), QTimeZone::utc());
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedKingdom),
                                  QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German)}) {
        context().locale = locale;
        StoryListRecord r = story();
        r.lastModified = stored;
        const QDateTime local = stored.toTimeZone(QTimeZone(3600));
        const QString longTime = locale.timeFormat(QLocale::LongFormat).remove(QLatin1Char('t')).trimmed();
        EXPECT_EQ(format(r).texts[colDateSerial],
                  locale.toString(local.date(), QLocale::ShortFormat) + ' ' + locale.toString(local.time(), longTime))
            << locale.name().toStdString();
    }
}

TEST_F(StoryRowFormatterTest, DatesEitherSideOfAClockChangeShowTheirOwnOffset)
{
    const QTimeZone london("Europe/London");
    ASSERT_TRUE(london.isValid());
    context().zone = london;
    const auto utc = [](int month, int day, int hour, int minute) {
        return QDateTime(QDate(2024, month, day), QTime(hour, minute), QTimeZone::utc());
    };
    // The clocks go forward at 01:00 UTC on 31 March and back at 01:00 UTC
    // on 27 October; the rows come newest first, then in another order.
    const QDateTime moments[] = {utc(10, 27, 1, 0), utc(10, 27, 0, 59), utc(7, 1, 12, 0), utc(3, 31, 1, 0),
                                 utc(3, 31, 0, 59), utc(1, 15, 9, 0),   utc(3, 31, 1, 0), utc(10, 27, 1, 0),
                                 utc(3, 31, 0, 59), utc(10, 27, 0, 59)};
    for (const QDateTime &moment : moments) {
        StoryListRecord r = story();
        r.lastModified = moment;
        const QDateTime local = moment.toTimeZone(london);
        EXPECT_EQ(format(r).texts[colDateSerial], local.toString("dd/MM/yyyy HH:mm:ss")) << moment.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(StoryRowFormatterTest, DoubleHeightTitleCarriesTheDateOrABareReturn)
{
    context().doubleHeight = true;
    EXPECT_EQ(format(story()).texts[colTitle], "Fire At The Docks\rWed 01 May 14:30");
    StoryListRecord undated = story();
    undated.lastModified = {};
    const StoryListRow row = format(undated);
    EXPECT_EQ(row.texts[colTitle], "Fire At The Docks\r");
    EXPECT_EQ(row.texts[colDate], "");
    EXPECT_EQ(row.texts[colDateSerial], "");
    EXPECT_FALSE(row.moment.isValid());
}

TEST_F(StoryRowFormatterTest, CartsAndTheCaptureRange)
{
    struct Case {
        const char *what;
        enNewsItemType kind;
        QString carts;
        const char *cell;
        bool captured;
    };
    const Case cases[] = {
        {"no carts", nitStory, "", "", false},
        {"one quoted cart", nitStory, "\"1234\"", "1234", false},
        {"three carts", nitStory, "1,2,3", "3 carts", false},
        {"a cart in the capture range", nitStory, "12,9001", "2 carts", true},
        {"an audio item's cart", nitAudio, "9001", "9001", true},
        {"a bulletin", nitBulletin, "", "(n/a)", false},
    };
    for (const Case &c : cases) {
        StoryListRecord r = story();
        r.kind = c.kind;
        r.carts = c.carts;
        const StoryListRow row = format(r);
        EXPECT_EQ(row.texts[colCart], c.cell) << c.what;
        EXPECT_EQ(row.captured, c.captured) << c.what;
        EXPECT_EQ(row.cartBackColour, c.captured ? 0x0000FFFF : row.backColour) << c.what;
    }
}

TEST_F(StoryRowFormatterTest, PicturesAndIconKeys)
{
    struct Case {
        const char *what;
        enNewsItemType kind;
        int32_t category, flags;
        RowPicture picture;
        const char *key;
    };
    const Case cases[] = {
        {"a story of a category", nitStory, 12, 0, RowPicture::Page, "scat12"},
        {"a category with an icon of its own", nitStory, 14, 0, RowPicture::Page, "globe"},
        {"a locked story draws no category icon", nitStory, 12, 1, RowPicture::Locked, ""},
        {"an unknown category", nitStory, 77, 0, RowPicture::Page, ""},
        {"an audio item", nitAudio, 12, 0, RowPicture::Waveform, "acat12"},
        {"a bulletin", nitBulletin, 12, 0, RowPicture::Clipboard, ""},
    };
    for (const Case &c : cases) {
        StoryListRecord r = story();
        r.kind = c.kind;
        r.category = c.category;
        r.flags = c.flags;
        const StoryListRow row = format(r);
        EXPECT_EQ(row.picture, c.picture) << c.what;
        EXPECT_EQ(row.iconKey, c.key) << c.what;
    }
}

TEST_F(StoryRowFormatterTest, ColoursByPriorityAndCategory)
{
    struct Case {
        const char *what;
        int32_t category, priority;
        bool categoryColours;
        int32_t back;
    };
    const Case cases[] = {
        {"no category, no priority", 0, 0, true, kWindow},
        {"priority 1 over no category colour preference", 12, 1, false, 0x0000FF},
        {"category colour kept over priority 1", 12, 1, true, 0x00FF00},
        {"priority 2 over the category colour", 12, 2, true, 0xFF0000},
        {"a category colour of 0 is the window colour", 13, 0, true, kWindow},
    };
    for (const Case &c : cases) {
        context().categoryColours = c.categoryColours;
        StoryListRecord r = story();
        r.category = c.category;
        r.priority = c.priority;
        const StoryListRow row = format(r);
        EXPECT_EQ(row.backColour, c.back) << c.what;
    }
    StoryListRecord highlighted = story();
    highlighted.hasHighlightWords = 1;
    EXPECT_EQ(format(highlighted).textColour, 0x123456);
    EXPECT_EQ(format(story()).textColour, 0x000000);
}

TEST_F(StoryRowFormatterTest, BoldOnlyWhileYoungerThanTheReadMarkAgeAndUnread)
{
    QSet<int32_t> read;
    context().storyIsRead = [&](int32_t reference) { return read.contains(reference); };
    StoryListRecord r = story();
    r.lastModified = kNowUtc.addSecs(-29 * 60);
    EXPECT_TRUE(format(r).boldTitle) << "29 minutes, unread";
    EXPECT_TRUE(format(r).boldDate);
    r.lastModified = kNowUtc.addSecs(-31 * 60);
    EXPECT_FALSE(format(r).boldTitle) << "31 minutes: never bold";
    r.lastModified = kNowUtc.addSecs(-29 * 60);
    read.insert(7);
    EXPECT_FALSE(format(r).boldTitle) << "read";
    context().storyIsRead = nullptr;
    read.clear();
    EXPECT_FALSE(format(r).boldTitle) << "no user";
}

TEST_F(StoryRowFormatterTest, TitleInProperCaseCutToTheColumn)
{
    EXPECT_EQ(StoryRowFormatter::ProperCase("mAYOR opens\tNEW bridge"), "Mayor Opens\tNew Bridge");
    context().titleWidthPixels = QFontMetrics(context().titleFont).horizontalAdvance("Fire At The");
    EXPECT_EQ(format(story()).texts[colTitle], "Fire At The");
}

// A row cut for a narrow column is cut again from its whole title when the
// column's width changes, a double-height row keeping its second line.
TEST_F(StoryRowFormatterTest, ARowIsCutAgainForAnotherWidth)
{
    context().doubleHeight = true;
    context().titleWidthPixels = QFontMetrics(context().titleFont).horizontalAdvance("Fire At");
    StoryListRow row = format(story());
    EXPECT_EQ(row.texts[colTitle], "Fire At\rWed 01 May 14:30");
    context().titleWidthPixels = 0;
    EXPECT_TRUE(m_formatter->CutTitle(row));
    EXPECT_EQ(row.texts[colTitle], "Fire At The Docks\rWed 01 May 14:30");
    EXPECT_FALSE(m_formatter->CutTitle(row)) << "the same width changes nothing";
    context().titleWidthPixels = QFontMetrics(context().titleFont).horizontalAdvance("Fire At The");
    EXPECT_TRUE(m_formatter->CutTitle(row));
    EXPECT_EQ(row.texts[colTitle], "Fire At The\rWed 01 May 14:30");
}

namespace {

// A row as the engines hand it over: the story's columns by name.
struct EngineRow {
    QSqlRecord fields;
    QVariantList values;
    QSqlRecord record() const { return fields; }
    QVariant value(int column) const { return values.value(column); }
    QDateTime dateValue(int column) const { return values.value(column).toDateTime(); }
};

EngineRow storyRow(const QVariant &number)
{
    EngineRow row;
    for (const char *name : {"Reference", "Category", "Priority", "HasHighlightWords", "Flags", "Title", "Created",
                             "LastModified", "HDReferences"})
        row.fields.append(QSqlField(QString::fromLatin1(name)));
    row.values = {number, number, number, number, number, QStringLiteral("Fire"), QDateTime(), QDateTime(),
                  QStringLiteral("9001,9002")};
    return row;
}

} // namespace

// Whole numbers come as SQLite's 64-bit, the server's 32-bit, text, or none
// at all (an empty column, which SQLite types by its declared type).
TEST(StoryListRecordReaderTest, WholeNumbersInEveryFormTheEnginesGive)
{
    const struct {
        QVariant number;
        int32_t read;
    } cases[] = {
        {QVariant(qlonglong(41)), 41},  {QVariant(int(-3)), -3},          {QVariant(QStringLiteral("12")), 12},
        {QVariant(QMetaType::fromType<QString>()), 0}, {QVariant(QMetaType::fromType<int>()), 0}, {QVariant(), 0},
    };
    for (const auto &c : cases) {
        StoryListRecordReader reader(nitStory);
        const StoryListRecord r = reader.read(storyRow(c.number));
        EXPECT_EQ(r.reference, c.read) << c.number.typeName();
        EXPECT_EQ(r.category, c.read);
        EXPECT_EQ(r.priority, c.read);
        EXPECT_EQ(r.hasHighlightWords, c.read);
        EXPECT_EQ(r.flags, c.read);
        EXPECT_EQ(r.title, "Fire");
        EXPECT_EQ(r.carts, "9001,9002");
    }
}
