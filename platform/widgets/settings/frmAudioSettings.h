#pragma once
// The audio settings of a run: this workstation's players and external
// audio editor (kept with the profile in the machine scope) and, once the
// audio store is open, the profile's store format, import rules, recording
// format and players' volume (kept in the store, shared by every
// workstation of the profile). OK stores what
// changed; the dialog answers whether anything did.

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace audiostore {
class RunAudioSettings;
}

namespace settings {

class frmAudioSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmAudioSettings(audiostore::RunAudioSettings &settings, QWidget *parent = nullptr);

    // Shows the dialog modally over `owner`; true when OK stored a change.
    // The option is the callers' and changes nothing here.
    static bool DisplaySettings(audiostore::RunAudioSettings &settings, int32_t option, QWidget *owner);

    // Stores what changed and closes; false, and the dialog open, when the
    // values could not be stored.
    bool cmdOK_Click();
    // Puts the first known editor found on this computer into the box;
    // tells the person when there is none.
    void cmdFindEditor_Click();
    bool Changed() const { return m_changed; }

    QSpinBox *spnNumberPlayers = nullptr;
    QLineEdit *txtTempFolder = nullptr;
    QLineEdit *txtExternalEditor = nullptr;
    QPushButton *cmdFindEditor = nullptr;
    QCheckBox *chkEditorLaunchOption = nullptr;
    QDoubleSpinBox *spnEditorWait = nullptr;
    // Players and recorder: who may stop a playing player, the players a
    // cart is played in when none is named (0: no bound), each player's
    // output device and the recorder's input device ("" the default).
    QComboBox *cboPlayerStop = nullptr;
    QSpinBox *spnChoiceFirst = nullptr;
    QSpinBox *spnChoiceLast = nullptr;
    QTableWidget *tblOutputDevices = nullptr;
    // Columns 1 and 2 of each player's row: always shown, shown on demand.
    QSpinBox *spnDisplayedPlayerCount = nullptr;
    QComboBox *cboInputDevice = nullptr;
    QComboBox *cboEditorRecordDevice = nullptr, *cboEditorPlayDevice = nullptr;
    // Null while the audio store is not open.
    QComboBox *cboStoreFormat = nullptr;
    QCheckBox *chkAllowMixedFormats = nullptr;
    QCheckBox *chkConvertOnImport = nullptr;
    QComboBox *cboRecordingFormat = nullptr;
    QSpinBox *spnPlayersVolume = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    // One row per player, each keeping the device it showed.
    void fillOutputDevices(int players);
    QString outputDevice(int player) const;
    // Whether a player's check box in that column of the table is on.
    bool playerFlag(int player, int column) const;
    bool storeValuesChanged() const;
    bool applyStoreValues();

    audiostore::RunAudioSettings &m_settings;
    bool m_changed = false;
};

} // namespace settings
