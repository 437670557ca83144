// The main window's panes and shape in a running window: the pane switch
// with its toolbar button, the values that change nothing, drags carried to
// a pane, the column hidden and shown again, the splitter and the wide-panes
// switch on the narrowest window, minimising and restoring, and the pad.
#include "DispatchTestWindows.h"
#include "KelvaneRun.h"

#include "dispatch/Desk4_FN.h"
#include "frmMain/MainLayout.h"

#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "directory/uContactsList.h"
#include "directory/uWebSitesList.h"
#include "hoverbutton/uHoverButton.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "scroller/uHTMLScroller.h"
#include "setup/cSettings.h"
#include "vb/Twips.h"
#include "widgets/windows/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

using namespace kelvanetest;

namespace {

class MainLayoutWindow : public KelvaneRunTest {
protected:
    void SetUp() override
    {
        KelvaneRunTest::SetUp();
        window().showNormal();
        // The narrowest window the main window allows: 13,500 twips wide.
        window().resize(ql::twips(&window(), 13500), ql::twips(&window(), 10900));
        QApplication::processEvents();
    }
    desk::frmMain &window() { return *run.window; }
    newscore::uStoryList *storyList() { return qobject_cast<newscore::uStoryList *>(window().StoryList); }
    QAction *toolbarButton(const char *key) { return window().Menus().toolbarButtons.value(QString::fromLatin1(key)); }
    int columnTwips() { return int(std::lround(ql::pixelsToTwips(window().picMainTabs->width(), window().logicalDpiX()))); }
    std::shared_ptr<directory::DirectoryUser> user() { return desk::programObjects().Directory->CurrentUser(); }
    // A drag carried over a pane button, as the application hands it on.
    bool dragOver(controls::uHoverButton *button, const QMimeData &data)
    {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &enter);
        QDragMoveEvent move(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &move);
        return move.isAccepted();
    }
    void dragSplitter(int fromPixel, int toPixel)
    {
        QWidget *splitter = window().imgMainTabsSep;
        const auto send = [&](QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPointF(x, 5), splitter->mapToGlobal(QPointF(x, 5)), button, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(splitter, &event);
        };
        send(QEvent::MouseButtonPress, fromPixel, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, toPixel, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, toPixel, Qt::LeftButton, Qt::NoButton);
    }
};

struct PaneCase {
    int32_t pane;
    const char *image;
    const char *tooltip;
    bool print;
};

} // namespace

TEST_F(MainLayoutWindow, EachPaneShowsItsListAndSetsTheToolbarsNewAndPrintButtons)
{
    ASSERT_EQ(window().ActivePane(), 1); // the login's pane
    const QList<QPair<int32_t, QWidget *>> areas = {{1, window().StoryList},
                                                    {2, window().picCartBrowser},
                                                    {4, window().DirectoryContactsList},
                                                    {8, window().DirectoryWebSitesList}};
    const QList<QPair<int32_t, controls::uHoverButton *>> buttons = {{1, window().hovDatabasePane},
                                                                    {2, window().hovCartsPane},
                                                                    {4, window().hovContactsPane},
                                                                    {8, window().hovWebsitesPane}};
    const PaneCase cases[] = {{2, "audio", "New Audio", false},
                              {4, "contact", "New Contact", true},
                              {8, "internet", "New Website", false},
                              {1, "new", "New Item", true}};
    for (const PaneCase &c : cases) {
        SCOPED_TRACE(c.pane);
        window().SetActivePane(c.pane);
        EXPECT_EQ(window().ActivePane(), c.pane);
        EXPECT_EQ(toolbarButton("new")->data().toString(), QString::fromLatin1(c.image));
        EXPECT_EQ(toolbarButton("new")->toolTip(), QString::fromLatin1(c.tooltip));
        EXPECT_EQ(toolbarButton("print")->isEnabled(), c.print);
        for (const auto &[pane, area] : areas)
            EXPECT_EQ(area->isVisibleTo(window().picPanes), pane == c.pane) << pane;
        for (const auto &[pane, button] : buttons)
            EXPECT_EQ(button->Pressed(), pane == c.pane) << pane;
        EXPECT_EQ(storyList()->AutoUpdate(), c.pane == 1);
        EXPECT_EQ(window().ctlContactsList->AutoUpdate(), c.pane == 4);
        EXPECT_EQ(window().ctlWebSitesList->AutoUpdate(), c.pane == 8);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    // A click on a pane button is the same switch.
    QTest::mouseClick(window().hovContactsPane, Qt::LeftButton);
    EXPECT_EQ(window().ActivePane(), 4);
}

TEST_F(MainLayoutWindow, SixteenTwoHundredFiftyFiveAndTheActivePaneChangeNothing)
{
    window().SetActivePane(4);
    // Marks that a second activation would overwrite.
    toolbarButton("new")->setToolTip(QStringLiteral("untouched"));
    toolbarButton("print")->setEnabled(false);
    window().ctlContactsList->setAutoUpdate(false);
    for (int32_t pane : {16, 255, 4}) {
        window().SetActivePane(pane);
        EXPECT_EQ(window().ActivePane(), 4);
        EXPECT_EQ(toolbarButton("new")->toolTip(), QStringLiteral("untouched"));
        EXPECT_FALSE(toolbarButton("print")->isEnabled());
        EXPECT_FALSE(window().ctlContactsList->AutoUpdate());
        EXPECT_TRUE(window().DirectoryContactsList->isVisibleTo(window().picPanes));
        EXPECT_TRUE(window().hovContactsPane->Pressed());
    }
}

TEST_F(MainLayoutWindow, FilesCarriedOverAPaneButtonSwitchNothingANewsItemSwitchesAndNeitherIsDropped)
{
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/interview.wav"))});
    EXPECT_FALSE(dragOver(window().hovCartsPane, files));
    EXPECT_EQ(window().ActivePane(), 1);

    QMimeData item;
    item.setText(QStringLiteral("!QLNewsItem Reference=12 ItemType=41 Locked=0"));
    EXPECT_FALSE(dragOver(window().hovContactsPane, item));
    EXPECT_EQ(window().ActivePane(), 4);
}

TEST_F(MainLayoutWindow, HidingAndShowingTheColumnBringsTheListsAutomaticUpdateBack)
{
    ASSERT_TRUE(storyList()->AutoUpdate());
    window().setMainTabsVisible(false);
    EXPECT_FALSE(window().picMainTabs->isVisibleTo(&window()));
    EXPECT_FALSE(storyList()->AutoUpdate());
    EXPECT_FALSE(window().pnlLatestAudioOuter->isVisibleTo(&window()));
    window().setMainTabsVisible(true);
    EXPECT_TRUE(window().picMainTabs->isVisibleTo(&window()));
    EXPECT_TRUE(storyList()->AutoUpdate());
    EXPECT_EQ(window().ActivePane(), 1);

    window().SetActivePane(8);
    window().setMainTabsVisible(false);
    EXPECT_FALSE(window().ctlWebSitesList->AutoUpdate());
    window().setMainTabsVisible(true);
    EXPECT_TRUE(window().ctlWebSitesList->AutoUpdate());
    EXPECT_FALSE(storyList()->AutoUpdate());
}

TEST_F(MainLayoutWindow, OnTheNarrowestWindowTheSplitterDragsBetweenTheMinimumAndHalfTheWindow)
{
    window().setWidePanesMode(false);
    EXPECT_EQ(columnTwips(), 4500);
    dragSplitter(1, 1 + ql::twips(&window(), 9000));
    EXPECT_EQ(columnTwips(), 6750);
    EXPECT_EQ(user()->Preferences().GetValue(QStringLiteral("MainTabWidth"), 0).toInt(), 6750);
    dragSplitter(1, 1 - ql::twips(&window(), 9000));
    EXPECT_EQ(columnTwips(), 4500);

    // Wide panes: never below 5,850; off again returns to 4,500 and stores
    // it, on again takes max(stored, 5,850).
    window().setWidePanesMode(true);
    EXPECT_EQ(columnTwips(), 5850);
    dragSplitter(1, 1 - ql::twips(&window(), 3000));
    EXPECT_EQ(columnTwips(), 5850);
    dragSplitter(1, 1 + ql::twips(&window(), 600));
    EXPECT_EQ(columnTwips(), 6450);
    window().setWidePanesMode(false);
    EXPECT_EQ(columnTwips(), 4500);
    EXPECT_EQ(user()->Preferences().GetValue(QStringLiteral("MainTabWidth"), 0).toInt(), 4500);
    EXPECT_FALSE(user()->Preferences().GetValue(QStringLiteral("WidePanes"), true).toBool());
    window().setWidePanesMode(true);
    EXPECT_EQ(columnTwips(), 5850);
    EXPECT_TRUE(storyList()->WideMode());
}

TEST_F(MainLayoutWindow, ANewcomersColumnTakesAThirdOfTheWindowAndADraggedWidthStaysAfterARestart)
{
    ASSERT_FALSE(user()->Preferences().GetValue(QStringLiteral("MainTabWidth"), QVariant()).isValid());
    EXPECT_EQ(columnTwips(), 5850) << "on the narrowest window a third is less than the minimum";
    window().resize(ql::twips(&window(), 27000), ql::twips(&window(), 12000));
    QApplication::processEvents();
    EXPECT_NEAR(columnTwips(), 9000, 15);
    // The category tree and the list share the column's width.
    auto *list = storyList();
    EXPECT_GT(list->treeCategories->width(), ql::twips(&window(), 2500));
    EXPECT_NEAR(list->treeCategories->width() + list->grdItems->width(), window().picPanes->width(), 60);

    dragSplitter(1, 1 + ql::twips(&window(), 1500));
    EXPECT_NEAR(columnTwips(), 10500, 15);
    // A width dragged to the minimum is kept as well.
    dragSplitter(1, 1 - ql::twips(&window(), 9000));
    EXPECT_EQ(columnTwips(), 5850);
    EXPECT_EQ(user()->Preferences().GetValue(QStringLiteral("MainTabWidth"), QVariant()).toInt(), 5850);
    dragSplitter(1, 1 + ql::twips(&window(), 1200));
    EXPECT_EQ(columnTwips(), 7050);

    run.stop();
    run.answerer().clear();
    run.answerer().answer(QStringList{kAdmin, kPassword});
    ASSERT_TRUE(run.start()) << run.trace().toStdString();
    window().showNormal();
    window().resize(ql::twips(&window(), 27000), ql::twips(&window(), 12000));
    QApplication::processEvents();
    EXPECT_EQ(columnTwips(), 7050);
}

TEST_F(MainLayoutWindow, TheStoryListsRefreshIntervalAndTheClockFollowTheProgramSettingsAtOnce)
{
    auto &settings = *desk::newsProgram().ProgramSettings;
    EXPECT_FLOAT_EQ(storyList()->AutoUpdateInterval(), 10.0f) << "the setting's default, not the list's own";
    EXPECT_TRUE(storyList()->AutoUpdate());

    // As the settings dialog leaves them: the interval and the clock apply
    // without a resize of the window.
    window().resize(ql::twips(&window(), 13500), ql::twips(&window(), 13000));
    QApplication::processEvents();
    settings.ShowStoryListClock = false;
    ASSERT_TRUE(window().LoadSettings());
    const int listHeight = window().StoryList->height();
    EXPECT_FALSE(window().pnlClock->isVisibleTo(window().picPanes));
    settings.StoryListUpdateInterval = 5;
    settings.ShowStoryListClock = true;
    ASSERT_TRUE(window().LoadSettings());
    EXPECT_FLOAT_EQ(storyList()->AutoUpdateInterval(), 5.0f);
    EXPECT_TRUE(window().pnlClock->isVisibleTo(window().picPanes));
    EXPECT_LE(window().StoryList->geometry().bottom(), window().pnlClock->geometry().top());
    EXPECT_LT(window().StoryList->height(), listHeight);
    settings.ShowStoryListClock = false;
    ASSERT_TRUE(window().LoadSettings());
    EXPECT_EQ(window().StoryList->height(), listHeight);

    // Stored, the interval is the list's from the next start.
    QString profile = QStringLiteral("Profile1");
    ASSERT_TRUE(settings.WriteSettings(profile));
    run.stop();
    run.answerer().clear();
    run.answerer().answer(QStringList{kAdmin, kPassword});
    ASSERT_TRUE(run.start()) << run.trace().toStdString();
    EXPECT_FLOAT_EQ(storyList()->AutoUpdateInterval(), 5.0f);
    EXPECT_TRUE(storyList()->AutoUpdate());
}

TEST_F(MainLayoutWindow, TheAreasAreLaidOutFromTheirSizes)
{
    desk::newsProgram().ProgramSettings->ShowStoryListClock = true;
    window().picPanes_Resize();
    // The panes area is the column less its margins and the splitter.
    const int panesWidth = window().picMainTabs->width() - ql::twips(&window(), 30 + 45 + 45);
    EXPECT_NEAR(window().picPanes->width(), panesWidth, 2);
    EXPECT_EQ(window().StoryList->width(), window().picPanes->width());
    EXPECT_EQ(window().pnlClock->isVisibleTo(window().picPanes),
              window().picPanes->height() >= ql::twips(&window(), 6700) - 1);
    EXPECT_LE(window().picPaneButtons->geometry().bottom(), window().picPanes->height());
    EXPECT_EQ(window().hovDatabasePane->width(), window().picPaneButtons->width());
    EXPECT_NEAR(window().hovCartsPane->width() * 3, window().picPaneButtons->width(), 3);
    // The audio bar: the players take the whole width without tweets.
    EXPECT_EQ(window().picPlayers->width(), window().picAudioBar->width());
}

TEST_F(MainLayoutWindow, MinimisedWithNobodyLoggedOnTheClockStopsAndClearsThenRunsAgainOnRestore)
{
    desk::programObjects().Directory->LogoutUser();
    ASSERT_EQ(window().CurrentUser(), nullptr);
    window().tmrClock->start();
    window().pnlClockInner->setText(QStringLiteral("10:52"));
    window().StoryTicker->setHTML(QStringLiteral("<a href=\"http://ticker.invalid/?StoryRef=1\">Flood</a>"));

    window().showMinimized();
    QApplication::processEvents();
    EXPECT_FALSE(window().tmrClock->isActive());
    EXPECT_TRUE(window().pnlClockInner->text().isEmpty());
    // No floating ticker window in this build: the docked one keeps its text.
    EXPECT_FALSE(window().FloatingTicker);
    EXPECT_FALSE(window().StoryTicker->HTML().isEmpty());
    EXPECT_TRUE(run.trace().contains(QStringLiteral("The floating story ticker is not available")));

    window().showNormal();
    QApplication::processEvents();
    EXPECT_TRUE(window().tmrClock->isActive());
    EXPECT_FALSE(window().FloatingTicker);
}

TEST_F(MainLayoutWindow, RestoringLeavesItemWindowsWhereTheyAreAResizeWhileNormalPlacesThemAgain)
{
    TestWindowCatalogue catalogue;
    auto story = desk::newsProgram().NewsDB->GetNewStory();
    story->setTitle(QStringLiteral("Harbour fire"));
    ASSERT_TRUE(desk::newsProgram().NewsDB->SaveStory(story));
    desk::Form *form = desk::Desk4_FN::OpenStory(story);
    ASSERT_NE(form, nullptr);
    auto *sub = qobject_cast<QMdiSubWindow *>(form->window().parentWidget());
    ASSERT_NE(sub, nullptr);
    const QRect moved(12, 14, 300, 200);
    sub->setGeometry(moved);

    window().showMinimized();
    QApplication::processEvents();
    window().showNormal();
    QApplication::processEvents();
    EXPECT_EQ(sub->geometry(), moved);

    window().resize(window().width() + 60, window().height());
    QApplication::processEvents();
    window().MDIForm_Resize();
    EXPECT_NE(sub->geometry(), moved);
    EXPECT_EQ(sub->geometry().topLeft(), QPoint(0, 0));

    // A minimised item window is left alone.
    sub->showMinimized();
    const QRect minimised = sub->geometry();
    window().MDIForm_Resize();
    EXPECT_EQ(sub->geometry(), minimised);
}

TEST_F(MainLayoutWindow, AFloatingWindowIsPlacedAtTheRightOfTheWorkAreaAsWideAsItMayBe)
{
    QWidget pad(&window(), Qt::Window);
    pad.setMinimumSize(200, 250);
    pad.setMaximumSize(300, 5000);
    pad.resize(200, 4000);
    window().PlaceInWorkArea(pad);
    const QRect area(window().MdiArea()->mapToGlobal(QPoint(0, 0)), window().MdiArea()->size());
    const QRect placed = pad.frameGeometry();
    EXPECT_EQ(pad.width(), 300); // its columns show their titles
    EXPECT_TRUE(area.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                       << placed.height();
    EXPECT_EQ(placed.top(), area.top()); // below the menus and toolbars
    // At its right, to within the frame the window manager has yet to add.
    EXPECT_LE(area.right() - placed.right(), window().frameGeometry().width() - window().width());
}

TEST_F(MainLayoutWindow, ThePadIsNotAvailableUntilItsWindowIsBuilt)
{
    EXPECT_FALSE(window().DisplayDockedPad(true));
    const auto boxes = run.answerer().shown(QStringLiteral("msgbox"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].prompt, QStringLiteral("The pad is not available in this version yet."));
    EXPECT_FALSE(window().DisplayDockedPad(false));
    EXPECT_EQ(run.answerer().shown(QStringLiteral("msgbox")).size(), 1);
}
