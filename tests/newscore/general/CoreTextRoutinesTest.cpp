// The core engine's text and date routines: a title cut at a word to a width,
// appending to a file, and the day-and-time record as a date and as ISO text.

#include "newscore/general/CoreTextRoutines.h"

#include "services/Clock.h"

#include <QFile>
#include <QFont>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace newscore;

// The widths passed in are measured with the same metrics that the routine gets, so the expected
// cuts hold for whatever font the machine supplies.
TEST(CoreTextRoutines, FitTextToWidthCutsAtTheLastSpace)
{
    QFont font;
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const QString title = "Fire in the town hall";
    // The width ends inside "town", so the half word and the space before it are dropped and "Fire
    // in the" is left.
    EXPECT_EQ(FitTextToWidth(metrics, title, metrics.horizontalAdvance("Fire in the to")), "Fire in the");
    EXPECT_EQ(FitTextToWidth(metrics, title, metrics.horizontalAdvance(title)), title);
    // With no space to fall back on, the cut is made between letters.
    EXPECT_EQ(FitTextToWidth(metrics, "Newsroom", metrics.horizontalAdvance("News")), "News");
    EXPECT_EQ(FitTextToWidth(metrics, "", 100), "");
    EXPECT_EQ(FitTextToWidth(metrics, "Fire", 0), "");
}

TEST(CoreTextRoutines, AppendTextToFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    EXPECT_FALSE(AppendTextToFile("", "x"));
    EXPECT_FALSE(AppendTextToFile(dir.filePath("missing/log.txt"), "x"));
    EXPECT_TRUE(AppendTextToFile(path, "Émile\r\n"));
    // The second call must keep the first text and add no line end of its own; the file is read
    // back as raw bytes so that the CR LF shows unchanged.
    EXPECT_TRUE(AppendTextToFile(path, "no line end"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), "Émile\r\nno line end");
}

TEST(CoreTextRoutines, DayAndTimeAsDateAndAsISOText)
{
    // Berlin is an hour ahead of UTC in early March.
    auto previous = services::installClock(std::make_shared<services::FakeClock>(
        QDateTime(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC), QTimeZone("Europe/Berlin")));
    // Day 45356 counts from 30 December 1899 and gives 5 March 2024; 3600 seconds are 1/24 of a
    // day.
    const ql::DayAndTime oneAm{45356, 3600.0f};
    EXPECT_DOUBLE_EQ(DateFromDayAndTime(oneAm), 45356 + 1.0 / 24);
    EXPECT_DOUBLE_EQ(DayAndSecondsToDate(oneAm), 45356 + 1.0 / 24);
    // A negative day or a negative time gives -1.0 as a whole, not a date built from the other
    // half.
    EXPECT_EQ(DateFromDayAndTime({-1, 3600.0f}), -1.0);
    EXPECT_EQ(DateFromDayAndTime({45356, -1.0f}), -1.0);

    // The Z appears only when the time is also converted to UTC. 3600.9 seconds lose their
    // fraction instead of rounding up to 01:00:01. The unset record prints as day -1 at midnight,
    // and conversion does not shift it by the hour.
    const struct {
        ql::DayAndTime moment;
        bool toUniversal, addZ;
        const char *text;
    } cases[] = {
        {oneAm, false, false, "2024-03-05T01:00:00"},
        {oneAm, true, true, "2024-03-05T00:00:00Z"},
        {oneAm, true, false, "2024-03-05T00:00:00"},
        {oneAm, false, true, "2024-03-05T01:00:00"},
        {{45356, 3600.9f}, false, false, "2024-03-05T01:00:00"},
        {{-1, -1.0f}, false, false, "1899-12-29T00:00:00"},
        {{-1, -1.0f}, true, true, "1899-12-29T00:00:00Z"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DayAndTimeToISO(c.moment, c.toUniversal, c.addZ), c.text) << c.text;
        EXPECT_EQ(FormatXMLDateTime(c.moment, c.toUniversal, c.addZ), c.text);
    }
    // The clock is shared by the whole process, so the earlier one goes back before the test ends.
    // No ASSERT stands above that could leave early and skip this.
    services::installClock(previous);

    // The two ends of the 16-bit range differ by 65535, which 16 bits cannot hold, so a plain
    // subtraction in that size would give the wrong sign.
    EXPECT_EQ(CompareIntegers(-32768, 32767), -1);
    EXPECT_EQ(CompareIntegers(7, 7), 0);
    EXPECT_EQ(CompareIntegers(32767, -32768), 1);
}
