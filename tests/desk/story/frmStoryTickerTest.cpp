// The floating story ticker: its placement, snapping and dragging as
// arithmetic, and its life beside a minimised main window (the menu by login
// state, the remembered position, restoring the main window, story links).
#include "StoryWindowFixture.h"

#include "TickerPlacement.h"
#include "frmStoryTicker.h"

#include "forms/Forms.h"
#include "frmMain/frmMain.h"
#include "interfaces/WindowKinds.h"

#include "directory/UserPreferences.h"
#include "scroller/uHTMLScroller.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <optional>

using namespace storytest;
using desk::tickerplacement::Snap;
using desk::tickerplacement::TwipsPoint;

namespace {

TEST(frmStoryTickerPlacement, ThreeFifthsOfTheWorkAreaAtItsTopSeventyPixelsInsideItsRightEdge)
{
    struct Case {
        desk::tickerplacement::WorkArea area;
        desk::tickerplacement::Placement place;
    };
    // Sizes go in as pixels with 15 twips to the pixel, and the result is left, top and width in
    // twips. For the first area, 1920 * 15 = 28800, three fifths of that is 17280, and 28800 -
    // 17280 - 70 * 15 gives 10470. In the second, 1920 is the right edge and not a width: (1920 -
    // 64) * 15 * 3 / 5 = 16704, the left is 28800 - 16704 - 1050 = 11046, and the top is 40 * 15 =
    // 600.
    const Case cases[] = {
        {{0, 0, 1920, 1040, 15, 15}, {10470, 0, 17280}},
        // A panel on the left and on top moves the work area.
        {{64, 40, 1920, 1080, 15, 15}, {11046, 600, 16704}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(desk::tickerplacement::PlaceInWorkArea(c.area), c.place);
}

TEST(frmStoryTickerPlacement, DragEndsSnapToTheEdgesWithinSixtyTwips)
{
    // A strip of 6000 x 300 twips on a screen of 28800 x 16200.
    struct Case {
        const char *name;
        TwipsPoint end;
        TwipsPoint snapped;
    };
    // The far edges are met at 28800 - 6000 = 22800 and 16200 - 300 = 15900. The limits differ by
    // side: 59 snaps to 0 while 60 stays, and any negative start comes back to 0. At the far
    // edges, sixty inside (22740) stays, sixty beyond (22860) still snaps, and 22861 is left where
    // it is.
    const Case cases[] = {
        {"in the middle", {9000, 5000}, {9000, 5000}},
        {"beyond the left and top edges", {-500, -40}, {0, 0}},
        {"just inside the left and top edges", {59, 59}, {0, 0}},
        {"sixty from the left and top edges", {60, 60}, {60, 60}},
        {"within sixty inside the right and bottom edges", {22750, 15850}, {22800, 15900}},
        {"within sixty beyond the right and bottom edges", {22860, 15960}, {22800, 15900}},
        {"more than sixty beyond the right and bottom edges", {22861, 15961}, {22861, 15961}},
        {"sixty inside the right and bottom edges", {22740, 15840}, {22740, 15840}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Snap(c.end, 6000, 300, 28800, 16200), c.snapped) << c.name;
}

// Drives the drag state without a window. Press notes the pointer, Move yields a new strip
// position only once a drag is under way, and Release answers whether the menu should open.
TEST(frmStoryTickerPlacement, APressAndReleaseOpensTheMenuADragNeverDoes)
{
    desk::tickerplacement::TickerDrag drag;
    // A move while no button is held, or by no more than 30 twips, is no drag.
    drag.Press(500, 100);
    EXPECT_FALSE(drag.Move(false, 900, 100, {1000, 1000}, 6000, 300, 28800, 16200));
    // Both axes differ from the press by exactly 30 (530 - 500 and 70 - 100), so this sits on the
    // last value that still counts as a click.
    EXPECT_FALSE(drag.Move(true, 530, 70, {1000, 1000}, 6000, 300, 28800, 16200));
    EXPECT_TRUE(drag.Release());

    drag.Press(500, 100);
    // The pointer is 45 twips from the press, so the drag starts, but this first move gives back
    // the strip's own position. The strip therefore doesn't jump by the distance used up in
    // reaching the threshold.
    const auto started = drag.Move(true, 545, 100, {1000, 1000}, 6000, 300, 28800, 16200);
    ASSERT_TRUE(started);
    EXPECT_EQ(*started, (TwipsPoint{1000, 1000}));
    // Distances now count from where the drag started, not from the press: 745 - 545 = 200 and 40
    // - 100 = -60, which turns 1000, 1000 into 1200, 940. Counting from the press would give 1245
    // across.
    const auto moved = drag.Move(true, 745, 40, {1000, 1000}, 6000, 300, 28800, 16200);
    ASSERT_TRUE(moved);
    EXPECT_EQ(*moved, (TwipsPoint{1200, 940}));
    // A release after a drag must not open the menu, and it ends the drag, so the next press
    // starts afresh.
    EXPECT_FALSE(drag.Release());
    EXPECT_FALSE(drag.Dragging());
}

// Runs the strip against a real main window. Tests minimise or restore that window and then look
// the strip up again, because it comes and goes with the window's state.
class frmStoryTickerLife : public StoryWindowTest {
protected:
    desk::frmMain &main() { return *run.window; }
    // Searches the program's open forms and gives null when no strip is among them, which is how
    // the tests check that it has gone. Call it again after a close or restore instead of using an
    // earlier pointer.
    desk::frmStoryTicker *ticker()
    {
        for (desk::Form *form : desk::Forms::All())
            if (auto *found = dynamic_cast<desk::frmStoryTicker *>(form))
                return found;
        return nullptr;
    }
    void minimise()
    {
        main().showMinimized();
        // The strip appears or goes in answer to the window's change of state, so pending events
        // are handled before a test looks for it.
        QApplication::processEvents();
    }
    void restore()
    {
        main().showNormal();
        QApplication::processEvents();
    }
    QString storedPosition()
    {
        return user().Preferences().GetValue(desk::frmStoryTicker::kPositionPreference, QString()).toString();
    }
};

TEST_F(frmStoryTickerLife, WithNobodyLoggedInTheMenuLacksTheUsersEntryAndNoPositionIsKept)
{
    user().Preferences().SetValue(desk::frmStoryTicker::kPositionPreference, QStringLiteral("10,10,600,21,0"));
    // Holds on to the user across the logout, so that the preferences can still be read at the end
    // to show that they weren't written.
    auto kept = desk::programObjects().Directory->CurrentUser();
    desk::programObjects().Directory->LogoutUser();
    QApplication::processEvents();
    // Set before minimising because the strip takes over the text the main window is showing:
    // afterwards the strip holds it and the main window's own scroller is empty.
    main().StoryTicker->setHTML(QStringLiteral("<a href=\"http://ticker.invalid/?StoryRef=1\">Flood</a>"));
    minimise();
    desk::frmStoryTicker *strip = ticker();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(main().FloatingTicker);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_TRUE(strip->StoryTicker->HTML().contains(QStringLiteral("Flood")));
    EXPECT_TRUE(main().StoryTicker->HTML().isEmpty());
    EXPECT_FALSE(strip->MenuEntry(QStringLiteral("mnuShowMinimised"))->isVisible());
    EXPECT_FALSE(strip->MenuEntry(QStringLiteral("mnuShowMinimisedSep"))->isVisible());
    EXPECT_TRUE(strip->MenuEntry(QStringLiteral("mnuClose"))->isVisible());
    // The default place, not the stored one.
    EXPECT_NE(strip->x(), 10);
    // Moved off its place first, so that a position stored by mistake at close would differ from
    // the text set at the start.
    strip->move(strip->x() - 100, strip->y() + 50);
    strip->MenuEntry(QStringLiteral("mnuClose"))->trigger();
    EXPECT_FALSE(main().FloatingTicker);
    EXPECT_EQ(kept->Preferences().GetValue(desk::frmStoryTicker::kPositionPreference, QString()).toString(),
              QStringLiteral("10,10,600,21,0"));
}

TEST_F(frmStoryTickerLife, AUsersPositionIsStoredAtCloseAndUsedAtTheNextMinimise)
{
    user().Preferences().setStoryTickerShowMinimised(true);
    minimise();
    desk::frmStoryTicker *strip = ticker();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->MenuEntry(QStringLiteral("mnuShowMinimised"))->isVisible());
    EXPECT_TRUE(strip->MenuEntry(QStringLiteral("mnuShowMinimised"))->isChecked());
    // Offset from the place the strip took by itself, so that finding it here again after the
    // second minimise proves the stored position was read.
    const QPoint moved(strip->x() - 120, strip->y() + 40);
    strip->move(moved);
    strip->MenuEntry(QStringLiteral("mnuClose"))->trigger();
    // Lets the closed strip leave the list of forms before the lookup expects none.
    QApplication::processEvents();
    EXPECT_FALSE(main().FloatingTicker);
    EXPECT_EQ(ticker(), nullptr);
    EXPECT_FALSE(storedPosition().isEmpty());

    restore();
    minimise();
    strip = ticker();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->pos(), moved);
    // The menu's own entry turns the preference off.
    strip->MenuEntry(QStringLiteral("mnuShowMinimised"))->trigger();
    // Only the preference changes here. The strip is still there to be asked for its check mark,
    // and goes when the main window is restored.
    EXPECT_FALSE(user().Preferences().StoryTickerShowMinimised());
    EXPECT_FALSE(strip->MenuEntry(QStringLiteral("mnuShowMinimised"))->isChecked());
    restore();
    EXPECT_EQ(ticker(), nullptr);
}

TEST_F(frmStoryTickerLife, RestoreMaximisesAMinimisedMainWindowAndAStoryLinkRestoresBeforeTheStoryOpens)
{
    user().Preferences().setStoryTickerShowMinimised(true);
    // Starts from a normal window, so the maximised state expected below comes from the menu entry
    // and not from an earlier state.
    main().showNormal();
    minimise();
    desk::frmStoryTicker *strip = ticker();
    ASSERT_NE(strip, nullptr);
    strip->MenuEntry(QStringLiteral("mnuRestoreOrvellaNews"))->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(main().isMaximized());
    EXPECT_FALSE(main().isMinimized());
    EXPECT_EQ(ticker(), nullptr);

    const auto held = story(QStringLiteral("Harbour fire"));
    // The story window notes the main window's state as it is made.
    std::optional<bool> minimisedAtOpen;
    // Registers a maker for the story window's kind, so the code under test calls this lambda at
    // the very moment it opens the story.
    desk::windowCatalogue().Register(QString::fromLatin1(desk::WindowKinds::frmStory), [&](QWidget *) -> desk::Form * {
        minimisedAtOpen = main().isMinimized();
        return new desk::frmStory();
    });
    minimise();
    strip = ticker();
    ASSERT_NE(strip, nullptr);
    bool cancel = false;
    // Emits the scroller's own signal in place of a click on moving text. The link carries the
    // stored story's reference, which is what the strip has to open.
    emit strip->StoryTicker->BeforeNavigate(
        QStringLiteral("http://ticker.invalid/?StoryRef=%1").arg(held->Reference()), cancel);
    QApplication::processEvents();
    ASSERT_TRUE(minimisedAtOpen.has_value()) << "the story opened";
    EXPECT_FALSE(*minimisedAtOpen);
    EXPECT_TRUE(main().isMaximized());
    EXPECT_FALSE(cancel) << "the strip's own scroller event is left as it came";
}

TEST_F(frmStoryTickerLife, APressAndReleaseOnTheLabelOpensTheMenu)
{
    user().Preferences().setStoryTickerShowMinimised(true);
    minimise();
    desk::frmStoryTicker *strip = ticker();
    ASSERT_NE(strip, nullptr);
    // A click is a press and a release with no move between them, so the drag never starts and the
    // release opens the menu. The menu has to be shown without blocking, or this call would not
    // return to the check below.
    QTest::mouseClick(strip->lblLatestStoriesDesc, Qt::LeftButton);
    EXPECT_TRUE(strip->mnuFile->isVisible());
    strip->mnuFile->hide();
    restore();
}

} // namespace
