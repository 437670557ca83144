#include "DatabaseServer.h"

#include "NewsDatabaseCatalogue.h"

#include "database/ServerDatabases.h"

#include <QDir>
#include <QFileInfo>

namespace newscore {

namespace {

database::DatabaseAddress addressOf(const DatabaseServer &server, const QString &name)
{
    return {server.DatabaseFolder(name), server.ConnectText(), name};
}

} // namespace

DatabaseServer::DatabaseServer(const QString &location, const QString &connectText)
    : m_location(QDir::cleanPath(location.trimmed())), m_connectText(connectText.trimmed())
{
    if (location.trimmed().isEmpty())
        m_location.clear();
}

bool DatabaseServer::IsValidDatabaseName(const QString &name)
{
    return !name.trimmed().isEmpty() && name == name.trimmed() && !name.startsWith(QLatin1Char('.')) &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString DatabaseServer::DatabaseFolder(const QString &name) const
{
    if (m_location.isEmpty() || !IsValidDatabaseName(name))
        return {};
    return m_location + QLatin1Char('/') + name;
}

QStringList DatabaseServer::listServerDatabases() const
{
    QStringList names;
    QString why;
    const std::optional<database::ServerParameters> server = database::ServerParameters::parse(m_connectText, &why);
    const std::optional<QStringList> found = server ? database::ServerDatabases::List(*server, &why) : std::nullopt;
    if (!found) {
        m_lastError = QStringLiteral("The news databases on the PostgreSQL server could not be listed: ") + why;
        return names;
    }
    for (const QString &name : *found) {
        if (!IsValidDatabaseName(name))
            continue;
        const database::DatabaseAddress address = addressOf(*this, name);
        if (!NewsDatabaseCatalogue::IsServerNewsDatabase(address))
            continue;
        // A database made from another workstation: its folder here.
        if (!QFileInfo(address.location).isDir() &&
            !NewsDatabaseCatalogue::MakeServerDatabaseFolder(address, &why)) {
            m_lastError = why;
            continue;
        }
        names << name;
    }
    return names;
}

QStringList DatabaseServer::ListDatabases() const
{
    m_lastError.clear();
    QStringList names;
    if (m_location.isEmpty())
        return names;
    if (!m_connectText.isEmpty()) {
        names = listServerDatabases();
        names.sort(Qt::CaseInsensitive);
        return names;
    }
    const QStringList folders = QDir(m_location).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &folder : folders)
        if (IsValidDatabaseName(folder) && GetDatabaseInfo(folder))
            names << folder;
    names.sort(Qt::CaseInsensitive);
    return names;
}

int32_t DatabaseServer::CountDatabases(QString *onlyName) const
{
    const QStringList names = ListDatabases();
    if (onlyName)
        *onlyName = names.size() == 1 ? names.first() : QString();
    return static_cast<int32_t>(names.size());
}

std::shared_ptr<DatabaseInfo> DatabaseServer::GetDatabaseInfo(const QString &name) const
{
    if (DatabaseFolder(name).isEmpty())
        return nullptr;
    const database::DatabaseAddress address = addressOf(*this, name);
    // A server database this workstation has not met yet gets its folder.
    if (address.isServer() && !QFileInfo(address.location).isDir() &&
        NewsDatabaseCatalogue::IsServerNewsDatabase(address) &&
        !NewsDatabaseCatalogue::MakeServerDatabaseFolder(address, &m_lastError))
        return nullptr;
    return NewsDatabaseCatalogue::ReadDatabaseInfo(address);
}

int32_t DatabaseServer::CreateDatabase(const QString &name, const QString &, int32_t, const QString &stationName)
{
    m_lastError.clear();
    if (DatabaseFolder(name).isEmpty()) {
        m_lastError = m_location.isEmpty() ? QStringLiteral("No news database location is set")
                                           : QStringLiteral("'%1' cannot name a news database").arg(name);
        return 1;
    }
    if (!NewsDatabaseCatalogue::CreateNewsDatabase(addressOf(*this, name), stationName.trimmed(), &m_lastError))
        return 1;
    return 0;
}

} // namespace newscore
