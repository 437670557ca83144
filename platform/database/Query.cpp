/*
 * Gives one way to read the rows of a statement already run, whether a QSqlQuery or a
 * PostgresStatement holds it. Reading depends first on m_ok, then on whether m_server is set. A
 * failure half-way goes through the connection, which supplies the error text, and ends the
 * reading for good. The shared connection is held until release() has handed the statement back to
 * it, on destruction or before another Query is moved in.
 */
#include "Query.h"

#include "Connection.h"
#include "PostgresStatement.h"

#include <QSqlError>
#include <QSqlQuery>

namespace database {

Query::Query(std::shared_ptr<Connection> connection, std::unique_ptr<QSqlQuery> query, bool ok, QString error)
    : m_connection(std::move(connection)), m_query(std::move(query)), m_ok(ok), m_error(std::move(error))
{
}

Query::Query(std::shared_ptr<Connection> connection, std::unique_ptr<PostgresStatement> statement, bool ok,
             QString error)
    : m_connection(std::move(connection)), m_server(std::move(statement)), m_ok(ok), m_error(std::move(error))
{
}

Query::Query(Query &&) noexcept = default;

Query &Query::operator=(Query &&other) noexcept
{
    if (this != &other) {
        // The old statement goes back before m_connection is overwritten, since release() needs
        // that connection and this may be the last pointer to it. The emptied `other` holds
        // neither connection nor statement, so its own release() does nothing.
        release();
        m_connection = std::move(other.m_connection);
        m_query = std::move(other.m_query);
        m_server = std::move(other.m_server);
        m_ok = other.m_ok;
        m_readFailed = other.m_readFailed;
        m_error = std::move(other.m_error);
        m_keptSql = std::move(other.m_keptSql);
        m_keptSession = other.m_keptSession;
    }
    return *this;
}

Query::~Query()
{
    release();
}

void Query::release()
{
    // The statement goes before the connection it belongs to: back to it
    // when kept prepared, otherwise retired.
    if (m_connection && m_query) {
        if (!m_keptSql.isEmpty())
            m_connection->keepPrepared(m_keptSql, m_keptSession, std::move(m_query));
        else
            m_connection->retire(std::move(m_query));
    }
    m_query.reset();
    // The connection is given the pointer while the statement still exists; only then is it
    // destroyed.
    if (m_connection && m_server)
        m_connection->forgetStream(m_server.get());
    m_server.reset();
}

bool Query::next()
{
    // A failed reading stays failed: further calls return false and leave m_error as it was first
    // set.
    if (!m_ok || m_readFailed)
        return false;
    if (m_server) {
        if (m_server->next())
            return true;
        // Asked before failed(), so that a time-out gives up the session instead of being noted as
        // an ordinary reading failure.
        if (m_server->timedOut()) {
            m_readFailed = true;
            m_error = m_connection->giveUpSession(true);
            return false;
        }
        if (m_server->failed()) {
            m_readFailed = true;
            // Ended by another statement: the connection's own last error
            // is that statement's.
            m_error = m_server->endedEarly()
                          ? m_server->engineError()
                          : m_connection->noteReadingFailure(m_server->engineError(), m_server->errorCode());
        }
        return false;
    }
    if (m_query->next())
        return true;
    // QSqlQuery::next() returns false both at the end and on an error; only a valid lastError()
    // tells the two apart.
    const QSqlError failure = m_query->lastError();
    if (failure.isValid()) {
        m_readFailed = true;
        m_error = m_connection->noteReadingFailure(failure);
    }
    return false;
}

QVariant Query::value(int column) const
{
    if (!m_ok)
        return {};
    return m_server ? m_server->value(column) : m_connection->dialect().readValue(*m_query, column);
}

QVariant Query::value(const QString &column) const
{
    return m_ok ? value(record().indexOf(column)) : QVariant();
}

QDateTime Query::dateValue(int column) const
{
    return m_connection->dialect().readDate(value(column));
}

QDateTime Query::dateValue(const QString &column) const
{
    return m_connection->dialect().readDate(value(column));
}

QSqlRecord Query::record() const
{
    if (!m_ok)
        return {};
    return m_server ? m_server->record() : m_query->record();
}

int Query::rowsAffected() const
{
    // -1 is also what QSqlQuery gives when the number cannot be determined, so 0 still means a
    // statement that ran and changed nothing.
    if (!m_ok)
        return -1;
    return m_server ? m_server->rowsAffected() : m_query->numRowsAffected();
}

} // namespace database
