#pragma once
// The transaction of one save: a transaction of its own, or a savepoint
// inside the caller's transaction, so a save can stand alone or be one step
// of a larger one. Rolled back on leaving the scope unless committed.

#include "database/Connection.h"
#include "database/Identifier.h"

namespace newscore {

class SaveScope {
public:
    SaveScope(database::Connection &connection, database::Identifier savepoint)
        : m_connection(connection), m_savepoint(savepoint), m_nested(connection.inTransaction())
    {
        m_open = m_nested ? connection.savepoint(m_savepoint) : connection.beginTransaction();
    }
    ~SaveScope() { rollback(); }
    SaveScope(const SaveScope &) = delete;
    SaveScope &operator=(const SaveScope &) = delete;

    bool isOpen() const { return m_open; }
    // Inside a caller's transaction: the caller reports failures once its
    // own transaction is rolled back.
    bool isNested() const { return m_nested; }
    bool commit()
    {
        if (!m_open)
            return false;
        if (!(m_nested ? m_connection.releaseSavepoint(m_savepoint) : m_connection.commit()))
            return false;
        m_open = false;
        return true;
    }
    void rollback()
    {
        if (!m_open)
            return;
        m_open = false;
        if (m_nested) {
            m_connection.rollbackToSavepoint(m_savepoint);
            m_connection.releaseSavepoint(m_savepoint);
        } else {
            m_connection.rollback();
        }
    }

private:
    database::Connection &m_connection;
    database::Identifier m_savepoint;
    bool m_nested;
    bool m_open = false;
};

} // namespace newscore
