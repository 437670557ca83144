#include "BulletinDeleter.h"

#include "EditHistory.h"
#include "SideRecord.h"

#include "newscore/database/NewsSchema.h"
#include "newscore/newsdb/cNewsDB.h"

#include "database/Connection.h"
#include "database/Transaction.h"

#include "errors/ErrorReporting.h"
#include "trace/Trace.h"

namespace newscore {

namespace {

namespace B = schema::Bulletins;
namespace BI = schema::BulletinItems;
using database::Connection;

void trace(const QString &text, int32_t indent = qlGeneral::tiNone)
{
    qlGeneral::WriteTrace(text, qlGeneral::kTraceEntryLevel, indent);
}

bool exitWith(const QString &reason)
{
    trace(QStringLiteral("Exit cNewsDB:DeleteBulletin - ") + reason, qlGeneral::tiOutdent);
    return false;
}

bool deleteRows(Connection &connection, database::Identifier table, database::Identifier key, int32_t reference)
{
    return connection.exec(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Connection::quote(table), Connection::quote(key)),
        {reference});
}

} // namespace

bool BulletinDeleter::Delete(int32_t reference)
{
    trace(QStringLiteral("Start cNewsDB:DeleteBulletin ") + QString::number(reference), qlGeneral::tiIndent);
    const auto info = m_newsDB.DatabaseInfo();
    const std::shared_ptr<Connection> connection = m_newsDB.ADOConnection();
    if (!connection)
        return exitWith(QStringLiteral("No NewsADO Connection"));
    if (!info)
        return exitWith(QStringLiteral("No DBInfo"));
    if (info->DatabaseName().isEmpty())
        return exitWith(QStringLiteral("No DBInfo.DBName"));
    if (reference <= 0)
        return exitWith(QStringLiteral("No Reference"));

    bool deleted = false;
    QString failure;
    {
        database::Transaction transaction(*connection);
        deleted = transaction.isOpen() && deleteRows(*connection, BI::Table, BI::BulletinReference, reference) &&
                  deleteRows(*connection, B::Table, B::Reference, reference);
        deleted =
            deleted && WriteSideRecord(*connection, "edit history", [&] {
                return m_newsDB.AddToEditHistory(nitBulletin, reference, 0, QString(), EditHistory::kBulletinDeleted);
            });
        deleted = deleted && transaction.commit();
        if (!deleted)
            failure = connection->lastError();
    }
    if (!deleted) {
        qlGeneral::ReportProblem(QStringLiteral("Deleting Bulletin Reference ") + QString::number(reference), failure,
                                 m_newsDB.SilentMode() || m_newsDB.ApplicationType() != natEdit);
        return exitWith(QStringLiteral("failed to delete the bulletin"));
    }
    trace(QStringLiteral("Raising BulletinDeleted Event"));
    emit m_newsDB.ItemDeleted(nitBulletin, reference);
    trace(QStringLiteral("Finish cNewsDB:DeleteBulletin"), qlGeneral::tiOutdent);
    return true;
}

} // namespace newscore
