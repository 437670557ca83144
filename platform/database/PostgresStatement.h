#pragma once
// A statement on PostgreSQL run through libpq on the driver's own session,
// its values sent apart from its text as parameters in one exchange with the
// server, its rows read whole or, streamed, as the server sends them
// (single-row mode). Qt's driver streams only a statement that has no
// values, and runs one with values as three exchanges (prepare, execute,
// deallocate), reading its rows whole before the first.
//
// While a streamed reading has rows to come the session can run nothing
// else, so the connection ends it before any other statement (Connection.h).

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

class PostgresStatement {
public:
    ~PostgresStatement();
    PostgresStatement(const PostgresStatement &) = delete;
    PostgresStatement &operator=(const PostgresStatement &) = delete;

    // Sends `sql` with its "?" marks outside quotes as parameters $1..$n and
    // `values` (as stored, Dialect::toDatabase) bound to them, and waits for
    // the first row or the end (`streamed`), or for all its rows. isOk()
    // tells whether it ran. Each wait for the server lasts at most
    // `waitMs`; a server silent for longer fails the statement (timedOut),
    // and the session is then of no more use (Connection.h).
    static std::unique_ptr<PostgresStatement> start(pg_conn *session, const QString &sql, const QVariantList &values,
                                                    bool streamed, int waitMs);
    // The same, read whole, for a statement kept on the session under
    // `name`: prepared there first when `prepare`, so that the server plans
    // it once for all its runs on the session.
    static std::unique_ptr<PostgresStatement> startKept(pg_conn *session, const QByteArray &name, bool prepare,
                                                        const QString &sql, const QVariantList &values, int waitMs);

    bool isOk() const { return m_ok; }
    // Why it failed to run or stopped half-way: the server's text and its
    // SQLSTATE ("" for a failure seen by the client only).
    QString engineError() const { return m_engineError; }
    QString errorCode() const { return m_errorCode; }

    // The next row; false at the end, and when the reading failed half-way
    // (failed() then tells).
    bool next();
    bool failed() const { return m_failed; }
    // The server said nothing within the wait.
    bool timedOut() const { return m_timedOut; }
    // Nothing more is to come from the session.
    bool atEnd() const { return m_finished; }
    // Ended by its connection rather than by the server (endEarly).
    bool endedEarly() const { return m_endedEarly; }

    // A column of the current row: as Qt's driver reads it, except that
    // date columns come as their fields (PostgresDialect::readValue). NULL
    // as a null QVariant of the column's type.
    QVariant value(int column) const;
    const QSqlRecord &record() const { return m_record; }
    // The rows the statement changed or read, as its command tag counts
    // them (-1 before its end).
    int rowsAffected() const { return m_rowsAffected; }

    // Stops the reading: the server is asked to stop sending and what it
    // sent still is dropped, so the session is free again. When rows were
    // still to come the reading has failed with `why`.
    void endEarly(const QString &why);

    // The "?" marks of `sql` outside quotes numbered $1..$n; nothing when
    // they are not `count`, or a quote is left open.
    static std::optional<QByteArray> numberedMarks(const QString &sql, qsizetype count);

private:
    PostgresStatement(pg_conn *session, int waitMs) : m_session(session), m_waitMs(waitMs) {}
    // start() and startKept(): `name` null for a statement of its own.
    static std::unique_ptr<PostgresStatement> send(pg_conn *session, const QString &sql, const QVariantList &values,
                                                   bool streamed, const QByteArray *name, bool prepare, int waitMs);
    // Waits for the session's next result within the wait; false, failed
    // and timed out, when none came.
    bool awaitResult();
    // Takes the server's next result: true when it holds rows, now m_rows.
    bool take();
    void fail(const QString &text, const QString &code);
    // Reads the session's results to the last, dropping them.
    void drain();

    pg_conn *m_session;
    int m_waitMs;
    bool m_timedOut = false;
    // The rows at hand (one when streamed) and the current one among them
    // (-1 before the first).
    pg_result *m_rows = nullptr;
    int m_row = -1;
    int m_rowsAffected = -1;
    QSqlRecord m_record;
    bool m_ok = false;
    bool m_failed = false;
    bool m_finished = false;
    bool m_endedEarly = false;
    QString m_engineError;
    QString m_errorCode;
};

} // namespace database
