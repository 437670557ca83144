// The bulletin members of the news database object: reading, lists, save,
// deletion and title checks.

#include "cNewsDB.h"

#include "newscore/items/cNewsBulletin.h"
#include "newscore/storage/BulletinDeleter.h"
#include "newscore/storage/BulletinReader.h"
#include "newscore/storage/BulletinSaver.h"
#include "newscore/storage/BulletinTitles.h"
#include "newscore/storage/StorageContext.h"

#include "trace/Trace.h"

#include <cmath>
#include <limits>

namespace newscore {

std::shared_ptr<cNewsBulletin> cNewsDB::GetNewBulletin()
{
    return BulletinReader::NewBulletin();
}

std::optional<database::Query> cNewsDB::GetBulletinsDisplayRS(const QString &SQLWhere, const QString &SQLOrder,
                                                              const QVariantList &values)
{
    return BulletinReader(storageContext()).DisplayRows(SQLWhere, SQLOrder, values);
}

std::optional<database::Query> cNewsDB::GetBulletinDisplayRS(int32_t Reference)
{
    return BulletinReader(storageContext()).DisplayRow(Reference);
}

std::shared_ptr<cNewsBulletin> cNewsDB::GetBulletin(int32_t Reference)
{
    return BulletinReader(storageContext()).Bulletin(Reference);
}

bool cNewsDB::SaveBulletin(const std::shared_ptr<cNewsBulletin> &Bulletin)
{
    return saveBulletin(Bulletin, nullptr);
}

bool cNewsDB::SaveBulletinChecked(const std::shared_ptr<cNewsBulletin> &Bulletin, SaveConflict &conflict)
{
    conflict = SaveConflict();
    return saveBulletin(Bulletin, &conflict);
}

bool cNewsDB::saveBulletin(const std::shared_ptr<cNewsBulletin> &Bulletin, SaveConflict *conflict)
{
    qlGeneral::TraceScope scope("cNewsDB", "SaveBulletin");
    if (Bulletin && !mayWrite(Bulletin->Reference() <= 0 ? GuardedWrite::NewBulletin : GuardedWrite::SaveBulletin)) {
        scope.exit(QStringLiteral("No rights"));
        return false;
    }
    bool wasEdited = false;
    BulletinSaver saver(storageContext());
    saver.checkConflicts(conflict);
    if (!saver.Save(Bulletin, &wasEdited, scope))
        return false;
    // The row now holds the bulletin's own lock: one saved locked is this
    // object's to save over again.
    if (Bulletin->Locked())
        m_heldBulletinLocks.insert(Bulletin->Reference());
    else
        m_heldBulletinLocks.remove(Bulletin->Reference());
    qlGeneral::WriteTrace(QStringLiteral("Raising BulletinSaved Event"), -1);
    emit BulletinSaved(Bulletin->Reference(), Bulletin, wasEdited);
    return true;
}

bool cNewsDB::DeleteBulletin(int32_t Reference)
{
    qlGeneral::TraceScope scope(QStringLiteral("cNewsDB:DeleteBulletin"),
                                QStringLiteral("Start cNewsDB:DeleteBulletin ") + QString::number(Reference));
    if (!mayWrite(GuardedWrite::DeleteBulletin)) {
        scope.exit(QStringLiteral("No rights"));
        return false;
    }
    if (!BulletinDeleter(storageContext()).Delete(Reference, scope))
        return false;
    m_heldBulletinLocks.remove(Reference);
    qlGeneral::WriteTrace(QStringLiteral("Raising BulletinDeleted Event"), qlGeneral::kTraceEntryLevel);
    emit ItemDeleted(nitBulletin, Reference);
    return true;
}

bool cNewsDB::BulletinTitleExists(const QString &Title, int32_t &ReturnedBulletinReference)
{
    if (!m_connection)
        return false;
    const std::optional<int32_t> holder = BulletinTitles::Holder(*m_connection, Title);
    if (holder)
        ReturnedBulletinReference = *holder;
    return holder.has_value();
}

bool cNewsDB::BulletinTitleExistsInCategory(const QString &Title, float Category, int32_t &ReturnedBulletinReference)
{
    // Categories are whole numbers: no bulletin is in any other.
    if (!m_connection || Category != std::trunc(Category) || Category < std::numeric_limits<int16_t>::min() ||
        Category > std::numeric_limits<int16_t>::max())
        return false;
    const std::optional<int32_t> holder = BulletinTitles::Holder(*m_connection, Title, int16_t(Category));
    if (holder)
        ReturnedBulletinReference = *holder;
    return holder.has_value();
}

} // namespace newscore
