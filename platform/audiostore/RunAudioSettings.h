#pragma once
// The audio settings of a program's run: the store's audio settings of the
// playout profile (AudioSettings.h, shared by every workstation of the
// profile through the store database) plus this workstation's players'
// values, kept in the machine scope under the profile's key: the number of
// players ("NumberPlayers"), the external audio editor ("ExternalEditor",
// "ExternalEditorLaunch", "ExternalEditorWait"), the folder for the
// editors' work files ("TempFolder"), the audio editor's two devices
// ("EditorDevice1", "EditorDevice2") and the players hooks and previews
// prefer ("PreferredHookPlayer", "PreviewPlayer").
//
// The program makes it and loads the profile before the store is open; the
// general playout object hands it the store's settings once it has opened
// the store (DuzoRazGeneral::OpenProfile).

#include "audiostore/AudioSettings.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace audiostore {

class RunAudioSettings {
public:
    int32_t DebugMode() const { return m_debugMode; }
    void setDebugMode(int32_t level) { m_debugMode = level; }

    // Reads the players' values of the profile. `useDefaults` and `parts`
    // are the callers' further arguments and change nothing here. False for
    // an invalid profile name.
    bool LoadProfile(const QString &profile, bool useDefaults = false, int16_t parts = 12);
    QString Profile() const { return m_profile; }

    // The number of players of this workstation (0 when none is configured).
    // setNumberPlayers changes the run only; SaveProfile stores it.
    int16_t NumberPlayers() const { return m_numberPlayers; }
    void setNumberPlayers(int16_t count) { m_numberPlayers = count; }

    // The external audio editor program; "" for none.
    QString ExternalEditor() const { return m_externalEditor; }
    void setExternalEditor(const QString &program) { m_externalEditor = program; }
    // The first of the known audio editors that this computer has on its
    // PATH (full path); "" when it has none.
    QString FindExternalEditor() const;
    // The editors FindExternalEditor looks for, in order.
    static QStringList KnownExternalEditors();
    // How the external editor is started (a launch option of the run) and
    // how long the start waits for it, in tenths of a second. Kept for the
    // profile; a program run with a file waits for the program to end.
    bool ExternalEditorLaunchOption() const { return m_externalEditorLaunch; }
    void setExternalEditorLaunchOption(bool option) { m_externalEditorLaunch = option; }
    int32_t ExternalEditorWait() const { return m_externalEditorWait; }
    void setExternalEditorWait(int32_t wait) { m_externalEditorWait = wait; }

    // The format of a new, empty audio file (for a cart without audio): the
    // store's own format once the store is open, else the default format
    // (WAV, PCM, 16 bits, 44100 Hz, stereo). A copy.
    std::shared_ptr<audiofile::AudioFormat> DefaultAudioFormat() const;
    // The format recordings are made in and the volume the players are
    // given: the profile's values once the store is open, else their
    // defaults (AudioSettings.h). A copy of the format.
    std::shared_ptr<audiofile::AudioFormat> RecordingFormat() const;
    int16_t PlayersVolume() const;

    // Whether a playing player may be stopped by the user: 0 yes, 1 no, 255
    // each user's own choice ("PlayerStopPolicy").
    int32_t PlayerStopPolicy() const { return m_playerStopPolicy; }
    void setPlayerStopPolicy(int32_t value) { m_playerStopPolicy = value; }
    // The players a cart without a player of its own is played in: from
    // the first to the last (-1: no bound; "PlayerChoiceFirst",
    // "PlayerChoiceLast").
    int16_t PlayerChoiceFirst() const { return m_playerChoiceFirst; }
    void setPlayerChoiceFirst(int16_t player) { m_playerChoiceFirst = player; }
    int16_t PlayerChoiceLast() const { return m_playerChoiceLast; }
    void setPlayerChoiceLast(int16_t player) { m_playerChoiceLast = player; }
    // Player n's output device by name, "" for the default output
    // ("PlayerOutputDevice<n>"); the recorder's input device
    // ("RecorderInputDevice").
    QString PlayerOutputDevice(int16_t player) const;
    void setPlayerOutputDevice(int16_t player, const QString &device);
    QStringList PlayerOutputDevices() const { return m_outputDevices; }
    QString RecorderInputDevice() const { return m_inputDevice; }
    void setRecorderInputDevice(const QString &device) { m_inputDevice = device.trimmed(); }
    // Seconds of nothing but digital silence from a recording's first frame
    // after which the recording stops ("RecorderSilenceStop"; 0, the
    // default: never).
    int32_t RecorderSilenceStop() const { return m_silenceStop; }
    void setRecorderSilenceStop(int32_t seconds) { m_silenceStop = qBound(0, seconds, 3600); }

    // The players panel's row: how many mini players it shows
    // ("DisplayedPlayerCount"; every player until set), which players are
    // always shown ("PlayerAlwaysShown<n>", every player until set) and
    // which are shown now because their player asked to be
    // ("PlayerShownOnDemand<n>", none until set). Players are numbered from 1.
    int16_t DisplayedPlayerCount() const { return m_displayedPlayerCount < 0 ? m_numberPlayers : m_displayedPlayerCount; }
    void setDisplayedPlayerCount(int16_t count) { m_displayedPlayerCount = count; }
    bool PlayerAlwaysShown(int16_t player) const { return m_alwaysShown.value(player, true); }
    void setPlayerAlwaysShown(int16_t player, bool shown) { m_alwaysShown.insert(player, shown); }
    bool PlayerShownOnDemand(int16_t player) const { return m_shownOnDemand.value(player, false); }
    void setPlayerShownOnDemand(int16_t player, bool shown) { m_shownOnDemand.insert(player, shown); }
    // The volume every player starts with and items dropped on a player get.
    int16_t DefaultPlayerVolume() const { return PlayersVolume(); }

    // The folder the audio editors make their work folders in; "" leaves
    // the choice to the program.
    QString TempFolder() const { return m_tempFolder; }
    void setTempFolder(const QString &folder) { m_tempFolder = folder; }

    // The audio editor's two devices (the device list's numbers, 0 the
    // default): the first records, the second plays and previews.
    int32_t EditorDevice(int index) const { return index == 1 ? m_editorDevice1 : m_editorDevice2; }
    void setEditorDevice(int index, int32_t number) { (index == 1 ? m_editorDevice1 : m_editorDevice2) = number; }

    // The player a hook (a cart's start heard in advance) prefers and the
    // player previews go to: kAnyPlayer, kLastPlayer (255 is read as the
    // last player too) or a player's number. A new profile: any player for
    // the hook, the last player for previews.
    static constexpr int16_t kAnyPlayer = 0;
    static constexpr int16_t kLastPlayer = 99;
    int16_t PreferredHookPlayer() const { return m_hookPlayer; }
    void setPreferredHookPlayer(int16_t player) { m_hookPlayer = player; }
    int16_t PreviewPlayer() const { return m_previewPlayer; }
    void setPreviewPlayer(int16_t player) { m_previewPlayer = player; }
    // How such a choice reads: "Any Player", "Last Player" or "Player <n>".
    static QString PlayerChoiceName(int16_t player);

    // Stores the players', editors' and folder values under the profile's key.
    bool SaveProfile(const QString &profile) const;

    // The store's settings of the profile; empty until the store is open.
    std::shared_ptr<AudioSettings> StoreSettings() const { return m_store; }
    void setStoreSettings(std::shared_ptr<AudioSettings> settings) { m_store = std::move(settings); }

private:
    int32_t m_debugMode = 0;
    QString m_profile;
    int16_t m_numberPlayers = 0;
    QString m_externalEditor;
    bool m_externalEditorLaunch = false;
    int32_t m_externalEditorWait = 0;
    QString m_tempFolder;
    int32_t m_editorDevice1 = 0;
    int32_t m_editorDevice2 = 0;
    int32_t m_playerStopPolicy = 0;
    int16_t m_playerChoiceFirst = -1;
    int16_t m_playerChoiceLast = -1;
    int16_t m_displayedPlayerCount = -1;
    int16_t m_hookPlayer = kAnyPlayer;
    int16_t m_previewPlayer = kLastPlayer;
    QMap<int16_t, bool> m_alwaysShown;
    QMap<int16_t, bool> m_shownOnDemand;
    QStringList m_outputDevices;
    QString m_inputDevice;
    int32_t m_silenceStop = 0;
    std::shared_ptr<AudioSettings> m_store;
};

} // namespace audiostore
