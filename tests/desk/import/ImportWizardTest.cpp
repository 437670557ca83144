// The import wizard's entry and frame: what DisplayWizard opens on and
// refuses, the choices it restores, the keys, Cancel and the store's
// progress.

#include "ImportWizardRun.h"

#include "frmMain/ImportWizard.h"
#include "import/KeyedList.h"
#include "wizard/uWizard.h"

#include "config/RegistryUtility.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using importwizardtest::ImportWizardRun;

namespace {

// Reads the number the page itself carries, which is the number the tests pass to GetPage.
int pageOf(const desk::frmImportAudio &wizard) { return wizard.ctlWizard->CurrentPage()->PageNumber; }

TEST(ImportWizardDisplay, FilesTypeOpensOnTheFilePageWithTheStoredNumbering)
{
    ImportWizardRun run;
    ASSERT_TRUE(run.ok);
    // The choices are stored before display because the wizard reads them as it opens.
    run.choose("ImportAudio.AssignHDRefs", 1);
    run.choose("ImportAudio.HDRefOffset", 250);
    bool active = false;
    const int32_t result = run.display(2, QStringLiteral("2001"), {}, [&](desk::frmImportAudio &wizard) {
        active = wizard.Active();
        EXPECT_EQ(pageOf(wizard), 2);
        EXPECT_TRUE(wizard.optImportFiles->isChecked());
        EXPECT_TRUE(wizard.optReadHDRefs->isChecked());
        EXPECT_TRUE(wizard.chkHDRefOffset->isChecked());
        EXPECT_EQ(wizard.txtHDOffset->text(), "+250");
        EXPECT_EQ(wizard.txtInitialHDRef->text(), "2001");
        // A second call while it is shown changes nothing.
        EXPECT_EQ(run.wizard(), &wizard);
        // The answer is 0 just as for the first call, so only the cart number staying at 2001
        // shows that the second call had no effect.
        EXPECT_EQ(run.wizard()->DisplayWizard(nullptr, 2, QStringLiteral("5"), {}, {}, 1), 0);
        EXPECT_EQ(wizard.txtInitialHDRef->text(), "2001");
    });
    // This also rules out the -1 that display gives when no wizard could be created.
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(active);
    EXPECT_EQ(run.shownCount, 1);
    // Opening stores nothing.
    EXPECT_EQ(run.stored("ImportAudio.AssignHDRefs").toInt(), 1);
    // Filling the controls from the stored values sets off their change handling, and none of that
    // may write the values back differently.
    EXPECT_EQ(run.stored("ImportAudio.HDRefOffset").toInt(), 250);
}

TEST(ImportWizardDisplay, TheFilePageOffersTheCDBesideTheFiles)
{
    ImportWizardRun run;
    ASSERT_TRUE(run.ok);
    run.display(2, QStringLiteral("2001"), {}, [&](desk::frmImportAudio &wizard) {
        ASSERT_EQ(pageOf(wizard), 2);
        EXPECT_EQ(wizard.cmdRipCD->parentWidget(), wizard.cmdAddFiles->parentWidget());
        // The replaced modal showing does not put the dialog on the screen, so plain visibility
        // would be false. isVisibleTo asks whether the button would appear once the wizard does.
        EXPECT_TRUE(wizard.cmdRipCD->isVisibleTo(&wizard));
        wizard.cmdRipCD->click();
        EXPECT_EQ(pageOf(wizard), 3);
        EXPECT_TRUE(wizard.optRipCD->isChecked());
    });
}

TEST(ImportWizardDisplay, TheMainProgramsImportRequestsReachTheWizard)
{
    ImportWizardRun run;
    ASSERT_TRUE(run.ok);
    int page = -1;
    QString firstCart;
    // The test sets its own showing because the request goes through DisplayImportWizard and not
    // through run.display. The page and cart number are copied out, as the wizard is no longer
    // loaded when they are checked.
    desk::setModalShower([&](QDialog &dialog) {
        auto &wizard = dynamic_cast<desk::frmImportAudio &>(dialog);
        page = pageOf(wizard);
        firstCart = wizard.txtInitialHDRef->text();
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(desk::DisplayImportWizard(nullptr, 2, QStringLiteral("9005"), {}, {}));
    EXPECT_EQ(page, 2);
    EXPECT_EQ(firstCart, "9005");
    EXPECT_TRUE(run.messages().isEmpty());
    EXPECT_FALSE(run.loaded());
}

TEST(ImportWizardDisplay, RefusesWithoutTheAudioRightOrTheStoreSettings)
{
    {
        // The inner block ends this run before the next one is built, since both use the same
        // program objects, window catalogue and answerer.
        ImportWizardRun run;
        ASSERT_TRUE(run.ok);
        run.user()->Rights().setAudioRights(0);
        // A refusal also answers 0, so the message and the count of showings are what tell it from
        // a normal opening.
        EXPECT_EQ(run.display(2, {}, {}, {}), 0);
        EXPECT_EQ(run.messages(),
                  QStringList{"You do not have the correct permissions to add carts to the DarirArer - you will need "
                              "to contact your System Administrator to have the correct permissions granted to you"});
        EXPECT_EQ(run.shownCount, 0);
        EXPECT_FALSE(run.loaded());
    }
    // The store stays closed here, yet the user has the audio right, so the missing settings are
    // the only ground for refusing.
    ImportWizardRun closedStore(false);
    ASSERT_TRUE(closedStore.ok);
    EXPECT_EQ(closedStore.display(2, {}, {}, {}), 0);
    ASSERT_EQ(closedStore.messages().size(), 1);
    EXPECT_TRUE(closedStore.messages().first().startsWith("The DarirArer Settings Information has not been correctly"));
    EXPECT_EQ(closedStore.shownCount, 0);
    EXPECT_FALSE(closedStore.loaded());
}

TEST(ImportWizardDisplay, FileNamesAddRowsAndInterpretTitlesOnce)
{
    ImportWizardRun run;
    ASSERT_TRUE(run.ok);
    const QString first = run.tone(QStringLiteral("Flood warning.wav"));
    const QString second = run.tone(QStringLiteral("Bridge closure.wav"));
    // The empty name stands between two real ones, which shows that it is skipped and does not end
    // the list: two rows result from three names.
    run.display(2, {}, {first, QString(), second}, [&](desk::frmImportAudio &wizard) {
        ASSERT_EQ(wizard.files.RowCount(), 2);
        // Each new row, then every row once more.
        EXPECT_EQ(wizard.TitleInterpretations, 3);
        EXPECT_EQ(wizard.files.SubItem(wizard.files.Row(0), "TITLE"), "Flood warning");
        EXPECT_EQ(wizard.files.SubItem(wizard.files.Row(1), "FILENAME"), "Bridge closure.wav");
        // The key is "f" followed by the full path, so files of the same name in different folders
        // keep separate rows. The FILENAME column holds the bare name only.
        EXPECT_EQ(wizard.files.RowKey(wizard.files.Row(1)), "f" + second);
        EXPECT_TRUE(desk::importwizard::KeyedList::Ticked(wizard.files.Row(1)));
        EXPECT_TRUE(wizard.files.Row(0)->text(0).startsWith("FileName="));
        EXPECT_EQ(wizard.windowTitle(), "Import Audio - 2 items");
    });
    // The empty element is passed over.
    EXPECT_EQ(run.messages().size(), 0);
}

TEST(ImportWizardDisplay, OtherTypesOpenOnTheWelcomePageUnlessItIsSkipped)
{
    ImportWizardRun run;
    ASSERT_TRUE(run.ok);
    const QString file = run.tone(QStringLiteral("Ignored.wav"));
    // The file passed along is ignored for this type: the option for files is chosen, but the list
    // stays empty.
    run.display(0, {}, {file}, [&](desk::frmImportAudio &wizard) {
        EXPECT_EQ(pageOf(wizard), controls::uWizard::kWelcomePage);
        EXPECT_TRUE(wizard.optImportFiles->isChecked());
        EXPECT_EQ(wizard.files.RowCount(), 0);
    });
    // Written only after the first showing, so that the same run covers both cases: first the
    // welcome page, then page 1 straight away.
    config::RegistryUtility().WriteNumber(config::RegistryRoot::CurrentUser,
                                          "Software\\Quenlow\\Orvella v3\\Audio\\ImportWizard", "SkipIntro", 1);
    run.display(5, {}, {}, [&](desk::frmImportAudio &wizard) { EXPECT_EQ(pageOf(wizard), 1); });
}

// One case of the restore test. The stored pairs are the user's own choices, the three flags are
// settings of the store, and check runs while the wizard is shown. The rows fill the fields by
// position, so the order of the fields must not change.
struct Restored {
    const char *name;
    std::vector<std::pair<const char *, int>> stored;
    bool forceAutoExtro = false, normaliseOnImport = false, normaliseLocked = false;
    std::function<void(desk::frmImportAudio &)> check;
};

TEST(ImportWizardRestoredChoices, AsStoredForTheUser)
{
    using W = desk::frmImportAudio;
    // The cases set the user's choices against the store's settings. Where both speak, the store
    // wins: a forced auto extro beats a stored 0, and a lock beats a stored mode.
    const Restored rows[] = {
        {"offset 250", {{"ImportAudio.HDRefOffset", 250}, {"ImportAudio.AssignHDRefs", 3}}, false, false, false,
         [](W &w) {
             EXPECT_TRUE(w.chkHDRefOffset->isChecked());
             EXPECT_EQ(w.txtHDOffset->text(), "+250");
             EXPECT_TRUE(w.txtHDOffset->isEnabled());
         }},
        {"offset -1000", {{"ImportAudio.HDRefOffset", -1000}, {"ImportAudio.AssignHDRefs", 1}}, false, false, false,
         [](W &w) { EXPECT_EQ(w.txtHDOffset->text(), "-1000"); }},
        {"offset 0", {{"ImportAudio.HDRefOffset", 0}, {"ImportAudio.AssignHDRefs", 1}}, false, false, false,
         [](W &w) {
             // An offset of 0 counts as no offset, so the box is unticked and its text field
             // disabled, although a value is stored.
             EXPECT_FALSE(w.chkHDRefOffset->isChecked());
             EXPECT_FALSE(w.txtHDOffset->isEnabled());
         }},
        {"numbering 1", {{"ImportAudio.AssignHDRefs", 1}}, false, false, false,
         [](W &w) { EXPECT_TRUE(w.optReadHDRefs->isChecked()); }},
        {"numbering 0", {{"ImportAudio.AssignHDRefs", 0}}, false, false, false,
         [](W &w) {
             EXPECT_TRUE(w.optAssignHDRefs->isChecked());
             EXPECT_TRUE(w.txtInitialHDRef->isEnabled());
             // The offset applies to numbers that are read from somewhere, so it is not offered
             // when carts are numbered on from a first one.
             EXPECT_FALSE(w.chkHDRefOffset->isEnabled());
         }},
        {"numbering 3", {{"ImportAudio.AssignHDRefs", 3}}, false, false, false,
         [](W &w) { EXPECT_TRUE(w.optUseCutIDs->isChecked()); }},
        {"forced auto extro", {{"ImportAudio.AutoExtro", 0}}, true, false, false,
         [](W &w) {
             // The stored 0 alone would leave this unticked. The store's setting ticks it and
             // disables it, so the user cannot turn it off.
             EXPECT_TRUE(w.chkAutoExtro->isChecked());
             EXPECT_FALSE(w.chkAutoExtro->isEnabled());
         }},
        {"normalising locked", {{"ImportAudio.NormaliseMode", 1}}, false, true, true,
         [](W &w) {
             EXPECT_TRUE(w.chkNormalise->isChecked());
             EXPECT_FALSE(w.chkNormalise->isEnabled());
             EXPECT_FALSE(w.txtNormalise->isEnabled());
             EXPECT_FALSE(w.comboNormalisationMode->isEnabled());
             // The stored mode 1 is passed over for the default entry, whose value is -1.
             EXPECT_EQ(w.comboNormalisationMode->currentData().toInt(), -1);
         }},
        {"locked alone", {{"ImportAudio.NormaliseMode", 1}}, false, false, true,
         [](W &w) {
             // Without normalising on import, the lock leaves the tick box off and usable, but the
             // stored mode still gives way to the default.
             EXPECT_FALSE(w.chkNormalise->isChecked());
             EXPECT_TRUE(w.chkNormalise->isEnabled());
             EXPECT_EQ(w.comboNormalisationMode->currentData().toInt(), -1);
         }},
        {"mode restored", {{"ImportAudio.NormaliseMode", 1}, {"ImportAudio.FileAutoTop", 1}}, false, false, false,
         [](W &w) {
             EXPECT_EQ(w.comboNormalisationMode->currentData().toInt(), 1);
             EXPECT_TRUE(w.chkFileAutoTop->isChecked());
         }},
    };
    for (const Restored &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a fresh run, so choices and settings from one row cannot reach the next.
        ImportWizardRun run;
        ASSERT_TRUE(run.ok);
        for (const auto &[key, value] : row.stored)
            run.choose(key, value);
        run.settings().setForceAutoExtro(row.forceAutoExtro);
        run.settings().setNormaliseOnImport(row.normaliseOnImport);
        run.settings().setNormaliseLocked(row.normaliseLocked);
        run.display(2, {}, {}, row.check);
        // Without this, a row whose wizard was refused would pass, because its check would not
        // have run.
        EXPECT_EQ(run.shownCount, 1);
    }
}

TEST(ImportWizardKeys, CtrlASelectsEveryFileRowOnTheFilePageOnly)
{
    ImportWizardRun run;
    ASSERT_TRUE(run.ok);
    const QStringList files{run.tone("One.wav"), run.tone("Two.wav"), run.tone("Three.wav")};
    run.display(2, {}, files, [&](desk::frmImportAudio &wizard) {
        // The extra Shift must make the key combination something else, so nothing may be
        // selected.
        QTest::keyClick(&wizard, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(wizard.lvwFiles->selectedItems().size(), 0);
        // The file list still holds its three rows while page 4 is in front, so an empty selection
        // here shows that the page decides, not the list.
        wizard.ctlWizard->ShowPage(wizard.ctlWizard->GetPage(4));
        QTest::keyClick(&wizard, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(wizard.lvwFiles->selectedItems().size(), 0);
        wizard.ctlWizard->ShowPage(wizard.ctlWizard->GetPage(2));
        QTest::keyClick(&wizard, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(wizard.lvwFiles->selectedItems().size(), 3);
        // The title follows the selection, adding the selected count after the number of items.
        EXPECT_EQ(wizard.windowTitle(), "Import Audio - 3 items (3 selected)");
    });
}

TEST(ImportWizardCancel, StopsAFolderScanClosesTheFinishPageAndAsksElsewhere)
{
    ImportWizardRun run;
    ASSERT_TRUE(run.ok);
    // The files go into the run's own folder, which is passed to display as the path to scan.
    for (int i = 0; i < 6; ++i)
        run.tone(QStringLiteral("Item %1.wav").arg(i));
    bool stopped = false, cancelEnabled = true;
    desk::frmImportAudio *shown = nullptr;
    // The person presses Cancel as soon as the scan yields.
    QTimer::singleShot(0, [&] {
        // The timer is set up before display because display does not return until the wizard is
        // closed. It fires when events are first handled, and asking the catalogue then gives the
        // window that is already loading.
        if (!shown)
            shown = run.wizard();
        shown->ctlWizard->Cancel();
        // Both values are noted at the moment of the press and checked after display returns,
        // since the scan is over by the time the shown wizard reaches the test's function.
        stopped = shown->bStopRequested;
        cancelEnabled = shown->ctlWizard->CancelEnabled();
    });
    run.display(2, {}, {}, [&](desk::frmImportAudio &wizard) {
        // Six files were written, so fewer rows mean that the scan really stopped part of the way
        // through.
        EXPECT_LT(wizard.files.RowCount(), 6);
        EXPECT_FALSE(wizard.bAddingFiles);
        // No question while the scan ran.
        EXPECT_TRUE(run.messages().isEmpty());

        // The answer has to be waiting before Cancel asks. With No the wizard stays open, which is
        // what lets the test carry on to the finish page.
        run.answerer().answer(services::vbNo);
        wizard.ctlWizard->Cancel();
        EXPECT_EQ(run.messages().last(), "Are you sure you want to close the Import Audio Wizard?");
        EXPECT_FALSE(wizard.bClosing);
        wizard.ctlWizard->ShowPage(wizard.ctlWizard->FinishPage());
        // The count is taken before the press, so an unchanged count shows that the finish page
        // closes without a question.
        const int asked = run.messages().size();
        wizard.ctlWizard->Cancel();
        EXPECT_EQ(run.messages().size(), asked);
        EXPECT_TRUE(wizard.bClosing);
    }, run.folder());
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(cancelEnabled);
}

TEST(ImportWizardCallbacks, OnlyTheImportsProgressReachesTheLastPageWhileImporting)
{
    ImportWizardRun run;
    ASSERT_TRUE(run.ok);
    // The progress calls are made by hand, with no import running, so that each one can be checked
    // separately. 115 is the number the wizard accepts as its import's progress, and 116 stands
    // for other work.
    run.display(2, {}, {}, [&](desk::frmImportAudio &wizard) {
        bool cancel = false;
        wizard.Progress2(115, "Importing 9001", 40, cancel);
        // A progress bar that has had no value yet reads one below its minimum, here -1, so this
        // shows that the call was ignored before importing began.
        EXPECT_EQ(wizard.prgCurrent->value(), -1);
        wizard.bImporting = true;
        wizard.Progress2(116, "Other work", 40, cancel);
        EXPECT_TRUE(wizard.lblCurrentStatus->text().isEmpty());
        wizard.ProgressStart(115, "Importing 9001", true, cancel);
        EXPECT_EQ(wizard.prgCurrent->value(), 0);
        wizard.Progress2(115, "Importing 9001", 40, cancel);
        EXPECT_EQ(wizard.lblCurrentStatus->text(), "Importing 9001");
        EXPECT_EQ(wizard.prgCurrent->value(), 40);
        // The end sets the bar to 100 even though the last report was 40. Start, report and end
        // all carry the same caption, so three calls lead to a single repaint.
        wizard.ProgressEnd(115, "Importing 9001", false);
        EXPECT_EQ(wizard.prgCurrent->value(), 100);
        // The same caption is not painted again.
        EXPECT_EQ(wizard.StatusRepaints, 1);
        EXPECT_FALSE(cancel);
        // The flag is put back so that the wizard is not closed as if an import were still going
        // on.
        wizard.bImporting = false;
    });
}

} // namespace
