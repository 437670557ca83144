#include "Connection.h"

#include "PostgresDialect.h"
#include "PostgresStatement.h"
#include "ServerCheck.h"
#include "ServerWait.h"
#include "SqliteDialect.h"

#include "config/FileModes.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>

namespace database {

namespace {

QString uniqueConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("newsroom-database-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

QString errorText(const QSqlError &error)
{
    // The driver's texts come with line ends and runs of blanks.
    const QString database = error.databaseText().simplified();
    const QString driver = error.driverText().simplified();
    if (database.isEmpty())
        return driver;
    if (driver.isEmpty())
        return database;
    return driver + QStringLiteral(": ") + database;
}

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

Connection::Tracer &defaultTracer()
{
    static Connection::Tracer tracer;
    return tracer;
}

// A statement that only reads, so running it once more changes nothing.
bool isReading(const QString &sql)
{
    const QString start = sql.trimmed().left(6).toUpper();
    return start.startsWith(QLatin1String("SELECT")) || start.startsWith(QLatin1String("WITH")) ||
           start.startsWith(QLatin1String("PRAGMA"));
}

// Whether a driver's handle is libpq's session (named by its struct or by
// its typedef, as the Qt build chose).
bool isServerSession(const QVariant &handle)
{
    return handle.isValid() &&
           (qstrcmp(handle.typeName(), "pg_conn*") == 0 || qstrcmp(handle.typeName(), "PGconn*") == 0);
}

} // namespace

Connection::Connection(QString connectionName, std::unique_ptr<Dialect> dialect)
    : m_connectionName(std::move(connectionName)), m_dialect(std::move(dialect))
{
}

Connection::~Connection()
{
    close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

std::shared_ptr<Connection> Connection::open(const DatabaseAddress &address, OpenMode mode, QString *error)
{
    if (!address.isServer()) {
        if (address.location.trimmed().isEmpty() || address.name.trimmed().isEmpty()) {
            fail(error, QStringLiteral("No database folder or name was given"));
            return nullptr;
        }
        return openFile(address.filePath(), mode, error);
    }
    if (address.name.trimmed().isEmpty()) {
        fail(error, QStringLiteral("No database name was given"));
        return nullptr;
    }
    const std::optional<ServerParameters> server = ServerParameters::parse(address.connectText, error);
    if (!server)
        return nullptr;
    return openServer(*server, address.name, error);
}

std::shared_ptr<Connection> Connection::openFile(const QString &filePath, OpenMode mode, QString *error)
{
    const QFileInfo file(filePath);
    if (mode == OpenMode::ExistingOnly && !file.isFile()) {
        fail(error, QStringLiteral("The database file '%1' does not exist").arg(filePath));
        return nullptr;
    }
    if (!file.absoluteDir().exists()) {
        fail(error, QStringLiteral("The database folder '%1' does not exist").arg(file.absolutePath()));
        return nullptr;
    }
    // Made with its mode before SQLite opens it (SQLite takes an empty file
    // for a new database), so it is never readable by others, even at first.
    if (mode != OpenMode::ExistingOnly &&
        !config::CreateFileIfMissing(filePath, mode == OpenMode::CreatePrivateIfMissing ? config::SecretReaders::OwnerOnly
                                                                                         : config::SecretReaders::Group)) {
        fail(error, QStringLiteral("The database file '%1' could not be made").arg(filePath));
        return nullptr;
    }
    std::shared_ptr<Connection> connection(new Connection(uniqueConnectionName(), std::make_unique<SqliteDialect>()));
    connection->m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection->m_connectionName);
    connection->m_db.setDatabaseName(filePath);
    connection->m_databaseName = filePath;
    return finishOpen(std::move(connection), error);
}

std::shared_ptr<Connection> Connection::openServer(const ServerParameters &server, const QString &databaseName,
                                                   QString *error)
{
    std::shared_ptr<Connection> connection(new Connection(uniqueConnectionName(), std::make_unique<PostgresDialect>()));
    QSqlDatabase &db = connection->m_db;
    db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection->m_connectionName);
    // Each value is handed over on its own; the driver quotes it.
    db.setHostName(server.host);
    if (server.port > 0)
        db.setPort(server.port);
    db.setUserName(server.user);
    db.setDatabaseName(databaseName);
    db.setConnectOptions(connectOptionsFor(server, connection->m_answerWaitSeconds));
    connection->m_databaseName = databaseName;
    connection->m_server = server;
    return finishOpen(std::move(connection), error);
}

std::shared_ptr<Connection> Connection::finishOpen(std::shared_ptr<Connection> connection, QString *error)
{
    if (!connection->m_db.isValid()) {
        fail(error, QStringLiteral("The %1 driver of Qt is not installed").arg(engineName(connection->engine())));
        return nullptr;
    }
    // A file that cannot be written (a full disk) fails here, in the
    // engine's words: the person gets the program's, the trace the engine's.
    auto openFailed = [&](const QString &engineText, const QString &code) {
        const FailureKind kind = classifyFailure(connection->engine(), code, false);
        const QString sentence = failureSentence(kind, connection->m_subject, false, true);
        if (sentence.isEmpty())
            return fail(error, engineText);
        if (defaultTracer())
            defaultTracer()(QStringLiteral("Opening %1 failed - %2").arg(connection->m_databaseName, engineText));
        return fail(error, sentence);
    };
    if (!connection->m_db.open()) {
        const QSqlError failure = connection->m_db.lastError();
        openFailed(errorText(failure), failure.nativeErrorCode());
        return nullptr;
    }
    if (!connection->m_dialect->setUpSession(*connection)) {
        openFailed(connection->lastEngineError().isEmpty() ? connection->lastError() : connection->lastEngineError(),
                   connection->lastErrorCode());
        return nullptr;
    }
    connection->m_lastError.clear();
    connection->m_lastErrorCode.clear();
    return connection;
}

bool Connection::isOpen() const
{
    return m_db.isOpen();
}

void Connection::retire(std::unique_ptr<QSqlQuery> statement)
{
    if (m_inTransaction && engine() == Engine::PostgreSQL)
        m_retired.push_back(std::move(statement));
}

void Connection::freeRetired()
{
    m_retired.clear();
}

void Connection::close()
{
    endStream(QStringLiteral("The database connection is closed"));
    freeRetired();
    forgetKept();
    if (m_db.isOpen())
        m_db.close();
    m_inTransaction = false;
    m_transactionLost = false;
    // Closed on purpose: it stays closed.
    m_lost = false;
}

void Connection::setLastError(const QString &text, const QString &code)
{
    m_lastError = text;
    m_lastErrorCode = code;
    m_lastEngineError = text;
    m_lastFailure = text.isEmpty() && code.isEmpty() ? FailureKind::None : FailureKind::Other;
}

void Connection::setDefaultTracer(Tracer tracer)
{
    defaultTracer() = std::move(tracer);
}

void Connection::trace(const QString &text) const
{
    if (m_tracer)
        m_tracer(text);
    else if (defaultTracer())
        defaultTracer()(text);
}

void Connection::noteFailure(const QString &engineText, const QString &code)
{
    m_lastErrorCode = code;
    m_lastEngineError = engineText;
    m_lastFailure = classifyFailure(engine(), code, engine() == Engine::PostgreSQL && sessionBad());
    const QString sentence = failureSentence(m_lastFailure, m_subject, false, false);
    m_lastError = sentence.isEmpty() ? engineText : sentence;
    if (!sentence.isEmpty())
        trace(QStringLiteral("The %1 answered: %2").arg(m_subject, engineText));
}

void Connection::noteLoss(bool reopened)
{
    m_lastFailure = FailureKind::Lost;
    m_lastError = failureSentence(FailureKind::Lost, m_subject, reopened, false);
}

Query Connection::failed(const QString &text)
{
    return Query(shared_from_this(), std::make_unique<QSqlQuery>(m_db), false, text);
}

pg_conn *Connection::serverSession() const
{
    const QVariant handle = m_db.driver() ? m_db.driver()->handle() : QVariant();
    return isServerSession(handle) ? *static_cast<PGconn *const *>(handle.constData()) : nullptr;
}

bool Connection::sessionBad() const
{
    const QVariant handle = m_db.driver() ? m_db.driver()->handle() : QVariant();
    if (!isServerSession(handle))
        return false;
    PGconn *session = *static_cast<PGconn *const *>(handle.constData());
    return !session || PQstatus(session) == CONNECTION_BAD;
}

void Connection::endStream(const QString &why)
{
    if (!m_stream)
        return;
    m_stream->endEarly(why);
    const bool silent = m_stream->timedOut();
    m_stream = nullptr;
    if (silent)
        giveUpSession(true);
}

void Connection::forgetStream(const PostgresStatement *stream)
{
    if (m_stream == stream)
        m_stream = nullptr;
}

bool Connection::setLockWaitSeconds(int seconds)
{
    m_lockWaitSeconds = qMax(0, seconds);
    return applyLockWait();
}

QString Connection::connectOptionsFor(const ServerParameters &server, int answerWaitSeconds)
{
    // TCP's own limits notice a server machine or network that has gone;
    // the wait on the socket (ServerWait.h) one that is there but silent.
    const int seconds = qMax(answerWaitSeconds, kLeastAnswerWaitSeconds);
    const std::pair<QString, QString> limits[] = {
        {QStringLiteral("connect_timeout"), QString::number(seconds)},
        {QStringLiteral("keepalives"), QStringLiteral("1")},
        {QStringLiteral("keepalives_idle"), QString::number(qMax(1, seconds / 2))},
        {QStringLiteral("keepalives_interval"), QStringLiteral("2")},
        {QStringLiteral("keepalives_count"), QStringLiteral("3")},
        {QStringLiteral("tcp_user_timeout"), QString::number(seconds * 1000)},
    };
    QStringList options;
    if (const QString given = server.connectOptions(); !given.isEmpty())
        options << given;
    for (const auto &limit : limits) {
        const QString &key = limit.first;
        const bool named = std::any_of(server.options.cbegin(), server.options.cend(),
                                       [&key](const auto &option) { return option.first == key; });
        if (!named)
            options << key + QLatin1Char('=') + limit.second;
    }
    return options.join(QLatin1Char(' '));
}

void Connection::setAnswerWaitSeconds(int seconds)
{
    m_answerWaitSeconds = qMax(seconds, kLeastAnswerWaitSeconds);
    // For the next open of the session.
    if (m_server)
        m_db.setConnectOptions(connectOptionsFor(*m_server, m_answerWaitSeconds));
}

QString Connection::giveUpSession(bool reading)
{
    // The server may hold a lock for the statement when it comes back: it is
    // asked to stop it, and the closed session rolls back what was open.
    CancelWithoutWaiting(serverSession());
    m_stream = nullptr;
    freeRetired();
    forgetKept();
    m_db.close();
    m_lost = true;
    m_sinceReopen.start();
    if (m_inTransaction)
        m_transactionLost = true;
    m_lastFailure = FailureKind::NoAnswer;
    m_lastErrorCode.clear();
    m_lastEngineError = QStringLiteral("no answer within %1 seconds").arg(m_answerWaitSeconds);
    m_lastError = noAnswerSentence(m_subject, m_answerWaitSeconds, reading);
    trace(QStringLiteral("The %1 did not answer within %2 seconds; its connection is closed and opened again at "
                         "the next use")
              .arg(m_subject)
              .arg(m_answerWaitSeconds));
    return m_lastError;
}

bool Connection::applyLockWait()
{
    if (engine() != Engine::PostgreSQL || !m_db.isOpen())
        return true;
    if (m_lockWaitSeconds <= 0)
        return exec(QStringLiteral("SET lock_timeout = 0"));
    return exec(QStringLiteral("SET lock_timeout = '%1s'").arg(m_lockWaitSeconds));
}

bool Connection::reopenIfDue()
{
    if (m_sinceReopen.isValid() && m_sinceReopen.elapsed() < kReopenIntervalMs)
        return false;
    return reopen();
}

bool Connection::reopen()
{
    if (!m_lost)
        return m_db.isOpen();
    m_sinceReopen.start();
    m_reopening = true;
    endStream(failureSentence(FailureKind::Lost, m_subject, false, false));
    freeRetired();
    forgetKept();
    m_db.close();
    bool ok = false;
    QString why;
    // A file that has gone is not made anew as an empty database.
    if (!m_server && !QFileInfo::exists(m_databaseName)) {
        why = QStringLiteral("the file %1 is missing").arg(m_databaseName);
    } else if (m_server && CheckServer(*m_server, m_databaseName, m_answerWaitSeconds).answer ==
                               ServerAnswer::Unreachable) {
        // The driver's own open would wait on a silent server without
        // letting the program paint; the check waits on the socket.
        why = QStringLiteral("the server did not answer within %1 seconds").arg(m_answerWaitSeconds);
    } else if (!m_db.open()) {
        why = errorText(m_db.lastError());
    } else if (!m_dialect->setUpSession(*this) || !applyLockWait()) {
        why = m_lastEngineError;
        m_db.close();
    } else {
        ok = true;
    }
    m_reopening = false;
    if (!ok) {
        trace(QStringLiteral("The connection to the %1 could not be re-opened yet - %2").arg(m_subject, why));
        return false;
    }
    m_lost = false;
    ++m_reopenCount;
    m_lastError.clear();
    m_lastErrorCode.clear();
    m_lastEngineError.clear();
    m_lastFailure = FailureKind::None;
    trace(QStringLiteral("The connection to the %1 was lost and has been re-opened").arg(m_subject));
    return true;
}

int32_t Connection::lastErrorNumber() const
{
    if (m_lastError.isEmpty() && m_lastErrorCode.isEmpty())
        return 0;
    bool numeric = false;
    const int32_t code = m_lastErrorCode.toInt(&numeric);
    return numeric && code != 0 ? code : kDatabaseErrorNumber;
}

bool Connection::connectionLost() const
{
    if (!m_db.isOpen() || m_transactionLost)
        return true;
    // A session ended by the server often reaches the client with no state
    // at all: libpq then knows the connection is bad.
    return classifyFailure(engine(), m_lastErrorCode, engine() == Engine::PostgreSQL && sessionBad()) ==
           FailureKind::Lost;
}

Query Connection::query(const QString &sql, const QVariantList &values)
{
    return run(sql, values, false);
}

Query Connection::stream(const QString &sql, const QVariantList &values)
{
    return run(sql, values, true);
}

Query Connection::queryKept(const QString &sql, const QVariantList &values)
{
    return run(sql, values, false, true);
}

Query Connection::run(const QString &sql, const QVariantList &values, bool forwardOnly, bool kept)
{
    if (m_waiting && InServerWaitHook()) {
        // Started from the wait's hook (a window's event) while this
        // connection waits for the server.
        setLastError(failureSentence(FailureKind::Busy, m_subject, false, false));
        m_lastFailure = FailureKind::Busy;
        return failed(m_lastError);
    }
    struct Waiting {
        bool &flag;
        bool before;
        ~Waiting() { flag = before; }
    } waiting{m_waiting, m_waiting};
    m_waiting = true;
    if (m_transactionLost) {
        noteLoss(!m_lost);
        return failed(m_lastError);
    }
    if (m_lost && !m_reopening)
        reopenIfDue();
    const bool wasOpen = m_db.isOpen();
    Query first = attempt(sql, values, forwardOnly, kept);
    // A server that did not answer is not asked again at once.
    if (!first.isOk() && m_lastFailure == FailureKind::NoAnswer)
        return first;
    // A failure on a connection its owner closed, or one that leaves the
    // connection usable, is the statement's own.
    if (first.isOk() || m_reopening || (!wasOpen && !m_lost) || !connectionLost())
        return first;
    m_lost = true;
    const bool reading = !m_inTransaction && isReading(sql);
    // The transaction went with its session: nothing more of it may run on
    // the new one, not even its rollback.
    if (m_inTransaction)
        m_transactionLost = true;
    const bool reopened = reopenIfDue();
    if (reopened && reading) {
        Query again = attempt(sql, values, forwardOnly, kept);
        if (again.isOk() || !connectionLost())
            return again;
        m_lost = true;
        noteLoss(false);
        return failed(m_lastError);
    }
    noteLoss(reopened);
    return failed(m_lastError);
}

Query Connection::attempt(const QString &sql, const QVariantList &values, bool forwardOnly, bool kept)
{
    if (!m_db.isOpen()) {
        setLastError(QStringLiteral("The database connection is closed"));
        return failed(m_lastError);
    }
    if (engine() == Engine::PostgreSQL) {
        // The session runs one statement at a time.
        endStream(QStringLiteral("The reading was ended by another statement on its connection"));
        // Every statement goes to libpq itself, which waits on the socket
        // with a limit (Qt's driver waits for ever, and runs a statement
        // with values as three exchanges with the server).
        return attemptOnServer(sql, values, forwardOnly, kept);
    }
    std::unique_ptr<QSqlQuery> statement;
    if (kept) {
        if (const auto found = m_keptStatements.find(sql); found != m_keptStatements.end()) {
            statement = std::move(found->second);
            m_keptStatements.erase(found);
        }
    }
    const bool prepared = statement != nullptr;
    if (!statement) {
        statement = std::make_unique<QSqlQuery>(m_db);
        statement->setForwardOnly(forwardOnly);
    }
    bool ok = false;
    if (values.isEmpty() && !kept) {
        ok = statement->exec(sql);
    } else if (prepared || statement->prepare(sql)) {
        for (int i = 0; i < values.size(); ++i)
            statement->bindValue(i, m_dialect->toDatabase(values[i]));
        ok = statement->exec();
    }
    if (ok) {
        setLastError({});
    } else {
        const QSqlError sqlError = statement->lastError();
        noteFailure(errorText(sqlError), sqlError.nativeErrorCode());
    }
    Query result(shared_from_this(), std::move(statement), ok, m_lastError);
    // Only a statement that ran is kept for the next run.
    if (kept && ok) {
        result.m_keptSql = sql;
        result.m_keptSession = m_keptSession;
    }
    return result;
}

void Connection::keepPrepared(const QString &sql, quint64 session, std::unique_ptr<QSqlQuery> statement)
{
    if (session != m_keptSession || !m_db.isOpen())
        return;
    // Finished, it holds no reading of the database open.
    statement->finish();
    m_keptStatements[sql] = std::move(statement);
}

void Connection::forgetKept()
{
    m_kept.clear();
    m_keptStatements.clear();
    ++m_keptSession;
}

QByteArray Connection::keptName(const QString &sql, bool *prepare)
{
    const auto found = m_kept.find(sql);
    *prepare = found == m_kept.end();
    if (!*prepare)
        return found->second;
    // Never a name used before on the session: one that failed may be there.
    const QByteArray name = "kept_" + QByteArray::number(++m_keptNumber);
    m_kept.emplace(sql, name);
    return name;
}

Query Connection::attemptOnServer(const QString &sql, const QVariantList &values, bool streamed, bool kept)
{
    QVariantList stored;
    stored.reserve(values.size());
    for (const QVariant &value : values)
        stored << m_dialect->toDatabase(value);
    std::unique_ptr<PostgresStatement> statement;
    const int waitMs = m_answerWaitSeconds * 1000;
    if (kept) {
        bool prepare = false;
        const QByteArray name = keptName(sql, &prepare);
        statement = PostgresStatement::startKept(serverSession(), name, prepare, sql, stored, waitMs);
        // Not prepared after all (a failed preparation, or a session that
        // lost it): prepared again at the next run.
        if (!statement->isOk() && (prepare || statement->errorCode() == QLatin1String("26000")))
            m_kept.erase(sql);
    } else {
        statement = PostgresStatement::start(serverSession(), sql, stored, streamed, waitMs);
    }
    if (statement->timedOut()) {
        giveUpSession(isReading(sql));
        return Query(shared_from_this(), std::move(statement), false, m_lastError);
    }
    const bool ok = statement->isOk();
    if (ok)
        setLastError({});
    else
        noteFailure(statement->engineError(), statement->errorCode());
    if (ok && !statement->atEnd())
        m_stream = statement.get();
    return Query(shared_from_this(), std::move(statement), ok, m_lastError);
}

QString Connection::noteReadingFailure(const QSqlError &error)
{
    return noteReadingFailure(errorText(error), error.nativeErrorCode());
}

QString Connection::noteReadingFailure(const QString &engineText, const QString &code)
{
    noteFailure(engineText, code);
    if (m_lastFailure == FailureKind::Lost) {
        // Rows cut off half-way are not read again: the reader is told, and
        // the next statement opens the connection again.
        m_lost = true;
        if (m_inTransaction)
            m_transactionLost = true;
        noteLoss(false);
    }
    return m_lastError;
}

std::shared_ptr<Connection> Connection::openAnother(QString *error) const
{
    std::shared_ptr<Connection> another =
        m_server ? openServer(*m_server, m_databaseName, error) : openFile(m_databaseName, OpenMode::ExistingOnly, error);
    if (!another)
        return nullptr;
    another->m_subject = m_subject;
    another->m_tracer = m_tracer;
    another->setAnswerWaitSeconds(m_answerWaitSeconds);
    if (!another->setLockWaitSeconds(m_lockWaitSeconds)) {
        fail(error, another->lastError());
        return nullptr;
    }
    return another;
}

bool Connection::exec(const QString &sql, const QVariantList &values, int *rowsAffected)
{
    Query q = query(sql, values);
    if (rowsAffected)
        *rowsAffected = q.isOk() ? q.rowsAffected() : 0;
    return q.isOk();
}

bool Connection::beginTransaction()
{
    if (m_inTransaction) {
        setLastError(QStringLiteral("A transaction is already open on this connection"));
        return false;
    }
    m_inTransaction = exec(m_dialect->beginStatement());
    return m_inTransaction;
}

bool Connection::commit()
{
    if (m_transactionLost) {
        noteLoss(!m_lost);
        return false;
    }
    if (!m_inTransaction) {
        setLastError(QStringLiteral("No transaction is open on this connection"));
        return false;
    }
    if (!exec(QStringLiteral("COMMIT"))) {
        // A commit that fails leaves the transaction to be rolled back.
        return false;
    }
    m_inTransaction = false;
    freeRetired();
    return true;
}

bool Connection::rollback()
{
    if (m_transactionLost) {
        // Its session, and the transaction with it, have gone already.
        m_transactionLost = false;
        m_inTransaction = false;
        freeRetired();
        return true;
    }
    if (!m_inTransaction) {
        setLastError(QStringLiteral("No transaction is open on this connection"));
        return false;
    }
    const bool ok = exec(QStringLiteral("ROLLBACK"));
    m_inTransaction = false;
    freeRetired();
    return ok;
}

bool Connection::savepoint(Identifier name)
{
    return exec(QStringLiteral("SAVEPOINT ") + quote(name));
}

bool Connection::releaseSavepoint(Identifier name)
{
    return exec(QStringLiteral("RELEASE SAVEPOINT ") + quote(name));
}

bool Connection::rollbackToSavepoint(Identifier name)
{
    if (!exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + quote(name)))
        return false;
    freeRetired();
    return true;
}

} // namespace database
