#pragma once
// The capture feed subscriptions in [TwitterRSSFeeds], and the capture
// source of Twitter items in [Sources]. Sources are compared as the database
// compares texts (letter case does not count); the callers put them in their
// normal forms first with the helpers below.

#include "newscore/items/cTwitterRSSFeed.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace database {
class Connection;
}

namespace newscore::FeedSubscriptions {

// The run time's number and text for reading a row that is not there.
inline constexpr int32_t kNoCurrentRecordError = 3021;
QString NoCurrentRecordText();

// Normal forms of a source.
// Empty once spaces are trimmed.
bool IsBlank(const QString &text);
// Without one leading at sign.
QString WithoutLeadingAt(const QString &screenName);
// Without any at sign.
QString WithoutAtSigns(const QString &screenName);
// Without a leading "http://" in any letter case; the rest keeps its case.
QString WithoutLeadingHttp(const QString &address);
// In lower case, without any "http://".
QString LowerCaseAddress(const QString &address);

// The subscription stored with that Reference, Reference filled in (an
// empty Category or Priority reads as 0). Throws EngineError when the query
// cannot run and for no such row.
cTwitterRSSFeed Read(database::Connection &connection, int32_t reference);
// Every subscription, in Reference order, read as Read does. Throws
// EngineError when the query cannot run.
QList<cTwitterRSSFeed> List(database::Connection &connection);

// The Category of the first subscription of that type and source; on
// failure (no row, an empty or out-of-range value, a query that cannot run)
// nothing, and `error` says why.
std::optional<int16_t> Category(database::Connection &connection, enCaptureFeedType feedType, const QString &source,
                                QString &error);
// The Priority of the first subscription with that source, of any type (0
// when empty); nothing for no row. Throws EngineError when the query cannot
// run.
std::optional<int16_t> Priority(database::Connection &connection, const QString &source);
// The ItemNumber of the capture source "@Twitter"; 0 when there is none or
// it cannot be read.
int32_t TwitterSourceReference(database::Connection &connection);

// Stores the subscription: a new row for Reference 0, whose Reference is then
// given to `feed`, else the row with its Reference. Texts are cut to the
// column sizes; a LastRetrieval of kNeverRetrieved leaves the stored date as
// it is, 0 stores none. Throws EngineError for a Reference with no row and
// for a Category or Priority out of the columns' range; nothing is written
// then. A write that failed: the database's text.
std::optional<QString> Save(database::Connection &connection, cTwitterRSSFeed &feed);

// Records the last retrieval on every subscription with that source, of any
// type, in one statement. False when the statement failed (the connection
// keeps the error).
bool Stamp(database::Connection &connection, const QString &source, const QString &lastID, double lastDate);

// Removes the subscription with that Reference. False when the statement
// failed (the connection keeps the error).
bool Delete(database::Connection &connection, int32_t reference);

// How many subscriptions of that type and source have a Reference other
// than `reference`. Throws EngineError when the query cannot run.
int32_t CountOthers(database::Connection &connection, enCaptureFeedType feedType, int32_t reference,
                    const QString &source);

} // namespace newscore::FeedSubscriptions
