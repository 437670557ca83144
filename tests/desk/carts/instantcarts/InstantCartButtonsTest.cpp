// The instant-cart buttons: clicks play, cue or remove, and carts dragged
// between buttons or from elsewhere fill them, with the set file checked
// after each change.

#include "InstantCartsRun.h"

#include "carts/frmInstantCarts.h"
#include "forms/Forms.h"

#include "hditem/uHDItem.h"
#include "services/Interaction.h"

#include "audiostore/Players.h"
#include "newscore/controls/DragText.h"

#include <QMimeData>
#include <QPushButton>
#include <QToolButton>

using namespace InstantCartsFN;
using desk::frmInstantCarts;

namespace {

// Drives the instant-cart window as user ann, with carts 101, 103 and 105 under buttons 1, 3 and 5
// of her personal set 1. The tests call the window's mouse and drag handlers directly with button
// numbers that start at 1, then read the set back from its file through stored(), so a change that
// reaches the screen but not the disk fails. A drag runs from dragOf(), which gives the text, into
// drop(), which passes it to the drag-over and drop handlers in turn.
class InstantCartButtons : public instantcartstest::InstantCartsRun {
protected:
    void SetUp() override
    {
        // The set file and the key "p1" must be in place before ProcessAction(0, -1, false),
        // because that call loads the set the preference names.
        InstantCartsRun::SetUp();
        startPlayers(2);
        logOn("ann");
        writeSets(false, {"Mine"}, {{"101", "", "103", "", "105"}});
        user()->PlayerPreferences().SetPreference("InstantCarts.CurrentSetKey", "p1");
        window = new frmInstantCarts;
        window->resize(600, 400);
        ASSERT_TRUE(window->ProcessAction(0, -1, false));
    }
    void TearDown() override
    {
        // The windows are unloaded before the base class tears down what they were opened on.
        for (desk::Form *form : desk::Forms::All())
            form->Unload(desk::vbFormCode);
        InstantCartsRun::TearDown();
    }
    // The carts stored in personal set 1 by number, "" for an empty one, up
    // to the last filled.
    QStringList stored() const
    {
        ICSetRecord record;
        EXPECT_TRUE(GetICSet(1, false, record));
        QStringList carts;
        // Empty buttons between filled ones stay as "" so that positions can be compared: carts in
        // 1 and 3 give {"101", "", "103"}. toInt() drops the field's padding, and text that is no
        // number would show as "0".
        for (int i = 1; i <= kCartsPerSet; ++i)
            carts << (IsEmptyCart(record, i) ? QString() : QString::number(FieldText(record.Carts[size_t(i - 1)]).toInt()));
        while (!carts.isEmpty() && carts.last().isEmpty())
            carts.removeLast();
        return carts;
    }
    // The drag text button `index` of this window gives.
    QString dragOf(int index)
    {
        // Buttons count from 1 and hdItem from 0, so button 3 is hdItem[2]. hdItem_DragStart then
        // adds its own fields to the text in place, which is why the text is returned after the
        // call.
        newscore::CartDragText cart;
        cart.Reference = window->hdItem[size_t(index - 1)]->CartReference();
        QString text = cart.text();
        window->hdItem_DragStart(index, text);
        return text;
    }
    // The effects of the drag over button `index` and of the drop on it.
    std::pair<int, int> drop(int index, const QString &text, int shift = 0)
    {
        QMimeData data;
        newscore::setDragText(data, text);
        // Both results start at -1, so a handler that never sets its effect cannot pass for one
        // that refuses with 0. The other values are 1 for a copy and 2 for a move.
        int over = -1;
        window->hdItem_DragOver(index, &data, over, shift);
        int effect = -1;
        window->hdItem_DragDrop(index, &data, effect, shift);
        return {over, effect};
    }
    audiostore::Player &player(int n) { return *AudioPlayer_FN::Players()->Item(int16_t(n)); }

    frmInstantCarts *window = nullptr;
};

TEST_F(InstantCartButtons, DropsFillButtonsAndMovesEmptyTheSource)
{
    // The rows form one sequence on a single set: each starts from the buttons the row before
    // left, so a row added or moved changes the `after` lists below it. `text` is a function
    // because dragOf() must read its button when the row runs, not when the table is built.
    struct Case {
        const char *name;
        std::function<QString()> text;
        int target;
        int shift;
        int over;
        int effect;
        QStringList after;
        bool completeMove; // the drag out of button 3 then ends with the effect
    };
    // This text never passes through hdItem_DragStart, so it names no source button. That is why
    // its row expects a copy, effect 1, although Ctrl is not held.
    const QString outside = [] {
        newscore::CartDragText cart;
        cart.Reference = QStringLiteral("104");
        return cart.text();
    }();
    const Case cases[] = {
        {"a move within the window", [&] { return dragOf(3); }, 7, 0, 2, 2,
         {"101", "", "", "", "105", "", "103"}, true},
        {"a copy with Ctrl", [&] { return dragOf(1); }, 2, 2, 1, 1, {"101", "101", "", "", "105", "", "103"}, false},
        {"a button onto itself", [&] { return dragOf(5); }, 5, 0, 2, 0, {"101", "101", "", "", "105", "", "103"}, false},
        {"a cart from elsewhere is copied", [&] { return outside; }, 4, 0, 1, 1,
         {"101", "101", "", "104", "105", "", "103"}, false},
        {"no cart number", [&] { return QStringLiteral("!QLHardDiskItem Reference=abc"); }, 6, 0, 0, 0,
         {"101", "101", "", "104", "105", "", "103"}, false},
        {"a bulletin is welcome but adds nothing", [&] { return QStringLiteral("!QLNewsItem Reference=4 ItemType=43"); },
         6, 0, 1, 1, {"101", "101", "", "104", "105", "", "103"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = c.text();
        const auto [over, effect] = drop(c.target, text, c.shift);
        EXPECT_EQ(over, c.over);
        // The drop is saved before the drag out of the source ends.
        if (c.completeMove) {
            // A move is two saves. After the drop cart 103 is stored under both 3 and 7, and
            // hdItem_DragCompleted(3, 2) then empties button 3, so an interrupted move leaves a
            // duplicate and not a lost cart.
            QStringList between = c.after;
            between[2] = "103";
            EXPECT_EQ(stored(), between);
            window->hdItem_DragCompleted(3, effect);
        }
        EXPECT_EQ(effect, c.effect);
        EXPECT_EQ(stored(), c.after);
    }
}

TEST_F(InstantCartButtons, ClicksPlayCueAndRemove)
{
    // Any press closes the sets when they are not pinned.
    window->chkShowSetsLock->setChecked(false);
    window->chkShowSets->setChecked(true);
    // Button 2 is empty, so the press closes the sets without any cart being involved.
    window->hdItem_MouseDown(2, 1, 0);
    EXPECT_FALSE(window->chkShowSets->isChecked());

    // A right click cues, a left click plays, an empty button does nothing.
    window->hdItem_MouseDown(1, 2, 0);
    // The tag is "1" while the button is held and "0" once it is let go. The cart is cued or
    // played on the release.
    EXPECT_EQ(window->hdItem[0]->property("Tag").toString(), "1");
    window->hdItem_MouseUp(1, 2, 0);
    EXPECT_EQ(window->hdItem[0]->property("Tag").toString(), "0");
    EXPECT_EQ(player(1).State(), audiostore::kPlayerCued);
    window->hdItem_MouseDown(2, 1, 0);
    window->hdItem_MouseUp(2, 1, 0);
    EXPECT_EQ(player(2).State(), audiostore::kPlayerClosed);
    // Player 1 still holds the cued cart 101, so cart 103 goes to player 2, which the empty button
    // 2 had left closed.
    window->hdItem_MouseUp(3, 1, 0);
    EXPECT_EQ(player(2).State(), audiostore::kPlayerPlaying);

    // In remove mode a click asks first; Yes empties the button.
    ASSERT_TRUE(window->ProcessAction(10, 0, false));
    auto &answerer = testsupport::freshAnswerer();
    // The answers are used in this order, so the first click must leave cart 105 stored and the
    // second must remove it.
    answerer.answer(services::vbNo);
    answerer.answer(services::vbYes);
    window->hdItem_MouseUp(5, 1, 0);
    EXPECT_EQ(stored(), (QStringList{"101", "", "103", "", "105"}));
    window->hdItem_MouseUp(5, 1, 0);
    EXPECT_EQ(stored(), (QStringList{"101", "", "103"}));
    ASSERT_EQ(answerer.shown("msgbox").size(), 2);
    EXPECT_EQ(answerer.shown("msgbox")[0].prompt, "Are you sure you want to remove this Instant Cart from this Set?");
    EXPECT_FALSE(window->hdItem[4]->HDItem());
}

TEST_F(InstantCartButtons, ASetTheUserMayNotChangeTakesNoDropsAndNoRemoval)
{
    // Ann may not change shared sets. A drop on one is turned down silently with effect 0, while a
    // click on the number panel explains the refusal in a box; the file is read again at the end
    // to show that neither changed it.
    writeSets(true, {"House"}, {{"101"}});
    ASSERT_TRUE(window->LoadICSet(1, ICTypeShared));
    auto &answerer = testsupport::freshAnswerer();
    QMimeData data;
    newscore::setDragText(data, QStringLiteral("!QLHardDiskItem Reference=102"));
    int effect = -1;
    window->hdItem_DragDrop(2, &data, effect, 0);
    EXPECT_EQ(effect, 0);
    EXPECT_TRUE(answerer.shown().isEmpty());
    window->pnlICNumber_Click(1);
    ASSERT_EQ(answerer.shown("msgbox").size(), 1);
    EXPECT_EQ(answerer.shown("msgbox")[0].prompt,
              "You do not have the correct permissions to edit this Instant Carts Set");
    ICSetRecord record;
    ASSERT_TRUE(GetICSet(1, true, record));
    EXPECT_EQ(FieldText(record.Carts[0]), "101");
    EXPECT_TRUE(IsEmptyCart(record, 2));
}

TEST_F(InstantCartButtons, ADragFromANetworkSetNamesItsGroup)
{
    // With 20 carts to a set, button 4 of network set 2 stands for group 20 + 4 = 24, while
    // InstantCartIndex stays the button's own number, 4.
    CurrentICSet() = {2, ICTypeNetwork, ICSetRecord::titled("Groups 21 to 40")};
    QString text = QStringLiteral("!QLHardDiskItem Reference=101");
    window->hdItem_DragStart(4, text);
    EXPECT_EQ(newscore::DragTextReader(text).value("SplitCartGroupReference"), "24");
    EXPECT_EQ(newscore::DragTextReader(text).value("InstantCartIndex"), "4");
}

} // namespace
