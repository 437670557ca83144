#pragma once
// A window's save that another workstation's save (or deletion) came before:
// the person is asked whether their version goes over it. Only windows ask;
// the news database answers the conflict and saves as told.

#include "newscore/storage/SaveConflicts.h"

#include <QString>
#include <functional>

namespace desk {

enum class SaveOutcome { Saved, Declined, Failed };

// What else a window offers besides saving over a colleague's version, so
// that nobody's text is lost: keeping theirs (the window shows the stored
// version) and saving one's own as a copy beside it. Either may be empty.
struct ColleagueAnswers {
    std::function<void()> keepTheirs;
    std::function<bool()> saveAsCopy;
    // The title the copy gets, for the question.
    QString copyTitle;
};

// Runs `checked`; when it answers a conflict, asks the person (about their
// `item`, "story" or "bulletin") and on Yes runs `overwrite`. On No, with
// `more` given, asks whether their version is saved as a copy (Yes), the
// colleague's is shown (No) or the window stays as it is (Cancel). A lock
// set by a colleague since the item was read is never saved over: with a
// copy on offer the person may save theirs as one. Declined: nothing was
// saved; the window keeps its own text unless it now shows the colleague's.
SaveOutcome SaveAskingAboutColleagues(const QString &item,
                                      const std::function<bool(newscore::SaveConflict &)> &checked,
                                      const std::function<bool()> &overwrite, const ColleagueAnswers &more = {});

} // namespace desk
