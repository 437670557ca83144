#pragma once
// The lock under which one connection at a time changes a database's schema,
// so two workstations upgrading one database at once do not trip over each
// other: the second waits, then finds the work done. PostgreSQL takes an
// advisory lock of the session; SQLite an immediate (write) transaction,
// committed when the lock is released.
//
// Nothing may wait on the person while the lock is held: callers release it
// before they report what went wrong.

namespace database {

class Connection;

class SchemaLock {
public:
    static constexpr int kDefaultTimeoutSeconds = 60;

    explicit SchemaLock(Connection &connection);
    ~SchemaLock();
    SchemaLock(const SchemaLock &) = delete;
    SchemaLock &operator=(const SchemaLock &) = delete;

    // Waits for the lock; false (the connection's lastError() saying why)
    // when it did not come within the time.
    bool acquire(int timeoutSeconds = kDefaultTimeoutSeconds);
    bool release();
    bool isHeld() const { return m_held; }

private:
    Connection &m_connection;
    bool m_held = false;
};

} // namespace database
