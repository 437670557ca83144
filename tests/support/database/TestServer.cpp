#include "TestServer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QStringList>

#include <link.h>
#include <unistd.h>

namespace testdb {

namespace {

using database::Connection;
using database::Dialect;
using database::Query;

// Serialises template building between the test programs that run at once.
constexpr qint64 kHarnessLockKey = 0x4e72546573744462; // "NrTestDb"

const QString kTestPrefix = QStringLiteral("nrtest_");
const QString kTemplatePrefix = QStringLiteral("nrtpl_");
const QString kUtf8Database =
    QStringLiteral(" ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8' TEMPLATE template0");

QString shortHash(const QByteArray &data, int length)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex().left(length));
}

QString programFolder()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
}

int collectLibrary(dl_phdr_info *info, size_t, void *data)
{
    if (info->dlpi_name && *info->dlpi_name)
        static_cast<QStringList *>(data)->append(QString::fromLocal8Bit(info->dlpi_name));
    return 0;
}

// Tells one build of the test program and the libraries it loaded from its
// own folder from another, so a template outlives no change of the code
// that made it.
QString buildFingerprint()
{
    static const QString fingerprint = [] {
        QStringList files;
        dl_iterate_phdr(collectLibrary, &files);
        files.append(QCoreApplication::applicationFilePath());
        QStringList ours;
        for (const QString &file : files)
            if (QFileInfo(file).absolutePath() == programFolder())
                ours << file;
        ours.sort();
        QByteArray stamp;
        for (const QString &file : ours) {
            const QFileInfo info(file);
            stamp += file.toUtf8() + ' ' + QByteArray::number(info.size()) + ' ' +
                     QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + '\n';
        }
        return shortHash(stamp, 12);
    }();
    return fingerprint;
}

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

std::optional<TestServer> TestServer::fromEnvironment(QString *error)
{
    const QString text = qEnvironmentVariable(kVariable).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QString parseError;
    const std::optional<database::ServerParameters> server = database::ServerParameters::parse(text, &parseError);
    if (!server) {
        fail(error, QStringLiteral("%1 is not a usable connection text: %2").arg(QLatin1String(kVariable), parseError));
        return std::nullopt;
    }
    TestServer result;
    result.m_server = *server;
    result.m_adminDatabase = server->databaseName.isEmpty() ? QStringLiteral("postgres") : server->databaseName;
    result.m_server.databaseName.clear();
    return result;
}

std::shared_ptr<Connection> TestServer::admin(QString *error) const
{
    QString why;
    std::shared_ptr<Connection> connection = Connection::openServer(m_server, m_adminDatabase, &why);
    if (!connection)
        fail(error, QStringLiteral("The PostgreSQL server of %1 cannot be reached: %2").arg(QLatin1String(kVariable), why));
    return connection;
}

void TestServer::dropLeftovers(Connection &admin) const
{
    Query found = admin.query(QStringLiteral("SELECT datname FROM pg_database WHERE left(datname, ?) = ?"),
                              {kTestPrefix.size(), kTestPrefix});
    QStringList dead;
    while (found.next()) {
        const QString name = found.value(0).toString();
        const QString pid = name.mid(kTestPrefix.size()).section(QLatin1Char('_'), 0, 0);
        if (!pid.isEmpty() && !QFileInfo::exists(QStringLiteral("/proc/") + pid))
            dead << name;
    }
    for (const QString &name : dead)
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Dialect::quoteName(name)));
}

QString TestServer::ensureTemplate(Connection &admin, const TemplateSpec &spec, QString *error) const
{
    // One line of templates per build folder (and, for a filled template, per
    // test program), so builds and programs never drop each other's.
    const QString owner = spec.populate ? QCoreApplication::applicationFilePath() : programFolder();
    const QString prefix = kTemplatePrefix + spec.kind + QLatin1Char('_') + shortHash(owner.toUtf8(), 8) +
                           QLatin1Char('_');
    const QString wanted = prefix + (spec.populate ? buildFingerprint() : QStringLiteral("1"));

    Query found = admin.query(QStringLiteral("SELECT datname FROM pg_database WHERE left(datname, ?) = ?"),
                              {prefix.size(), prefix});
    if (!found.isOk()) {
        fail(error, admin.lastError());
        return {};
    }
    QStringList others;
    while (found.next()) {
        const QString name = found.value(0).toString();
        if (name == wanted)
            return wanted;
        others << name; // made for another build, or left half-built
    }
    for (const QString &name : others)
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Dialect::quoteName(name)));

    // Built under another name and renamed when complete, so no test ever
    // copies a half-built template.
    const QString building = wanted + QStringLiteral("_b");
    if (!admin.exec(QStringLiteral("CREATE DATABASE %1").arg(Dialect::quoteName(building)) + kUtf8Database)) {
        fail(error, QStringLiteral("Could not create the template database: ") + admin.lastError());
        return {};
    }
    if (spec.populate) {
        QString why;
        bool populated = false;
        {
            std::shared_ptr<Connection> connection = Connection::openServer(m_server, building, &why);
            populated = connection && spec.populate(*connection, &why);
        }
        if (!populated) {
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Dialect::quoteName(building)));
            fail(error, QStringLiteral("Could not fill the %1 template: %2").arg(spec.kind, why));
            return {};
        }
    }
    if (!admin.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2")
                        .arg(Dialect::quoteName(building), Dialect::quoteName(wanted)))) {
        fail(error, QStringLiteral("Could not publish the template database: ") + admin.lastError());
        return {};
    }
    return wanted;
}

QString TestServer::uniqueName(const QString &label)
{
    return kTestPrefix + QString::number(getpid()) + QLatin1Char('_') + label;
}

bool TestServer::isOwnName(const QString &name) { return name.startsWith(uniqueName(QString())); }

QString TestServer::createDatabase(const TemplateSpec &spec, QString *error) const
{
    static int counter = 0;
    const QString name = uniqueName(QString::number(++counter));
    std::shared_ptr<Connection> connection = admin(error);
    if (!connection)
        return {};
    for (int attempt = 0; attempt < 2; ++attempt) {
        QString templateName;
        {
            if (!connection->exec(QStringLiteral("SELECT pg_advisory_lock(?)"), {kHarnessLockKey})) {
                fail(error, connection->lastError());
                return {};
            }
            static bool swept = false;
            if (!swept) {
                swept = true;
                dropLeftovers(*connection);
            }
            templateName = ensureTemplate(*connection, spec, error);
            connection->exec(QStringLiteral("SELECT pg_advisory_unlock(?)"), {kHarnessLockKey});
        }
        if (templateName.isEmpty())
            return {};
        // Copies need no lock; a template replaced meanwhile (a rebuild while
        // tests run) is made again once.
        if (connection->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                                 .arg(Dialect::quoteName(name), Dialect::quoteName(templateName))))
            return name;
    }
    fail(error, QStringLiteral("Could not copy the template database: ") + connection->lastError());
    return {};
}

bool TestServer::createNamedDatabase(const QString &name, QString *error) const
{
    std::shared_ptr<Connection> connection = admin(error);
    if (!connection)
        return false;
    if (!connection->exec(QStringLiteral("CREATE DATABASE %1").arg(Dialect::quoteName(name)) + kUtf8Database))
        return fail(error, connection->lastError());
    return true;
}

bool TestServer::dropDatabase(const QString &name, QString *error) const
{
    std::shared_ptr<Connection> connection = admin(error);
    if (!connection)
        return false;
    if (!connection->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Dialect::quoteName(name))))
        return fail(error, connection->lastError());
    return true;
}

} // namespace testdb
