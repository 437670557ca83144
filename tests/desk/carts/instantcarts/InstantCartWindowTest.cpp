// The instant-cart window: its actions, the set tree with the rights behind
// it, and the layout of both arrangements in twips.

#include "InstantCartsRun.h"
#include "WindowDriver.h"

#include "carts/InstantCartsLayout.h"
#include "carts/frmInstantCarts.h"
#include "forms/Forms.h"

#include "hditem/uHDItem.h"
#include "trace/Trace.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"
#include "widgets/windows/frmGoodInputBox.h"

#include "audiostore/Players.h"
#include "services/Interaction.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace InstantCartsFN;
using desk::frmInstantCarts;

namespace {

// Runs the instant-cart window through its numbered actions, its tree of sets and its two
// arrangements. A test writes the set files, opens the window and calls ProcessAction(0, -1,
// false), which loads the set named in the user's preferences and fills the tree. Sets are
// compared by key, "p" or "s" with the set's number, taken from CurrentICSet() or from the tree.
// CurrentICSet() lives outside the window and outlasts it, so tests that depend on what was
// current set it themselves before opening one.
class InstantCartWindow : public instantcartstest::InstantCartsRun {
protected:
    void TearDown() override
    {
        for (desk::Form *form : desk::Forms::All())
            form->Unload(desk::vbFormCode);
        InstantCartsRun::TearDown();
    }
    frmInstantCarts *open()
    {
        auto *window = new frmInstantCarts;
        window->resize(600, 400);
        window->show();
        return window;
    }
    static QString currentKey() { return SetKey(CurrentICSet().ICType, CurrentICSet().Reference); }
    static QString selectedKey(frmInstantCarts *w) { return frmInstantCarts::KeyOf(w->treeSets->currentItem()); }
    // Gives "key=title" for each set under a root, in the order shown. A root that does not exist
    // gives an empty list, the same as one without sets.
    static QStringList children(frmInstantCarts *w, const char *root)
    {
        QStringList result;
        QTreeWidgetItem *node = w->Node(QString::fromLatin1(root));
        for (int c = 0; node && c < node->childCount(); ++c)
            result << frmInstantCarts::KeyOf(node->child(c)) + "=" + node->child(c)->text(0);
        return result;
    }
    // Answers the rename prompt once it shows: a typed title, or cancel.
    static void answerRename(std::optional<QString> typed)
    {
        // This must be arranged before the action that opens the prompt, because the answer is
        // given while that action is still running.
        testwindows::whenShown<ql::frmGoodInputBox>([typed](ql::frmGoodInputBox *box) {
            EXPECT_EQ(box->windowTitle(), "Rename IC Set");
            EXPECT_EQ(box->lblCaption->text(), "Enter the new title for this Instant Cart Set");
            if (!typed) {
                box->close();
                return;
            }
            box->Text1->setText(*typed);
            box->cmdOK->click();
        });
    }
    void setKey(const char *key) { user()->PlayerPreferences().SetPreference("InstantCarts.CurrentSetKey", key); }
};

TEST_F(InstantCartWindow, LoggingOnLoadsTheSetTheUserHadLast)
{
    writeSets(true, {"Sport", "Weather", "Traffic"});
    struct Case {
        const char *key;
        const char *loaded;
    };
    logOn("ann");
    writeSets(false, {"Mine"});
    // A key with a usable number is followed, "p0" and "p" fall back to personal set 1, and "x5",
    // which names no kind of set, leaves the current set alone.
    for (const Case &c : {Case{"s3", "s3"}, Case{"p0", "p1"}, Case{"p", "p1"}, Case{"x5", "s2"}}) {
        // Shared set 2 is made current again for each row, so "s2" after the key "x5" means that
        // nothing was loaded in its place.
        CurrentICSet() = {2, ICTypeShared, ICSetRecord::titled("Weather")};
        frmInstantCarts *w = open();
        setKey(c.key);
        EXPECT_TRUE(w->ProcessAction(0, -1, false));
        EXPECT_EQ(currentKey(), c.loaded) << c.key;
        w->Unload();
    }
    EXPECT_EQ(FieldText(CurrentICSet().Record.Title), "Weather");

    // Without a user: shared set 1, and the pin is left alone.
    directory->LogoutUser();
    // A personal set is left current with nobody logged on. It has no file to be read from, so the
    // window has to turn to shared set 1.
    CurrentICSet() = {1, ICTypePersonal, ICSetRecord::titled("Mine")};
    frmInstantCarts *w = open();
    const bool pin = w->chkShowSetsLock->isChecked();
    EXPECT_TRUE(w->ProcessAction(0, -1, false));
    EXPECT_EQ(currentKey(), "s1");
    EXPECT_EQ(w->pnlSetTitle->text(), "Sport");
    EXPECT_EQ(w->chkShowSetsLock->isChecked(), pin);
}

TEST_F(InstantCartWindow, ActionsMakeRenameAndRefuse)
{
    logOn("ann");
    writeSets(false, {"A", "B", "C", "D"});
    writeSets(true, {"Only shared"});
    frmInstantCarts *w = open();
    ASSERT_TRUE(w->ProcessAction(0, -1, false));
    // Action 8 plays a cart by number, and 21 is one past the last.
    EXPECT_FALSE(w->ProcessAction(8, 21, false));

    // A new personal set: numbered 5, stored, shown and offered for a name.
    answerRename(std::nullopt);
    EXPECT_TRUE(w->ProcessAction(5, 0, false));
    EXPECT_EQ(SetCount(personalFile()), 5);
    ICSetRecord made;
    ASSERT_TRUE(GetICSet(5, false, made));
    EXPECT_EQ(made.toBytes(), ICSetRecord::titled("Untitled Set").toBytes());
    EXPECT_EQ(currentKey(), "p5");
    EXPECT_EQ(selectedKey(w), "p5");
    EXPECT_EQ(w->Node("p5")->text(0), "Untitled Set");

    // Renaming takes at most 64 characters; cancelling changes nothing.
    answerRename(QString(70, QLatin1Char('r')));
    // The action answers true for a cancelled rename as well, so its result does not tell whether
    // the title changed. The bytes of the file are compared for that.
    EXPECT_TRUE(w->ProcessAction(7, 0, false));
    ASSERT_TRUE(GetICSet(5, false, made));
    EXPECT_EQ(FieldText(made.Title), QString(64, QLatin1Char('r')));
    const QByteArray before = bytesOf(personalFile());
    answerRename(std::nullopt);
    EXPECT_TRUE(w->ProcessAction(7, 0, false));
    EXPECT_EQ(bytesOf(personalFile()), before);

    // A title that cannot be stored is taken back everywhere.
    ASSERT_TRUE(QFile::remove(personalFile()));
    // A folder under the file's own name makes the save fail. The old title must then be back in
    // the current set, above the buttons and in the tree, or the window would show a name that was
    // never stored.
    ASSERT_TRUE(QDir().mkdir(personalFile())); // the file cannot be opened now
    answerRename(QStringLiteral("Lost"));
    EXPECT_TRUE(w->ProcessAction(7, 0, false));
    EXPECT_EQ(FieldText(CurrentICSet().Record.Title), QString(64, QLatin1Char('r')));
    EXPECT_EQ(w->pnlSetTitle->text(), QString(64, QLatin1Char('r')));
    EXPECT_EQ(w->Node("p5")->text(0), QString(64, QLatin1Char('r')));

    // The last set of a category is never deleted.
    auto &answerer = testsupport::freshAnswerer();
    // Ann may not change shared sets either, yet the box speaks of the last set, so that check
    // comes before the one for her rights.
    ASSERT_TRUE(w->LoadICSet(1, ICTypeShared));
    EXPECT_FALSE(w->ProcessAction(6, 0, false));
    ASSERT_EQ(answerer.shown("msgbox").size(), 1);
    EXPECT_EQ(answerer.shown("msgbox")[0].prompt, "You cannot delete the last Instant Cart Set in a Category");
    EXPECT_EQ(SetCount(sharedFile()), 1);
}

TEST_F(InstantCartWindow, TheTreeShowsEveryStoredSet)
{
    logOn("ann");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(personalFile()).absolutePath()));
    // The personal file exists but holds no sets. Logging on must still give ann one to work with,
    // which is the "Untitled Set" expected below.
    writeBytes(personalFile(), QByteArray());
    writeSets(true, {"Zulu", "News", "Alpha", "News"});
    frmInstantCarts *w = open();
    setKey("s4");
    ASSERT_TRUE(w->ProcessAction(0, -1, false));
    EXPECT_EQ(children(w, "personal"), QStringList{"p1=Untitled Set"});
    // Sets are sorted by title, and the two called "News" keep their file order, 2 before 4.
    EXPECT_EQ(children(w, "shared"), (QStringList{"s3=Alpha", "s2=News", "s4=News", "s1=Zulu"}));
    // After a rebuild the first set of the current title in file order is chosen.
    EXPECT_EQ(currentKey(), "s4");
    // Hiding and showing the sets rebuilds the tree, which looks for the current set by title. Set
    // 4 is current, but the first "News" is set 2, so the selection moves there.
    w->chkShowSets->setChecked(false);
    w->chkShowSets->setChecked(true);
    EXPECT_EQ(selectedKey(w), "s2");

    // The roots stay open.
    QTreeWidgetItem *personal = w->Node("personal");
    w->treeSets->collapseItem(personal);
    EXPECT_TRUE(personal->isExpanded());

    // The display timer shows what another workstation stored meanwhile.
    setKey("s2");
    // Saving straight to the file bypasses the window, just as another workstation would. The
    // timer's handler is then called directly, which spares the test a wait.
    ASSERT_TRUE(SaveICSet({2, ICTypeShared, ICSetRecord::titled("Changed elsewhere")}));
    w->tmrUpdateDisplay_Timer();
    EXPECT_EQ(currentKey(), "s2");
    EXPECT_EQ(w->pnlSetTitle->text(), "Changed elsewhere");
}

TEST_F(InstantCartWindow, AnEmptyRootOffersOnlyANewSet)
{
    // Without a set under the root there is nothing to rename or delete, and the click must leave
    // the tree without a current item.
    frmInstantCarts *w = open(); // no tree built yet: both roots are empty
    w->treeSets_NodeClick(w->Node("shared"));
    EXPECT_TRUE(w->cmdNewICSet->isEnabled());
    EXPECT_FALSE(w->cmdRenameICSet->isEnabled());
    EXPECT_FALSE(w->cmdDeleteICSet->isEnabled());
    EXPECT_EQ(w->treeSets->currentItem(), nullptr);
}

TEST_F(InstantCartWindow, ARightClickActsOnTheSetPointedAtAndNeedsTheRight)
{
    struct Case {
        const char *user;
        bool deleted;
    };
    for (const Case &c : {Case{"ann", false}, Case{"bob", true}}) {
        SCOPED_TRACE(c.user);
        directory->LogoutUser();
        logOn(c.user);
        // The files are written again for each user because bob's row deletes a set. Logging on
        // comes first, since the personal file's path depends on the user.
        writeSets(false, {"Mine"});
        writeSets(true, {"Keep", "Drop"});
        frmInstantCarts *w = open();
        int menus = 0;
        // Counting the menus here keeps a real one from opening and holding up the test.
        w->setPopupShower([&](QMenu *) { ++menus; });
        setKey("p1");
        ASSERT_TRUE(w->ProcessAction(0, -1, false));
        ASSERT_EQ(currentKey(), "p1");
        testsupport::freshAnswerer().answer(services::vbYes);
        w->treeSets_RightButtonDown();
        // Set p1 is current when the right button goes up over s2. The deletion must hit s2: for
        // bob one shared set is left, "Keep", and the personal set is untouched.
        w->treeSets_RightButtonUp(w->Node("s2"));
        EXPECT_EQ(currentKey(), "s2");
        EXPECT_EQ(w->ProcessAction(6, 0, false), c.deleted);
        EXPECT_EQ(SetCount(sharedFile()), c.deleted ? 1 : 2);
        EXPECT_EQ(SetCount(personalFile()), 1);
        ICSetRecord first;
        ASSERT_TRUE(GetICSet(1, true, first));
        EXPECT_EQ(FieldText(first.Title), "Keep");
        w->Unload();
    }
}

TEST_F(InstantCartWindow, AQueuedActionIsReplacedByTheNextOne)
{
    startPlayers(2);
    logOn("ann");
    writeSets(false, {"Mine"}, {{"101"}});
    frmInstantCarts *w = open();
    ASSERT_TRUE(w->ProcessAction(0, -1, false));
    QTemporaryDir traces;
    // Tracing starts after the first load, so lines from that load cannot be taken for the queued
    // action's.
    qlGeneral::ResetTraceState();
    ql::globalUtility().setTraceFolder(traces.path() + "/");
    ql::globalUtility().setTraceLevel(10);
    // The third argument queues the action instead of running it at once. Action 8 comes before
    // action 4 has run and takes its place, so the trace must show the cart being played and no
    // display update.
    EXPECT_TRUE(w->ProcessAction(4, 0, true));
    EXPECT_TRUE(w->ProcessAction(8, 1, true));
    // Queued actions run from the event loop, so the test has to let it turn before it looks at
    // the trace and the player.
    QTest::qWait(300);
    ql::globalUtility().setTraceLevel(0);
    const QString trace = QString::fromUtf8(bytesOf(qlGeneral::CurrentTraceFile()));
    qlGeneral::ResetTraceState();
    EXPECT_FALSE(trace.contains("Start IC:UpdateDisplay"));
    EXPECT_TRUE(trace.contains("Start PlayInstantCart 1,False,Int"));
    EXPECT_EQ(AudioPlayer_FN::Players()->Item(1)->State(), audiostore::kPlayerPlaying);
}

TEST_F(InstantCartWindow, TheCompactArrangementShowsOnePageOfTen)
{
    logOn("ann");
    writeSets(false, {"Mine"}, {{"101", "102"}});
    frmInstantCarts *w = open();
    w->setSkinnyMode(true);
    ASSERT_TRUE(w->ProcessAction(0, -1, false));
    w->resize(220, 900);
    // Buttons 1 and 11 share one position, and so do the other pairs ten apart. Visibility decides
    // which page is seen, so showing both pages at once would stack the buttons.
    EXPECT_EQ(w->hdItem[0]->geometry(), w->hdItem[10]->geometry());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(w->hdItem[size_t(i)]->isVisibleTo(w), i < 10) << i + 1;
    EXPECT_TRUE(w->pnlLength[0]->isVisibleTo(w));
    EXPECT_FALSE(w->pnlLength[2]->isVisibleTo(w)); // an empty cart
    // Page 2 brings up buttons 11 to 20 and must hide the first ten as well.
    w->optPage[1]->click();
    EXPECT_TRUE(w->hdItem[10]->isVisibleTo(w));
    EXPECT_FALSE(w->hdItem[0]->isVisibleTo(w));
    EXPECT_EQ(w->chkShowSets->text(), "Mine");
}

TEST(InstantCartWindowLayout, ButtonsFollowTheArrangementInTwips)
{
    using namespace instantcartslayout;
    // The expected numbers fit four columns of five buttons. Pinned at 5000 wide, (5000 - 3075) /
    // 4 gives 481; unpinned, (5000 - 60) / 4 gives 1235. In the narrow rows the division would
    // give 30 and 10, and the column stays at its minimum of 60.
    struct Case {
        const char *name;
        Sizes sizes;
        int firstLeft;
        int columnWidth;
    };
    const auto sized = [](int width, bool compact, bool pinned) {
        Sizes s;
        s.clientWidth = width;
        s.clientHeight = 6000;
        s.compact = compact;
        s.pinned = pinned;
        return s;
    };
    for (const Case &c : {Case{"pinned", sized(5000, false, true), 3075, 481},
                          Case{"unpinned", sized(5000, false, false), 60, 1235},
                          Case{"narrow", sized(3000, false, true), 2880, 60},
                          Case{"very narrow", sized(100, false, false), 60, 60},
                          Case{"compact", sized(3000, true, false), 0, 3000}}) {
        const Layout l = LayOut(c.sizes);
        EXPECT_EQ(l.buttons[0].left, c.firstLeft) << c.name;
        const int rows = c.sizes.compact ? 20 : 5;
        // Buttons run down each column, so button 6, index 5, heads the second one. The compact
        // arrangement has a single column and no second one to measure against.
        if (!c.sizes.compact)
            EXPECT_EQ(l.buttons[size_t(rows)].left - l.buttons[0].left, c.columnWidth) << c.name;
        // A button is narrower than its column by 45 twips, or by 30 in the compact arrangement:
        // 481 gives 436 and 3000 gives 2970.
        EXPECT_EQ(l.buttons[0].width, c.columnWidth - (c.sizes.compact ? 30 : 45)) << c.name;
    }
    // The pinned buttons start 120 twips short of the window's width but no further right than
    // 3075. The two limits meet at a width of 3195.
    EXPECT_EQ(PinnedButtonsLeft(3195), 3075);
    EXPECT_EQ(PinnedButtonsLeft(3000), 2880);
    const Layout compact = LayOut(sized(3000, true, false));
    EXPECT_EQ(compact.buttons[0], compact.buttons[10]);
    EXPECT_EQ(compact.buttons[9], compact.buttons[19]);
    EXPECT_LT(compact.buttons[9].top + compact.buttons[9].height, compact.pages.top);
    // The label needs more than 700: it is hidden at 700 and shown at 701. With the third argument
    // false it stays hidden even at 900.
    EXPECT_FALSE(ShowsLengthLabel(true, 700, true, true));
    EXPECT_TRUE(ShowsLengthLabel(true, 701, true, true));
    EXPECT_FALSE(ShowsLengthLabel(true, 900, false, true));
}

} // namespace
