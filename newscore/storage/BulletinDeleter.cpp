#include "BulletinDeleter.h"

#include "EditHistory.h"
#include "ItemLocks.h"
#include "SideRecord.h"

#include "newscore/database/NewsSchema.h"

#include "database/Connection.h"
#include "database/Transaction.h"
#include "services/Interaction.h"

#include "errors/ErrorReporting.h"
#include "trace/Trace.h"

namespace newscore {

namespace {

namespace B = schema::Bulletins;
namespace BI = schema::BulletinItems;
using database::Connection;

bool deleteRows(Connection &connection, database::Identifier table, database::Identifier key, int32_t reference)
{
    return connection.exec(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Connection::quote(table), Connection::quote(key)),
        {reference});
}

// Deletes the bulletin's row unless its lock is set (unless `overLock`), in
// one statement; false when it failed, `locked` when a locked row stays.
bool deleteBulletinRow(Connection &connection, int32_t reference, bool overLock, bool *locked)
{
    if (overLock)
        return deleteRows(connection, B::Table, B::Reference, reference);
    int deleted = 0;
    if (!connection.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3")
                             .arg(Connection::quote(B::Table), Connection::quote(B::Reference),
                                  ItemLocks::BulletinUnlockedCondition()),
                         {reference}, &deleted))
        return false;
    if (deleted != 0)
        return true;
    const std::optional<bool> kept = ItemLocks::KeptByBulletinLock(connection, reference);
    if (!kept)
        return false;
    *locked = *kept;
    return !*locked;
}

} // namespace

bool BulletinDeleter::Delete(int32_t reference, qlGeneral::TraceScope &scope)
{
    const auto exitWith = [&scope](const QString &reason) {
        scope.exit(reason);
        return false;
    };
    const auto info = m_context.databaseInfo;
    const std::shared_ptr<Connection> connection = m_context.connection;
    if (!connection)
        return exitWith(QStringLiteral("No NewsADO Connection"));
    if (!info)
        return exitWith(QStringLiteral("No DBInfo"));
    if (info->DatabaseName().isEmpty())
        return exitWith(QStringLiteral("No DBInfo.DBName"));
    if (reference <= 0)
        return exitWith(QStringLiteral("No Reference"));

    bool deleted = false;
    bool locked = false;
    const bool overLock = m_context.mayOverBulletinLock(reference);
    QString failure;
    {
        database::Transaction transaction(*connection);
        deleted = transaction.isOpen() && deleteBulletinRow(*connection, reference, overLock, &locked) &&
                  deleteRows(*connection, BI::Table, BI::BulletinReference, reference);
        deleted = deleted && WriteSideRecord(*connection, "edit history", [&] {
                      return EditHistory::Log(m_context, nitBulletin, reference, 0, QString(),
                                              EditHistory::kBulletinDeleted);
                  });
        deleted = deleted && transaction.commit();
        if (!deleted) {
            failure = connection->lastError();
            transaction.rollback();
        }
    }
    if (locked) {
        if (!m_context.silentMode)
            services::msgBox(QStringLiteral("This Bulletin is Locked so cannot be deleted"),
                             services::vbOKOnly | services::vbExclamation);
        return exitWith(QStringLiteral("the bulletin is locked"));
    }
    if (!deleted) {
        qlGeneral::ReportProblem(QStringLiteral("Deleting Bulletin Reference ") + QString::number(reference), failure,
                                 m_context.silentMode || m_context.applicationType != natEdit);
        return exitWith(QStringLiteral("failed to delete the bulletin"));
    }
    return true;
}

} // namespace newscore
