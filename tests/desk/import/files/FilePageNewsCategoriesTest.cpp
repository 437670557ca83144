// With "News" set as the content, the file page's category list holds the
// news database's audio categories and selects the person's default audio
// category, on both database engines.
#include "FilePageRun.h"
#include "OpenedNewsDBFixture.h"

#include "startup/NewsProgram.h"
#include "widgets/controls/uComboImageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <gtest/gtest.h>

namespace {

// Counts the item itself and everything below it, so a lone root gives 1 and a root with two
// childless children gives 3. The item must not be null.
int entries(const directory::DirectoryTree::Ptr &item)
{
    int count = 1;
    // Children are numbered from 1 up to and including ChildCount.
    for (int16_t i = 1; i <= item->ChildCount(); ++i)
        count += entries(item->ChildAt(i));
    return count;
}

class ImportFileNewsCategories : public OpenedNewsDBFixture {
protected:
    void TearDown() override
    {
        // The program-wide record points at the fixture's database without owning it, so it is
        // emptied before the base class tears down.
        desk::newsProgram() = desk::NewsProgram();
        OpenedNewsDBFixture::TearDown();
    }
};

TEST_P(ImportFileNewsCategories, TheNewsAudioCategoriesWithThePersonsDefault)
{
    ASSERT_EQ(open(), 0);
    importwizardtest::FilePageRun run;
    ASSERT_TRUE(run.ok);
    // The deleter does nothing because the fixture keeps ownership; the usual one would delete an
    // object the pointer does not own.
    desk::newsProgram().NewsDB = std::shared_ptr<newscore::cNewsDB>(&newsDB(), [](newscore::cNewsDB *) {});
    const auto tree = newsDB().AudioCategories();
    ASSERT_TRUE(tree);
    ASSERT_GT(tree->ChildCount(), 0);
    // The last child is never the root, so a list left on its root entry would fail the selection
    // check.
    const int16_t chosen = tree->ChildAt(tree->ChildCount())->ItemNumber();
    run.user()->Preferences().SetValue("AudioDefaultCategory", chosen);
    const QString song = run.wav("Bulletin clip.wav");
    run.onFilePage({song}, [&](desk::frmImportAudio &wizard) {
        wizard.chkFilesContentType->click();
        // findText gives -1 when there is no "News" entry, which would leave the combo without a
        // selection and fail the checks below.
        wizard.comboFilesContentType->setCurrentIndex(wizard.comboFilesContentType->findText("News"));
        wizard.comboFilesContentType_Click();
        auto *list = static_cast<ql::uComboImageBox *>(wizard.comboFilesCategory);
        // The tree's root and every category below it.
        EXPECT_EQ(list->count(), entries(tree));
        EXPECT_EQ(list->SelectedItemNumber(), chosen);
        EXPECT_TRUE(wizard.chkFilesGenre->isEnabled());
        wizard.chkFilesGenre->click();
        EXPECT_TRUE(list->isEnabled());
        EXPECT_EQ(importwizardtest::cell(wizard, "Bulletin clip.wav", "CONTENTTYPE"), "News");
        EXPECT_EQ(importwizardtest::cell(wizard, "Bulletin clip.wav", "CATEGORY"), list->currentText());
    });
}

NEWSROOM_ON_BOTH_ENGINES(ImportFileNewsCategories);

} // namespace
