// Plain text lists: how a line names a file, which lines add rows, and the
// list the save command writes.
#include "ImportListRun.h"

#include "import/ImportListText.h"

#include <gtest/gtest.h>

namespace {

using namespace desk::importwizard;
using importlisttest::ListRun;

// Covers both directions of the plain text list: TextListLinePath turns one line into a path,
// ReadTextList adds a row for each listed file that exists, and WriteTextList saves paths in a
// form the reader takes back unchanged. The round trips save a list, point run.load.listPath at it
// and read it again. Rows pile up in run.rows from one read to the next, so a second read within a
// test needs them cleared first.
TEST(TextList, ALineNamesThePathBetweenItsQuotesOrAsWritten)
{
    // A quote counts as an opening one only as the very first character, so a leading blank leaves
    // the line as written. Inside the quotes a doubled quote stands for one, and what follows the
    // closing quote is dropped. In the line ending in end"" the two quotes make one literal quote,
    // so the path has no closing quote and runs to the end of the line.
    const std::pair<const char *, const char *> lines[] = {
        {"\"/music/a b.wav\" played at 10:00", "/music/a b.wav"},
        {"\"\"", ""},
        {"\"/music/no close.wav", "/music/no close.wav"},
        {"/music/plain \"quoted\".wav", "/music/plain \"quoted\".wav"},
        {" \"/music/lead.wav\"", " \"/music/lead.wav\""},
        {"\"/music/say \"\"hi\"\".wav\" x", "/music/say \"hi\".wav"},
        {"\"/music/end\"\"", "/music/end\""},
        {"", ""},
    };
    for (const auto &[line, path] : lines)
        EXPECT_EQ(TextListLinePath(QString::fromUtf8(line)), QString::fromUtf8(path)) << line;
}

TEST(TextList, AddsTheFilesThatExistWhateverTheLineEnds)
{
    struct Case {
        const char *what;
        QByteArray content; // "<dir>" stands for the list's folder
        QStringList added;  // relative to the list's folder
    };
    // The last case holds the single byte E9 before a dot, which is not valid UTF-8, so the line
    // has to be read as Windows-1252 to give the same name as the case above it.
    const Case cases[] = {
        {"CR LF", "\"<dir>/one.wav\" first\r\n\"\"\r\n\r\n<dir>/two.wav\r\n", {"one.wav", "two.wav"}},
        {"LF, a relative path and a missing file",
         "sub/three.wav\n<dir>/gone.wav\n\"<dir>/one.wav\"\n",
         {"sub/three.wav", "one.wav"}},
        // A carriage return alone does not end a line: the first quoted path is all the line gives.
        {"CR only", "\"<dir>/one.wav\"\r\"<dir>/two.wav\"\r", {"one.wav"}},
        {"Windows separators", "sub\\three.wav\r\n", {"sub/three.wav"}},
        {"UTF-8 names", "\"<dir>/caf\xc3\xa9.wav\"\r\n", {"caf\u00e9.wav"}},
        {"Windows-1252 names", "<dir>/caf\xe9.wav\r\n", {"caf\u00e9.wav"}},
    };
    for (const Case &c : cases) {
        ListRun run;
        for (const char *name : {"one.wav", "two.wav", "sub/three.wav", "caf\u00e9.wav"})
            ASSERT_FALSE(run.file(QString::fromUtf8(name)).isEmpty());
        // replace() changes the array in place, so it works on a copy and the shared case keeps
        // its placeholder.
        run.list("list.txt", QByteArray(c.content).replace("<dir>", run.folder().toUtf8()));
        EXPECT_EQ(ReadTextList(run.load), ListRead::Completed) << c.what;
        QStringList expected;
        for (const QString &name : c.added)
            expected << run.path(name);
        EXPECT_EQ(run.paths(), expected) << c.what;
        // A plain list carries no times, so the row keeps the value for none given.
        for (const ImportRowRequest &row : run.rows)
            EXPECT_EQ(row.IntroStart, -1) << c.what;
    }
}

TEST(TextList, NamesWithQuotesAndBackslashesReadBackAndLineBreaksAreRefused)
{
    ListRun run;
    // These names hold what the list format itself uses: quotes, which have to be doubled on
    // writing, and a backslash, which the reader can also take as a folder separator.
    const QStringList paths = {run.file("say \"hi\".wav"), run.file("back\\slash.wav"), run.file("\"lead.wav"),
                               run.file("plain.wav")};
    const QString saved = run.path("saved.txt");
    QString error;
    ASSERT_TRUE(WriteTextList(saved, paths, error)) << error.toStdString();
    run.load.listPath = saved;
    ReadTextList(run.load);
    EXPECT_EQ(run.paths(), paths);

    // A line break cannot be kept: the list says which file, and the old one stays.
    const QString broken = run.file("two\nlines.wav");
    // The first path could be written, but one bad path refuses the whole list, so saved.txt keeps
    // its earlier content.
    EXPECT_FALSE(WriteTextList(saved, {paths[0], broken}, error));
    // The message shows the line break in the name as a blank, which keeps the name on one line.
    EXPECT_NE(error.indexOf("two lines.wav"), -1) << error.toStdString();
    EXPECT_NE(error.indexOf("line break"), -1) << error.toStdString();
    // An empty text means that nothing stands in the way of writing these paths.
    EXPECT_EQ(TextListRefusal(paths), "");
    // Without this the second read would add its rows to those of the first, and the comparison
    // would see each path twice.
    run.rows.clear();
    ReadTextList(run.load);
    EXPECT_EQ(run.paths(), paths);
}

TEST(TextList, AStopRequestEndsTheListAfterTheRowBeingAdded)
{
    ListRun run;
    QByteArray content;
    for (const char *name : {"a.wav", "b.wav", "c.wav"})
        content += run.file(QString::fromLatin1(name)).toUtf8() + "\n";
    run.list("list.txt", content);
    // The request turns true once b.wav has been added, so c.wav is never reached although its
    // file exists.
    run.load.stopRequested = [&] { return run.rows.size() == 2; };
    ReadTextList(run.load);
    EXPECT_EQ(run.rows.size(), 2u);
}

TEST(TextList, TheWrittenListHoldsOneQuotedPathALineAndReadsBack)
{
    ListRun run;
    const QStringList paths = {run.file("a b.wav"), run.file("caf\u00e9.wav")};
    const QString saved = run.path("saved.txt");
    QString error;
    ASSERT_TRUE(WriteTextList(saved, paths, error)) << error.toStdString();
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared as bytes to fix the format: UTF-8, a path in quotes even when it holds no blank,
    // and CR LF after the last line too.
    EXPECT_EQ(file.readAll(), "\"" + paths[0].toUtf8() + "\"\r\n\"" + paths[1].toUtf8() + "\"\r\n");
    file.close();
    run.load.listPath = saved;
    ReadTextList(run.load);
    EXPECT_EQ(run.paths(), paths);

    // Where the list cannot take the place of what is there, that stays.
    ASSERT_TRUE(QDir().mkpath(run.path("taken.txt")));
    // A folder already has the name the list should get, so the write must fail with an error and
    // leave the folder alone.
    EXPECT_FALSE(WriteTextList(run.path("taken.txt"), paths, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(run.path("taken.txt")).isDir());
    // The three are the two audio files and saved.txt; taken.txt is a folder and is not counted.
    EXPECT_EQ(QDir(run.folder()).entryList(QDir::Files).size(), 3) << "no temporary file is left behind";
}

} // namespace
