#pragma once
// The list queries of the story, audio and bulletin lists: a statement the
// engine builds, completed by the caller's WHERE and ORDER BY fragments
// (without their keywords; either may be empty) with the caller's values
// bound to their "?" marks in order.

#include "database/Query.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

namespace database {
class Connection;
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

} // namespace newscore
