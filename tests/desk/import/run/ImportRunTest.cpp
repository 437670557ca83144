// The file import run: files into their carts with the results log, no
// copy object when nothing needs converting, transport files whole, the
// deletion of the originals, crops, refusals, Cancel and the results box's
// limit.
#include "ImportRunFixture.h"

#include "forms/Form.h"
#include "services/Interaction.h"
#include "wizard/uWizard.h"
#include "zip/ZipWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextEdit>
#include <gtest/gtest.h>

using importwizardtest::ImportRunFixture;

namespace {

// Dropping empty parts matters to the callers: the log ends its lines with a newline, and last()
// would otherwise return an empty text instead of the last line.
QStringList resultLines(desk::frmImportAudio &wizard)
{
    return wizard.txtResults->toPlainText().split('\n', Qt::SkipEmptyParts);
}

// Files named by their carts, imported by the numbers in their names.
void numberFromNames(desk::frmImportAudio &wizard, const QStringList &paths)
{
    // Each row's record is replaced by one that holds only the file name, so the cart number can
    // come from nothing else in it. The paths must already be listed, because the row found is
    // used without a check.
    wizard.optReadHDRefs->setChecked(true);
    for (const QString &path : paths)
        wizard.files.Row("f" + path)->setText(0, importwizardtest::record({"Filename=" + path}));
}

TEST(ImportRun, FilesGoIntoTheirCartsWithoutAConverterWhenNoneIsNeeded)
{
    ImportRunFixture run;
    ASSERT_TRUE(run.ok);
    const QStringList paths = {run.wav("one.wav"), run.wav("two.wav"), run.wav("three.wav")};
    const int32_t imported = run.display(2, "1000", paths, [&](desk::frmImportAudio &wizard) {
        // Leaving the format alone and not normalising means there is nothing to convert, which is
        // why clsCompress is still null after the run.
        wizard.optAudioFormatLeave->setChecked(true);
        wizard.chkNormalise->setChecked(false);
        ASSERT_TRUE(wizard.BuildSummary(false));
        // StartImport also takes the wizard to its finish page, checked below; the other tests
        // call ImportFiles directly.
        wizard.StartImport();
        EXPECT_FALSE(wizard.clsCompress);
        const QStringList lines = resultLines(wizard);
        // The pattern is anchored at both ends because the outcome is appended to the line that
        // announced the file, so each import makes one line.
        EXPECT_EQ(lines.filter(QRegularExpression("^Importing '.*'\\.\\.\\.OK$")).size(), 3)
            << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.filter("Scanning").isEmpty());
        EXPECT_EQ(lines.last(), "Finished!");
        EXPECT_EQ(wizard.ctlWizard->CurrentPage(), wizard.ctlWizard->FinishPage());
        EXPECT_TRUE(wizard.ctlWizard->FinishText().startsWith("Your files have now been imported"));
        // An imported file loses its tick, while a file that failed keeps it, so the ticks show
        // what is still to be done.
        EXPECT_FALSE(wizard.files.AnyTicked());
        EXPECT_FALSE(wizard.bImporting);
    });
    EXPECT_EQ(imported, 3);
    // A negative length means that the cart holds no audio, so zero or more proves it was filled.
    for (const char *cart : {"1000", "1001", "1002"})
        EXPECT_GE(run.item(cart)->AudioFileLength(), 0) << cart;
}

TEST(ImportRun, ATransportFileGoesWholeToTheStoreAndIsKept)
{
    ImportRunFixture run;
    ASSERT_TRUE(run.ok);
    ASSERT_TRUE(run.fill("42"));
    const QString package = QDir(run.folder()).filePath("in/morning.zip");
    zipfile::ZipWriter zip;
    // The package is made from cart 42 and imported from number 700, so audio in 700 can only have
    // come out of the package.
    ASSERT_TRUE(run.store->ExportTransportFile("42", package, zip));
    run.display(2, "700", {package}, [&](desk::frmImportAudio &wizard) {
        wizard.chkNormalise->setChecked(true);
        ASSERT_TRUE(wizard.BuildSummary(false));
        wizard.chkFilesDeleteOriginal->setChecked(true);
        EXPECT_TRUE(wizard.ImportFiles());
        EXPECT_TRUE(resultLines(wizard).contains("Unpacking Transport File '" + package + "'...OK"));
    });
    // The package is kept even though deleting originals was ticked before the run.
    EXPECT_TRUE(QFile::exists(package));
    EXPECT_GE(run.item("700")->AudioFileLength(), 0);
}

TEST(ImportRun, DeletesOnlyOriginalsThatAreNoCartsAudio)
{
    for (const bool convert : {false, true}) {
        SCOPED_TRACE(convert ? "converted" : "as it is");
        ImportRunFixture run;
        ASSERT_TRUE(run.ok);
        ASSERT_TRUE(run.store->setOptions(audiostore::soWholeNumbersOnly));
        ASSERT_TRUE(run.fill("1001"));
        // The first source is the very file cart 1001 plays from, imported into that same cart.
        // Deleting it as an original would leave the cart without audio, so only 1002.wav, which
        // lies outside the store, may go. Both the plain and the converting path have to keep this
        // rule.
        const QString cartAudio = run.store->AudioFileOf("1001");
        const QString other = run.wav("1002.wav");
        run.display(2, {}, {cartAudio, other}, [&](desk::frmImportAudio &wizard) {
            numberFromNames(wizard, {cartAudio, other});
            wizard.optAudioFormatLeave->setChecked(true);
            wizard.chkNormalise->setChecked(convert);
            // Cart 1001 already holds audio, so the summary accepts its row only with overwriting
            // allowed.
            wizard.chkOverwriteHDItems->setChecked(true);
            wizard.chkFilesDeleteOriginal->setChecked(true);
            ASSERT_TRUE(wizard.BuildSummary(false));
            wizard.ImportFiles();
            EXPECT_TRUE(resultLines(wizard).contains("Deleting '1002.wav'...OK"))
                << resultLines(wizard).join('\n').toStdString();
        });
        EXPECT_TRUE(QFile::exists(cartAudio));
        EXPECT_GE(run.item("1001")->AudioFileLength(), 0);
        EXPECT_FALSE(QFile::exists(other));
        EXPECT_GE(run.item("1002")->AudioFileLength(), 0);
    }
}

TEST(ImportRun, AnEndAtTheFilesLengthCropsNothing)
{
    ImportRunFixture run;
    ASSERT_TRUE(run.ok);
    const QString file = run.wav("whole.wav", 3);
    run.display(2, "500", {file}, [&](desk::frmImportAudio &wizard) {
        // The end mark is 3.001 s in a file of 3 s, so the crop would remove nothing. Automatic
        // cropping still creates the converter, hence clsCompress is set, but no "Converting" line
        // may appear and the cart keeps the full 3 s.
        wizard.files.setSubItem(wizard.files.Row("f" + file), "AUDIOEND", "3.001");
        wizard.optAudioFormatLeave->setChecked(true);
        wizard.chkNormalise->setChecked(false);
        wizard.chkFileAutoCrop->setChecked(true);
        ASSERT_TRUE(wizard.BuildSummary(false));
        EXPECT_TRUE(wizard.ImportFiles());
        EXPECT_TRUE(wizard.clsCompress);
        EXPECT_TRUE(resultLines(wizard).filter("Converting").isEmpty()) << resultLines(wizard).join('\n').toStdString();
    });
    EXPECT_NEAR(run.item("500")->AudioFileLength(), 3, 0.01);
}

TEST(ImportRun, ACartFilledSinceTheSummaryAndSkippedFailsAndKeepsItsTick)
{
    ImportRunFixture run;
    ASSERT_TRUE(run.ok);
    const QString file = run.wav("late.wav");
    // Answers are used in the order the questions come: "Skip" for the cart that was filled
    // meanwhile, then No to the closing message that some files were not imported.
    run.answerer().answer(QStringLiteral("Skip"));
    run.answerer().answer(services::vbNo);
    run.display(2, "300", {file}, [&](desk::frmImportAudio &wizard) {
        wizard.optAudioFormatLeave->setChecked(true);
        wizard.chkNormalise->setChecked(false);
        ASSERT_TRUE(wizard.BuildSummary(false));
        // Someone fills the cart after the summary was made.
        ASSERT_TRUE(run.fill(wizard.SummaryValue(wizard.summary.Row(0), "DEST")));
        EXPECT_FALSE(wizard.ImportFiles());
        EXPECT_TRUE(resultLines(wizard).first().startsWith("Skipped '" + file + "' because cart "));
        EXPECT_TRUE(resultLines(wizard).first().endsWith(" has been filled since the summary"));
        EXPECT_TRUE(desk::importwizard::KeyedList::Ticked(wizard.files.Row("f" + file)));
        EXPECT_EQ(wizard.lImportedCount, 0);
    });
    const QStringList shown = run.messages();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().startsWith("Some files were not imported"));
}

TEST(ImportRun, CancelDuringAConversionEndsTheRunAndYesKeepsTheProblemFiles)
{
    ImportRunFixture run;
    ASSERT_TRUE(run.ok);
    // The first file lasts 20 s so that its conversion is still going when Cancel arrives; the
    // third is unticked below to see what happens to files outside the run.
    const QStringList paths = {run.wav("first.wav", 20), run.wav("second.wav"), run.wav("unticked.wav")};
    run.answerer().answer(services::vbYes);
    run.display(2, "800", paths, [&](desk::frmImportAudio &wizard) {
        desk::importwizard::KeyedList::setTicked(wizard.files.Row("f" + paths[2]), false);
        wizard.chkNormalise->setChecked(true);
        ASSERT_TRUE(wizard.BuildSummary(false));
        // The handler runs inside the import, whenever the log changes. bStopRequested keeps it
        // from cancelling again when stopping writes more text, and bImporting limits it to the
        // run itself.
        QObject::connect(wizard.txtResults, &QTextEdit::textChanged, &wizard, [&wizard] {
            if (wizard.bImporting && !wizard.bStopRequested && wizard.txtResults->toPlainText().contains("Converting"))
                wizard.ctlWizard_CancelClicked();
        });
        EXPECT_FALSE(wizard.ImportFiles());
        EXPECT_EQ(resultLines(wizard).last(), "Finished!");
        EXPECT_TRUE(resultLines(wizard).filter("second.wav").isEmpty());
        // Yes keeps the two files that were not imported in the list and removes the unticked one.
        EXPECT_EQ(wizard.files.RowCount(), 2);
        // The request is reset once the run is over, so it cannot stop a later one.
        EXPECT_FALSE(wizard.bStopRequested);
        EXPECT_TRUE(wizard.ctlWizard->CancelEnabled());
    });
    // The cancelled conversion must leave cart 800 without audio.
    EXPECT_LT(run.item("800")->AudioFileLength(), 0);
}

// The wizard closed while a run is under way (its close box, or the
// program closing its windows) keeps itself: the run goes on using it
// between the steps in which the events run. The run stops as Cancel stops
// it, and the window is whole afterwards (which the sanitizers check).
TEST(ImportRun, AWizardClosedDuringARunStaysAndTheRunStops)
{
    for (const int mode : {desk::vbFormControlMenu, desk::vbFormMDIForm}) {
        SCOPED_TRACE(mode);
        ImportRunFixture run;
        ASSERT_TRUE(run.ok);
        const QStringList paths = {run.wav("first.wav", 20), run.wav("second.wav")};
        run.answerer().answer(services::vbNo);
        run.display(2, "800", paths, [&](desk::frmImportAudio &wizard) {
            wizard.chkNormalise->setChecked(true);
            ASSERT_TRUE(wizard.BuildSummary(false));
            bool tried = false;
            bool unloaded = false;
            QObject::connect(wizard.txtResults, &QTextEdit::textChanged, &wizard, [&] {
                if (tried || !wizard.bImporting || !wizard.txtResults->toPlainText().contains("Converting"))
                    return;
                // Set before Unload, because closing can change the log and so enter this handler
                // again.
                tried = true;
                unloaded = wizard.Unload(mode);
                // Carries out pending deferred deletions at once, in the middle of the run. A
                // wizard that had queued its own deletion would be destroyed here, while
                // ImportFiles still uses it, instead of going unnoticed.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            });
            EXPECT_FALSE(wizard.ImportFiles());
            EXPECT_TRUE(tried);
            EXPECT_FALSE(unloaded);
            EXPECT_TRUE(wizard.Loaded());
            EXPECT_TRUE(resultLines(wizard).filter("second.wav").isEmpty()) << "the run stopped";
            EXPECT_TRUE(wizard.ctlWizard->CancelEnabled());
        });
    }
}

TEST(ImportRun, AFailedDeletionIsLoggedAndTheFileStillCounts)
{
    ImportRunFixture run;
    ASSERT_TRUE(run.ok);
    const QString file = run.wav("gone.wav");
    const int32_t imported = run.display(2, "900", {file}, [&](desk::frmImportAudio &wizard) {
        wizard.optAudioFormatLeave->setChecked(true);
        wizard.chkNormalise->setChecked(false);
        ASSERT_TRUE(wizard.BuildSummary(false));
        wizard.chkFilesDeleteOriginal->setChecked(true);
        // The file disappears just before the run deletes it.
        QObject::connect(wizard.txtResults, &QTextEdit::textChanged, &wizard, [&wizard, file] {
            // The text ends this way only between the announcement of the deletion and its
            // outcome. The slot is called directly, so the file is gone before the run tries to
            // delete it.
            if (wizard.txtResults->toPlainText().endsWith("Deleting 'gone.wav'..."))
                QFile::remove(file);
        });
        EXPECT_TRUE(wizard.ImportFiles());
        EXPECT_TRUE(
            resultLines(wizard).filter(QRegularExpression("^Deleting 'gone.wav'\\.\\.\\.Failed! - .+")).size() == 1)
            << resultLines(wizard).join('\n').toStdString();
    });
    // The cart was filled before the deletion failed, so the file counts as imported.
    EXPECT_EQ(imported, 1);
}

TEST(ImportRun, TheResultsBoxKeepsItsLastWholeLines)
{
    ImportRunFixture run;
    ASSERT_TRUE(run.ok);
    run.display(2, {}, {}, [&](desk::frmImportAudio &wizard) {
        QString log;
        // Every line is 99 characters and a newline, so 450 of them make 45000, above the box's
        // limit of 40000.
        for (int i = 0; i < 450; ++i)
            log += QString("line %1 ").arg(i, 4, 10, QChar('0')).leftJustified(99, '.') + '\n';
        ASSERT_EQ(log.size(), 45000);
        wizard.txtResults->setPlainText(log);
        wizard.AppendResult("the end", true);
        const QString kept = wizard.txtResults->toPlainText();
        EXPECT_LE(kept.size(), 40000);
        // Whole lines are dropped from the top. With the 8 characters of "the end" and its
        // newline, 399 old lines fit (39908) and 400 do not (40008), so the lower bound catches a
        // cut that removes too much.
        EXPECT_GT(kept.size(), 39800);
        EXPECT_TRUE(kept.startsWith("line ")) << kept.left(20).toStdString();
        EXPECT_TRUE(kept.endsWith("line 0449 " + QString(89, '.') + "\nthe end\n"));
    });
}

} // namespace
