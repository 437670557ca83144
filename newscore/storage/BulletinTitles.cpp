#include "BulletinTitles.h"

#include "newscore/database/NewsSchema.h"

#include "database/Connection.h"

namespace newscore::BulletinTitles {

namespace B = schema::Bulletins;
using database::Connection;

std::optional<int32_t> Holder(Connection &connection, const QString &title, std::optional<int16_t> category)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(Connection::quote(B::Reference), Connection::quote(B::Table), Connection::quote(B::Title));
    QVariantList values{title.left(schema::kTextSize)};
    if (category) {
        sql += QStringLiteral(" AND %1 = ?").arg(Connection::quote(B::Category));
        values << int(*category);
    }
    sql += QStringLiteral(" ORDER BY %1").arg(Connection::quote(B::Reference));
    database::Query rows = connection.query(sql, values);
    if (!rows.isOk() || !rows.next())
        return std::nullopt;
    return rows.value(0).toInt();
}

} // namespace newscore::BulletinTitles
