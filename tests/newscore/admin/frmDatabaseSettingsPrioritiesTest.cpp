// The priorities grid of the database settings dialog: its fill from the
// engine's priorities, the name box over a cell, colours kept in the grid
// until they are written into a tree, and that write.

#include "DatabaseSettingsFixture.h"

#include "newscore/categories/DirectoryFNShared.h"

#include "vb/OleColour.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

class frmDatabaseSettingsPrioritiesTest : public DatabaseSettingsFixture {
protected:
    void prepareLiveTrees() override
    {
        newsDB().StoryPriorities()->FindItem(2)->setDescription(QStringLiteral("  Important  "));
    }
    QString name(int row) const
    {
        QTableWidgetItem *item = dialog->gridPriorities->item(row, 0);
        return item ? item->text() : QString();
    }
};

TEST_P(frmDatabaseSettingsPrioritiesTest, FillPutsEachPriorityTrimmedInItsRowUnderTheHeader)
{
    QTableWidget *grid = dialog->gridPriorities;
    EXPECT_EQ(grid->rowCount(), 10);
    EXPECT_EQ(grid->columnCount(), 2);
    EXPECT_EQ(name(0), "Name");
    EXPECT_EQ(grid->item(0, 1)->text(), "Colour");
    EXPECT_EQ((QStringList{name(1), name(2), name(3), name(4)}), (QStringList{"Normal", "Important", "Flash", ""}));
    const auto flash = newsDB().StoryPriorities()->FindItem(3);
    EXPECT_EQ(grid->item(3, 1)->background().color(), ql::oleColourToQColor(flash->BackColour()));
    EXPECT_EQ(grid->item(4, 1)->background().style(), Qt::NoBrush);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 0);
}

TEST_P(frmDatabaseSettingsPrioritiesTest, TheNameBoxEditsTheCellAndEscapeKeepsWhatWasTyped)
{
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    QLineEdit *box = dialog->txtPriorityEntry;
    dialog->gridPriorities_Click(1, 0);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), "Normal");
    EXPECT_EQ(box->geometry(), dialog->gridPriorities->visualItemRect(dialog->gridPriorities->item(1, 0)));
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("Routine"));
    EXPECT_EQ(name(1), "Routine");
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(name(1), "Routine");
    EXPECT_TRUE(dialog->isVisible()); // Escape belonged to the box, not to the dialog

    // A click on the header row only hides the box.
    dialog->gridPriorities_Click(2, 0);
    EXPECT_TRUE(box->isVisible());
    dialog->gridPriorities_Click(0, 1);
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(answerer->shown(QStringLiteral("colour")).isEmpty());
    dialog->hide();
}

TEST_P(frmDatabaseSettingsPrioritiesTest, AChosenColourStaysInTheGridWhenTheDialogIsCancelled)
{
    const int32_t before = newsDB().StoryPriorities()->FindItem(2)->BackColour();
    answerer->answer(QVariant()); // cancelled: nothing changes
    dialog->gridPriorities_Click(2, 1);
    answerer->answer(QColor(0x10, 0x20, 0x30));
    dialog->gridPriorities_Click(2, 1);
    EXPECT_EQ(dialog->gridPriorities->item(2, 1)->background().color(), QColor(0x10, 0x20, 0x30));
    dialog->cmdCancel_Click();
    EXPECT_TRUE(dialog->Cancelled());
    EXPECT_EQ(newsDB().StoryPriorities()->FindItem(2)->BackColour(), before);

    // Written into a tree, the colour arrives with its row's priority.
    const auto written = newscore::DirectoryFNShared::CopyDirectory(newsDB().StoryPriorities());
    dialog->WritePrioritiesTo(written);
    EXPECT_EQ(written->FindItem(2)->BackColour(), 0x302010);
}

TEST_P(frmDatabaseSettingsPrioritiesTest, WritingBackKeepsEachRowsNumber)
{
    QTableWidget *grid = dialog->gridPriorities;
    grid->item(2, 0)->setText(QString());            // cleared: priority 2 goes
    grid->item(3, 0)->setText(QStringLiteral("  ")); // spaces still name it
    grid->setItem(5, 0, new QTableWidgetItem(QStringLiteral("Breaking")));
    const auto written = newscore::DirectoryFNShared::CopyDirectory(newsDB().StoryPriorities());
    dialog->WritePrioritiesTo(written);
    QStringList rows;
    for (int16_t i = 1; i <= written->ChildCount(); ++i)
        rows << QString::number(written->Child(i)->ItemNumber()) + ":" + written->Child(i)->Description();
    EXPECT_EQ(rows, (QStringList{"1:Normal", "3:  ", "4:Breaking"}));
    EXPECT_EQ(written->FindItem(4)->ForeColour(), directory::DirectoryTree::kNoForeColour);
    // The engine's own tree is untouched.
    EXPECT_EQ(newsDB().StoryPriorities()->ChildCount(), 3);
}

NEWSROOM_ON_BOTH_ENGINES(frmDatabaseSettingsPrioritiesTest);
