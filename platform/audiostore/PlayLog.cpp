/*
 * Adds one row to the play log table for each item played, and reads back the rows of a time span.
 * Both directions store and return times in UTC, quote the column names through the connection and
 * pass the values as parameters. A call starts by clearing the last error, so after a false result
 * the text belongs to that call.
 */
#include "audiostore/PlayLog.h"

#include "audiostore/HDItem.h"
#include "audiostore/StoreSchema.h"

#include "database/Connection.h"
#include "database/Query.h"

#include <QStringList>
#include <QTimeZone>

namespace audiostore {

namespace P = schema::PlayLog;

PlayLog::PlayLog(std::shared_ptr<database::Connection> connection)
    : m_connection(std::move(connection))
{
}

bool PlayLog::Write(const PlayLogEntry &entry)
{
    m_lastError.clear();
    if (!m_connection) {
        m_lastError = QStringLiteral("The play log has no database");
        return false;
    }
    // An entry without a valid start time is logged with the present time.
    const QDateTime played = (entry.StartTime.isValid() ? entry.StartTime : QDateTime::currentDateTimeUtc()).toUTC();
    // An entry without an item is still logged, with empty cart and title.
    const QString cart = entry.Item ? entry.Item->Reference() : QString();
    const QString title = entry.Item ? entry.Item->Title() : QString();
    const QStringList columns{
        m_connection->quote(P::PlayedUtc), m_connection->quote(P::Player),    m_connection->quote(P::Cart),
        m_connection->quote(P::Title),     m_connection->quote(P::Length),    m_connection->quote(P::Flags),
        m_connection->quote(P::UserName),  m_connection->quote(P::Computer),  m_connection->quote(P::Workstation),
        m_connection->quote(P::ItemValue), m_connection->quote(P::LineStates)};
    // One mark is made for each column, so a new column needs only its name above and its value
    // below, at the same place in both lists.
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    // The values pair with the columns by position alone. Texts are cut to the sizes the schema
    // names, so a long title is shortened before it reaches the database.
    const QVariantList values{played,
                              entry.PlayerNumber,
                              cart.left(schema::kCartSize),
                              title.left(schema::kLineSize),
                              float(entry.Length),
                              entry.Flags,
                              entry.UserName.left(schema::kNameSize),
                              entry.ComputerName.left(schema::kNameSize),
                              entry.WorkstationNumber,
                              entry.ItemValue,
                              entry.LineStates};
    if (!m_connection->exec(QStringLiteral("INSERT INTO ") + m_connection->quote(P::Table) + QStringLiteral(" (") +
                                columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                                marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                            values)) {
        m_lastError = m_connection->lastError();
        return false;
    }
    return true;
}

// The list must not be null. It is emptied before anything can fail, so old records do not remain
// after an error. Both ends of the span are included.
bool PlayLog::Read(const QDateTime &fromUtc, const QDateTime &toUtc, QList<PlayLogRecord> *records)
{
    m_lastError.clear();
    records->clear();
    if (!m_connection) {
        m_lastError = QStringLiteral("The play log has no database");
        return false;
    }
    // The order here gives the numbers used with query.value below; a column put in the middle
    // shifts all those after it.
    const QStringList columns{
        m_connection->quote(P::Entry),       m_connection->quote(P::PlayedUtc), m_connection->quote(P::Player),
        m_connection->quote(P::Cart),        m_connection->quote(P::Title),     m_connection->quote(P::Length),
        m_connection->quote(P::Flags),       m_connection->quote(P::UserName),  m_connection->quote(P::Computer),
        m_connection->quote(P::Workstation), m_connection->quote(P::ItemValue), m_connection->quote(P::LineStates)};
    // The entry number is the second sort key, so rows with the same time come in a fixed order.
    database::Query query = m_connection->query(
        QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
            m_connection->quote(P::Table) + QStringLiteral(" WHERE ") + m_connection->quote(P::PlayedUtc) +
            QStringLiteral(">=? AND ") + m_connection->quote(P::PlayedUtc) + QStringLiteral("<=? ORDER BY ") +
            m_connection->quote(P::PlayedUtc) + QLatin1Char(',') + m_connection->quote(P::Entry),
        {fromUtc.toUTC(), toUtc.toUTC()});
    if (!query.isOk()) {
        m_lastError = m_connection->lastError();
        return false;
    }
    while (query.next()) {
        PlayLogRecord record;
        record.Entry = query.value(0).toInt();
        record.PlayedUtc = query.dateValue(1);
        // This labels the time as UTC without converting it: a stored 10:00 stays 10:00.
        // Converting with toUTC instead would shift a value taken as local time.
        record.PlayedUtc.setTimeZone(QTimeZone::utc());
        record.Player = int16_t(query.value(2).toInt());
        record.Cart = query.value(3).toString();
        record.Title = query.value(4).toString();
        record.Length = query.value(5).toFloat();
        record.Flags = query.value(6).toInt();
        record.UserName = query.value(7).toString();
        record.Computer = query.value(8).toString();
        record.Workstation = query.value(9).toInt();
        record.ItemValue = query.value(10).toInt();
        record.LineStates = query.value(11).toByteArray();
        records->append(record);
    }
    // The loop ends alike after the last row and after a failed read, so only this test tells them
    // apart. On failure the records read so far stay in the list.
    if (query.readFailed()) {
        m_lastError = query.error();
        return false;
    }
    return true;
}

} // namespace audiostore
