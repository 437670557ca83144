#include "EditHistory.h"

#include "newscore/database/NewsSchema.h"

#include "database/Connection.h"

namespace newscore::EditHistory {

namespace E = schema::EditHistory;
using database::Connection;

bool Add(Connection &connection, const Entry &entry)
{
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7) VALUES (?, ?, ?, ?, ?, ?)")
            .arg(Connection::quote(E::Table), Connection::quote(E::ItemType), Connection::quote(E::ItemReference),
                 Connection::quote(E::ActionDate), Connection::quote(E::LoginName), Connection::quote(E::ComputerName),
                 Connection::quote(E::Notes));
    int rows = 0;
    return connection.exec(sql,
                           {entry.itemType, entry.itemReference, entry.actionUtc.toUTC(), entry.loginName,
                            entry.computerName, entry.notes},
                           &rows) &&
           rows > 0;
}

std::optional<database::Query> Rows(Connection &connection, int32_t itemType, int32_t itemReference,
                                    const QString &loginName, const QString &computerName)
{
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 > 0")
                      .arg(Connection::quote(E::Table), Connection::quote(E::Reference));
    QVariantList values;
    auto narrow = [&](database::Identifier column, const QVariant &value) {
        sql += QStringLiteral(" AND %1 = ?").arg(Connection::quote(column));
        values << value;
    };
    if (itemType != 0)
        narrow(E::ItemType, itemType);
    if (itemReference != 0)
        narrow(E::ItemReference, itemReference);
    if (!loginName.isEmpty())
        narrow(E::LoginName, loginName);
    if (!computerName.isEmpty())
        narrow(E::ComputerName, computerName);
    sql += QStringLiteral(" ORDER BY %1 ASC").arg(Connection::quote(E::Reference));
    database::Query rows = connection.query(sql, values);
    if (!rows.isOk())
        return std::nullopt;
    return rows;
}

} // namespace newscore::EditHistory
