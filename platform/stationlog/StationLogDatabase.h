#pragma once
// The log of one station database: hours of entries written and read by
// their stamps, the advert logs of the days, and the log's configuration.
// Opened by the station databases' folder, the playout server's settings
// (empty: SQLite files) and the database's name. It neither traces nor
// shows anything: each call answers and keeps the last error.

#include "LogHourStamp.h"
#include "StationLogConfiguration.h"
#include "StationLogItem.h"
#include "StationLogItemList.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace database {
class Connection;
}

namespace stationlog {

// The advert log of one day: the day and how many adverts it holds.
struct AdvertLog {
    int32_t Day = 0;
    int32_t Count = 0;
};

class StationLogDatabase {
public:
    // Open modes (a bit set).
    enum : int32_t { omRead = 1, omWrite = 2 };
    // Results of Open.
    enum : int32_t { orOpen = 0, orNoSuchDatabase = 1, orNotReachable = 2, orStructure = 3 };

    StationLogDatabase();
    ~StationLogDatabase();
    StationLogDatabase(const StationLogDatabase &) = delete;
    StationLogDatabase &operator=(const StationLogDatabase &) = delete;

    // 0 when the database opened; with the write mode its log tables are
    // made or completed first.
    int32_t Open(const QString &folder, const QString &connectText, const QString &name, int32_t mode);
    bool IsOpen() const { return m_connection != nullptr; }
    void Close();

    // The position of an hour in the log (its first entry), 0 when the log
    // has no such hour; and the entry at a position.
    int32_t HourPosition(const LogHourStamp &stamp);
    std::optional<StationLogItem> ItemAt(int32_t position);
    // The entries of an hour in their order.
    StationLogItemList ReadHour(const LogHourStamp &stamp);

    // Deletes every hour from `from` to `to` (both included) whose hour of
    // the week is marked "Y" in `hourMask` (168 characters, Monday 00:00
    // first). False when the mask is not 168 long or the delete failed.
    bool DeleteHours(const LogHourStamp &from, const LogHourStamp &to, const QString &hourMask);
    // Writes the list as the hour of the stamp in one transaction: with
    // `replace` the hour's old entries go in the same transaction, so a
    // failed write keeps them; without it an existing hour is refused.
    bool WriteHour(const StationLogItemList &list, const LogHourStamp &stamp, bool replace);

    // The advert log of a day (the second argument is kept for the callers'
    // form and must be 0).
    AdvertLog GetAdvertLog(int32_t day, int32_t option = 0);
    // Replaces a day's advert log with the entries' times, titles, carts and
    // durations, in one transaction (the scheduler's side).
    bool WriteAdvertLog(int32_t day, const StationLogItemList &adverts);
    // Reads the adverts of a day's log into entries of kind 4, in order of
    // time and position.
    StationLogItemList ReadAdvertLog(const AdvertLog &log);

    const StationLogConfiguration &Configuration() const { return m_configuration; }
    bool SetConfigurationValue(const QString &name, int32_t value);

    QString LastError() const { return m_lastError; }
    // The open connection (null when closed).
    std::shared_ptr<database::Connection> connection() const { return m_connection; }

private:
    bool fail(const QString &text);
    bool readConfiguration();

    std::shared_ptr<database::Connection> m_connection;
    StationLogConfiguration m_configuration;
    int32_t m_mode = 0;
    QString m_lastError;
};

} // namespace stationlog
