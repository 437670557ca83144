#include "FeedSubscriptions.h"

#include "StorageErrors.h"

#include "newscore/EngineError.h"
#include "newscore/database/NewsSchema.h"
#include "newscore/storage/StoredValues.h"

#include "database/Connection.h"
#include "errors/ErrorReporting.h"
#include "utility/DateUtility.h"
#include "utility/UtilityObjects.h"
#include "vb/VbMath.h"

#include <limits>

namespace newscore::FeedSubscriptions {

namespace T = schema::TwitterRSSFeeds;
using database::Connection;

namespace {

const QString kHttp = QStringLiteral("http://");

// The run time's number for reading an empty value as a number.
constexpr int32_t kInvalidUseOfNullError = 94;

// A stored number as the subscription holds it: the leading number of its
// text, rounded; 0 for a text that is no number.
int32_t numberOf(const QVariant &value)
{
    return ql::vbRoundToInt(ql::vbVal(value.toString()));
}

// A stored UTC date as a local OLE date; kNeverRetrieved for none.
double localDate(const database::Query &row, int column)
{
    const QDateTime stored = row.dateValue(column);
    if (!stored.isValid())
        return cTwitterRSSFeed::kNeverRetrieved;
    return ql::dateUtility().UtcToLocal(ql::dateTimeToUtcOle(stored));
}

// A local OLE date as stored: the zero date as none.
QVariant storedDate(double local)
{
    if (local == 0)
        return QVariant(QMetaType::fromType<QDateTime>());
    return UtcOf(local);
}

// A text as stored: cut to the column size, never NULL.
QString storedText(const QString &text, int32_t size)
{
    return text.isNull() ? QString(QLatin1String("")) : text.left(size);
}

// A row as a subscription. An empty Category or Priority reads as 0, so a
// subscription stored without one can still be opened and put right.
cTwitterRSSFeed readRow(const database::Query &row)
{
    const QSqlRecord record = row.record();
    auto value = [&](database::Identifier column) { return row.value(record.indexOf(column.toString())); };
    cTwitterRSSFeed feed;
    feed.Reference = value(T::Reference).toInt();
    feed.FeedType = enCaptureFeedType(numberOf(value(T::FeedType)));
    feed.source = value(T::Source).toString();
    feed.Category = numberOf(value(T::Category));
    feed.Priority = numberOf(value(T::Priority));
    // Kept as stored: status identifiers are longer than a double's digits.
    feed.LastStatusID = value(T::LastStatusID).toString();
    feed.LastRetrieval = localDate(row, record.indexOf(T::LastRetrieval.toString()));
    return feed;
}

QString selectAll()
{
    return QStringLiteral("SELECT * FROM %1").arg(Connection::quote(T::Table));
}

// A number for a small-integer column; an overflow error when it does not fit.
int16_t smallColumn(int32_t value)
{
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        throw RunTimeError(kOverflowError);
    return int16_t(value);
}

} // namespace

QString NoCurrentRecordText()
{
    return QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested operation "
                          "requires a current record.");
}

bool IsBlank(const QString &text)
{
    for (const QChar c : text)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

QString WithoutLeadingAt(const QString &screenName)
{
    return screenName.startsWith(QLatin1Char('@')) ? screenName.mid(1) : screenName;
}

QString WithoutAtSigns(const QString &screenName)
{
    return QString(screenName).remove(QLatin1Char('@'));
}

QString WithoutLeadingHttp(const QString &address)
{
    return address.startsWith(kHttp, Qt::CaseInsensitive) ? address.mid(kHttp.size()) : address;
}

QString LowerCaseAddress(const QString &address)
{
    return address.toLower().remove(kHttp);
}

cTwitterRSSFeed Read(Connection &connection, int32_t reference)
{
    database::Query row = connection.query(
        selectAll() + QStringLiteral(" WHERE %1 = ?").arg(Connection::quote(T::Reference)), {reference});
    if (!row.isOk())
        throw QueryFailed(connection, row);
    if (!row.next())
        throw EngineError(kNoCurrentRecordError, NoCurrentRecordText());
    return readRow(row);
}

QList<cTwitterRSSFeed> List(Connection &connection)
{
    database::Query rows =
        connection.query(selectAll() + QStringLiteral(" ORDER BY %1").arg(Connection::quote(T::Reference)));
    if (!rows.isOk())
        throw QueryFailed(connection, rows);
    QList<cTwitterRSSFeed> feeds;
    while (rows.next())
        feeds << readRow(rows);
    return feeds;
}

std::optional<int16_t> Category(Connection &connection, enCaptureFeedType feedType, const QString &source,
                                QString &error)
{
    database::Query row = connection.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? ORDER BY %5")
                                               .arg(Connection::quote(T::Category), Connection::quote(T::Table),
                                                    Connection::quote(T::FeedType), Connection::quote(T::Source),
                                                    Connection::quote(T::Reference)),
                                           {int32_t(feedType), storedText(source, T::SourceSize)});
    if (!row.isOk()) {
        error = row.error();
        return std::nullopt;
    }
    if (!row.next()) {
        error = NoCurrentRecordText();
        return std::nullopt;
    }
    if (row.value(0).isNull()) {
        error = qlGeneral::RunTimeErrorText(kInvalidUseOfNullError);
        return std::nullopt;
    }
    const std::optional<int16_t> category = WholeNumber<int16_t>(row.value(0));
    if (!category)
        error = qlGeneral::RunTimeErrorText(kOverflowError);
    return category;
}

std::optional<int16_t> Priority(Connection &connection, const QString &source)
{
    database::Query row = connection.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4")
                                               .arg(Connection::quote(T::Priority), Connection::quote(T::Table),
                                                    Connection::quote(T::Source), Connection::quote(T::Reference)),
                                           {storedText(source, T::SourceSize)});
    if (!row.isOk())
        throw QueryFailed(connection, row);
    if (!row.next())
        return std::nullopt;
    return WholeNumber<int16_t>(row.value(0)).value_or(0);
}

int32_t TwitterSourceReference(Connection &connection)
{
    namespace S = schema::Sources;
    database::Query row = connection.query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(Connection::quote(S::ItemNumber), Connection::quote(S::Table), Connection::quote(S::Name)),
        {QStringLiteral("@Twitter")});
    if (!row.isOk() || !row.next())
        return 0;
    return WholeNumber<int32_t>(row.value(0)).value_or(0);
}

std::optional<QString> Save(Connection &connection, cTwitterRSSFeed &feed)
{
    QList<std::pair<database::Identifier, QVariant>> columns{
        {T::FeedType, int32_t(feed.FeedType)},
        {T::Source, storedText(feed.source, T::SourceSize)},
        {T::Category, smallColumn(feed.Category)},
        {T::Priority, smallColumn(feed.Priority)},
        {T::LastStatusID, storedText(feed.LastStatusID, T::LastStatusIDSize)},
    };
    if (feed.LastRetrieval != cTwitterRSSFeed::kNeverRetrieved)
        columns.append({T::LastRetrieval, storedDate(feed.LastRetrieval)});

    QStringList names;
    QVariantList values;
    for (const auto &[column, value] : columns) {
        names << Connection::quote(column);
        values << value;
    }

    if (feed.Reference == 0) {
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                                   .arg(Connection::quote(T::Table), names.join(QStringLiteral(", ")),
                                        QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")),
                                        Connection::quote(T::Reference));
        database::Query stored = connection.query(insert, values);
        if (!stored.isOk() || !stored.next())
            return stored.error().isEmpty() ? connection.lastError() : stored.error();
        feed.Reference = stored.value(0).toInt();
        return std::nullopt;
    }

    QStringList assignments;
    for (const QString &name : names)
        assignments << name + QStringLiteral(" = ?");
    values << feed.Reference;
    int rows = 0;
    if (!connection.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                             .arg(Connection::quote(T::Table), assignments.join(QStringLiteral(", ")),
                                  Connection::quote(T::Reference)),
                         values, &rows))
        return connection.lastError();
    if (rows == 0)
        throw EngineError(kNoCurrentRecordError, NoCurrentRecordText());
    return std::nullopt;
}

bool Stamp(Connection &connection, const QString &source, const QString &lastID, double lastDate)
{
    return connection.exec(
        QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?")
            .arg(Connection::quote(T::Table), Connection::quote(T::LastStatusID), Connection::quote(T::LastRetrieval),
                 Connection::quote(T::Source)),
        {storedText(lastID, T::LastStatusIDSize), storedDate(lastDate), storedText(source, T::SourceSize)});
}

bool Delete(Connection &connection, int32_t reference)
{
    return connection.exec(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Connection::quote(T::Table), Connection::quote(T::Reference)),
        {reference});
}

int32_t CountOthers(Connection &connection, enCaptureFeedType feedType, int32_t reference, const QString &source)
{
    database::Query row = connection.query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 <> ? AND %4 = ?")
                                               .arg(Connection::quote(T::Table), Connection::quote(T::FeedType),
                                                    Connection::quote(T::Reference), Connection::quote(T::Source)),
                                           {int32_t(feedType), reference, storedText(source, T::SourceSize)});
    if (!row.isOk())
        throw QueryFailed(connection, row);
    return row.next() ? row.value(0).toInt() : 0;
}

} // namespace newscore::FeedSubscriptions
