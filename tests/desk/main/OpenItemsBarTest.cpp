// The open-items bar and the Window menu: the bar's rules as tables (layout,
// clicks, pop-up entries, caption fitting, arrangements), then a running main
// window with test item windows: buttons following the windows as they open
// and close, clicks and pop-up commands on the windows' states, the super-
// maximised mode and closing every story window.
#include "DispatchTestWindows.h"
#include "KelvaneRun.h"

#include "dispatch/Desk4_FN.h"
#include "forms/Forms.h"
#include "frmMain/OpenItemsBar.h"
#include "frmMain/WindowArrangement.h"

#include "hoverbutton/uHoverButton.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>

using namespace kelvanetest;
using desk::openitems::ClickOutcome;
using desk::openitems::PopupEntries;
using desk::openitems::ShowState;

namespace {

// Positions are in twips. Buttons follow each other every 2025, from the column's width when it is
// shown and from 0 when it is hidden. The panel's width comes from the column's width in either
// case.
TEST(OpenItemsBarRules, ButtonsStartAtTheColumnEdgeOrTheLeftAndThePanelFollowsTheColumn)
{
    struct Case {
        bool tabsVisible;
        int tabsWidth;
        int buttons;
        QList<int> lefts;
        int latestWidth;
        int innerWidth; // with the inner label 45 in
    };
    // The panel is 105 narrower than the column and its inner label 105 narrower again: 5850 gives
    // 5745 and 5640. Both stop at 360: a column of 300 would leave 195, so 360 is used for each.
    const QList<Case> cases = {
        {true, 5850, 3, {5850, 7875, 9900}, 5745, 5640},
        {false, 5850, 2, {0, 2025}, 5745, 5640},
        {true, 4500, 1, {4500}, 4395, 4290},
        // A very narrow column keeps the panel at 360.
        {true, 300, 0, {}, 360, 360},
    };
    for (const Case &c : cases) {
        const auto layout = desk::openitems::LayOutBar(c.buttons, 360, c.tabsVisible, c.tabsWidth, 45);
        EXPECT_EQ(layout.buttonLefts, c.lefts) << c.tabsWidth << " visible " << c.tabsVisible;
        // The height passed in is handed on to the buttons unchanged.
        EXPECT_EQ(layout.buttonHeight, 360);
        EXPECT_EQ(layout.latestLeft, 30);
        EXPECT_EQ(layout.latestWidth, c.latestWidth);
        EXPECT_EQ(layout.latestInnerWidth, c.innerWidth);
    }
}

// Only a minimised window changes state on a click. It comes back normal, or maximised when
// another window is active and maximised. A window that is normal or maximised keeps its own state
// whatever the active one has.
TEST(OpenItemsBarRules, ClickOnAButtonByTheWindowsStates)
{
    struct Case {
        ShowState window;
        // True when the button belongs to the active window or when no window is active; the two
        // are treated alike.
        bool ownOrNone;
        bool activeMaximised;
        ClickOutcome outcome;
    };
    const QList<Case> cases = {
        // The active window's own button (or no active window): it stays
        // as it is, a minimised one comes back.
        {ShowState::Normal, true, false, {ShowState::Normal, true}},
        {ShowState::Minimised, true, false, {ShowState::Normal, true}},
        {ShowState::Maximised, true, true, {ShowState::Maximised, true}},
        // Another window's button.
        {ShowState::Minimised, false, true, {ShowState::Maximised, true}},
        {ShowState::Minimised, false, false, {ShowState::Normal, true}},
        {ShowState::Normal, false, true, {ShowState::Normal, true}},
        {ShowState::Maximised, false, false, {ShowState::Maximised, true}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(desk::openitems::ButtonClick(c.window, c.ownOrNone, c.activeMaximised), c.outcome)
            << int(c.window) << " own " << c.ownOrNone << " active maximised " << c.activeMaximised;
}

TEST(OpenItemsBarRules, PopupEntriesOfTheWindowsStateAreDisabled)
{
    // The three values stand for Restore, Minimise and Maximise in that order, and the one
    // matching the present state is false.
    EXPECT_EQ(desk::openitems::PopupEntriesFor(ShowState::Normal), (PopupEntries{false, true, true}));
    EXPECT_EQ(desk::openitems::PopupEntriesFor(ShowState::Minimised), (PopupEntries{true, false, true}));
    EXPECT_EQ(desk::openitems::PopupEntriesFor(ShowState::Maximised), (PopupEntries{true, true, false}));
}

TEST(OpenItemsBarRules, CaptionsFitWithATrailingSpaceOrEndInDots)
{
    // The widths allowed below are measured with the same metrics that do the fitting, so the
    // results hold for whatever font the machine has.
    const QFontMetrics metrics(QApplication::font());
    const QString title = QStringLiteral("Harbour fire at the grain store");
    const auto width = [&metrics](const QString &text) { return metrics.horizontalAdvance(text); };
    // Room for all of it and the space: the caption and a space.
    EXPECT_EQ(desk::openitems::FitCaption(metrics, title, width(title + QLatin1Char(' '))), title + QLatin1Char(' '));
    // Room for "Harbour fire at": cut at the last space, then its last four
    // characters give way to the dots, one shorter than the fitted text.
    const QString cut = desk::openitems::FitCaption(metrics, title, width(QStringLiteral("Harbour fire at")) + 1);
    // "Harbour fire at" has 15 characters; less four leaves "Harbour fir", and the three dots make
    // 14.
    EXPECT_EQ(cut, QStringLiteral("Harbour fir..."));
    // A fitted text of three characters stays as it is; of four it becomes
    // only the dots.
    EXPECT_EQ(desk::openitems::FitCaption(metrics, QStringLiteral("Storms"), width(QStringLiteral("Sto")) + 1),
              QStringLiteral("Sto"));
    // Four characters less four leaves nothing in front of the dots, where the three of "Sto"
    // above were too few to be shortened.
    EXPECT_EQ(desk::openitems::FitCaption(metrics, QStringLiteral("Storms"), width(QStringLiteral("Stor")) + 1),
              QStringLiteral("..."));
    // An empty caption still gets its trailing space.
    EXPECT_EQ(desk::openitems::FitCaption(metrics, QString(), 100), QStringLiteral(" "));
}

TEST(WindowArrangement, TilesFillTheAreaAndIconsLineTheBottom)
{
    using desk::arrange::FullWidth;
    using desk::arrange::IconRow;
    using desk::arrange::SideBySide;
    // Whole-number division leaves a remainder that goes to the last tile: 601 / 3 is 200, so the
    // last row is 201 high, and 901 / 2 is 450, so the last column is 451 wide. No pixel of the
    // area stays uncovered.
    EXPECT_EQ(FullWidth({900, 601}, 3),
              (QList<QRect>{QRect(0, 0, 900, 200), QRect(0, 200, 900, 200), QRect(0, 400, 900, 201)}));
    EXPECT_EQ(SideBySide({901, 600}, 2), (QList<QRect>{QRect(0, 0, 450, 600), QRect(450, 0, 451, 600)}));
    EXPECT_EQ(FullWidth({900, 600}, 1), (QList<QRect>{QRect(0, 0, 900, 600)}));
    // No windows gives an empty list, not a division by zero.
    EXPECT_TRUE(SideBySide({900, 600}, 0).isEmpty());
    // Three icons 160 wide in a 400-wide area: two on the bottom row, the
    // third above the first.
    EXPECT_EQ(IconRow({400, 300}, {160, 30}, 3),
              (QList<QRect>{QRect(0, 270, 160, 30), QRect(160, 270, 160, 30), QRect(0, 240, 160, 30)}));
}

// A story window that keeps its unsaved work while `keep` is set, as a
// person answering Cancel would.
class KeepingStoryWindow : public TestStoryWindow {
public:
    bool keep = false;

protected:
    // The reason for the unload is ignored, so an unload from code is refused as well while keep
    // is set.
    void Form_QueryUnload(bool &Cancel, int) override { Cancel = keep; }
};

// Gives each test a started main window with an empty bar. Test windows are put in by opened(), or
// by opening a story through the program, and the tests call the window's handlers directly
// instead of sending mouse events.
class OpenItemsBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stories opened through the program are then made as KeepingStoryWindow, which the test
        // of closing all stories relies on when it casts them.
        desk::windowCatalogue().Register(desk::WindowKinds::frmStory,
                                         [](QWidget *) -> desk::Form * { return new KeepingStoryWindow; });
        ASSERT_TRUE(run.firstRun()) << run.trace().toStdString();
        run.answerer().clear();
        // A fixed size gives the bar room for three buttons and makes the client area the same in
        // every test.
        run.window->resize(1400, 900);
    }
    // Unloads every form but the main one before the run stops.
    void TearDown() override
    {
        for (desk::Form *form : desk::Forms::All())
            if (form != run.window.get()) {
                // A story still told to keep its work would refuse the unload below and stay open.
                if (auto *story = dynamic_cast<KeepingStoryWindow *>(form))
                    story->keep = false;
                form->Unload(desk::vbFormCode);
            }
        run.stop();
    }

    desk::frmMain &main() { return *run.window; }
    // Buttons are numbered from 1 and button k belongs to entry k of mfrmOpenWindows. Entry 0 is
    // no item window, so the list is one longer than the number of windows on the bar.
    controls::uHoverButton *button(int k) { return main().cmdOpenItem.value(k); }
    // A test window in the client area that registers itself as the item
    // windows do when they load.
    template <class Window> Window *opened(const QString &caption)
    {
        auto *window = new Window;
        window->setWindowTitle(caption);
        // The area wraps the widget in a QMdiSubWindow and takes ownership of it. States and
        // geometry belong to that frame, which is why the tests go through frame().
        QMdiSubWindow *sub = main().MdiArea()->addSubWindow(window);
        sub->resize(400, 300);
        sub->show();
        // Comes last, when the window has its title and its frame and is shown. This call is what
        // gives it a button.
        main().WindowOpened(caption, window);
        return window;
    }
    // Works only for windows in the client area, whose parent is the frame; for others the cast
    // gives null.
    QMdiSubWindow *frame(QWidget *window) { return qobject_cast<QMdiSubWindow *>(window->parentWidget()); }
    QStringList prompts()
    {
        QStringList texts;
        for (const auto &box : run.answerer().shown(QStringLiteral("msgbox")))
            texts << box.prompt;
        return texts;
    }

    // Declared before the run so that it is built first and destroyed last, and is there for as
    // long as the run is.
    TestWindowCatalogue catalogue;
    KelvaneRun run;
};

TEST_F(OpenItemsBar, ClosingTheSecondOfThreeMovesTheThirdAndANewWindowReusesTheHiddenButton)
{
    // isVisibleTo asks whether the button would be seen if the main window were, so the answer
    // does not depend on the main window being on the screen.
    ASSERT_FALSE(button(1)->isVisibleTo(&main())) << "no window, no button";
    auto *story = opened<TestStoryWindow>(QStringLiteral("Story"));
    auto *contact = opened<TestContactWindow>(QStringLiteral("(Contact)"));
    auto *web = opened<TestWebWindow>(QStringLiteral("Web Browser"));
    ASSERT_EQ(main().mfrmOpenWindows.size(), 4);
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(button(k)->isVisibleTo(&main())) << k;
    EXPECT_EQ(button(1)->property("PictureKey").toString(), QStringLiteral("new"));
    EXPECT_EQ(button(2)->property("PictureKey").toString(), QStringLiteral("contact"));
    EXPECT_EQ(button(3)->property("PictureKey").toString(), QStringLiteral("internet"));
    // The button's text carries the trailing space of a caption that fits; the tool tip has the
    // plain caption.
    EXPECT_EQ(button(3)->text(), QStringLiteral("Web Browser "));
    EXPECT_EQ(button(3)->toolTip(), QStringLiteral("Web Browser"));
    // Each button 30 twips (2 pixels here) right of the one before.
    EXPECT_EQ(button(2)->x(), button(1)->x() + button(1)->width() + 2);
    EXPECT_EQ(button(3)->x(), button(2)->x() + button(2)->width() + 2);
    // The key identifies the icon itself. Finding it on button 2 later shows that the icon moved
    // along with the window.
    const qint64 webIcon = button(3)->icon().cacheKey();

    // Tells the bar only; the contact window itself is not destroyed, so the pointer can be used
    // again below for a window the bar no longer knows.
    main().WindowClosed(contact);
    EXPECT_EQ(main().mfrmOpenWindows.size(), 3);
    EXPECT_EQ(main().mfrmOpenWindows[2], web);
    EXPECT_EQ(button(2)->text(), QStringLiteral("Web Browser "));
    EXPECT_EQ(button(2)->toolTip(), QStringLiteral("Web Browser"));
    EXPECT_EQ(button(2)->property("PictureKey").toString(), QStringLiteral("internet"));
    EXPECT_EQ(button(2)->icon().cacheKey(), webIcon);
    EXPECT_FALSE(button(3)->isVisibleTo(&main()));
    // A window not on the bar changes nothing.
    main().WindowClosed(contact);
    main().UpdateWindowCaption(QStringLiteral("Gone"), contact);
    EXPECT_EQ(main().mfrmOpenWindows.size(), 3);

    // Button 2 now acts on the web window.
    main().MdiArea()->setActiveSubWindow(frame(story));
    frame(web)->showMinimized();
    main().cmdOpenItem_Click(2);
    EXPECT_FALSE(frame(web)->isMinimized());
    EXPECT_EQ(main().MdiArea()->currentSubWindow(), frame(web));

    // Closing a window hides the last button but does not unload it, so the count already covers
    // the window opened next.
    const int loaded = int(main().cmdOpenItem.size());
    opened<TestContactWindow>(QStringLiteral("Ben Okafor"));
    EXPECT_EQ(main().cmdOpenItem.size(), loaded) << "the hidden button is used again";
    EXPECT_TRUE(button(3)->isVisibleTo(&main()));
    EXPECT_EQ(button(3)->toolTip(), QStringLiteral("Ben Okafor"));
    EXPECT_EQ(button(3)->property("PictureKey").toString(), QStringLiteral("contact"));
}

TEST_F(OpenItemsBar, LongCaptionsEndInDotsAndRenamesFollowTheWindow)
{
    auto *story = opened<TestStoryWindow>(QStringLiteral("Story"));
    const QString longTitle =
        QStringLiteral("Story - Harbour fire: crews called to the old grain store on the quay late last night");
    main().UpdateWindowCaption(longTitle, story);
    EXPECT_TRUE(button(1)->text().endsWith(QStringLiteral("..."))) << button(1)->text().toStdString();
    EXPECT_LT(button(1)->text().size(), longTitle.size());
    // The tool tip keeps the whole title, the only place on the button where a shortened caption
    // can be read in full.
    EXPECT_EQ(button(1)->toolTip(), longTitle);
    // The audio item window is not on the bar: its renames find no button.
    QWidget stranger;
    main().UpdateWindowCaption(QStringLiteral("Audio"), &stranger);
    EXPECT_EQ(button(1)->toolTip(), longTitle);
}

TEST_F(OpenItemsBar, ClicksLeaveTheActiveWindowAsItIsAndRestoreOthersAsTheActiveOneIs)
{
    auto *first = opened<TestStoryWindow>(QStringLiteral("First"));
    auto *second = opened<TestContactWindow>(QStringLiteral("Second"));
    main().MdiArea()->setActiveSubWindow(frame(second));
    // The active window's button leaves it where it is, in front ...
    main().cmdOpenItem_Click(2);
    EXPECT_FALSE(frame(second)->isMinimized());
    EXPECT_EQ(main().MdiArea()->currentSubWindow(), frame(second));
    // ... and brings it back when it was minimised.
    frame(second)->showMinimized();
    // The window last active is still the one meant by its own button when it is minimised, so the
    // click restores it to normal.
    main().cmdOpenItem_Click(2);
    EXPECT_FALSE(frame(second)->isMinimized());
    EXPECT_EQ(main().MdiArea()->currentSubWindow(), frame(second));

    // A minimised window's button while the active window is maximised
    // restores it maximised.
    frame(first)->showMinimized();
    main().MdiArea()->setActiveSubWindow(frame(second));
    frame(second)->showMaximized();
    main().cmdOpenItem_Click(1);
    EXPECT_TRUE(frame(first)->isMaximized());
    EXPECT_EQ(main().MdiArea()->currentSubWindow(), frame(first));
}

TEST_F(OpenItemsBar, PopupEntriesFollowTheStateAndItsCommandsActOnTheButtonsWindow)
{
    opened<TestStoryWindow>(QStringLiteral("First"));
    auto *second = opened<TestWebWindow>(QStringLiteral("Second"));
    QMenu *popup = main().Menus().menu(QStringLiteral("mnuPopupWindows"));
    const auto enabled = [this](const char *name) { return main().mnu(QString::fromLatin1(name))->isEnabled(); };

    main().cmdOpenItem_MouseUp(2, Qt::LeftButton);
    EXPECT_FALSE(popup->isVisible()) << "only the right button opens it";
    // The right button does two things before the menu shows: it notes the button's number in the
    // tag and sets the entries from the state of that button's window.
    main().cmdOpenItem_MouseUp(2, Qt::RightButton);
    EXPECT_EQ(main().mnuPopupWindowsTag, QStringLiteral("2"));
    EXPECT_FALSE(enabled("mnuPopupWindowsRestore"));
    EXPECT_TRUE(enabled("mnuPopupWindowsMinimise"));
    EXPECT_TRUE(enabled("mnuPopupWindowsMaximise"));
    // Hiding the menu leaves the tag alone, so the command called next still acts on window 2.
    popup->hide();

    main().mnuPopupMaximise_Click();
    EXPECT_TRUE(frame(second)->isMaximized());
    main().cmdOpenItem_MouseUp(2, Qt::RightButton);
    EXPECT_TRUE(enabled("mnuPopupWindowsRestore"));
    EXPECT_FALSE(enabled("mnuPopupWindowsMaximise"));
    popup->hide();
    main().mnuPopupMinimise_Click();
    EXPECT_TRUE(frame(second)->isMinimized());
    main().cmdOpenItem_MouseUp(2, Qt::RightButton);
    EXPECT_FALSE(enabled("mnuPopupWindowsMinimise"));
    popup->hide();
    main().mnuPopupRestore_Click();
    EXPECT_FALSE(frame(second)->isMinimized());
    EXPECT_FALSE(frame(second)->isMaximized());
    main().mnuPopupFullSize_Click();
    // Full size fills the client area by geometry alone, without making the window maximised.
    EXPECT_EQ(frame(second)->geometry(), QRect(QPoint(0, 0), main().MdiArea()->viewport()->size()));

    // Tag 0 or a button with no window does nothing.
    main().mnuPopupWindowsTag = QStringLiteral("0");
    main().mnuPopupMinimise_Click();
    main().mnuPopupWindowsTag = QStringLiteral("3");
    main().mnuPopupCloseWindow_Click();
    EXPECT_FALSE(frame(second)->isMinimized());
    EXPECT_EQ(main().mfrmOpenWindows.size(), 3);

    // Close unloads the window, which takes its button with it.
    main().mnuPopupWindowsTag = QStringLiteral("2");
    main().mnuPopupCloseWindow_Click();
    // No event loop runs in the test, so deletions put off with deleteLater are carried out by
    // hand before the bar is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main().mfrmOpenWindows.size(), 2);
    EXPECT_FALSE(button(2)->isVisibleTo(&main()));
}

TEST_F(OpenItemsBar, TheBarsOwnRightButtonListsEveryLoadedWindow)
{
    // The title is changed on the window without telling the bar. The list below shows the new
    // one, so it is read from the windows and not from the buttons.
    opened<TestStoryWindow>(QStringLiteral("Story"))->setWindowTitle(QStringLiteral("Story - Night buses"));
    main().picOpenItems_MouseUp(Qt::LeftButton);
    EXPECT_TRUE(prompts().isEmpty());
    main().picOpenItems_MouseUp(Qt::RightButton);
    ASSERT_EQ(prompts().size(), 1);
    const QString text = prompts().first();
    // Each line has the form's name and its title; the main window comes first and the story,
    // opened last, ends the text.
    EXPECT_TRUE(text.startsWith(QStringLiteral("News currently has the following Windows open:\n\nfrmMain - ")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\nfrmStory - Story - Night buses"))) << text.toStdString();
    EXPECT_EQ(run.answerer().shown(QStringLiteral("msgbox")).first().style, int(services::vbInformation));
}

TEST_F(OpenItemsBar, SuperMaximisedLevelZeroTakesOnlyTheColumnLevelOneTheBarsToo)
{
    QToolBar *toolbar = main().Menus().toolbar;
    // isVisible needs every parent shown as well, so the main window has to be on the screen for
    // the checks that follow.
    main().show();
    ASSERT_TRUE(main().MainTabsVisible());
    main().SetSuperMaxmised(true, 0);
    EXPECT_TRUE(main().mbSuperMaximised);
    EXPECT_FALSE(main().MainTabsVisible());
    EXPECT_FALSE(main().picMainTabs->isVisible());
    EXPECT_TRUE(toolbar->isVisible());
    EXPECT_TRUE(main().picOpenItems->isVisible());
    // Leaving the mode is called with the same level as entering it, and so brings back what that
    // level hid.
    main().SetSuperMaxmised(false, 0);
    EXPECT_FALSE(main().mbSuperMaximised);
    EXPECT_TRUE(main().MainTabsVisible());

    main().SetSuperMaxmised(true, 1);
    EXPECT_FALSE(main().picMainTabs->isVisible());
    EXPECT_FALSE(toolbar->isVisible());
    EXPECT_FALSE(main().picOpenItems->isVisible());
    main().SetSuperMaxmised(false, 1);
    EXPECT_TRUE(main().picMainTabs->isVisible());
    EXPECT_TRUE(toolbar->isVisible());
    EXPECT_TRUE(main().picOpenItems->isVisible());
    // Still above the audio bar.
    EXPECT_LT(main().picOpenItems->y(), main().picAudioBar->y());
}

TEST_F(OpenItemsBar, CloseAllStoriesStopsAtAStoryThatKeepsItsWork)
{
    auto &db = *desk::newsProgram().NewsDB;
    QList<desk::Form *> windows;
    // Each story is saved and then opened in its own window. Their order matters: the one that
    // refuses to close is in the middle, with one before it to be closed and one after it to be
    // left alone.
    for (const char *title : {"Night buses", "Harbour fire", "Late goal"}) {
        auto story = db.GetNewStory();
        story->setTitle(QString::fromLatin1(title));
        ASSERT_TRUE(db.SaveStory(story));
        windows << desk::Desk4_FN::OpenStory(story);
        ASSERT_TRUE(windows.last());
    }
    auto *keeper = dynamic_cast<KeepingStoryWindow *>(windows[1]);
    keeper->keep = true;
    // A QPointer becomes null when its widget is deleted, so the test can ask about a window that
    // may be gone.
    QPointer<QWidget> first = &windows[0]->window();
    QPointer<QWidget> third = &windows[2]->window();
    main().mnuWindowCloseAll_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The null check comes first, so Loaded() is asked only of a form that still exists.
    EXPECT_TRUE(first.isNull() || !windows[0]->Loaded());
    EXPECT_TRUE(keeper->Loaded());
    EXPECT_FALSE(third.isNull());
    EXPECT_TRUE(windows[2]->Loaded()) << "the command stops at the window that kept its work";

    // Once nothing is kept, the same command closes the two stories that were left.
    keeper->keep = false;
    main().mnuWindowCloseAll_Click();
    EXPECT_FALSE(desk::Desk4_FN::StoryWindowsOpen());
}

TEST_F(OpenItemsBar, WindowMenuTilesTheShownWindowsAndLinesUpTheMinimisedOnes)
{
    auto *first = opened<TestStoryWindow>(QStringLiteral("First"));
    auto *second = opened<TestContactWindow>(QStringLiteral("Second"));
    auto *third = opened<TestWebWindow>(QStringLiteral("Third"));
    // The expected rectangles are worked out from the real client area, whose size depends on the
    // style and the bars around it.
    const QSize area = main().MdiArea()->viewport()->size();
    // With the third window minimised only two are tiled, so each gets half of the area.
    frame(third)->showMinimized();

    main().mnuWindowFullWidth_Click();
    EXPECT_EQ(frame(first)->geometry(), QRect(0, 0, area.width(), area.height() / 2));
    EXPECT_EQ(frame(second)->geometry().top(), area.height() / 2);
    // The second window ends on the last pixel row even when the height is odd: 601 would give
    // heights of 300 and 301. QRect's bottom is the last row inside it, hence the - 1.
    EXPECT_EQ(frame(second)->geometry().bottom(), area.height() - 1);

    main().mnuWindowSideBySide_Click();
    EXPECT_EQ(frame(first)->geometry(), QRect(0, 0, area.width() / 2, area.height()));
    EXPECT_EQ(frame(second)->geometry().left(), area.width() / 2);
    EXPECT_TRUE(frame(third)->isMinimized()) << "minimised windows are not tiled";

    main().mnuWindowArrange_Click();
    EXPECT_EQ(frame(third)->geometry().bottomLeft(), QPoint(0, area.height() - 1));

    main().mnuWindowCascade_Click();
    EXPECT_LT(frame(first)->geometry().width(), area.width());

    // The menu lists the open windows below its commands; one brings its
    // window forward.
    QMenu *menu = main().Menus().menu(QStringLiteral("mnuWindow"));
    // Goes round twice because the list is built each time the menu is about to show; entries left
    // from the first time would appear double in the second.
    for (int shown = 0; shown < 2; ++shown) {
        // Sending the signal by hand fills the menu without opening it.
        emit menu->aboutToShow();
        QStringList entries;
        // The entries of the window list are marked with a property, which tells them from the
        // menu's fixed commands and from the separator.
        for (QAction *action : menu->actions())
            if (action->property("windowListEntry").toBool() && !action->isSeparator())
                entries << action->text();
        EXPECT_EQ(entries, (QStringList{QStringLiteral("&1 First"), QStringLiteral("&2 Second"),
                                        QStringLiteral("&3 Third")}))
            << "shown " << shown;
    }
    // The last entry is the third window, which is still minimised, so choosing it has to restore
    // the window as well as bring it forward.
    menu->actions().last()->trigger();
    EXPECT_FALSE(frame(third)->isMinimized());
    EXPECT_EQ(main().MdiArea()->currentSubWindow(), frame(third));
}

} // namespace
