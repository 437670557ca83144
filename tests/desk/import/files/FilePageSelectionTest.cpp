// Sorting and selecting the file page's rows: the column sort, the duplicate
// and cart commands through the menu and the page's keys, the offset
// question and the click handler's buttons.
#include "FilePageRun.h"

#include "audiostore/HDItem.h"
#include "wizard/uWizard.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using importwizardtest::FilePageRun;
using importwizardtest::fileNames;
using importwizardtest::selectedNames;

// Drives the file page's sorting and selecting commands and compares the file names of the rows
// and of the selection with what is expected. Files get chosen modification times through
// setModified before AddFile takes them up, because the newest, oldest and older-than-cart
// commands depend on those times. The commands work on the selection and row order left by the
// previous one, so the tests clear or prepare the selection where that matters. Questions are
// answered in advance through the run's answerer, and the messages asked are read back from the
// run.
void setModified(const QString &path, const QDateTime &when)
{
    // QFile sets a time only on an open file. ReadWrite keeps the audio, where WriteOnly alone
    // would empty it.
    QFile file(path);
    // A failing ASSERT returns from this helper only; the calling test is marked as failed but
    // carries on.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

TEST(ImportFileSorting, HeadersSortAsTextAndTheCutIdHeaderBySortableCutIds)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    const QStringList names{"b.wav", "a.wav", "c.wav"};
    QStringList paths;
    for (const QString &name : names)
        paths << run.wav(name);
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        // The cut IDs are chosen so that plain text order, 10, 100, 7, differs from the order of
        // the padded keys, 7, 10, 100.
        wizard.AddFile(paths[0], "10", "Beta");
        wizard.AddFile(paths[1], "7", "Alpha");
        wizard.AddFile(paths[2], "100", "Gamma");
        const int cutId = wizard.files.ColumnIndex("CUTID");
        const int title = wizard.files.ColumnIndex("TITLE");
        const int fileName = wizard.files.ColumnIndex("FILENAME");
        // The clicks form one sequence and can't be reordered: a second click on a column reverses
        // it, while a click on another column keeps the direction reached so far. The first title
        // click is therefore descending, Gamma, Beta, Alpha, and the first file name click
        // ascending.
        const struct {
            int column;
            QStringList order;
        } clicks[] = {
            {cutId, {"a.wav", "b.wav", "c.wav"}},    // 7, 10, 100
            {cutId, {"c.wav", "b.wav", "a.wav"}},    // reversed
            {title, {"c.wav", "b.wav", "a.wav"}},    // a new column keeps the descending order
            {title, {"a.wav", "b.wav", "c.wav"}},
            {fileName, {"a.wav", "b.wav", "c.wav"}}, // by the path in the record
            {fileName, {"c.wav", "b.wav", "a.wav"}},
        };
        for (const auto &click : clicks) {
            wizard.lvwFiles_ColumnClick(click.column);
            EXPECT_EQ(fileNames(wizard), click.order) << click.column;
        }
        // The last clicks were on the file name header, yet the sort column is 0, the column whose
        // text holds the record with the full path.
        EXPECT_EQ(wizard.FilesSortColumn, 0);
    });
}

TEST(ImportFileSelection, CommandsSelectByCutIdThroughTheMenuAndTheKeys)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    // Three spellings of one cut ID that names no cart, two blank ones and a
    // pair that is a cart number.
    const struct {
        const char *name, *cutId;
        int minutesOld;
    } rows[] = {{"one.wav", "#abc", 30}, {"two.wav", " #ABC ", 10}, {"three.wav", "#Abc", 50},
                {"four.wav", "", 5},    {"five.wav", "  ", 5},    {"six.wav", "9001", 20},
                {"seven.wav", "9001", 20}};
    QStringList paths;
    // One base time serves all the rows, so six.wav and seven.wav, both 20 minutes old, get
    // exactly the same time and test the tie.
    const QDateTime now = QDateTime::currentDateTime();
    for (const auto &row : rows) {
        paths << run.wav(row.name);
        setModified(paths.last(), now.addSecs(-60 * row.minutesOld));
    }
    // The selected rows whatever order the command left them in.
    const auto selected = [](desk::frmImportAudio &wizard) {
        // Commands may re-sort the rows, so the names are sorted here to compare the selection
        // alone. The row order is checked separately at the end.
        QStringList names = selectedNames(wizard);
        names.sort();
        return names;
    };
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        for (size_t i = 0; i < std::size(rows); ++i)
            wizard.AddFile(paths[int(i)], rows[i].cutId);
        const auto action = [&](const char *name) { return wizard.mnuSelect->findChild<QAction *>(name); };
        // The menu item and its key must select the same rows. The cut ID command leaves out
        // four.wav and five.wav, whose IDs are empty or blank, and the duplicate commands do not
        // treat those two as a pair.
        const struct {
            const char *item;
            Qt::Key key;
            QStringList selected;
        } commands[] = {
            {"mnuSelectAll", Qt::Key_A, {"five.wav", "four.wav", "one.wav", "seven.wav", "six.wav", "three.wav", "two.wav"}},
            {"mnuSelectCutID", Qt::Key_H, {"one.wav", "seven.wav", "six.wav", "three.wav", "two.wav"}},
            {"mnuSelectSameCutID", Qt::Key_J, {"one.wav", "seven.wav", "six.wav", "three.wav", "two.wav"}},
            // The newest of the three spellings; the first of two equally old.
            {"mnuSelectSameCutIDNewest", Qt::Key_K, {"six.wav", "two.wav"}},
            {"mnuSelectSameCutIDOldest", Qt::Key_L, {"six.wav", "three.wav"}},
            // Inverting what the oldest duplicates selected.
            {"mnuSelectInvert", Qt::Key_I, {"five.wav", "four.wav", "one.wav", "seven.wav", "two.wav"}},
            {"mnuSelectNumericCutID", Qt::Key_M, {"seven.wav", "six.wav"}},
        };
        for (const auto &command : commands) {
            // Starts from nothing selected, so a command can't pass on what the one before it
            // left. Inverting needs a known start: the oldest duplicates are three.wav and
            // six.wav, which leaves the other five after inversion.
            wizard.lvwFiles->clearSelection();
            if (QString::fromLatin1(command.item) == "mnuSelectInvert")
                wizard.mnuSelectSameCutIDOldest_Click();
            ASSERT_NE(action(command.item), nullptr) << command.item;
            action(command.item)->trigger();
            EXPECT_EQ(selected(wizard), command.selected) << command.item;
            // The menu run has left its result selected, so the same start is built again before
            // the key is tried. Inverting twice in a row would give back the first selection.
            wizard.lvwFiles->clearSelection();
            if (QString::fromLatin1(command.item) == "mnuSelectInvert")
                wizard.mnuSelectSameCutIDOldest_Click();
            QTest::keyClick(wizard.lvwFiles, command.key, Qt::ControlModifier);
            EXPECT_EQ(selected(wizard), command.selected) << command.item << " by its key";
        }
        wizard.lvwFiles->clearSelection();
        // Ctrl+N does the same as Ctrl+M. In the row order checked next, '#' sorts before '0', so
        // the three # spellings come ahead of the blank IDs with their 32 zeros, and capitals come
        // before small letters: #ABC, #Abc, #abc. The two 9001 rows come last.
        QTest::keyClick(wizard.lvwFiles, Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(selected(wizard), (QStringList{"seven.wav", "six.wav"}));
        // Sorted by the sortable cut ID (the record keeps cut IDs trimmed) as
        // text, equal keys as they were.
        EXPECT_EQ(importwizardtest::fileNames(wizard),
                  (QStringList{"two.wav", "three.wav", "one.wav", "four.wav", "five.wav", "six.wav", "seven.wav"}));
        EXPECT_EQ(wizard.windowTitle(), "Import Audio - 7 items (2 selected)");
        EXPECT_EQ(action("mnuSelectNumericCutID")->shortcut(), QKeySequence("Ctrl+N"));
    });
}

TEST(ImportFileSelection, CartCommandsAskForTheOffsetAndCompareWithTheStoresCarts)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    // Carts 9001 and 9002 hold audio; 9003 is empty.
    for (const char *cart : {"9001", "9002"})
        ASSERT_TRUE(run.store->ImportAudioFile(cart, run.wav(QStringLiteral("source%1.wav").arg(cart)), 0)) << cart;
    const QString cartFile = run.store->AudioFileOf("9001");
    ASSERT_FALSE(cartFile.isEmpty());
    // The ages are set against each other: the audio of cart 9001 is one day old and older.wav two
    // days, while the audio of 9002 is three days old and newer.wav has just been made.
    setModified(cartFile, QDateTime::currentDateTime().addDays(-1));
    setModified(run.store->AudioFileOf("9002"), QDateTime::currentDateTime().addDays(-3));
    const QString older = run.wav("older.wav"), newer = run.wav("newer.wav"), none = run.wav("none.wav");
    setModified(older, QDateTime::currentDateTime().addDays(-2));
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        wizard.AddFile(older, "9001");
        wizard.AddFile(newer, "9002");
        wizard.AddFile(none, "9003");
        EXPECT_EQ(run.messages().size(), 0);

        // none.wav drops out because its cart 9003 holds no audio.
        wizard.mnuSelectNumericCutIDExistingCarts_Click();
        EXPECT_EQ(selectedNames(wizard), (QStringList{"older.wav", "newer.wav"}));
        // Each row is compared with its own cart: two days against one selects older.wav, and a
        // new file against three days does not select newer.wav.
        wizard.mnuSelectNumericCutIDOlderCarts_Click();
        EXPECT_EQ(selectedNames(wizard), (QStringList{"older.wav"}));

        // The offset 0 asks nothing.
        wizard.chkHDRefOffset->setChecked(true);
        wizard.txtHDOffset->setText("0");
        wizard.mnuSelectNumericCutIDExistingCarts_Click();
        EXPECT_EQ(run.messages().size(), 0);

        wizard.txtHDOffset->setText("+1");
        const struct {
            int answer;
            QStringList selected;
        } answers[] = {
            {services::vbYes, {"older.wav"}},             // 9002 and 9003: only 9002 holds audio
            {services::vbNo, {"older.wav", "newer.wav"}}, // 9001 and 9002
            {services::vbCancel, {"none.wav"}},           // nothing changes
        };
        for (const auto &a : answers) {
            // Sorting by title gives newer, none, older or the reverse. Neither is the cut ID
            // order, so a re-sort by the command would show up in the Cancel case.
            wizard.lvwFiles_ColumnClick(wizard.files.ColumnIndex("TITLE"));
            const QStringList order = fileNames(wizard);
            wizard.lvwFiles->clearSelection();
            // none.wav is selected beforehand so that Cancel has a selection to preserve, and so
            // that Yes and No must replace it.
            wizard.files.Row(order.indexOf("none.wav"))->setSelected(true);
            // The answer has to be waiting before the command runs, because the question comes up
            // inside the call.
            run.answerer().answer(a.answer);
            wizard.mnuSelectNumericCutIDExistingCarts_Click();
            EXPECT_TRUE(run.messages().last().startsWith(
                "You have turned on the option to add or subtract an amount from the Cart Number.\n\n"));
            EXPECT_EQ(selectedNames(wizard), a.selected) << a.answer;
            if (a.answer == services::vbCancel)
                EXPECT_EQ(fileNames(wizard), order);
        }
        // A row whose file went cannot be older.
        wizard.chkHDRefOffset->setChecked(false);
        // With the offset off, older.wav points at cart 9001 again and was selected by this
        // command earlier; without its file there is no time to compare. The empty result also
        // shows that the command drops the selection kept by Cancel.
        QFile::remove(older);
        wizard.mnuSelectNumericCutIDOlderCarts_Click();
        EXPECT_EQ(selectedNames(wizard), QStringList());
    });
}

TEST(ImportFileSelection, TheClickHandlerFollowsTheRows)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    const QString song = run.wav("Song.wav");
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        const QList<QPushButton *> buttons{wizard.cmdSearchForMatches, wizard.cmdSaveList, wizard.cmdSelect,
                                           wizard.cmdRemove};
        wizard.lvwFiles_ItemClick(nullptr);
        for (QPushButton *button : buttons)
            EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
        EXPECT_EQ(wizard.windowTitle(), "Import Audio");
        wizard.AddFile(song);
        // AddFile has updated the buttons without a call to the handler. Remove stays disabled
        // because it needs a selected row, not just a row.
        EXPECT_TRUE(wizard.cmdSelect->isEnabled());
        EXPECT_FALSE(wizard.cmdRemove->isEnabled());
        wizard.files.Row(0)->setSelected(true);
        // The row passed plays no part.
        wizard.lvwFiles_ItemClick(nullptr);
        EXPECT_TRUE(wizard.cmdRemove->isEnabled());
        EXPECT_EQ(wizard.windowTitle(), "Import Audio - 1 items (1 selected)");
    });
}

} // namespace
