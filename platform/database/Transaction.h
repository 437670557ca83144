#pragma once
// A write transaction for one scope: begun on construction, rolled back on
// leaving the scope unless committed.

namespace database {

class Connection;

class Transaction {
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // The transaction began; otherwise the connection's lastError() says why.
    bool isOpen() const { return m_open; }
    bool commit();
    bool rollback();

private:
    Connection &m_connection;
    bool m_open = false;
};

} // namespace database
