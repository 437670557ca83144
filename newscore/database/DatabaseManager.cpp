/*
 * Lets the user pick a database at a given place and returns its name, or an empty string when
 * there is none or nothing was chosen. Station databases come from DatabaseList, other kinds from
 * the object that Server makes. Both routes offer a list of names with one row preselected and use
 * the returned index to find the answer in the list they hold.
 */
#include "DatabaseManager.h"

#include "services/Interaction.h"

namespace newscore {

// Makes a new object on each call; none is kept here.
std::shared_ptr<DatabaseServer> DatabaseManager::Server(const QString &location, const QString &connectText) const
{
    return std::make_shared<DatabaseServer>(location, connectText);
}

namespace {

// The user sees station names but the caller gets a database name, so names and found must stay in
// step, row for row.
QString chooseStationDatabase(const stationlog::StationDatabases &databases, const QString &preselected)
{
    const QList<stationlog::StationDatabaseInfo> found = databases.DatabaseList();
    if (found.isEmpty())
        return {};
    QStringList names;
    int offered = -1;
    for (int i = 0; i < found.size(); ++i) {
        names.append(found.at(i).stationName);
        if (offered < 0 && !preselected.isEmpty() &&
            found.at(i).databaseName.compare(preselected, Qt::CaseInsensitive) == 0)
            offered = i;
    }
    // Runs only when no database name matched. A row whose database is called "North" thus wins
    // over an earlier row whose station is.
    for (int i = 0; offered < 0 && !preselected.isEmpty() && i < found.size(); ++i)
        if (found.at(i).stationName.compare(preselected, Qt::CaseInsensitive) == 0)
            offered = i;
    const std::optional<int> chosen = services::interaction().chooseFromList(
        QStringLiteral("Choose the Station Database:"), QStringLiteral("Select Station Database"), names, offered);
    if (!chosen || *chosen < 0 || *chosen >= found.size())
        return {};
    return found.at(*chosen).databaseName;
}

} // namespace

QString DatabaseManager::ChooseDatabase(int32_t kind, const QString &location, const QString &connectText,
                                        bool mayChoose, const QString &preselected) const
{
    // mayChoose plays no part for station databases: even a single one is offered in the list.
    if (kind == kStationDatabaseKind)
        return chooseStationDatabase(DatabaseList(location, connectText), preselected);
    const QStringList names = Server(location, connectText)->ListDatabases();
    if (names.isEmpty())
        return {};
    if (names.size() == 1 && !mayChoose)
        return names.first();
    // Stays -1 when no name matches, so no row is preselected.
    int offered = -1;
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(preselected, Qt::CaseInsensitive) == 0)
            offered = i;
    const std::optional<int> chosen = services::interaction().chooseFromList(
        QStringLiteral("Choose the News Database to open:"), QStringLiteral("Choose News Database"), names, offered);
    if (!chosen || *chosen < 0 || *chosen >= names.size())
        return {};
    return names.at(*chosen);
}

} // namespace newscore
