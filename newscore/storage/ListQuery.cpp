#include "ListQuery.h"

#include "newscore/EngineError.h"

#include "database/Connection.h"
#include "errors/ErrorReporting.h"

namespace newscore {

QString WithClauses(QString sql, const QString &where, const QString &order)
{
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    return sql;
}

std::optional<database::Query> RunListQuery(const std::shared_ptr<database::Connection> &connection,
                                            const std::function<QString(database::Connection &)> &makeSql,
                                            const QVariantList &values, const QString &action, bool silent)
{
    if (!connection) {
        qlGeneral::ErrorMessage(action, kObjectNotSetError, silent);
        return std::nullopt;
    }
    database::Query rows = connection->query(makeSql(*connection), values);
    if (!rows.isOk()) {
        qlGeneral::ReportProblem(action, rows.error(), silent);
        return std::nullopt;
    }
    return rows;
}

} // namespace newscore
