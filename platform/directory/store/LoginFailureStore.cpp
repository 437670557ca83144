#include "LoginFailureStore.h"

#include "DirectorySchema.h"

#include "database/Connection.h"
#include "services/Clock.h"

namespace directory {

namespace F = schema::LoginFailures;
using database::Connection;

namespace {

QString keyOf(const QString &loginName)
{
    return loginName.trimmed().left(schema::kLoginNameSize);
}

} // namespace

LoginFailureStore::LoginFailureStore(std::shared_ptr<database::Connection> connection)
    : m_connection(std::move(connection))
{
}

std::optional<int> LoginFailureStore::failures(const QString &loginName)
{
    database::Query q = m_connection->query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                .arg(Connection::quote(F::Failures), Connection::quote(F::Table),
                                                     Connection::quote(F::LoginName)),
                                            {keyOf(loginName)});
    if (!q.isOk())
        return std::nullopt;
    if (q.next())
        return q.value(0).toInt();
    if (q.readFailed())
        return std::nullopt;
    return 0;
}

std::optional<int> LoginFailureStore::recordFailure(const QString &loginName)
{
    database::Query q = m_connection->query(
        QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, 1, ?) ON CONFLICT (%2) DO UPDATE SET %3 = %1.%3 + 1, "
                       "%4 = excluded.%4 RETURNING %3")
            .arg(Connection::quote(F::Table), Connection::quote(F::LoginName), Connection::quote(F::Failures),
                 Connection::quote(F::LastFailure)),
        {keyOf(loginName), services::nowUtc()});
    if (!q.isOk() || !q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

bool LoginFailureStore::reset(const QString &loginName)
{
    return m_connection->exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                  .arg(Connection::quote(F::Table), Connection::quote(F::LoginName)),
                              {keyOf(loginName)});
}

QString LoginFailureStore::lastError() const
{
    return m_connection->lastError();
}

} // namespace directory
