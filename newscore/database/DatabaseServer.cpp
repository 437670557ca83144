#include "DatabaseServer.h"

#include "NewsDatabaseCatalogue.h"

#include <QDir>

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

QStringList DatabaseServer::ListDatabases() const
{
    QStringList names;
    if (m_location.isEmpty())
        return names;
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
    return NewsDatabaseCatalogue::ReadDatabaseInfo(addressOf(*this, name));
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
