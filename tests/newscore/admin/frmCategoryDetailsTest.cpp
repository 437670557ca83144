// The category details dialog, shown modally and driven once it is up.

#include "newscore/admin/frmCategoryDetails.h"

#include "TestEnvironment.h"
#include "WindowDriver.h"

#include "widgets/controls/uComboImageBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using directory::DirectoryTree;
using newscore::admin::frmCategoryDetails;

// Runs the category details dialog modally on a small entry and checks what is written back to it.
// An action is queued for the moment the window is up, then DisplayCategory is called; it returns
// only when the dialog ends, so the action must end it by OK, Cancel, Escape or the close box.
// Most checks sit in a table that pairs a starting entry and an action with the expected fields
// and messages. Refusals appear as message boxes, which the scripted answerer collects.
DirectoryTree::Ptr entry(int32_t killHours, int32_t userLong, const QString &icon = QStringLiteral("CD"))
{
    DirectoryTree::Ptr e = DirectoryTree::create(101, QStringLiteral("Local Stories 1"));
    e->setBackColour(0x00FF00);
    e->setForeColour(0x0000FF);
    e->setKillHours(killHours);
    e->setUserLong(userLong);
    e->setIconReference(icon);
    e->setEndHours(7);
    return e;
}

// Shows the dialog for the entry, runs `act` on it once it is up (which
// must end it), and answers DisplayCategory's result.
bool runDialog(const DirectoryTree::Ptr &e, bool destinationMode, std::function<void(frmCategoryDetails *)> act)
{
    testwindows::whenShown<frmCategoryDetails>(std::move(act));
    frmCategoryDetails dialog;
    return dialog.DisplayCategory(e, nullptr, destinationMode);
}

// Delivers the close event directly, so the dialog's own close handling has run by the time this
// returns.
void pressClose(QWidget *window)
{
    QCloseEvent close;
    QCoreApplication::sendEvent(window, &close);
}

// The cases fill this by position: the starting values, the action, then what is expected. Kill
// hours and UserLong are neighbouring integers in both halves, so swapped values would still
// compile.
struct DetailsCase {
    const char *name;
    int32_t killHours;
    int32_t userLong;
    bool destinationMode;
    std::function<void(frmCategoryDetails *)> act;
    bool result;
    QString description;
    int32_t storedKillHours;
    int32_t storedUserLong;
    QString storedIcon;
    QStringList messages;
};

// Where the dialog is cancelled, the stored values repeat the starting ones, which is how a case
// proves that the entry was left alone.
TEST(frmCategoryDetailsTest, ShowsAndStoresEachFieldAsTheCaseSays)
{
    const QString name = QStringLiteral("Local Stories 1");
    const QString noName = QStringLiteral("You must enter a name for this Category.");
    const auto ok = [](frmCategoryDetails *d) { d->cmdOK->click(); };
    const std::vector<DetailsCase> cases{
        {"kill hours 0 open unticked with 240 offered, ticking then OK stores 240",
         0,
         0,
         false,
         [](frmCategoryDetails *d) {
             // The 240 is only an offer: the field is disabled while the box is unticked, and OK
             // then stores 0.
             EXPECT_FALSE(d->chkKill->isChecked());
             EXPECT_EQ(d->txtKillHours->text(), "240");
             EXPECT_FALSE(d->txtKillHours->isEnabled());
             // click() fires the clicked signal as a person's press would; setChecked() would not.
             d->chkKill->click();
             EXPECT_TRUE(d->txtKillHours->isEnabled());
             d->cmdOK->click();
         },
         true,
         name,
         240,
         0,
         "CD",
         {}},
        {"48 hours open ticked; unticking then OK stores 0",
         48,
         1,
         false,
         [](frmCategoryDetails *d) {
             EXPECT_TRUE(d->chkKill->isChecked());
             EXPECT_EQ(d->txtKillHours->text(), "48");
             // Outside destination mode, UserLong 1 opens as a ticked sort-by-title box.
             EXPECT_TRUE(d->chkSortByTitle->isChecked());
             d->chkKill->click();
             d->chkSortByTitle->click();
             d->cmdOK->click();
         },
         true,
         name,
         0,
         0,
         "CD",
         {}},
        {"a name of spaces is refused; cancel then leaves the entry",
         0,
         0,
         false,
         [](frmCategoryDetails *d) {
             d->txtName->setText(QStringLiteral("   "));
             d->cmdOK->click();
             // A refusal keeps the dialog up, so the action still has to end it.
             EXPECT_TRUE(d->isVisible());
             d->cmdCancel->click();
         },
         false,
         name,
         0,
         0,
         "CD",
         {noName}},
        {"a name with spaces around it is stored with them",
         0,
         0,
         false,
         [](frmCategoryDetails *d) {
             // Spaces count against a name only when there is nothing else in it; they are not
             // trimmed from what is stored.
             d->txtName->setText(QStringLiteral("  Sport  "));
             d->cmdOK->click();
         },
         true,
         "  Sport  ",
         0,
         0,
         "CD",
         {}},
        {"a name longer than the column is cut to it",
         0,
         0,
         false,
         [](frmCategoryDetails *d) {
             // 300 characters go in and 254 are stored, without a message.
             d->txtName->setText(QString(300, QLatin1Char('x')));
             d->cmdOK->click();
         },
         true,
         QString(254, QLatin1Char('x')),
         0,
         0,
         "CD",
         {}},
        {"auto-delete ticked with no hours is refused",
         0,
         0,
         false,
         [](frmCategoryDetails *d) {
             d->chkKill->click();
             // Ticking leaves the offered 240 in the field, so it has to be emptied to reach the
             // refusal.
             d->txtKillHours->clear();
             d->cmdOK->click();
             EXPECT_TRUE(d->isVisible());
             // Typed key by key, because setText() would bypass the field's input check. Of the
             // four keys, "x" and "-" are dropped and 12 remains.
             QTest::keyClicks(d->txtKillHours, QStringLiteral("1x-2"));
             EXPECT_EQ(d->txtKillHours->text(), "12"); // only digits are typed
             d->cmdOK->click();
         },
         true,
         name,
         12,
         0,
         "CD",
         {"You must enter the number of hours after which stories in this category should be deleted."}},
        {"(None) stores an empty icon",
         0,
         0,
         false,
         [](frmCategoryDetails *d) {
             EXPECT_EQ(d->comboIcons->currentText(), "CD");
             // The first item is "(None)", which is stored as an empty key and not as its caption.
             d->comboIcons->setCurrentIndex(0);
             EXPECT_EQ(d->comboIcons->currentText(), "(None)");
             d->cmdOK->click();
         },
         true,
         name,
         0,
         0,
         "",
         {}},
        {"destination mode hides the category options, keeps kill hours, maps its box to UserLong",
         48,
         0,
         true,
         [](frmCategoryDetails *d) {
             // Checked while the dialog is up, since a child of a hidden window is never visible.
             // The 48 hours must survive OK although their options are hidden.
             EXPECT_FALSE(d->picNormalOptions->isVisible());
             EXPECT_TRUE(d->picDestinationOptions->isVisible());
             EXPECT_FALSE(d->chkDestinationDefault->isChecked());
             d->chkDestinationDefault->click();
             d->cmdOK->click();
         },
         true,
         name,
         48,
         1,
         "CD",
         {}},
        {"destination mode with the box unticked stores 0",
         0,
         5,
         true,
         [](frmCategoryDetails *d) {
             // UserLong 5 opens the box ticked just as 1 would, and unticking it stores 0.
             EXPECT_TRUE(d->chkDestinationDefault->isChecked());
             d->chkDestinationDefault->click();
             d->txtName->setText(QStringLiteral(" "));
             // This first OK is refused and gives the one expected message; the second, with
             // "Web", ends the dialog.
             d->cmdOK->click(); // the name is checked in this mode too
             d->txtName->setText(QStringLiteral("Web"));
             d->cmdOK->click();
         },
         true,
         "Web",
         0,
         0,
         "CD",
         {noName}},
        {"the close box returns false and leaves the entry",
         48,
         1,
         false,
         [](frmCategoryDetails *d) {
             // Edits stay in the controls until OK, so closing now must leave both the name and
             // the 48 hours as they were.
             d->txtName->setText(QStringLiteral("Changed"));
             d->chkKill->click();
             pressClose(d);
         },
         false,
         name,
         48,
         1,
         "CD",
         {}},
        {"Escape is Cancel",
         48,
         1,
         false,
         [](frmCategoryDetails *d) {
             d->txtName->setText(QStringLiteral("Changed"));
             QTest::keyClick(d, Qt::Key_Escape);
         },
         false,
         name,
         48,
         1,
         "CD",
         {}},
    };
    for (const DetailsCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Renewed for each case, so the messages compared below are its own.
        services::ScriptedInteraction &answerer = testsupport::freshAnswerer();
        const DirectoryTree::Ptr e = entry(c.killHours, c.userLong);
        EXPECT_EQ(runDialog(e, c.destinationMode, c.act), c.result);
        EXPECT_EQ(e->Description(), c.description);
        EXPECT_EQ(e->KillHours(), c.storedKillHours);
        EXPECT_EQ(e->UserLong(), c.storedUserLong);
        EXPECT_EQ(e->IconReference(), c.storedIcon);
        // No case edits these three, so OK must carry them through. Their values are not 0, so a
        // field that was reset would show.
        EXPECT_EQ(e->ForeColour(), 0x0000FF);
        EXPECT_EQ(e->EndHours(), 7);
        EXPECT_EQ(e->ItemNumber(), 101);
        QStringList messages;
        for (const services::ShownInteraction &shown : answerer.shown(QStringLiteral("msgbox"))) {
            messages << shown.prompt;
            EXPECT_EQ(shown.style & services::vbExclamation, services::vbExclamation);
        }
        EXPECT_EQ(messages, c.messages);
    }
}

TEST(frmCategoryDetailsTest, AnUnknownIconKeyIsKeptUnlessNoneIsChosen)
{
    const DirectoryTree::Ptr e = entry(0, 0, QStringLiteral("OldIcon"));
    EXPECT_TRUE(runDialog(e, false, [](frmCategoryDetails *d) {
        EXPECT_EQ(d->comboIcons->currentText(), "OldIcon");
        EXPECT_EQ(d->comboIcons->count(), 13); // (None), the eleven icons and the entry's own key
        d->cmdOK->click();
    }));
    EXPECT_EQ(e->IconReference(), "OldIcon");
    // The same entry again, still holding "OldIcon" from the first run, so this also shows that
    // "(None)" can clear a key outside the stock.
    EXPECT_TRUE(runDialog(e, false, [](frmCategoryDetails *d) {
        d->comboIcons->setCurrentIndex(0);
        d->cmdOK->click();
    }));
    EXPECT_EQ(e->IconReference(), "");
}

// Both answers are queued up front and used in order, one for each press of the colour button.
TEST(frmCategoryDetailsTest, TheColourComesFromTheChooserAndACancelKeepsIt)
{
    services::ScriptedInteraction &answerer = testsupport::freshAnswerer();
    answerer.answer(QVariant()); // the first choice is cancelled
    answerer.answer(QColor(0x12, 0x34, 0x56));
    const DirectoryTree::Ptr e = entry(0, 0);
    EXPECT_TRUE(runDialog(e, false, [](frmCategoryDetails *d) {
        d->cmdColour->click();
        // The cancelled choice leaves the swatch at the entry's own colour.
        EXPECT_EQ(d->SwatchColour(), 0x00FF00);
        d->cmdColour->click();
        d->cmdOK->click();
    }));
    // Red is in the lowest byte: red 0x12, green 0x34 and blue 0x56 are stored as 0x563412.
    EXPECT_EQ(e->BackColour(), 0x563412);
    // The cancelled chooser counts too, and the first one opened on the entry's colour, 0x00FF00,
    // which is pure green.
    ASSERT_EQ(answerer.shown(QStringLiteral("colour")).size(), 2);
    EXPECT_EQ(answerer.shown(QStringLiteral("colour")).first().offered.value<QColor>(), QColor(0, 255, 0));
}

// No action is queued here, so a dialog that did open would wait with nothing to end it.
TEST(frmCategoryDetailsTest, NoEntryShowsNothing)
{
    frmCategoryDetails dialog;
    EXPECT_FALSE(dialog.DisplayCategory(nullptr, nullptr, false));
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
