// The track page's titles from the stored disc titles by the page's
// separators, order and forced texts, and its ticking, counting and sorting.
#include "CdRun.h"

#include "utility/UtilityObjects.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using importwizardtest::CdRun;

// The cases share one row, CD1, so every round first writes the stored title and presets TITLE to
// "Before" and ARTIST to "Kept"; without the presets a value left by the previous case could pass
// for a result. DESC is not preset: a case that expects no description after one that set "Live"
// or "Hit" also shows that the old text is cleared.
TEST(CdScan, TitlesFollowTheSeparatorsOrderAndForcedTexts)
{
    struct Case {
        const char *stored;
        int order; // 0 Normal, 1 Reversed
        const char *separator1, *separator2;
        const char *forcedTitle; // nullptr: not forced
        const char *title, *artist, *description;
    };
    // With separator "-", "The Band - Song - Live" splits into artist, title and description,
    // trimmed of blanks; order 1 swaps the first two. "{SPACE}" in the second box splits at
    // blanks, so "Some Band Hit" gives Some, Band and Hit. Underscores and quotes are dropped from
    // split parts, but a forced title keeps them and leaves the artist as split.
    const Case cases[] = {
        {"The Band - Song", 0, "-", "_", nullptr, "Song", "The Band", ""},
        {"The Band - Song", 1, "-", "_", nullptr, "The Band", "Song", ""},
        {"The Band - Song - Live", 0, "-", "_", nullptr, "Song", "The Band", "Live"},
        // No separator in the title: the artist stays empty.
        {"Track 1", 0, "-", "_", nullptr, "Track 1", "", ""},
        {"Some Band Hit", 0, "", "{SPACE}", nullptr, "Band", "Some", "Hit"},
        {"Under_score-\"Quoted\"", 0, "-", "", nullptr, "Quoted", "Underscore", ""},
        {"The Band - Song", 0, "-", "_", "My_\"Title\"", "My_\"Title\"", "The Band", ""},
        // Nothing to show keeps what the row had.
        {"", 0, "-", "_", nullptr, "Before", "Kept", ""},
    };
    CdRun run;
    ASSERT_TRUE(run.ok);
    run.display(1, {}, {}, [&](desk::frmImportAudio &wizard) {
        QTreeWidgetItem *row = wizard.tracks.Row("CD1");
        ASSERT_TRUE(row);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.stored);
            row->setText(0, ql::globalUtility().AppendPair(QString(), "Title", c.stored));
            wizard.tracks.setSubItem(row, "TITLE", "Before");
            wizard.tracks.setSubItem(row, "ARTIST", "Kept");
            wizard.comboCDTitleOrder->setCurrentIndex(c.order);
            wizard.comboCdTitleSeparator[0]->setCurrentText(c.separator1);
            wizard.comboCdTitleSeparator[1]->setCurrentText(c.separator2);
            wizard.comboCDTitle->setCurrentText(c.forcedTitle ? c.forcedTitle : "");
            wizard.chkCDTitle->setChecked(c.forcedTitle != nullptr);
            wizard.InterpretCDTitles();
            EXPECT_EQ(wizard.tracks.SubItem(row, "TITLE"), c.title);
            EXPECT_EQ(wizard.tracks.SubItem(row, "ARTIST"), c.artist);
            EXPECT_EQ(wizard.tracks.SubItem(row, "DESC"), c.description);
            EXPECT_EQ(wizard.tracks.SubItem(row, "CONTENTTYPE"), wizard.comboCDContentType->currentText());
        }
        // A running lookup holds the titles back.
        wizard.cmdCDQueryCDDB->setProperty("Tag", "1");
        // The last case left "Before" in the row, so finding it again shows that the call changed
        // nothing; interpreted, this text would have given "Title".
        row->setText(0, ql::globalUtility().AppendPair(QString(), "Title", "Other - Title"));
        wizard.InterpretCDTitles();
        EXPECT_EQ(wizard.tracks.SubItem(row, "TITLE"), "Before");
    });
}

TEST(CdScan, SelectButtonsCountAndColumnsSort)
{
    CdRun run;
    ASSERT_TRUE(run.ok);
    run.display(1, {}, {}, [&](desk::frmImportAudio &wizard) {
        // Starting from nothing ticked gives a known count of 0, at which the window title carries
        // no item count.
        wizard.cmdCDDeselectAll->click();
        EXPECT_EQ(wizard.lCheckedCount, 0);
        EXPECT_EQ(wizard.windowTitle(), "Import Audio");
        wizard.cmdCDSelectAll->click();
        // The data track cannot be ticked.
        EXPECT_EQ(wizard.lCheckedCount, 2);
        EXPECT_EQ(wizard.windowTitle(), "Import Audio - 2 items");

        // Reads the top row afresh at each call, so it reflects the latest sort.
        const auto first = [&] { return wizard.lvwCDTracks->topLevelItem(0)->text(wizard.tracks.ColumnIndex("TRACK")); };
        const int title = wizard.tracks.ColumnIndex("TITLE"), length = wizard.tracks.ColumnIndex("LENGTH");
        wizard.lvwCDTracks_ColumnClick(title);
        EXPECT_EQ(first(), "01");
        // A second click on the same column reverses the direction, which brings track 03 to the
        // top.
        wizard.lvwCDTracks_ColumnClick(title);
        EXPECT_EQ(first(), "03");
        // A new column keeps the direction: the longest track first.
        wizard.lvwCDTracks_ColumnClick(length);
        EXPECT_EQ(first(), "02");
        // Cut ids are sorted by the separate CUTIDSORT column, so the tree's sort column differs
        // from the one clicked.
        wizard.lvwCDTracks_ColumnClick(wizard.tracks.ColumnIndex("CUTID"));
        EXPECT_EQ(wizard.lvwCDTracks->sortColumn(), wizard.tracks.ColumnIndex("CUTIDSORT"));
    });
}

} // namespace
