// The story window's life: the carts in the capture range on opening, the
// keys, the tabs and drags over them, the lock by hand, closing and
// unloading.
#include "StoryWindowFixture.h"
#include "TestPlayers.h"

#include "frmMain/HTMLPrinter.h"

#include "widgets/controls/uComboImageBox.h"

#include "audiostore/HDItemList.h"
#include "audiostore/StoredCart.h"
#include "newscore/controls/DragText.h"
#include "newscore/items/NewsItemTypes.h"
#include "webbrowser/uWebBrowser.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMdiArea>
#include <QApplication>
#include <QDragMoveEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QTreeWidget>
#include <functional>

using namespace storytest;

namespace {

// --- The capture range on opening ---

enum class Who { Stored, New, NoEditRight };

// Each row is one opening of a story. The fields from cart to playerKeepsCart set the scene, and
// moved, saves and shown are what must be found afterwards.
struct CaptureCase {
    const char *name;
    const char *cart;      // the story's first cart
    bool warn;             // the warning setting
    bool freeCart;         // the personal area has a free cart
    // Queued for the answerer only when it is not 0. NoFreePersonalCart leaves it at 0 although a
    // box appears, because that box has an OK button and asks nothing.
    int answer;            // the answer to the move question, 0 for no question
    // Stored saves the story before opening, New leaves it unsaved, and NoEditRight saves it and
    // then takes the user's right to edit stories away.
    Who who;
    bool playerKeepsCart;  // a player holds the cart and keeps it when ejected
    // True means the old cart number is gone from the store and the story's first item carries
    // another reference.
    bool moved;
    // Compared only for a story with a reference, so the 0 in the YesForANewStory row is not
    // checked.
    int saves;             // edit-history rows the opening adds
    const char *shown;     // the start of the box shown, null for none
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const CaptureCase &c, std::ostream *os) { *os << c.name; }

class CaptureRange : public StoryWindowTest, public ::testing::WithParamInterface<CaptureCase> {
protected:
    // Counts by walking the whole result set. A null result gives 0, so a query that fails looks
    // the same as a story without history.
    int historyRows(int32_t reference)
    {
        auto rows = db().GetEditHistory(newscore::nitStory, reference);
        int count = 0;
        while (rows && rows->next())
            ++count;
        return count;
    }
};

// The test sets the range to 5000 to 5999, so cart 5001 lies inside it in every row that uses it.
// Those rows differ only in the setting, the free cart, the answer, the user and the player, and
// each changes one condition that the move depends on.
const CaptureCase kCaptures[] = {
    {"NotAValidCart", "abc", true, true, 0, Who::Stored, false, false, 0, nullptr},
    {"WarningOff", "5001", false, true, 0, Who::Stored, false, false, 0, nullptr},
    {"NoFreePersonalCart", "5001", true, false, 0, Who::Stored, false, false, 0,
     "Warning: Cart 05001 is in the range"},
    {"AnsweredNo", "5001", true, true, services::vbNo, Who::Stored, false, false, 0,
     "Warning: Cart 05001 is in the range"},
    {"YesForAStoredStory", "5001", true, true, services::vbYes, Who::Stored, false, true, 1,
     "Warning: Cart 05001 is in the range"},
    {"YesForANewStory", "5001", true, true, services::vbYes, Who::New, false, true, 0,
     "Warning: Cart 05001 is in the range"},
    {"YesWithoutTheRightToEditStories", "5001", true, true, services::vbYes, Who::NoEditRight, false, true, 0,
     "Warning: Cart 05001 is in the range"},
    {"APlayerKeepsTheCart", "5001", true, true, services::vbYes, Who::Stored, true, false, 0,
     "Warning: Cart 05001 is in the range"},
};

// The row name becomes the end of the test's name. GoogleTest accepts only letters, digits and
// underscores there, and the names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(frmStoryCaptureRange, CaptureRange, ::testing::ValuesIn(kCaptures),
                         [](const auto &info) { return std::string(info.param.name); });

// A player that holds its cart whatever it is told.
class StubbornPlayer : public playerstest::TestPlayer {
public:
    // Counts the call and reports success, but leaves cart and state as they were. Code that
    // trusted the return value alone would go on and move a cart that is still loaded.
    bool Close() override
    {
        ++closed;
        return true;
    }
};

// Builds the store, the user's rights, the story and the players first, because the whole offer
// happens inside setNewsStory. Everything after that call only reads what it left behind.
TEST_P(CaptureRange, OffersToMoveACartOutOfTheCaptureRange)
{
    const CaptureCase &c = GetParam();
    settings().setWarnForAudioInCaptureRange(c.warn);
    settings().setCaptureAudioRangeStart(5000);
    settings().setCaptureAudioRangeEnd(5999);
    // "abc" goes through as it is, with no stored cart behind it. Any other number gets a real
    // cart with audio, so that there is something to move.
    const QString cart = QString::fromLatin1(c.cart) == QLatin1String("abc")
                             ? QStringLiteral("abc")
                             : cartWithAudio(QString::fromLatin1(c.cart), QStringLiteral("Captured cut"));
    if (c.freeCart)
        user().CartRights().setPersonalArea(9100, 9199);
    else {
        // An area of one cart, already used.
        cartWithAudio(QStringLiteral("9300"), QStringLiteral("Used"));
        // Start and end are the same number and that number was stored just above, so the search
        // for a free cart finds none.
        user().CartRights().setPersonalArea(9300, 9300);
    }
    auto held = story(QStringLiteral("Captured"), {}, c.who != Who::New);
    // For "abc" this bare item with just a reference is what the story gets. For a real cart it is
    // replaced by the item loaded from the store.
    auto item = std::make_shared<audiostore::HDItem>();
    item->setReference(cart);
    if (cart != QLatin1String("abc"))
        item = store().GetHDItem(cart, audiostore::kLoadForReading);
    held->HDItems()->Add(item);
    if (c.who != Who::New) {
        // The cart was added to the story in memory, so it is saved here to make the stored story
        // hold it before the window opens.
        ASSERT_TRUE(db().SaveStory(held));
    }
    // Taken after the save above, so that any rows the save itself adds are not counted as the
    // opening's.
    const int rowsBefore = held->Reference() > 0 ? historyRows(held->Reference()) : 0;
    // Removed only after the story is saved, so the missing right affects the opening and not the
    // preparation.
    if (c.who == Who::NoEditRight)
        user().Rights().setEditStories(false);

    auto players = std::make_shared<playerstest::TestPlayers>(2);
    if (c.playerKeepsCart) {
        // The array counts from 0 and player() from 1, so players[1] is player 2. The replacement
        // must come before cart and state are set, or they would be set on the object being thrown
        // away.
        players->players[1] = std::make_unique<StubbornPlayer>();
        players->player(2).cart = cart;
        players->player(2).state = audiostore::kPlayerCued;
    }
    desk::frmStory window;
    // Must be in place before setNewsStory, since the opening looks for players that hold the
    // cart.
    window.mclsPlayers = players;
    // Drops prompts and answers left from the preparation, so that the checks below see the
    // opening alone.
    run.answerer().clear();
    if (c.answer)
        run.answerer().answer(c.answer);
    window.setNewsStory(held);

    const QStringList shown = prompts();
    if (c.shown) {
        ASSERT_FALSE(shown.isEmpty());
        // Only the start is compared, because the rest of the text depends on the case. The
        // message pads the cart to five digits: 5001 is shown as 05001.
        EXPECT_TRUE(shown.last().startsWith(QString::fromLatin1(c.shown))) << shown.last().toStdString();
    } else {
        EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
    }
    if (!c.freeCart) {
        // The information box alone, no question.
        const auto boxes = run.answerer().shown(QStringLiteral("msgbox"));
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_TRUE(boxes.last().prompt.endsWith(QStringLiteral("manually move this as soon as possible.")));
        // In a message box style the low four bits hold the set of buttons. The mask leaves out
        // the icon and other flags, so the check is about the buttons alone.
        EXPECT_EQ(boxes.last().style & 0xF, services::vbOKOnly);
    }
    if (cart != QLatin1String("abc")) {
        // A move must not leave a copy behind: the old number is empty after a move and still
        // filled in every other case.
        EXPECT_EQ(audiostore::GetStoredCart(&store(), cart) != nullptr, !c.moved);
    }
    if (c.moved) {
        // Items count from 1. The story's item and the field on the window must both follow the
        // cart to its new number, or a later save would bring back a number that no longer exists.
        EXPECT_NE(held->HDItems()->Item(1)->HDReference(), cart);
        EXPECT_EQ(window.txtHDRef->text(), held->HDItems()->Item(1)->HDReference());
    }
    if (held->Reference() > 0) {
        // The difference shows whether the opening saved the story again. YesForAStoredStory
        // expects one row, while without the right to edit the cart still moves but no row is
        // added.
        EXPECT_EQ(historyRows(held->Reference()) - rowsBefore, c.saves);
    }
    if (c.playerKeepsCart) {
        // The cast holds because the same flag put a StubbornPlayer in this place above. Two calls
        // to Close are expected in one opening, and after them the player still holding the cart
        // stops the move, which the trace records.
        EXPECT_EQ(static_cast<StubbornPlayer &>(players->player(2)).closed, 2);
        EXPECT_TRUE(run.trace().contains(QStringLiteral("not moved - player 2 still holds it")));
    }
    closeUnsaved(window);
}

// --- Keys ---

struct KeyCase {
    // One call of the key handler: the key and modifiers go in, and the tab and the fate of the
    // key come out.
    const char *name;
    int key;
    // A sum of 1 for Shift, 2 for Ctrl and 4 for Alt, so 3 is Ctrl+Shift and 6 is Ctrl+Alt.
    int shift;
    // Tabs count from 0. The rows that wrap around go between 0 and 5, so the window is expected
    // to have six tabs.
    int tabBefore;
    int tabAfter;
    // True when the handler sets the key to 0, which is its way of saying that the field must not
    // get it.
    bool consumed;
};

void PrintTo(const KeyCase &c, std::ostream *os) { *os << c.name; }

class Keys : public StoryWindowTest, public ::testing::WithParamInterface<KeyCase> {};

// 0x71 is the code of F2. With Ctrl held the move is backwards, and Shift added to it makes no
// difference. The last three rows guard against the handler swallowing letters that belong to the
// field.
const KeyCase kKeys[] = {
    {"F2OnTheLastTabGoesToTheFirst", 0x71, 0, 5, 0, true},
    {"F2GoesToTheNextTab", 0x71, 0, 1, 2, true},
    {"CtrlF2OnTheFirstTabGoesToTheLast", 0x71, 2, 0, 5, true},
    {"CtrlShiftF2ActsAsCtrlF2", 0x71, 3, 0, 5, true},
    {"CtrlShiftSIsLeftToTheField", 'S', 3, 0, 0, false},
    {"CtrlAltPIsLeftToTheField", 'P', 6, 0, 0, false},
    {"ALetterIsLeftToTheField", 'A', 0, 0, 0, false},
};

INSTANTIATE_TEST_SUITE_P(frmStoryKeys, Keys, ::testing::ValuesIn(kKeys),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_P(Keys, MoveBetweenTabsOrPassToTheField)
{
    const KeyCase &c = GetParam();
    desk::frmStory window;
    window.tbsMain->setCurrentIndex(c.tabBefore);
    // A copy that can be changed, because Form_KeyDown takes the key by reference and clears it
    // when it has used it.
    int key = c.key;
    window.Form_KeyDown(key, c.shift);
    EXPECT_EQ(window.tbsMain->currentIndex(), c.tabAfter);
    EXPECT_EQ(key == 0, c.consumed);
    closeUnsaved(window);
}

// A window on screen that takes a new story waits a moment while its open
// padlocks show; closed in that moment, it is left alone.
TEST_F(StoryWindowTest, AWindowClosedWhileItsOpenPadlocksShowIsLeftAlone)
{
    desk::frmStory *window = open(story(QStringLiteral("Harbour fire")));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    // A QPointer turns null when its object is destroyed, so both the callback and the last check
    // can ask about the window without touching freed memory.
    const QPointer<desk::frmStory> alive(window);
    window->NewsStory()->setEdited(false);
    run.answerer().answer(int(services::vbNo)); // do not save the story it showed
    // Arranged before the trigger, because the trigger does not return until the wait with the
    // padlocks is over. By the time the callback runs the window or its story may be gone, so it
    // checks both before it marks the new story as unchanged.
    closeSoon(*window, [alive] {
        if (alive && alive->NewsStory())
            alive->NewsStory()->setEdited(false);
    });
    window->Button(QStringLiteral("new"))->trigger();
    // The window was destroyed during the call above, so the code after the wait must notice this
    // and leave the members alone.
    EXPECT_FALSE(alive);
}

TEST_F(StoryWindowTest, CtrlBCtrlIAndCtrlUFormatTheEditorsSelectionAsTheToolbarDoes)
{
    auto held = story(QStringLiteral("Harbour fire"));
    desk::frmStory *window = open(held);
    ASSERT_NE(window, nullptr);
    QTextEdit *body = window->wbBody->editor();
    body->setFocus();
    // charFormat, used in the checks below, reads the character just before the cursor's position.
    // After selecting everything that is the last character of the text.
    body->selectAll();
    run.answerer().clear();
    struct Case {
        Qt::Key key;
        std::function<bool(const QTextCharFormat &)> formatted;
    };
    const Case cases[] = {
        {Qt::Key_B, [](const QTextCharFormat &f) { return f.fontWeight() >= QFont::Bold; }},
        {Qt::Key_I, [](const QTextCharFormat &f) { return f.fontItalic(); }},
        {Qt::Key_U, [](const QTextCharFormat &f) { return f.fontUnderline(); }},
    };
    for (const Case &c : cases) {
        // Checked before each key as well, so that the key is shown to turn the format on. The
        // formats add up over the loop, but each case looks only at its own.
        EXPECT_FALSE(c.formatted(body->textCursor().charFormat())) << c.key;
        // Sent as a real key press to the editor, so shortcuts of the windows around it get their
        // chance to interfere.
        QTest::keyClick(body, c.key, Qt::ControlModifier);
        EXPECT_TRUE(c.formatted(body->textCursor().charFormat())) << c.key;
    }
    // The keys reached the editor's formats and nothing else: no window or
    // notice of the main window (its Ctrl+I imports audio).
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join('\n').toStdString();
    EXPECT_TRUE(window->Button(QStringLiteral("bold"))->isChecked());
    // Formatting alone counts as a change to the story, although no letter was typed.
    EXPECT_TRUE(held->IsEdited());
    const QString html = window->wbBody->DocumentHTML();
    EXPECT_TRUE(html.contains(QStringLiteral("font-weight"))) << html.toStdString();
    closeUnsaved(*window);
}

TEST_F(StoryWindowTest, TabLeavesTheBodyAndCtrlTabTypesATab)
{
    // A second story window, so that Ctrl+Tab has somewhere to go. In an MDI area that key usually
    // switches windows, and with one window a wrong switch could not be seen.
    desk::frmStory *first = open(story(QStringLiteral("Ferry delayed")));
    desk::frmStory *window = open(story(QStringLiteral("Harbour fire")));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(window, nullptr);
    // A widget reports focus only inside the active window, so without this the focus checks would
    // fail whatever the keys did.
    QApplication::setActiveWindow(run.window.get());
    QMdiSubWindow *front = run.window->MdiArea()->activeSubWindow();
    ASSERT_NE(front, nullptr);
    ASSERT_EQ(front->widget(), window);
    QTextEdit *body = window->wbBody->editor();
    body->setFocus();
    ASSERT_TRUE(body->hasFocus());
    // Puts the caret at the end, so the typed tab must be the last character of the text.
    body->moveCursor(QTextCursor::End);

    // Ctrl+Tab types a tab where the caret is, and the window stays in front.
    QTest::keyClick(body, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(body->toPlainText().endsWith(QLatin1Char('\t'))) << body->toPlainText().toStdString();
    EXPECT_EQ(run.window->MdiArea()->activeSubWindow(), front);
    EXPECT_TRUE(body->hasFocus());

    // Tab goes on to the next control and types nothing; Shift+Tab comes back.
    const QString typed = body->toPlainText();
    QTest::keyClick(body, Qt::Key_Tab);
    EXPECT_FALSE(body->hasFocus());
    EXPECT_EQ(body->toPlainText(), typed);
    // Takes whichever control got the focus instead of naming one, so the test does not depend on
    // what comes after the body in the tab order.
    QWidget *next = QApplication::focusWidget();
    ASSERT_NE(next, nullptr);
    // Qt reports Shift+Tab as the separate key Key_Backtab, so this is what the real keyboard
    // would send.
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(body->hasFocus());
    closeUnsaved(*window);
    closeUnsaved(*first);
}

TEST_F(StoryWindowTest, TheWindowSeesKeysBeforeItsFieldsAndCtrlPPrintsAndCtrlF4Closes)
{
    desk::frmStory *window = open(story(QStringLiteral("Harbour fire")));
    ASSERT_NE(window, nullptr);
    // F2 typed into the title moves the tabs and never reaches the field.
    window->txtItemTitle->setFocus();
    // The key goes to the field and not straight to Form_KeyDown, which shows that the window sees
    // it first.
    QTest::keyClick(window->txtItemTitle, Qt::Key_F2);
    EXPECT_EQ(window->tbsMain->currentIndex(), 1);
    QTest::keyClick(window->txtItemTitle, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(window->tbsMain->currentIndex(), 0);
    // Ctrl+P prints the window's story, here with no printer to print on.
    desk::printerSeams().printerCount = [] { return 0; };
    run.answerer().clear();
    int key = 'P';
    window->Form_KeyDown(key, 2);
    // Put back at once, since the replacement is not tied to this window and would otherwise last
    // into later tests.
    desk::resetPrinterSeams();
    EXPECT_EQ(key, 0);
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("You do not have any printers installed on your computer")});
    // Ctrl+F4 closes the unchanged story.
    QPointer<desk::frmStory> alive(window);
    key = 0x73;
    window->Form_KeyDown(key, 2);
    EXPECT_EQ(key, 0);
    EXPECT_FALSE(window->Loaded());
}

// --- Tabs and drags over them ---

TEST_F(StoryWindowTest, TheInternetTabIsFilledOnceForEachStory)
{
    // Built without saving, so that the web texts and notes are in place when SaveStory writes the
    // story for the first time.
    auto first = story(QStringLiteral("Harbour fire"), {}, false);
    first->setWebTitle(QStringLiteral("Fire at the grain store"));
    first->setWebBody(QStringLiteral("<p>Crews were called at ten.</p>"));
    first->setNotes(QStringLiteral("<p>Call the station manager back.</p>"));
    ASSERT_TRUE(db().SaveStory(first));
    auto second = story(QStringLiteral("Night buses"), {}, false);
    second->setWebTitle(QStringLiteral("Buses stay"));
    ASSERT_TRUE(db().SaveStory(second));

    desk::frmStory window;
    window.setNewsStory(first);
    EXPECT_TRUE(window.txtWebTitle->text().isEmpty()); // not yet needed
    // The window is not shown in this test, so isVisible would be false for everything.
    // isVisibleTo asks whether the button would be seen if the window were.
    EXPECT_TRUE(window.cmdInsertAudioTag->isVisibleTo(&window));
    window.tbsMain->setCurrentIndex(2);
    // This flag records that the tab has been filled. While it is set, coming back to the tab must
    // not load the story's texts over what the user typed.
    EXPECT_TRUE(window.bWebDetailsShown);
    EXPECT_FALSE(window.cmdInsertAudioTag->isVisibleTo(&window));
    EXPECT_EQ(window.txtWebTitle->text(), QStringLiteral("Fire at the grain store"));
    EXPECT_EQ(window.wbWebBody->DocumentText(), QStringLiteral("Crews were called at ten."));
    // Filled once: a change made in the tab survives leaving and coming back.
    window.txtWebTitle->setText(QStringLiteral("Typed"));
    window.tbsMain->setCurrentIndex(0);
    window.tbsMain->setCurrentIndex(2);
    EXPECT_EQ(window.txtWebTitle->text(), QStringLiteral("Typed"));
    window.tbsMain->setCurrentIndex(3);
    EXPECT_EQ(window.wbNotes->DocumentText(), QStringLiteral("Call the station manager back."));
    // Another story fills it again.
    window.setNewsStory(second);
    // A new story brings the first tab to the front and clears the flag, so the next visit to tab
    // 2 loads that story's web title in place of "Typed".
    EXPECT_EQ(window.tbsMain->currentIndex(), 0);
    EXPECT_FALSE(window.bWebDetailsShown);
    window.tbsMain->setCurrentIndex(2);
    EXPECT_EQ(window.txtWebTitle->text(), QStringLiteral("Buses stay"));
    EXPECT_FALSE(window.bLoading());
    closeUnsaved(window);
}

struct DragCase {
    const char *name;
    // The dragged text starts with a tag that names the kind of item, followed by its fields.
    const char *text;
    // The test starts on tab 4, so 4 means that the drag changed nothing and 1 is the audio tab.
    int tabAfter;
};

void PrintTo(const DragCase &c, std::ostream *os) { *os << c.name; }

class DragsOverTheTabs : public StoryWindowTest, public ::testing::WithParamInterface<DragCase> {};

// The first two rows carry the same tag and differ in ItemType: 41 leaves the tab alone and 42
// brings the audio tab. The tag alone is therefore not enough to choose by.
const DragCase kDrags[] = {
    {"AStoryKeepsTheTab", "!QLNewsItem Reference=12 ItemType=41 Locked=0", 4},
    {"AnAudioItemBringsTheAudioTab", "!QLNewsItem Reference=7 ItemType=42", 1},
    {"ACartBringsTheAudioTab", "!QLHardDiskItem Reference=09201", 1},
    {"AnyCaseOfTheTag", "!qlharddiskitem Reference=09201", 1},
    {"AContactKeepsTheTab", "!QLContact Reference=3", 4},
    {"PlainTextKeepsTheTab", "Harbour fire", 4},
};

INSTANTIATE_TEST_SUITE_P(frmStoryDrags, DragsOverTheTabs, ::testing::ValuesIn(kDrags),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_P(DragsOverTheTabs, ChooseTheTabAndNeverTakeTheDrop)
{
    const DragCase &c = GetParam();
    desk::frmStory window;
    window.show();
    window.tbsMain->setCurrentIndex(4);
    QMimeData data;
    newscore::setDragText(data, QString::fromLatin1(c.text));
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The events are sent straight to the tab bar, which lets the test run without a real drag by
    // the mouse.
    QCoreApplication::sendEvent(window.tbsMain->tabBar(), &enter);
    // Qt sends no moves to a widget that ignored the enter event, so it must be accepted. The
    // action is still set to ignore, which tells the source that nothing will be taken.
    EXPECT_TRUE(enter.isAccepted()); // so the moves keep coming
    EXPECT_EQ(enter.dropAction(), Qt::IgnoreAction);
    QDragMoveEvent move(QPoint(3, 3), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.tbsMain->tabBar(), &move);
    // A move that is not accepted means a drop at this point is refused, even when the drag has
    // just switched the tab.
    EXPECT_FALSE(move.isAccepted());
    EXPECT_EQ(move.dropAction(), Qt::IgnoreAction);
    EXPECT_EQ(window.tbsMain->currentIndex(), c.tabAfter);
    closeUnsaved(window);
}

// --- The lock by hand ---

TEST_F(StoryWindowTest, PressingTheLockLocksTheStoryAndReleasingItShowsTheOpenPadlockForAQuarterOfASecond)
{
    auto held = story(QStringLiteral("Harbour fire"));
    desk::frmStory window;
    window.setNewsStory(held);
    // Makes sure that the edited flag found after the lock is pressed comes from the lock.
    ASSERT_FALSE(held->IsEdited());
    QAction *lock = window.Button(QStringLiteral("locked"));
    // Buttons whose state the lock must leave alone. The lock button is one of them, or there
    // would be no way to release it.
    const QStringList untouched = {"new", "redo", "spell", "help", "twitter", "facebook", "audioboom", "cms", "speak",
                                   "internet", "locked"};
    // Their states are recorded first and compared later, because some may be disabled for reasons
    // that have nothing to do with the lock.
    QList<bool> before;
    for (const QString &key : untouched)
        before << window.Button(key)->isEnabled();
    lock->trigger(); // pressed
    EXPECT_TRUE(window.bLocked);
    EXPECT_TRUE(held->flags() & newscore::sfLocked);
    EXPECT_TRUE(held->IsEdited());
    for (const char *key : {"print", "undo", "cut", "copy", "paste", "delete", "font", "resetfont", "bold", "italic",
                            "underline", "strikethrough", "bulletlist", "hyperlink"})
        EXPECT_FALSE(window.Button(QString::fromLatin1(key))->isEnabled()) << key;
    // The lock itself is to be saved: the save button follows the story.
    EXPECT_TRUE(window.Button(QStringLiteral("save"))->isEnabled());
    for (int i = 0; i < untouched.size(); ++i)
        EXPECT_EQ(window.Button(untouched[i])->isEnabled(), before[i]) << untouched[i].toStdString();
    // The comparison above would also pass for a button that was disabled both times, so these two
    // are checked to be really usable.
    EXPECT_TRUE(window.Button(QStringLiteral("new"))->isEnabled());
    EXPECT_TRUE(window.Button(QStringLiteral("locked"))->isEnabled());
    EXPECT_TRUE(window.txtItemTitle->isReadOnly());
    EXPECT_TRUE(window.txtWebTitle->isReadOnly());
    EXPECT_FALSE(window.comboCategory->isEnabled());
    EXPECT_FALSE(window.wbBody->EditMode());
    EXPECT_FALSE(window.wbNotes->EditMode());
    // The window is not on screen yet, so isVisible would be false here. isHidden tells whether
    // the padlock itself has been hidden.
    EXPECT_FALSE(window.picBodyLocked->isHidden());
    EXPECT_FALSE(window.lvwDestinations->isEnabled());

    // The open padlocks stay a moment on a window on screen.
    window.show();
    QElapsedTimer elapsed;
    elapsed.start();
    lock->trigger(); // released
    // The trigger returns only after the padlocks have had their time. The limit sits a little
    // under a quarter of a second to allow for timers that are not exact, and there is no upper
    // limit, so a slow machine does not fail the test.
    EXPECT_GE(elapsed.elapsed(), 240);
    EXPECT_FALSE(window.bLocked);
    EXPECT_FALSE(held->flags() & newscore::sfLocked);
    EXPECT_FALSE(window.txtItemTitle->isReadOnly());
    EXPECT_TRUE(window.wbBody->EditMode());
    EXPECT_TRUE(window.comboCategory->isEnabled());
    EXPECT_TRUE(window.lvwDestinations->isEnabled());
    EXPECT_TRUE(window.Button(QStringLiteral("cut"))->isEnabled());
    for (QLabel *padlock : {window.picBodyLocked, window.picNotesLocked, window.picWebBodyLocked})
        EXPECT_TRUE(padlock->isHidden());
    // The edit history stays read-only after the release, so unlocking must not simply make every
    // text field writable.
    EXPECT_TRUE(window.txtEditHistory->isReadOnly());
    closeUnsaved(window);
}

// --- Closing and unloading ---

TEST_F(StoryWindowTest, AnUnchangedStoryClosesWithoutAQuestionAndItsSlotIsFree)
{
    desk::frmStory *window = open(story(QStringLiteral("Harbour fire")));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(desk::Desk4_FN::StoryWindowsOpen());
    run.answerer().clear();
    EXPECT_TRUE(window->Unload(desk::vbFormControlMenu));
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_FALSE(desk::Desk4_FN::StoryWindowsOpen());
    // The window is gone and no longer hears the store: a cart saved now
    // reaches nobody it left behind.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Nothing is checked afterwards. The pending deletion has just been carried out, so a
    // connection to the store that outlived the window would show itself as a crash here.
    cartWithAudio(QStringLiteral("9210"), QStringLiteral("After the window"));
}

// One answer to the question about unsaved changes, with the title typed in the window and the
// title the question must quote.
struct CloseCase {
    const char *name;
    const char *title;
    const char *named; // as the question names it
    int answer;
    bool closes;
};

void PrintTo(const CloseCase &c, std::ostream *os) { *os << c.name; }

class ClosingAChangedStory : public StoryWindowTest, public ::testing::WithParamInterface<CloseCase> {};

// The title is quoted as typed, including the two leading spaces in the first row. Only a title of
// nothing but blanks is replaced by <Untitled>.
const CloseCase kCloses[] = {
    {"NoClosesWithoutSaving", "  Harbour fire", "  Harbour fire", services::vbNo, true},
    {"CancelKeepsTheWindow", "Harbour fire", "Harbour fire", services::vbCancel, false},
    {"ABlankTitleIsUntitled", "   ", "<Untitled>", services::vbCancel, false},
    {"YesSavesAndCloses", "Harbour fire", "Harbour fire", services::vbYes, true},
};

INSTANTIATE_TEST_SUITE_P(frmStoryClosing, ClosingAChangedStory, ::testing::ValuesIn(kCloses),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_P(ClosingAChangedStory, AsksAboutTheChanges)
{
    const CloseCase &c = GetParam();
    auto held = story(QStringLiteral("Harbour fire"));
    desk::frmStory *window = open(held);
    ASSERT_NE(window, nullptr);
    window->txtItemTitle->setText(QString::fromLatin1(c.title));
    held->setCut(QStringLiteral("2")); // edited
    // Reset first, so that the value found after Unload comes from this attempt.
    run.window->bUnloadCancelled = false;
    run.answerer().clear();
    run.answerer().answer(c.answer);
    const bool closed = window->Unload(desk::vbFormControlMenu);
    EXPECT_EQ(closed, c.closes);
    ASSERT_FALSE(prompts().isEmpty());
    // Compares the first prompt alone, so a further message during the save in the Yes row would
    // not fail the test.
    EXPECT_EQ(prompts().first(), QStringLiteral("Do you want to save the changes you made to the story titled '") +
                                     QString::fromLatin1(c.named) + QStringLiteral("'?"));
    // Cancel must also tell the main window that an unload was stopped. Yes and No leave the flag
    // down.
    EXPECT_EQ(run.window->bUnloadCancelled, c.answer == services::vbCancel);
    EXPECT_EQ(desk::Desk4_FN::StoryWindowsOpen(), !c.closes);
    held->setEdited(false); // the window may go at the end of the test
}

TEST_F(StoryWindowTest, AWindowSavingRefusesToCloseAndUnloadingEjectsOnlyItsOwnPlayersCart)
{
    const QString cart = cartWithAudio(QStringLiteral("9201"), QStringLiteral("Fire chief"));
    desk::frmStory *window = open(story(QStringLiteral("Harbour fire"), {cart}));
    ASSERT_NE(window, nullptr);
    // Set by hand to put the window in the state of a save in progress, without having to run one.
    window->bSaving = true;
    run.answerer().clear();
    EXPECT_FALSE(window->Unload(desk::vbFormControlMenu));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("You cannot close this window while the Story is being saved")});
    // Must be cleared again, or the Unload further down would be refused in the same way.
    window->bSaving = false;

    // Player 1 holds the cart for another reason; player 2 is the window's.
    auto players = std::make_shared<playerstest::TestPlayers>(2);
    players->player(1).cart = cart;
    players->player(1).state = audiostore::kPlayerCued;
    window->mclsPlayers = players;
    // Player 1 holds the very cart the story uses, but the window's number is 2. A search by cart
    // alone would wrongly eject player 1.
    window->miPlayerNumber = 2;
    EXPECT_TRUE(window->Unload(desk::vbFormControlMenu));
    EXPECT_EQ(players->player(1).closed, 0);
    EXPECT_FALSE(desk::Desk4_FN::StoryWindowsOpen());

    // When the window's own player holds it, the cart comes out.
    window = open(story(QStringLiteral("Night buses"), {cart}));
    ASSERT_NE(window, nullptr);
    // Now only player 2 holds the cart. The players belong to the test as well as to the window,
    // so their counters outlive the first window.
    players->player(1).cart.clear();
    players->player(2).cart = cart;
    players->player(2).state = audiostore::kPlayerCued;
    window->mclsPlayers = players;
    window->miPlayerNumber = 2;
    EXPECT_TRUE(window->Unload(desk::vbFormControlMenu));
    // The counter was not reset between the windows. A total of 1 therefore also shows that the
    // first Unload left player 2 alone while it held nothing.
    EXPECT_EQ(players->player(2).closed, 1);
    EXPECT_TRUE(players->player(2).cart.isEmpty());
}

} // namespace
