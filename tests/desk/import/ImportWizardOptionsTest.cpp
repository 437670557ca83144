// The import wizard's options: the number boxes, the normalisation level
// and mode, the format page without mixed formats, the online store, and
// the list set-up from the store's settings.

#include "ImportWizardRun.h"

#include "import/KeyedList.h"
#include "wizard/uWizard.h"

#include "audiostore/AudioSettings.h"
#include "config/RegistryUtility.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

using importwizardtest::ImportWizardRun;

namespace {

// Text is put into the boxes by code, which moves no focus, so the LostFocus handlers that tidy
// and store the value are called by hand.
TEST(ImportWizardOptions, LevelOffsetAndModeTexts)
{
    ImportWizardRun run;
    ASSERT_TRUE(run.ok);
    run.display(2, {}, {}, [&](desk::frmImportAudio &w) {
        // Text that is no number, and anything below 1, becomes 1, and anything above 100 becomes
        // 100. Halves go to the even neighbour: 50.5 gives 50 while 51.5 gives 52.
        const std::pair<const char *, const char *> levels[] = {
            {"0", "1"}, {"abc", "1"}, {"", "1"}, {"250", "100"}, {"50.5", "50"}, {"51.5", "52"}, {"85", "85"}};
        for (const auto &[typed, shown] : levels) {
            w.txtNormalise->setText(typed);
            w.txtNormalise_LostFocus();
            EXPECT_EQ(w.txtNormalise->text(), shown) << typed;
        }

        // The numbering is chosen first because click() does nothing on a disabled button, and the
        // offset box is disabled while optAssignHDRefs is the choice.
        w.optUseCutIDs->click();
        w.chkHDRefOffset->click();
        // A positive offset gains a plus sign and a negative one stays as typed. Zero, a lone
        // minus and empty text all leave the box empty, meaning no offset.
        const std::pair<const char *, const char *> offsets[] = {
            {"5", "+5"}, {"-1000", "-1000"}, {"0", ""}, {"-", ""}, {"", ""}};
        for (const auto &[typed, shown] : offsets) {
            w.txtHDOffset->setText(typed);
            w.txtHDOffset_LostFocus();
            EXPECT_EQ(w.txtHDOffset->text(), shown) << typed;
        }
        // The loop above ended on an empty box, so an offset is entered once more before looking
        // at what was stored. The 3 checked below comes from the click on optUseCutIDs.
        w.txtHDOffset->setText("-1000");
        w.txtHDOffset_LostFocus();
        EXPECT_EQ(run.stored("ImportAudio.HDRefOffset").toInt(), -1000);
        EXPECT_EQ(run.stored("ImportAudio.AssignHDRefs").toInt(), 3);

        // Mode index: 0 default, 1 peak, 2 RMS.
        const struct {
            int index;
            const char *before, *after;
        } modes[] = {{1, "37", "63"}, {1, "38", "38"}, {0, "63", "37"}, {2, "63", "37"}, {2, "37", "37"}};
        // Only the other mode's usual level is exchanged: peak turns 37 into 63 but leaves 38
        // alone, and the default and RMS turn 63 into 37. Some neighbouring rows keep the same
        // index, for which setCurrentIndex signals no change, so the handler is called directly.
        for (const auto &mode : modes) {
            w.txtNormalise->setText(mode.before);
            w.comboNormalisationMode->setCurrentIndex(mode.index);
            w.comboNormalisationMode_Click();
            EXPECT_EQ(w.txtNormalise->text(), mode.after) << mode.index << " " << mode.before;
        }
        // What is stored is the value behind the entry and not its index: the last row chose index
        // 2, and 1 is stored.
        EXPECT_EQ(run.stored("ImportAudio.NormaliseMode").toInt(), 1);
    });
}

TEST(ImportWizardOptions, StoreDefaultLevelIsWrittenUnchanged)
{
    // 0 and 250 lie outside the 1 to 100 that a typed level is brought into, so they show that the
    // button copies the store's level without limiting it.
    for (int level : {85, 0, 250}) {
        ImportWizardRun run;
        ASSERT_TRUE(run.ok);
        run.settings().setNormaliseLevel(level);
        run.display(2, {}, {}, [&](desk::frmImportAudio &w) {
            // The starting text differs from all three levels, so the check cannot pass on a
            // button that does nothing.
            w.txtNormalise->setText("50");
            w.cmdNormaliseDefault_Click();
            EXPECT_EQ(w.txtNormalise->text(), QString::number(level));
        });
    }
}

TEST(ImportWizardOptions, WithoutMixedFormatsTheStoresFormatIsTheOnlyChoice)
{
    ImportWizardRun run;
    ASSERT_TRUE(run.ok);
    auto audio = run.store->AudioSettings(QString());
    ASSERT_TRUE(audio);
    for (bool mixed : {false, true}) {
        audio->setAllowMixedFormats(mixed);
        run.display(2, {}, {}, [&](desk::frmImportAudio &w) {
            // The choice that needs mixed formats is made before page 5 is shown. Without mixed
            // formats, showing the page must move the choice to the store's format; with them the
            // choice stays, so the default remains unchecked.
            w.optAudioFormatLeave->setChecked(true);
            w.ctlWizard->ShowPage(w.ctlWizard->GetPage(5));
            EXPECT_EQ(w.optAudioFormatDefault->isChecked(), !mixed);
            EXPECT_EQ(w.optAudioFormatConvert->isEnabled(), mixed);
            EXPECT_EQ(w.optAudioFormatLeave->isEnabled(), mixed);
            EXPECT_TRUE(w.chkFileAutoCrop->isEnabled());
        });
    }
}

TEST(ImportWizardOptions, ChosenFormatIsDescribed)
{
    ImportWizardRun run;
    ASSERT_TRUE(run.ok);
    std::pair<int, int> options;
    // This stands in for the format dialog: it fills in the format it is handed and returns true
    // as an accepted dialog would. The destructor of ImportWizardRun takes it out again.
    desk::frmImportAudio::setFormatChooser([&](audiofile::AudioFormat &format, int32_t types, int32_t all) {
        options = {types, all};
        format.setType(audiofile::aftMP3);
        format.setBitRate(128);
        return true;
    });
    run.display(2, {}, {}, [&](desk::frmImportAudio &w) {
        w.optAudioFormatConvert->setChecked(true);
        EXPECT_TRUE(w.cmdAudioFormatConvert->isEnabled());
        w.cmdAudioFormatConvert_Click();
        EXPECT_EQ(w.mclsImportFormat->Type(), audiofile::aftMP3);
        // The label is compared with the format's own description, so the test does not depend on
        // the wording.
        EXPECT_EQ(w.lblAudioFormatConvert->text(), w.mclsImportFormat->Description());
    });
    // The pair starts as 0 and 0, so a chooser that was not called would fail here as well.
    EXPECT_EQ(options, std::make_pair(-2, 32767));
}

// Collects the addresses the program asks the desktop to open. It needs Q_OBJECT because the
// handler is called by slot name, and since the class lives in a .cpp file, the .moc include at
// the end of the file is needed too.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

TEST(ImportWizardOptions, OnlineStoreOpensItsEncodedAddressAndStaysOnTheSourcePage)
{
    ImportWizardRun run;
    ASSERT_TRUE(run.ok);
    UrlCatcher catcher;
    // From here on, https addresses go to the catcher and no browser is started. The text "open"
    // must match the name of the slot.
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    const QString key = "SOFTWARE\\Quenlow\\Orvella v3\\Audio\\ImportWizard";
    run.display(0, {}, {}, [&](desk::frmImportAudio &w) {
        // With no host or customer written yet the option is disabled. Showing the page again
        // after the registry writes makes the wizard read them anew.
        w.ctlWizard->ShowPage(w.ctlWizard->GetPage(1));
        EXPECT_FALSE(w.optUseDownloadService->isEnabled());
        config::RegistryUtility registry;
        registry.WriteString(config::RegistryRoot::LocalMachine, key, "OnlineStoreHost", "audio.example.org");
        // The space, ampersand and plus would each change the meaning of a query if sent as they
        // are. They must arrive as %20, %26 and %2B, giving north%20%26%20south%2B1.
        registry.WriteString(config::RegistryRoot::LocalMachine, key, "CustomerID", "north & south+1");
        w.ctlWizard->ShowPage(w.ctlWizard->GetPage(1));
        ASSERT_TRUE(w.optUseDownloadService->isEnabled());
        w.optUseDownloadService->setChecked(true);
        // Each Next opens the address and leaves the wizard on page 1, which is why two addresses
        // are expected below.
        w.ctlWizard->Next();
        w.ctlWizard->Next();
        EXPECT_EQ(w.ctlWizard->CurrentPage()->PageNumber, 1);
    });
    // The handler is removed while the catcher still exists. A failed ASSERT inside the lambda
    // leaves only the lambda, so this line is still reached.
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_EQ(catcher.opened.first().toString(QUrl::FullyEncoded),
              "https://audio.example.org/onlineaudiostore/default.aspx?QLXUID=north%20%26%20south%2B1");
}

TEST(ImportWizardSetup, FlexibleColumnsAndMusicCategories)
{
    // The fixed columns leave 9000 - 285 - 1700 - 900 = 6115. Four columns of 1446 and three of
    // 1928 both make 5784, so 331 is held back in either case. The flag adds the fourth sharer.
    EXPECT_EQ(desk::importwizard::FlexibleColumnWidth(9000, {285, 1700, 900}, true), 1446);
    EXPECT_EQ(desk::importwizard::FlexibleColumnWidth(9000, {285, 1700, 900}, false), 1928);

    ImportWizardRun run;
    ASSERT_TRUE(run.ok);
    run.settings().setUseCategories(true);
    // Counting down from the count itself blanks one index past the last as well, so at least
    // index 0 is cleared even when there are no categories.
    for (int i = run.settings().GetCategoryCount(7); i >= 0; --i)
        run.settings().SetCategoryName(7, i, QString());
    // Index 1 stays blank and is left out of the list, so position and category number part ways:
    // position 1 holds category 2 and position 2 holds category 3.
    run.settings().SetCategoryName(7, 0, "Pop");
    run.settings().SetCategoryName(7, 2, "Jazz");
    run.settings().SetCategoryName(7, 3, "Folk");
    run.settings().setDefaultCategory(7, 2);
    run.display(2, {}, {}, [&](desk::frmImportAudio &w) {
        ASSERT_EQ(w.comboFilesCategory->count(), 3);
        EXPECT_EQ(w.comboFilesCategory->itemData(1).toInt(), 2);
        EXPECT_EQ(w.comboFilesCategory->itemData(2).toInt(), 3);
        EXPECT_EQ(w.comboCDCategory->currentText(), "Jazz");
        EXPECT_EQ(w.comboFilesContentType->currentText(), "Music");
        // The expected width comes from the same function and the wizard's own list width, so the
        // check follows a change to either.
        const int flex = desk::importwizard::FlexibleColumnWidth(desk::frmImportAudio::kListWidthTwips,
                                                                 {285, 1700, 900}, true);
        EXPECT_EQ(w.files.ColumnWidthTwips("TITLE"), flex);
        EXPECT_EQ(w.files.ColumnWidthTwips("CATEGORY"), flex);
        // A width of 0 hides the column, yet it can still be reached by its key.
        EXPECT_EQ(w.files.ColumnWidthTwips("CUTID"), 0);
        EXPECT_EQ(w.files.ColumnTag("CUTID"), "~");
        EXPECT_EQ(w.summary.ColumnKey(0), "SOURCE");
        EXPECT_EQ(w.tracks.ColumnKey(1), "TRACK");
    });
}

} // namespace

#include "ImportWizardOptionsTest.moc"
