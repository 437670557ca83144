/*
 * Ties a connection's transaction to a scope. A failed commit leaves m_open set, so the destructor
 * still rolls back; rollback() clears it first, so no second attempt follows.
 */
#include "Transaction.h"

#include "Connection.h"

namespace database {

Transaction::Transaction(Connection &connection)
    : m_connection(connection), m_open(connection.beginTransaction())
{
}

Transaction::~Transaction()
{
    if (m_open)
        m_connection.rollback();
}

bool Transaction::commit()
{
    if (!m_open)
        return false;
    if (!m_connection.commit())
        return false;
    m_open = false;
    return true;
}

bool Transaction::rollback()
{
    if (!m_open)
        return false;
    m_open = false;
    return m_connection.rollback();
}

} // namespace database
