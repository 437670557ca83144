#pragma once
// Saving a bulletin held by a window, the one way every bulletin window saves:
// the bulletin editor and each pane of the bulletin manager. As far as saving
// goes a stored bulletin is known by its title within its category: a renamed
// bulletin is stored as a new one beside the old, and a title another
// bulletin of the category has writes over that bulletin only after the
// person says so. A locked bulletin is saved only as an unlocked copy.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace newscore {
class cNewsBulletin;
class cNewsDB;
} // namespace newscore

namespace desk {

// What the window holding the bulletin does at the steps of a save.
struct BulletinSaveSteps {
    // The locked bulletin becomes an unlocked copy; false when the person
    // cancelled. Unset: ChooseUnlockedCopy on the bulletin itself.
    std::function<bool()> makeUnlockedCopy;
    // The bulletin's rows are drawn again (its title changed).
    std::function<void()> redraw;
    // A copy was stored under `title`; the window shows it from now on.
    std::function<void(const QString &title)> copySaved;
};

// True when the news database stored the bulletin; every refusal has told
// the person why.
bool SaveNewsBulletin(newscore::cNewsDB *db, const std::shared_ptr<newscore::cNewsBulletin> &bulletin,
                      bool saveCopy, const BulletinSaveSteps &steps = {});

// The title and category of an unlocked copy, chosen by the person from the
// proposal: the user's default bulletin category, and the title with every
// "Template" (in any letter case) made one space. False when cancelled.
bool ChooseCopyTitleAndCategory(newscore::cNewsDB &db, QString &title, int16_t &category);

// The bulletin becomes an unlocked, unstored copy under the chosen title and
// category; false (and the bulletin unchanged) when the person cancelled.
bool ChooseUnlockedCopy(newscore::cNewsDB &db, newscore::cNewsBulletin &bulletin);

} // namespace desk
