// The page rules of the import wizard: every move from each page, with the
// refusals' texts and the page reached.

#include "import/ImportPageRules.h"

#include <gtest/gtest.h>

using desk::importwizard::NextPage;
using desk::importwizard::PageMove;
using desk::importwizard::PageState;
using desk::importwizard::Source;

namespace {

// These are the values for PageState::direction, kept as plain numbers so that the table below
// stays readable.
constexpr int kNext = 0;
constexpr int kBack = 1;

// One line of the table: a state, and the move NextPage must answer for it. The name appears only
// in failure messages.
struct Row {
    const char *name;
    PageState state;
    PageMove::Kind kind;
    // Compared for GoTo moves only; the rows of other kinds carry 0 here.
    int page;
    const char *message;
};

// Builds a state that passes the simple checks, with something ticked and a first cart given. A
// row then needs to change only the field it is about, and the remaining fields keep PageState's
// own defaults.
PageState at(int page, int direction, Source source)
{
    PageState state;
    state.page = page;
    state.direction = direction;
    state.source = source;
    state.anyTicked = true;
    state.firstCart = QStringLiteral("9001");
    return state;
}

// The state is taken by value, so the change works on a copy and the result can be built right
// inside the table. F is a template parameter so that the rows can pass lambdas with an auto
// parameter.
template <typename F> PageState with(PageState state, F change)
{
    change(state);
    return state;
}

// NextPage gets its whole input from the state it is passed, so the rules can be tested without a
// window, a store or a directory.
TEST(ImportWizardPageRules, EveryMoveOfEveryPage)
{
    const auto Files = Source::Files;
    const auto CD = Source::CD;
    // The order of the checks matters. On pages 2 and 3 nothing ticked refuses; after that, skip
    // goes to 7 when all is importable and otherwise to 6, and without skip the next page is 4. On
    // page 4 a first cart of two spaces counts as missing, while out of sequence with the offset
    // ticked an offset is needed instead, and -1000 is enough even though it is negative. Going
    // back from 6 or 7 under skip returns to the list the audio came from, 2 for files and 3 for
    // CD.
    const Row rows[] = {
        {"1 next files", at(1, kNext, Files), PageMove::GoTo, 2, ""},
        {"1 next CD", at(1, kNext, CD), PageMove::GoTo, 3, ""},
        {"1 next store", at(1, kNext, Source::OnlineStore), PageMove::OpenStore, 0, ""},
        {"1 next none", at(1, kNext, Source::None), PageMove::Refuse, 0,
         "You must select the type of Audio to Import!"},
        {"1 back", at(1, kBack, Files), PageMove::Default, 0, ""},
        {"2 next nothing ticked", with(at(2, kNext, Files), [](auto &s) { s.anyTicked = false; }), PageMove::Refuse, 0,
         "You must select at least one file to be imported"},
        {"2 next skip importable", with(at(2, kNext, Files), [](auto &s) { s.skip = s.allImportable = true; }),
         PageMove::GoTo, 7, ""},
        {"2 next skip problems", with(at(2, kNext, Files), [](auto &s) { s.skip = true; }), PageMove::GoTo, 6, ""},
        {"2 next", at(2, kNext, Files), PageMove::GoTo, 4, ""},
        {"2 back", at(2, kBack, Files), PageMove::GoTo, 1, ""},
        {"3 next nothing ticked", with(at(3, kNext, CD), [](auto &s) { s.anyTicked = false; }), PageMove::Refuse, 0,
         "You must select at least one track to be 'ripped'"},
        {"3 next", at(3, kNext, CD), PageMove::GoTo, 4, ""},
        {"3 next skip importable", with(at(3, kNext, CD), [](auto &s) { s.skip = s.allImportable = true; }),
         PageMove::GoTo, 7, ""},
        {"3 next skip problems", with(at(3, kNext, CD), [](auto &s) { s.skip = true; }), PageMove::GoTo, 6, ""},
        {"3 back skip", with(at(3, kBack, CD), [](auto &s) { s.skip = true; }), PageMove::GoTo, 1, ""},
        {"3 back", at(3, kBack, CD), PageMove::GoTo, 1, ""},
        {"4 next no first cart", with(at(4, kNext, Files), [](auto &s) { s.firstCart = QStringLiteral("  "); }),
         PageMove::Refuse, 0, "You must enter the first Cart Number to import into"},
        {"4 next no offset",
         with(at(4, kNext, Files), [](auto &s) { s.inSequence = false, s.offsetTicked = true, s.firstCart.clear(); }),
         PageMove::Refuse, 0, "You must enter an amount to add or subtract from the cart number"},
        {"4 next offset given",
         with(at(4, kNext, Files), [](auto &s) { s.inSequence = false, s.offsetTicked = true, s.offsetValue = -1000; }),
         PageMove::Default, 0, ""},
        {"4 next", at(4, kNext, Files), PageMove::Default, 0, ""},
        {"4 back files", at(4, kBack, Files), PageMove::GoTo, 2, ""},
        {"4 back CD", at(4, kBack, CD), PageMove::GoTo, 3, ""},
        {"5 next CD leave", with(at(5, kNext, CD), [](auto &s) { s.formatLeave = true; }), PageMove::Refuse, 0,
         "You cannot 'Import the audio in it's current format' when ripping from cd"},
        {"5 next crop and top", with(at(5, kNext, Files), [](auto &s) { s.fileAutoCrop = s.fileAutoTop = true; }),
         PageMove::Refuse, 0,
         "You cannot automatically trim silence from the start of the Audio Files as well as crop using Trim Points"},
        {"5 next", at(5, kNext, Files), PageMove::Default, 0, ""},
        {"5 next CD", at(5, kNext, CD), PageMove::Default, 0, ""},
        {"6 next CD", at(6, kNext, CD), PageMove::Ask, 0, "Are you sure you want to import this audio?"},
        {"7 back CD", at(7, kBack, CD), PageMove::Default, 0, ""},
        {"5 back", at(5, kBack, Files), PageMove::Default, 0, ""},
        {"6 next", at(6, kNext, Files), PageMove::Ask, 0, "Are you sure you want to import this audio?"},
        {"6 back files skip", with(at(6, kBack, Files), [](auto &s) { s.skip = true; }), PageMove::GoTo, 2, ""},
        {"6 back CD skip", with(at(6, kBack, CD), [](auto &s) { s.skip = true; }), PageMove::GoTo, 3, ""},
        {"6 back", at(6, kBack, Files), PageMove::Default, 0, ""},
        {"7 back files skip", with(at(7, kBack, Files), [](auto &s) { s.skip = true; }), PageMove::GoTo, 2, ""},
        {"7 back CD skip", with(at(7, kBack, CD), [](auto &s) { s.skip = true; }), PageMove::GoTo, 3, ""},
        {"7 back", at(7, kBack, Files), PageMove::Default, 0, ""},
        {"7 next", at(7, kNext, Files), PageMove::Default, 0, ""},
    };
    for (const Row &row : rows) {
        // Puts the row's name into each failure message, since all rows share the same checks.
        SCOPED_TRACE(row.name);
        const PageMove move = NextPage(row.state);
        EXPECT_EQ(move.kind, row.kind);
        // Default, Ask, Refuse and OpenStore moves name no target, so their page is not looked at.
        if (row.kind == PageMove::GoTo)
            EXPECT_EQ(move.page, row.page);
        // Checked for all kinds of move, so a text that appears where the table has none also
        // fails.
        EXPECT_EQ(move.message, QString::fromUtf8(row.message));
    }
}

// The table does not look at untickOffset or notice, so both are covered here.
TEST(ImportWizardPageRules, LeavingTheTrackListUnticksTheOffsetAndTransportFilesOnlyTell)
{
    // Only the way on from the CD track list is expected to clear the offset; the same step from
    // the file list must leave it ticked.
    EXPECT_TRUE(NextPage(at(3, kNext, Source::CD)).untickOffset);
    EXPECT_FALSE(NextPage(at(2, kNext, Source::Files)).untickOffset);

    PageState transport = at(5, kNext, Source::Files);
    transport.transportFile = true;
    // The notice only informs: the move is still Default, so the wizard goes on to the following
    // page.
    PageMove move = NextPage(transport);
    EXPECT_EQ(move.kind, PageMove::Default);
    EXPECT_EQ(move.notice,
              "Audio imported from Transport Files cannot be converted and will be left in it's original format");
    // The notice comes before the next check, which may still refuse.
    transport.fileAutoCrop = transport.fileAutoTop = true;
    move = NextPage(transport);
    // One answer can carry a refusal and the notice together, so a caller has to look at both.
    EXPECT_EQ(move.kind, PageMove::Refuse);
    EXPECT_FALSE(move.notice.isEmpty());
    // With the format left as it is there is no conversion to warn about, so the notice goes away
    // although the state is still a transport file with both crop options set.
    transport.formatLeave = true;
    EXPECT_TRUE(NextPage(transport).notice.isEmpty());
}

} // namespace
