#pragma once
// Which page the import wizard moves to when the person presses Next or
// Back: one pure function of the page being left and what its options say,
// so the whole table is tested without a window.
#include <QString>
#include <cstdint>

namespace desk::importwizard {

enum class Source { None, Files, CD, OnlineStore };

// The window's state as the rules read it.
struct PageState {
    int32_t page = 0;
    int32_t direction = 0; // 0 Next, 1 Back
    Source source = Source::None;
    // The source's own "Skip remaining questions?" box.
    bool skip = false;
    // The summary found every ticked item importable.
    bool allImportable = false;
    // A row of the source's list is ticked.
    bool anyTicked = false;
    // Cart numbers in sequence, the first cart's text trimmed.
    bool inSequence = true;
    QString firstCart;
    bool offsetTicked = false;
    double offsetValue = 0;
    bool formatLeave = false;
    // A row of the file list is a transport (".zip") file.
    bool transportFile = false;
    bool fileAutoCrop = false;
    bool fileAutoTop = false;
};

struct PageMove {
    enum Kind {
        Default,   // the adjacent page
        GoTo,      // `page`
        Refuse,    // a warning with `message`; the page stays
        OpenStore, // stay and open the online store
        Ask,       // ask `message` (Yes goes on, No stays)
    };
    Kind kind = Default;
    int32_t page = 0;
    QString message;
    // An information box to show first, the move not refused.
    QString notice;
    // Untick the offset box before moving.
    bool untickOffset = false;
};

PageMove NextPage(const PageState &state);

} // namespace desk::importwizard
