#include "audiostore/CartClaims.h"

#include "audiostore/CartNumber.h"
#include "audiostore/StoreSchema.h"
#include "audiostore/StoreTemporaries.h"

#include "database/Connection.h"
#include "database/Transaction.h"
#include "services/Clock.h"

#include <QHash>
#include <QSet>
#include <QTimeZone>

#include <optional>

namespace audiostore {

namespace {

namespace C = schema::Carts;
namespace K = schema::CartClaims;
using database::Connection;

QString quoted(database::Identifier name)
{
    return Connection::quote(name);
}

struct Holder {
    QString owner;
    QString workstation;
    int64_t process = 0;
    QDateTime seenUtc;
};

QDateTime utcValue(const database::Query &query, int column)
{
    QDateTime value = query.dateValue(column);
    if (value.isValid())
        value.setTimeZone(QTimeZone::utc());
    return value;
}

} // namespace

CartClaims::CartClaims(std::shared_ptr<database::Connection> connection, Claimant me)
    : m_connection(std::move(connection))
    , m_me(std::move(me))
{
}

bool CartClaims::fail()
{
    m_lastError = m_connection->lastError();
    return false;
}

bool CartClaims::isLive(const QString &owner, const QString &workstation, int64_t process, const QDateTime &seenUtc,
                        const QDateTime &nowUtc) const
{
    if (owner == m_me.owner)
        return true;
    // A process of this machine can be asked; another machine's only by
    // how long it has been silent.
    if (workstation == ThisWorkstation())
        return ProcessIsAlive(process);
    return seenUtc.isValid() && seenUtc.secsTo(nowUtc) <= kClaimLifetimeSeconds;
}

bool CartClaims::insertMine(const QString &cart, const QDateTime &nowUtc, bool *inserted)
{
    int rows = 0;
    if (!m_connection->exec(QStringLiteral("INSERT INTO %1 (%2,%3,%4,%5,%6,%7) VALUES (?,?,?,?,?,?) ON CONFLICT DO NOTHING")
                                .arg(quoted(K::Table), quoted(K::Cart), quoted(K::Owner), quoted(K::Workstation),
                                     quoted(K::Process), quoted(K::ClaimedUtc), quoted(K::SeenUtc)),
                            {cart, m_me.owner, m_me.workstation, qint64(m_me.process), nowUtc, nowUtc}, &rows))
        return fail();
    *inserted = rows > 0;
    return true;
}

bool CartClaims::nextEmpty(int64_t from, int64_t to, int width, bool take, QString *cart)
{
    cart->clear();
    if (from > to)
        return true;
    const QString first = NormaliseCartNumber(QString::number(from), width);
    const QString last = NormaliseCartNumber(QString::number(to), width);
    const QDateTime now = services::nowUtc().toUTC();
    // A look reads without holding anything.
    std::optional<database::Transaction> transaction;
    if (take) {
        transaction.emplace(*m_connection);
        if (!transaction->isOpen())
            return fail();
    }

    // The claims are read before the rows: a holder that fills its cart
    // swaps its claim for the row in one transaction, so read in this order
    // no filled cart looks free on the server, whose statements each see
    // what was committed when they began.
    QHash<int64_t, Holder> claimed;
    database::Query claims = m_connection->query(
        QStringLiteral("SELECT %1,%2,%3,%4,%5 FROM %6 WHERE %1>=? AND %1<=?")
            .arg(quoted(K::Cart), quoted(K::Owner), quoted(K::Workstation), quoted(K::Process), quoted(K::SeenUtc),
                 quoted(K::Table)),
        {first, last});
    if (!claims.isOk())
        return fail();
    while (claims.next()) {
        const QString stored = claims.value(0).toString();
        if (CartNumberIsWhole(stored))
            claimed.insert(stored.toLongLong(), {claims.value(1).toString(), claims.value(2).toString(),
                                                 claims.value(3).toLongLong(), utcValue(claims, 4)});
    }

    QSet<int64_t> taken;
    database::Query rows = m_connection->query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %1>=? AND %1<=?").arg(quoted(C::Cart), quoted(C::Table)), {first, last});
    if (!rows.isOk())
        return fail();
    while (rows.next()) {
        const QString stored = rows.value(0).toString();
        if (CartNumberIsWhole(stored))
            taken.insert(stored.toLongLong());
    }
    for (int64_t candidate = from; candidate <= to; ++candidate) {
        if (taken.contains(candidate))
            continue;
        const QString number = NormaliseCartNumber(QString::number(candidate), width);
        if (const auto holder = claimed.constFind(candidate); holder != claimed.constEnd()) {
            if (isLive(holder->owner, holder->workstation, holder->process, holder->seenUtc, now))
                continue;
            if (take && !m_connection->exec(QStringLiteral("DELETE FROM %1 WHERE %2=? AND %3=?")
                                        .arg(quoted(K::Table), quoted(K::Cart), quoted(K::Owner)),
                                    {number, holder->owner}))
                return fail();
        }
        // Another workstation's claim that came meanwhile stands (on the
        // server, whose transactions do not wait for each other here).
        if (!take) {
            *cart = number;
            return true;
        }
        bool inserted = false;
        if (!insertMine(number, now, &inserted))
            return false;
        if (!inserted)
            continue;
        // A row committed since the rows were read makes the cart no
        // longer empty.
        database::Query filled = m_connection->query(
            QStringLiteral("SELECT 1 FROM %1 WHERE %2=?").arg(quoted(C::Table), quoted(C::Cart)), {number});
        if (!filled.isOk())
            return fail();
        if (filled.next()) {
            if (!release(number))
                return false;
            continue;
        }
        *cart = number;
        break;
    }
    if (!cart->isEmpty() &&
        !m_connection->exec(QStringLiteral("UPDATE %1 SET %2=? WHERE %3=?").arg(quoted(K::Table), quoted(K::SeenUtc), quoted(K::Owner)),
                            {now, m_me.owner}))
        return fail();
    if (!transaction->commit()) {
        cart->clear();
        return fail();
    }
    return true;
}

CartClaims::Outcome CartClaims::claim(const QString &cart)
{
    const QDateTime now = services::nowUtc().toUTC();
    database::Transaction transaction(*m_connection);
    if (!transaction.isOpen()) {
        fail();
        return Outcome::Failed;
    }
    database::Query row = m_connection->query(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2=?").arg(quoted(C::Table), quoted(C::Cart)), {cart});
    if (!row.isOk()) {
        fail();
        return Outcome::Failed;
    }
    if (row.next())
        return Outcome::Taken;
    database::Query holder = m_connection->query(QStringLiteral("SELECT %1,%2,%3,%4 FROM %5 WHERE %6=?")
                                                     .arg(quoted(K::Owner), quoted(K::Workstation), quoted(K::Process),
                                                          quoted(K::SeenUtc), quoted(K::Table), quoted(K::Cart)),
                                                 {cart});
    if (!holder.isOk()) {
        fail();
        return Outcome::Failed;
    }
    if (holder.next()) {
        const QString owner = holder.value(0).toString();
        if (owner != m_me.owner &&
            isLive(owner, holder.value(1).toString(), holder.value(2).toLongLong(), utcValue(holder, 3), now))
            return Outcome::Taken;
        if (!m_connection->exec(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(quoted(K::Table), quoted(K::Cart)), {cart})) {
            fail();
            return Outcome::Failed;
        }
    }
    bool inserted = false;
    if (!insertMine(cart, now, &inserted))
        return Outcome::Failed;
    if (!transaction.commit()) {
        fail();
        return Outcome::Failed;
    }
    return inserted ? Outcome::Claimed : Outcome::Taken;
}

bool CartClaims::release(const QString &cart)
{
    return m_connection->exec(QStringLiteral("DELETE FROM %1 WHERE %2=? AND %3=?")
                                  .arg(quoted(K::Table), quoted(K::Cart), quoted(K::Owner)),
                              {cart, m_me.owner}) ||
           fail();
}

bool CartClaims::releaseAll()
{
    return m_connection->exec(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(quoted(K::Table), quoted(K::Owner)),
                              {m_me.owner}) ||
           fail();
}

bool CartClaims::keep()
{
    return m_connection->exec(
               QStringLiteral("UPDATE %1 SET %2=? WHERE %3=?").arg(quoted(K::Table), quoted(K::SeenUtc), quoted(K::Owner)),
               {services::nowUtc().toUTC(), m_me.owner}) ||
           fail();
}

bool CartClaims::purgeLapsed()
{
    const QDateTime now = services::nowUtc().toUTC();
    database::Query claims = m_connection->query(QStringLiteral("SELECT %1,%2,%3,%4,%5 FROM %6")
                                                     .arg(quoted(K::Cart), quoted(K::Owner), quoted(K::Workstation),
                                                          quoted(K::Process), quoted(K::SeenUtc), quoted(K::Table)));
    if (!claims.isOk())
        return fail();
    QList<QPair<QString, QString>> lapsed;
    while (claims.next()) {
        if (!isLive(claims.value(1).toString(), claims.value(2).toString(), claims.value(3).toLongLong(),
                    utcValue(claims, 4), now))
            lapsed.append({claims.value(0).toString(), claims.value(1).toString()});
    }
    for (const auto &[cart, owner] : std::as_const(lapsed)) {
        if (!m_connection->exec(QStringLiteral("DELETE FROM %1 WHERE %2=? AND %3=?")
                                    .arg(quoted(K::Table), quoted(K::Cart), quoted(K::Owner)),
                                {cart, owner}))
            return fail();
    }
    return true;
}

bool CartClaims::heldByMe(const QString &cart, bool *held)
{
    database::Query query = m_connection->query(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2=? AND %3=?").arg(quoted(K::Table), quoted(K::Cart), quoted(K::Owner)),
        {cart, m_me.owner});
    if (!query.isOk())
        return fail();
    *held = query.next();
    return true;
}

bool CartClaims::dropMine(const QString &cart)
{
    return release(cart);
}

} // namespace audiostore
