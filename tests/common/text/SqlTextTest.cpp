/*
 * Checks the routines that put text and dates into SQL, for the two roles chosen by a flag: the
 * server and the file database. Date literals are compared both with fixed text and with each
 * other, since the file database keeps dates as text and their text order must be their time
 * order. The last two tests cover ISO date text and small helpers for byte arrays, file names,
 * tolerances and lists.
 */
#include "text/SqlText.h"
#include "text/TextRoutines.h"
#include "utility/DayAndTime.h"

#include <gtest/gtest.h>

namespace {

using namespace qlGeneral;

TEST(SqlTextTest, EscapeSQLTextTable)
{
    struct Case {
        const char *text;
        bool server;
        bool forLike;
        const char *expected;
    };
    // Quotes are doubled in every case, so "''" becomes four. Only a LIKE pattern also gets a
    // backslash before "%", "_" and the backslash itself.
    const Case cases[] = {
        {"it's 5%", true, false, "it''s 5%"},
        {"it's 5%", false, false, "it''s 5%"},  // plain literals keep "%" on both roles
        {"it's 5%", true, true, "it''s 5\\%"},
        {"it's 5%", false, true, "it''s 5\\%"},
        {"a_b\\c[d]", true, false, "a_b\\c[d]"},
        {"a_b\\c[d]", false, true, "a\\_b\\\\c[d]"}, // "_" and the escape character itself; brackets pass
        {"''", false, false, "''''"},
        {"", true, true, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EscapeSQLText(QString::fromUtf8(c.text), c.server, c.forLike), QString::fromUtf8(c.expected))
            << c.text << " server " << c.server << " like " << c.forLike;
    // Standard SQL gives the backslash no meaning in LIKE until an ESCAPE clause names it, so the
    // escaped patterns depend on this text.
    EXPECT_EQ(LikeEscapeClause(), QStringLiteral(" ESCAPE '\\'"));
}

TEST(SqlTextTest, DateLiteralsOfBothRoles)
{
    // One time is local and the other UTC, yet both literals show 14:05:09: the clock time is
    // written as it stands, without conversion.
    const QDateTime march(QDate(2011, 3, 3), QTime(14, 5, 9), Qt::LocalTime);
    const QDateTime withMs(QDate(2011, 3, 3), QTime(14, 5, 9, 250), Qt::UTC);
    EXPECT_EQ(SQLDateLiteral(march, true), QStringLiteral("'20110303 14:05:09'"));
    EXPECT_EQ(SQLDateLiteral(march, false), QStringLiteral("'2011-03-03 14:05:09.000'"));
    EXPECT_EQ(SQLDateLiteral(withMs, false), QStringLiteral("'2011-03-03 14:05:09.250'"));
    // The OLE date is a floating-point count of days. The 250 milliseconds must survive that
    // detour exactly.
    EXPECT_EQ(SQLDateLiteral(ql::dateTimeToOle(withMs), false), QStringLiteral("'2011-03-03 14:05:09.250'"));
    EXPECT_EQ(SQLDateLiteral(ql::dateTimeToOle(march), true), QStringLiteral("'20110303 14:05:09'"));
    // The file database's literal is its stored text.
    EXPECT_EQ(SQLDateLiteral(withMs, false), '\'' + withMs.toString(QString::fromLatin1(kSQLiteDateTimeFormat)) + '\'');

    // Text order is time order across day, month, year and hour boundaries.
    const QDateTime times[] = {
        QDateTime(QDate(999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC),
        QDateTime(QDate(2011, 3, 9), QTime(9, 0), Qt::UTC),
        QDateTime(QDate(2011, 3, 9), QTime(10, 0), Qt::UTC),
        QDateTime(QDate(2011, 3, 10), QTime(0, 0), Qt::UTC),
        QDateTime(QDate(2011, 10, 1), QTime(0, 0, 0, 1), Qt::UTC),
        QDateTime(QDate(2012, 1, 1), QTime(0, 0), Qt::UTC),
    };
    // Depends on leading zeros: year 999 without one would sort after 2011, and 9:00 after 10:00.
    for (size_t i = 1; i < std::size(times); ++i)
        EXPECT_LT(SQLDateLiteral(times[i - 1], false), SQLDateLiteral(times[i], false)) << i;
}

TEST(SqlTextTest, FormatISODateTimeTable)
{
    const int32_t day = ql::dayNumberOf(QDate(2011, 3, 3));
    struct Case {
        ql::DayAndTime value;
        const char *expected;
    };
    // 14 * 3600 + 5 * 60 + 9 = 50709 seconds. 86399.5 is cut, because rounding up would reach the
    // next day. Day 0 is 30 December 1899; a negative day or time gives empty text.
    const Case cases[] = {
        {{day, 50709.0f}, "2011-03-03T14:05:09"},
        {{day, 0.0f}, "2011-03-03T00:00:00"},
        {{day, 86399.5f}, "2011-03-03T23:59:59"},
        {{0, 3600.0f}, "1899-12-30T01:00:00"},
        {{day, -1.0f}, ""},
        {{-1, 0.0f}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatISODateTime(c.value), QString::fromLatin1(c.expected)) << c.expected;
}

TEST(SqlTextTest, SmallTextRoutines)
{
    QByteArray five(5, 'x');
    // The array keeps its size: short text is filled up with zero bytes, long text is cut.
    StringToByteArray(five, QStringLiteral("abc"));
    EXPECT_EQ(five, QByteArray("abc\0\0", 5));
    QByteArray two(2, 'x');
    StringToByteArray(two, QStringLiteral("\u00e9\u20ac\u03a9")); // é and € are in Windows-1252; the rest is cut
    EXPECT_EQ(two, QByteArray("\xe9\x80", 2));
    QByteArray one(1, 'x');
    StringToByteArray(one, QStringLiteral("\u03a9"));
    EXPECT_EQ(one, QByteArray("?"));

    // Each unwanted character is replaced singly, and an empty replacement removes it. Mode 2
    // keeps the dot; mode 1 keeps the digits here and replaces the letters.
    EXPECT_EQ(ReplaceInvalidCharacters(QStringLiteral("a/b:c?.wav"), 2, QStringLiteral("_")), QStringLiteral("a_b_c_.wav"));
    EXPECT_EQ(ReplaceInvalidCharacters(QStringLiteral("a/b:c?.wav"), 2, QString()), QStringLiteral("abc.wav"));
    EXPECT_EQ(ReplaceInvalidCharacters(QStringLiteral("12ab3"), 1, QStringLiteral("-")), QStringLiteral("12--3"));

    // Both limits belong to the range: 9 and 11 pass for 10 with tolerance 1.
    EXPECT_TRUE(IsWithinTolerance(11, 10, 1));
    EXPECT_TRUE(IsWithinTolerance(9, 10, 1));
    EXPECT_FALSE(IsWithinTolerance(11.0001, 10, 1));
    EXPECT_FALSE(IsWithinTolerance(8.9999, 10, 1));

    EXPECT_TRUE(ArrayIsEmpty(QList<int>()));
    // The length decides, not the values: a list holding one 0 is not empty.
    EXPECT_FALSE(ArrayIsEmpty(QList<int>{0}));
}

} // namespace
