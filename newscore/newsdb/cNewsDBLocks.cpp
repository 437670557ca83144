// The item lock members of the news database object.

#include "cNewsDB.h"

#include "newscore/EngineError.h"
#include "newscore/storage/ItemLocks.h"

#include "database/Connection.h"
#include "errors/ErrorReporting.h"
#include "trace/Trace.h"

namespace newscore {

namespace {

void trace(const QString &text)
{
    qlGeneral::WriteTrace(text, qlGeneral::kTraceEntryLevel);
}

void reportLockFailure(int32_t bulletinReference, const QString &error, bool silent)
{
    qlGeneral::ReportProblem(QStringLiteral("Locking Bulletin reference ") + QString::number(bulletinReference), error,
                             silent);
}

} // namespace

bool cNewsDB::SetBulletinLock(int32_t BulletinReference, bool Locked)
{
    qlGeneral::TraceScope scope("cNewsDB", "SetBulletinLocked");
    if (!m_connection) {
        scope.exit(QStringLiteral("No NewsADO Object"));
        return false;
    }
    if (!mayWrite(GuardedWrite::LockBulletin)) {
        scope.exit(QStringLiteral("No rights"));
        return false;
    }
    // A lock this object took is taken again as it stands; any other is taken
    // only when free, so two workstations never both hold it.
    const bool mine = m_heldBulletinLocks.contains(BulletinReference);
    const std::optional<int> rows = Locked && !mine
                                        ? ItemLocks::TakeBulletinLock(*m_connection, BulletinReference)
                                        : ItemLocks::SetBulletinLocked(*m_connection, BulletinReference, Locked);
    if (!rows) {
        reportLockFailure(BulletinReference, m_connection->lastError(), m_silentMode);
        scope.exit(QStringLiteral("Error Locking bulletin"));
        return false;
    }
    if (!Locked || *rows == 0)
        m_heldBulletinLocks.remove(BulletinReference);
    else
        m_heldBulletinLocks.insert(BulletinReference);
    if (Locked && !mine && *rows == 0)
        scope.exit(QStringLiteral("Locked already, or no such bulletin"));
    return *rows != 0;
}

bool cNewsDB::IsNewsItemLocked(enNewsItemType NewsItemType, int32_t ItemReference)
{
    qlGeneral::TraceScope scope(QStringLiteral("cNewsDB:IsNewsItemLocked"),
                                QStringLiteral("Start cNewsDB:IsNewsItemLocked ") + QString::number(NewsItemType) +
                                    u',' + QString::number(ItemReference));
    if (!m_connection) {
        scope.exit(QStringLiteral("No NewsADO Object"));
        return false;
    }
    bool locked = false;
    // Only a bulletin has a lock of its own to look up.
    if (NewsItemType == nitBulletin) {
        trace(QStringLiteral("Bulletin Reference ") + QString::number(ItemReference));
        const std::optional<ItemLocks::LockState> state = ItemLocks::BulletinLockState(*m_connection, ItemReference);
        if (!state) {
            scope.exit(QStringLiteral("Error reading the lock"));
            throw EngineError(m_connection->lastErrorNumber(), m_connection->lastError());
        }
        if (*state == ItemLocks::LockState::NoSuchItem) {
            trace(QStringLiteral("Bulletin Not Found"));
        } else {
            locked = *state == ItemLocks::LockState::Set;
            trace(QStringLiteral("Bulletin Found: Lock=") +
                  (locked ? QStringLiteral("True") : QStringLiteral("False")));
        }
    }
    return locked;
}

} // namespace newscore
