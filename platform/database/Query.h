#pragma once
// One statement run on a connection with its bound values, and its rows.
// A Query keeps its connection alive; it reads its rows forward.

#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <memory>

class QSqlQuery;

namespace database {

class Connection;
class PostgresStatement;

class Query {
public:
    Query(Query &&) noexcept;
    Query &operator=(Query &&) noexcept;
    ~Query();

    // The statement ran; otherwise error() says why.
    bool isOk() const { return m_ok; }
    QString error() const { return m_error; }

    // The next row; false at the end of the rows, and also when the reading
    // ended in a failure (the connection lost, or on PostgreSQL another
    // statement on the connection of a stream): readFailed() then tells,
    // and error() says why.
    bool next();
    bool readFailed() const { return m_readFailed; }
    // A column of the current row; a date column as its stored fields
    // (Dialect.h), NULL as a null QVariant.
    QVariant value(int column) const;
    QVariant value(const QString &column) const;
    // A date column's stored fields (see Dialect.h); invalid for NULL.
    QDateTime dateValue(int column) const;
    QDateTime dateValue(const QString &column) const;
    QSqlRecord record() const;
    int rowsAffected() const;

private:
    friend class Connection;
    Query(std::shared_ptr<Connection> connection, std::unique_ptr<QSqlQuery> query, bool ok, QString error);
    Query(std::shared_ptr<Connection> connection, std::unique_ptr<PostgresStatement> statement, bool ok, QString error);
    void release();

    std::shared_ptr<Connection> m_connection;
    // One of the two: the driver's statement, or one run through libpq on
    // PostgreSQL.
    std::unique_ptr<QSqlQuery> m_query;
    std::unique_ptr<PostgresStatement> m_server;
    bool m_ok = false;
    bool m_readFailed = false;
    QString m_error;
    // A statement kept prepared by its connection (Connection::queryKept),
    // given back to it by its text when this reading is done.
    QString m_keptSql;
    quint64 m_keptSession = 0;
};

} // namespace database
