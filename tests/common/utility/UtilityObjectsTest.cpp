/*
 * Checks the shared utility objects through their accessor functions: seconds to text and back,
 * OLE dates and time zones, small text routines, file paths and copying, and the system record.
 * Where a routine has a counterpart, the output of one is fed to the other, so a change to either
 * side shows up as a failed round trip. The date test replaces the clock that the whole process
 * uses and has to put it back before it ends. The file test works inside a temporary folder, which
 * is deleted with its QTemporaryDir object.
 */
#include "text/Parameters.h"
#include "utility/UtilityObjects.h"

#include "services/Clock.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ql;

TEST(TimeText, StylesOfSeconds)
{
    struct Case {
        double seconds;
        int style;
        const char *text;
    };
    // Style 1 rounds to hundredths and carries, so 59.999 becomes 00:01:00.00. Style 2 cuts to
    // whole seconds, so 3723.9 stays at :03, yet 59.9999999 counts as a full minute, since it
    // misses it only by a rounding error. Styles 201 and 203 cut to tenths: 59.95 gives 00:59.9.
    // Hours run past 24 in style 2, and minutes past 59 in styles 3 and 201, whereas 23 and 203
    // add an hours part from 3600 seconds on. Style 22 puts a minus before a positive time.
    const Case cases[] = {
        {0, 1, "00:00:00.00"},       {3723.456, 1, "01:02:03.46"},  {59.999, 1, "00:01:00.00"},
        {0, 2, "00:00:00"},          {3723.9, 2, "01:02:03"},       {90000, 2, "25:00:00"},
        {-1, 2, "-00:00:01"},        {59.9999999, 2, "00:01:00"},
        {205, 3, "3:25"},            {3599, 3, "59:59"},            {4500, 3, "75:00"},
        {34200, 4, "09:30"},         {86399, 4, "23:59"},
        {3723, 12, "01:02:03"},      {3723, 22, "-01:02:03"},
        {3600, 202, "1:00:00"},      {36000, 202, "10:00:00"},      {59, 202, "0:00:59"},
        {205.47, 203, "3:25.4"},     {3725.5, 203, "1:02:05.5"},
        {0, 23, "0:00"},             {12.9, 23, "0:12"},            {3599.5, 23, "59:59"},
        {3600, 23, "1:00:00"},       {36061, 23, "10:01:01"},
        {0, 201, "00:00.0"},         {65.37, 201, "01:05.3"},       {59.95, 201, "00:59.9"},
        {4500.5, 201, "75:00.5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatSeconds(c.seconds, c.style), c.text) << c.seconds << " style " << c.style;
}

TEST(TimeText, TextsToSeconds)
{
    struct Case {
        const char *text;
        int format;
        double seconds;
    };
    // Parts are counted from the right, so "02:03.5" is 2 * 60 + 3.5. In format 11 an underscore
    // is an unfilled place and counts as zero: "01:__:03.4_" is 3600 + 3.4. Minutes above 59 are
    // accepted in format 12. Text that can't be read gives -1, and so does "-5", so -1 can't be
    // mistaken for a time.
    const Case cases[] = {
        {"01:02:03.46", 1, 3723.46}, {"02:03.5", 1, 123.5},   {"7.25", 1, 7.25},
        {"00:00:00.00", 11, 0},      {"01:__:03.4_", 11, 3603.4}, {"__:__:__.__", 11, 0},
        {"01:30:00", 12, 5400},      {"00:90:00", 12, 5400},  {"99:00:00", 12, 356400},
        {"", 1, -1},                 {"ab:cd", 1, -1},        {"1:2:3:4", 1, -1},
        {"-5", 1, -1},               {"12:", 1, -1},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(timeTextToSeconds(c.text, c.format), c.seconds, 1e-9) << c.text;
    // A typed field written in style 1 reads back as the same hundredths.
    for (double s : {0.0, 0.01, 1.005, 59.99, 3599.99, 12345.67})
        EXPECT_NEAR(timeTextToSeconds(formatSeconds(s, 1), 11), std::round(s * 100) / 100, 1e-9) << s;
}

TEST(Dates, OleDatesDayAndTimeAndZones)
{
    // Known OLE dates, including one before the epoch.
    EXPECT_EQ(oleToDateTime(0), QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC));
    // The whole part counts days and the fraction is the time of day, forwards even before the
    // epoch: -1 is 29 December and .25 is 06:00, not six hours back from midnight.
    EXPECT_EQ(oleToDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC));
    EXPECT_DOUBLE_EQ(dateTimeToOle(QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC)), -1.25);
    const QDateTime when(QDate(2011, 3, 3), QTime(14, 5, 9), Qt::UTC);
    EXPECT_EQ(oleToDateTime(dateTimeToOle(when)), when);
    const DayAndTime dt = oleToDayAndTime(dateTimeToOle(when));
    EXPECT_EQ(dt.Day, 40605);
    EXPECT_FLOAT_EQ(dt.Seconds, 14 * 3600 + 5 * 60 + 9);
    EXPECT_EQ(oleToDateTime(dayAndTimeToOle(dt)), when);

    // Local and UTC through the clock's zone, east and west of UTC, and across midnight.
    DateUtility &d = dateUtility();
    const QDateTime nowUtc(QDate(2026, 7, 1), QTime(23, 30), Qt::UTC);
    // The first call hands back the clock in use before the test, and that is the one to keep; the
    // second call below would hand back the London fake. An ASSERT between here and the restoring
    // call could leave the test with the fake still installed.
    auto previous = services::installClock(std::make_shared<services::FakeClock>(nowUtc, QTimeZone("Europe/London")));
    // An OLE date carries no zone and oleToDateTime labels its result UTC, so local wall time is
    // compared with a UTC value. London is an hour ahead in July, which moves 23:30 into the next
    // day.
    EXPECT_EQ(oleToDateTime(d.CurrentDateTime()), QDateTime(QDate(2026, 7, 2), QTime(0, 30), Qt::UTC));
    EXPECT_EQ(oleToDateTime(d.NowUTC()), nowUtc);
    EXPECT_DOUBLE_EQ(d.UtcToLocal(d.LocalToUtc(d.CurrentDateTime())), d.CurrentDateTime());
    services::installClock(std::make_shared<services::FakeClock>(nowUtc, QTimeZone("America/New_York")));
    EXPECT_EQ(oleToDateTime(d.CurrentDateTime()), QDateTime(QDate(2026, 7, 1), QTime(19, 30), Qt::UTC));
    const DayAndTime local = d.UtcDayAndTimeToLocal(d.NowUTCDayAndTime());
    EXPECT_EQ(d.LocalDayAndTimeToUtc(local), d.NowUTCDayAndTime());
    services::installClock(previous);

    // Adding seconds carries into the next day.
    EXPECT_EQ(d.AddSeconds(1800, {100, 85500}), (DayAndTime{101, 900}));
    EXPECT_EQ(d.ParseIsoDateTime("2011-03-03T14:05:09Z"), dt);
    // Text without a zone has to read as UTC, the same as text ending in Z.
    EXPECT_EQ(d.ParseIsoDateTime("2011-03-03T14:05:09"), dt);
    EXPECT_FALSE(d.ParseIsoDateTime("2011-13-03T14:05:09").isValid());
    EXPECT_FALSE(d.ParseIsoDateTime("yesterday").isValid());
}

TEST(GlobalUtility, TextRoutines)
{
    GlobalUtility &g = globalUtility();
    // Positions count from 1. TextUpTo moves start past the separator, so the second call goes on
    // at "c=d"; found is then 0 because no separator is left.
    int start = 1, found = -1;
    EXPECT_EQ(g.TextUpTo("a=b c=d", start, " ", found), "a=b");
    EXPECT_EQ(found, 4);
    EXPECT_EQ(g.TextUpTo("a=b c=d", start, " ", found), "c=d");
    EXPECT_EQ(found, 0);

    // The name-and-value writer's output reads back through ExtractParameter.
    QString list = g.AppendPair("", "Type", "41");
    list = g.AppendPair(list, "Title", "Fire in \"the\" town");
    list = g.AppendPair(list, "Empty", "");
    // A value is quoted only when it needs it, as with spaces or when empty, and quotes inside it
    // are doubled.
    EXPECT_EQ(list, "Type=41 Title=\"Fire in \"\"the\"\" town\" Empty=\"\"");
    EXPECT_EQ(qlGeneral::ExtractParameter(list, "title"), "Fire in \"the\" town");
    EXPECT_EQ(qlGeneral::ExtractParameter(list, "TYPE"), "41");
    EXPECT_EQ(qlGeneral::ExtractParameter(list, "Empty"), "");

    EXPECT_EQ(g.SoundEx("Robert Rupert"), "R163 R163");
    // In Ashcraft the s and c share a code and only an h stands between them, so they count once:
    // 2, then r 6 and f 1. In Pfister the f shares the code of the first letter and is dropped.
    EXPECT_EQ(g.SoundEx("Ashcraft Tymczak"), "A261 T522");
    EXPECT_EQ(g.SoundEx("Émile, Pfister!"), "E540 P236");
    EXPECT_EQ(g.SoundEx(""), "");

    const QString secret = "pa55 w\xC3\xB6rd=\"x\"";
    EXPECT_NE(g.PasswordCoding(secret), secret);
    // The coding is its own inverse: the same call codes and decodes.
    EXPECT_EQ(g.PasswordCoding(g.PasswordCoding(secret)), secret);
    EXPECT_FALSE(g.PasswordCoding("line\nbreak").contains('\r'));

    EXPECT_EQ(g.WordCount("  one two\tthree\nfour "), 4);
    EXPECT_EQ(g.HexText(10, 2), "0A");
    EXPECT_EQ(g.NewGUID(true).size(), 36);
    // The colour number has red in its low byte, so 0x336699 is written with 99 first.
    EXPECT_EQ(g.HTMLColour(0x336699), "#996633");
    EXPECT_EQ(g.ContrastColour(0x000000), 0xFFFFFF);
    EXPECT_EQ(g.ContrastColour(0x00FFFF), 0x000000);
    EXPECT_TRUE(g.IsEmptyValue(QVariant()));
    // The number 0 counts as empty, but the text "0" does not.
    EXPECT_TRUE(g.IsEmptyValue(QVariant(0)));
    EXPECT_TRUE(g.IsEmptyValue(QVariant(QString())));
    EXPECT_FALSE(g.IsEmptyValue(QVariant("0")));
    EXPECT_EQ(g.FilterKeyAscii('7', ccDigit), '7');
    EXPECT_EQ(g.FilterKeyAscii('x', ccDigit), 0);
    // A result of 0 means the key is refused; backspace, code 8, must pass or the field could not
    // be corrected.
    EXPECT_EQ(g.FilterKeyAscii(8, ccDigit), 8);
    EXPECT_FALSE(g.IsCharacterOfClass('?', ccFileName));
    for (const char16_t c : {u'Q', u'q', u'7'})
        EXPECT_EQ(g.FilterKeyAscii(c, ccLetterOrDigit), c);
    // The accented letter and the Arabic digit are a letter and a digit to Unicode, but this class
    // takes neither.
    for (const char16_t c : {u'-', u' ', u'\u00E9', u'\u0661'})
        EXPECT_EQ(g.FilterKeyAscii(c, ccLetterOrDigit), 0) << int(c);
    EXPECT_EQ(g.ClampLong(12, 0, 10), 10);
    EXPECT_DOUBLE_EQ(g.UnsignedToDouble(1, 1), 4294967297.0);
}

TEST(FileSystemUtility, LengthsAndPathParts)
{
    QTemporaryDir dir;
    FileSystemUtility &fs = fileSystemUtility();
    const QString empty = dir.filePath("empty.wav");
    QFile(empty).open(QIODevice::WriteOnly);
    EXPECT_EQ(fs.FileLength(empty), 0);
    EXPECT_LT(fs.FileLength(dir.filePath("missing.wav")), 0);
    EXPECT_LT(fs.FileLength(dir.path()), 0); // a folder is no file

    // The dot in the folder name b.c must not be taken for the start of an extension.
    EXPECT_EQ(fs.FileExtension("/a/b.c/cut.WAV"), "WAV");
    EXPECT_EQ(fs.FileExtension("/a/b.c/cut"), "");
    EXPECT_EQ(fs.FileTitle("/a/b.c/cut.01.wav"), "cut.01");
    EXPECT_EQ(fs.FolderPart("/a/b.c/cut.wav"), "/a/b.c");
    EXPECT_EQ(fs.FolderPart("cut.wav"), "");
    EXPECT_EQ(fs.RemoveExtension("/a/b.c/cut.wav"), "/a/b.c/cut");
    EXPECT_EQ(fs.RemoveExtension("/a/b.c/cut"), "/a/b.c/cut");

    EXPECT_TRUE(fs.CreateFolder(dir.filePath("x/y/z")));
    EXPECT_EQ(fs.CopyFileWithProgress(empty, dir.filePath("x/y/z/copy.wav"), "Copying", false), 0);
    EXPECT_TRUE(fs.FileExists(dir.filePath("x/y/z/copy.wav")));
    EXPECT_NE(fs.CopyFileWithProgress(dir.filePath("missing"), dir.filePath("c"), "Copying", false), 0);
    // The folder does not exist, and the free space must still be found.
    EXPECT_GT(fs.DiskFreeSpace(dir.filePath("not/yet/made")), 0);
    EXPECT_EQ(fs.DeleteFile(dir.filePath("x/y/z/copy.wav")), 0);
    EXPECT_FALSE(fs.FileExists(dir.filePath("x/y/z/copy.wav")));
}

TEST(SystemInfoUtility, LinuxCountsAsTheNtFamily)
{
    // Only the platform is fixed; version and names depend on the machine, so they need only be
    // filled in.
    OsVersionRecord record;
    systemInfoUtility().GetOsVersion(record);
    EXPECT_EQ(record.PlatformId, kPlatformNT);
    EXPECT_GT(record.MajorVersion, 0);
    EXPECT_FALSE(systemInfoUtility().ComputerName().isEmpty());
    EXPECT_FALSE(systemInfoUtility().UserName().isEmpty());
}
