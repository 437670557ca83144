#pragma once
// Makes story objects: new ones with the defaults of the logged-on user and
// of the news database, and stored ones from [Stories] rows, read whole (the
// full read: every column, the carts, attachment names and destinations, the
// highlight words marked in the body) or with the story-list columns alone
// (the light read). Every story handed out belongs to the caller.
//
// Dates are stored in UTC and handed out as local OLE dates; NULL, and the
// zero date, leave a story's date at 0 (no date).
//
// A story is handed out as whole (FullStory, the only kind the save takes)
// only when everything of it was read: a full read of a row that lacks a
// column of the story gives a story that is not whole, and a failed query of
// its carts, attachments or destinations is raised, so a save can never
// overwrite stored data with what a read missed. A cart the audio store
// cannot look up, or any cart while there is no store, stays in the list as
// an item carrying only its cart number.

#include "StorageContext.h"

#include "directory/DirectoryTree.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <memory>
#include <utility>

namespace database {
class Query;
}

namespace newscore {

class cNewsStory;

class StoryReader {
public:
    using StoryPtr = std::shared_ptr<cNewsStory>;

    explicit StoryReader(StorageContext context)
        : m_context(std::move(context))
    {
    }

    // A new, unsaved story (Reference 0, no dates, no carts, attachments or
    // destinations) reporting Edited: type story, the user's default story
    // category (else local news, 100), the user as author, the database's
    // reading speed, a new GUID and the attachment folder. Throws EngineError
    // when no database is open.
    StoryPtr NewStory() const;

    // Adds to the story every destination of the tree (the node and all
    // below it) whose UserLong is not 0, each node before its children and
    // the children in the tree's order; numbers already on the story are not
    // added again. Nothing for a missing story or node.
    static void AddDefaultDestinations(cNewsStory *story, const directory::DirectoryTree::Ptr &node);

    // The stored story read whole; null for a reference of 0 or less, no
    // open database or no such row. Throws EngineError when a query fails.
    StoryPtr Story(int32_t reference) const;

    // Every story of a query over [Stories] (the caller's SQL and its bound
    // values), in the query's order, read whole or light; empty for an empty
    // query, no open database or no rows. A full read needs every column of
    // the row (as "SELECT *" gives). Throws EngineError when a query fails.
    QList<StoryPtr> Stories(const QString &sql, const QVariantList &values, bool full) const;

    // The story of the row the query stands on (after next() answered true).
    // A column the row lacks leaves its member at the new story's value; a
    // value that does not convert is passed over. Null when the new story
    // cannot be made. Throws EngineError when a query of the full read fails.
    StoryPtr Record(const database::Query &row, bool full) const;

    // Adds the story's stored destinations, by item number; a row whose item
    // number is 0 is not added. False, changing nothing, without a
    // connection or a story, or for an unsaved story. Throws EngineError
    // when the query fails.
    bool ReadDestinations(cNewsStory *story) const;

private:
    void readCarts(cNewsStory &story) const;

    StorageContext m_context;
};

} // namespace newscore
