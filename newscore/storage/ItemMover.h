#pragma once
// Puts a story, audio item or bulletin into another category
// (cNewsDB::MoveItemToCategory).
//
// The item's row takes the new category and the current time as its last
// change, and the move is logged in the edit history: "Story moved to " and
// the category's description, or "Story moved to category " and its number
// when the category is not in the item type's tree (likewise "Audio moved
// to ..." and "Bulletin moved to ..."). Only the category number 900 itself
// is the archive; the categories below it are not:
// - a story moved there takes with it each of its audio items not yet there,
//   each logged and announced as a move of its own;
// - an audio item moved there whose cart the person may alter (the alter
//   range and the person's cart rights, as for a deletion) and which is not
//   in the archive range is offered a move of its cart to a free cart of the
//   archive range (a question to the person; an information box when no
//   cart is free). Nobody logged on at the editing program is asked nothing.
//
// Rows: every row of one move (the item, the audio items that follow a
// story, their edit history) is written in one transaction. The edit
// history is a side record: a row that cannot be written is undone alone.
// An audio item that cannot follow its story is undone alone too, and the
// story still moves. Any other failure rolls the whole move back: nothing
// changed, nothing logged or announced, and the answer is false, as for a
// reference with no row, an item type other than story, audio item or
// bulletin, or a category number a category column cannot hold.
//
// Carts: they are moved in the audio store only after the rows are
// committed. So no question is asked while a transaction is open, and the
// store's "cart moved" event, which renumbers the cart in the news database
// on its way, finds the committed rows and runs outside any transaction of
// this move. A cart the store refuses to move is reported and stays where it
// is: the item, already in its new category, still names the cart that holds
// its audio. A moved cart that the event did not renumber in the item's own
// row (the station follows no cart changes) is renumbered there, so an
// archived item never names an emptied cart. The free cart offered is the
// first of the archive range that the store holds nothing in and that no
// [Audio] or [StoriesAudio] row names, so no stale row takes over the audio.
//
// Events: StorySaved, AudioSaved or BulletinSaved (no item object, edited)
// once the rows are committed; a story's before those of the audio items
// that followed it, each of which comes after its cart's question. The move
// answers what it did; the news database object raises the events and asks
// the cart questions in that order (cNewsDBMoving.cpp).

#include "StorageContext.h"

#include "newscore/items/NewsItemTypes.h"

#include "directory/DirectoryTree.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>

namespace database {
class Connection;
}

namespace newscore {

class ItemMover {
public:
    using TreePtr = directory::DirectoryTree::Ptr;

    // An audio item moved into the archive, with the cart its row names.
    struct ArchivedAudio {
        int32_t reference = 0;
        QString cart;
    };
    // What a move committed, to be announced: the audio items that followed
    // a story into the archive (in the order of its carts), or the audio item
    // itself when it was moved into the archive; each is offered its cart's
    // move before it is announced.
    struct Moved {
        QList<ArchivedAudio> followers;
        std::optional<ArchivedAudio> archived;
    };

    // The trees name the categories in the edit history's notes.
    ItemMover(StorageContext context, TreePtr storyCategories, TreePtr audioCategories, TreePtr bulletinCategories)
        : m_context(std::move(context))
        , m_storyCategories(std::move(storyCategories))
        , m_audioCategories(std::move(audioCategories))
        , m_bulletinCategories(std::move(bulletinCategories))
    {
    }

    // What was moved when the item's row was (whatever becomes of its cart
    // or of the audio items of a story); nothing when it was not.
    std::optional<Moved> Move(enNewsItemType itemType, int32_t reference, int32_t category);

    // The cart question and move of one archived audio item, once the move's
    // rows are committed.
    void OfferArchiveCart(const ArchivedAudio &audio);

private:
    struct Moment {
        double local = 0;
        QDateTime utc;
    };

    // The audio items of the story not yet in the archive, moved there under
    // a savepoint each; those that could not be moved are left out.
    QList<ArchivedAudio> archiveStoryAudio(database::Connection &connection, int32_t story, const Moment &now);
    void logMove(database::Connection &connection, enNewsItemType itemType, int32_t reference, int32_t category,
                 const Moment &now);
    // The first cart of the range that is free in the store and in the news
    // database; "" when there is none.
    QString freeArchiveCart(const QString &first, const QString &last);
    void followMovedCart(int32_t reference, const QString &from, const QString &to);

    StorageContext m_context;
    TreePtr m_storyCategories;
    TreePtr m_audioCategories;
    TreePtr m_bulletinCategories;
};

} // namespace newscore
