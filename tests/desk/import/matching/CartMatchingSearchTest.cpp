// The search command of the import wizard over a real audio store: its
// questions, the walk with its progress, the state of the page while the
// walk runs, the stop, the wizard closed during a walk, and the match tree
// of the file page and of the CD tracks page.
#include "MatchingRun.h"

#include "import/KeyedList.h"
#include "services/Interaction.h"
#include "wizard/uWizard.h"

#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using importwizardtest::MatchingRun;
using importwizardtest::treeLines;

// Drives the search of the import wizard from the click to the finished tree. The tests put carts
// into the store, then rows into the wizard, queue the answer to the mode question and start the
// search, which returns only when the walk is over. To look at or disturb a running walk, they
// hook the progress bar's valueChanged signal, whose handler runs inside the walk. Index 0 of
// treeMatches and progScanForMatch belongs to the file page, index 1 to the CD tracks page.
const QString kSearchTip = QStringLiteral("Search for matching items on the DarirArer");
const QString kModeQuestion = QStringLiteral("Do you want to only see results that are a match for Title AND Artist?");

// Carts 3, 5 and 12 sound like "Jingle Bells", 20 is the weather, 25 has a
// title only; the other carts of the store are empty.
bool makeCarts(MatchingRun &run)
{
    // The chain stops at the first cart that cannot be made and gives false, so callers assert the
    // result before they search.
    return run.cart("03", "Jingle Bells", "Choir") && run.cart("05", "jingle bells remix", "DJ") &&
           run.cart("12", "Jingle Bellz", "Band") &&
           run.cart("20", "Weather Report", "Met Office", "Morning") && run.cart("25", "Traffic News");
}

// The file page's buttons other than the search button.
QList<QPushButton *> pageCommands(desk::frmImportAudio &wizard)
{
    // The search button is left out because it stays enabled during a walk, as the means to stop
    // it, while the others are disabled.
    QList<QPushButton *> commands = wizard.fraImportFiles->findChildren<QPushButton *>();
    commands.removeAll(wizard.cmdSearchForMatches);
    return commands;
}

void addRows(MatchingRun &run, desk::frmImportAudio &wizard)
{
    run.row(wizard, "a", "Jingle Bells", "Choir");
    run.row(wizard, "b", "Traffic");
    run.row(wizard, "c", "Morning Show", "Met Office");
    run.row(wizard, "d", "Weather");
    // Not ticked: never compared.
    run.row(wizard, "e", "Jingle Bells");
    // Row 4 is "e", which has the same title as "a". Were it compared, it would show up in the
    // tree as a second "Jingle Bells" node.
    desk::importwizard::KeyedList::setTicked(wizard.files.Row(4), false);
    wizard.lvwFiles_ItemClick(nullptr);
}

TEST(ImportCartMatching, NoTickedRowOnlyWarns)
{
    MatchingRun run;
    ASSERT_TRUE(run.ok);
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        run.row(wizard, "a", "Jingle Bells");
        desk::importwizard::KeyedList::setTicked(wizard.files.Row(0), false);
        // A selected row is not a ticked one.
        wizard.files.Row(0)->setSelected(true);
        wizard.cmdSearchForMatches_Click(0);
        // The warning is the sole message: the mode question is not reached, so no answer is
        // queued for it.
        EXPECT_EQ(run.messages(), QStringList{"You must select at least 1 item to be imported before you can search "
                                              "for existing matching items on the DarirArer"});
        EXPECT_TRUE(wizard.treeMatches[0]->isHidden());
        // The tip the button has before a search; after a cancelled or finished one it shows
        // kSearchTip.
        EXPECT_EQ(wizard.cmdSearchForMatches->toolTip(), "Search for matching items on the Vedovidav");
    });
}

TEST(ImportCartMatching, CancelAtTheModeQuestionOnlyGivesTheButtonBack)
{
    MatchingRun run;
    ASSERT_TRUE(run.ok);
    ASSERT_TRUE(makeCarts(run));
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        addRows(run, wizard);
        run.answerer().answer(services::vbCancel);
        wizard.cmdSearchForMatches_Click(0);
        EXPECT_EQ(run.messages(), QStringList{kModeQuestion});
        EXPECT_EQ(wizard.cmdSearchForMatches->toolTip(), kSearchTip);
        // QIcon has no comparison of its own, so both icons are drawn at the same size and their
        // images compared.
        EXPECT_EQ(wizard.cmdSearchForMatches->icon().pixmap(24).toImage(),
                  QIcon(QPixmap::fromImage(wizard.imgList.Item("searchaudiowall"))).pixmap(24).toImage());
        EXPECT_TRUE(wizard.treeMatches[0]->isHidden());
        EXPECT_TRUE(wizard.progScanForMatch[0]->isHidden());
        EXPECT_FALSE(wizard.bSearchingForMatches);
        EXPECT_TRUE(wizard.cmdAddFiles->isEnabled());
    });
}

TEST(ImportCartMatching, SearchesShowEachMatchingCartUnderItsRowInBothModes)
{
    MatchingRun run;
    ASSERT_TRUE(run.ok);
    ASSERT_TRUE(makeCarts(run));
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        addRows(run, wizard);
        ASSERT_GE(pageCommands(wizard).size(), 5);
        QList<int> progress;
        bool checkedDuringWalk = false;
        // The handler stays connected for the second search below as well, so the variables it
        // captures have to live until the end of this function. By then the progress values have
        // been checked, and further ones do no harm.
        QObject::connect(wizard.progScanForMatch[0], &QProgressBar::valueChanged, [&](int value) {
            // Values set while the bar is hidden, and the reset to 0, are not steps of the walk.
            if (wizard.progScanForMatch[0]->isHidden() || value == 0)
                return;
            // Cart 10 of 60 is 16.7 percent and shows as 17, cart 20 is 33.3 and shows as 33.
            progress << value;
            if (checkedDuringWalk)
                return;
            // Set before the checks so that they run once, at the first step.
            checkedDuringWalk = true;
            // While the walk runs the button stops it, and nothing may move the rows.
            EXPECT_EQ(wizard.cmdSearchForMatches->toolTip(), "Stop Searching");
            EXPECT_TRUE(wizard.cmdSearchForMatches->isEnabled());
            for (QPushButton *command : pageCommands(wizard))
                EXPECT_FALSE(command->isEnabled()) << command->objectName().toStdString();
            EXPECT_FALSE(wizard.lvwFiles->header()->sectionsClickable());
            EXPECT_FALSE(wizard.ctlWizard->NextEnabled());
            EXPECT_FALSE(wizard.ctlWizard->CancelEnabled());
            // A tick changed meanwhile gives no command back.
            desk::importwizard::KeyedList::setTicked(wizard.files.Row(4), true);
            // The tick is taken off again, so row "e" is left as addRows set it.
            desk::importwizard::KeyedList::setTicked(wizard.files.Row(4), false);
            EXPECT_FALSE(wizard.cmdSelect->isEnabled());
            const QStringList before = importwizardtest::fileNames(wizard);
            // Ctrl+A would normally select the rows of the list; during a walk it must change
            // neither the selection nor the rows.
            QTest::keyClick(wizard.lvwFiles, Qt::Key_A, Qt::ControlModifier);
            EXPECT_EQ(importwizardtest::fileNames(wizard), before);
            EXPECT_TRUE(wizard.lvwFiles->selectedItems().isEmpty());
        });

        run.answerer().answer(services::vbNo);
        wizard.cmdSearchForMatches_Click(0);
        EXPECT_TRUE(checkedDuringWalk);
        // Every tenth cart of sixty.
        EXPECT_EQ(progress, (QList<int>{17, 33, 50, 67, 83, 100}));
        // Row nodes stand in the order in which the walk first finds a cart for them, not in list
        // order: cart 20 brings up "Morning Show" through its artist and "Weather" through its
        // title, and "Traffic", the second row of the list, comes last with cart 25. Cart 20
        // stands under both of its rows.
        EXPECT_EQ(treeLines(wizard.treeMatches[0]),
                  (QStringList{"Jingle Bells-Choir", "  03 : Jingle Bells,Choir", "  05 : jingle bells remix,DJ",
                               "  12 : Jingle Bellz,Band", "Morning Show-Met Office",
                               "  20 : Weather Report,Met Office,Morning", "Weather",
                               "  20 : Weather Report,Met Office,Morning", "Traffic", "  25 : Traffic News"}));
        EXPECT_TRUE(wizard.treeMatches[0]->topLevelItem(0)->isExpanded());
        // The node's data holds the cart number and the text of the row's first column, which tie
        // the node to both.
        EXPECT_EQ(wizard.treeMatches[0]->topLevelItem(0)->child(0)->data(0, Qt::UserRole).toString(),
                  "c03-" + wizard.files.Row(0)->text(0));

        // The end gives everything back.
        EXPECT_FALSE(wizard.bSearchingForMatches);
        EXPECT_TRUE(wizard.progScanForMatch[0]->isHidden());
        EXPECT_FALSE(wizard.treeMatches[0]->isHidden());
        EXPECT_EQ(wizard.cmdSearchForMatches->toolTip(), kSearchTip);
        EXPECT_TRUE(wizard.cmdSearchForMatches->isEnabled());
        // Each command is as it was, Remove still without a selected row.
        for (QPushButton *command : pageCommands(wizard))
            EXPECT_EQ(command->isEnabled(), command != wizard.cmdRemove) << command->objectName().toStdString();
        EXPECT_TRUE(wizard.lvwFiles->header()->sectionsClickable());
        EXPECT_TRUE(wizard.ctlWizard->BackEnabled());
        EXPECT_TRUE(wizard.ctlWizard->NextEnabled());
        EXPECT_TRUE(wizard.ctlWizard->CancelEnabled());

        // Title and artist: a second search clears the tree first.
        run.answerer().answer(services::vbYes);
        wizard.cmdSearchForMatches_Click(0);
        // Carts 05 and 12 fit the title too, but their artists are DJ and Band, so cart 03 with
        // Choir is the one left.
        EXPECT_EQ(treeLines(wizard.treeMatches[0]), (QStringList{"Jingle Bells-Choir", "  03 : Jingle Bells,Choir"}));
    });
    EXPECT_EQ(run.messages(), (QStringList{kModeQuestion, kModeQuestion}));
}

TEST(ImportCartMatching, TheButtonStopsTheWalkAtItsNextYield)
{
    MatchingRun run;
    ASSERT_TRUE(run.ok);
    ASSERT_TRUE(makeCarts(run));
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        addRows(run, wizard);
        QObject::connect(wizard.progScanForMatch[0], &QProgressBar::valueChanged, [&](int value) {
            // At 33 percent carts 03, 05 and 12 have been compared and their nodes stay. Cart 20
            // has not, so neither "Weather" nor "Morning Show" gets a node.
            if (value == 33) // cart 20, before it is compared
                wizard.cmdSearchForMatches->click();
        });
        run.answerer().answer(services::vbNo);
        wizard.cmdSearchForMatches_Click(0);
        EXPECT_EQ(treeLines(wizard.treeMatches[0]),
                  (QStringList{"Jingle Bells-Choir", "  03 : Jingle Bells,Choir", "  05 : jingle bells remix,DJ",
                               "  12 : Jingle Bellz,Band"}));
        // A stopped walk ends like a full one: the button, its tip, the bar and Cancel all come
        // back.
        EXPECT_TRUE(wizard.cmdSearchForMatches->isEnabled());
        EXPECT_EQ(wizard.cmdSearchForMatches->toolTip(), kSearchTip);
        EXPECT_TRUE(wizard.progScanForMatch[0]->isHidden());
        EXPECT_TRUE(wizard.ctlWizard->CancelEnabled());
    });
}

TEST(ImportCartMatching, ClosingTheWizardDuringAWalkLeavesTheWindowAsItIs)
{
    MatchingRun run;
    ASSERT_TRUE(run.ok);
    ASSERT_TRUE(makeCarts(run));
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        addRows(run, wizard);
        QObject::connect(wizard.progScanForMatch[0], &QProgressBar::valueChanged, [&](int value) {
            // The close request arrives inside the walk, at cart 10. Its Yes is queued only here,
            // after the mode question has used up the No queued below.
            if (value == 17) {
                run.answerer().answer(services::vbYes);
                wizard.ctlWizard_CancelClicked(); // what the close box and Escape do
            }
        });
        run.answerer().answer(services::vbNo);
        wizard.cmdSearchForMatches_Click(0);
        EXPECT_TRUE(wizard.bClosing);
        EXPECT_FALSE(wizard.bSearchingForMatches);
        // Both flags must be cleared although the page is not restored, since the walk itself has
        // ended.
        EXPECT_FALSE(wizard.bMatchWalkRunning);
        // The end steps were skipped.
        EXPECT_FALSE(wizard.progScanForMatch[0]->isHidden());
        EXPECT_EQ(wizard.cmdSearchForMatches->toolTip(), "Stop Searching");
        // Carts 03 and 05 came before the close, which makes one row node and two cart nodes.
        EXPECT_EQ(treeLines(wizard.treeMatches[0]).size(), 3);
    });
    EXPECT_EQ(run.messages().last(), "Are you sure you want to close the Import Audio Wizard?");
}

TEST(ImportCartMatching, TheCDTracksPageSearchesItsTickedTracks)
{
    MatchingRun run;
    ASSERT_TRUE(run.ok);
    ASSERT_TRUE(makeCarts(run));
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        // Asserted because the next line uses the pointer.
        ASSERT_NE(wizard.cmdCDSearchForMatches, nullptr);
        EXPECT_EQ(wizard.cmdCDSearchForMatches->toolTip(), "Search for matching items on the Vedovidav");
        EXPECT_TRUE(wizard.treeMatches[1]->isHidden());
        EXPECT_TRUE(wizard.progScanForMatch[1]->isHidden());
        // A file row is not searched when the source is a CD.
        run.row(wizard, "a", "Traffic");
        // The row starts with the title "x", which is then overwritten, so what is searched are
        // the texts set here. The tick is needed because unticked rows are not compared.
        const auto track = [&](const char *key, const char *title, const char *artist) {
            QTreeWidgetItem *row = wizard.tracks.AddRow(QString::fromLatin1(key), QStringLiteral("Title=x"));
            wizard.tracks.setSubItem(row, "TITLE", QString::fromLatin1(title));
            wizard.tracks.setSubItem(row, "ARTIST", QString::fromLatin1(artist));
            desk::importwizard::KeyedList::setTicked(row, true);
        };
        track("t01", "Jingle Bells", "Band");
        track("t02", "Silent Night", "Choir");
        // Selecting the CD as source makes the search take its rows from the tracks instead of the
        // files.
        wizard.optRipCD->setChecked(true);
        run.answerer().answer(services::vbYes);
        wizard.cmdCDSearchForMatches->click();
        // "Jingle Bells" by Band fits cart 12 by sound, while carts 03 and 05 have other artists.
        // "Silent Night" shares its artist with cart 03, but without a fitting title that is not
        // enough in this mode.
        EXPECT_EQ(treeLines(wizard.treeMatches[1]), (QStringList{"Jingle Bells-Band", "  12 : Jingle Bellz,Band"}));
        EXPECT_TRUE(wizard.progScanForMatch[1]->isHidden());
        EXPECT_EQ(wizard.cmdCDSearchForMatches->toolTip(), kSearchTip);
        // The results went to the tree of the CD page alone; the file page's tree was never shown.
        EXPECT_TRUE(wizard.treeMatches[0]->isHidden());
    });
}

} // namespace
