// The cart browser over a real audio store in a temporary folder: the rows
// around a cart read a page at a time, the current cart read and written,
// every request raised with its cart, the delete's handled flag, the menu
// button's imports and send-to-pad, rows following the store's events, the
// display modes with the current cart's details, and the kept settings.
#include "audiobrowser/CartTableModel.h"
#include "audiobrowser/uAudioBrowser.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "audiostore/StoreFlags.h"

#include "ScopedConfigFolders.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using controls::CartTableModel;
using controls::uAudioBrowser;

namespace {

// Drives the cart browser over a real store in which carts 1, 4997 and 5000 hold something and the
// other numbers up to 99999 are empty. SetUp gives the browser the store but does not start it, so
// a test can set a starting cart before calling Initialise or Start. Tests then act through keys,
// clicks, menu actions or the selection, and check the model's rows and the signals raised. Tests
// that click, or that check what is visible, show the window first and wait for it to be exposed.
class AudioBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        store = std::make_shared<audiostore::DuzoRazAudio>();
        ASSERT_TRUE(store->Open(m_folder.filePath("store"))) << store->LastError().toStdString();
        saveCart("1", "Station ident", 4.25f);
        // 95.38 seconds tells cutting from rounding: the list must show 1:35.3, where rounding
        // would give 1:35.4.
        saveCart("4997", "Flood warning: river valley", 95.38f);
        saveCart("5000", "Council votes to keep the night buses", 3725.0f);
        browser.resize(480, 400);
        browser.setDuzoRazAudio(store);
    }
    void TearDown() override
    {
        // The browser lets go of the store before it is closed, so it does not go on reading from
        // a closed one.
        browser.setDuzoRazAudio(nullptr);
        store->Close();
    }

    void saveCart(const QString &cart, const QString &title, float length)
    {
        // A number with nothing stored still gives an item, so the same helper fills an empty cart
        // or overwrites a full one.
        auto item = store->GetHDItem(cart);
        ASSERT_TRUE(item);
        item->setTitle(title);
        item->setLength(length);
        ASSERT_EQ(store->SaveHDItem(cart, *item, audiostore::kSaveEverything), audiostore::srOK)
            << store->LastError().toStdString();
    }
    // The cells of the cart's row: cart, title, length.
    QStringList row(const QString &cart)
    {
        CartTableModel &model = *browser.model();
        // rowOfCart is given the store's own form, so callers may write "4997" for "04997".
        // Reading the cells can make the model read a page, which counts in cartsRead().
        const int r = model.rowOfCart(store->NormaliseCart(cart));
        QStringList cells;
        for (int c = 0; c < CartTableModel::ColumnCount; ++c)
            cells << model.data(model.index(r, c)).toString();
        return cells;
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys are sent to the table itself, not to the browser around it.
        QTest::keyClick(browser.cartTable(), k, modifiers);
    }
    // The middle of the cart's title cell, in viewport coordinates. Clicks must therefore go to
    // the table's viewport, and the cart must be scrolled into view.
    QPoint centreOf(const QString &cart)
    {
        const int r = browser.model()->rowOfCart(store->NormaliseCart(cart));
        return browser.cartTable()->visualRect(browser.model()->index(r, 1)).center();
    }

    // Declared first so that it is destroyed last, after the browser and the store that use the
    // folder.
    QTemporaryDir m_folder;
    std::shared_ptr<audiostore::DuzoRazAudio> store;
    uAudioBrowser browser;
};

TEST_F(AudioBrowserTest, ShowsTheCartsAroundTheStartingCartReadingOnlyWhatIsShown)
{
    // Set before Initialise, which picks the current cart. Cart 4998 is empty, so an empty cart
    // can be the current one.
    browser.setStartingCart(QStringLiteral("4998"));
    browser.Initialise();
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    // Gives the shown table time to paint, so the reads that painting causes are in the count
    // checked below.
    QTest::qWait(20);

    EXPECT_EQ(browser.HDReference(), QStringLiteral("04998"));
    // Every number from 1 to 99999 has a row, stored or not, so cart n is in row n - 1.
    EXPECT_EQ(browser.model()->rowCount(), 99999);
    EXPECT_EQ(row("4997"), (QStringList{"04997", "Flood warning: river valley", "1:35.3"}));
    EXPECT_EQ(row("4998"), (QStringList{"04998", "", ""}));
    // An hour or more shows its hours.
    EXPECT_EQ(row("5000"), (QStringList{"05000", "Council votes to keep the night buses", "1:02:05.0"}));
    // A screenful around cart 4998 costs a page or two of reads, not the store.
    EXPECT_LE(browser.model()->cartsRead(), 3 * CartTableModel::kPageSize);
    // The cart box names the current cart.
    EXPECT_EQ(browser.cartBox()->text(), QStringLiteral("04998"));
}

TEST_F(AudioBrowserTest, CurrentCartIsReadAndWrittenInTheStoresOneForm)
{
    browser.Initialise();
    EXPECT_EQ(browser.HDReference(), QStringLiteral("00001")) << "no current nor starting cart: cart 1";
    // Attached after Initialise, so the selection of cart 1 is not counted.
    QSignalSpy selected(&browser, &uAudioBrowser::CartSelected);
    struct Case {
        const char *written;
        bool accepted;
        const char *current;
    };
    // Spaces around a number are dropped and zeros are added in front. Zero, a number over 99999,
    // text and an empty string are refused, and the current cart stays 00124.
    for (const Case &c : {Case{"123", true, "00123"}, Case{" 00124 ", true, "00124"}, Case{"0", false, "00124"},
                          Case{"100000", false, "00124"}, Case{"NEWS-1", false, "00124"}, Case{"", false, "00124"},
                          Case{"99999", true, "99999"}}) {
        EXPECT_EQ(browser.setHDReference(QString::fromLatin1(c.written)), c.accepted) << c.written;
        EXPECT_EQ(browser.HDReference(), QString::fromLatin1(c.current)) << c.written;
    }
    // One signal for each of the three accepted carts; the four refused ones raise none.
    ASSERT_EQ(selected.size(), 3);
    EXPECT_EQ(selected.last().at(0).toString(), QStringLiteral("99999"));

    // Initialise again keeps the current cart; a typed cart and Enter go there.
    browser.Initialise();
    EXPECT_EQ(browser.HDReference(), QStringLiteral("99999"));
    // Setting the text does not move the browser by itself; the Return key below does.
    browser.cartBox()->setText(QStringLiteral("4997"));
    QTest::keyClick(browser.cartBox(), Qt::Key_Return);
    EXPECT_EQ(browser.HDReference(), QStringLiteral("04997"));

    // Without a store there is nothing to show and no current cart.
    browser.setDuzoRazAudio(nullptr);
    browser.Initialise();
    EXPECT_EQ(browser.model()->rowCount(), 0);
    EXPECT_EQ(browser.HDReference(), QString());
    // Cart 1 was valid a moment ago, but without a store every move is refused.
    EXPECT_FALSE(browser.setHDReference(QStringLiteral("1")));
}

TEST_F(AudioBrowserTest, KeysAndClicksRaiseTheirRequestsWithTheCurrentCart)
{
    browser.setStartingCart(QStringLiteral("4997"));
    browser.Initialise();
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    QSignalSpy chosen(&browser, &uAudioBrowser::CartChosen);
    QSignalSpy play(&browser, &uAudioBrowser::PlayCart);
    QSignalSpy edit(&browser, &uAudioBrowser::EditCart);
    QStringList commands;
    // The handler leaves the handled flag alone and only records the key.
    QObject::connect(&browser, &uAudioBrowser::Command, [&](const QString &key, bool &) { commands << key; });

    key(Qt::Key_Return);
    key(Qt::Key_Enter);
    key(Qt::Key_Space);
    key(Qt::Key_F2);
    key(Qt::Key_Delete);
    // Return and the keypad's Enter each choose the cart, hence two signals.
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("04997"));
    ASSERT_EQ(play.size(), 1);
    EXPECT_EQ(play.at(0).at(0).toString(), QStringLiteral("04997"));
    ASSERT_EQ(edit.size(), 1);
    // Delete has no signal of its own: it arrives as the command "delete", and the host decides
    // what to do.
    EXPECT_EQ(commands, QStringList{"delete"});
    // The arrows still move through the carts.
    key(Qt::Key_Down);
    EXPECT_EQ(browser.HDReference(), QStringLiteral("04998"));
    // Shift+F10 and the Menu key ask for the cart's menu under its row; F10
    // alone is not theirs.
    QSignalSpy menuKey(&browser, &uAudioBrowser::CartMenuKey);
    key(Qt::Key_F10, Qt::ShiftModifier);
    key(Qt::Key_Menu);
    key(Qt::Key_F10);
    // Shift+F10 and Menu make two requests; the plain F10 after them must add none.
    ASSERT_EQ(menuKey.size(), 2);
    const QRect row = browser.cartTable()->visualRect(browser.cartTable()->currentIndex());
    EXPECT_EQ(menuKey.at(0).at(0).toPoint(), browser.cartTable()->viewport()->mapToGlobal(row.bottomLeft()));

    // Every button release is reported; the right button first makes the
    // cart under the pointer current.
    QList<QList<int>> ups;
    // Records the button and the modifier mask of each release and ignores the position.
    QObject::connect(&browser, &uAudioBrowser::CartMouseUp,
            [&](int button, int shift, int, int) { ups << QList<int>{button, shift}; });
    QWidget *viewport = browser.cartTable()->viewport();
    QTest::mouseClick(viewport, Qt::RightButton, Qt::ShiftModifier, centreOf("5000"));
    EXPECT_EQ(browser.HDReference(), QStringLiteral("05000"));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, centreOf("4999"));
    QTest::mouseClick(viewport, Qt::MiddleButton, Qt::NoModifier, centreOf("4999"));
    // Buttons are 1 for left, 2 for right and 4 for middle. Modifiers add up from Shift 1, Ctrl 2
    // and Alt 4, so the left click with Ctrl and Alt gives {1, 6}.
    EXPECT_EQ(ups, (QList<QList<int>>{{2, 1}, {1, 6}, {4, 0}}));

    // A double click is a press and release followed by the double click.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, centreOf("4997"));
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, centreOf("4997"));
    // Two came from Return and Enter, so the double click added exactly one and the single clicks
    // none.
    ASSERT_EQ(chosen.size(), 3);
    EXPECT_EQ(chosen.last().at(0).toString(), QStringLiteral("04997"));
}

TEST_F(AudioBrowserTest, DeletedCartShowsEmptyOnlyWhenTheHostHandledIt)
{
    browser.setStartingCart(QStringLiteral("4997"));
    browser.Initialise();
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    bool deleteIt = false;
    QObject::connect(&browser, &uAudioBrowser::Command, [&](const QString &, bool &handled) {
        // The flag carries the result of the delete, so a delete that fails counts as not handled.
        if (deleteIt)
            handled = store->DeleteHDItem(browser.HDReference(), 1);
    });
    key(Qt::Key_Delete);
    EXPECT_EQ(row("4997").at(1), QStringLiteral("Flood warning: river valley"));
    deleteIt = true;
    key(Qt::Key_Delete);
    // The row stays in its place with just its number, since rows stand for cart numbers and not
    // for stored carts.
    EXPECT_EQ(row("4997"), (QStringList{"04997", "", ""}));
    EXPECT_EQ(browser.HDReference(), QStringLiteral("04997")) << "the selection stays on the emptied cart";
}

TEST_F(AudioBrowserTest, RowsFollowTheStoresEvents)
{
    browser.setStartingCart(QStringLiteral("4997"));
    browser.Initialise();
    // Reads the row while it is still empty. The later checks then show that a row already read is
    // brought up to date, not merely read for the first time.
    EXPECT_EQ(row("4999").at(1), QString());
    // Another store object on the same folder saves and moves carts.
    audiostore::DuzoRazAudio other;
    ASSERT_TRUE(other.Open(store->AudioStoreFolder()));
    auto item = other.GetHDItem(QStringLiteral("4999"));
    item->setTitle(QStringLiteral("Late goal sends the Rovers through"));
    item->setLength(31.0f);
    ASSERT_EQ(other.SaveHDItem(QStringLiteral("4999"), *item, audiostore::kSaveEverything), audiostore::srOK);
    // There is no waiting between the save and this check: the other object's change must show at
    // once.
    EXPECT_EQ(row("4999"), (QStringList{"04999", "Late goal sends the Rovers through", "0:31.0"}));
    ASSERT_TRUE(other.MoveHDItem(QStringLiteral("4999"), QStringLiteral("4990")));
    // A move touches two rows: the old number turns empty and the new one takes the title.
    EXPECT_EQ(row("4999").at(1), QString());
    EXPECT_EQ(row("4990").at(1), QStringLiteral("Late goal sends the Rovers through"));
    other.Close();
}

TEST_F(AudioBrowserTest, MenuButtonImportsIntoTheCurrentCartAndSendsTheSelectedCartsToThePad)
{
    browser.setStartingCart(QStringLiteral("4997"));
    browser.Initialise();
    QMenu *menu = browser.menuButton()->menu();
    ASSERT_TRUE(menu);
    // The actions are found by object name, so renaming one in the browser makes this return null.
    const auto action = [&](const char *name) { return menu->findChild<QAction *>(QString::fromLatin1(name)); };
    QSignalSpy cd(&browser, &uAudioBrowser::ImportCD);
    QSignalSpy files(&browser, &uAudioBrowser::ImportFiles);
    std::shared_ptr<audiostore::HDItemList> sent;
    // Counted apart from the list, so that a second send with nothing in it can be told from no
    // send at all.
    int sends = 0;
    QObject::connect(&browser, &uAudioBrowser::ItemsToPad, [&](std::shared_ptr<audiostore::HDItemList> items) {
        sent = std::move(items);
        ++sends;
    });
    action("mnuBrowserImportCD")->trigger();
    action("mnuBrowserImportFiles")->trigger();
    ASSERT_EQ(cd.size(), 1);
    EXPECT_EQ(cd.at(0).at(0).toString(), QStringLiteral("04997"));
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.at(0).at(0).toString(), QStringLiteral("04997"));

    // Carts 5000, 4998 (empty) and 4997 selected: the two that hold
    // something go, in cart order.
    QItemSelectionModel *selection = browser.cartTable()->selectionModel();
    // Adds a row to the selection without moving the current cart, so 04997 stays selected from
    // Initialise.
    const auto select = [&](const QString &cart) {
        selection->select(browser.model()->index(browser.model()->rowOfCart(cart), 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    select(QStringLiteral("05000"));
    select(QStringLiteral("04998"));
    action("mnuBrowserSendToPad")->trigger();
    ASSERT_EQ(sends, 1);
    ASSERT_TRUE(sent);
    ASSERT_EQ(sent->Count(), 2);
    // Item counts from 1. Cart 05000 was selected before 04998, yet the list follows cart numbers
    // and not the order of selecting.
    EXPECT_EQ(sent->Item(1)->Reference(), QStringLiteral("04997"));
    EXPECT_EQ(sent->Item(2)->Reference(), QStringLiteral("05000"));

    // Only empty carts selected: an empty list still goes.
    selection->clearSelection();
    // Clearing the selection leaves the current cart alone; this move makes the empty cart 4998
    // the one selected.
    browser.setHDReference(QStringLiteral("4998"));
    action("mnuBrowserSendToPad")->trigger();
    ASSERT_EQ(sends, 2);
    EXPECT_EQ(sent->Count(), 0);
}

TEST_F(AudioBrowserTest, TypingFindsACartByNumberInTheCartColumnAndByTitleElsewhere)
{
    browser.Initialise();
    CartTableModel &model = *browser.model();
    // What the table's keyboard search asks: the first row from a row on,
    // going round, whose text in that row's column begins with the typed text.
    struct Case {
        int column;
        const char *from;
        const char *typed;
        const char *found; // "" for none
    };
    // Numbers are matched as five-digit text, so "5" finds 50000 and not 05000, and six typed
    // digits match nothing. The length column is searched by cart number too: "99" finds 99000.
    for (const Case &c : {
             Case{CartTableModel::ColumnCart, "4998", "0", "04998"},
             Case{CartTableModel::ColumnCart, "4998", "04997", "04997"}, // round to the start
             Case{CartTableModel::ColumnCart, "4997", "5", "50000"},
             Case{CartTableModel::ColumnCart, "60000", "09003", "09003"},
             Case{CartTableModel::ColumnCart, "99999", "1", "10000"},
             Case{CartTableModel::ColumnCart, "99999", "0", "00001"},
             Case{CartTableModel::ColumnCart, "12345", "123", "12345"}, // the row it starts from counts
             Case{CartTableModel::ColumnCart, "4997", "x", ""},
             Case{CartTableModel::ColumnCart, "4997", "100000", ""},
             Case{CartTableModel::ColumnLength, "10", "99", "99000"},
             Case{CartTableModel::ColumnTitle, "4998", "co", "05000"},
             Case{CartTableModel::ColumnTitle, "4997", "FLOOD", "04997"}, // letter case aside
             Case{CartTableModel::ColumnTitle, "4997", "s", "00001"},     // round to the start
             Case{CartTableModel::ColumnTitle, "2", "zz", ""},
         }) {
        // The column of the starting index decides how the search works, by number or by title.
        const QModelIndex start = model.index(model.rowOfCart(store->NormaliseCart(QString::fromLatin1(c.from))), c.column);
        // Asks for a single hit, and MatchWrap carries the search past the last row to the first.
        const QModelIndexList found =
            model.match(start, Qt::DisplayRole, QString::fromLatin1(c.typed), 1, Qt::MatchStartsWith | Qt::MatchWrap);
        const QString cart = found.isEmpty() ? QString() : model.cartOfRow(found.first().row());
        EXPECT_EQ(cart, QString::fromLatin1(c.found)) << c.typed << " from " << c.from;
        // The hit must stay in the column searched; otherwise the next letters typed would be
        // searched for in another one.
        if (!found.isEmpty())
            EXPECT_EQ(found.first().column(), c.column) << c.typed;
    }
    // Searching the whole store read no row, let alone each row in turn.
    EXPECT_EQ(model.cartsRead(), 0);

    // Typed into the table: the cart column by number, the title by title.
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    QTableView *table = browser.cartTable();
    const auto type = [&](int column, const QString &from, const QString &text) {
        ASSERT_TRUE(browser.setHDReference(from));
        // The cart is set first and then the column, keeping the row, because typing searches the
        // column of the current cell.
        table->setCurrentIndex(model.index(table->currentIndex().row(), column));
        // Letters typed within the interval join the search before them: without the wait, "co"
        // would be added to "09003" and find nothing.
        QTest::qWait(QApplication::keyboardInputInterval() + 50); // a new search
        QTest::keyClicks(table, text);
    };
    type(CartTableModel::ColumnCart, QStringLiteral("60000"), QStringLiteral("09003"));
    EXPECT_EQ(browser.HDReference(), QStringLiteral("09003"));
    type(CartTableModel::ColumnTitle, QStringLiteral("4998"), QStringLiteral("co"));
    EXPECT_EQ(browser.HDReference(), QStringLiteral("05000"));
    EXPECT_LE(model.cartsRead(), 8 * CartTableModel::kPageSize) << "only the pages shown";
}

TEST_F(AudioBrowserTest, TheWholeStoreSelectedSendsItsStoredCartsToThePad)
{
    browser.Initialise();
    std::shared_ptr<audiostore::HDItemList> sent;
    QObject::connect(&browser, &uAudioBrowser::ItemsToPad,
                     [&](std::shared_ptr<audiostore::HDItemList> items) { sent = std::move(items); });
    CartTableModel &model = *browser.model();
    // One run of every row, as Shift+Ctrl+End from cart 1 selects it.
    browser.cartTable()->selectionModel()->select(
        QItemSelection(model.index(0, 0), model.index(model.rowCount() - 1, CartTableModel::ColumnCount - 1)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    browser.menuButton()->menu()->findChild<QAction *>(QStringLiteral("mnuBrowserSendToPad"))->trigger();
    ASSERT_TRUE(sent);
    // Of the 99999 selected rows only the three that hold something are sent; empty carts are left
    // out.
    ASSERT_EQ(sent->Count(), 3);
    EXPECT_EQ(sent->Item(1)->Reference(), QStringLiteral("00001"));
    EXPECT_EQ(sent->Item(2)->Reference(), QStringLiteral("04997"));
    EXPECT_EQ(sent->Item(3)->Reference(), QStringLiteral("05000"));
}

TEST_F(AudioBrowserTest, LengthTexts)
{
    struct Case {
        double seconds;
        const char *text;
    };
    // Zero and below give no text. Anything above zero is cut to tenths, so 0.05 shows as 0:00.0,
    // and 3599.95 stays at 59:59.9 where rounding would carry it to a full hour.
    for (const Case &c : {Case{-1, ""}, Case{0, ""}, Case{0.05, "0:00.0"}, Case{9.99, "0:09.9"}, Case{60, "1:00.0"},
                          Case{3599.95, "59:59.9"}, Case{3600, "1:00:00.0"}})
        EXPECT_EQ(CartTableModel::lengthText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

} // namespace

TEST_F(AudioBrowserTest, DisplayModesOptionsAndSettings)
{
    // Made before any settings are saved or loaded, and kept until the test ends so that both
    // browsers use the same folders.
    testsupport::ScopedConfigFolders config;
    browser.Start();
    QSignalSpy modes(&browser, &uAudioBrowser::DisplayModeChanged);
    ASSERT_TRUE(browser.setHDReference("4997"));

    // The menu's details switch: mode 1 shows the current cart's details.
    browser.detailsAction()->trigger();
    EXPECT_EQ(browser.DisplayMode(), 1);
    // The browser is not shown in this test, so isVisible() would be false either way; isHidden()
    // tells whether the pane itself is switched off.
    EXPECT_FALSE(browser.detailsPane()->isHidden());
    EXPECT_TRUE(browser.detailsPane()->text().contains("Flood warning: river valley"));
    // With the details open, moving to another cart must refill the pane.
    ASSERT_TRUE(browser.setHDReference("5000"));
    EXPECT_TRUE(browser.detailsPane()->text().contains("Council votes"));
    browser.detailsAction()->trigger();
    // Switching the details off gives mode 2, not the mode before they were opened.
    EXPECT_EQ(browser.DisplayMode(), 2);
    EXPECT_TRUE(browser.detailsPane()->isHidden());
    browser.setDisplayMode(3);
    browser.setDisplayMode(7); // no such mode
    EXPECT_EQ(browser.DisplayMode(), 3);
    // Two switches and the change to mode 3 make three signals; the refused mode 7 raises none.
    ASSERT_EQ(modes.size(), 3);
    EXPECT_EQ((QList<int>{modes[0][0].toInt(), modes[1][0].toInt(), modes[2][0].toInt()}), (QList<int>{1, 2, 3}));

    // The options and the last cart come back for the next browser.
    browser.setDisplayOption(1, false);
    EXPECT_TRUE(browser.cartTable()->isColumnHidden(CartTableModel::ColumnLength));
    browser.SaveSettings("Dorededad3", "AudioBrowser");
    uAudioBrowser next;
    next.setDuzoRazAudio(store);
    // Loaded after the store is set and before Start, which then opens at the saved cart and not
    // at cart 1.
    next.LoadSettings("Dorededad3", "AudioBrowser");
    next.Start();
    EXPECT_FALSE(next.DisplayOption(1));
    EXPECT_TRUE(next.DisplayOption(2));
    // Cart 5000 was current in the first browser when its settings were saved.
    EXPECT_EQ(next.HDReference(), store->NormaliseCart("5000"));
    EXPECT_FALSE(next.OperationInProgress());

    // Closing lets the store go.
    next.Close();
    // Close drops this browser's hold and its rows. The first browser and the fixture still hold
    // the store, which TearDown closes.
    EXPECT_EQ(next.DuzoRazAudio(), nullptr);
    EXPECT_EQ(next.model()->rowCount(), 0);
}

TEST_F(AudioBrowserTest, TheListAndTheDetailsShowALengthAlikeAndTheKeysAreTold)
{
    // 150.166 seconds are two minutes and 30.166 seconds. Cut to tenths that is 2:30.1, while
    // rounding would show 2:30.2, so a list and a pane that worked it out differently would
    // disagree here.
    saveCart("4998", "Interview, long", 150.166f);
    browser.Start();
    ASSERT_TRUE(browser.setHDReference("4998"));
    browser.setDisplayMode(1);
    const QString listed = row("4998").at(CartTableModel::ColumnLength);
    EXPECT_EQ(listed, QStringLiteral("2:30.1"));
    // The pane holds rich text, so the tag that closes the label is part of what is matched.
    EXPECT_TRUE(browser.detailsPane()->text().contains(QStringLiteral("Length:</span> ") + listed))
        << browser.detailsPane()->text().toStdString();

    // What the keys do is on screen, and the host may say it its own way.
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    EXPECT_TRUE(browser.hintLine()->isVisible());
    // Only the names of the keys are looked for; the rest of the wording may change freely.
    for (const char *told : {"F2", "Space", "Enter", "right-click"})
        EXPECT_TRUE(browser.Hint().contains(QString::fromLatin1(told))) << told;
    browser.setHint(QStringLiteral("Enter chooses"));
    // The host's text replaces the whole line and is not added to it.
    EXPECT_EQ(browser.hintLine()->text(), QStringLiteral("Enter chooses"));
}

TEST_F(AudioBrowserTest, SelectAllSelectsEveryCartAsOneRunAndTheCommandsTakeIt)
{
    browser.Start();
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    ASSERT_TRUE(browser.setHDReference("4997"));
    ASSERT_EQ(browser.model()->rowCount(), 99999) << "every number of the store";
    // Taken after the window is shown and the cart set, so that only the reads caused by selecting
    // are measured.
    const int readBefore = browser.model()->cartsRead();
    key(Qt::Key_A, Qt::ControlModifier);
    QItemSelectionModel *selection = browser.cartTable()->selectionModel();
    // A range for each cart would mean 99999 of them, and every later question to the selection
    // would have to go through them.
    ASSERT_EQ(selection->selection().size(), 1) << "one run, not a range per cart";
    EXPECT_EQ(selection->selection().first().top(), 0);
    // Rows count from zero, so cart 99999 is in row 99998.
    EXPECT_EQ(selection->selection().first().bottom(), 99998);
    EXPECT_TRUE(selection->isRowSelected(0, {}));
    EXPECT_TRUE(selection->isRowSelected(99998, {}));
    // Two pages leave room for the table to repaint; reading every selected row would go far
    // beyond that.
    EXPECT_LE(browser.model()->cartsRead() - readBefore, 2 * CartTableModel::kPageSize) << "selecting reads no rows";
    // The commands on one cart keep the current one.
    EXPECT_EQ(browser.HDReference(), QStringLiteral("04997"));
    QSignalSpy edits(&browser, &uAudioBrowser::EditCart);
    key(Qt::Key_F2);
    // F2 edits the current cart once, not every selected cart.
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits.at(0).at(0).toString(), QStringLiteral("04997"));

    // Send to Pad takes the whole selection: every cart that holds something.
    std::shared_ptr<audiostore::HDItemList> sent;
    QObject::connect(&browser, &uAudioBrowser::ItemsToPad,
                     [&](std::shared_ptr<audiostore::HDItemList> items) { sent = std::move(items); });
    browser.menuButton()->menu()->findChild<QAction *>(QStringLiteral("mnuBrowserSendToPad"))->trigger();
    ASSERT_TRUE(sent);
    ASSERT_EQ(sent->Count(), 3);
    EXPECT_EQ(sent->Item(1)->Reference(), QStringLiteral("00001"));
    EXPECT_EQ(sent->Item(2)->Reference(), QStringLiteral("04997"));
    EXPECT_EQ(sent->Item(3)->Reference(), QStringLiteral("05000"));

    // A plain move ends the whole selection.
    key(Qt::Key_Down);
    // Down without a modifier replaces the selection with the row it reaches, so the 99999 rows
    // shrink to one.
    EXPECT_EQ(selection->selectedRows().size(), 1);
}
