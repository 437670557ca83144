// The bulletin control's properties, layout, creation and held bulletin, and
// its list commands, popup and toolbar.

#include "BulletinTestSupport.h"

#include "newscore/controls/PropertyBag.h"
#include "newscore/controls/bulletin/BulletinLayout.h"

#include "services/Clock.h"
#include "vb/Twips.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

using namespace bulletintest;
using newscore::PropertyBag;
using newscore::uBulletin;

namespace {

// Installs a clock standing at a local moment for the life of the object.
struct ClockAt {
    // The clock that was in use before, put back by the destructor so that the next test does not
    // run at the fake moment.
    std::shared_ptr<services::Clock> previous;
    // installClock hands back the clock it replaces. The fake clock's zone is UTC, so the local
    // time equals the moment passed in, whatever zone the machine is set to.
    explicit ClockAt(const QDateTime &utc)
        : previous(services::installClock(std::make_shared<services::FakeClock>(utc, QTimeZone::utc())))
    {
        // The expected title is built with QLocale(), so the default locale decides its month
        // name: 5 March 2024 must read 05 Mar 2024 on any machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    ~ClockAt() { services::installClock(previous); }
};

// Base is the palette colour an item view paints behind its rows, so this tells the list's colour
// without drawing it.
QColor listBackground(const uBulletin &control)
{
    return control.lvwItems->palette().color(QPalette::Base);
}

} // namespace

TEST(uBulletinTest, AnEmptyBagGivesTheDefaultsAndAllThreeAreWrittenBackInOrder)
{
    uBulletin control;
    // Attached after construction, so it counts only the changes that ReadProperties reports.
    QSignalSpy changed(&control, &uBulletin::PropertyChanged);
    // The bag holds none of the names, so each property takes its default, and each is reported
    // even where the value stays the same.
    control.ReadProperties(PropertyBag());
    EXPECT_FALSE(control.EditorMode());
    EXPECT_TRUE(control.ShowHeader());
    EXPECT_FALSE(control.ShowButtons());
    QStringList order;
    for (const auto &args : changed)
        order << args.at(0).toString();
    EXPECT_EQ(order, QStringList({"EditorMode", "ShowHeader", "ShowButtons"}));

    PropertyBag bag;
    control.WriteProperties(bag);
    EXPECT_EQ(bag.Names().size(), 3) << "written although each equals its default";
    EXPECT_EQ(bag.ReadProperty("EditorMode"), QVariant(false));
    EXPECT_EQ(bag.ReadProperty("ShowHeader"), QVariant(true));
    EXPECT_EQ(bag.ReadProperty("ShowButtons"), QVariant(false));
}

// One combination of the two bars, with the list top and title left it must lead to. The layout is
// worked out in twips, 1440 to the inch.
struct LayoutCase {
    bool showHeader, showButtons;
    double listTop, titleLeft;
};

class BulletinLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(BulletinLayoutTest, ListTopAndTitleLeftFollowTheBars)
{
    const LayoutCase c = GetParam();
    newscore::BulletinLayoutInput in;
    in.width = 6000;
    in.height = 4000;
    in.showHeader = c.showHeader;
    in.showButtons = c.showButtons;
    in.toolbarHeight = 420;
    in.titleBarHeight = 390;
    // The title's left edge expected beside the buttons is the whole number 45, not this 45.6.
    in.captionLeft = 45.6;
    in.lengthBarHeight = 300;
    in.otherColumnsWidth = 1700;
    const newscore::BulletinLayout out = newscore::layOutBulletin(in);
    EXPECT_EQ(out.listTop, c.listTop);
    EXPECT_EQ(out.titleLeft, c.titleLeft);
    // 5970 without the buttons and 5925 with them.
    EXPECT_EQ(out.titleWidth, 6000 - 30 - (c.showButtons ? 45 : 0));
    // The length bar stands at the bottom: 4000 - 300.
    EXPECT_EQ(out.lengthBarTop, 3700);
    // The list fills the space down to the length bar, less 30. With the header alone that is 3700
    // - 30 - 390 = 3280; with both bars the top is 870 and 2800 remain.
    EXPECT_EQ(out.listHeight, 3700 - 30 - c.listTop);
    // The title column takes the width the other columns leave, 3925 here, whichever bars are
    // shown.
    EXPECT_EQ(out.titleColumnWidth, 6000 - 90 - 285 - 1700);
}

// The list top is the sum of the shown bars: 390 for the header, 420 + 60 for the buttons, 870 for
// both and 0 for neither.
INSTANTIATE_TEST_SUITE_P(Bars, BulletinLayoutTest,
                         ::testing::Values(LayoutCase{true, false, 390, 30}, LayoutCase{false, false, 0, 30},
                                           LayoutCase{true, true, 420 + 60 + 390, 45},
                                           LayoutCase{false, true, 420 + 60, 45}));

TEST(uBulletinTest, ANarrowControlKeepsTheTitleColumnAtItsNarrowest)
{
    // The other columns alone are wider than the control, so the remainder would be negative and
    // the lower limit of 300 applies.
    newscore::BulletinLayoutInput in;
    in.width = 1200;
    in.otherColumnsWidth = 1700;
    EXPECT_EQ(newscore::layOutBulletin(in).titleColumnWidth, 300);

    uBulletin control;
    control.InitProperties();
    // A hidden widget gets its resize event only once it is shown, so the control is shown before
    // the sizes are tried.
    control.show();
    control.resize(80, 200);
    // The limit is in twips and the header counts pixels: at 96 dpi, 300 twips are 20 pixels.
    EXPECT_EQ(control.lvwItems->header()->sectionSize(0), ql::twipsToPixels(300, control.logicalDpiX()));
    control.resize(600, 200);
    EXPECT_GT(control.lvwItems->header()->sectionSize(0), 300);
    // 850 twips is half of the 1700 given above as the width of the other columns.
    EXPECT_EQ(control.lvwItems->header()->sectionSize(1), ql::twipsToPixels(850, control.logicalDpiX()));
}

TEST(uBulletinTest, TheShownBarsPlaceTheListBelowThem)
{
    uBulletin control;
    control.InitProperties();
    control.resize(500, 300);
    // The positions are compared with each other and not with numbers, since the height of a bar
    // depends on style and font.
    const int withHeader = control.lvwItems->y();
    EXPECT_GT(withHeader, 0);
    control.setShowButtons(true);
    EXPECT_GT(control.lvwItems->y(), withHeader);
    // isHidden() looks at the bar's own state. isVisible() would be false in any case, as the
    // control itself is not shown in this test.
    EXPECT_FALSE(control.toolButtons->isHidden());
    control.setShowHeader(false);
    control.setShowButtons(false);
    EXPECT_EQ(control.lvwItems->y(), 0);
    EXPECT_TRUE(control.toolTitle->isHidden());
}

struct CreationCase {
    QTime utc;
    // Days to add to 5 March 2024; 1 where the rounding passes midnight.
    int dayOffset;
    const char *proposed;
};

class uBulletinCreationTest : public ::testing::TestWithParam<CreationCase> {};

TEST_P(uBulletinCreationTest, TheBoxProposesTheHeldBulletinsTitle)
{
    const CreationCase c = GetParam();
    // Installed before the control is made, because the constructor already proposes the title
    // from the current time.
    ClockAt clock(QDateTime(QDate(2024, 3, 5), c.utc, QTimeZone::utc()));
    uBulletin control;
    const QString expected = QLocale().toString(QDate(2024, 3, 5).addDays(c.dayOffset), "dd MMM yyyy") + ", " +
                             QString::fromLatin1(c.proposed);
    EXPECT_EQ(control.comboTitle->currentText(), expected);
    EXPECT_EQ(control.Bulletin()->Title(), expected);
    EXPECT_EQ(control.lblBulletinLength->text(), "00:00:00");
    // The number is random, so only its range, 1 to 1000000, can be checked.
    EXPECT_GE(control.RandomBaseReference(), 1);
    EXPECT_LE(control.RandomBaseReference(), 1000000);
}

// The time goes up to the next quarter hour, and an exact quarter stays: 10:15:00 gives 10:15, one
// second more gives 10:30. 10:45:01 carries into the next hour, and 23:50 becomes 00:00 of the
// following day.
INSTANTIATE_TEST_SUITE_P(Moments, uBulletinCreationTest,
                         ::testing::Values(CreationCase{QTime(10, 15, 0), 0, "10:15"},
                                           CreationCase{QTime(10, 15, 1), 0, "10:30"},
                                           CreationCase{QTime(10, 45, 1), 0, "11:00"},
                                           CreationCase{QTime(23, 50, 0), 1, "00:00"}));

TEST(uBulletinTest, BulletinBeforeAnySetIsTheCreatedOneAndNullShowsANewEmptyOne)
{
    uBulletin control;
    const auto first = control.Bulletin();
    ASSERT_TRUE(first);
    // The created bulletin is kept; asking again does not make another.
    EXPECT_EQ(control.Bulletin(), first);

    auto shown = bulletinOf({story("One"), story("Two")});
    control.setBulletin(shown);
    EXPECT_EQ(control.lvwItems->topLevelItemCount(), 2);
    // Null is not held: the control makes itself a new bulletin, so Bulletin() still gives an
    // object afterwards.
    control.setBulletin(nullptr);
    ASSERT_TRUE(control.Bulletin());
    EXPECT_NE(control.Bulletin(), shown);
    EXPECT_EQ(control.Bulletin()->NumberItems(), 0);
    EXPECT_EQ(control.lvwItems->topLevelItemCount(), 0);
    EXPECT_EQ(control.comboTitle->currentText(), control.Bulletin()->Title());
    // The old bulletin's edits no longer reach the control.
    EventRecorder events(&control);
    shown->setTitle("Elsewhere");
    EXPECT_TRUE(events.take().isEmpty());
}

TEST(uBulletinTest, SettingAnEditedBulletinRaisesNoEditedEventButEnablesTheSaveButtons)
{
    uBulletin control;
    EventRecorder events(&control);
    EXPECT_FALSE(control.toolButton("save")->isEnabled());
    auto edited = bulletinOf({story("One")});
    // Edited before the control holds it, so no change report reaches the control; it has to read
    // the state when the bulletin is set.
    edited->setTitle("Changed");
    control.setBulletin(edited);
    EXPECT_TRUE(control.toolButton("save")->isEnabled());
    EXPECT_TRUE(control.toolButton("saveas")->isEnabled());
    EXPECT_EQ(events.take(), QStringList({"ItemSelected(0)"}));

    // Later edits reach the host, and the buttons follow.
    edited->RemoveItem(1);
    // The bulletin was edited already, and the further change is still reported.
    EXPECT_EQ(events.take(), QStringList({"BulletinEdited(true)"}));
    edited->setEdited(false);
    EXPECT_FALSE(control.toolButton("save")->isEnabled());
}

TEST(uBulletinTest, EditorModeAloneLeavesTheCheckBoxesUntilUpdateBulletinType)
{
    uBulletin control;
    auto template_ = bulletinOf({story("One"), story("Two")}, newscore::btTemplate);
    template_->NewsItem(2)->setLocked(true);
    control.setBulletin(template_);
    // A row without a check box has no check state at all, which differs from a box that is not
    // ticked.
    const auto hasBox = [&](int i) { return control.lvwItems->topLevelItem(i)->data(0, Qt::CheckStateRole).isValid(); };
    EXPECT_FALSE(hasBox(0));
    control.setEditorMode(true);
    EXPECT_FALSE(hasBox(0));
    control.UpdateBulletinType();
    ASSERT_TRUE(hasBox(0));
    EXPECT_EQ(control.lvwItems->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(control.lvwItems->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_FALSE(template_->IsEdited()) << "showing the boxes changes nothing";

    // Editor mode is still on, so the bulletin's type alone takes the boxes away.
    control.setBulletin(bulletinOf({story("Dynamic")}));
    EXPECT_FALSE(hasBox(0)) << "check boxes are for templates only";
}

TEST(uBulletinTest, ACheckBoxInATemplateLocksThatItemOnlyAndMarksTheBulletinEdited)
{
    uBulletin control;
    // With the mode set before loading, the boxes are there at once and UpdateBulletinType is not
    // needed.
    control.setEditorMode(true);
    auto template_ = bulletinOf({story("One"), story("Two"), advert(30)}, newscore::btTemplate);
    control.setBulletin(template_);
    EventRecorder events(&control);
    // Changing the state through the item emits the tree's itemChanged signal, as a click on the
    // box does. Rows count from 0 and news items from 1, so this is item 2.
    control.lvwItems->topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_FALSE(template_->NewsItem(1)->Locked());
    EXPECT_TRUE(template_->NewsItem(2)->Locked());
    EXPECT_FALSE(template_->NewsItem(3)->Locked());
    EXPECT_TRUE(template_->IsEdited());
    EXPECT_EQ(events.take(), QStringList({"BulletinEdited(true)"}));
    EXPECT_TRUE(control.toolButton("save")->isEnabled());
}

TEST(uBulletinTest, TheLastRowTurnsTheListYellowInDisplayModeOnly)
{
    const QColor yellow(255, 255, 0);
    uBulletin control;
    control.resize(400, 300);
    control.setBulletin(bulletinOf({story("One"), story("Two"), story("Three")}));
    EventRecorder events(&control);
    control.SelectItem(3);
    EXPECT_EQ(listBackground(control), yellow);
    // Bold marks the selected row; it has to leave the old row when the selection moves, as the
    // next step checks.
    EXPECT_TRUE(control.lvwItems->topLevelItem(2)->font(0).bold());
    control.SelectItem(1);
    EXPECT_NE(listBackground(control), yellow);
    EXPECT_TRUE(control.lvwItems->topLevelItem(0)->font(0).bold());
    EXPECT_FALSE(control.lvwItems->topLevelItem(2)->font(0).bold());
    EXPECT_EQ(events.take(), QStringList({"ItemSelected(3)", "ItemSelected(1)"}));

    control.setEditorMode(true);
    // The same last row as at the start, so only the mode explains the different background.
    control.SelectItem(3);
    EXPECT_NE(listBackground(control), yellow);
}

TEST(uBulletinTest, ClicksAndDoubleClicksOnRowsRaiseTheirEvents)
{
    uBulletin control;
    control.resize(400, 300);
    control.show();
    control.setBulletin(bulletinOf({story("One"), story("Two")}));
    EventRecorder events(&control);
    // visualItemRect() answers in viewport coordinates, which is why the clicks go to the viewport
    // and not to the list itself.
    const QRect second = control.lvwItems->visualItemRect(control.lvwItems->topLevelItem(1));
    QTest::mouseClick(control.lvwItems->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(control.SelectedIndex(), 2);
    EXPECT_EQ(control.SelectedItem()->Title(), "Two");
    // A double click also contains ordinary presses, but the row is already selected, so no second
    // ItemSelected follows.
    QTest::mouseDClick(control.lvwItems->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(events.take(), QStringList({"ItemSelected(2)", "ItemDoubleClicked(2)"}));
}

TEST(uBulletinTest, TheMenuEditsAndRemovesTheSelectedItemAndDoesNothingWithoutOne)
{
    uBulletin control;
    auto bulletin = bulletinOf({story("One"), story("Two"), story("Three")});
    control.setBulletin(bulletin);
    EventRecorder events(&control);
    // Loading selects no row, so the three commands have no item to act on.
    control.mnuBBEdit->trigger();
    control.mnuRemove->trigger();
    control.mnuReset->trigger();
    EXPECT_TRUE(events.take().isEmpty());
    EXPECT_EQ(bulletin->NumberItems(), 3);

    control.SelectItem(2);
    control.mnuBBEdit->trigger();
    control.mnuRemove->trigger();
    // The order matters: the removal first marks the bulletin edited, then the selection drops to
    // 0 because the selected item is gone.
    EXPECT_EQ(events.take(),
              QStringList({"ItemSelected(2)", "EditItem(Two)", "BulletinEdited(true)", "ItemSelected(0)"}));
    EXPECT_EQ(rowTexts(control), QStringList({"One||", "Three||"}));
    EXPECT_EQ(control.SelectedIndex(), 0);

    // Without a news database there is nothing to reset or refresh from.
    control.SelectItem(1);
    control.mnuReset->trigger();
    control.mnuRefreshStory->trigger();
    EXPECT_EQ(bulletin->NumberItems(), 2);
    EXPECT_EQ(bulletin->NewsItem(1)->Title(), "One");
}

TEST(uBulletinTest, TheRightButtonOpensThePopupWithResetForTemplatesOnly)
{
    for (const auto type : {newscore::btDynamic, newscore::btTemplate}) {
        uBulletin control;
        control.resize(400, 300);
        control.show();
        control.setBulletin(bulletinOf({story("One")}, type));
        QTest::mouseClick(control.lvwItems->viewport(), Qt::RightButton, {}, QPoint(20, 5));
        EXPECT_TRUE(control.popupBulletinBuilder->isVisible());
        EXPECT_EQ(control.mnuReset->isVisible(), type == newscore::btTemplate);
        EXPECT_EQ(control.popupBulletinBuilder->defaultAction(), control.mnuBBEdit);
        // Closed again, so that the checks below see a menu opened by the key and not this one.
        control.popupBulletinBuilder->hide();
        // The same menu by keyboard, under the current row.
        control.lvwItems->setCurrentItem(control.lvwItems->topLevelItem(0));
        // Shift+F10 and the menu key are the two usual ways to a context menu, and each has to
        // open it by itself.
        for (const auto &[key, modifiers] : {std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                                             std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()}}) {
            QTest::keyClick(control.lvwItems, key, modifiers);
            EXPECT_TRUE(control.popupBulletinBuilder->isVisible()) << key;
            EXPECT_EQ(control.mnuReset->isVisible(), type == newscore::btTemplate);
            control.popupBulletinBuilder->hide();
        }
    }
}

TEST(uBulletinTest, EachToolbarButtonRaisesItsEventAndNewReplacesAnEditedBulletinWithoutAQuestion)
{
    // The answerer is shared between tests, and the last check wants no message box, so what
    // earlier tests left there must not count.
    testsupport::freshAnswerer();
    uBulletin control;
    control.setShowButtons(true);
    QStringList tips;
    // The object name is the key that toolButton() takes, so this also pins the keys and the order
    // of the buttons.
    for (QAction *action : control.toolButtons->actions())
        tips << action->objectName() + "=" + action->toolTip();
    EXPECT_EQ(tips, QStringList({"new=Clear the Bulletin", "open=Open a Bulletin", "save=Save the Bulletin",
                                 "saveas=Save a copy of the Bulletin", "bulletin=View the Bulletin"}));

    auto edited = bulletinOf({story("One")});
    control.setBulletin(edited);
    edited->setTitle("Unsaved");
    // Made after the title is changed, so that only the buttons' own events are compared.
    EventRecorder events(&control);
    for (const char *key : {"open", "save", "saveas", "bulletin"})
        control.toolButton(key)->trigger();
    // The flag tells the two save buttons apart: false from save, true from saveas.
    EXPECT_EQ(events.take(),
              QStringList({"LoadBulletin", "SaveBulletin(false)", "SaveBulletin(true)", "ViewBulletin"}));

    control.toolButton("new")->trigger();
    EXPECT_NE(control.Bulletin(), edited);
    EXPECT_EQ(control.Bulletin()->NumberItems(), 0);
    EXPECT_FALSE(control.Bulletin()->IsEdited());
    EXPECT_FALSE(control.toolButton("save")->isEnabled());
    EXPECT_TRUE(testsupport::TestEnvironment::instance().answerer().shown("msgbox").isEmpty());
}

// Reset and refresh do nothing without a news database, so these commands are tested on a control
// that the fixture connects to one.
class uBulletinCommandsTest : public BulletinFixture {};

TEST_P(uBulletinCommandsTest, ResetEmptiesAStoryOrAnAudioItemAndLeavesAnAdvert)
{
    auto bulletin =
        bulletinOf({story("Story", {{"4021", 20}}), audio("Clip", "7001", 12), advert(30)}, newscore::btTemplate);
    control->setBulletin(bulletin);
    // Kept to show that the advert is still the same object after its reset, not an equal new one.
    const auto advertBefore = bulletin->NewsItem(3);
    for (int16_t row = 1; row <= 3; ++row) {
        control->SelectItem(row);
        control->mnuReset->trigger();
    }
    // The emptied items keep their kind: a blank story has no duration text, while a blank audio
    // item still shows 0:00.
    EXPECT_EQ(rowTexts(*control),
              QStringList({"<--Empty-->||", "<--Empty-->||0:00", "--Ad. Break 00:00:00 --|(30s)|"}));
    EXPECT_EQ(bulletin->NewsItem(1)->ItemType(), newscore::nitStory);
    EXPECT_EQ(bulletin->NewsItem(1)->Reference(), 0);
    EXPECT_EQ(bulletin->NewsItem(2)->ItemType(), newscore::nitAudio);
    EXPECT_EQ(bulletin->NewsItem(3), advertBefore);
    EXPECT_TRUE(bulletin->IsEdited());
    // The 20 and 12 seconds went with the emptied items; the advert's 30 remain.
    EXPECT_EQ(control->lblBulletinLength->text(), "00:00:30");
}

TEST_P(uBulletinCommandsTest, RefreshStoryRedrawsTheRowFromTheDatabaseButKeepsTheBulletinsCopy)
{
    const int32_t reference = saveStory("Filed title");
    auto copy = newsDB().GetStory(reference);
    auto bulletin = bulletinOf({copy});
    control->setBulletin(bulletin);
    ASSERT_TRUE(db().exec(R"(UPDATE "Stories" SET "Title" = ? WHERE "Reference" = ?)", {"Rewritten", reference}));
    control->SelectItem(1);
    control->mnuRefreshStory->trigger();
    EXPECT_EQ(rowText(*control, 0), "Rewritten||");
    EXPECT_EQ(bulletin->NewsItem(1), copy);
    EXPECT_FALSE(bulletin->IsEdited());

    // A story gone from the database leaves its row as it was.
    ASSERT_TRUE(db().exec(R"(DELETE FROM "Stories" WHERE "Reference" = ?)", {reference}));
    // Draws the row from the bulletin's own copy again, which still has the filed title. Without
    // this the row would read Rewritten, left over from the first refresh.
    control->UpdateDisplay();
    control->SelectItem(1);
    control->mnuRefreshStory->trigger();
    EXPECT_EQ(rowText(*control, 0), "Filed title||");
    // A story that cannot be found is passed over without a message.
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
}

NEWSROOM_ON_BOTH_ENGINES(uBulletinCommandsTest);
