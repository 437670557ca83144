#pragma once
// Our connection to a database: statements with bound values, transactions
// and savepoints, and the dialect of its engine. Values from outside always
// travel as bound values; schema names come from Identifier constants only.
//
// A connection belongs to the thread that opened it. It never shows anything:
// every call answers success or failure and keeps the last error, and what it
// would trace goes to the tracer its owner gives it.
//
// A connection that was lost (the server restarted, the session was ended)
// opens itself again at its next use, at most once every few seconds: a
// reading outside a transaction is then run once more, while any other
// statement fails with the program's words for it, so that the person saves
// again knowingly. A connection its owner closed stays closed.

#include "DatabaseAddress.h"
#include "ConnectionFailure.h"
#include "Dialect.h"
#include "Identifier.h"
#include "Query.h"
#include "ServerParameters.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QElapsedTimer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QSqlError;
struct pg_conn;

namespace database {

class PostgresStatement;

enum class OpenMode {
    ExistingOnly,           // a SQLite file that is missing is an error
    CreateIfMissing,        // a missing SQLite file is made (its folder must exist), as data
    CreatePrivateIfMissing, // the same for a file holding secrets (config/FileModes.h)
};

// The error number given for a failure the engine numbers by text.
inline constexpr int32_t kDatabaseErrorNumber = -2147467259; // 0x80004005

// How long a SQLite connection waits for another one's write lock.
inline constexpr int kSqliteBusyTimeoutMs = 15000;

// The least time between two attempts to open a lost connection again.
inline constexpr int kReopenIntervalMs = 3000;

// How long a statement waits for a server that says nothing, unless its
// owner sets another wait (setAnswerWaitSeconds).
inline constexpr int kDefaultAnswerWaitSeconds = 60;
inline constexpr int kLeastAnswerWaitSeconds = 2;

class Connection : public std::enable_shared_from_this<Connection> {
public:
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens the database at `address`: the SQLite file <location>/<name>.sqlite
    // when it has no server settings, else the database <name> on the server.
    static std::shared_ptr<Connection> open(const DatabaseAddress &address, OpenMode mode, QString *error);
    static std::shared_ptr<Connection> openFile(const QString &filePath, OpenMode mode, QString *error);
    static std::shared_ptr<Connection> openServer(const ServerParameters &server, const QString &databaseName,
                                                  QString *error);

    // A further connection to the same database, with the same settings,
    // session set-up, lock wait, subject and tracer; null with `error` set
    // when it does not open.
    std::shared_ptr<Connection> openAnother(QString *error) const;

    // What the program's sentences call this database ("news database");
    // "database" unless set.
    void setSubject(const QString &subject) { m_subject = subject; }
    QString subject() const { return m_subject; }
    // Where the connection's own notes go: the engine's text behind a
    // failure told in the program's words, and every attempt to open a lost
    // connection again.
    using Tracer = std::function<void(const QString &)>;
    void setTracer(Tracer tracer) { m_tracer = std::move(tracer); }
    // The tracer of connections that have none of their own, and of opens
    // that fail (set once by the program; none unless set).
    static void setDefaultTracer(Tracer tracer);
    // How long a statement waits for a row or table another session holds
    // before it fails as busy (PostgreSQL's lock_timeout; 0: for ever). Kept
    // through a re-open. False when the server refused the setting.
    bool setLockWaitSeconds(int seconds);
    int lockWaitSeconds() const { return m_lockWaitSeconds; }
    // How long any wait for the server lasts (at least 2 seconds): for a
    // connection (connect_timeout, and TCP's own limits), and for each
    // answer to a statement. A server silent for longer fails the statement
    // (FailureKind::NoAnswer, in the program's words); its session is given
    // up (asked to cancel, closed, so an open transaction is rolled back by
    // the server) and opened again at the next use. Kept through a re-open.
    void setAnswerWaitSeconds(int seconds);
    int answerWaitSeconds() const { return m_answerWaitSeconds; }

    // Opens a lost connection again now, whatever the time since the last
    // attempt; true when it is open and set up. Does nothing to a connection
    // that was never lost.
    bool reopen();
    // How often a lost connection was opened again.
    int reopenCount() const { return m_reopenCount; }
    // Lost, and not opened again yet (the server cannot be reached).
    bool isLost() const { return m_lost; }

    const Dialect &dialect() const { return *m_dialect; }
    Dialect &dialect() { return *m_dialect; }
    Engine engine() const { return m_dialect->engine(); }
    bool isOpen() const;
    // The file of a SQLite database, the database's name on a server.
    QString databaseName() const { return m_databaseName; }
    void close();

    // A schema name quoted for SQL text.
    static QString quote(Identifier name) { return Dialect::quote(name); }

    // Runs a statement; `values` are bound to its "?" marks in order. A
    // statement without values runs as it is (the form DDL needs).
    Query query(const QString &sql, const QVariantList &values = {});
    // The same for a long reading: its rows come as the engine sends them
    // (PostgreSQL's single-row mode, the values bound as parameters),
    // forward only, so the first ones are at hand while the rest still
    // arrive. On PostgreSQL any other statement on the same connection ends
    // such a reading (Query::readFailed tells), so long readings get a
    // connection of their own (openAnother).
    Query stream(const QString &sql, const QVariantList &values = {});
    // The same as query() for a statement run again and again: it is kept
    // prepared (on PostgreSQL on the session, so the server plans it once),
    // and prepared anew only on a connection opened again.
    Query queryKept(const QString &sql, const QVariantList &values = {});
    bool exec(const QString &sql, const QVariantList &values = {}, int *rowsAffected = nullptr);

    // A transaction for writing (on SQLite it takes the write lock at once,
    // waiting for another writer rather than failing half-way).
    bool beginTransaction();
    bool commit();
    bool rollback();
    bool inTransaction() const { return m_inTransaction; }
    bool savepoint(Identifier name);
    bool releaseSavepoint(Identifier name);
    bool rollbackToSavepoint(Identifier name);

    // The last failure: its text ("" after a success; the program's own
    // sentence for a lost connection, a busy database and a full disk), the
    // engine's own code (SQLite's extended result code, PostgreSQL's
    // SQLSTATE) and a number (SQLite's code, or kDatabaseErrorNumber).
    QString lastError() const { return m_lastError; }
    // The engine's own text of the last failure.
    QString lastEngineError() const { return m_lastEngineError; }
    FailureKind lastFailure() const { return m_lastFailure; }
    QString lastErrorCode() const { return m_lastErrorCode; }
    int32_t lastErrorNumber() const;
    // Sets the last error from outside (the dialect's own checks).
    void setLastError(const QString &text, const QString &code = {});

    // Whether the connection has gone, so that only opening it again helps:
    // it is no longer open, its server session has failed or was shut down
    // (PostgreSQL's SQLSTATE class 08 and 57P01 to 57P03, or libpq's
    // connection state), or the file cannot be read or opened any more
    // (SQLite's I/O and cannot-open results). Other failures of the last
    // statement leave the connection usable.
    bool connectionLost() const;

private:
    friend class Query;
    Connection(QString connectionName, std::unique_ptr<Dialect> dialect);
    // A finished statement. PostgreSQL frees a prepared statement with a
    // statement of its own, which a transaction spoilt by a failure would
    // refuse: such statements wait for the transaction (or savepoint) to end.
    void retire(std::unique_ptr<QSqlQuery> statement);
    void freeRetired();
    Query run(const QString &sql, const QVariantList &values, bool forwardOnly, bool kept = false);
    Query attempt(const QString &sql, const QVariantList &values, bool forwardOnly, bool kept);
    Query attemptOnServer(const QString &sql, const QVariantList &values, bool streamed, bool kept);
    // The session's kept statement for `sql`, prepared there by this run
    // when `prepare` comes back true.
    QByteArray keptName(const QString &sql, bool *prepare);
    // A kept statement whose reading is done, ready for its next run unless
    // its session (numbered by m_keptSession) has gone meanwhile.
    void keepPrepared(const QString &sql, quint64 session, std::unique_ptr<QSqlQuery> statement);
    // Every kept statement let go, before the session they belong to goes.
    void forgetKept();
    // Keeps the failure of the last statement: its kind, the engine's text
    // (traced when the person gets the program's sentence instead) and the
    // sentence.
    void noteFailure(const QString &engineText, const QString &code);
    // The last failure is the loss of the connection; `reopened`: it was
    // opened again since.
    void noteLoss(bool reopened);
    Query failed(const QString &text);
    bool sessionBad() const;
    bool reopenIfDue();
    bool applyLockWait();
    void trace(const QString &text) const;
    // A reading that ended in a failure: kept as the last error; its text.
    QString noteReadingFailure(const QSqlError &error);
    QString noteReadingFailure(const QString &engineText, const QString &code);
    // libpq's session under the server driver; null on SQLite or closed.
    pg_conn *serverSession() const;
    // Ends the streamed reading that holds the session, if any, so that
    // another statement can run; it fails with `why` if rows were to come.
    void endStream(const QString &why);
    // A streamed reading has gone.
    void forgetStream(const PostgresStatement *stream);
    // The server said nothing within the answer wait: the session is given
    // up as told at setAnswerWaitSeconds; the last error says it for a
    // reading or a writing, and is returned.
    QString giveUpSession(bool reading);
    // The driver's connect options for the server, with the limits of the
    // answer wait where the settings name none.
    static QString connectOptionsFor(const ServerParameters &server, int answerWaitSeconds);
    static std::shared_ptr<Connection> finishOpen(std::shared_ptr<Connection> connection, QString *error);

    QString m_connectionName;
    QSqlDatabase m_db;
    std::unique_ptr<Dialect> m_dialect;
    QString m_databaseName;
    // The server's settings, kept to open another connection like this one.
    std::optional<ServerParameters> m_server;
    QString m_lastError;
    QString m_lastErrorCode;
    bool m_inTransaction = false;
    std::vector<std::unique_ptr<QSqlQuery>> m_retired;
    // The streamed reading whose rows are still to come on the session
    // (owned by its Query).
    PostgresStatement *m_stream = nullptr;
    // The statements kept prepared on the session, by their text; they go
    // with the session.
    std::map<QString, QByteArray> m_kept;
    quint64 m_keptNumber = 0;
    // The driver's prepared statements kept by their text (SQLite), while no
    // reading holds them.
    std::map<QString, std::unique_ptr<QSqlQuery>> m_keptStatements;
    quint64 m_keptSession = 0;
    QString m_lastEngineError;
    FailureKind m_lastFailure = FailureKind::None;
    QString m_subject = QStringLiteral("database");
    Tracer m_tracer;
    int m_lockWaitSeconds = 0;
    int m_answerWaitSeconds = kDefaultAnswerWaitSeconds;
    // A statement waits for the server: the wait's hook (ServerWait.h) may
    // not start another one on this connection.
    bool m_waiting = false;
    // The connection was lost (not closed by its owner) and is to be opened
    // again at its next use.
    bool m_lost = false;
    bool m_reopening = false;
    // The session of the open transaction has gone: its statements fail
    // until the owner rolls it back.
    bool m_transactionLost = false;
    int m_reopenCount = 0;
    QElapsedTimer m_sinceReopen;

    friend class SqliteDialect;
};

} // namespace database
