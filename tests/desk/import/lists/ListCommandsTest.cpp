// The file page's list commands in the wizard: loading with the clear
// question, the filter remembered, the rows and their values, a stop asked
// through the wizard's Cancel, and saving all or the selected rows.
#include "FilePageRun.h"
#include "ImportListRun.h"

#include "wizard/uWizard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using importwizardtest::cell;
using importwizardtest::fileNames;
using importwizardtest::FilePageRun;
using importwizardtest::recorded;

QByteArray readAll(const QString &path)
{
    // The marker text makes an unreadable file fail a comparison visibly, where an empty result
    // could pass for an empty file.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Goes through save and load in one wizard, since the lists loaded in the second half are those
// saved in the first. Answers are queued just before each command, in the order its questions
// come: first the Yes or No, then the path.
TEST(ImportListCommands, SavedListsLoadTheSameRowsAgain)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    const QStringList songs = {run.wav("Alpha.wav"), run.wav("Beta.wav"), run.wav("Gamma.wav")};
    run.onFilePage(songs, [&](desk::frmImportAudio &wizard) {
        ASSERT_EQ(wizard.files.RowCount(), 3);
        EXPECT_TRUE(wizard.cmdLoadList->isEnabled());
        EXPECT_EQ(wizard.cmdLoadList->toolTip(), "Load a pre-saved list");

        // Only the selected row, then every row.
        wizard.files.Row(1)->setSelected(true);
        // Selecting a row in code is not a click, so the wizard's click handler is called by hand
        // to let it take note of the selection.
        wizard.lvwFiles_ItemClick(wizard.files.Row(1));
        run.answerer().answer(services::vbYes);
        // Given without an extension; the file is then found as selected.txt.
        run.answerer().answer(run.folder() + "/selected");
        wizard.cmdFilesSaveList_Click();
        // A saved line is the full path in double quotes, ended by CR and LF.
        EXPECT_EQ(readAll(run.folder() + "/selected.txt"), "\"" + songs[1].toUtf8() + "\"\r\n");
        // Row 1 is still selected, so the question comes again; No saves all three rows, one line
        // each.
        run.answerer().answer(services::vbNo);
        run.answerer().answer(run.folder() + "/all.txt");
        wizard.cmdFilesSaveList_Click();
        EXPECT_EQ(readAll(run.folder() + "/all.txt").count("\r\n"), 3);

        // Cleared, then loaded back in the same order.
        run.answerer().answer(services::vbYes);
        // An open dialog is answered with a list of paths, a save dialog with a single path.
        run.answerer().answer(QStringList{run.folder() + "/all.txt"});
        wizard.cmdFilesLoadList_Click();
        EXPECT_EQ(fileNames(wizard), QStringList({"Alpha.wav", "Beta.wav", "Gamma.wav"}));
        EXPECT_EQ(wizard.lCheckedCount, 3);
        EXPECT_EQ(wizard.windowTitle(), "Import Audio - 3 items");
        // Kept, and the selected row's list added after them: a file
        // already listed is refused by the list itself.
        run.answerer().answer(services::vbNo);
        // selected.txt holds only Beta.wav, which is already in the list, so the count stays at
        // three.
        run.answerer().answer(QStringList{run.folder() + "/selected.txt"});
        wizard.cmdFilesLoadList_Click();
        EXPECT_EQ(wizard.files.RowCount(), 3);
    });
    const auto asked = run.answerer().shown("msgbox");
    ASSERT_GE(asked.size(), 3);
    EXPECT_EQ(asked[0].prompt, "Do you want to save only the selected files?");
    EXPECT_EQ(run.answerer().shown("open").value(0).prompt, "Select the pre-saved list of files...");
    EXPECT_EQ(run.answerer().shown("save").value(0).prompt, "Save the list of files to...");
    // The remembered filter follows the kind of list: 1 for .txt here, while the tests below find
    // 2 for .csv, 3 for .tsv, 4 for .xls and 5 for .xml.
    EXPECT_EQ(run.user()->Preferences().GetValue("ImportAudioWizardFilterIndex", 0).toInt(), 1);
}

TEST(ImportListCommands, NothingIsLoadedWithoutAListOfAKnownKind)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    const QString song = run.wav("Song.wav");
    // Holds the path of a real WAV, so it is the .lst extension and not the content that keeps it
    // from loading.
    const QString other = run.text("list.lst", song.toUtf8() + "\n");
    const QString empty = run.text("empty.txt", "");
    run.onFilePage({song}, [&](desk::frmImportAudio &wizard) {
        // Yes clears the list even when the dialog is then cancelled.
        run.answerer().answer(services::vbYes);
        // An invalid QVariant stands for a dialog closed without a choice.
        run.answerer().answer(QVariant());
        wizard.cmdFilesLoadList_Click();
        EXPECT_EQ(wizard.files.RowCount(), 0);
        EXPECT_EQ(wizard.lCheckedCount, 0);
        for (const QString &list : {other, empty}) {
            // The list is empty by now, so no clear question comes and only the dialog needs an
            // answer. An answer too many would be left for the next question.
            run.answerer().answer(QStringList{list});
            wizard.cmdFilesLoadList_Click();
            EXPECT_EQ(wizard.files.RowCount(), 0) << list.toStdString();
            // A load that gives nothing must still drop this flag, or the wizard would go on as if
            // files were being added.
            EXPECT_FALSE(wizard.bAddingFiles);
        }
        // Saving an empty list is refused.
        wizard.cmdFilesSaveList_Click();
    });
    EXPECT_EQ(run.messages().last(), "You must add at least one file before you can save the list");
    EXPECT_EQ(run.user()->Preferences().GetValue("ImportAudioWizardFilterIndex", 0).toInt(), 6);
}

TEST(ImportListCommands, ASaveThatCannotReplaceWhatIsThereIsReported)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    const QString song = run.wav("Song.wav");
    const QString taken = run.folder() + "/taken.txt";
    // The target is a folder that is not empty, so it can be neither opened as a file nor simply
    // removed to make way for one.
    ASSERT_TRUE(QDir().mkpath(taken + "/inside"));
    run.onFilePage({song}, [&](desk::frmImportAudio &wizard) {
        run.answerer().answer(taken);
        wizard.cmdFilesSaveList_Click();
    });
    ASSERT_EQ(run.messages().size(), 1);
    EXPECT_TRUE(run.messages()[0].startsWith("There was a problem saving the list of files to '" + taken + "'"))
        << run.messages()[0].toStdString();
    // The failed save must leave what was there untouched.
    EXPECT_TRUE(QFileInfo(taken + "/inside").isDir());
}

TEST(ImportListCommands, ListValuesReachTheRows)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    // Thirty seconds, so that every time in the list, up to the end at 28, lies inside the audio.
    run.wav("songs/Long.wav", 30);
    const QString list = run.text(
        "songs/list.csv", "FileName,Title,Artist,Description,CartNumber,Genre,AudioStart,AudioEnd,IntroStart,"
                          "IntroEnd-,Extro,EndType,HookStart,HookEnd\r\n"
                          "Long.wav,Listed Title,Listed Artist,Listed notes,4321,Rock,1.5,28,3,6,25,F,10,14\r\n");
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        run.answerer().answer(QStringList{list});
        // The list names a bare file, so after the open dialog comes the question for its folder.
        run.answerer().answer(run.folder() + "/songs");
        wizard.cmdFilesLoadList_Click();
        ASSERT_EQ(fileNames(wizard), QStringList{"Long.wav"});
        EXPECT_EQ(recorded(wizard, "Long.wav", "ItemTitle"), "Listed Title");
        EXPECT_EQ(recorded(wizard, "Long.wav", "ItemArtist"), "Listed Artist");
        EXPECT_EQ(recorded(wizard, "Long.wav", "ItemDescription"), "Listed notes");
        EXPECT_EQ(recorded(wizard, "Long.wav", "ItemCutID"), "4321");
        EXPECT_EQ(recorded(wizard, "Long.wav", "ItemGenre"), "Rock");
        // The "IntroEnd-" column counts from the audio start, so 6 becomes 1.5 + 6 = 7.5. The
        // other times, IntroStart included, are taken as they stand.
        const std::pair<const char *, const char *> times[] = {
            {"AUDIOSTART", "1.5"}, {"AUDIOEND", "28"}, {"INTROSTART", "3"}, {"INTROEND", "7.5"},
            {"EXTRO", "25"},       {"ENDTYPE", "F"},   {"HOOKSTART", "10"}, {"HOOKEND", "14"}};
        for (const auto &[key, value] : times)
            EXPECT_EQ(cell(wizard, "Long.wav", key), value) << key;
        EXPECT_EQ(wizard.GetLastImportFolder(), run.folder() + "/songs");
    });
    EXPECT_EQ(run.user()->Preferences().GetValue("ImportAudioWizardFilterIndex", 0).toInt(), 2);
}

TEST(ImportListCommands, EveryKindOfListIsReadByItsExtension)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    const QString dir = run.folder();
    for (const char *name : {"Tab.wav", "Song.wav", "Sheet.wav"})
        run.wav(QString::fromLatin1(name));
    // The answers are those that follow the open dialog, such as the Yes to using an XML export's
    // own locations. The filter is the index that must be remembered afterwards.
    struct Case {
        QString list;
        QVariantList answers; // after the list is chosen
        QString added;
        int filter;
    };
    const QString sheet = dir + "/songs.xls";
    ASSERT_TRUE(importlisttest::writeWorkbook(
        sheet, {{"Songs", QJsonArray{QJsonArray{"Filename"}, QJsonArray{dir + "/Sheet.wav"}}}}));
    const Case cases[] = {
        {run.text("songs.TSV", "File\tTitle\n" + dir.toUtf8() + "/Tab.wav\tTabbed\n"), {}, "Tab.wav", 3},
        {run.text("songs.xml", "<Selector><s:Song title=\"s\"><m:Media fileName=\"Song.wav\"><m:Location path=\"" +
                                   dir.toUtf8() + "\"/></m:Media></s:Song></Selector>"),
         {int(services::vbYes)},
         "Song.wav",
         5},
        {sheet, {int(services::vbYes)}, "Sheet.wav", 4},
    };
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        for (const Case &c : cases) {
            // From the second case on, the previous case's row is still listed, so the clear
            // question comes before the dialog. Without this Yes the later answers would go to the
            // wrong questions.
            if (wizard.files.RowCount() > 0)
                run.answerer().answer(int(services::vbYes));
            run.answerer().answer(QStringList{c.list});
            for (const QVariant &answer : c.answers)
                run.answerer().answer(answer);
            wizard.cmdFilesLoadList_Click();
            // Exactly one name also shows that the row of the case before was cleared.
            EXPECT_EQ(fileNames(wizard), QStringList{c.added}) << c.list.toStdString();
            EXPECT_EQ(run.user()->Preferences().GetValue("ImportAudioWizardFilterIndex", 0).toInt(), c.filter);
        }
    });
}

TEST(ImportListCommands, TheWizardsCancelStopsALoadAndStaysUsable)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    QByteArray content;
    for (int i = 0; i < 5; ++i)
        content += run.wav(QStringLiteral("Song %1.wav").arg(i)).toUtf8() + "\r\n";
    const QString list = run.text("list.txt", content);
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        // The slot runs inside the insertion, while the load is still under way, which is how a
        // cancel can arrive midway without a second thread. At the second row it asks to stop, so
        // the other three lines must not be added.
        QObject::connect(wizard.lvwFiles->model(), &QAbstractItemModel::rowsInserted, [&] {
            if (wizard.files.RowCount() == 2)
                wizard.ctlWizard_CancelClicked();
        });
        run.answerer().answer(QStringList{list});
        wizard.cmdFilesLoadList_Click();
        EXPECT_EQ(wizard.files.RowCount(), 2);
        // After the stop both flags are down and Cancel is enabled again; a stop request left
        // standing could end the next load at once.
        EXPECT_FALSE(wizard.bAddingFiles);
        EXPECT_FALSE(wizard.bStopRequested);
        EXPECT_TRUE(wizard.ctlWizard->CancelEnabled());
    });
    EXPECT_TRUE(run.messages().isEmpty()) << run.messages().join('\n').toStdString();
}

} // namespace
