// Network split sets: the on-air controller's messages name the group sets
// and describe the groups; a grant brings the "Network" category, the end of
// control takes it away again.

#include "InstantCartsRun.h"

#include "carts/InstantCartsNetwork.h"
#include "carts/frmInstantCarts.h"
#include "forms/Forms.h"

#include "hditem/uHDItem.h"
#include "playout/OnAirController.h"

#include <QLabel>
#include <QTreeWidget>

using namespace InstantCartsFN;
using desk::frmInstantCarts;

namespace {

// The group names and descriptions are process-wide, not part of a window, so they would carry
// over from one test to the next. It runs before the window is made and again after it has gone.
void forgetNetwork()
{
    for (QString &name : NetworkGroupNames())
        name.clear();
    for (NetworkCartGroup &group : NetworkCartGroups())
        group = {};
}

// Runs one instant-cart window against a controller that the test drives by hand: grant and
// message emit the controller's signals directly, and roots and Node show what the window's tree
// made of them.
class NetworkSplitSets : public instantcartstest::InstantCartsRun {
protected:
    void SetUp() override
    {
        InstantCartsRun::SetUp();
        forgetNetwork();
        // Installed before the window takes up the controller in action 11 below.
        OnAirInterface() = controller;
        window = new frmInstantCarts;
        window->resize(600, 400);
        ASSERT_TRUE(window->ProcessAction(0, -1, false));
        // Action 11 connects the window to the controller's events. Action 12, used at the end of
        // the second test, undoes it.
        ASSERT_TRUE(window->ProcessAction(11, 0, false));
    }
    void TearDown() override
    {
        // The windows go while the controller and the program objects are still there, because
        // unloading may use both.
        for (desk::Form *form : desk::Forms::All())
            form->Unload(desk::vbFormCode);
        OnAirInterface().reset();
        forgetNetwork();
        InstantCartsRun::TearDown();
    }
    void grant(int32_t flags)
    {
        // The signal carries no flags, so they must be set on the controller before it is emitted.
        controller->setGrantFlags(flags);
        emit controller->OnAirControlGranted();
    }
    void message(const QString &text) { emit controller->OnAirControlMessage(text); }
    QStringList roots() const
    {
        QStringList keys;
        for (int r = 0; r < window->treeSets->topLevelItemCount(); ++r)
            keys << frmInstantCarts::KeyOf(window->treeSets->topLevelItem(r));
        return keys;
    }

    std::shared_ptr<playout::OnAirController> controller = std::make_shared<playout::OnAirController>();
    frmInstantCarts *window = nullptr;
};

TEST_F(NetworkSplitSets, MessagesNameSetsAndDescribeGroups)
{
    // Network messages count only while the category is there, so without this grant the table
    // below would change nothing.
    grant(2);
    struct Case {
        const char *message;
        int set;            // a set name checked (0: none)
        const char *name;   // its name afterwards
        int group;          // a group checked (0: none)
        const char *description;
        float length;
    };
    // The rows share one state and run in order: rows two to five expect "Morning Drive" to
    // survive from the first. Group 401 is out of range, and its row checks that group 400, the
    // last one, was not written instead. A length that cannot be used becomes -1 in SET CG INFO
    // but leaves 0 in the other two forms. The split literal "a\x07" "b" keeps the b from being
    // read as part of the hex escape.
    const Case cases[] = {
        {"SET CGR INFOS,3|Morning Drive", 3, "Morning Drive", 0, "", 0},
        {"SET CGR INFOS,21|Too far,0|Too low", 3, "Morning Drive", 0, "", 0},
        {"+SET CGR INFOS,3|Evening", 3, "Morning Drive", 0, "", 0},
        {"LOG CGR INFOS,3|Evening", 3, "Morning Drive", 0, "", 0},
        {"set cgr", 3, "Morning Drive", 0, "", 0},
        {"SET CG INFO,45,0,12.5,Weather sting", 0, "", 45, "Weather sting", 12.5f},
        {"SET CG INFO,46,0,soon,Travel bed", 0, "", 46, "Travel bed", -1.0f},
        {"SET CG INFOS,47|x|20|Sport sting,48|x|9", 0, "", 47, "Sport sting", 20.0f},
        {"SET CG INFOS,48|x|9", 0, "", 48, "", 0},
        {"CARTGROUP_INFO Group=7 Length=30 Description=\"News bed\"", 0, "", 7, "News bed", 30.0f},
        {"CARTGROUP_INFO Group=8 Length=30 Description=8", 0, "", 8, "", 0},
        {"CARTGROUP_INFO Group=401 Length=30 Description=Far", 0, "", 400, "", 0},
        // Lengths that are no finite number of seconds within a day, and
        // control characters in descriptions and names.
        {"SET CG INFO,49,0,inf,Bed\x01 two\x7f", 0, "", 49, "Bed two", -1.0f},
        {"SET CG INFOS,52|x|nan|Sting\t,53|x|-3|Neg", 0, "", 52, "Sting", 0},
        {"SET CG INFOS,53|x|86401|Long", 0, "", 53, "Long", 0},
        {"CARTGROUP_INFO Group=9 Length=1e40 Description=\"a\x07" "b\"", 0, "", 9, "ab", 0},
        {"SET CGR INFOS,5|\x1b[2JDrive\x9b", 5, "[2JDrive", 0, "", 0},
        {"SET CGR INFOS,5|Morning\x01", 5, "Morning", 0, "", 0},
    };
    for (const Case &c : cases) {
        // Latin-1 turns the byte 0x9b into the control character U+009B, which the name must lose;
        // read as UTF-8 it would be an invalid byte instead.
        message(QString::fromLatin1(c.message));
        if (c.set) {
            EXPECT_EQ(NetworkGroupNames()[size_t(c.set)], c.name) << c.message;
            EXPECT_EQ(window->Node(SetKey(ICTypeNetwork, c.set))->text(0), c.name) << c.message;
        }
        if (c.group) {
            EXPECT_EQ(NetworkCartGroups()[size_t(c.group)].Description, c.description) << c.message;
            EXPECT_FLOAT_EQ(NetworkCartGroups()[size_t(c.group)].Length, c.length) << c.message;
        }
    }
    // Sets that no accepted message named stay empty, so the refused numbers 21 and 0 did not land
    // on a neighbour.
    for (int n : {1, 2, 4, 20})
        EXPECT_TRUE(NetworkGroupNames()[size_t(n)].isEmpty()) << n;

    // A group set shows its groups of a length above 0 as buttons.
    ASSERT_TRUE(window->LoadICSet(3, ICTypeNetwork));
    EXPECT_EQ(window->pnlSetTitle->text(), "Morning Drive");
    // Each set covers 20 groups, so set 3 holds groups 41 to 60 and the button index is the group
    // less 41: 45 gives 4, 46 gives 5 and 47 gives 6.
    EXPECT_EQ(window->hdItem[4]->TitleLine(), "Weather sting"); // group 45
    EXPECT_FALSE(window->hdItem[5]->HDItem());                 // group 46, length -1
    EXPECT_EQ(window->hdItem[6]->TitleLine(), "Sport sting");   // group 47

    // Without the category every message is ignored.
    emit controller->OnAirControlEnded();
    // The message is well formed and group 50 is in range, so only the missing category can keep
    // its description empty.
    message("SET CG INFO,50,0,5,Ignored");
    EXPECT_TRUE(NetworkCartGroups()[50].Description.isEmpty());
}

TEST_F(NetworkSplitSets, GrantsBringTheCategoryAndTheEndTakesItAway)
{
    grant(4);
    ASSERT_EQ(roots(), (QStringList{"personal", "shared", "network"}));
    QTreeWidgetItem *network = window->Node("network");
    ASSERT_EQ(network->childCount(), 20);
    EXPECT_EQ(frmInstantCarts::KeyOf(network->child(0)), "n1");
    EXPECT_EQ(frmInstantCarts::KeyOf(network->child(19)), "n20");
    // Set n without a name is titled by its range, from 20 * (n - 1) + 1 to 20 * n. Child 1 is set
    // 2, hence 21 to 40.
    EXPECT_EQ(network->child(1)->text(0), "Groups 21 to 40");
    // A new grant replaces the old one: flags of 1 alone take away the category that 4 brought.
    grant(1);
    EXPECT_EQ(roots(), (QStringList{"personal", "shared"}));

    grant(2);
    message("SET CGR INFOS,4|Late show");
    message("SET CG INFO,61,0,8,Kept group");
    EXPECT_EQ(window->Node("n4")->text(0), "Late show");
    emit controller->OnAirControlEnded();
    EXPECT_EQ(roots(), (QStringList{"personal", "shared"}));
    // The end of control clears the set names but keeps the group descriptions, so after the next
    // grant set 4 is back to its range title.
    EXPECT_TRUE(NetworkGroupNames()[4].isEmpty());
    EXPECT_EQ(NetworkCartGroups()[61].Description, "Kept group");
    grant(2);
    EXPECT_EQ(window->Node("n4")->text(0), "Groups 61 to 80");

    // Released, the controller's events no longer reach the window.
    ASSERT_TRUE(window->ProcessAction(12, 0, false));
    // The category was still there from grant(2), so releasing the controller removes it as well.
    EXPECT_EQ(roots(), (QStringList{"personal", "shared"}));
    grant(2);
    EXPECT_EQ(roots(), (QStringList{"personal", "shared"}));
}

} // namespace
