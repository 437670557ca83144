// The bulletin members of the news database object: reading, lists, save,
// deletion and title checks.

#include "cNewsDB.h"

#include "newscore/items/cNewsBulletin.h"
#include "newscore/storage/BulletinDeleter.h"
#include "newscore/storage/BulletinReader.h"
#include "newscore/storage/BulletinSaver.h"
#include "newscore/storage/BulletinTitles.h"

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
    return BulletinReader(*this).DisplayRows(SQLWhere, SQLOrder, values);
}

std::optional<database::Query> cNewsDB::GetBulletinDisplayRS(int32_t Reference)
{
    return BulletinReader(*this).DisplayRow(Reference);
}

std::shared_ptr<cNewsBulletin> cNewsDB::GetBulletin(int32_t Reference)
{
    return BulletinReader(*this).Bulletin(Reference);
}

bool cNewsDB::SaveBulletin(const std::shared_ptr<cNewsBulletin> &Bulletin)
{
    return BulletinSaver(*this).Save(Bulletin);
}

bool cNewsDB::DeleteBulletin(int32_t Reference)
{
    return BulletinDeleter(*this).Delete(Reference);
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
