// The matching rules on their own: which row texts find which cart texts in
// each mode, and the texts of the tree's nodes.
#include "import/ImportCartMatching.h"

#include <gtest/gtest.h>

namespace {

using desk::importwizard::MatchCartTexts;
using desk::importwizard::MatchMode;
using desk::importwizard::MatchRowTexts;

// Checks the matching rules without a wizard or a store. RowMatchesCart compares the texts of a
// row and a cart in two ways, by containment in any case and by the sound of the words, and
// MatchPattern builds the pattern for the second. The node functions turn the same texts into the
// labels and keys of the match tree.
TEST(ImportCartMatching, RowsFindCartsByContainmentAndBySound)
{
    const struct {
        MatchRowTexts row;
        MatchCartTexts cart;
        // The two modes differ in what has to fit. AnyField takes one fitting pair of texts;
        // TitleAndArtist needs the title to fit and the artist to be found in the cart's artist or
        // description. A row without an artist therefore fails the second mode even when its title
        // fits.
        bool anyField, titleAndArtist;
        const char *why;
    } cases[] = {
        {{"Jingle Bells", "Choir", ""}, {"Jingle Bells", "Choir", ""}, true, true, "same title and artist"},
        {{"Jingle Bells", "Choir", ""}, {"Jingle Bells", "Band", ""}, true, false, "right title, other artist"},
        {{"Jingle Bells", "Choir", ""}, {"Carols", "Band", "Choir"}, true, false, "artist found in the description"},
        {{"Jingle Bells", "Choir", ""}, {"Jingle Bells", "Band", "Choir"}, true, true,
         "title, and the artist in the description"},
        {{"jINGLE bells", "", ""}, {"Big Jingle Bells Remix", "", ""}, true, false, "contained in any case"},
        {{"Jingle Bells", "", ""}, {"Jingle Bellz", "", ""}, true, false, "words that sound alike"},
        {{"Jingle Bells", "", ""}, {"The Jingal Old Belz Song", "", ""}, true, false,
         "sounding alike with words between"},
        {{"Jingle Bells", "", ""}, {"Bells Jingle", "", ""}, false, false, "sounding alike, in another order"},
        {{"", "Met Office", ""}, {"Weather", "", "Met Ofice forecast"}, true, false, "artist against description"},
        {{"Story", "", "Morning"}, {"Other", "Morning Team", ""}, true, false, "description against artists"},
        {{"Story", "", "Morning"}, {"Morning", "", ""}, false, false, "the description never meets the title"},
        {{"   ", "  ", " "}, {"   ", "  ", " "}, false, false, "blank texts take no part"},
        {{"Jingle Bells", "", ""}, {"", "", ""}, false, false, "an empty cart text never matches"},
        {{"2024", "", ""}, {"Weather", "Met Office", "Morning"}, false, false,
         "a text without words to code does not fit every cart"},
        {{"2024", "", ""}, {"Review of 2024", "", ""}, true, false, "it is still found by containment"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(RowMatchesCart(c.row, c.cart, MatchMode::AnyField), c.anyField) << c.why;
        EXPECT_EQ(RowMatchesCart(c.row, c.cart, MatchMode::TitleAndArtist), c.titleAndArtist) << c.why;
    }
}

TEST(ImportCartMatching, NodeTextsJoinTheGivenTextsOnly)
{
    using namespace desk::importwizard;
    EXPECT_EQ(MatchRowNodeText({"Title", "Artist", "Desc"}), "Title-Artist-Desc");
    EXPECT_EQ(MatchRowNodeText({"Title", "", "Desc"}), "Title-Desc");
    EXPECT_EQ(MatchRowNodeText({"Title", "", ""}), "Title");
    EXPECT_EQ(MatchCartNodeText("07", {"Title", "Artist", "Desc"}), "07 : Title,Artist,Desc");
    EXPECT_EQ(MatchCartNodeText("07", {"Title", "", "Desc"}), "07 : Title,Desc");
    EXPECT_EQ(MatchCartNodeText("07", {"Title", "", ""}), "07 : Title");
    // The row's key is part of the node's key, so one cart can stand under several rows without
    // two nodes sharing a key.
    EXPECT_EQ(MatchCartNodeKey("07", "FileName=a.wav"), "c07-FileName=a.wav");
    // Each word becomes its Soundex code: in Jingle n, g and l give 5, 2 and 4, and Bells gives 4
    // and 2, filled up with a 0. The stars allow other words around and between but keep the
    // order, so "Jingal Old Belz" fits and "Bells Jingle" does not.
    EXPECT_EQ(MatchPattern("Jingle Bells"), "*J524*B420*");
    // Without codes the pattern is empty, which must count as no match; stars alone would fit
    // every cart.
    EXPECT_EQ(MatchPattern("2024"), "");
}

} // namespace
