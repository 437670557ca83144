#include "StoryRedating.h"

#include "database/Connection.h"
#include "database/Transaction.h"
#include "newscore/database/NewsSchema.h"

#include <QList>
#include <QPair>

namespace desk {

namespace S = newscore::schema::Stories;
using database::Connection;

std::optional<int64_t> RedateStories(Connection &connection, const QDateTime &nowUtc)
{
    QList<QPair<int32_t, QDateTime>> rows;
    {
        auto query = connection.query(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %4 DESC")
                                          .arg(Connection::quote(S::Reference), Connection::quote(S::Created),
                                               Connection::quote(S::Table), Connection::quote(S::LastModified)));
        if (!query.isOk())
            return std::nullopt;
        while (query.next())
            rows.append({query.value(0).toInt(), query.dateValue(1)});
        if (!query.isOk())
            return std::nullopt;
    }
    if (rows.isEmpty() || !rows.first().second.isValid())
        return 0;
    const int64_t days = rows.first().second.toUTC().date().daysTo(nowUtc.toUTC().date());
    if (days == 0)
        return 0;
    database::Transaction transaction(connection);
    if (!transaction.isOpen())
        return std::nullopt;
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                            .arg(Connection::quote(S::Table), Connection::quote(S::Created), Connection::quote(S::Reference));
    for (const auto &[reference, created] : rows) {
        if (!created.isValid())
            continue; // a story without a creation date keeps none
        if (!connection.exec(sql, {created.toUTC().addDays(days), reference}))
            return std::nullopt;
    }
    if (!transaction.commit())
        return std::nullopt;
    return days;
}

} // namespace desk
