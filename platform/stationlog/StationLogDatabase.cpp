/*
 * Keeps a station's log in SQL tables and moves it between rows and StationLogItem objects. Open
 * finds the database by name, brings its tables up to date when writing is asked for, and loads
 * the configuration into memory; until it succeeds, the readers answer empty or zero results and
 * the writers refuse. An hour is identified by its stamp, and its entries are numbered from 1 in
 * the order of the list. Writers replace an hour, a day or a setting by deleting and inserting
 * inside one transaction. Failures of Open and of the writers go through fail, which keeps the
 * text for LastError.
 */
#include "StationLogDatabase.h"

#include "StationDatabases.h"
#include "StationLogSchema.h"

#include "database/Connection.h"
#include "database/SchemaBuilder.h"
#include "database/Transaction.h"

#include <QDate>
#include <QDir>
#include <cmath>

namespace stationlog {

namespace {

using database::Connection;
namespace li = schema::LogItems;
namespace al = schema::AdvertLog;
namespace lc = schema::LogConfiguration;

constexpr int kHoursInWeek = 168;

QString q(database::Identifier name) { return Connection::quote(name); }

// The columns of an entry after the hour's own, in the order bound.
QString entryColumns()
{
    // entryValues binds and entryOf reads in this same order, so a column added, removed or moved
    // here has to change in both, and so do the placeholders of WriteHour's insert: 3 for the
    // stamp and position plus these 15 make 18.
    QStringList names;
    for (database::Identifier name :
         {li::ItemType, li::Day, li::Time, li::StampDay, li::StampTime, li::Title, li::Text1, li::HDReference,
          li::Duration, li::PlayLength, li::Text, li::ClassCode, li::Level1, li::Level2, li::HeaderOption1})
        names << q(name);
    return names.join(QLatin1Char(','));
}

QVariantList entryValues(const StationLogItem &item)
{
    // The Day column is an integer while the member is a double, so the nearest whole day is
    // stored: 45000.6 goes in as 45001 and is read back as 45001.0.
    return {item.ItemType,     int32_t(std::lround(item.Day)), item.Time,  item.Stamp.Day,  item.Stamp.Time,
            item.Title,        item.Text1,                     item.HDReference, item.Duration, item.PlayLength,
            item.Text,         item.ClassCode,                 item.Level1, item.Level2,     item.HeaderOption1};
}

StationLogItem entryOf(const database::Query &row, int first)
{
    // `first` is the result column where the entry begins, which lets a query select other columns
    // ahead of entryColumns.
    StationLogItem item;
    item.ItemType = row.value(first).toInt();
    item.Day = row.value(first + 1).toDouble();
    item.Time = row.value(first + 2).toFloat();
    item.Stamp = {row.value(first + 3).toInt(), row.value(first + 4).toFloat()};
    item.Title = row.value(first + 5).toString();
    item.Text1 = row.value(first + 6).toString();
    item.HDReference = row.value(first + 7).toString();
    item.Duration = row.value(first + 8).toFloat();
    item.PlayLength = row.value(first + 9).toFloat();
    item.Text = row.value(first + 10).toString();
    item.ClassCode = row.value(first + 11).toInt();
    item.Level1 = row.value(first + 12).toInt();
    item.Level2 = row.value(first + 13).toInt();
    item.HeaderOption1 = row.value(first + 14).toDouble();
    return item;
}

// Monday 00:00 is hour 0 of the week.
int hourOfWeek(int32_t day, float time)
{
    // Day 0 is 30 December 1899 and `time` is in seconds. Day 2 is a Monday, so a time of 19800
    // gives 0 * 24 + 5 = hour 5; day 0 is a Saturday and starts at 5 * 24 = 120. The clamp holds
    // the hour within 0 to 23, so 86400 counts as hour 23 of its own day and the result stays
    // below kHoursInWeek.
    const int weekday = QDate(1899, 12, 30).addDays(day).dayOfWeek() - 1;
    return weekday * 24 + std::clamp(int(time / 3600.0f), 0, 23);
}

} // namespace

StationLogDatabase::StationLogDatabase() = default;

StationLogDatabase::~StationLogDatabase() { Close(); }

bool StationLogDatabase::fail(const QString &text)
{
    // Answering false lets a caller record the text and leave in one statement, also as the right
    // side of `commit() || fail(...)`, where it runs only when the commit failed.
    m_lastError = text;
    return false;
}

int32_t StationLogDatabase::Open(const QString &folder, const QString &connectText, const QString &name,
                                 int32_t mode)
{
    // A repeated Open drops the former connection, mode and configuration first, so a failed
    // attempt leaves the object closed and not still on the old database.
    Close();
    m_lastError.clear();
    const std::optional<StationDatabaseInfo> info = StationDatabases(folder, connectText).DatabaseInfo(name);
    if (!info) {
        fail(QStringLiteral("There is no station database '%1'").arg(name));
        return orNoSuchDatabase;
    }
    const database::DatabaseAddress address{QDir(folder).filePath(info->databaseName), connectText,
                                            info->databaseName};
    QString why;
    std::shared_ptr<Connection> connection = Connection::open(address, database::OpenMode::ExistingOnly, &why);
    if (!connection) {
        fail(QStringLiteral("The station database '%1' could not be opened: %2").arg(name, why));
        return orNotReachable;
    }
    // `mode` is tested as a bit: omRead | omWrite (3) updates the tables, omRead (1) leaves the
    // structure alone. The update works on the local connection, so when it fails m_connection is
    // still null and IsOpen answers false.
    if (mode & omWrite) {
        database::SchemaReport report;
        if (database::UpdateDatabaseStructure(connection.get(), schema::StationLogTableDefinitions(),
                                              QStringLiteral("Station database"), &report) != 0) {
            fail(QStringLiteral("The log tables of the station database could not be made: %1 %2")
                     .arg(report.failure.action, report.failure.description));
            return orStructure;
        }
    }
    // readConfiguration queries through m_connection, so the member has to be set before the call.
    // The Close after a failure does not touch m_lastError, so the message is still there for the
    // caller.
    m_connection = connection;
    m_mode = mode;
    if (!readConfiguration()) {
        Close();
        return orStructure;
    }
    return orOpen;
}

void StationLogDatabase::Close()
{
    m_connection.reset();
    m_configuration = {};
    m_mode = 0;
}

bool StationLogDatabase::readConfiguration()
{
    database::Query rows =
        m_connection->query(QStringLiteral("SELECT %1,%2 FROM %3").arg(q(lc::Name), q(lc::Value), q(lc::Table)));
    if (!rows.isOk())
        return fail(QStringLiteral("The log configuration could not be read: ") + rows.error());
    // Rows are added to whatever m_configuration holds; Open has emptied it through Close, so no
    // setting of an earlier database remains.
    while (rows.next())
        m_configuration.SetValue(rows.value(0).toString(), rows.value(1).toInt());
    return true;
}

bool StationLogDatabase::SetConfigurationValue(const QString &name, int32_t value)
{
    if (!m_connection || !(m_mode & omWrite))
        return fail(QStringLiteral("The station database is not open for writing"));
    // Deleting before inserting leaves one row for the name whether or not it existed. Each step
    // runs only if the one before it succeeded, with the commit last.
    database::Transaction transaction(*m_connection);
    const bool written =
        transaction.isOpen() &&
        m_connection->exec(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(q(lc::Table), q(lc::Name)), {name}) &&
        m_connection->exec(
            QStringLiteral("INSERT INTO %1 (%2,%3) VALUES (?,?)").arg(q(lc::Table), q(lc::Name), q(lc::Value)),
            {name, value}) &&
        transaction.commit();
    if (!written)
        return fail(m_connection->lastError());
    // The copy in memory changes only after the commit, so Configuration does not show a value the
    // database refused.
    m_configuration.SetValue(name, value);
    return true;
}

int32_t StationLogDatabase::HourPosition(const LogHourStamp &stamp)
{
    if (!m_connection)
        return 0;
    // The answer is the ID of the row with the lowest Position, not the Position value; ItemAt
    // takes that same ID. WriteHour deletes and inserts rows, so an ID fetched before a rewrite
    // has to be looked up again.
    database::Query row = m_connection->query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3=? AND %4=? ORDER BY %5")
            .arg(q(li::ID), q(li::Table), q(li::HourDay), q(li::HourTime), q(li::Position)),
        {stamp.Day, stamp.Time});
    return row.next() ? row.value(0).toInt() : 0;
}

std::optional<StationLogItem> StationLogDatabase::ItemAt(int32_t position)
{
    if (!m_connection || position <= 0)
        return std::nullopt;
    database::Query row = m_connection->query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3=?").arg(entryColumns(), q(li::Table), q(li::ID)), {position});
    if (!row.next())
        return std::nullopt;
    return entryOf(row, 0);
}

StationLogItemList StationLogDatabase::ReadHour(const LogHourStamp &stamp)
{
    StationLogItemList list;
    if (!m_connection)
        return list;
    // The time is matched exactly, so `stamp` must carry the value the hour was written with; a
    // time somewhere inside the hour finds nothing.
    database::Query rows = m_connection->query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3=? AND %4=? ORDER BY %5")
            .arg(entryColumns(), q(li::Table), q(li::HourDay), q(li::HourTime), q(li::Position)),
        {stamp.Day, stamp.Time});
    while (rows.next())
        list.Append(entryOf(rows, 0));
    return list;
}

bool StationLogDatabase::DeleteHours(const LogHourStamp &from, const LogHourStamp &to, const QString &hourMask)
{
    if (!m_connection || !(m_mode & omWrite))
        return fail(QStringLiteral("The station database is not open for writing"));
    if (hourMask.size() != kHoursInWeek)
        return fail(QStringLiteral("An hour mask has %1 characters").arg(kHoursInWeek));
    // The hours in the range, then those whose hour of the week is marked.
    QList<LogHourStamp> marked;
    {
    // Day and time are compared as a pair: the first day counts from from.Time, the last day up to
    // to.Time, and the days between count whole. From (100, 79200) to (101, 3600), the hour (100,
    // 82800) is in and (101, 7200) is out.
    database::Query hours = m_connection->query(
        QStringLiteral("SELECT DISTINCT %1,%2 FROM %3 WHERE (%1>? OR (%1=? AND %2>=?)) AND (%1<? OR (%1=? AND %2<=?))")
            .arg(q(li::HourDay), q(li::HourTime), q(li::Table)),
        {from.Day, from.Day, from.Time, to.Day, to.Day, to.Time});
    if (!hours.isOk())
        return fail(hours.error());
    while (hours.next()) {
        const LogHourStamp hour{hours.value(0).toInt(), hours.value(1).toFloat()};
        // Upper-casing lets a small y mark an hour too.
        if (hourMask.at(hourOfWeek(hour.Day, hour.Time)).toUpper() == QLatin1Char('Y'))
            marked.append(hour);
    }
    }
    // The query belongs to the inner block and is destroyed before the transaction starts, so the
    // read is over when the deletes begin. The marked hours share one transaction, so a failure
    // part way is not committed.
    database::Transaction transaction(*m_connection);
    if (!transaction.isOpen())
        return fail(m_connection->lastError());
    for (const LogHourStamp &hour : marked)
        if (!m_connection->exec(QStringLiteral("DELETE FROM %1 WHERE %2=? AND %3=?")
                                    .arg(q(li::Table), q(li::HourDay), q(li::HourTime)),
                                {hour.Day, hour.Time}))
            return fail(m_connection->lastError());
    return transaction.commit() || fail(m_connection->lastError());
}

bool StationLogDatabase::WriteHour(const StationLogItemList &list, const LogHourStamp &stamp, bool replace)
{
    if (!m_connection || !(m_mode & omWrite))
        return fail(QStringLiteral("The station database is not open for writing"));
    database::Transaction transaction(*m_connection);
    if (!transaction.isOpen())
        return fail(m_connection->lastError());
    // The check runs inside the transaction, together with the write that depends on it.
    if (!replace && HourPosition(stamp) != 0)
        return fail(QStringLiteral("The hour is already in the log"));
    // Without `replace` there is nothing left to delete at this point. With `replace` and an empty
    // list the hour just disappears, and HourPosition then answers 0 for it.
    if (!m_connection->exec(
            QStringLiteral("DELETE FROM %1 WHERE %2=? AND %3=?").arg(q(li::Table), q(li::HourDay), q(li::HourTime)),
            {stamp.Day, stamp.Time}))
        return fail(m_connection->lastError());
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2,%3,%4,%5) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
            .arg(q(li::Table), q(li::HourDay), q(li::HourTime), q(li::Position), entryColumns());
    for (int32_t position = 1; position <= list.Count(); ++position) {
        QVariantList values{stamp.Day, stamp.Time, position};
        values << entryValues(list.Item(position));
        if (!m_connection->exec(insert, values))
            return fail(m_connection->lastError());
    }
    return transaction.commit() || fail(m_connection->lastError());
}

AdvertLog StationLogDatabase::GetAdvertLog(int32_t day, int32_t)
{
    // The day is filled in even when the database is closed, so a Count of 0 does not tell a
    // closed database from an empty day.
    AdvertLog log{day, 0};
    if (!m_connection)
        return log;
    database::Query row = m_connection->query(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=?").arg(q(al::Table), q(al::Day)), {day});
    if (row.next())
        log.Count = row.value(0).toInt();
    return log;
}

bool StationLogDatabase::WriteAdvertLog(int32_t day, const StationLogItemList &adverts)
{
    if (!m_connection || !(m_mode & omWrite))
        return fail(QStringLiteral("The station database is not open for writing"));
    database::Transaction transaction(*m_connection);
    if (!transaction.isOpen() ||
        !m_connection->exec(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(q(al::Table), q(al::Day)), {day}))
        return fail(m_connection->lastError());
    const QString insert = QStringLiteral("INSERT INTO %1 (%2,%3,%4,%5,%6,%7) VALUES (?,?,?,?,?,?)")
                               .arg(q(al::Table), q(al::Day), q(al::Time), q(al::Position), q(al::Title),
                                    q(al::HDReference), q(al::Duration));
    // Positions run through the whole day and do not restart at each break. Adverts listed at
    // 7200, 3600 and 3600 get positions 1, 2 and 3, and ReadAdvertLog returns them as 2, 3, 1.
    for (int32_t position = 1; position <= adverts.Count(); ++position) {
        const StationLogItem &advert = adverts.Item(position);
        if (!m_connection->exec(insert,
                                {day, advert.Time, position, advert.Title, advert.HDReference, advert.Duration}))
            return fail(m_connection->lastError());
    }
    return transaction.commit() || fail(m_connection->lastError());
}

StationLogItemList StationLogDatabase::ReadAdvertLog(const AdvertLog &log)
{
    StationLogItemList list;
    if (!m_connection)
        return list;
    // Only log.Day selects the rows; Count is not consulted, so an AdvertLog fetched earlier still
    // reads what the day holds now.
    database::Query rows =
        m_connection->query(QStringLiteral("SELECT %1,%2,%3,%4 FROM %5 WHERE %6=? ORDER BY %1,%7")
                                .arg(q(al::Time), q(al::Title), q(al::HDReference), q(al::Duration), q(al::Table),
                                     q(al::Day), q(al::Position)),
                            {log.Day});
    while (rows.next()) {
        StationLogItem advert;
        // The advert table has no column for the kind, so it is set here.
        advert.ItemType = sliAdvertBreak;
        advert.Day = log.Day;
        advert.Time = rows.value(0).toFloat();
        advert.Title = rows.value(1).toString();
        advert.HDReference = rows.value(2).toString();
        advert.Duration = rows.value(3).toFloat();
        // Length turns a negative duration into 0: a Duration of -1 is kept as read but gives a
        // PlayLength of 0.
        advert.PlayLength = advert.Length();
        list.Append(advert);
    }
    return list;
}

} // namespace stationlog
