/*
 * Settles which listed profile the program reports on, opens its playout object and collects in
 * m_sources what a support file can draw on. Find only compares names with the list and opens
 * nothing; Open then fills m_sources, which DirectoryInFile and the accessors read. The news
 * database joins the sources only when it is an existing SQLite file below the profile's news
 * folder.
 */
#include "SupportFileProfile.h"

#include "audiostore/DuzoRazGeneral.h"
#include "config/ProfileLibrary.h"
#include "config/ProfileLocations.h"
#include "config/RegistryUtility.h"
#include "database/DatabaseAddress.h"

#include <QDir>
#include <QFileInfo>

namespace pelvaro {

namespace {

const QString kPlayoutKey = QStringLiteral("Software\\Quenlow\\Orvella v3");
// Where the main program keeps the news database it opened last.
const QString kNewsKey = QStringLiteral("Software\\Quenlow\\Orvella News v4");

QString userValue(const QString &key, const QString &name)
{
    return config::RegistryUtility().ReadString(config::RegistryRoot::CurrentUser, key, name).trimmed();
}

} // namespace

QStringList SupportFileProfile::Listed()
{
    return config::ProfileLibrary().ListProfiles(kPlayoutKey + QStringLiteral("\\Profiles"));
}

QString SupportFileProfile::Find(const QString &named)
{
    const QStringList listed = Listed();
    // Gives back the list's own spelling, so a request for "MAIN" yields the listed "Main".
    const auto listedAs = [&listed](const QString &name) -> QString {
        for (const QString &profile : listed)
            if (profile.compare(name, Qt::CaseInsensitive) == 0)
                return profile;
        return {};
    };
    if (!named.isEmpty())
        return listedAs(named);
    // The profile remembered here may have been removed since, so it counts only while it is still
    // listed.
    if (const QString last = listedAs(userValue(kPlayoutKey, QStringLiteral("LastProfile"))); !last.isEmpty())
        return last;
    return listed.size() == 1 ? listed.first() : QString();
}

bool SupportFileProfile::Open(const QString &profile)
{
    m_profile = profile;
    // Emptied first, so that an Open that fails leaves no sources of an earlier profile behind.
    m_sources = {};
    auto general = std::make_shared<audiostore::DuzoRazGeneral>();
    // A store that does not open still leaves the profile's locations known.
    if (!general->OpenProfile(profile, true, false, false) && general->LocationsProfile().isEmpty()) {
        m_error = general->LastError();
        return false;
    }
    m_sources.General = general;
    m_sources.AudioStore = general->DuzoRazAudio();
    // The news database the main program opened last, else the only one of
    // the folder, when the news databases are files: each lives in a folder
    // of its name, as <name>/<name>.sqlite.
    if (general->GetLocation(config::plNewsDatabaseConnection).trimmed().isEmpty()) {
        // A blank connection setting marks the databases as files. With a connection set,
        // NewsDatabaseFile stays empty and NewsDatabaseInFile() is false.
        const QString location = general->GetLocation(config::plNewsDatabaseLocation);
        const auto fileOf = [&location](const QString &name) {
            return database::DatabaseAddress{QDir(location).filePath(name), QString(), name}.filePath();
        };
        QString name = userValue(kNewsKey, QStringLiteral("LastV4Database"));
        if (name.endsWith(database::kSqliteFileExtension, Qt::CaseInsensitive))
            name.chop(database::kSqliteFileExtension.size());
        if (name.isEmpty()) {
            // A folder counts only when it holds the database file of its own name. With two such
            // folders the choice would be a guess, so the name stays empty.
            QStringList found;
            for (const QString &folder : QDir(location).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                if (QFileInfo(fileOf(folder)).isFile())
                    found << folder;
            if (found.size() == 1)
                name = found.first();
        }
        // Turns down names such as "../x", which would step out of the location folder.
        const bool plainName = !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.startsWith(QLatin1Char('.'));
        if (!location.isEmpty() && plainName && QFileInfo(fileOf(name)).isFile()) {
            m_sources.NewsDatabaseFile = fileOf(name);
            m_sources.NewsDatabaseName = name;
        }
    }
    return true;
}

bool SupportFileProfile::DirectoryInFile() const
{
    return m_sources.General && supportfile::DirectoryIsAFile(*m_sources.General);
}

QString SupportFileProfile::StationName() const
{
    return supportfile::StationNameOf(m_profile);
}

} // namespace pelvaro
