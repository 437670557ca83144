// The cart menu's enabling as a table of carts: a negative length greys
// "Delete Cart", no duration greys "Play Cart" and "Export", no edit right
// greys the four entries that change a cart, and the preference to edit
// externally makes the external editor's entry the default.
#include "frmMain/CartMenuState.h"

#include "audiostore/HDItem.h"

#include <gtest/gtest.h>

namespace {

TEST(CartMenuState, EnablingFollowsTheCartsLengthDurationAndTheEditRight)
{
    struct Case {
        const char *what;
        float length;
        float audioEnd; // 0: the length
        bool mayEdit;
        bool external;
        desk::CartMenuState expected; // delete, edit, play, external default
    };
    const Case cases[] = {
        {"a cart with audio", 95.5f, 0, true, false, {true, true, true, false}},
        {"a new cart (length -1)", -1, 0, true, false, {false, true, false, false}},
        {"audio of length 0", 0, 0, true, false, {true, true, false, false}},
        {"a negative length with an end point", -0.5f, 3, true, false, {false, true, true, false}},
        {"no right to edit", 12, 0, false, false, {true, false, true, false}},
        {"always the external editor", 12, 0, true, true, {true, true, true, true}},
    };
    for (const Case &c : cases) {
        audiostore::HDItem item;
        item.setLength(c.length);
        item.setAudioEnd(c.audioEnd);
        EXPECT_EQ(desk::CartMenuStateFor(item, c.mayEdit, c.external), c.expected) << c.what;
    }
}

} // namespace
