/*
 * Turns each preference or read-story request into one SQL statement on the shared connection.
 * Table and column names are quoted into the text, while users, names and values are bound to its
 * question marks in order. The writes settle duplicates through ON CONFLICT instead of reading
 * first, which needs a unique key over the columns named there. Errors are kept on the connection,
 * so lastError() speaks for whatever last used it.
 */
#include "PreferenceStore.h"

#include "DirectorySchema.h"

#include "database/Connection.h"

namespace directory {

namespace P = schema::UserPreferences;
namespace R = schema::UserReadStories;
using database::Connection;

PreferenceStore::PreferenceStore(std::shared_ptr<database::Connection> connection)
    : m_connection(std::move(connection))
{
}

bool PreferenceStore::load(int32_t user, int32_t application, QList<std::pair<QString, QVariant>> *values)
{
    // Emptied before the query, so a failed load leaves nothing from an earlier one.
    values->clear();
    database::Query q = m_connection->query(
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %5 = ?")
            .arg(Connection::quote(P::Name), Connection::quote(P::Value), Connection::quote(P::Table),
                 Connection::quote(P::UserNumber), Connection::quote(P::Application)),
        {user, application});
    if (!q.isOk())
        return false;
    // The value stays a QVariant, so a stored NULL still differs from empty text.
    while (q.next())
        values->append({q.value(0).toString(), q.value(1)});
    return true;
}

bool PreferenceStore::write(int32_t user, int32_t application, const QString &name, const QVariant &text)
{
    // The user, application and name together identify a row; excluded is the row the insert tried
    // to add, so only the value changes on a conflict.
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, ?, ?) ON CONFLICT (%2, %3, %4) DO UPDATE SET "
                       "%5 = excluded.%5")
            .arg(Connection::quote(P::Table), Connection::quote(P::UserNumber), Connection::quote(P::Application),
                 Connection::quote(P::Name), Connection::quote(P::Value));
    return m_connection->exec(sql, {user, application, name, text});
}

bool PreferenceStore::reset(int32_t user, int32_t applicationMask)
{
    // Applications are matched by shared bits here, where load() wants the exact number: mask 5
    // removes the rows of applications 1 and 4 and keeps those of 2. Mask 0 removes nothing and
    // still succeeds.
    return m_connection->exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND (%3 & ?) <> 0")
                                  .arg(Connection::quote(P::Table), Connection::quote(P::UserNumber),
                                       Connection::quote(P::Application)),
                              {user, applicationMask});
}

bool PreferenceStore::loadReadStories(int32_t user, QSet<int32_t> *references)
{
    references->clear();
    database::Query q = m_connection->query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                .arg(Connection::quote(R::StoryReference),
                                                     Connection::quote(R::Table), Connection::quote(R::UserNumber)),
                                            {user});
    if (!q.isOk())
        return false;
    while (q.next())
        references->insert(q.value(0).toInt());
    return true;
}

bool PreferenceStore::markRead(int32_t user, int32_t reference)
{
    // Marking a story twice keeps the one row and succeeds.
    return m_connection->exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?) ON CONFLICT (%2, %3) DO NOTHING")
                                  .arg(Connection::quote(R::Table), Connection::quote(R::UserNumber),
                                       Connection::quote(R::StoryReference)),
                              {user, reference});
}

bool PreferenceStore::markUnread(int32_t user, int32_t reference)
{
    // A story that was not marked deletes no row, which also counts as success.
    return m_connection->exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                                  .arg(Connection::quote(R::Table), Connection::quote(R::UserNumber),
                                       Connection::quote(R::StoryReference)),
                              {user, reference});
}

QString PreferenceStore::lastError() const
{
    return m_connection->lastError();
}

} // namespace directory
