#pragma once
// The news databases of a location and the choice among them: hands out the
// location's DatabaseServer and asks the person which database to open,
// through the interaction service's list choice.

#include "DatabaseServer.h"

#include "stationlog/StationDatabases.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace newscore {

class DatabaseManager {
public:
    std::shared_ptr<DatabaseServer> Server(const QString &location, const QString &connectText) const;

    // The database to open at the location: with `mayChoose` False and one
    // database, that one without asking; otherwise the person picks from
    // the list, `preselected` offered first when it is there. "" when the
    // person cancels or there is none. `kind` is kNewsDatabaseKind.
    //
    // For kStationDatabaseKind the location is the station databases'
    // folder and the connection the playout server's: the person always
    // picks among the station names, the database named `preselected` (or
    // of that station name) offered first, and the answer is the chosen
    // station's database name.
    QString ChooseDatabase(int32_t kind, const QString &location, const QString &connectText, bool mayChoose,
                           const QString &preselected) const;

    // The station databases at the station databases' folder and the
    // playout server.
    stationlog::StationDatabases DatabaseList(const QString &location, const QString &connectText) const
    {
        return stationlog::StationDatabases(location, connectText);
    }
};

} // namespace newscore
