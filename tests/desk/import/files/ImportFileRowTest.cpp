// The texts of an import row and the rules that need no window: the record
// written and read back, the sortable cut ID, times in every locale, the
// duplicate groups, the cart of a cut ID, the titles from file names and the
// time texts of the table sidecar.
#include "import/ImportFileRow.h"
#include "import/ImportFileSelection.h"
#include "import/ImportMetadata.h"
#include "import/ImportTitles.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using namespace desk::importwizard;

// Tests the rules behind the file page's rows without opening a window. Records are text built up
// pair by pair: AppendRecordPair returns the longer record, and RecordValue finds a pair by its
// name. The remaining tests feed tables of inputs to the functions for sort keys, time and date
// texts, duplicate groups, cart numbers, titles and sidecar times. Most work on plain values; the
// title tests also pass in a record, and the locale test changes the process-wide default and has
// to put it back.
TEST(ImportFileRecord, EveryValueReadsBackByItsKey)
{
    // The values hold what could upset the text form: blanks, quotes in the middle or around the
    // whole value, and an equals sign. Each must come back unchanged.
    const struct {
        const char *key;
        QString value;
        QString readBack;
    } pairs[] = {
        {"FileName", "/tmp/a folder/Morning jingle.wav", "/tmp/a folder/Morning jingle.wav"},
        {"ItemTitle", "Rock \"n\" Roll", "Rock \"n\" Roll"},
        {"ItemArtist", "Say\"Hi", "Say\"Hi"},
        {"ItemDescription", "\"Quoted\"", "\"Quoted\""},
        {"ItemAlbum", "Greatest Hits", "Greatest Hits"},
        {"ItemContentType", "Music", "Music"},
        {"ItemGenre", "Rock", "Rock"},
        {"ItemCutID", "A-123", "A-123"},
        {"Composer", "J. S. Bach", "J. S. Bach"},
        {"MusicTitle", "Air", "Air"},
        {"Performer", "The Band", "The Band"},
        {"Publisher", "Pub=lisher", "Pub=lisher"},
        {"RecordLabel", "Label", "Label"},
        {"ISRC", "GB-ABC-12-34567", "GB-ABC-12-34567"},
    };
    // All pairs go into one record before any is read, so a badly written value would also spoil
    // the pairs after it.
    QString record;
    for (const auto &pair : pairs)
        record = AppendRecordPair(record, QString::fromLatin1(pair.key), pair.value);
    EXPECT_TRUE(record.startsWith("FileName="));
    for (const auto &pair : pairs) {
        EXPECT_EQ(RecordValue(record, QString::fromLatin1(pair.key)), pair.readBack) << pair.key;
        // Keys match without regard to case.
        EXPECT_EQ(RecordValue(record, QString::fromLatin1(pair.key).toLower()), pair.readBack) << pair.key;
    }
    // A name that was never appended reads as empty, even with a path that holds a blank.
    const QString pathOnly = AppendRecordPair({}, "FileName", "/tmp/a folder/x.wav");
    for (const auto &pair : pairs)
        if (QLatin1String(pair.key) != QLatin1String("FileName"))
            EXPECT_EQ(RecordValue(pathOnly, QString::fromLatin1(pair.key)), "") << pair.key;
    // A name inside another name is no key.
    EXPECT_EQ(RecordValue(record, "Title"), "");
}

TEST(ImportFileRecord, NamesInsideValuesChangeNoOtherPair)
{
    // Outside text (a file name, an embedded title) that holds " Name=" must
    // not give the row that name's value.
    QString record = AppendRecordPair({}, "FileName", "/music/New Song ItemCutID=0042.wav");
    record = AppendRecordPair(record, "ItemTitle", "Hit ItemGenre=Jazz ItemContentType=Jingle");
    // This value holds a quote, a blank and then a pair. A reader that took the inner quote for
    // the end of the value would find a cut ID of 9.
    record = AppendRecordPair(record, "ItemArtist", "x=\" ItemCutID=9\"");
    // A value that is a single quote must neither vanish nor swallow the pair added after it.
    record = AppendRecordPair(record, "ItemAlbum", "\"");
    EXPECT_EQ(RecordValue(record, "FileName"), "/music/New Song ItemCutID=0042.wav");
    EXPECT_EQ(RecordValue(record, "ItemTitle"), "Hit ItemGenre=Jazz ItemContentType=Jingle");
    EXPECT_EQ(RecordValue(record, "ItemArtist"), "x=\" ItemCutID=9\"");
    EXPECT_EQ(RecordValue(record, "ItemAlbum"), "\"");
    for (const char *name : {"ItemCutID", "ItemGenre", "ItemContentType"})
        EXPECT_EQ(RecordValue(record, name), "") << name;
    // A later pair of that name is still found.
    record = AppendRecordPair(record, "ItemCutID", "7");
    // The text "ItemCutID=" now stands three times in the record, twice inside values with 0042
    // and 9. Just the real pair counts, so the answer is 7.
    EXPECT_EQ(RecordValue(record, "ItemCutID"), "7");
}

// The record is spelled out by hand because AppendRecordPair need not write this form any more,
// while RecordValue must still read it.
TEST(ImportFileRecord, RecordsWrittenBeforeReadAsTheyDid)
{
    // Quotes inside values used to become single quotes and a value holding
    // a quote but no blank was left unquoted.
    const QString record = "FileName=\"/tmp/a b.wav\" ItemTitle=\"Rock 'n' Roll\" ItemArtist=Say\"Hi "
                           "ItemAlbum=\"\" ItemCutID=A-1";
    EXPECT_EQ(RecordValue(record, "FileName"), "/tmp/a b.wav");
    EXPECT_EQ(RecordValue(record, "ItemTitle"), "Rock 'n' Roll");
    // An unquoted value runs to the next blank, so the quote inside it is an ordinary character.
    EXPECT_EQ(RecordValue(record, "ItemArtist"), "Say\"Hi");
    EXPECT_EQ(RecordValue(record, "ItemAlbum"), "");
    EXPECT_EQ(RecordValue(record, "ItemCutID"), "A-1");
}

TEST(ImportFileRecord, CutIdSortKeyPadsToThirtyTwoAndKeepsLongerIds)
{
    EXPECT_EQ(CutIdSortKey("123"), QString(29, '0') + "123");
    EXPECT_EQ(CutIdSortKey("7"), QString(31, '0') + "7");
    EXPECT_EQ(CutIdSortKey(""), QString(32, '0'));
    // 40 characters exceed the padded width of 32; the key must keep them all, or long IDs with
    // the same beginning would become equal.
    const QString longId(40, 'x');
    EXPECT_EQ(CutIdSortKey(longId), longId);
    // Padding makes text order follow the numbers: as bare text "7" sorts after "10", as the next
    // check shows.
    EXPECT_LT(CutIdSortKey("7"), CutIdSortKey("10"));
    EXPECT_GT(QString("7"), QString("10"));
}

TEST(ImportFileRecord, TimesKeepTheirPointInADecimalCommaLocale)
{
    // The default locale holds for the whole process, so it is restored at the end. The checks use
    // EXPECT, which continues after a failure and so reaches the restore.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(TimeCellText(12.5), "12.5");
    EXPECT_EQ(TimeCellText(0.1), "0.1");
    EXPECT_EQ(TimeCellText(3723.04), "3723.04");
    QLocale::setDefault(previous);
}

TEST(ImportFileRecord, DateNumbersCompareAsTextAsTheirDatesDo)
{
    // The number counts days, with the time of day as the fraction: 9:00 gives .375 and 10:00
    // about .4167 on the same day. Text order agrees with date order as long as the whole parts
    // have equally many digits, as the five-digit ones here do.
    const QDateTime early(QDate(2024, 3, 5), QTime(9, 0));
    const QDateTime later(QDate(2024, 3, 5), QTime(10, 0));
    EXPECT_LT(DateNumberText(early), DateNumberText(later));
    EXPECT_LT(DateNumberText(later), DateNumberText(QDateTime(QDate(2026, 1, 1), QTime(0, 0))));
    // Fixes the zero point: 31 December 1899 is day 1, and noon adds one half.
    EXPECT_DOUBLE_EQ(DateNumberText(QDateTime(QDate(1899, 12, 31), QTime(12, 0))).toDouble(), 1.5);
}

TEST(ImportFileSelectionRules, DuplicateGroupsAsTheirRulesSelect)
{
    // Cut IDs differing in case and surrounding blanks form one group;
    // blank cut IDs are never selected; equal texts keep the first row.
    const std::vector<DuplicateCandidate> rows{
        {"abc", "45000.2"}, {" ABC ", "45000.5"}, {"Abc", "45000.1"}, {"", "45000.9"}, {"  ", "45000.9"},
        {"x1", "45000.3"},  {"y2", "45000.4"},    {"Y2", "45000.4"}};
    // In the abc group the times end in .2, .5 and .1, so the newest is the second row and the
    // oldest the third. x1 has no partner and is never selected. y2 and Y2 have the same time, and
    // both Newest and Oldest take the first of them.
    const struct {
        DuplicateRule rule;
        std::vector<bool> selected;
    } cases[] = {
        {DuplicateRule::All, {true, true, true, false, false, false, true, true}},
        {DuplicateRule::Newest, {false, true, false, false, false, false, true, false}},
        {DuplicateRule::Oldest, {false, false, true, false, false, false, true, false}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SelectDuplicates(rows, c.rule), c.selected) << int(c.rule);
}

TEST(ImportFileSelectionRules, CartOfACutIdIsItsLeadingNumberPlusTheOffset)
{
    // Blanks in front are skipped and reading stops at the first character that is no digit. No
    // number counts as 0, so an empty ID with offset 5 gives "5". Leading zeros are lost: "0042"
    // gives "42".
    const struct {
        const char *cutId;
        int offset;
        const char *cart;
    } cases[] = {{"9001", 0, "9001"}, {"  9001abc", 0, "9001"}, {"9001", -1000, "8001"},
                 {"abc", 0, "0"},     {"", 5, "5"},             {"0042", 0, "42"}};
    for (const auto &c : cases)
        EXPECT_EQ(CartOfCutId(c.cutId, c.offset), c.cart) << c.cutId;
}

TEST(ImportTitleInterpretation, TheFileNamesAsEachChoiceReadsThem)
{
    // The second separator is tried only when the first is not in the name: "Box - Fox" splits at
    // x into "Bo" and "- Fo", and the hyphen stays. Parts beyond the third are dropped, parts are
    // trimmed, and quotes and underscores are removed. Two empty separators split nothing.
    const struct {
        int choice;
        const char *separator1, *separator2, *name;
        TitleLines lines;
    } cases[] = {
        {2, "-", "_", "Morning Jingle - Station Voice", {"Morning Jingle", "Station Voice", ""}},
        {3, "-", "_", "Morning Jingle - Station Voice", {"Station Voice", "Morning Jingle", ""}},
        {2, "-", "_", "Morning Jingle_Station Voice", {"Morning Jingle", "Station Voice", ""}},
        {2, "-", "_", "Top Ten - Week Twelve - Radio Edit", {"Top Ten", "Week Twelve", "Radio Edit"}},
        {2, "-", "_", "A - B - C - D", {"A", "B", "C"}},
        {2, "-", "_", "No separator here", {"No separator here", "", ""}},
        {0, "-", "_", "Morning_Jingle", {"MorningJingle", "", ""}},
        {0, "-", "_", "Morning Jingle - Station Voice", {"Morning Jingle - Station Voice", "", ""}},
        {2, "{SPACE}", "", "Station Voice Jingle", {"Station", "Voice", "Jingle"}},
        {2, "", "", "Morning - Jingle", {"Morning - Jingle", "", ""}},
        {2, "x", "-", "Box - Fox", {"Bo", "- Fo", ""}},
        {2, "-", "_", "Say \"Hi\" - The_Band", {"Say Hi", "TheBand", ""}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(InterpretTitle(c.choice, c.separator1, c.separator2, c.name, {}), c.lines) << c.name;
}

TEST(ImportTitleInterpretation, EmbeddedChoiceTakesTheRecordsLinesAsTheyStand)
{
    QString record = AppendRecordPair({}, "FileName", "/tmp/x.wav");
    record = AppendRecordPair(record, "ItemArtist", "The_Band");
    // With no description in the record, the album takes the third line.
    record = AppendRecordPair(record, "ItemAlbum", "Album");
    // Without a title in the record the name gives it, with the record's artist.
    EXPECT_EQ(InterpretTitle(1, "-", "_", "Morning_Jingle", record),
              (TitleLines{"MorningJingle", "The_Band", "Album"}));
    // Now the record supplies the title, and its underscore stays, whereas the one in the file
    // name was removed above. The description added next takes the album's place.
    record = AppendRecordPair(record, "ItemTitle", "Wake_Up");
    record = AppendRecordPair(record, "ItemDescription", "Radio edit");
    EXPECT_EQ(InterpretTitle(1, "-", "_", "Morning_Jingle", record), (TitleLines{"Wake_Up", "The_Band", "Radio edit"}));
}

TEST(ImportTableSidecarTimes, InterpretLayoutTimes)
{
    // A minute mark and a colon both part minutes from seconds, and a third field adds hours:
    // 1:02:03.04 is 3600 + 120 + 3.04 = 3723.04.
    const struct {
        const char *text;
        float seconds;
    } cases[] = {{"0'12.5", 12.5f}, {"1:02:03.04", 3723.04f}, {"3:05", 185.0f}, {"12:05.00", 725.0f}, {"0'07", 7.0f}};
    // Float values near 3723 lie about 0.00024 apart, so an exact comparison could fail on
    // rounding; 0.001 leaves room for that.
    for (const auto &c : cases)
        EXPECT_NEAR(InterpretLayoutTime(c.text), c.seconds, 0.001) << c.text;
}

} // namespace
