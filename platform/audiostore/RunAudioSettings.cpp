#include "RunAudioSettings.h"

#include "config/ProfileLocations.h"
#include "config/RegistryUtility.h"

#include <QStandardPaths>

namespace audiostore {

namespace {

const QString kNumberPlayers = QStringLiteral("NumberPlayers");
const QString kExternalEditor = QStringLiteral("ExternalEditor");
const QString kExternalEditorLaunch = QStringLiteral("ExternalEditorLaunch");
const QString kExternalEditorWait = QStringLiteral("ExternalEditorWait");
const QString kTempFolder = QStringLiteral("TempFolder");

} // namespace

bool RunAudioSettings::LoadProfile(const QString &profile, bool, int16_t)
{
    const QString key = config::ProfileKey(profile);
    if (key.isEmpty())
        return false;
    m_profile = profile;
    config::RegistryUtility registry;
    const int32_t count = registry.ReadNumber(config::RegistryRoot::LocalMachine, key, kNumberPlayers, 0);
    m_numberPlayers = static_cast<int16_t>(qBound(0, count, 32767));
    m_externalEditor = registry.ReadString(config::RegistryRoot::LocalMachine, key, kExternalEditor).trimmed();
    m_externalEditorLaunch = registry.ReadNumber(config::RegistryRoot::LocalMachine, key, kExternalEditorLaunch, 0) != 0;
    m_externalEditorWait = registry.ReadNumber(config::RegistryRoot::LocalMachine, key, kExternalEditorWait, 0);
    m_tempFolder = registry.ReadString(config::RegistryRoot::LocalMachine, key, kTempFolder).trimmed();
    return true;
}

bool RunAudioSettings::SaveProfile(const QString &profile)
{
    const QString key = config::ProfileKey(profile);
    if (key.isEmpty())
        return false;
    config::RegistryUtility registry;
    return registry.WriteNumber(config::RegistryRoot::LocalMachine, key, kNumberPlayers, m_numberPlayers) &&
           registry.WriteString(config::RegistryRoot::LocalMachine, key, kExternalEditor, m_externalEditor) &&
           registry.WriteNumber(config::RegistryRoot::LocalMachine, key, kExternalEditorLaunch,
                                m_externalEditorLaunch ? 1 : 0) &&
           registry.WriteNumber(config::RegistryRoot::LocalMachine, key, kExternalEditorWait, m_externalEditorWait) &&
           registry.WriteString(config::RegistryRoot::LocalMachine, key, kTempFolder, m_tempFolder);
}

std::shared_ptr<audiofile::AudioFormat> RunAudioSettings::DefaultAudioFormat() const
{
    if (m_store)
        if (auto format = m_store->DarirarerFormat())
            return format;
    return std::make_shared<audiofile::AudioFormat>();
}

std::shared_ptr<audiofile::AudioFormat> RunAudioSettings::RecordingFormat() const
{
    return m_store ? m_store->RecordingFormat() : std::make_shared<audiofile::AudioFormat>();
}

int16_t RunAudioSettings::PlayersVolume() const
{
    return m_store ? m_store->PlayersVolume() : AudioSettings::kDefaultPlayersVolume;
}

QStringList RunAudioSettings::KnownExternalEditors()
{
    return {QStringLiteral("audacity"), QStringLiteral("tenacity"), QStringLiteral("ocenaudio"),
            QStringLiteral("mhwaveedit")};
}

QString RunAudioSettings::FindExternalEditor() const
{
    for (const QString &editor : KnownExternalEditors()) {
        const QString path = QStandardPaths::findExecutable(editor);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

} // namespace audiostore
