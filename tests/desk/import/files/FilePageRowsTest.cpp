// The file page's rows as the wizard makes them: cells, hidden times with a
// point in every locale, lengths, the caption, the column widths with and
// without the store's categories and the cut ID column widened once.
#include "FilePageRun.h"

#include "widgets/windows/WindowPlacement.h"

#include <QHeaderView>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

using importwizardtest::cell;
using importwizardtest::FilePageRun;
using importwizardtest::recorded;

// Checks the cells, record, messages, caption and column widths that the wizard's file page
// produces as files are added. A FilePageRun sets up the store and makes the files, onFilePage
// shows the page and runs the lambda on the live wizard, and cell and recorded then look a row up
// by its file name. Store settings have to be in place before the page is shown, and run.ok has to
// hold before the run is used. Messages gather in the run, so they can be read after the page has
// closed.
TEST(ImportFileRows, AFileWithTheCallersValuesGivesItsCellsAndRecord)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    const QString song = run.wav("a folder/Morning Jingle.wav", 20);
    // A default-constructed QLocale keeps the current default for restoring. The German one would
    // write 12.5 as "12,5", so a cell formatted by locale would fail below. An ASSERT that fails
    // in the lambda leaves just the lambda, and the restore still runs.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        ASSERT_TRUE(wizard.AddFile(song, "123", "Wake up", "The Band", "Radio edit", 0.5, 19.5, 1.25, 12.5, 18, "F",
                                   2, 6, "Rock"));
        EXPECT_EQ(recorded(wizard, "Morning Jingle.wav", "FileName"), song);
        EXPECT_EQ(recorded(wizard, "Morning Jingle.wav", "ItemTitle"), "Wake up");
        EXPECT_EQ(recorded(wizard, "Morning Jingle.wav", "ItemGenre"), "Rock");
        // A category without a content type is music.
        EXPECT_EQ(recorded(wizard, "Morning Jingle.wav", "ItemContentType"), "Music");
        const std::pair<const char *, const char *> cells[] = {
            {"TITLE", "Wake up"},    {"ARTIST", "The Band"}, {"DESC", "Radio edit"}, {"CUTID", "123"},
            {"CONTENTTYPE", "Music"}, {"CATEGORY", "Rock"},   {"LENGTH", "0:20.0"},  {"INTROSTART", "1.25"},
            {"INTROEND", "12.5"},     {"EXTRO", "18"},        {"ENDTYPE", "F"},      {"AUDIOSTART", "0.5"},
            {"AUDIOEND", "19.5"},     {"HOOKSTART", "2"},     {"HOOKEND", "6"}};
        for (const auto &[key, text] : cells)
            EXPECT_EQ(cell(wizard, "Morning Jingle.wav", key), text) << key;
        // Three characters padded to 32 need 29 zeros.
        EXPECT_EQ(cell(wizard, "Morning Jingle.wav", "CUTIDSORT"), QString(29, '0') + "123");
        EXPECT_EQ(cell(wizard, "Morning Jingle.wav", "LASTMODIFIED"),
                  desk::importwizard::DateNumberText(QFileInfo(song).lastModified()));
        EXPECT_TRUE(desk::importwizard::KeyedList::Ticked(wizard.files.Row(0)));

        // Times beyond the bound and hooks of 0 and 0 write nothing.
        const QString other = run.wav("Short.wav", 2);
        // The file lasts 2 seconds, so an intro end of 2 already falls outside, as does an extro
        // of 2.5. The -1 values stand for times not given.
        ASSERT_TRUE(wizard.AddFile(other, {}, {}, {}, {}, -1, -1, -1, 2, 2.5, {}, 0, 0));
        for (const char *key : {"INTROEND", "EXTRO", "HOOKSTART", "HOOKEND", "AUDIOSTART", "AUDIOEND"})
            EXPECT_EQ(cell(wizard, "Short.wav", key), "") << key;
        const QString hooked = run.wav("Hooked.wav", 2);
        // 1.99 lies just inside the 2 seconds and is written. The hook shows two further rules: a
        // start of 0 counts once the end is not 0, and an end of 5 is kept although the file is
        // shorter.
        ASSERT_TRUE(wizard.AddFile(hooked, {}, {}, {}, {}, -1, -1, -1, 1.99, -1, {}, 0, 5));
        EXPECT_EQ(cell(wizard, "Hooked.wav", "INTROEND"), "1.99");
        EXPECT_EQ(cell(wizard, "Hooked.wav", "HOOKSTART"), "0");
        EXPECT_EQ(cell(wizard, "Hooked.wav", "HOOKEND"), "5");
    });
    QLocale::setDefault(previous);
}

TEST(ImportFileRows, TransportFilesShowTheirLengthLaterAndRefusalsAddNothing)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    const QString transport = run.text("Package.zip", "PK not really");
    const QString notes = run.text("Notes.txt", "text");
    const QString song = run.wav("Song.wav");
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        // The content is no real archive, yet the row is accepted with "..." as its length, so
        // adding must not depend on unpacking it.
        ASSERT_TRUE(wizard.AddFile(transport));
        EXPECT_EQ(cell(wizard, "Package.zip", "LENGTH"), "...");
        const int length = wizard.files.ColumnIndex("LENGTH");
        EXPECT_EQ(wizard.files.Row(0)->toolTip(length), "This will be read when the file is imported");
        EXPECT_FALSE(wizard.AddFile(notes));
        EXPECT_TRUE(wizard.AddFile(song));
        // The same path again is refused, which leaves two rows: the package and the first
        // Song.wav.
        EXPECT_FALSE(wizard.AddFile(song));
        EXPECT_EQ(wizard.files.RowCount(), 2);
    });
    const QStringList messages = run.messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], "You cannot import 'Notes' because it is not a supported audio format!");
    EXPECT_TRUE(messages[1].startsWith("The file 'Song.wav' could not be added to the list as there is already"));
}

TEST(ImportFileRows, TheCaptionFollowsTheTickedAndSelectedCounts)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    QStringList twelve;
    for (int i = 0; i < 12; ++i)
        twelve << run.wav(QStringLiteral("Item %1.wav").arg(i));
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        wizard.lvwFiles_ItemClick(nullptr);
        EXPECT_EQ(wizard.windowTitle(), "Import Audio");
        // No handler is called here: AddFile has to refresh the caption itself.
        wizard.AddFile(twelve[0]);
        EXPECT_EQ(wizard.windowTitle(), "Import Audio - 1 items");
        for (int i = 1; i < 12; ++i)
            wizard.AddFile(twelve[i]);
        for (int i : {2, 5, 7})
            wizard.files.Row(i)->setSelected(true);
        wizard.lvwFiles_ItemClick(wizard.files.Row(7));
        EXPECT_EQ(wizard.windowTitle(), "Import Audio - 12 items (3 selected)");
    });
}

TEST(ImportFileRows, ColumnWidthsFollowTheStoresCategoriesAndTheCutIdColumnOpensOnce)
{
    for (const bool categories : {true, false}) {
        FilePageRun run;
        ASSERT_TRUE(run.ok);
        // Replaces the true set by the FilePageRun constructor. Each pass has its own run, so the
        // widths start afresh.
        run.settings().setUseCategories(categories);
        const QString song = run.wav("Song.wav");
        const QString other = run.wav("Other.wav");
        run.onFilePage({song}, [&](desk::frmImportAudio &wizard) {
            // The widths fit one total shared among four columns or three: 4 x 1896 = 3 x 2528 =
            // 7584 twips.
            EXPECT_EQ(wizard.files.ColumnWidthTwips("CATEGORY"), categories ? 1896 : 0);
            EXPECT_EQ(wizard.files.ColumnWidthTwips("TITLE"), categories ? 1896 : 2528);
            EXPECT_EQ(wizard.files.ColumnWidthTwips("CUTID"), 0);
            const int cutId = wizard.files.ColumnIndex("CUTID");
            EXPECT_EQ(wizard.lvwFiles->header()->sectionSize(cutId), 0);
            // This is the first row with a cut ID, and it opens the column from 0 to 700 twips,
            // compared in pixels.
            ASSERT_TRUE(wizard.AddFile(other, "X1", {}, {}, {}, -1, -1, -1, -1, -1, {}, 0, 0, "Rock"));
            EXPECT_EQ(cell(wizard, "Other.wav", "CATEGORY"), categories ? "Rock" : "");
            EXPECT_EQ(wizard.lvwFiles->header()->sectionSize(cutId), ql::twips(wizard.lvwFiles, 700));
            // Narrowed by hand, it stays so.
            wizard.lvwFiles->header()->resizeSection(cutId, 30);
            // Working the titles out again passes over a row that has a cut ID, which must not
            // widen the column a second time.
            wizard.InterpretFileTitles();
            EXPECT_EQ(wizard.lvwFiles->header()->sectionSize(cutId), 30);
        });
    }
}

} // namespace
