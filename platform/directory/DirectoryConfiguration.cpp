/*
 * Turns a profile name into the address of its directory, then opens, checks or creates the
 * database at that address. ForProfile builds the address; OpenDefault refuses an unconfigured
 * one, makes the folder for an embedded database and tries Directory::Open. Only when opening on a
 * server fails does it go on to ServerDatabaseAnswer for the reason, so a successful open costs no
 * extra check. The static server functions take the address as an argument and parse its connect
 * text anew on each call.
 */
#include "DirectoryConfiguration.h"

#include "Directory.h"

#include "config/ProfileLocations.h"
#include "database/DatabaseConnection.h"
#include "database/ServerCheck.h"
#include "database/ServerDatabases.h"
#include "config/FileModes.h"

#include <QDir>

namespace directory {

DirectoryConfiguration DirectoryConfiguration::ForProfile(const QString &profile)
{
    DirectoryConfiguration configuration;
    configuration.m_profile = profile;
    const QString folder = config::ProfileLocation(profile, config::plDirectoryFolder);
    // A relative folder would depend on the working directory, so it counts as no folder at all.
    // Returning here leaves the location empty, which is what IsConfigured tests.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return configuration;
    configuration.m_address.location = QDir::cleanPath(folder);
    configuration.m_address.connectText = config::ProfileLocation(profile, config::plDirectoryConnection);
    configuration.m_address.name = QString::fromLatin1(kDirectoryDatabaseName);
    return configuration;
}

std::shared_ptr<Directory> DirectoryConfiguration::OpenDefault(QString *error, bool *databaseMissing) const
{
    // Cleared before the first return, so a caller reads false on every path except the server
    // answer below.
    if (databaseMissing)
        *databaseMissing = false;
    if (!IsConfigured()) {
        if (error)
            *error = QStringLiteral("Profile '%1' has no Directory location").arg(m_profile);
        return nullptr;
    }
    if (!m_address.isServer() && !config::MakeFolder(m_address.location)) {
        if (error)
            *error = QStringLiteral("The Directory folder '%1' could not be made").arg(m_address.location);
        return nullptr;
    }
    std::shared_ptr<Directory> directory = Directory::Open(m_address, error);
    if (!directory && m_address.isServer()) {
        // The server's own answer says more than the driver's text.
        QString why;
        // For Connected and DatabaseMissing `why` comes back empty, so the text Directory::Open
        // gave stays in `error`.
        const database::ServerAnswer answer = ServerDatabaseAnswer(m_address, &why);
        if (!why.isEmpty() && error)
            *error = why;
        if (databaseMissing)
            *databaseMissing = answer == database::ServerAnswer::DatabaseMissing;
    }
    return directory;
}

database::ServerAnswer DirectoryConfiguration::ServerDatabaseAnswer(const database::DatabaseAddress &address,
                                                                    QString *error)
{
    QString why;
    const auto server = database::ServerParameters::parse(address.connectText, &why);
    if (!server) {
        if (error)
            *error = why;
        return database::ServerAnswer::Refused;
    }
    const database::ServerCheck check =
        database::CheckServer(*server, address.name, database::DatabaseConnection::kTestTimeoutSeconds);
    // A missing database clears `error` just as a good connection does; callers must tell the two
    // apart by the returned answer.
    if (error)
        *error = check.answer == database::ServerAnswer::DatabaseMissing || check.answer == database::ServerAnswer::Connected
                     ? QString()
                     : database::ServerCheckText(*server, address.name, check);
    return check.answer;
}

bool DirectoryConfiguration::CreateServerDatabase(const database::DatabaseAddress &address, QString *error,
                                                  const QString &owner)
{
    QString why;
    const auto server = database::ServerParameters::parse(address.connectText, &why);
    // When parsing fails the || stops before *server is read, and `why` still holds the parser's
    // text.
    if (!server || !database::ServerDatabases::Create(*server, address.name, &why, owner)) {
        if (error)
            *error = why;
        return false;
    }
    return true;
}

QString DirectoryConfiguration::CreateCommand(const database::DatabaseAddress &address, const QString &owner,
                                             QString *error)
{
    const auto server = database::ServerParameters::parse(address.connectText, error);
    return server ? database::ServerDatabases::CreateCommand(*server, address.name, owner, error) : QString();
}

} // namespace directory
