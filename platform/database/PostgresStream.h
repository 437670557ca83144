#pragma once
// A reading on PostgreSQL whose rows come as the server sends them: libpq's
// single-row mode on the driver's own session, the statement's values sent
// apart from its text as parameters. (Qt's driver streams only a statement
// that has no values, and reads a prepared one whole before its first row.)
//
// While it has rows to come the session can run nothing else, so the
// connection ends it before any other statement (Connection.h).

#include <QByteArray>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>

struct pg_conn;
struct pg_result;

namespace database {

class PostgresStream {
public:
    ~PostgresStream();
    PostgresStream(const PostgresStream &) = delete;
    PostgresStream &operator=(const PostgresStream &) = delete;

    // Sends `sql` with its "?" marks outside quotes as parameters $1..$n and
    // `values` (as stored, Dialect::toDatabase) bound to them, and waits for
    // the first row or the end. isOk() tells whether it ran.
    static std::unique_ptr<PostgresStream> start(pg_conn *session, const QString &sql, const QVariantList &values);

    bool isOk() const { return m_ok; }
    // Why it failed to run or stopped half-way: the server's text and its
    // SQLSTATE ("" for a failure seen by the client only).
    QString engineError() const { return m_engineError; }
    QString errorCode() const { return m_errorCode; }

    // The next row; false at the end, and when the reading failed half-way
    // (failed() then tells).
    bool next();
    bool failed() const { return m_failed; }
    // Nothing more is to come from the session.
    bool atEnd() const { return m_finished; }
    // Ended by its connection rather than by the server (endEarly).
    bool endedEarly() const { return m_endedEarly; }

    // A column of the current row: as Qt's driver reads it, except that
    // date columns come as their fields (PostgresDialect::readValue). NULL
    // as a null QVariant of the column's type.
    QVariant value(int column) const;
    const QSqlRecord &record() const { return m_record; }

    // Stops the reading: the server is asked to stop sending and what it
    // sent still is dropped, so the session is free again. When rows were
    // still to come the reading has failed with `why`.
    void endEarly(const QString &why);

    // The "?" marks of `sql` outside quotes numbered $1..$n; nothing when
    // they are not `count`, or a quote is left open.
    static std::optional<QByteArray> numberedMarks(const QString &sql, qsizetype count);

private:
    explicit PostgresStream(pg_conn *session) : m_session(session) {}
    // Takes the server's next result: true for a row, now m_row.
    bool take();
    void fail(const QString &text, const QString &code);
    // Reads the session's results to the last, dropping them.
    void drain();

    pg_conn *m_session;
    pg_result *m_row = nullptr;
    // The first row, read by start and not given yet.
    pg_result *m_ahead = nullptr;
    QSqlRecord m_record;
    bool m_ok = false;
    bool m_failed = false;
    bool m_finished = false;
    bool m_endedEarly = false;
    QString m_engineError;
    QString m_errorCode;
};

} // namespace database
