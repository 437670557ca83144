#pragma once
// The built-in audio editor window: one cart of the audio store (or, in
// standalone mode, one audio file) in an MDI child of the main window. The
// editor pool keeps up to three; a closed window empties itself and hides,
// and is unloaded only when the program shuts down.
//
// Editor modes: 1 preview player (no waveform), 2 waveform view, 3 the full
// editing surface.
//
// The members are split over files by what they do:
//   frmVelourEdit.cpp          the controls at their design places, loading
//   frmVelourEditLifecycle.cpp activation, closing, hiding, unloading, caption
//   frmVelourEditSettings.cpp  settings and the four display properties
//   frmVelourEditButtons.cpp   button states, edited flags, the details tabs
//   frmVelourEditLayout.cpp    the resize rules (VelourEditLayout.h)
//   frmVelourEditColours.cpp   the colour scheme
//   frmVelourEditProgress.cpp  progress panel, position read-out, waveform scan
//   frmVelourEditTransport.cpp play, pause, stop, loop play, recording
//   frmVelourEditSeek.cpp      position, seeking, selection, the repeat timer
//   frmVelourEditEvents.cpp    the editing surface's events, the selection's state
//   frmVelourEditSave.cpp      saving into the cart; frmVelourEditWrite.cpp its audio

#include "forms/Form.h"
#include "interfaces/IfrmVelourEdit.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class cCopyAudioFileNCT;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QTabBar;
class QTabWidget;
class QToolBar;
class QTimer;
class QToolButton;

namespace audiofile {
class AudioFormat;
}
namespace audiostore {
class HDItem;
class PeakFile;
class TimingPointAction;
using TimingCommand = TimingPointAction;
} // namespace audiostore
namespace controls {
class AudioAmpBar2;
class AudioEditor2;
class ColourRenderer;
class uHoverButton;
class uWaveform;
} // namespace controls
namespace playout {
class uVelourPlayer4;
}

namespace desk {

enum EditorMode : int32_t { emPreviewPlayer = 1, emWaveformView = 2, emFullEditor = 3 };

class frmVelourEdit : public QWidget, public Form, public IfrmVelourEdit {
    Q_OBJECT
public:
    explicit frmVelourEdit(QWidget *parent = nullptr);
    ~frmVelourEdit() override;

    // --- Public state ---
    QString EditHDRef;
    bool bEdited = false;
    bool bAudioEdited = false;
    std::shared_ptr<audiostore::HDItem> mclsAudioInformation;
    float SelectedStart = 0;
    float SelectedLength = 0;
    bool bLoadingInfo = false;
    bool bSavingInfo = false;
    bool bInhibitUnloading = false;
    // Nested event loops of the editor's work under way (letEventsRun).
    int m_workWaits = 0;
    // Timing fields being written by the window itself, and the timing order
    // check switched off while several points move together.
    bool bUpdatingTimes = false;
    bool bInhibitTimingOrder = false;
    // The timing fields do not cross-check one another while set.
    bool bValidatingTimes = false;
    // -1 back, 1 forward: the direction of a held seek button.
    int32_t SeekDirection = 0;
    QTimer *tmrSeekRepeat = nullptr; // repeats a held nudge or play button, 250 ms
    int32_t CurrentPicture = 0;      // the picture shown in the pictures panel, from 1

    // --- IfrmVelourEdit ---
    void SetContentType(int16_t ContentType, int16_t Category) override;
    void ClearEdits() override;
    QVariant SetTempLocationOverride(const QString &TempPath) override;
    void SetDisplayScaleMode(int32_t mode) override;
    void setDisplayDescriptions(bool show) override;
    void setDisplayTimings(bool show) override;
    audiostore::IAudioCallback *CallbackForm() const override { return m_callbackForm; }
    void setCallbackForm(audiostore::IAudioCallback *callback) override { m_callbackForm = callback; }
    void HideMe() override { HideMe(0, false); }
    bool OpenHDItem(const QString &HDRef, int32_t openMode, bool showBeforeWaveform) override;
    void ClearDetails() override { ClearDetails(int32_t(0)); }

    // --- Life cycle ---
    bool CancelHide(int UnloadMode);
    void HideMe(int Cancel, bool Unloading);
    void UpdateCaption();
    void Form_Activate();
    void Form_Resize();

    // --- Settings and properties ---
    void LoadSettings();
    bool DisplayDescriptions() const { return mbDisplayDescriptions; }
    bool DisplayTimings() const { return mbDisplayTimings; }
    bool AllowEditInformation() const { return mbAllowEditInformation; }
    void setAllowEditInformation(bool allow);
    bool StandaloneMode() const { return mbStandaloneMode; }
    void setStandaloneMode(bool standalone);

    // --- Plain audio files and the outside audio editor
    //     (frmVelourEditFiles.cpp, frmVelourEditExternal.cpp) ---
    // Opens the named file, or the one chosen in the open dialog when the
    // name is empty; unsaved edits of the open file are offered for saving
    // first. True when the file is open in the window afterwards.
    bool OpenFile(const QString &fileName);
    // The edited audio (full editor only) and the details into the item's
    // own file; a new file is named through SaveAsFile.
    bool SaveFile();
    // The save dialog's file and format; `fileName` comes back as chosen.
    // The edited flags clear only when the whole audio was saved.
    bool SaveAsFile(QString &fileName, bool selectionOnly);
    // The cart's audio edited in the outside editor program of the audio
    // settings, and taken back with the details the program left in it.
    void EditWithExternalEditor();
    // The encoding of a save: a format of the type `typeOptions` names, with
    // the options 32 (that type's encodings) or 48 (Windows Media's); tests
    // replace the chooser.
    using EncodingChooser =
        std::function<bool(QWidget *owner, audiofile::AudioFormat &format, int32_t typeOptions, int32_t options)>;
    static void setEncodingChooser(EncodingChooser chooser);
    static bool ChooseFormat(QWidget *owner, audiofile::AudioFormat &format, int32_t typeOptions, int32_t options);

    // --- Buttons and flags ---
    void UpdateButtons();
    void SetTextEdited();
    void SetAudioEdited();
    void tbsDetails_Click();
    void DisableAudioToolbar();

    // --- Progress and position ---
    void ShowProgress(const QString &Description);
    void HideProgress();
    // Lets the events run in the middle of the editor's own work (for at
    // most maxMs when above 0). The work goes on with the window afterwards,
    // so the window refuses to close while the events run.
    void letEventsRun(int maxMs = 0);
    bool WaitingInWork() const { return m_workWaits > 0; }
    void UpdatePositionPart(float Position, bool UpdatePlayDisplay);
    void hovScanAudio_Click();
    // The copy object of an export or command: its progress drives the panel.
    void setCopyAudio(std::shared_ptr<cCopyAudioFileNCT> copy);
    std::shared_ptr<cCopyAudioFileNCT> CopyAudio() const { return clsCopyAudio; }
    void clsCopyAudio_AddAudioStart(bool &Cancel);
    void clsCopyAudio_AddAudioProgress(int16_t PercentComplete, bool &Cancel);
    void clsCopyAudio_AddAudioEnd();
    void clsCopyAudio_ScanAudioStart(bool &Cancel);
    void clsCopyAudio_ScanAudioProgress(int16_t PercentComplete, bool &Cancel);

    // --- Timing points (frmVelourEditTiming.cpp) ---
    void HighlightTimingButtons(int32_t TimingPoint);
    void DisplayTimes(bool UpdateMarkers);
    void UpdateEditorMarkers();
    void DrawTimingPoints();
    int32_t SelectedTiming() const { return mlngHighlightedTiming; }
    // The preview bands as picAudioView paints them.
    const QImage &AudioViewImage() const { return m_audioViewImage; }

    // --- Editor setup, display modes and zoom (frmVelourEditSetup.cpp) ---
    bool SetupEditor(int32_t Flags = 0);
    void UpdateZoomButtons();
    void ClampToAudioLength(int64_t &First, int64_t &Last);
    void cmdZoomFull_Click();
    void cmdZoomIn_Click();
    void cmdZoomOut_Click();
    void cmdZoomSelection_Click();
    void cmdZoomSelectionStart_Click();
    void cmdZoomSelectionEnd_Click();
    void hovOpenFullEditor_Click();
    void hovRefreshWaveform_Click();
    void ctlWaveForm_HighlightChanged();
    void ctlWaveForm_MouseDown(int Button, int Shift, float X, float Y);
    void ctlWaveForm_MouseMove(int Button, int Shift, float X, float Y);
    void ctlWaveForm_MouseUp();
    void ctlWaveForm_ZoomChanged();
    void HWndGrab1_MouseWheel(int Direction);
    // A section is highlighted (the surface's selection, or the waveform's).
    bool AudioSelected() const;
    // The format chooser a new, empty cart may offer; tests replace it.
    using FormatChooser = std::function<bool(QWidget *owner, audiofile::AudioFormat &format)>;
    static void setFormatChooser(FormatChooser chooser);

    // --- Content type, category, copyright code
    //     (frmVelourEditCategories.cpp); the pictures panel
    //     (frmVelourEditPictures.cpp) ---
    void FillCategoryList();
    void SetCopyrightCodeFromCategory();
    void DisplayPictures();
    void cmdNextPicture_Click();
    void comboContentType_Click();
    void comboCategory_Click();
    void imgComboEndType_Click();

    // --- Clearing and showing the details (frmVelourEditClear.cpp,
    //     frmVelourEditDetails.cpp) ---
    void ClearDetails(int32_t Flags);
    void FillHardwareCommandCombo(QComboBox *Line, QComboBox *Type);
    void DisplayDetails(int32_t OpenMode);
    void SelectHardwareType(const std::shared_ptr<audiostore::TimingCommand> &Command, QComboBox *Line,
                            QComboBox *Type);
    // The six command lists: audio start, intro start, intro end, hook
    // start, hook end, extro.
    std::array<QComboBox *, 6> CommandCombos() const;

    // --- Transport (frmVelourEditTransport.cpp) ---
    // 1 Play Selected, 2 Play through, 3 Play Loop.
    int32_t PlayMode = 2;
    void SetPlayModeImage(int32_t Mode);
    void PlayAudio();
    void PauseOrResume();
    bool IsPlaying() const;
    void TogglePlayStop();
    void TogglePlayPause();
    void hovPlayPause_Click();
    void hovStop_Click();
    void cmdPlayLoop_Click();
    void RecordClicked();
    void hovRecord_Click();
    // A recording the surface ended at a limit: kept, and the reason told.
    void ctlEditor_RecordingStopped(const QString &Reason);
    void prgPlayProgress_MouseDown(int Button, int Shift, float X, float Y);
    void prgPlayProgress_MouseMove(int Button, int Shift, float X, float Y);
    void ctlVelourPlayer_Loaded();
    void ctlVelourPlayer_Unloaded();
    void ctlVelourPlayer_PlayEnded();
    void ctlVelourPlayer_StateChanged();
    void ctlVelourPlayer_PositionChanged();
    // The keyboard focus to the editing surface, when the window is enabled
    // and visible and the surface is shown.
    void FocusEditor();
    // The picture of the play-mode button ("play", "playarrow", "loop").
    QString PlayModePicture() const { return m_playModePicture; }

    // --- Position, seeking and selection (frmVelourEditSeek.cpp) ---
    void SeekForward(float SeekAmount);
    void SeekBackward(float SeekAmount);
    void SeekPosition(float NewPosition);
    float CurrentPosition() const;
    void SetSelection(float StartPosition, float EndPosition);
    float GetSelectionStart() const;
    float GetSelectionEnd() const;
    void hovSeekStart_Click();
    void hovSeekEnd_Click();
    void hovFastForward_MouseDown(int Button, int Shift, float X, float Y);
    void hovRewind_MouseDown(int Button, int Shift, float X, float Y);
    void hovFastForward_MouseUp();
    void hovRewind_MouseUp();
    void tmrSeekRepeat_Timer();
    void pnlSelection_Click();

    // --- The surface's events (frmVelourEditEvents.cpp) ---
    void ctlEditor_Progress(int16_t Percent);
    void ctlEditor_AudioChanged();
    void ctlEditor_CursorChanged();
    void ctlEditor_PositionChanged();
    void ctlEditor_PlayStopped();
    void ctlEditor_Levels(int16_t Left, int16_t Right);
    void ctlEditor_MarkerMoved(int32_t Index);
    void ctlEditor_SelectView();
    void ctlEditor_MouseActivity();
    void ctlVelourPlayer_Levels(int16_t Left, int16_t Right);
    void WaveHighlightChanged();
    // Yields to the event loop while the surface works; tests count them.
    using Yielder = std::function<void()>;
    static void setYielder(Yielder yielder);

    // --- Opening (frmVelourEditOpen.cpp) ---
    bool IsCartInUse() const;

    // --- Saving (frmVelourEditSave.cpp, frmVelourEditWrite.cpp) ---
    // True only when the item was stored into the cart.
    bool SaveItem();
    bool SaveCart();
    // --- Import and export (frmVelourEditImport.cpp, frmVelourEditExport.cpp) ---
    // The cart's audio replaced by an audio or transport file that the
    // person chooses.
    void ImportIntoCart();
    // The saved cart as a transport file; the whole audio as a WAV file with
    // the cart's details in it.
    void ExportTransport();
    void ExportAudio();
    // The selection as a WAV file; an empty FileName asks for one and the
    // name chosen comes back in it. Result: True when the file was written.
    void ExportSectionToFile(QString &FileName, bool &Result);
    // The selection into another cart the person chooses; Result: True
    // when that cart holds it.
    void ExportSectionToCart(bool &Result);
    // The selection as a clip onto the docked pad.
    void ExportSectionToPad();
    // The selection to a file (standalone) or into another cart.
    bool SaveSelection();
    // The zip objects' progress moves the progress bar.
    void duzip_UnZipMinorStatus(const QString &ItemName, int32_t Percent, bool &Cancel);
    void dzip_ZipMinorStatus(const QString &ItemName, int32_t Percent, bool &Cancel);
    // The message a save of the item as it stands is refused with; empty
    // when the store can take it.
    QString SaveRefusal() const;
    // The full editor's edited audio over the cart's file; False (after
    // saying why) when it could not be written.
    bool WriteCartAudio();

    // --- Edits (frmVelourEditEdits.cpp) ---
    void AudioCut();
    void AudioCopy();
    void AudioPaste();
    void AudioMixPaste();
    void AudioDeleteSelection();
    void AudioSelectAll();
    void AudioUndo();
    void AudioRedo();
    // An empty Filename asks for one; the chosen name is written back.
    void AudioInsertFile(bool &MixInsert, QString &Filename);
    void AudioInsertPad(bool &MixInsert);
    // The mix levels in percent, of the audio there and of the audio mixed
    // in: the logged-on user's, held within 1 to 300 (50 and 50 without a
    // user); stored only for a logged-on user.
    static constexpr char kMixOriginalSetting[] = "EditorMixPasteOriginalPercentage";
    static constexpr char kMixNewAudioSetting[] = "EditorMixPasteNewAudioPercentage";
    void ReadMixLevels(int16_t &OriginalLevel, int16_t &NewAudioLevel) const;
    void StoreMixLevels(int16_t OriginalLevel, int16_t NewAudioLevel);
    // The levels read and shown in the mix dialog; True after OK.
    bool AskMixLevels(int16_t &OriginalLevel, int16_t &NewAudioLevel);
    // A surface call's result code: True when 0. A refused or failed call
    // raises no AudioChanged, which would hide the progress panel and bring
    // the toolbar back; that is done here, and the failure told, saying what
    // was being done (Action: "cutting the audio").
    bool SurfaceResult(const QString &Action, int32_t rc);
    void SurfaceFailed(const QString &Action, const QString &Reason);

    // --- Audio toolbar commands and effects (frmVelourEditCommands.cpp,
    //     frmVelourEditEffects.cpp) ---
    // Runs one command of the audio toolbar by its key (in any letter case):
    // the surface's playback stops first, and the surface takes the focus
    // afterwards unless the command ended early.
    void ProcessAudioButton(const QString &ButtonKey);

    // --- The main toolbar, snapshots, keys and cart navigation
    //     (frmVelourEditMainToolbar.cpp, frmVelourEditSnapshots.cpp,
    //     frmVelourEditKeyboard.cpp) ---
    // Runs one main toolbar command by its key, in any letter case; a key
    // beginning "revertsnapshot" (exactly so) restores that menu entry's
    // snapshot. Unknown keys do nothing.
    void ProcessButton(const QString &Key);
    // A button's key, the button whose menu opens, a menu entry's key.
    void toolMain_ButtonClick(const QString &Key);
    void toolMain_ButtonDropDown(const QString &Key);
    void toolMain_ButtonMenuClick(const QString &Key);
    void ShowOriginalAudioInformation();
    // The commands below return False when they ended early (the trace
    // says why, through EndProcessButtonEarly).
    static void EndProcessButtonEarly(const QString &Why);
    bool DeleteCart();
    // Snapshots: named copies of the cart's audio, details written in, in a
    // "SnapShots" folder beside the cart's file.
    bool CreateSnapshot();
    // Refills the snapshot entries of the "createsnapshot" menu from disk.
    void ListSnapshots();
    bool RestoreSnapshot(const QString &Key);
    // The typed name with each character a file name cannot hold made a
    // blank; empty when nothing but blanks would remain.
    static QString SnapshotName(const QString &Typed);
    // The snapshot file of that name for the cart's audio file.
    static QString SnapshotPath(const QString &AudioFile, const QString &Name);
    // The window sees every key before its focused control. KeyCode (a
    // virtual-key code) comes back 0 when the key was used; Shift holds
    // 1 Shift, 2 Ctrl, 4 Alt. KeyAscii likewise.
    void Form_KeyDown(int &KeyCode, int Shift);
    void Form_KeyPress(int &KeyAscii);
    // Whether Form_KeyDown would act on the key as things stand (so that
    // the main window's shortcuts leave it to the window).
    bool HandlesKey(int KeyCode, int Shift);
    // One key of the table; Act false only asks whether it would act.
    bool RunKeyRow(int &KeyCode, int Shift, bool Act);
    // The control a key is for: the one that received it, else the focus.
    QWidget *ActiveControl() const;
    // The key preview's look at an event on its way to Receiver; True when
    // the window used the key.
    bool PreviewKey(QObject *Receiver, QEvent *Event);
    void hovNavNext_Click();
    void hovNavPrevious_Click();
    QString ShownHDRef() const override { return EditHDRef; }
    // The previous or next cart of the audio wall in this window.
    void NavigateCart(bool Next);
    // Made once by Form_Load.
    void connectMainToolbarHandlers();
    void installKeyPreview();

    // Tests hear each step a command takes (a window member, an effect dialog
    // or a transform of the surface, with its values) just before it runs.
    using CommandRecorder = std::function<void(const QString &step, const QVariantList &values)>;
    static void setCommandRecorder(CommandRecorder recorder);

private:
    // Silence or noise of a typed length; False when the command ended early.
    bool InsertSilenceOrNoise(bool Noise, bool bWasEmpty);
    // The effects with remembered parameters, by key.
    void RunEffect(const QString &Key);
    // Marks the audio edited, disables the audio toolbar and shows the
    // progress panel, as every change of the audio begins.
    void StartAudioEdit(const QString &Description);
    // A surface call's result, a failure told with the command's key.
    bool AudioEditResult(const QString &Key, int32_t rc);
    // Runs a transform with ProcessOption off, so that its result is not
    // scaled to fit below full scale (the fades, amplifying); on again after.
    int32_t Unfitted(const char *Step, const QVariantList &Values, const std::function<int32_t()> &Call);
    static void RecordStep(const QString &step, const QVariantList &values = {});

public:

    // --- Whole-file conversions, the audio toolbar's clicks and menus,
    //     playing sections and the automatic extro (frmVelourEditConvert.cpp,
    //     frmVelourEditToolbar.cpp, frmVelourEditSections.cpp) ---
    // The "audioformat" and "rmsnormalise" commands: the cart's whole file
    // rewritten in another format, or RMS-normalised. False when the command
    // ended before touching anything (a refused save, a cancelled chooser,
    // the format unchanged): the surface then does not take the focus.
    bool ConvertCartAudioFormat();
    bool RMSNormaliseCart();
    // The format chooser as set by setFormatChooser.
    static bool ChooseFormat(QWidget *owner, audiofile::AudioFormat &format);
    // The audio toolbar: a button's key, the button whose menu opens, a menu
    // entry's key; the waveform view's two clip buttons.
    void toolAudioEditor_ButtonClick(const QString &Key);
    void toolAudioEditor_ButtonDropDown(const QString &Key);
    void toolAudioEditor_ButtonMenuClick(const QString &Key);
    void hovWaveExportClip_Click();
    void hoxWaveAddClipToPad_Click();
    // Hearing the intro, the hook and the end; the timing shortcuts; the
    // extro found in the cart's stored audio.
    void hovPlayIntro_Click();
    void hovPlayHook_Click();
    void hovPlayEnding_Click();
    void hovKeyboardHelp_Click();
    void hovAutoExtro_Click();

private:
    // Inserts ("pastecart") or mixes in ("mixpastecart") the whole audio of
    // a cart chosen in the cart browser.
    void PasteCart(bool Mix);

public:

    // --- Timing-point set buttons and typed fields
    //     (frmVelourEditTimingFields.cpp) ---
    // A set button writes a time from the editor into its field: the start
    // buttons the selection (or, without one, the position into the start),
    // the others the position. The loop buttons, while stopped at 0, play
    // up to their stored point instead.
    void hovSetIntroStart_Click();
    void hovSetIntroMid_Click();
    void hovSetIntroEnd_Click();
    void hovSetHookStart_Click();
    void hovSetHookEnd_Click();
    void hovSetExtro_Click();
    void cmdSetLoopStart_Click();
    void cmdSetLoopEnd_Click();
    // A space on set button Index (2 .. 7) runs its click and becomes 0.
    void hovSet_KeyPress(int32_t Index, int &KeyAscii);
    // A typed field stores its time within the point's range and shows it
    // back; then, unless bInhibitTimingOrder, the other points follow it.
    void mtxtIntroStart_Change();
    void mtxtIntroMid_Change();
    void mtxtIntroEnd_Change();
    void mtxtHookStart_Change();
    void mtxtHookEnd_Change();
    void mtxtExtro_Change();
    void mtxtLoopStart_Change();
    void mtxtLoopEnd_Change();

    // --- Timing-point nudge and play buttons, commands and hardware codes
    //     (frmVelourEditNudge.cpp, frmVelourEditTimingCommands.cpp) ---
    // Index 2 .. 7 is the timing point; Button 1 left, 2 right, 0 from the
    // repeat timer or the keyboard (which only nudge or jump); Shift holds
    // 1 for Shift, 2 for Ctrl, 4 for Alt.
    void hovTimingNudgeLeft_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void hovTimingNudgeRight_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void hovTimingPlay_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void hovTimingNudgeLeft_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void hovTimingNudgeRight_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void hovTimingPlay_MouseUp(int Index, int Button, int Shift, float X, float Y);
    // The six command lists by CommandCombos() index, and the five hardware
    // pairs by comboHWLine index. A key handler's KeyAscii comes back 0 when
    // the key is dropped.
    void comboCommand_Change(size_t Index);
    void comboCommand_KeyPress(size_t Index, int &KeyAscii);
    void comboHWLine_Change(size_t pair);
    void comboHWLine_KeyPress(size_t pair, int &KeyAscii);
    void comboHWType_Change(size_t pair);
    void connectTimingCommandHandlers();

    // --- Cart details fields: copyright, pictures and colours, text fields
    //     and their commands (frmVelourEditCopyright.cpp,
    //     frmVelourEditPictures.cpp, frmVelourEditTextFields.cpp,
    //     frmVelourEditFieldCommands.cpp) ---
    // Each field writes the open item as it changes and marks the details
    // edited; while bLoadingInfo is set they store nothing.
    void listCopyrightCode_Click();
    void listCopyrightCode_Change();
    void mtxtCopyrightMusicDuration_Change();
    void mtxtCopyrightTotalDuration_Change();
    void mtxtCopyrightMusicDuration_GotFocus();
    void mtxtCopyrightTotalDuration_GotFocus();
    // The pictures panel: picture CurrentPicture of the cart's series.
    void cmdImportPicture_Click();
    void cmdPreviousPicture_Click();
    void cmdMovePicUp_Click();
    void cmdMovePicDown_Click();
    void cmdChangeBackgroundColour_Click();
    void cmdChangeForegroundColour_Click();
    // The free-text fields share one change handling (Field is the control).
    void TextField_Change(QWidget *Field);
    void txtDescription_Change(int Index);
    // KeyAscii comes back 0 when the key is dropped.
    void txtDescription_KeyPress(int Index, int &KeyAscii);
    void cmdCopyProductTitle_Click();
    void txtKillDate_Change();
    void txtKillDate_LostFocus();
    void txtMaxLoop_Change();
    // The check boxes, look-ups, copy and swap buttons beside the fields.
    void chkCopyrightMusicDuration_Click();
    void chkCopyrightTotalDuration_Click();
    void chkCopyrightCode_Click();
    void chkKillDate_Click();
    void chkLoop_Click();
    void chkMaxLoop_Click();
    void chkLoopJump_Click();
    void chkDefaultColours_Click();
    void cmdGoogleDesc_Click(int Index);
    void cmdImageSearch_Click();
    void cmdISRCLookup_Click();
    void cmdClearPic_Click();
    void cmdCopyMusicTitle_Click();
    void cmdCopyPerformer_Click();
    void cmdSwapDescriptions_Click(int Index);

    // --- Colours ---
    void clsRenderer_FactorsChanged();

    // --- Layout handlers (the resize rules) ---
    void picTransport_Resize();
    void picGeneral_Resize();
    void picAudioDisplay_Resize();
    void picTimingButtons_Resize();
    void picPlaySections_Resize();
    void picZoomControls_Resize();
    void picOther_Resize();
    void picCopyrightMain_Resize();
    void picAudioView_MouseMove(int x, int y);
    void picEditorCrashProtector_Click();

    // The editor mode and the window's private flags, for its other parts.
    int32_t EditorMode() const { return mlngEditorMode; }
    void setEditorMode(int32_t mode);
    bool ExtendedTimings() const { return mbExtendedTimings; }

    // A toolbar button by key (main, audio or preview toolbar).
    QAction *MainButton(const QString &key) const { return m_mainButtons.value(key); }
    QAction *AudioButton(const QString &key) const { return m_audioButtons.value(key); }
    QAction *PreviewButton(const QString &key) const { return m_previewButtons.value(key); }

    // The free space a check of the temporary folder asks for; tests
    // replace the check.
    using DiskSpaceCheck = std::function<bool(const QString &path, double bytes, bool silent)>;
    static void setDiskSpaceCheck(DiskSpaceCheck check);

    // --- Controls ---
    QToolBar *toolMain = nullptr;
    QWidget *pnlCartNumber = nullptr;
    QLabel *lblCartNumber = nullptr;
    QWidget *picNavigation = nullptr;
    controls::uHoverButton *hovNavPrevious = nullptr, *hovNavNext = nullptr;
    QTabBar *tbsDetails = nullptr;
    QWidget *picGeneral = nullptr, *picOther = nullptr;
    QWidget *fraTitles = nullptr, *pnlCustomColours = nullptr, *fraContentType = nullptr;
    std::array<QLabel *, 4> lblDescriptionDesc{};
    std::array<QLineEdit *, 4> txtDescription{};
    std::array<QToolButton *, 3> cmdSwapDescriptions{};
    std::array<QToolButton *, 4> cmdGoogleDesc{};
    QToolButton *cmdImageSearch = nullptr;
    QToolButton *cmdChangeBackgroundColour = nullptr, *cmdChangeForegroundColour = nullptr;
    QWidget *chkDefaultColours = nullptr;
    QLabel *lblContentTypeDesc = nullptr, *lblCategoryDesc = nullptr, *lblEndTypeDesc = nullptr;
    QComboBox *comboContentType = nullptr, *comboCategory = nullptr, *imgComboEndType = nullptr;
    QComboBox *comboASCommand = nullptr, *comboISCommand = nullptr, *comboIECommand = nullptr;
    QComboBox *comboHSCommand = nullptr, *comboHECommand = nullptr, *comboEXCommand = nullptr;
    QWidget *picAudioDisplay = nullptr;
    QToolBar *toolAudioEditor = nullptr, *toolAudioPreview = nullptr;
    controls::uHoverButton *hovOpenFullEditor = nullptr, *hovRefreshWaveform = nullptr;
    controls::uHoverButton *hovWaveExportClip = nullptr, *hoxWaveAddClipToPad = nullptr;
    controls::AudioEditor2 *ctlEditor = nullptr;
    QWidget *pnlAudioEditorCover = nullptr;
    controls::uWaveform *ctlWaveForm = nullptr;
    controls::uHoverButton *hovScanAudio = nullptr;
    QWidget *fraNoWaveform = nullptr, *picAudioView = nullptr, *pnlAudioPart = nullptr;
    QLabel *lblAudioPart = nullptr;
    QProgressBar *prgPlayProgress = nullptr;
    QWidget *picEditorCrashProtector = nullptr;
    controls::AudioAmpBar2 *nctLeftVol = nullptr, *nctRightVol = nullptr;
    QWidget *picZoomControls = nullptr;
    std::array<controls::uHoverButton *, 6> zoomButtons{}; // cmdZoomIn .. cmdZoomFull
    QWidget *pnlProgress = nullptr;
    QLabel *lblProgressDesc = nullptr;
    QProgressBar *prgProgress = nullptr;
    QWidget *pnlSelection = nullptr;
    QLabel *lblSelectionDesc = nullptr, *lblSelectionLength = nullptr;
    QWidget *picTimingButtons = nullptr, *picPlaySections = nullptr;
    controls::uHoverButton *hovKeyboardHelp = nullptr;
    // Index 2 .. 7: intro start, intro middle, intro end, hook start, hook end, extro.
    std::array<controls::uHoverButton *, 8> hovSet{};
    std::array<QLineEdit *, 8> mtxtTiming{};
    std::array<controls::uHoverButton *, 8> hovTimingNudgeLeft{}, hovTimingPlay{}, hovTimingNudgeRight{};
    controls::uHoverButton *hovSetIntroStart = nullptr, *hovSetIntroMid = nullptr, *hovSetIntroEnd = nullptr;
    controls::uHoverButton *hovSetHookStart = nullptr, *hovSetHookEnd = nullptr, *hovSetExtro = nullptr;
    controls::uHoverButton *hovPlayIntro = nullptr, *hovPlayHook = nullptr, *hovAutoExtro = nullptr;
    controls::uHoverButton *hovPlayEnding = nullptr;
    QWidget *fraCommandCover = nullptr;
    // The Other page: notes and pictures over copyright, timing and other.
    QTabWidget *tbsNotes = nullptr, *tbsOther = nullptr;
    QWidget *fraNotes = nullptr, *pnlPictures = nullptr;
    QPlainTextEdit *txtNotes = nullptr, *txtWebNotes = nullptr;
    QLineEdit *txtDAB = nullptr, *txtURL = nullptr, *txtOnlineStoreRef = nullptr;
    QLabel *lblWebTextDisplayDesc = nullptr;
    std::array<QLabel *, 4> lblCustomFieldDesc{}; // Index 1 .. 3
    std::array<QLineEdit *, 4> txtCustomField{};
    QLabel *imgPicture = nullptr, *lblNoPicture = nullptr, *lblPictureReferenceDesc = nullptr;
    QToolButton *cmdPreviousPicture = nullptr, *cmdNextPicture = nullptr, *cmdImportPicture = nullptr;
    QToolButton *cmdClearPic = nullptr, *cmdMovePicUp = nullptr, *cmdMovePicDown = nullptr;
    QWidget *fraCopyright = nullptr, *picCopyrightMain = nullptr, *picCopyrightTiming = nullptr;
    QCheckBox *chkCopyrightCode = nullptr;
    QComboBox *listCopyrightCode = nullptr; // item data: content type numbers
    QLineEdit *txtProductTitle = nullptr, *txtMusicTitle = nullptr, *txtPerformer = nullptr;
    QToolButton *cmdCopyProductTitle = nullptr, *cmdCopyMusicTitle = nullptr, *cmdCopyPerformer = nullptr;
    QLineEdit *txtComposer = nullptr, *txtPublisher = nullptr, *txtRecordLabel = nullptr;
    QLineEdit *txtRecordNumber = nullptr, *txtISRC = nullptr, *txtRightsManagementRef = nullptr;
    QLabel *lblISRCDesc = nullptr;
    QToolButton *cmdISRCLookup = nullptr;
    QCheckBox *chkCopyrightTotalDuration = nullptr, *chkCopyrightMusicDuration = nullptr;
    QLineEdit *mtxtCopyrightTotalDuration = nullptr, *mtxtCopyrightMusicDuration = nullptr;
    QCheckBox *chkLoop = nullptr, *chkLoopJump = nullptr, *chkMaxLoop = nullptr;
    QLineEdit *mtxtLoopStart = nullptr, *mtxtLoopEnd = nullptr, *txtMaxLoop = nullptr;
    QToolButton *cmdSetLoopStart = nullptr, *cmdSetLoopEnd = nullptr, *cmdPlayLoop = nullptr;
    // Intro start, intro end, hook start, hook end, extro.
    std::array<QComboBox *, 5> comboHWLine{}, comboHWType{};
    QComboBox *comboIntroStartHWLine = nullptr, *comboIntroEndHWLine = nullptr, *comboHookStartHWLine = nullptr;
    QComboBox *comboHookEndHWLine = nullptr, *comboExtroHWLine = nullptr;
    QComboBox *comboIntroStartHWType = nullptr, *comboIntroEndHWType = nullptr, *comboHookStartHWType = nullptr;
    QComboBox *comboHookEndHWType = nullptr, *comboExtroHWType = nullptr;
    QCheckBox *chkKillDate = nullptr;
    QLineEdit *txtKillDate = nullptr;
    QLabel *lblKillDay = nullptr, *lblKillDateNotes = nullptr;
    QWidget *fraOtherAudioInfo = nullptr;
    QLabel *lblAudioFormat = nullptr, *lblOriginalFileName = nullptr;
    QWidget *picTransport = nullptr;
    controls::uHoverButton *hovSeekStart = nullptr, *hovRewind = nullptr, *hovPlayPause = nullptr;
    controls::uHoverButton *hovFastForward = nullptr, *hovSeekEnd = nullptr, *hovStop = nullptr, *hovRecord = nullptr;
    QWidget *pnlPosition = nullptr;
    QLabel *lblPosition = nullptr, *lblLength = nullptr;
    QWidget *pnlAudioEditorRunning = nullptr, *pnlAudioEditorRunningDesc = nullptr;
    playout::uVelourPlayer4 *ctlVelourPlayer = nullptr;

    // The pictures the play/pause button shows ("play", "pause").
    QString PlayPausePicture() const { return m_playPausePicture; }

protected:
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    void Form_Unload(bool &Cancel) override;
    bool deleteOnUnload() const override { return true; }
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Form_Initialize();
    void Form_Load();
    void createControls();
    void createMainToolbar();
    void createAudioToolbars();
    void createGeneralPage();
    void createAudioDisplay();
    void createTimingPanel();
    void createOtherPage();
    void createNotesTab(QWidget *page);
    void createCopyrightTab(QWidget *page);
    void createOtherTabs(QWidget *timingPage, QWidget *otherPage);
    void createTransport();
    void ReleaseItemFiles();
    void fillCopyrightCodes();
    void fillEndTypes();
    void connectDetailHandlers();
    void emptyTemporaryFolder();
    void showFullEditorLayout(bool full);
    void connectTransportHandlers();
    void connectSeekHandlers();
    void connectSurfaceHandlers();
    void connectToolbarHandlers();
    void connectTimingFieldHandlers();
    void connectNudgeHandlers();
    void connectFieldHandlers();
    void showPlayPausePicture(const QString &picture);
    void setUpPreviewLoop();
    void markRecordingPlaceholder();
    // A recording placeholder of this workstation in the cart that was
    // never recorded into goes (closing, or a recording that got nothing).
    void dropUnrecordedPlaceholder();
    // What the window held when the recording began, so that one its input
    // gave nothing for leaves the window and the cart as they were.
    struct BeforeRecording {
        int64_t length = -1;
        bool edited = false;
        bool audioEdited = false;
        QString firstLine;
    } m_beforeRecording;
    void seekBy(float SeekAmount);
    void startSeekRepeat(int Shift, int32_t Direction);
    void picAudioView_Paint();
    void makePeakFile();
    int playState() const;
    QString workstationName() const;
    QWidget *subWindow() const;

    int32_t mlngEditorMode = emPreviewPlayer;
    bool mbDisplayDescriptions = false;
    bool mbDisplayTimings = false;
    bool mbStandaloneMode = false;

    // Main toolbar, snapshots and keys
    // The key preview (an application-wide filter for this window's keys)
    // and the control the key being handled went to.
    QObject *m_keyPreview = nullptr;
    QWidget *m_keyTarget = nullptr;
    // A key a control leaves goes on to its parents: the window takes it
    // once, where it was pressed.
    const QEvent *m_lastKeyEvent = nullptr;
    QPointer<QWidget> m_lastKeyReceiver;

    bool mbAllowEditInformation = false;
    bool mbExtendedTimings = false;
    bool mbShowWebSearchButtons = false;
    QString mstrTempLocationOverride;
    bool mbActivated = false;
    int32_t mlngHighlightedTiming = 1;

    std::shared_ptr<controls::ColourRenderer> clsRenderer;
    std::shared_ptr<controls::ColourRenderer> m_coverRenderer;
    std::shared_ptr<audiostore::PeakFile> clsPeakFile;
    std::shared_ptr<cCopyAudioFileNCT> clsCopyAudio;
    audiostore::IAudioCallback *m_callbackForm = nullptr;
    QMetaObject::Connection m_rendererConnection;

    QHash<QString, QAction *> m_mainButtons, m_audioButtons, m_previewButtons;
    QString m_playPausePicture = QStringLiteral("play");
    QString m_lastPositionText;
    QString m_playModePicture = QStringLiteral("playarrow");
    // When the surface's progress last yielded (steady milliseconds); none yet.
    std::optional<qint64> m_lastYield;
    bool m_loaded = false;
    bool m_activationWatched = false;
    // The surface opens files in the background: its markers are placed
    // again once the audio has arrived.
    bool m_placeMarkersWhenOpened = false;
    QImage m_audioViewImage;
};

} // namespace desk
