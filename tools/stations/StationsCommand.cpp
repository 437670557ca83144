#include "StationsCommand.h"

#include "config/ProfileLocations.h"
#include "stationlog/StationDatabases.h"

namespace tools {

namespace {

// The name the newsroom proposes for its first profile.
const QString kDefaultProfile = QStringLiteral("Profile1");

const char kUsage[] = "usage: newsroom-stations [--profile NAME] [--folder PATH] list\n"
                      "       newsroom-stations [--profile NAME] [--folder PATH] create DATABASE \"STATION NAME\"\n";

int usage(QTextStream &err)
{
    err << kUsage;
    return 2;
}

// The manual page lists the same.
const char kHelp[] =
    "Lists and makes the station databases of a newsroom profile, which bulletins name for their logs and\n"
    "advert breaks.\n"
    "\n"
    "  list                              lists the databases, one a line: database, tab, station name\n"
    "  create DATABASE \"STATION NAME\"    makes the database DATABASE for the station\n"
    "  --profile NAME                    the profile (Profile1 unless given)\n"
    "  --folder PATH                     the station databases' folder (else the profile's)\n"
    "  --help                            shows this help\n";

} // namespace

int RunStationsCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QString profile = kDefaultProfile;
    QString folder;
    QStringList words;
    if (arguments == QStringList{QStringLiteral("--help")}) {
        out << kUsage << kHelp;
        return 0;
    }
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--profile") || argument == QLatin1String("--folder")) {
            if (++i >= arguments.size())
                return usage(err);
            (argument == QLatin1String("--profile") ? profile : folder) = arguments.at(i);
        } else {
            words.append(argument);
        }
    }
    const bool list = words.size() == 1 && words.first() == QLatin1String("list");
    const bool create = words.size() == 3 && words.first() == QLatin1String("create");
    if (!list && !create)
        return usage(err);

    if (config::ProfileKey(profile).isEmpty()) {
        err << "'" << profile << "' cannot be the name of a profile.\n";
        return 1;
    }
    if (folder.isEmpty())
        folder = config::StationDatabaseFolder(config::ProfileLocation(profile, config::plStationDatabaseFolder),
                                               config::ProfileLocation(profile, config::plDataFolder));
    if (folder.isEmpty()) {
        err << "Profile '" << profile
            << "' has no data folder yet: start the newsroom once to set it up, or give --folder.\n";
        return 1;
    }
    stationlog::StationDatabases databases(folder,
                                           config::ProfileLocation(profile, config::plNewsDatabaseConnection));
    if (list) {
        for (const stationlog::StationDatabaseInfo &info : databases.DatabaseList())
            out << info.databaseName << '\t' << info.stationName << '\n';
        return 0;
    }
    const QString &name = words.at(1);
    const QString station = words.at(2).trimmed();
    if (station.isEmpty()) {
        err << "The station needs a name.\n";
        return 1;
    }
    if (!databases.CreateDatabase(name, station)) {
        err << "The station database '" << name << "' could not be made: " << databases.LastError() << "\n";
        return 1;
    }
    out << "Made the station database '" << name << "' for " << station << " in " << folder << ".\n";
    return 0;
}

} // namespace tools
