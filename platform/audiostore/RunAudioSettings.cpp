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
const QString kEditorDevice = QStringLiteral("EditorDevice%1");
const QString kPlayerStopPolicy = QStringLiteral("PlayerStopPolicy");
const QString kPlayerChoiceFirst = QStringLiteral("PlayerChoiceFirst");
const QString kPlayerChoiceLast = QStringLiteral("PlayerChoiceLast");
const QString kPlayerOutputDevice = QStringLiteral("PlayerOutputDevice%1");
const QString kRecorderInputDevice = QStringLiteral("RecorderInputDevice");
const QString kRecorderSilenceStop = QStringLiteral("RecorderSilenceStop");
const QString kDisplayedPlayerCount = QStringLiteral("DisplayedPlayerCount");
const QString kPlayerAlwaysShown = QStringLiteral("PlayerAlwaysShown%1");
const QString kPlayerShownOnDemand = QStringLiteral("PlayerShownOnDemand%1");
const QString kPreferredHookPlayer = QStringLiteral("PreferredHookPlayer");
const QString kPreviewPlayer = QStringLiteral("PreviewPlayer");
// Output devices are kept for this many players at most.
constexpr int kMostDevicePlayers = 64;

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
    m_editorDevice1 = qMax(0, registry.ReadNumber(config::RegistryRoot::LocalMachine, key, kEditorDevice.arg(1), 0));
    m_editorDevice2 = qMax(0, registry.ReadNumber(config::RegistryRoot::LocalMachine, key, kEditorDevice.arg(2), 0));
    m_playerStopPolicy = registry.ReadNumber(config::RegistryRoot::LocalMachine, key, kPlayerStopPolicy, 0);
    m_playerChoiceFirst = static_cast<int16_t>(
        qBound(-1, registry.ReadNumber(config::RegistryRoot::LocalMachine, key, kPlayerChoiceFirst, -1), 32767));
    m_playerChoiceLast = static_cast<int16_t>(
        qBound(-1, registry.ReadNumber(config::RegistryRoot::LocalMachine, key, kPlayerChoiceLast, -1), 32767));
    m_outputDevices.clear();
    for (int n = 1; n <= qMin<int>(m_numberPlayers, kMostDevicePlayers); ++n)
        m_outputDevices << registry.ReadString(config::RegistryRoot::LocalMachine, key, kPlayerOutputDevice.arg(n))
                               .trimmed();
    m_inputDevice = registry.ReadString(config::RegistryRoot::LocalMachine, key, kRecorderInputDevice).trimmed();
    m_silenceStop = qBound(0, registry.ReadNumber(config::RegistryRoot::LocalMachine, key, kRecorderSilenceStop, 0), 3600);
    m_displayedPlayerCount = static_cast<int16_t>(
        qBound(-1, registry.ReadNumber(config::RegistryRoot::LocalMachine, key, kDisplayedPlayerCount, -1), 32767));
    m_hookPlayer = static_cast<int16_t>(
        qBound(0, registry.ReadNumber(config::RegistryRoot::LocalMachine, key, kPreferredHookPlayer, kAnyPlayer), 255));
    m_previewPlayer = static_cast<int16_t>(
        qBound(0, registry.ReadNumber(config::RegistryRoot::LocalMachine, key, kPreviewPlayer, kLastPlayer), 255));
    m_alwaysShown.clear();
    m_shownOnDemand.clear();
    for (int16_t n = 1; n <= qMin<int>(m_numberPlayers, kMostDevicePlayers); ++n) {
        m_alwaysShown.insert(n, registry.ReadNumber(config::RegistryRoot::LocalMachine, key, kPlayerAlwaysShown.arg(n), 1) != 0);
        m_shownOnDemand.insert(
            n, registry.ReadNumber(config::RegistryRoot::LocalMachine, key, kPlayerShownOnDemand.arg(n), 0) != 0);
    }
    return true;
}

QString RunAudioSettings::PlayerOutputDevice(int16_t player) const
{
    return player >= 1 && player <= m_outputDevices.size() ? m_outputDevices[player - 1] : QString();
}

void RunAudioSettings::setPlayerOutputDevice(int16_t player, const QString &device)
{
    if (player < 1 || player > kMostDevicePlayers)
        return;
    while (m_outputDevices.size() < player)
        m_outputDevices << QString();
    m_outputDevices[player - 1] = device.trimmed();
}

bool RunAudioSettings::SaveProfile(const QString &profile) const
{
    const QString key = config::ProfileKey(profile);
    if (key.isEmpty())
        return false;
    config::RegistryUtility registry;
    for (int n = 1; n <= qMin<int>(m_outputDevices.size(), kMostDevicePlayers); ++n)
        if (!registry.WriteString(config::RegistryRoot::LocalMachine, key, kPlayerOutputDevice.arg(n),
                                  m_outputDevices[n - 1]))
            return false;
    for (int16_t n = 1; n <= qMin<int>(m_numberPlayers, kMostDevicePlayers); ++n)
        if (!registry.WriteNumber(config::RegistryRoot::LocalMachine, key, kPlayerAlwaysShown.arg(n),
                                  PlayerAlwaysShown(n) ? 1 : 0) ||
            !registry.WriteNumber(config::RegistryRoot::LocalMachine, key, kPlayerShownOnDemand.arg(n),
                                  PlayerShownOnDemand(n) ? 1 : 0))
            return false;
    return registry.WriteNumber(config::RegistryRoot::LocalMachine, key, kNumberPlayers, m_numberPlayers) &&
           registry.WriteNumber(config::RegistryRoot::LocalMachine, key, kDisplayedPlayerCount, m_displayedPlayerCount) &&
           registry.WriteNumber(config::RegistryRoot::LocalMachine, key, kPlayerStopPolicy, m_playerStopPolicy) &&
           registry.WriteNumber(config::RegistryRoot::LocalMachine, key, kPlayerChoiceFirst, m_playerChoiceFirst) &&
           registry.WriteNumber(config::RegistryRoot::LocalMachine, key, kPlayerChoiceLast, m_playerChoiceLast) &&
           registry.WriteString(config::RegistryRoot::LocalMachine, key, kRecorderInputDevice, m_inputDevice) &&
           registry.WriteNumber(config::RegistryRoot::LocalMachine, key, kRecorderSilenceStop, m_silenceStop) &&
           registry.WriteString(config::RegistryRoot::LocalMachine, key, kExternalEditor, m_externalEditor) &&
           registry.WriteNumber(config::RegistryRoot::LocalMachine, key, kExternalEditorLaunch,
                                m_externalEditorLaunch ? 1 : 0) &&
           registry.WriteNumber(config::RegistryRoot::LocalMachine, key, kExternalEditorWait, m_externalEditorWait) &&
           registry.WriteString(config::RegistryRoot::LocalMachine, key, kTempFolder, m_tempFolder) &&
           registry.WriteNumber(config::RegistryRoot::LocalMachine, key, kEditorDevice.arg(1), m_editorDevice1) &&
           registry.WriteNumber(config::RegistryRoot::LocalMachine, key, kEditorDevice.arg(2), m_editorDevice2) &&
           registry.WriteNumber(config::RegistryRoot::LocalMachine, key, kPreferredHookPlayer, m_hookPlayer) &&
           registry.WriteNumber(config::RegistryRoot::LocalMachine, key, kPreviewPlayer, m_previewPlayer);
}

QString RunAudioSettings::PlayerChoiceName(int16_t player)
{
    if (player == kAnyPlayer)
        return QStringLiteral("Any Player");
    if (player == kLastPlayer || player == 255)
        return QStringLiteral("Last Player");
    return QStringLiteral("Player %1").arg(player);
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
