#include "Query.h"

#include "Connection.h"

#include <QSqlError>
#include <QSqlQuery>

namespace database {

Query::Query(std::shared_ptr<Connection> connection, std::unique_ptr<QSqlQuery> query, bool ok, QString error)
    : m_connection(std::move(connection)), m_query(std::move(query)), m_ok(ok), m_error(std::move(error))
{
}

Query::Query(Query &&) noexcept = default;

Query &Query::operator=(Query &&other) noexcept
{
    if (this != &other) {
        release();
        m_connection = std::move(other.m_connection);
        m_query = std::move(other.m_query);
        m_ok = other.m_ok;
        m_readFailed = other.m_readFailed;
        m_error = std::move(other.m_error);
    }
    return *this;
}

Query::~Query()
{
    release();
}

void Query::release()
{
    // The statement goes before the connection it belongs to.
    if (m_connection && m_query)
        m_connection->retire(std::move(m_query));
    m_query.reset();
}

bool Query::next()
{
    if (!m_ok || m_readFailed)
        return false;
    if (m_query->next())
        return true;
    const QSqlError failure = m_query->lastError();
    if (failure.isValid()) {
        m_readFailed = true;
        m_error = m_connection->noteReadingFailure(failure);
    }
    return false;
}

QVariant Query::value(int column) const
{
    return m_ok ? m_connection->dialect().readValue(*m_query, column) : QVariant();
}

QVariant Query::value(const QString &column) const
{
    return m_ok ? value(m_query->record().indexOf(column)) : QVariant();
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
    return m_ok ? m_query->record() : QSqlRecord();
}

int Query::rowsAffected() const
{
    return m_ok ? m_query->numRowsAffected() : -1;
}

} // namespace database
