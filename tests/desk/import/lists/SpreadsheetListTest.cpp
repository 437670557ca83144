// Spreadsheet lists: the worksheets offered one by one, the columns each
// field is read from, the seconds and milliseconds times, and a workbook that
// cannot be opened.
#include "ImportListRun.h"

#include "import/ImportListSpreadsheet.h"

#include <gtest/gtest.h>

namespace {

using namespace desk::importwizard;
using importlisttest::ListRun;

// Runs ReadSpreadsheetList over workbooks that the tests build from JSON arrays, where the first
// array of a sheet names its columns, the later ones are its rows and a null is an empty cell. The
// reader asks about the sheets in workbook order, so the queued answers must stand in that order
// too. A workbook that does not open ends the read with a message and no rows.
const QJsonValue kEmpty = QJsonValue::Null;

TEST(SpreadsheetList, OffersEachSheetAndAddsTheRowsOfThoseTaken)
{
    ListRun run;
    for (const char *name : {"jan.wav", "a.wav", "b.wav", "c.mp3"})
        run.file(QString::fromLatin1(name));
    const QString dir = run.folder() + "/";
    // Column names are matched without regard to case or surrounding blanks. Several fields have
    // two columns here, so that a row can leave one empty and be read from the other.
    const QJsonArray header = {"Filename",   " cartnumber ", "Cart",     "Title",   "Artist", "ArtistName",
                               "AudioStart", "AudioStartMS", "IntroEnd", "ExtroMS", "Desc"};
    // For a.wav the empty AudioStart gives way to AudioStartMS, 2500 / 1000 = 2.5, and ExtroMS
    // 30500 becomes 30.5. The row of b.wav stops after IntroEnd, and the cells it lacks count as
    // empty. Of the last three rows, the one without a name and the one for gone.wav add nothing,
    // while "c" finds c.mp3.
    ASSERT_TRUE(run.workbook(
        "list.xls",
        {{"Jan", QJsonArray{header, QJsonArray{dir + "jan.wav", 1}}},
         {"Feb",
          QJsonArray{header,
                     QJsonArray{dir + "a.wav", 1234, "C1", "Song", kEmpty, "Band", kEmpty, 2500, "7.25", 30500, "note"},
                     QJsonArray{dir + "b.wav", kEmpty, "C2", kEmpty, "Solo", kEmpty, 0, kEmpty, 12.5},
                     QJsonArray{kEmpty, 5, "no file"}, QJsonArray{dir + "gone.wav", 6}, QJsonArray{dir + "c", 7}}}}));
    // The No is for Jan, the Yes for Feb. jan.wav exists, so its absence from the paths below is
    // due to the No alone.
    run.answerer().answer(services::vbNo);
    run.answerer().answer(services::vbYes);
    ASSERT_EQ(ReadSpreadsheetList(run.load), ListRead::Completed);

    const auto asked = run.shown("msgbox");
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].prompt, "Do you want to import from Jan table in the spreadsheet?");
    EXPECT_EQ(asked[1].prompt, "Do you want to import from Feb table in the spreadsheet?");
    // The second button of a Yes/No box is No, so pressing Enter skips the sheet.
    EXPECT_EQ(asked[0].style, services::vbYesNo | services::vbQuestion | services::vbDefaultButton2);

    ASSERT_EQ(run.paths(), QStringList({dir + "a.wav", dir + "b.wav", dir + "c.mp3"}));
    const ImportRowRequest &a = run.rows[0], &b = run.rows[1];
    EXPECT_EQ(a.CutID, "1234"); // a whole number reads without a fraction
    EXPECT_EQ(a.Title, "Song");
    EXPECT_EQ(a.Artist, "Band");
    EXPECT_EQ(a.Description, "note");
    EXPECT_FLOAT_EQ(a.AudioStart, 2.5);
    // IntroEnd is taken as it stands, not added to the audio start of 2.5.
    EXPECT_FLOAT_EQ(a.IntroEnd, 7.25);
    EXPECT_FLOAT_EQ(a.Extro, 30.5);
    EXPECT_FLOAT_EQ(a.IntroStart, -1);
    EXPECT_EQ(b.CutID, "C2"); // an empty cell counts as a missing column
    EXPECT_EQ(b.Artist, "Solo");
    EXPECT_FLOAT_EQ(b.AudioStart, 0); // 0 is a time given
    EXPECT_FLOAT_EQ(b.IntroEnd, 12.5);
    EXPECT_FLOAT_EQ(b.Extro, -1);
    EXPECT_TRUE(run.rows[2].EndType.isEmpty());
    EXPECT_TRUE(run.rows[2].Category.isEmpty());
}

TEST(SpreadsheetList, AWorkbookThatCannotBeOpenedIsReported)
{
    // A file that is no workbook and a file that does not exist must end alike.
    for (const bool exists : {true, false}) {
        ListRun run;
        if (exists)
            run.list("bad.xls", "Filename\ta.wav\n");
        else
            run.load.listPath = run.path("gone.xls");
        EXPECT_EQ(ReadSpreadsheetList(run.load), ListRead::Ended);
        const QStringList shown = run.prompts("msgbox");
        ASSERT_EQ(shown.size(), 1);
        // Just the start of the message is compared, which leaves the text after the path free to
        // vary.
        EXPECT_TRUE(shown[0].startsWith("There was a problem opening the Excel file '" + run.load.listPath + "'"))
            << shown[0].toStdString();
        EXPECT_TRUE(run.rows.empty());
    }
}

} // namespace
