/*
 * Ties a playout profile to an audio store, and keeps workstation values and command names in the
 * machine scope of the registry. OpenProfile checks the stored settings, opens the store and hands
 * its settings to the run's audio settings; Close undoes this. Two profile names are kept apart:
 * one is set when the store has opened and cleared on Close, the other selects the key for
 * locations and workstation values and outlives Close. PlayLog follows whichever catalogue
 * connection the store has at the moment.
 */
#include "DuzoRazGeneral.h"

#include "config/RegistryUtility.h"
#include "database/ServerParameters.h"

#include <QSysInfo>

namespace audiostore {

namespace {
// These value names are shared by the readers and writers below; after a rename, values already
// stored under the old name are no longer found.
const QString kWorkstationNumber = QStringLiteral("WorkstationNumber");
const QString kWorkstationName = QStringLiteral("WorkstationName");
const QString kCommandNames = QStringLiteral("CommandNames");
} // namespace

// The audio object is made here and never replaced, so the other methods use m_audio without a
// null check.
DuzoRazGeneral::DuzoRazGeneral() : m_audio(std::make_shared<audiostore::DuzoRazAudio>()) {}

DuzoRazGeneral::~DuzoRazGeneral() = default;

void DuzoRazGeneral::setAudioSettings(std::shared_ptr<RunAudioSettings> settings)
{
    m_settings = std::move(settings);
    // Covers settings that arrive after the profile was opened; when they arrive earlier,
    // OpenProfile does the handing over.
    if (m_settings && m_audio->IsOpen())
        m_settings->setStoreSettings(m_audio->AudioSettings(m_profile));
}

// Returns false in every case, so a caller can record the message and leave in one statement.
bool DuzoRazGeneral::fail(const QString &text)
{
    m_lastError = text;
    return false;
}

bool DuzoRazGeneral::OpenProfile(const QString &profile, bool, bool, bool)
{
    m_lastError.clear();
    if (config::ProfileKey(profile).isEmpty())
        return fail(QStringLiteral("'%1' is not a profile name").arg(profile));
    // Unsaved changes belong to one profile: opening another drops them, opening the same one
    // again keeps them.
    if (profile != m_locationsProfile)
        m_changedLocations.clear();
    m_locationsProfile = profile;
    // The news databases' server settings are checked here, once, so a
    // password or a malformed text stops the start rather than a later open.
    // The text itself is never repeated in the message: it may hold secrets.
    const QString server = config::ProfileLocation(profile, config::plNewsDatabaseConnection);
    QString why;
    if (!server.isEmpty() && !database::ServerParameters::parse(server, &why))
        return fail(QStringLiteral("The news database server settings of profile '%1' cannot be used: %2")
                        .arg(profile, why));
    // Read from the stored profile, not through GetLocation, so a folder changed with SetLocation
    // takes effect here only after SaveProfile.
    const QString storeFolder = config::ProfileLocation(profile, config::plAudioStoreFolder);
    if (storeFolder.isEmpty())
        return fail(QStringLiteral("Profile '%1' has no audio store folder").arg(profile));
    if (!m_audio->Open(storeFolder))
        return fail(m_audio->LastError());
    // Set only once the store is open, so on a new object a failed open leaves it empty and
    // SetApplication refuses.
    m_profile = profile;
    if (m_settings)
        m_settings->setStoreSettings(m_audio->AudioSettings(profile));
    return true;
}

bool DuzoRazGeneral::SetApplication(const QString &applicationName, bool)
{
    if (m_profile.isEmpty())
        return fail(QStringLiteral("No profile is open"));
    m_application = applicationName;
    return true;
}

bool DuzoRazGeneral::Close()
{
    // Must be read before the store closes, as it is the return value.
    const bool wasOpen = m_audio->IsOpen();
    m_audio->Close();
    m_playLog.reset();
    if (m_settings)
        m_settings->setStoreSettings(nullptr);
    // m_locationsProfile stays, so locations and workstation values can still be read and changed
    // after closing.
    m_profile.clear();
    return wasOpen;
}

QString DuzoRazGeneral::GetLocation(int32_t kind) const
{
    QString value = config::ProfileLocation(m_locationsProfile, kind);
    if (const auto changed = m_changedLocations.constFind(kind); changed != m_changedLocations.cend())
        value = *changed;
    // The data folder is fetched through GetLocation too, so an unsaved change to it already moves
    // the default station folder. The nested call asks for another kind and goes no deeper.
    if (kind == config::plStationDatabaseFolder)
        return config::StationDatabaseFolder(value, GetLocation(config::plDataFolder));
    return value;
}

void DuzoRazGeneral::SetLocation(int32_t kind, const QString &value)
{
    m_changedLocations.insert(kind, value);
}

bool DuzoRazGeneral::SaveProfile(const QString &profile, bool)
{
    m_lastError.clear();
    if (config::ProfileKey(profile).isEmpty())
        return fail(QStringLiteral("'%1' is not a profile name").arg(profile));
    for (auto it = m_changedLocations.cbegin(); it != m_changedLocations.cend(); ++it)
        if (!config::SetProfileLocation(profile, it.key(), it.value()))
            return fail(QStringLiteral("The locations of profile '%1' could not be stored").arg(profile));
    // Reached only when each write succeeded; an earlier return keeps the whole set of changes for
    // another attempt.
    m_changedLocations.clear();
    // Saving under another name also switches the workstation and command name methods to that
    // profile's key.
    m_locationsProfile = profile;
    return true;
}

} // namespace audiostore

namespace audiostore {

int32_t DuzoRazGeneral::WorkstationNumber() const
{
    const QString key = config::ProfileKey(m_locationsProfile);
    if (key.isEmpty())
        return 0;
    return config::RegistryUtility().ReadNumber(config::RegistryRoot::LocalMachine, key, kWorkstationNumber, 0);
}

DuzoRazGeneral::WorkstationRecord DuzoRazGeneral::Workstation(int32_t number) const
{
    const QString key = config::ProfileKey(m_locationsProfile);
    // Before a number is stored WorkstationNumber gives 0, so asking for 0 still reads a stored
    // name.
    if (key.isEmpty() || number != WorkstationNumber())
        return {};
    return {config::RegistryUtility().ReadString(config::RegistryRoot::LocalMachine, key, kWorkstationName)};
}

QString DuzoRazGeneral::WorkstationName() const
{
    const QString name = Workstation(WorkstationNumber()).Name.trimmed();
    return name.isEmpty() ? QSysInfo::machineHostName() : name;
}

bool DuzoRazGeneral::setWorkstationNumber(int32_t number)
{
    const QString key = config::ProfileKey(m_locationsProfile);
    // The key is tested first, so nothing is written when there is no valid profile.
    return !key.isEmpty() &&
           config::RegistryUtility().WriteNumber(config::RegistryRoot::LocalMachine, key, kWorkstationNumber, number);
}

bool DuzoRazGeneral::setWorkstationName(const QString &name)
{
    const QString key = config::ProfileKey(m_locationsProfile);
    return !key.isEmpty() &&
           config::RegistryUtility().WriteString(config::RegistryRoot::LocalMachine, key, kWorkstationName, name);
}

QStringList DuzoRazGeneral::CommandNames() const
{
    const QString key = config::ProfileKey(m_locationsProfile);
    if (key.isEmpty())
        return {};
    const QString names = config::RegistryUtility().ReadString(config::RegistryRoot::LocalMachine, key, kCommandNames);
    // Empty parts are kept, so positions hold: "|Start" gives an empty entry 0 and "Start" as
    // entry 1. Empty text is handled apart because split would return one empty entry.
    return names.isEmpty() ? QStringList() : names.split(QLatin1Char('|'));
}

bool DuzoRazGeneral::setCommandNames(const QStringList &names)
{
    const QString key = config::ProfileKey(m_locationsProfile);
    // A name must not contain "|", since "A|B" would be read back as two names.
    return !key.isEmpty() && config::RegistryUtility().WriteString(config::RegistryRoot::LocalMachine, key,
                                                                   kCommandNames, names.join(QLatin1Char('|')));
}

std::shared_ptr<audiostore::PlayLog> DuzoRazGeneral::PlayLog()
{
    const std::shared_ptr<database::Connection> connection = m_audio->CatalogueConnection();
    if (!connection) {
        // Lets go of the log of a store that has closed; callers holding the pointer keep their
        // object alive.
        m_playLog.reset();
        return nullptr;
    }
    // The store may have been opened again, on another database.
    if (!m_playLog || m_playLog->connection() != connection)
        m_playLog = std::make_shared<audiostore::PlayLog>(connection);
    return m_playLog;
}

} // namespace audiostore
