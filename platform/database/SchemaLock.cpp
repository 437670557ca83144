/*
 * Takes and gives back the dialect's schema lock, at most once each per holding, with the
 * destructor releasing what is still held.
 */
#include "SchemaLock.h"

#include "Connection.h"

namespace database {

SchemaLock::SchemaLock(Connection &connection)
    : m_connection(connection)
{
}

SchemaLock::~SchemaLock()
{
    release();
}

bool SchemaLock::acquire(int timeoutSeconds)
{
    if (m_held)
        return true;
    m_held = m_connection.dialect().lockSchema(m_connection, timeoutSeconds);
    return m_held;
}

bool SchemaLock::release()
{
    if (!m_held)
        return true;
    // Cleared first, so a failed unlock is not tried again by the destructor.
    m_held = false;
    return m_connection.dialect().unlockSchema(m_connection);
}

} // namespace database
