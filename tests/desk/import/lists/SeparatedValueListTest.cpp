// Separated-value lists: the columns each field is read from, times counted
// from the audio start, the crop and folder questions, the search for a
// missing extension and a list that cannot be opened.
#include "ImportListRun.h"

#include "import/ImportListCsv.h"

#include <gtest/gtest.h>

namespace {

using namespace desk::importwizard;
using importlisttest::ListRun;

// Runs ReadSeparatedValueList over small lists written by the tests and checks the rows it adds
// and the questions it asks. A ListRun supplies the folder, the files and the list; the reader
// takes its input from run.load, and its results are read back through run.rows and run.paths.
// Questions come up while the reader runs, so their answers have to be queued first. What was
// asked is then checked through run.prompts or run.shown, which also catches a question that comes
// up twice.
TEST(SeparatedValueList, RecordsGiveTheirFieldsAndTimes)
{
    ListRun run;
    for (const char *name : {"a.wav", "b.wav", "c.wav", "d.wav"})
        run.file(QString::fromLatin1(name));
    // The "#Fields:" line names the columns, with blanks around a name ignored, as " genre "
    // shows. Some fields have a second column to fall back on: a.wav takes CartNumber 1001 over
    // Cart 9, while b.wav, with no CartNumber, takes 9. Agency gives the artist of a.wav because
    // its Artist cell is empty.
    run.list("list.csv", "#Software: Scheduler\r\n"
                         "#Fields: FileName,Title,AudioStart,IntroEnd-,Extro,EndType,CartNumber,Cart,Artist,Agency,"
                         " genre ,Desc,Intro 1,Hook Start,Hook End,TrimEnd\r\n"
                         "a.wav,A/B,2.5,10,0,\" fade \",1001,9,,Ads Inc,Pop,first,1:05,4,5.5,200\r\n"
                         "b.wav,C/D,,10,,,,9,Ann,,,,,,,\r\n"
                         "c.wav,Plain,0,0,12,,,,,,,,,,,\r\n"
                         ",No file,1,2,3,,,,,,,,,,,\r\n"
                         "gone.wav,Missing,,,,,,,,,,,,,,\r\n"
                         "d.wav,\"Quoted, title\",,,,,,,,,,,,,,\r\n");
    run.load.rememberedFolder = run.folder(); // no folder question here
    // One answer covers the whole list: A/B and C/D both hold a slash, yet the question comes up
    // once, and Yes crops both.
    run.answerer().answer(services::vbYes);
    ASSERT_EQ(ReadSeparatedValueList(run.load), ListRead::Completed);
    EXPECT_EQ(run.prompts("msgbox"), QStringList{"Do you want the Titles to be cropped at the '/' character?"});
    // Six entries give four rows: the one without a file name and the one whose file is missing
    // are dropped without a message. The count has to be certain before the loop below uses it to
    // index expected.
    ASSERT_EQ(run.rows.size(), 4u);

    // A time of -1 means that the list gave none.
    struct Expected {
        QString title, cut, artist, category, description, endType;
        double audioStart, audioEnd, introStart, introEnd, extro, hookStart, hookEnd;
    };
    // IntroEnd- is counted from the audio start, so a.wav gets 2.5 + 10 = 12.5, while b.wav has no
    // start and keeps 10. "1:05" reads as 65 seconds, and the hook times 4 and 5.5 are taken
    // unshifted. A 0 counts as no time here: the Extro of a.wav and the AudioStart and IntroEnd of
    // c.wav become -1.
    const Expected expected[] = {
        {"A", "1001", "Ads Inc", "Pop", "first", "fade", 2.5, 200, 65, 12.5, -1, 4, 5.5},
        {"C", "9", "Ann", "", "", "", -1, -1, -1, 10, -1, -1, -1},
        {"Plain", "", "", "", "", "", -1, -1, -1, -1, 12, -1, -1},
        {"Quoted, title", "", "", "", "", "", -1, -1, -1, -1, -1, -1, -1},
    };
    const QStringList files = {run.path("a.wav"), run.path("b.wav"), run.path("c.wav"), run.path("d.wav")};
    for (std::size_t i = 0; i < run.rows.size(); ++i) {
        const ImportRowRequest &row = run.rows[i];
        const Expected &e = expected[i];
        SCOPED_TRACE(e.title.toStdString());
        EXPECT_EQ(row.FileName, files[qsizetype(i)]);
        EXPECT_EQ(row.Title, e.title);
        EXPECT_EQ(row.CutID, e.cut);
        EXPECT_EQ(row.Artist, e.artist);
        EXPECT_EQ(row.Category, e.category);
        EXPECT_EQ(row.Description, e.description);
        EXPECT_EQ(row.EndType, e.endType);
        EXPECT_FLOAT_EQ(row.AudioStart, e.audioStart);
        EXPECT_FLOAT_EQ(row.AudioEnd, e.audioEnd);
        EXPECT_FLOAT_EQ(row.IntroStart, e.introStart);
        EXPECT_FLOAT_EQ(row.IntroEnd, e.introEnd);
        EXPECT_FLOAT_EQ(row.Extro, e.extro);
        EXPECT_FLOAT_EQ(row.HookStart, e.hookStart);
        EXPECT_FLOAT_EQ(row.HookEnd, e.hookEnd);
    }
}

TEST(SeparatedValueList, TabSeparatedColumnsNamedByTheFirstLine)
{
    ListRun run;
    run.file("songs/a.wav");
    // With no "#Fields:" line, the first line names the columns; case and surrounding blanks do
    // not matter, so " TITLE " is the title. "0:08.5" reads as 8.5 seconds, and the relative path
    // is resolved against the list's folder.
    run.list("list.tsv", "File\t TITLE \tIntroStart\tCut\n"
                         "songs/a.wav\tX/Y\t0:08.5\tS1\n");
    // No keeps the title whole, slash included.
    run.answerer().answer(services::vbNo);
    ReadSeparatedValueList(run.load);
    ASSERT_EQ(run.rows.size(), 1u);
    EXPECT_EQ(run.rows[0].FileName, run.path("songs/a.wav"));
    EXPECT_EQ(run.rows[0].Title, "X/Y");
    EXPECT_FLOAT_EQ(run.rows[0].IntroStart, 8.5);
    EXPECT_EQ(run.rows[0].CutID, "S1");
}

TEST(SeparatedValueList, EntriesWithoutAFolderAskOnceWhereTheyAre)
{
    struct Case {
        const char *what;
        QVariant answer;
        QStringList added;
        ListRead end;
    };
    ListRun made;
    const QString elsewhere = made.folder() + "/elsewhere";
    for (const char *name : {"elsewhere/one.wav", "elsewhere/two.wav", "first.wav"})
        made.file(QString::fromLatin1(name));
    // Cancelling ends the read at one.wav, but first.wav, added before the question came up,
    // stays.
    const Case cases[] = {
        {"a folder",
         elsewhere,
         {made.path("first.wav"), elsewhere + "/one.wav", elsewhere + "/two.wav"},
         ListRead::Completed},
        {"cancelled", QVariant(), {made.path("first.wav")}, ListRead::Ended},
    };
    for (const Case &c : cases) {
        ListRun run;
        // first.wav is written with its full path because the list lies in the folder of run, not
        // in that of made. It also shows that an entry with a folder raises no question.
        run.list("list.csv", "FileName\n" + made.path("first.wav").toUtf8() + "\none.wav\ntwo.wav\n");
        run.answerer().answer(c.answer);
        EXPECT_EQ(ReadSeparatedValueList(run.load), c.end) << c.what;
        EXPECT_EQ(run.paths(), c.added) << c.what;
        const auto asked = run.shown("folder");
        // The answer given for one.wav also serves two.wav, hence a single question for two bare
        // names.
        ASSERT_EQ(asked.size(), 1) << c.what;
        EXPECT_EQ(asked[0].prompt, "Where is the file 'one.wav' stored?");
    }
}

TEST(SeparatedValueList, AnEntryWithoutExtensionTakesTheAudioFileNamedLikeIt)
{
    ListRun run;
    run.file("mp3/jingle.mp3");
    run.file("mp3/jingle.txt");
    run.list("list.csv", "FileName,Title\nmp3/jingle,Found\nnone/jingle,Missing\n");
    // This file makes the folder "none" exist, so the second entry fails for want of a matching
    // audio file and not for want of a folder.
    run.file("none/readme.txt");
    ReadSeparatedValueList(run.load);
    EXPECT_EQ(run.paths(), QStringList{run.path("mp3/jingle.mp3")});

    // With only a file of an unknown type beside it, the entry stays as
    // written and is added only when a file of that very name exists.
    ListRun other;
    other.file("jingle.xyz");
    other.list("list.csv", "FileName\n" + other.path("jingle").toUtf8() + "\n");
    ReadSeparatedValueList(other.load);
    EXPECT_TRUE(other.rows.empty());
}

TEST(SeparatedValueList, AListThatCannotBeOpenedIsReported)
{
    ListRun run;
    run.load.listPath = run.path("gone.csv");
    // The failure shows in the message alone: the result is Completed, as for a list that was
    // read.
    EXPECT_EQ(ReadSeparatedValueList(run.load), ListRead::Completed);
    EXPECT_EQ(run.prompts("msgbox"),
              QStringList{"The CSV File '" + run.path("gone.csv") + "' could not be opened for import"});
    EXPECT_TRUE(run.rows.empty());
}

} // namespace
