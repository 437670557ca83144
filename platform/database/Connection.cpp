#include "Connection.h"

#include "PostgresDialect.h"
#include "SqliteDialect.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>
#include <sqlite3.h>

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
    db.setConnectOptions(server.connectOptions());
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
    if (!connection->m_db.open()) {
        fail(error, errorText(connection->m_db.lastError()));
        return nullptr;
    }
    if (!connection->m_dialect->setUpSession(*connection)) {
        fail(error, connection->lastError());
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
    freeRetired();
    if (m_db.isOpen())
        m_db.close();
    m_inTransaction = false;
}

void Connection::setLastError(const QString &text, const QString &code)
{
    m_lastError = text;
    m_lastErrorCode = code;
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
    if (!m_db.isOpen())
        return true;
    if (engine() == Engine::PostgreSQL) {
        if (m_lastErrorCode.startsWith(QLatin1String("08")) || m_lastErrorCode == QLatin1String("57P01") ||
            m_lastErrorCode == QLatin1String("57P02") || m_lastErrorCode == QLatin1String("57P03"))
            return true;
        // A session ended by the server often reaches the client with no
        // state at all: libpq then knows the connection is bad.
        const QVariant handle = m_db.driver() ? m_db.driver()->handle() : QVariant();
        if (handle.isValid() && qstrcmp(handle.typeName(), "PGconn*") == 0) {
            PGconn *session = *static_cast<PGconn *const *>(handle.constData());
            return !session || PQstatus(session) == CONNECTION_BAD;
        }
        return false;
    }
    bool numeric = false;
    const int code = m_lastErrorCode.toInt(&numeric);
    if (!numeric)
        return false;
    const int primary = code & 0xFF;
    return primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN;
}

Query Connection::query(const QString &sql, const QVariantList &values)
{
    return run(sql, values, false);
}

Query Connection::stream(const QString &sql, const QVariantList &values)
{
    return run(sql, values, true);
}

Query Connection::run(const QString &sql, const QVariantList &values, bool forwardOnly)
{
    auto statement = std::make_unique<QSqlQuery>(m_db);
    statement->setForwardOnly(forwardOnly);
    bool ok = false;
    if (!m_db.isOpen()) {
        setLastError(QStringLiteral("The database connection is closed"));
        return Query(shared_from_this(), std::move(statement), false, m_lastError);
    }
    if (values.isEmpty()) {
        ok = statement->exec(sql);
    } else if (statement->prepare(sql)) {
        for (const QVariant &value : values)
            statement->addBindValue(m_dialect->toDatabase(value));
        ok = statement->exec();
    }
    if (ok) {
        setLastError({});
    } else {
        const QSqlError sqlError = statement->lastError();
        setLastError(errorText(sqlError), sqlError.nativeErrorCode());
    }
    return Query(shared_from_this(), std::move(statement), ok, m_lastError);
}

QString Connection::noteReadingFailure(const QSqlError &error)
{
    setLastError(errorText(error), error.nativeErrorCode());
    return m_lastError;
}

std::shared_ptr<Connection> Connection::openAnother(QString *error) const
{
    if (m_server)
        return openServer(*m_server, m_databaseName, error);
    return openFile(m_databaseName, OpenMode::ExistingOnly, error);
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
