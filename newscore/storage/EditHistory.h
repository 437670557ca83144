#pragma once
// The edit history: the news database's log of what happened to its items,
// one [EditHistory] row per save, move or deletion of a story, audio item or
// bulletin, with the moment (UTC), the login name, the computer and a note.
// Rows are only ever added; deleting an item keeps its history.

#include "StorageContext.h"

#include "newscore/items/NewsItemTypes.h"

#include "database/Query.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

namespace database {
class Connection;
}

namespace newscore::EditHistory {

// The notes the item routines log.
inline const QString kStorySaved = QStringLiteral("Story Saved");
inline const QString kStoryDeleted = QStringLiteral("Story Deleted");
inline const QString kAudioSaved = QStringLiteral("Audio Saved");
inline const QString kAudioDeleted = QStringLiteral("Audio Deleted");
inline const QString kBulletinSaved = QStringLiteral("Bulletin Saved");
inline const QString kBulletinDeleted = QStringLiteral("Bulletin Deleted");

struct Entry {
    int32_t itemType = 0;
    int32_t itemReference = 0;
    QDateTime actionUtc;
    QString loginName;
    QString computerName;
    QString notes;
};

// Adds one row in whatever transaction the connection has open; true when it
// was written.
bool Add(database::Connection &connection, const Entry &entry);

// Adds the row of one item's save, move or deletion in the context's
// database: `historyDate` is local time (0: now) and is stored in UTC; an
// empty `loginName` names the logged-on user, else the operating-system
// user; the computer is the context's. False when no row was written (also
// without a connection); never shows anything.
bool Log(const StorageContext &context, enNewsItemType itemType, int32_t itemReference, double historyDate,
         const QString &loginName, const QString &notes);

// The rows, oldest first, narrowed by every filter that is set (item type and
// reference not 0, names not empty; names are matched as the database
// compares texts, not as patterns). Nothing when the query fails.
std::optional<database::Query> Rows(database::Connection &connection, int32_t itemType, int32_t itemReference,
                                    const QString &loginName, const QString &computerName);

} // namespace newscore::EditHistory
