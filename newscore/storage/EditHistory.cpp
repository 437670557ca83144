#include "EditHistory.h"

#include "newscore/database/NewsSchema.h"

#include "database/Connection.h"
#include "directory/DirectoryUser.h"

#include "services/Clock.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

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

bool Log(const StorageContext &context, enNewsItemType itemType, int32_t itemReference, double historyDate,
         const QString &loginName, const QString &notes)
{
    qlGeneral::TraceScope scope("cNewsDB", "AddToEditHistory");
    if (!context.connection) {
        scope.exit(QStringLiteral("No NewsADO connection"));
        return false;
    }
    Entry entry;
    entry.itemType = itemType;
    entry.itemReference = itemReference;
    entry.actionUtc = historyDate == 0 ? services::nowUtc() : ql::localOleToDateTime(historyDate).toUTC();
    entry.loginName = loginName;
    if (entry.loginName.isEmpty())
        entry.loginName = context.currentUser ? context.currentUser->Name() : context.windowsUserName;
    entry.computerName = context.computerName;
    entry.notes = notes;
    // The history is a side record: its failure never stops the writer.
    return Add(*context.connection, entry);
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
