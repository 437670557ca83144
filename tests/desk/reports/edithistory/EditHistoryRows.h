#pragma once
// Edit history rows written straight into a news database, stamped at a local
// time of the zone a test chooses.

#include "database/Connection.h"
#include "newscore/storage/EditHistory.h"

#include <QDateTime>
#include <QTimeZone>

struct HistoryRow {
    int32_t itemType;
    int32_t itemReference;
    QDateTime local; // wall-clock time in the test's zone
    QString login;
    QString computer;
    QString notes;
};

// The row's Reference, 0 when it could not be written.
inline int32_t addHistoryRow(database::Connection &db, const HistoryRow &row, const QTimeZone &zone)
{
    newscore::EditHistory::Entry entry;
    entry.itemType = row.itemType;
    entry.itemReference = row.itemReference;
    entry.actionUtc = QDateTime(row.local.date(), row.local.time(), zone).toUTC();
    entry.loginName = row.login;
    entry.computerName = row.computer;
    entry.notes = row.notes;
    if (!newscore::EditHistory::Add(db, entry))
        return 0;
    database::Query last = db.query(QStringLiteral("SELECT MAX(\"Reference\") FROM \"EditHistory\""));
    return last.isOk() && last.next() ? last.value(0).toInt() : 0;
}
