#include "ListQuery.h"

#include "StorageErrors.h"
#include "newscore/EngineError.h"

#include "database/Connection.h"
#include "errors/ErrorReporting.h"
#include "trace/Trace.h"

namespace newscore {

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
    return row;
}

} // namespace newscore
