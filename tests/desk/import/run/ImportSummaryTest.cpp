// The summary page: the destination carts of every numbering option against
// a store where cart 1001 holds audio, the marks of the rows that cannot be
// imported, the explanation, and the sort.
#include "ImportRunFixture.h"

#include "wizard/uWizard.h"

#include <QHeaderView>
#include <gtest/gtest.h>

using importwizardtest::ImportRunFixture;

namespace {

// One row of the table. Each expected entry is the source name, ">" and the destination cart,
// followed by a hyphen and a text for each problem found, so a row without a problem ends at its
// number.
struct NumberingCase {
    const char *name;
    int numbering; // 0 in sequence, 1 file name, 2 cut ID
    bool overwrite;
    const char *offset;
    QStringList files; // file names; a cut ID after "|"
    QStringList expected;
};

TEST(ImportSummary, DestinationCartsByNumberingOption)
{
    // With 1001 filled, the sequence from 1000 gives b.wav 1002 when overwriting is off and 1001
    // when it is on. With an offset of -1000, cut ID 1234 becomes 234, while 500 becomes -500,
    // which counts as no cart number. In the duplicate case 01003 and 1003 are the same cart, and
    // only the later row is marked.
    const NumberingCase cases[] = {
        {"sequence", 0, false, "", {"a.wav", "b.wav", "c.wav"}, {"a.wav>1000", "b.wav>1002", "c.wav>1003"}},
        {"sequence overwriting", 0, true, "", {"a.wav", "b.wav", "c.wav"}, {"a.wav>1000", "b.wav>1001", "c.wav>1002"}},
        {"file name",
         1,
         false,
         "",
         {"Jingle 0042 Short.wav", "Station ID.wav"},
         {"Jingle 0042 Short.wav>42", "Station ID.wav>0-No Cart Number"}},
        {"cut ID with offset",
         2,
         false,
         "-1000",
         {"a.wav|1234", "b.wav|500"},
         {"a.wav>234", "b.wav>-500-No Cart Number"}},
        {"in use", 1, false, "", {"1001.wav"}, {"1001.wav>1001-In Use"}},
        {"in use overwriting", 1, true, "", {"1001.wav"}, {"1001.wav>1001"}},
        {"in use and not allowed", 1, false, "", {"6000.wav"}, {"6000.wav>6000-In Use-Not allowed to edit"}},
        {"no cut ID", 2, false, "", {"a.wav|", "b.wav|1003"}, {"a.wav>-No Cart Number", "b.wav>1003"}},
        {"duplicate", 2, false, "", {"a.wav|1003", "b.wav|01003"}, {"a.wav>1003", "b.wav>1003-Duplicate Cart"}},
    };
    for (const NumberingCase &c : cases) {
        SCOPED_TRACE(c.name);
        ImportRunFixture run;
        ASSERT_TRUE(run.ok);
        ASSERT_TRUE(run.store->setOptions(audiostore::soWholeNumbersOnly));
        ASSERT_TRUE(run.fill("1001") && run.fill("6000"));
        QStringList paths, cutIDs;
        for (const QString &file : c.files) {
            paths << run.wav(file.section('|', 0, 0));
            // The section is empty for a name without a bar, so cutIDs stays in step with paths.
            cutIDs << file.section('|', 1);
        }
        run.withWizard(paths, [&](desk::frmImportAudio &wizard) {
            // The order must match the codes of NumberingCase::numbering, which index this array.
            QRadioButton *options[] = {wizard.optAssignHDRefs, wizard.optReadHDRefs, wizard.optUseCutIDs};
            options[c.numbering]->setChecked(true);
            wizard.chkOverwriteHDItems->setChecked(c.overwrite);
            // Only an offset with at least one character ticks the box; the empty string leaves it
            // off.
            wizard.chkHDRefOffset->setChecked(*c.offset != 0);
            wizard.txtHDOffset->setText(QString::fromLatin1(c.offset));
            wizard.txtInitialHDRef->setText("1000");
            // Rows are found by "f" and the full path. The record replaces the text of column 0,
            // which is how the cut ID reaches the summary.
            for (int i = 0; i < paths.size(); ++i)
                wizard.files.Row("f" + paths[i])
                    ->setText(0, importwizardtest::record({"Filename=" + paths[i], "ItemCutID=" + cutIDs[i]}));
            const bool importable = wizard.BuildSummary(false);
            EXPECT_EQ(importwizardtest::summaryRows(wizard), c.expected);
            // Problem marks begin with a hyphen, so a hyphen anywhere in the expected rows means
            // the import must be refused. A file name with a hyphen in this table would break that
            // test.
            EXPECT_EQ(importable, !c.expected.join("").contains("-"));
        });
    }
}

TEST(ImportSummary, ProblemsStopTheWizardAndAreExplained)
{
    ImportRunFixture run;
    ASSERT_TRUE(run.ok);
    ASSERT_TRUE(run.fill("1001"));
    const QString file = run.wav("1001.wav");
    run.withWizard({file}, [&](desk::frmImportAudio &wizard) {
        wizard.optReadHDRefs->setChecked(true);
        wizard.chkOverwriteHDItems->setChecked(false);
        // Next is switched on first, so finding it off below proves that BuildSummary switched it
        // off.
        wizard.ctlWizard->setNextEnabled(true);
        EXPECT_FALSE(wizard.BuildSummary(true));
        EXPECT_FALSE(wizard.ctlWizard->NextEnabled());
        QTreeWidgetItem *row = wizard.summary.Row(0);
        EXPECT_EQ(row->foreground(2).color(), QColor(255, 0, 0));
        EXPECT_TRUE(row->font(2).bold());
        // The double-click handler takes no row and works from the current item, so the row has to
        // be selected first.
        wizard.lvwSummary->setCurrentItem(row);
        wizard.lvwSummary_DblClick();
    });
    const QStringList shown = run.messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith("One or more items cannot be imported"));
    EXPECT_EQ(shown[1], "1001.wav will not be imported because: -In Use");
}

TEST(ImportSummary, SortsBySourceTitleAndTheHiddenCutID)
{
    ImportRunFixture run;
    ASSERT_TRUE(run.ok);
    const QStringList paths = {run.wav("b.wav"), run.wav("c.wav"), run.wav("a.wav")};
    run.withWizard(paths, [&](desk::frmImportAudio &wizard) {
        const char *titles[] = {"Zulu", "Alpha", "Mike"};
        // Padding to ten digits makes text order equal number order: 7, 10, 123. As plain text the
        // order would be 10, 123, 7.
        const char *cutSort[] = {"0000000010", "0000000007", "0000000123"};
        for (int i = 0; i < 3; ++i) {
            QTreeWidgetItem *row = wizard.files.Row("f" + paths[i]);
            wizard.files.setSubItem(row, "TITLE", titles[i]);
            wizard.files.setSubItem(row, "CUTID", QString::number(QString(cutSort[i]).toInt()));
            wizard.files.setSubItem(row, "CUTIDSORT", cutSort[i]);
        }
        wizard.BuildSummary(false);
        // Reads the rows again at each call, so it shows the order after the latest click.
        const auto sources = [&] {
            QStringList names;
            for (int i = 0; i < wizard.summary.RowCount(); ++i)
                names << wizard.summary.Row(i)->text(0);
            return names;
        };
        const auto click = [&](const char *key) { wizard.lvwSummary_ColumnClick(wizard.summary.ColumnIndex(key)); };
        click("SOURCE");
        EXPECT_EQ(sources(), QStringList({"a.wav", "b.wav", "c.wav"}));
        click("TITLE");
        // Ascending titles are Alpha, Mike, Zulu, which belong to c, a and b. The second click on
        // the same column reverses them.
        EXPECT_EQ(sources(), QStringList({"c.wav", "a.wav", "b.wav"}));
        click("TITLE");
        EXPECT_EQ(sources(), QStringList({"b.wav", "a.wav", "c.wav"}));
        // Another column keeps the direction: the padded cut IDs descending.
        click("CUTID");
        // Descending cut IDs are 123, 10, 7, hence a, b, c. Sorting the visible unpadded text
        // would give 7, 123, 10, hence c, a, b.
        EXPECT_EQ(sources(), QStringList({"a.wav", "b.wav", "c.wav"}));
        click("CUTID");
        EXPECT_EQ(sources(), QStringList({"c.wav", "b.wav", "a.wav"}));
    });
}

} // namespace
