// The import wizard on a store other workstations share: the summary keeps
// its carts from them and gives them back, the run asks before it replaces a
// cart filled since the summary (Replace, Skip, Next Empty Cart), and a
// damaged file is marked in the list and becomes no cart.
#include "ImportRunFixture.h"

#include "services/Interaction.h"
#include "wizard/uWizard.h"

#include <QTextEdit>
#include <gtest/gtest.h>

using importwizardtest::ImportRunFixture;

namespace {

QStringList resultLines(desk::frmImportAudio &wizard)
{
    return wizard.txtResults->toPlainText().split('\n', Qt::SkipEmptyParts);
}

void leaveAsItIs(desk::frmImportAudio &wizard)
{
    wizard.optAudioFormatLeave->setChecked(true);
    wizard.chkNormalise->setChecked(false);
    wizard.optAssignHDRefs->setChecked(true);
    wizard.chkOverwriteHDItems->setChecked(false);
    wizard.txtInitialHDRef->setText("300");
}

TEST(ImportSharedStore, TheSummaryKeepsItsCartsFromOtherWorkstationsUntilItIsLeft)
{
    ImportRunFixture run;
    ASSERT_TRUE(run.ok);
    audiostore::DuzoRazAudio other;
    ASSERT_TRUE(other.Open(run.store->AudioStoreFolder()));
    const QStringList paths = {run.wav("one.wav"), run.wav("two.wav")};
    run.display(2, {}, paths, [&](desk::frmImportAudio &wizard) {
        leaveAsItIs(wizard);
        ASSERT_TRUE(wizard.BuildSummary(false));
        EXPECT_EQ(importwizardtest::summaryRows(wizard), (QStringList{"one.wav>300", "two.wav>301"}));
        // Another workstation taking the next empty cart, or naming one of
        // them, is not given them.
        EXPECT_EQ(other.GetNextEmptyCart("300", 0), other.NormaliseCart("302"));
        EXPECT_FALSE(other.ClaimCart("301"));
        // Rebuilt, the summary proposes the same carts; left backwards, it
        // gives them back.
        ASSERT_TRUE(wizard.BuildSummary(false));
        EXPECT_EQ(importwizardtest::summaryRows(wizard), (QStringList{"one.wav>300", "two.wav>301"}));
        controls::WizardPage *next = nullptr;
        bool cancel = false;
        wizard.ctlWizard_BeforePageChange(wizard.ctlWizard->GetPage(6), next, controls::uWizard::kBack, cancel);
        EXPECT_TRUE(other.ClaimCart("301"));
        ASSERT_TRUE(other.ReleaseCart("301"));
        // Shown again, it takes them again, until the wizard closes.
        ASSERT_TRUE(wizard.BuildSummary(false));
        EXPECT_FALSE(other.ClaimCart("300"));
    });
    EXPECT_TRUE(other.ClaimCart("300"));
    EXPECT_TRUE(other.ClaimCart("301"));
}

TEST(ImportSharedStore, ACartFilledSinceTheSummaryIsNotReplacedWithoutAsking)
{
    const struct {
        const char *answer;
        const char *imported; // where the file went ("" for nowhere)
        bool kept;            // the other workstation's audio stays
    } cases[] = {{"Skip", "", true}, {"Replace", "300", false}, {"Next Empty Cart", "302", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        ImportRunFixture run;
        ASSERT_TRUE(run.ok);
        audiostore::DuzoRazAudio other;
        ASSERT_TRUE(other.Open(run.store->AudioStoreFolder()));
        const QString file = run.wav("late.wav", 2);
        run.answerer().answer(QString::fromLatin1(c.answer));
        run.answerer().answer(services::vbNo);
        run.display(2, {}, {file}, [&](desk::frmImportAudio &wizard) {
            leaveAsItIs(wizard);
            ASSERT_TRUE(wizard.BuildSummary(false));
            // Another workstation fills the summary's cart, and takes the
            // next one, before the run.
            ASSERT_TRUE(other.ImportAudioFile("300", run.wav("theirs.wav", 1),
                                              audiostore::cifReadDetails | audiostore::cifTitleFromName));
            ASSERT_EQ(other.GetNextEmptyCart("300", 0), other.NormaliseCart("301"));
            wizard.ImportFiles();
            const auto asked = run.answerer().shown("list");
            ASSERT_EQ(asked.size(), 1);
            EXPECT_TRUE(asked[0].prompt.startsWith("Cart 00300 was free when this import was set up, but 'theirs' "
                                                   "has been put into it since."))
                << asked[0].prompt.toStdString();
            EXPECT_EQ(desk::importwizard::KeyedList::Ticked(wizard.files.Row("f" + file)), *c.imported == 0);
            EXPECT_EQ(resultLines(wizard).filter("...OK").size(), *c.imported ? 1 : 0)
                << resultLines(wizard).join('\n').toStdString();
        });
        EXPECT_NEAR(run.item("300")->AudioFileLength(), c.kept ? 1.0 : 2.0, 0.01);
        if (*c.imported)
            EXPECT_NEAR(run.item(c.imported)->AudioFileLength(), 2.0, 0.01);
        EXPECT_LT(run.item("301")->AudioFileLength(), 0) << "the other workstation's cart was given again";
    }
}

TEST(ImportSharedStore, ACartNamedByAFileAndFilledSinceTheSummaryIsNotReplacedWithoutAsking)
{
    // Cart 400 has an entry and no audio; the file named after it is to
    // replace what the summary shows there (nothing), not what a colleague
    // puts in meanwhile.
    ImportRunFixture run;
    ASSERT_TRUE(run.ok);
    auto planned = run.store->GetHDItem("400");
    planned->setTitle("Planned");
    ASSERT_EQ(run.store->SaveHDItem("400", *planned, audiostore::kSaveEverything), audiostore::srOK);
    audiostore::DuzoRazAudio other;
    ASSERT_TRUE(other.Open(run.store->AudioStoreFolder()));
    const QString file = run.wav("400.wav", 2);
    run.answerer().answer(QStringLiteral("Skip"));
    run.answerer().answer(services::vbNo);
    run.display(2, {}, {file}, [&](desk::frmImportAudio &wizard) {
        wizard.optAudioFormatLeave->setChecked(true);
        wizard.chkNormalise->setChecked(false);
        wizard.optReadHDRefs->setChecked(true);
        wizard.chkOverwriteHDItems->setChecked(true);
        ASSERT_TRUE(wizard.BuildSummary(false));
        ASSERT_TRUE(other.ImportAudioFile("400", run.wav("theirs.wav", 1),
                                          audiostore::cifReplaceAudio | audiostore::cifApplyMetadata, QString(),
                                          QStringLiteral("Title=theirs")));
        wizard.ImportFiles();
        const auto asked = run.answerer().shown("list");
        ASSERT_EQ(asked.size(), 1) << resultLines(wizard).join('\n').toStdString();
        EXPECT_TRUE(asked[0].prompt.startsWith("Cart 400 was free when this import was set up, but 'theirs' "
                                               "has been put into it since."))
            << asked[0].prompt.toStdString();
        EXPECT_EQ(resultLines(wizard).filter("...OK").size(), 0) << resultLines(wizard).join('\n').toStdString();
    });
    EXPECT_NEAR(run.item("400")->AudioFileLength(), 1.0, 0.01) << "the colleague's audio stays";
    EXPECT_EQ(run.item("400")->Title(), QStringLiteral("theirs"));
}

TEST(ImportSharedStore, ADamagedFileIsMarkedInTheListAndBecomesNoCart)
{
    ImportRunFixture run;
    ASSERT_TRUE(run.ok);
    audiotest::Tone long3;
    long3.frames = 44100 * 180;
    const QString cut = run.folder() + "/in/cut.mp3";
    QDir().mkpath(run.folder() + "/in");
    ASSERT_EQ(audiotest::writeCutMp3(cut, long3, 60000), QString());
    run.answerer().answer(services::vbNo);
    run.display(2, {}, {cut}, [&](desk::frmImportAudio &wizard) {
        QTreeWidgetItem *row = wizard.files.Row("f" + cut);
        ASSERT_TRUE(row);
        // Listed with what it holds, marked, and left unticked.
        EXPECT_EQ(wizard.files.SubItem(row, "LENGTH"), "0:03.7 damaged");
        EXPECT_EQ(desk::importwizard::KeyedList::Damage(row),
                  "'cut.mp3' ends after 3.7 s of the 3:00 its header promises: it is damaged");
        EXPECT_FALSE(desk::importwizard::KeyedList::Ticked(row));
        EXPECT_EQ(row->foreground(0).color(), QColor(255, 0, 0));
        // Ticked anyway: the summary marks it, and the run refuses it with
        // the reason.
        desk::importwizard::KeyedList::setTicked(row, true);
        leaveAsItIs(wizard);
        EXPECT_FALSE(wizard.BuildSummary(false));
        EXPECT_EQ(importwizardtest::summaryRows(wizard), QStringList{"cut.mp3>300-Damaged"});
        wizard.ImportFiles();
        EXPECT_EQ(resultLines(wizard).value(0),
                  "Couldn't import '" + cut + "': 'cut.mp3' ends after 3.7 s of the 3:00 its header promises: it is "
                                              "damaged");
    });
    EXPECT_LT(run.item("300")->AudioFileLength(), 0);
}

} // namespace
