#include "ThrowAwayServer.h"

#include "database/Connection.h"
#include "database/Dialect.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testdb {

namespace {

constexpr const char *kUser = "newsroom";

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// The account that runs the server when we are root.
const passwd *serverAccount()
{
    return geteuid() == 0 ? getpwnam("postgres") : nullptr;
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

} // namespace

ThrowAwayServer::ThrowAwayServer()
{
    for (const char *candidate : {"/usr/lib/postgresql/15/bin", "/usr/lib/postgresql/16/bin"})
        if (QFileInfo::exists(QDir(QString::fromLatin1(candidate)).filePath(QStringLiteral("pg_ctl"))))
            m_binaries = QString::fromLatin1(candidate);
    m_port = freePort();
}

ThrowAwayServer::~ThrowAwayServer()
{
    QString ignored;
    if (m_started)
        run(QStringLiteral("pg_ctl"),
            {QStringLiteral("-D"), m_folder + QStringLiteral("/data"), QStringLiteral("-m"), QStringLiteral("immediate"),
             QStringLiteral("-w"), QStringLiteral("stop")},
            &ignored);
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
}

bool ThrowAwayServer::run(const QString &program, const QStringList &arguments, QString *error, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The server's folder, so a folder the account may not enter never matters.
    if (!m_folder.isEmpty())
        process.setWorkingDirectory(m_folder);
    const QString path = QDir(m_binaries).filePath(program);
    if (!m_localePath.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LOCPATH"), m_localePath);
        process.setProcessEnvironment(environment);
    }
    if (const passwd *account = serverAccount())
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QString::fromLocal8Bit(account->pw_name), QStringLiteral("--"),
                                  path} +
                          arguments);
    else
        process.start(path, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return fail(error, program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll()) +
                               process.errorString());
    return true;
}

bool ThrowAwayServer::start(QString *error)
{
    if (m_binaries.isEmpty())
        return fail(error, QStringLiteral("the PostgreSQL server programs are not installed"));
    if (geteuid() == 0 && !serverAccount())
        return fail(error, QStringLiteral("there is no account \"postgres\" to run the server as"));
    if (m_port == 0)
        return fail(error, QStringLiteral("no free port for the server"));
    // Short, so that the socket's path stays within its limit.
    m_folder = QStringLiteral("/tmp/nrpg-%1-%2").arg(getpid()).arg(m_port);
    if (!QDir().mkpath(m_folder))
        return fail(error, QStringLiteral("cannot make ") + m_folder);
    if (const passwd *account = serverAccount())
        if (chown(m_folder.toLocal8Bit().constData(), account->pw_uid, account->pw_gid) != 0)
            return fail(error, QStringLiteral("cannot hand ") + m_folder + QStringLiteral(" to the server's account"));
    chmod(m_folder.toLocal8Bit().constData(), 0755);
    if (!run(QStringLiteral("initdb"),
             {QStringLiteral("-D"), m_folder + QStringLiteral("/data"), QStringLiteral("--auth-local=trust"),
              QStringLiteral("--auth-host=scram-sha-256"), QStringLiteral("-U"), QString::fromLatin1(kUser),
              QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"),
              QStringLiteral("--no-sync")},
             error))
        return false;
    if (!prepareMessageLocale(error))
        return false;
    QString options = QStringLiteral("-k %1 -p %2 -c listen_addresses=127.0.0.1 -c fsync=off "
                                     "-c full_page_writes=off -c synchronous_commit=off")
                          .arg(m_folder)
                          .arg(m_port);
    if (!m_messageLocale.isEmpty())
        options += QStringLiteral(" -c lc_messages=") + m_messageLocale;
    if (!run(QStringLiteral("pg_ctl"),
             {QStringLiteral("-D"), m_folder + QStringLiteral("/data"), QStringLiteral("-o"), options,
              QStringLiteral("-l"), m_folder + QStringLiteral("/log"), QStringLiteral("-w"), QStringLiteral("start")},
             error))
        return false;
    m_started = true;
    return true;
}

bool ThrowAwayServer::prepareMessageLocale(QString *error)
{
    if (m_messageLocale.isEmpty())
        return true;
    // "de_DE.UTF-8" is listed by the system as "de_DE.utf8".
    QProcess list;
    list.start(QStringLiteral("locale"), {QStringLiteral("-a")});
    list.waitForFinished(10000);
    const QString wanted = m_messageLocale.toLower().remove(QLatin1Char('-'));
    for (const QString &known : QString::fromLocal8Bit(list.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (known.trimmed().toLower().remove(QLatin1Char('-')) == wanted)
            return true;
    const QString folder = m_folder + QStringLiteral("/locales");
    QDir().mkpath(folder);
    QProcess make;
    make.setProcessChannelMode(QProcess::MergedChannels);
    make.start(QStringLiteral("localedef"), {QStringLiteral("-i"), m_messageLocale.section(QLatin1Char('.'), 0, 0),
                                             QStringLiteral("-f"), m_messageLocale.section(QLatin1Char('.'), 1),
                                             folder + QLatin1Char('/') + m_messageLocale});
    // localedef warns about some definitions and still makes the locale.
    if (!make.waitForFinished(120000) ||
        !QFileInfo::exists(folder + QLatin1Char('/') + m_messageLocale + QStringLiteral("/LC_MESSAGES")))
        return fail(error, QStringLiteral("the locale %1 could not be made: %2")
                               .arg(m_messageLocale, QString::fromLocal8Bit(make.readAll()) + make.errorString()));
    if (const passwd *account = serverAccount()) {
        QProcess hand;
        hand.start(QStringLiteral("chown"), {QStringLiteral("-R"),
                                             QStringLiteral("%1:%2").arg(account->pw_uid).arg(account->pw_gid), folder});
        hand.waitForFinished(10000);
    }
    m_localePath = folder + QStringLiteral(":/usr/lib/locale");
    return true;
}

bool ThrowAwayServer::restart(QString *error)
{
    if (!run(QStringLiteral("pg_ctl"),
             {QStringLiteral("-D"), m_folder + QStringLiteral("/data"), QStringLiteral("-m"), QStringLiteral("fast"),
              QStringLiteral("-l"), m_folder + QStringLiteral("/log"), QStringLiteral("-w"), QStringLiteral("restart")},
             error))
        return false;
    m_started = true;
    return true;
}

bool ThrowAwayServer::stop(QString *error)
{
    if (!run(QStringLiteral("pg_ctl"),
             {QStringLiteral("-D"), m_folder + QStringLiteral("/data"), QStringLiteral("-m"), QStringLiteral("fast"),
              QStringLiteral("-w"), QStringLiteral("stop")},
             error))
        return false;
    m_started = false;
    return true;
}

qint64 ThrowAwayServer::processId() const
{
    QFile file(m_folder + QStringLiteral("/data/postmaster.pid"));
    if (!m_started || !file.open(QIODevice::ReadOnly))
        return 0;
    return file.readLine().trimmed().toLongLong();
}

QString ThrowAwayServer::connectText() const
{
    return QStringLiteral("host=%1 port=%2 user=%3").arg(m_folder).arg(m_port).arg(QString::fromLatin1(kUser));
}

QString ThrowAwayServer::tcpConnectText(const QString &user) const
{
    return QStringLiteral("host=%1 port=%2 user=%3").arg(host()).arg(m_port).arg(user);
}

std::shared_ptr<database::Connection> ThrowAwayServer::superuser(const QString &database, QString *error) const
{
    const auto server = database::ServerParameters::parse(connectText(), error);
    if (!server)
        return nullptr;
    return database::Connection::openServer(*server, database, error);
}

bool ThrowAwayServer::createDatabase(const QString &name, QString *error)
{
    const auto admin = superuser(QStringLiteral("postgres"), error);
    if (!admin)
        return false;
    if (!admin->exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8' "
                                    "TEMPLATE template0")
                         .arg(database::Dialect::quoteName(name))))
        return fail(error, admin->lastError());
    return true;
}

database::DatabaseAddress ThrowAwayServer::address(const QString &location, const QString &name) const
{
    return {location, connectText(), name};
}

bool ThrowAwayServer::addRole(const QString &name, const QString &password, bool mayCreateDatabases, QString *error)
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
        fail(error, failure);
        return nullptr;
    }
    return server.get();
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
