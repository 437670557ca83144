#include "ThrowAwayServer.h"

#include "database/Dialect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testdb {

namespace {

const QString kBin = QStringLiteral("/usr/lib/postgresql/15/bin/");
const QString kSuperuser = QStringLiteral("station_admin");
// The unprivileged account the server runs as when the tests run as root.
constexpr char kServerAccount[] = "postgres";
constexpr int kProcessWaitMs = 60000;

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

bool asRoot()
{
    return ::geteuid() == 0;
}

// A port nothing listens on now: the system's choice for a bound socket.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// Gives the folder to the server's account (root only).
bool handOver(const QString &folder)
{
    const passwd *account = ::getpwnam(kServerAccount);
    return account && ::chown(QFile::encodeName(folder).constData(), account->pw_uid, account->pw_gid) == 0;
}

} // namespace

ThrowAwayServer::~ThrowAwayServer()
{
    if (m_running)
        run(kBin + QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_data, QStringLiteral("-m"),
                                              QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
            nullptr);
}

bool ThrowAwayServer::run(const QString &program, const QStringList &arguments, QString *error) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (asRoot()) {
        process.setProgram(QStringLiteral("runuser"));
        process.setArguments(QStringList{QStringLiteral("-u"), QString::fromLatin1(kServerAccount), QStringLiteral("--"),
                                         program} +
                             arguments);
    } else {
        process.setProgram(program);
        process.setArguments(arguments);
    }
    // The server's folder, so a relative path of the account's never matters.
    process.setWorkingDirectory(m_folder.path());
    process.start();
    if (!process.waitForFinished(kProcessWaitMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return fail(error, QStringLiteral("%1 failed: %2").arg(QFileInfo(program).fileName(),
                                                               QString::fromLocal8Bit(process.readAll())));
    return true;
}

bool ThrowAwayServer::start(QString *error)
{
    if (!m_folder.isValid())
        return fail(error, QStringLiteral("no folder for the server"));
    if (!QFileInfo(kBin + QStringLiteral("initdb")).isExecutable())
        return fail(error, QStringLiteral("PostgreSQL 15's server programs are not installed"));
    const QString root = m_folder.path();
    m_data = root + QStringLiteral("/data");
    m_socket = root + QStringLiteral("/socket");
    if (!QDir().mkpath(m_socket))
        return fail(error, QStringLiteral("the socket folder could not be made"));
    if (asRoot()) {
        // The account must reach its folders; nobody else may write them.
        ::chmod(QFile::encodeName(root).constData(), 0755);
        if (!handOver(root) || !handOver(m_socket))
            return fail(error, QStringLiteral("the folder could not be given to the account 'postgres'"));
    }
    if (!run(kBin + QStringLiteral("initdb"),
             {QStringLiteral("-D"), m_data, QStringLiteral("-U"), kSuperuser, QStringLiteral("--auth-local=trust"),
              QStringLiteral("--auth-host=scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
              QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")},
             error))
        return false;
    m_port = freePort();
    if (m_port == 0)
        return fail(error, QStringLiteral("no free port"));
    const QString options = QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2 -c fsync=off "
                                           "-c full_page_writes=off -c synchronous_commit=off")
                                .arg(m_port)
                                .arg(m_socket);
    if (!run(kBin + QStringLiteral("pg_ctl"),
             {QStringLiteral("-D"), m_data, QStringLiteral("-l"), root + QStringLiteral("/server.log"),
              QStringLiteral("-o"), options, QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
              QStringLiteral("start")},
             error))
        return false;
    m_running = true;
    return true;
}

QString ThrowAwayServer::connectText(const QString &user) const
{
    return QStringLiteral("host=%1 port=%2 user=%3").arg(host()).arg(m_port).arg(user);
}

QString ThrowAwayServer::superuserConnectText() const
{
    return QStringLiteral("host=%1 port=%2 user=%3").arg(m_socket).arg(m_port).arg(kSuperuser);
}

ThrowAwayServer *ProgramServer(QString *error)
{
    static std::unique_ptr<ThrowAwayServer> server;
    static QString failure;
    if (!server) {
        server = std::make_unique<ThrowAwayServer>();
        if (!server->start(&failure))
            failure = QStringLiteral("The test program's PostgreSQL server did not start: ") + failure;
    }
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return nullptr;
    }
    return server.get();
}

std::shared_ptr<database::Connection> ThrowAwayServer::superuser(const QString &database, QString *error) const
{
    database::ServerParameters server;
    server.host = m_socket;
    server.port = m_port;
    server.user = kSuperuser;
    return database::Connection::openServer(server, database, error);
}

bool ThrowAwayServer::addRole(const QString &name, const QString &password, bool mayCreateDatabases,
                              QString *error) const
{
    const auto admin = superuser(QStringLiteral("postgres"), error);
    if (!admin)
        return false;
    // A role's password cannot be a bound value; the tests' own, quoted.
    QString literal = password;
    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
    if (!admin->exec(QStringLiteral("CREATE ROLE %1 LOGIN %2 PASSWORD '%3'")
                         .arg(database::Dialect::quoteName(name),
                              mayCreateDatabases ? QStringLiteral("CREATEDB") : QStringLiteral("NOCREATEDB"), literal)))
        return fail(error, admin->lastError());
    return true;
}

bool ThrowAwayServer::createDatabaseFor(const QString &name, const QString &owner, QString *error) const
{
    const auto admin = superuser(QStringLiteral("postgres"), error);
    if (!admin)
        return false;
    if (!admin->exec(QStringLiteral("CREATE DATABASE %1 OWNER %2 ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' "
                                    "LC_CTYPE 'C.UTF-8' TEMPLATE template0")
                         .arg(database::Dialect::quoteName(name), database::Dialect::quoteName(owner))))
        return fail(error, admin->lastError());
    return true;
}

bool ThrowAwayServer::hasDatabase(const QString &name) const
{
    QString error;
    const auto admin = superuser(QStringLiteral("postgres"), &error);
    if (!admin)
        return false;
    database::Query row = admin->query(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name});
    return row.next();
}

bool ThrowAwayServer::dropDatabase(const QString &name, QString *error) const
{
    const auto admin = superuser(QStringLiteral("postgres"), error);
    if (!admin)
        return false;
    if (!admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database::Dialect::quoteName(name))))
        return fail(error, admin->lastError());
    return true;
}

bool ThrowAwayServer::dropEveryDatabase(QString *error) const
{
    const auto admin = superuser(QStringLiteral("postgres"), error);
    if (!admin)
        return false;
    database::Query rows = admin->query(
        QStringLiteral("SELECT datname FROM pg_database WHERE datname NOT IN ('postgres', 'template0', 'template1')"));
    QStringList names;
    while (rows.next())
        names << rows.value(0).toString();
    for (const QString &name : std::as_const(names))
        if (!dropDatabase(name, error))
            return false;
    return true;
}

WorkstationHome::WorkstationHome(const QString &passwordFileLine) : m_saved(qgetenv("HOME"))
{
    qputenv("HOME", QFile::encodeName(m_dir.path()));
    setPasswordFileLine(passwordFileLine);
}

WorkstationHome::~WorkstationHome()
{
    if (m_saved.isNull())
        qunsetenv("HOME");
    else
        qputenv("HOME", m_saved);
}

void WorkstationHome::setPasswordFileLine(const QString &line) const
{
    const QString path = m_dir.path() + QStringLiteral("/.pgpass");
    QFile::remove(path);
    if (line.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        file.write(line.toUtf8() + '\n');
    }
}

} // namespace testdb
