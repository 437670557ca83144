#include "ThrowAwayServer.h"

#include "database/Connection.h"
#include "database/Dialect.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testdb {

namespace {

constexpr const char *kUser = "newsroom";

// The account that runs the server when we are root.
const passwd *serverAccount()
{
    return geteuid() == 0 ? getpwnam("postgres") : nullptr;
}

} // namespace

ThrowAwayServer::ThrowAwayServer()
{
    for (const char *candidate : {"/usr/lib/postgresql/15/bin", "/usr/lib/postgresql/16/bin"})
        if (QFileInfo::exists(QDir(QString::fromLatin1(candidate)).filePath(QStringLiteral("pg_ctl"))))
            m_binaries = QString::fromLatin1(candidate);
    m_port = 20000 + int(QRandomGenerator::global()->bounded(20000));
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
    const QString path = QDir(m_binaries).filePath(program);
    if (const passwd *account = serverAccount())
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QString::fromLocal8Bit(account->pw_name), QStringLiteral("--"),
                                  path} +
                          arguments);
    else
        process.start(path, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        if (error)
            *error = program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll()) + process.errorString();
        return false;
    }
    return true;
}

bool ThrowAwayServer::start(QString *error)
{
    if (m_binaries.isEmpty()) {
        *error = QStringLiteral("the PostgreSQL server programs are not installed");
        return false;
    }
    if (geteuid() == 0 && !serverAccount()) {
        *error = QStringLiteral("there is no account \"postgres\" to run the server as");
        return false;
    }
    // Short, so that the socket's path stays within its limit.
    m_folder = QStringLiteral("/tmp/nrpg-%1-%2").arg(getpid()).arg(m_port);
    if (!QDir().mkpath(m_folder)) {
        *error = QStringLiteral("cannot make ") + m_folder;
        return false;
    }
    if (const passwd *account = serverAccount())
        if (chown(m_folder.toLocal8Bit().constData(), account->pw_uid, account->pw_gid) != 0) {
            *error = QStringLiteral("cannot hand ") + m_folder + QStringLiteral(" to the server's account");
            return false;
        }
    chmod(m_folder.toLocal8Bit().constData(), 0755);
    if (!run(QStringLiteral("initdb"),
             {QStringLiteral("-D"), m_folder + QStringLiteral("/data"), QStringLiteral("-A"), QStringLiteral("trust"),
              QStringLiteral("-U"), QString::fromLatin1(kUser), QStringLiteral("-E"), QStringLiteral("UTF8"),
              QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")},
             error))
        return false;
    const QString options = QStringLiteral("-k %1 -p %2 -c listen_addresses= -c fsync=off").arg(m_folder).arg(m_port);
    if (!run(QStringLiteral("pg_ctl"),
             {QStringLiteral("-D"), m_folder + QStringLiteral("/data"), QStringLiteral("-o"), options,
              QStringLiteral("-l"), m_folder + QStringLiteral("/log"), QStringLiteral("-w"), QStringLiteral("start")},
             error))
        return false;
    m_started = true;
    return true;
}

bool ThrowAwayServer::restart(QString *error)
{
    return run(QStringLiteral("pg_ctl"),
               {QStringLiteral("-D"), m_folder + QStringLiteral("/data"), QStringLiteral("-m"), QStringLiteral("fast"),
                QStringLiteral("-l"), m_folder + QStringLiteral("/log"), QStringLiteral("-w"), QStringLiteral("restart")},
               error);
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

QString ThrowAwayServer::connectText() const
{
    return QStringLiteral("host=%1 port=%2 user=%3").arg(m_folder).arg(m_port).arg(QString::fromLatin1(kUser));
}

bool ThrowAwayServer::createDatabase(const QString &name, QString *error)
{
    const auto server = database::ServerParameters::parse(connectText(), error);
    if (!server)
        return false;
    const auto admin = database::Connection::openServer(*server, QStringLiteral("postgres"), error);
    if (!admin)
        return false;
    if (!admin->exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8' "
                                    "TEMPLATE template0")
                         .arg(database::Dialect::quoteName(name)))) {
        *error = admin->lastError();
        return false;
    }
    return true;
}

database::DatabaseAddress ThrowAwayServer::address(const QString &location, const QString &name) const
{
    return {location, connectText(), name};
}

} // namespace testdb
