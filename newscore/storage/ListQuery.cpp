/*
 * Runs the SELECT statements behind the lists and hands back an open query, a single row or a
 * guarded forward reading. RunListQuery and RunFilteredList go the same way: check the connection,
 * let the caller's function build the SQL for it, run it, and on failure report, end the trace and
 * give nothing. ListRow throws instead. A ListReading keeps the action text and silent flag of its
 * run, so a failure halfway is reported in the same terms as one at the start.
 */
#include "ListQuery.h"

#include "StorageErrors.h"
#include "newscore/EngineError.h"

#include "database/Connection.h"
#include "errors/ErrorReporting.h"
#include "trace/Trace.h"

namespace newscore {

// The fragments go in unchanged, WHERE first, so values for marks in `where` must come before
// those for marks in `order`. With "A = ?" and "B" the statement gains " WHERE A = ? ORDER BY B";
// `sql` must not bring an outer WHERE of its own.
QString WithClauses(QString sql, const QString &where, const QString &order)
{
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    return sql;
}

std::optional<database::Query> RunListQuery(const char *routine,
                                            const std::shared_ptr<database::Connection> &connection,
                                            const std::function<QString(database::Connection &)> &makeSql,
                                            const QVariantList &values, const QString &action, bool silent)
{
    qlGeneral::TraceScope trace("cNewsDB", routine);
    const QString failed = QStringLiteral("failed to get Recordset");
    if (!connection) {
        qlGeneral::ErrorMessage(action, kObjectNotSetError, silent);
        trace.exit(failed);
        return std::nullopt;
    }
    database::Query rows = connection->query(makeSql(*connection), values);
    if (!rows.isOk()) {
        qlGeneral::ReportProblem(action, rows.error(), silent);
        trace.exit(failed);
        return std::nullopt;
    }
    return rows;
}

std::optional<database::Query> ListRow(database::Connection &connection, const QString &sql, const QVariantList &values)
{
    database::Query row = connection.query(sql, values);
    if (!row.isOk())
        throw QueryFailed(connection, row);
    if (!row.next())
        return std::nullopt;
    // Already on its row: a caller that calls next() first would step past it.
    return row;
}

ListReading::ListReading(database::Query rows, QString action, bool silent)
    : m_rows(std::move(rows)), m_action(std::move(action)), m_silent(silent)
{
}

bool ListReading::next()
{
    // A failed reading stays ended here, so a further call does not report it again.
    if (cutShort())
        return false;
    if (m_rows.next())
        return true;
    // No further row means either the end or a failure; only a failure is reported.
    if (cutShort())
        qlGeneral::ReportProblem(m_action, m_rows.error(), m_silent);
    return false;
}

std::optional<ListReading> RunFilteredList(
    const char *routine, const ListSource &source, const ItemListFilter &filter, enNewsItemType kind,
    const audiostore::DuzoRazAudio *store,
    const std::function<QString(database::Connection &, ListClauses &)> &makeSql, const QString &action,
    bool silent)
{
    qlGeneral::TraceScope trace("cNewsDB", routine);
    const QString failed = QStringLiteral("failed to get Recordset");
    if (!source.connection) {
        qlGeneral::ErrorMessage(action, kObjectNotSetError, silent);
        trace.exit(failed);
        return std::nullopt;
    }
    QString refusal;
    std::optional<ListClauses> clauses = ListClausesOf(filter, kind, store, &refusal);
    if (!clauses) {
        qlGeneral::ReportProblem(action, refusal, silent);
        trace.exit(failed);
        return std::nullopt;
    }
    database::Connection &connection = *source.connection;
    // Must come before the query takes clauses->values, since makeSql may add to them.
    const QString sql = makeSql(connection, *clauses);
    database::Query rows =
        source.streams ? connection.stream(sql, clauses->values) : connection.query(sql, clauses->values);
    if (!rows.isOk()) {
        qlGeneral::ReportProblem(action, rows.error(), silent);
        trace.exit(failed);
        return std::nullopt;
    }
    return ListReading(std::move(rows), action, silent);
}

} // namespace newscore
