#pragma once
// The play log of the store: what the players of every workstation of the
// store played, kept in the store database (table PlayLog), so one place
// holds the whole station's log. Written one entry at a time; values go in
// as bound values, texts cut to their column's size.

#include "audiostore/PlayLogEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

namespace database {
class Connection;
}

namespace audiostore {

// One stored entry as it reads back.
struct PlayLogRecord {
    int32_t Entry = 0;
    QDateTime PlayedUtc;
    int16_t Player = 0;
    QString Cart;
    QString Title;
    float Length = 0;
    int32_t Flags = 0;
    QString UserName;
    QString Computer;
    int32_t Workstation = 0;
    int32_t ItemValue = 0;
    QByteArray LineStates;
};

class PlayLog {
public:
    explicit PlayLog(std::shared_ptr<database::Connection> connection);

    // Writes the entry: when its item started playing (now when it carries
    // no start time), the player, the item's cart and title, the seconds
    // played, the flags and the stamp. False, with LastError, when the
    // database refused it.
    bool Write(const PlayLogEntry &entry);
    // The entries played from `fromUtc` up to and including `toUtc`, oldest
    // first; false, with LastError, when they could not be read.
    bool Read(const QDateTime &fromUtc, const QDateTime &toUtc, QList<PlayLogRecord> *records);

    const std::shared_ptr<database::Connection> &connection() const { return m_connection; }
    QString LastError() const { return m_lastError; }

private:
    std::shared_ptr<database::Connection> m_connection;
    QString m_lastError;
};

} // namespace audiostore
