#pragma once
// The news database's side of the audio store's events (cNewsDB::Callback),
// so that [Audio] and the stories' cart lists keep pointing at the right
// carts, whichever program or window changed them. Nothing happens while no
// database is open or the setting "Audio.UpdateStoriesWithAudioChanges" is
// off, and for any event but these three:
//
// - cart saved (2): the cart's row is added or refreshed (CartSync.h) when
//   the news system may alter the cart, as the system's unattended work
//   (CartAlterTest.h); otherwise a row it already has is refreshed. A cart
//   that holds no audio changes nothing. AudioSaved announces a written row.
// - cart moved (6): the stories' entries, then the [Audio] row, take the new
//   number, and each story that listed the cart gets a new LastModified. When
//   the new number has a row of its own already, the old row keeps its number
//   (it then points at an empty cart, which the range walk of CartSync.h
//   removes), while the stories follow the cart.
// - cart deleted (8): the cart leaves every story's cart list, each such story
//   gets a new LastModified, and the cart's [Audio] row is deleted (by the
//   caller's hook: cNewsDB::DeleteAudio, "Audio Deleted", ItemDeleted).
//
// The rows one move or one deletion changes in the stories are written in one
// transaction; after it, the story and audio change notices are stamped and
// StorySaved (no story object, edited) is raised for each of those stories.
// No edit-history entry is written for the stories. The news database object
// raises the events through the hooks as they happen, so they come in the
// order of the changes.

#include "StorageContext.h"

#include "directory/DirectoryTree.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <utility>

namespace newscore {

class AudioEngineEvents {
public:
    struct Hooks {
        // Deletes an audio item's row, logged and announced; false when it
        // could not.
        std::function<bool(int32_t reference)> deleteAudio;
        // AudioSaved (no item, edited) for a row written.
        std::function<void(int32_t reference)> audioSaved;
        // StorySaved (no story object, edited) for a story changed.
        std::function<void(int32_t reference)> storySaved;
    };

    // `audioCategories`: the tree whose first category a new cart row takes
    // when its cart has none of its own.
    AudioEngineEvents(StorageContext context, directory::DirectoryTree::Ptr audioCategories, Hooks hooks)
        : m_context(std::move(context))
        , m_audioCategories(std::move(audioCategories))
        , m_hooks(std::move(hooks))
    {
    }

    // 0 when the event was followed (or needs nothing); otherwise the
    // audio store's number of the failure (StoreResult): the store could not
    // read the saved cart, or the news database refused the change, which
    // then changed nothing.
    int32_t Handle(int32_t eventReference, const QString &cart, const QString &newCart);

private:
    int32_t cartSaved(const QString &cart);
    int32_t cartMoved(const QString &oldCart, const QString &newCart);
    int32_t cartDeleted(const QString &cart);
    // After the commit: both change notices stamped, StorySaved for each.
    void announceStories(const QList<int32_t> &stories, double now);

    StorageContext m_context;
    directory::DirectoryTree::Ptr m_audioCategories;
    Hooks m_hooks;
};

} // namespace newscore
