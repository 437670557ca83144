#pragma once
// A window's save that another workstation's save (or deletion) came before:
// the person is asked whether their version goes over it. Only windows ask;
// the news database answers the conflict and saves as told.

#include "newscore/storage/SaveConflicts.h"

#include <QString>
#include <functional>

namespace desk {

enum class SaveOutcome { Saved, Declined, Failed };

// Runs `checked`; when it answers a conflict, asks the person (about their
// `item`, "story" or "bulletin") and on Yes runs `overwrite`. Declined: the
// person kept the colleague's version; the window keeps its own text.
SaveOutcome SaveAskingAboutColleagues(const QString &item,
                                      const std::function<bool(newscore::SaveConflict &)> &checked,
                                      const std::function<bool()> &overwrite);

} // namespace desk
