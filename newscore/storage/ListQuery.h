#pragma once
// The list queries of the story, audio and bulletin lists: a statement the
// engine builds, completed by the caller's WHERE and ORDER BY fragments
// (without their keywords; either may be empty) with the caller's values
// bound to their "?" marks in order.

#include "ItemListFilter.h"

#include "database/Query.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

namespace database {
class Connection;
}

namespace audiostore {
class DuzoRazAudio;
}

namespace newscore {

// `sql` followed by " WHERE where" and " ORDER BY order" where given.
QString WithClauses(QString sql, const QString &where, const QString &order);

// Runs the list query `makeSql` gives for the connection, traced as
// "cNewsDB:<routine>". A missing connection is reported as `action` with the
// run time's "object not set" error, a failing query in the engine's own
// words (they say what was wrong with the caller's fragments); both respect
// silent mode, end the trace with "failed to get Recordset" and give nothing.
std::optional<database::Query> RunListQuery(const char *routine,
                                            const std::shared_ptr<database::Connection> &connection,
                                            const std::function<QString(database::Connection &)> &makeSql,
                                            const QVariantList &values, const QString &action, bool silent);

// The one row of a list `sql` finds with `values`, standing on it; nothing
// when there is none. A failing query throws (QueryFailed).
std::optional<database::Query> ListRow(database::Connection &connection, const QString &sql,
                                       const QVariantList &values);

// Where a filtered list is read: the connection, and whether its rows come
// as the engine sends them (see ListConnections.h).
struct ListSource {
    std::shared_ptr<database::Connection> connection;
    bool streams = false;
};

// The rows of a filtered list, read forward as they arrive. A reading that
// ends in a failure (the server session ended, the connection lost) is
// reported once, as the failed query would have been ("There was a problem
// reading the ... for Display from the database", unless silent), and tells
// the caller it was cut short, so a list never passes for complete.
class ListReading {
public:
    ListReading(database::Query rows, QString action, bool silent);

    // The next row; false at the end and when the reading was cut short.
    bool next();
    bool cutShort() const { return m_rows.readFailed(); }
    // Why it was cut short; "" otherwise.
    QString error() const { return cutShort() ? m_rows.error() : QString(); }

    QVariant value(int column) const { return m_rows.value(column); }
    QVariant value(const QString &column) const { return m_rows.value(column); }
    QDateTime dateValue(const QString &column) const { return m_rows.dateValue(column); }
    QSqlRecord record() const { return m_rows.record(); }
    // The row the reading stands on, for the readers that make items of rows.
    const database::Query &rows() const { return m_rows; }

private:
    database::Query m_rows;
    QString m_action;
    bool m_silent = false;
};

// Runs the filtered list of `kind`: `makeSql` completes the kind's statement
// with the filter's clauses (adding to their values the values of any clause
// it writes twice). Traced, refused and reported as RunListQuery
// does; a filter the kind cannot take is reported the same way.
std::optional<ListReading> RunFilteredList(
    const char *routine, const ListSource &source, const ItemListFilter &filter, enNewsItemType kind,
    const audiostore::DuzoRazAudio *store,
    const std::function<QString(database::Connection &, ListClauses &)> &makeSql, const QString &action,
    bool silent);

} // namespace newscore
