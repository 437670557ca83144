#include "ListQuery.h"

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

std::optional<database::Query> RunListQuery(database::Connection &connection, const QString &sql,
                                            const QVariantList &values, const QString &action, bool silent)
{
    database::Query rows = connection.query(sql, values);
    if (!rows.isOk()) {
        qlGeneral::ReportProblem(action, rows.error(), silent);
        return std::nullopt;
    }
    return rows;
}

} // namespace newscore
