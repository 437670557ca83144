// The string list dialog: loading, adding, removing and the joined result.

#include "newscore/admin/frmListStrings.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using newscore::admin::frmListStrings;

// The texts are read as displayed, with the quotation marks the dialog puts round each entry: fire
// comes back as "fire" including the marks.
QStringList rows(const frmListStrings &dialog)
{
    QStringList shown;
    for (int i = 0; i < dialog.listStrings->count(); ++i)
        shown << dialog.listStrings->item(i)->text();
    return shown;
}

// The entry goes through the text box and the button, as a user's would. click() does nothing on a
// disabled button, so a refused text simply leaves the list as it was.
void add(frmListStrings &dialog, const QString &text)
{
    dialog.txtString->setText(text);
    dialog.cmdAdd->click();
}

// rows holds what is displayed, with quotation marks, while returned holds the joined text without
// them.
struct ListCase {
    const char *name;
    QString list;
    QString separator;
    std::function<void(frmListStrings &)> act;
    QStringList rows;
    QString returned; // after OK
};

TEST(frmListStringsTest, LoadsEditsAndJoinsTheListAsTheCaseSays)
{
    // Without a separator nothing is loaded, and OK then gives an empty text, not the list passed
    // in. An empty entry between two separators does count, so fire||flood makes three rows and is
    // joined to the same text again.
    const std::vector<ListCase> cases{
        {"an empty text loads nothing", "", "|", {}, {}, ""},
        {"an empty separator loads nothing", "fire|flood", "", {}, {}, ""},
        {"empty entries are kept", "fire||flood", "|", {}, {"\"fire\"", "\"\"", "\"flood\""}, "fire||flood"},
        {"a duplicate in another case is ignored and stays typed",
         "pan|Pan",
         "|",
         [](frmListStrings &d) {
             // Loading accepted pan and Pan side by side; only adding compares with the entries
             // there, ignoring case. The refused word stays in the box.
             add(d, QStringLiteral("PAN"));
             EXPECT_EQ(d.txtString->text(), "PAN");
         },
         {"\"pan\"", "\"Pan\""},
         "pan|Pan"},
        {"spaces around a word are kept",
         "",
         "|",
         [](frmListStrings &d) { add(d, QStringLiteral("  fire ")); },
         {"\"  fire \""},
         "  fire "},
        {"spaces alone are not added",
         "fire",
         "|",
         [](frmListStrings &d) { add(d, QStringLiteral("   ")); },
         {"\"fire\""},
         "fire"},
        {"a separator typed into an entry stays in it",
         "storm",
         "|",
         [](frmListStrings &d) { add(d, QStringLiteral("gale|wind")); },
         {"\"storm\"", "\"gale|wind\""},
         "storm|gale|wind"},
        {"a quote cannot be typed",
         "",
         "|",
         [](frmListStrings &d) {
             // The text is sent as key presses because the rule is about typing: a, a quotation
             // mark and b leave ab in the box.
             QTest::keyClicks(d.txtString, QStringLiteral("a\"b"));
             d.cmdAdd->click();
         },
         {"\"ab\""},
         "ab"},
        {"removing the last of three selects the new last",
         "a|b|c",
         "|",
         [](frmListStrings &d) {
             // Selecting a row copies its entry into the box without the displayed quotation
             // marks.
             d.listStrings->setCurrentRow(2);
             EXPECT_EQ(d.txtString->text(), "c");
             EXPECT_TRUE(d.cmdRemove->isEnabled());
             d.cmdRemove->click();
             // Row 2 is gone, so the last row is now 1. Qt keeps the current row and the selection
             // apart, so both are checked.
             EXPECT_EQ(d.listStrings->currentRow(), 1);
             EXPECT_TRUE(d.listStrings->currentItem()->isSelected());
             EXPECT_TRUE(d.cmdRemove->isEnabled());
         },
         {"\"a\"", "\"b\""},
         "a|b"},
        {"removing the only one leaves nothing selected",
         "a",
         "|",
         [](frmListStrings &d) {
             d.listStrings->setCurrentRow(0);
             d.cmdRemove->click();
             EXPECT_EQ(d.listStrings->selectedItems().size(), 0);
             EXPECT_FALSE(d.cmdRemove->isEnabled());
         },
         {},
         ""},
    };
    for (const ListCase &c : cases) {
        SCOPED_TRACE(c.name);
        frmListStrings dialog;
        dialog.LoadList(c.list, c.separator);
        // Loading selects nothing, so there is nothing to remove yet.
        EXPECT_FALSE(dialog.cmdRemove->isEnabled());
        if (c.act)
            c.act(dialog);
        EXPECT_EQ(rows(dialog), c.rows);
        dialog.cmdOK_Click();
        EXPECT_FALSE(dialog.Cancelled);
        EXPECT_EQ(dialog.ReturnStringList, c.returned);
    }
}

// Entries are joined without any escaping: storm and gale|wind become storm|gale|wind, which
// splits into three when loaded again.
TEST(frmListStringsTest, ASavedEntryWithTheSeparatorComesBackAsTwo)
{
    frmListStrings dialog;
    dialog.LoadList(QStringLiteral("storm"), QStringLiteral("|"));
    add(dialog, QStringLiteral("gale|wind"));
    dialog.cmdOK_Click();
    frmListStrings reloaded;
    reloaded.LoadList(dialog.ReturnStringList, QStringLiteral("|"));
    EXPECT_EQ(rows(reloaded), (QStringList{"\"storm\"", "\"gale\"", "\"wind\""}));
}

TEST(frmListStringsTest, AddIsTheDefaultButtonOnlyWhileThereIsSomethingToAdd)
{
    frmListStrings dialog;
    dialog.LoadList(QString(), QStringLiteral("|"));
    EXPECT_FALSE(dialog.cmdAdd->isEnabled());
    EXPECT_TRUE(dialog.cmdOK->isDefault());
    // setText counts as a change of the text here, so the button states do not depend on real
    // typing.
    dialog.txtString->setText(QStringLiteral("fire"));
    EXPECT_TRUE(dialog.cmdAdd->isEnabled());
    EXPECT_TRUE(dialog.cmdAdd->isDefault());
    EXPECT_FALSE(dialog.cmdOK->isDefault());
    // Adding empties the box, which disables Add and makes OK the default again, so a second Enter
    // would confirm the dialog.
    dialog.cmdAdd->click();
    EXPECT_EQ(dialog.txtString->text(), "");
    EXPECT_FALSE(dialog.cmdAdd->isEnabled());
    EXPECT_TRUE(dialog.cmdOK->isDefault());
}

TEST(frmListStringsTest, CancelEscapeAndTheCloseBoxReturnNothing)
{
    const std::vector<std::function<void(frmListStrings &)>> ways{
        [](frmListStrings &d) { d.cmdCancel->click(); },
        [](frmListStrings &d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](frmListStrings &d) {
            // The close event is sent straight to the dialog, standing in for the window's close
            // box.
            QCloseEvent close;
            QCoreApplication::sendEvent(&d, &close);
        },
    };
    for (size_t i = 0; i < ways.size(); ++i) {
        SCOPED_TRACE(i);
        frmListStrings dialog;
        dialog.LoadList(QStringLiteral("a|b"), QStringLiteral("|"));
        // The dialog has to be visible first, or the check that it is hidden afterwards would
        // prove nothing.
        dialog.show();
        ways[i](dialog);
        // An empty result alone does not mean Cancel, since confirming an empty list returns the
        // same text. Cancelled tells the two apart.
        EXPECT_TRUE(dialog.Cancelled);
        EXPECT_EQ(dialog.ReturnStringList, "");
        EXPECT_FALSE(dialog.isVisible());
    }
}

} // namespace
