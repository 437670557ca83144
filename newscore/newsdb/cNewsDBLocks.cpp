// The item lock members of the news database object.

#include "cNewsDB.h"

#include "newscore/EngineError.h"
#include "newscore/storage/ItemLocks.h"

#include "database/Connection.h"
#include "errors/ErrorReporting.h"
#include "trace/Trace.h"

namespace newscore {

namespace {

void trace(const QString &text, qlGeneral::TraceIndent indent = qlGeneral::tiNone)
{
    qlGeneral::WriteTrace(text, qlGeneral::kTraceEntryLevel, indent);
}

void reportLockFailure(int32_t bulletinReference, const QString &error, bool silent)
{
    qlGeneral::ReportProblem(QStringLiteral("Locking Bulletin reference ") + QString::number(bulletinReference), error,
                             silent);
}

} // namespace

bool cNewsDB::SetBulletinLock(int32_t BulletinReference, bool Locked)
{
    trace(QStringLiteral("Start cNewsDB:SetBulletinLocked"), qlGeneral::tiIndent);
    if (!m_connection) {
        trace(QStringLiteral("Exit cNewsDB:SetBulletinLocked - No NewsADO Object"), qlGeneral::tiOutdent);
        return false;
    }
    const std::optional<int> rows = ItemLocks::SetBulletinLocked(*m_connection, BulletinReference, Locked);
    if (!rows) {
        reportLockFailure(BulletinReference, m_connection->lastError(), m_silentMode);
        trace(QStringLiteral("Exit cNewsDB:SetBulletinLocked - Error Locking bulletin"), qlGeneral::tiOutdent);
        return false;
    }
    trace(QStringLiteral("Finish cNewsDB:SetBulletinLocked"), qlGeneral::tiOutdent);
    return *rows != 0;
}

bool cNewsDB::IsNewsItemLocked(enNewsItemType NewsItemType, int32_t ItemReference)
{
    trace(QStringLiteral("Start cNewsDB:IsNewsItemLocked ") + QString::number(NewsItemType) + u',' +
              QString::number(ItemReference),
          qlGeneral::tiIndent);
    if (!m_connection) {
        trace(QStringLiteral("Exit cNewsDB:IsNewsItemLocked - No NewsADO Object"), qlGeneral::tiOutdent);
        return false;
    }
    bool locked = false;
    // Only a bulletin has a lock of its own to look up.
    if (NewsItemType == nitBulletin) {
        trace(QStringLiteral("Bulletin Reference ") + QString::number(ItemReference));
        const std::optional<ItemLocks::LockState> state = ItemLocks::BulletinLockState(*m_connection, ItemReference);
        if (!state) {
            trace(QStringLiteral("Exit cNewsDB:IsNewsItemLocked - Error reading the lock"), qlGeneral::tiOutdent);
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
    trace(QStringLiteral("Finish cNewsDB:IsNewsItemLocked"), qlGeneral::tiOutdent);
    return locked;
}

} // namespace newscore
