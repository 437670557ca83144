#pragma once
// Deleting stories and audio items (cNewsDB::DeleteStory, DeleteAudio).
//
// A deletion removes its rows, with their edit-history entries ("Story
// Deleted", "Audio Deleted"), in one transaction. Only once the rows are gone
// for good does it remove what lies outside the news database: a story's
// attachment files, and carts in the audio store. A deletion that fails rolls
// back and leaves the item whole, files and carts included; the failure is
// traced and, when the editing program opened the database, shown.
// The deletion answers what it deleted; the news database object raises
// ItemDeleted for it after the commit. The edit history is a side record:
// when its row cannot be written the deletion goes on without it.
//
// DeleteStory removes the story's row, destinations, attachment rows and cart
// list, and takes along the audio items of those of its carts that the news
// system may alter (CartAlterTest.h) and that no other story lists; those
// carts are then deleted in the audio store without the store's callbacks.
// Its attachment files are every file of the "StoryFiles" folder whose name
// starts with the story's Reference and "-"; a file that cannot be deleted is
// traced and left. ItemDeleted comes for each audio item taken along, then
// for the story.
//
// DeleteAudio removes the item's row only; the stories' cart lists stay as
// they are. For a cart the news system may alter it can refuse while stories
// still list the cart (shown to the person at the editing program), and it
// can delete the cart in the audio store, with or without the store's
// callbacks (whose "cart deleted" event takes the cart out of the stories).
// A cart outside that test is never refused for and never deleted.

#include "StorageContext.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>

namespace qlGeneral {
class TraceScope;
}

namespace newscore {

class ItemDeletion {
public:
    explicit ItemDeletion(StorageContext context)
        : m_context(std::move(context))
    {
    }

    // False without an open database, for a Reference of 0 or less, and when
    // the rows could not be deleted. A story without a row still has its
    // other rows and files removed, and is logged and to be announced, after
    // the audio items taken along, which `audioTaken` receives in order. A
    // refusal closes the caller's `scope` with its reason.
    bool DeleteStory(int32_t reference, qlGeneral::TraceScope &scope, QList<int32_t> *audioTaken);

    // True when the row is gone, also when there was none (then nothing is
    // logged, and `deleted` stays false: nothing to announce). False without
    // an open database, for a Reference of 0 or less, when the row cannot be
    // read or deleted, and when `checkStories` finds stories still listing an
    // alterable cart. A refusal closes the caller's `scope` with its reason.
    bool DeleteAudio(int32_t reference, bool checkStories, bool deleteCart, bool triggerCallbacks,
                     qlGeneral::TraceScope &scope, bool *deleted);

private:
    // The opening checks of both; traces the exit when one fails.
    bool databaseReady(qlGeneral::TraceScope &scope, int32_t reference) const;
    void deleteAttachmentFiles(int32_t reference) const;
    // Empties the carts in the audio store (StoreFlags.h delete flags).
    void deleteCarts(const QStringList &carts, int32_t flags) const;
    // A failure to write: shown only to the person at the editing program.
    void reportFailure(const QString &action, const QString &description) const;

    StorageContext m_context;
};

} // namespace newscore
