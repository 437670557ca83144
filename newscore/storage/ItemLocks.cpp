#include "ItemLocks.h"

#include "newscore/database/NewsSchema.h"

#include "database/Connection.h"

namespace newscore::ItemLocks {

namespace B = schema::Bulletins;
using database::Connection;

std::optional<int> SetBulletinLocked(Connection &connection, int32_t bulletinReference, bool locked)
{
    int rows = 0;
    if (!connection.exec(
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                .arg(Connection::quote(B::Table), Connection::quote(B::Locked), Connection::quote(B::Reference)),
            {locked ? 1 : 0, bulletinReference}, &rows))
        return std::nullopt;
    return rows;
}

std::optional<int> TakeBulletinLock(Connection &connection, int32_t bulletinReference)
{
    int rows = 0;
    if (!connection.exec(QStringLiteral("UPDATE %1 SET %2 = 1 WHERE %3 = ? AND %4")
                             .arg(Connection::quote(B::Table), Connection::quote(B::Locked),
                                  Connection::quote(B::Reference), BulletinUnlockedCondition()),
                         {bulletinReference}, &rows))
        return std::nullopt;
    return rows;
}

std::optional<LockState> BulletinLockState(Connection &connection, int32_t bulletinReference)
{
    database::Query row = connection.query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(Connection::quote(B::Locked), Connection::quote(B::Table), Connection::quote(B::Reference)),
        {bulletinReference});
    if (!row.isOk())
        return std::nullopt;
    if (!row.next())
        return LockState::NoSuchItem;
    const QVariant locked = row.value(0);
    return locked.isNull() || locked.toInt() == 0 ? LockState::Clear : LockState::Set;
}

QString BulletinUnlockedCondition()
{
    return QStringLiteral("(%1 IS NULL OR %1 = 0)").arg(Connection::quote(B::Locked));
}

std::optional<bool> KeptByBulletinLock(Connection &connection, int32_t bulletinReference)
{
    const std::optional<LockState> state = BulletinLockState(connection, bulletinReference);
    if (!state)
        return std::nullopt;
    return *state != LockState::NoSuchItem;
}

} // namespace newscore::ItemLocks
