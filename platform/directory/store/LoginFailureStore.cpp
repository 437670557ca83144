/*
 * Keeps a count of failed logins for each name in the database and works out how long the next try
 * must wait. claimAttempt books a try as a failure before its outcome is known, so tries made at
 * the same moment cannot share one count; reset deletes the row, which is how a good login clears
 * it. The caller supplies the time, in UTC.
 */
#include "LoginFailureStore.h"

#include "DirectorySchema.h"
#include "directory/LoginThrottle.h"

#include "database/Connection.h"
#include "services/Clock.h"

#include <algorithm>

namespace directory {

namespace F = schema::LoginFailures;
using database::Connection;

namespace {

// Reading, writing and deleting must use the same key. The cut makes a long name fit its column,
// so names alike in their first 64 characters share one count.
QString keyOf(const QString &loginName)
{
    return loginName.trimmed().left(schema::kLoginNameSize);
}

} // namespace

LoginFailureStore::LoginFailureStore(std::shared_ptr<database::Connection> connection)
    : m_connection(std::move(connection))
{
}

std::optional<LoginFailureStore::Run> LoginFailureStore::readRun(const QString &key, const QDateTime &nowUtc)
{
    database::Query q = m_connection->query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                                                .arg(Connection::quote(F::Failures), Connection::quote(F::LastFailure),
                                                     Connection::quote(F::Table), Connection::quote(F::LoginName)),
                                            {key});
    if (!q.isOk())
        return std::nullopt;
    Run run;
    // No row means no failures and no wait. A failed read gives nullopt instead, so database
    // trouble is not mistaken for a clean record.
    if (!q.next())
        return q.readFailed() ? std::nullopt : std::optional<Run>(run);
    run.exists = true;
    run.failures = q.value(0).toInt();
    const QDateTime last = m_connection->dialect().readDate(q.value(1));
    const int wait = LoginThrottle::WaitSeconds(run.failures);
    if (wait > 0 && last.isValid()) {
        // A clock set back makes no wait longer than the run's own.
        const qint64 left = std::min<qint64>(qint64(wait) * 1000 - last.msecsTo(nowUtc), qint64(wait) * 1000);
        // Rounded up, so a remainder never shows as 0. With a wait of 10 s and a failure 3.5 s
        // ago, 6500 ms are left and the answer is 7. If the clock now stands 5 s before the
        // failure, 15000 ms is capped to 10000, giving 10.
        run.waitSeconds = left > 0 ? int((left + 999) / 1000) : 0;
    }
    return run;
}

std::optional<LoginFailureStore::Attempt> LoginFailureStore::claimAttempt(const QString &loginName,
                                                                         const QDateTime &nowUtc)
{
    const QString key = keyOf(loginName);
    // Another process's attempt between the reading and the writing makes
    // the writing change nothing: then it is read again.
    for (int round = 0; round < 50; ++round) {
        const std::optional<Run> run = readRun(key, nowUtc);
        if (!run)
            return std::nullopt;
        // A refused try writes nothing, so it neither raises the count nor restarts the wait.
        if (run->waitSeconds > 0)
            return Attempt{false, run->failures, run->waitSeconds};
        int changed = 0;
        // The UPDATE applies only while the count is still the one read. If two processes both
        // read 3, the first writes 4 and the second matches no row, leaving changed at 0. An
        // INSERT that meets a row just added by another process ends the same way.
        const bool written =
            run->exists
                ? m_connection->exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ? AND %2 = ?")
                                         .arg(Connection::quote(F::Table), Connection::quote(F::Failures),
                                              Connection::quote(F::LastFailure), Connection::quote(F::LoginName)),
                                     {run->failures + 1, nowUtc, key, run->failures}, &changed)
                : m_connection->exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, 1, ?) ON CONFLICT (%2) "
                                                    "DO NOTHING")
                                         .arg(Connection::quote(F::Table), Connection::quote(F::LoginName),
                                              Connection::quote(F::Failures), Connection::quote(F::LastFailure)),
                                     {key, nowUtc}, &changed);
        if (!written)
            return std::nullopt;
        if (changed == 1)
            return Attempt{true, run->failures + 1, 0};
    }
    // Held back by others all along: as good as a wait.
    return Attempt{false, 0, 1};
}

// Only looks and claims nothing, so another process may change the answer before a try is made.
std::optional<int> LoginFailureStore::waitSeconds(const QString &loginName, const QDateTime &nowUtc)
{
    const std::optional<Run> run = readRun(keyOf(loginName), nowUtc);
    return run ? std::optional<int>(run->waitSeconds) : std::nullopt;
}

bool LoginFailureStore::reset(const QString &loginName)
{
    // Deleting no row is not an error in SQL, so a name without failures can be reset too.
    return m_connection->exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                  .arg(Connection::quote(F::Table), Connection::quote(F::LoginName)),
                              {keyOf(loginName)});
}

QString LoginFailureStore::lastError() const
{
    return m_connection->lastError();
}

} // namespace directory
