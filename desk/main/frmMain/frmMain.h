#pragma once
// The main window: the program's start-up object. Its Load runs the whole
// start-up (MDIForm_Load), its unload the whole shut-down (MDIForm_QueryUnload
// then MDIForm_Unload). Between the two it logs a user in, opens and closes
// the news database and carries the menus, the toolbar and the areas that
// later windows and panes fill.
//
// Members of windows and panes that have not landed are declared here as
// plain widgets at their design sizes; their commands follow the program's
// not-available rule.
#include "forms/Form.h"
#include "frmMain/ClockPanel.h"
#include "frmMain/MainMenus.h"

#include "audiostore/IAudioCallback.h"
#include "audiostore/IDuzoRazCallback.h"
#include "widgets/windows/MainWindowServices.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLineEdit;
class QPoint;
class QMimeData;
class QLabel;
class QMdiArea;
class QPushButton;
class QTimer;
class QWidget;

namespace controls {
class AudioAmpBar2;
class uHTMLScroller;
class uHoverButton;
class uPad;
} // namespace controls
namespace directory {
class DirectoryUser;
}
namespace newscore {
class cNewsStory;
class cSendTo;
class iNewsItem;
class uStoryList;
} // namespace newscore
namespace zipfile {
class ZipReader;
}

namespace audiostore {
class HDItemList;
class PeakFile;
} // namespace audiostore
namespace ql {
class frmProgress;
}

namespace controls {
class ColourRenderer;
class uAudioBrowser;
class GraphicsRenderServices;
class uContactsList;
class uWebSitesList;
} // namespace controls

namespace desk {

class BackgroundLogo;
class HTMLPrinter;
class VolumeWatcher;

class frmMain : public QMainWindow,
                public Form,
                public ql::MainWindowServices,
                public audiostore::IDuzoRazCallback,
                public audiostore::IAudioCallback {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // --- Start-up (frmMainLoad.cpp) ---
    void MDIForm_Initialize();
    void MDIForm_Load();
    // Creation runs Initialize; Load runs the start-up. False when the
    // start-up stopped (the window is then unloaded).
    bool Load();

    // --- Login (frmMainLogin.cpp) ---
    bool LoadSettings();
    void PreferencesChanged(int32_t applicationMask, const QString &name);
    void mnuLogin_Click();
    void mnuChangePassword_Click();

    // --- News database (frmMainDatabase.cpp) ---
    bool OpenNewsDatabase(const QString &Name, bool PromptForDB);
    void HideDatabaseControls();
    bool CloseDBWindows();
    void mnuChangeDB_Click();
    void mnuValidate_Click();
    void mnuDatabaseSettings_Click();
    void mnuRedateStories_Click();
    // Refreshes the active pane's list.
    void mnuViewRefresh_Click();

    // --- Shut-down (frmMainUnload.cpp) ---
    void mnuFileExit_Click();

    // --- Recently used items (frmMainMRU.cpp) ---
    // The lists' bits for UpdateMRU; 255 rebuilds every list.
    static constexpr int32_t kMRUStories = 1;
    static constexpr int32_t kMRUAudio = 2;
    static constexpr int32_t kMRUContacts = 4;
    static constexpr int32_t kMRUWebsites = 8;
    // Rebuilds the recent-items submenus the bits name from the logged-on
    // user's lists: deleted items are left out, unused entries hidden.
    void UpdateMRU(int32_t which);
    // A click on entry `index` (from 1) of the list `bit`.
    void mnuMRU_Click(int32_t bit, int index);
    // The entries of each submenu, entry 1 first; made on demand, kept for
    // the run. The entry's data is the item's number ("0" when hidden).
    QList<QAction *> mnuMRUStory;
    QList<QAction *> mnuMRUAudio;
    QList<QAction *> mnuMRUContact;
    QList<QAction *> mnuMRUWebsite;

    // --- Commands (frmMainCommands.cpp) ---
    // A toolbar key ("new", "print" ...; any letter case); others do nothing.
    void ProcessButton(const QString &key);
    // The pad window shown (never hidden).
    void DisplayPad();
    // Flips the pad button's pressed state, then shows the pad.
    void mnuPad_Click();
    // The start-up's cart browser window shown modeless, restored when minimised.
    void ShowAudioBrowserWindow();

    // --- Settings and help commands (frmMainSettingsCommands.cpp) ---
    // Asks once when a player holds a cart; a change is logged, the
    // settings re-read and the person told.
    void mnuAudioSettings_Click();
    void mnuGlobalDarirarerSettings_Click();
    // Changed locations are saved in the profile, then re-read.
    void mnuOrvellaLocations_Click();
    void mnuNewsSettings_Click();
    void mnuDirectorySettings_Click();
    // The manual's contents, or its search page; a warning when the manual
    // is not installed.
    void mnuHelpContents_Click();
    void mnuHelpSearch_Click();
    // The toolbar's help button: the page of the window that has the focus.
    void HelpButton_Click();
    // The update document in the preview window, then marked read.
    void mnuUpdateInfo_Click();

    // --- Windows of other areas, edit and set commands (frmMainWindowCommands.cpp) ---
    // The edit code (0 cut, 1 copy, 2 delete, 3 paste, 4 undo, 6 select
    // all) to the story window in front; nothing for any other window.
    void StoryEdit(int code);
    // The customisation window, then the flashing and the ticker again.
    void mnuCustomise_Click();
    // The client area's current child window, or null.
    Form *ActiveChild() const;

    // --- Printing (frmMainPrinting.cpp) ---
    // An HTML page to the printer (after the print dialog when asked); false
    // for an empty text or a failed print.
    bool PrintHTML(const QString &HTMLToPrint, bool DisplayPrintDialog);
    // A story through the print template with the database's story styles;
    // false without a story, printer or template, or when printing failed.
    bool PrintStoryObjectHTML(const std::shared_ptr<newscore::cNewsStory> &clsStory, bool DisplayPrintDialog);
    // The print command of the active pane: the selected story, or the
    // selected contact through its window.
    void PrintCommand();
    void mnuPrintSetup_Click();
    // The one hidden printer every print goes through.
    static HTMLPrinter &wbPrinter();

    // --- Drops on the client area (frmMainDrops.cpp) ---
    // The effect a drop of the data would have (0 none, 1 copy, 2 move).
    void ProcessOLEDragOver(const QMimeData *Data, int32_t &Effect);
    // Acts on the drop: audio files into carts, a story copied, a contact,
    // cart or web site opened, other text as a new story's body; Effect is
    // what the source is told was done.
    void ProcessOLEDragDrop(const QMimeData *Data, int32_t &Effect);

    // --- Story list requests (frmMainStoryList.cpp) ---
    // Connects a story list's requests to the handlers below, each to its
    // signal of the same name; the list itself never opens, copies, deletes,
    // prints, sends or plays anything.
    void ConnectStoryList(newscore::uStoryList *list);
    void StoryList_AddExistingItem(std::shared_ptr<newscore::iNewsItem> &NewsItem);
    void StoryList_ImportNewItem(std::shared_ptr<newscore::iNewsItem> &NewsItem);
    void StoryList_NewItem(std::shared_ptr<newscore::iNewsItem> &NewsItem);
    void StoryList_OpenItem(std::shared_ptr<newscore::iNewsItem> &NewsItem);
    void StoryList_CopyItem(std::shared_ptr<newscore::iNewsItem> &NewsItem);
    void StoryList_PrintItem(std::shared_ptr<newscore::iNewsItem> &NewsItem);
    void StoryList_DeleteItem(std::shared_ptr<newscore::iNewsItem> &NewsItem);
    void StoryList_SendItem(std::shared_ptr<newscore::iNewsItem> &NewsItem, std::shared_ptr<newscore::cSendTo> &SendTo);
    void StoryList_EditItem(std::shared_ptr<newscore::iNewsItem> &NewsItem);
    void StoryList_JumpToHDRef(QString HDRef);
    void StoryList_PlayHDRef(QString HDRef);
    void StoryList_CanAlterStory(int32_t StoryReference, bool &Allowed);
    void StoryList_NewContentAvailable(bool &NewStories, bool &NewAudio, bool &NewBulletins);
    void StoryList_DatabaseReachable(bool reachable);
    void StoryList_StoryReadStatusChanged(std::shared_ptr<newscore::cNewsStory> &Story, bool BeenRead);
    // The unzip object while a transport file is imported from the list.
    std::shared_ptr<zipfile::ZipReader> duZip;

    // --- Cart browser pane and cart menu (frmMainCartBrowser.cpp) ---
    // Gives the pane the run's audio store and shows its carts.
    void CartBrowser_Initialise();
    // The logged-on user (or nobody) for the pane, and the cart it starts at:
    // the user's audio-wall cart, else the first cart of the personal area.
    void CartBrowser_UserChanged();
    // The pane lets go of the user and the audio store.
    void CartBrowser_Disconnect();
    // The browser's requests.
    void CartBrowser_ItemsToPad(std::shared_ptr<audiostore::HDItemList> items);
    void CartBrowser_Command(const QString &key, bool &Handled);
    void CartBrowser_EditCart(const QString &cart);
    void CartBrowser_ImportCD(const QString &cart);
    void CartBrowser_ImportFiles(const QString &cart);
    void CartBrowser_CartChosen(const QString &cart);
    void CartBrowser_PlayCart(const QString &cart);
    // Plays the cart's item in a free player; nothing without players, a
    // free player or an item.
    void PlayCart(const QString &cart);
    void CartBrowser_MouseUp(int Button, int Shift, int X, int Y);
    // Sets the cart menu's entries for a browser's current cart and pops it
    // up at the point; false, and no menu, when the cart has no item. The
    // browser is the carts pane's unless another (the cart browser window's)
    // is given; the menu's commands then act on that one's cart.
    bool PopupCartMenu(const QPoint &globalPos, controls::uAudioBrowser *browser = nullptr);
    // A cart menu command by its entry's name, on the current cart of the
    // browser the menu last popped up for; an error of the news database or
    // the store is reported.
    void mnuCart_Click(const QString &name);
    // The cart menu command itself.
    void CartCommand(const QString &name);
    // Send-To entry `index` (from 0).
    void mnuCartSendTo_Click(int index);
    // Asks, and empties a browser's current cart (the carts pane's unless
    // another is given); true when it was emptied.
    bool DeleteBrowserCart(controls::uAudioBrowser *browser = nullptr);
    // Progress of a new-audio task's copy (into frmCopyProgress, which the
    // task opens) and of a recording's peak scan (a window of its own).
    void mclsCopyAudio_AddAudioProgress(int16_t Percent, bool &Cancel);
    void mclsPeakFile_ScanAudioStart(const QString &name);
    void mclsPeakFile_ScanAudioProgress(int16_t Percent);
    void mclsPeakFile_ScanAudioEnd();
    QPointer<ql::frmProgress> frmCopyProgress;
    QPointer<ql::frmProgress> frmPeakProgress;

    // --- Recorder panel (frmMainRecorder.cpp) ---
    // Record: an armed recorder is stopped, a running one paused; at rest
    // the person names a new news cart in the next free cart of the personal
    // edit area and the recording starts.
    void hovRecord_Click();
    // Both stop the recorder; the panel changes when it reports the end.
    void hovStopRecord_Click();
    void mnuStopRecording_Click();
    // Records into the next free personal cart with no questions of ours.
    void mnuQuickRecord_Click();
    // The recorder's events, for every recording wherever it was started:
    // armed, started, finished (the cart titled, stored or removed, recent
    // audio, the on-air bulletin's post-recording tasks), a stop request,
    // input levels, seconds recorded and remaining.
    void mclsPlayersLocal_RecorderEvent(int32_t EventReference, const QString &HDReference, float sValue1,
                                        float sValue2, const QString &strValue1, const QString &strValue2);
    // Flashes the Record button while the recorder is armed.
    void tmrRecording_Timer();
    void picRecorder_Resize();
    // The Record button's picture: "recordingoff", "recording" or "recordingpause".
    QString RecordButtonPicture() const { return m_recordPicture; }
    // Hears the recorder of the run's players; called once they are made.
    void ConnectRecorder();

    // --- New-audio tasks (frmMainNewAudioTasks.cpp) ---
    // Runs a task list ("ProcessAudio ..." and "SendTo ..." lines) on a
    // cart just recorded; true when every line was handled.
    bool ProcessNewAudioTasks(const QString &HDReference, const QString &TaskList);

    // --- Latest captured audio (frmMainCapturedAudio.cpp) ---
    // Names a new capture of the capture program while it is recent, and
    // flashes the panel when the person wants it.
    void tmrCheckCapturedAudio_Timer();
    void tmrFlashLatestAudio_Timer();
    // Opens the capture named, or shows the latest capture in the carts pane.
    void pnlLatestAudioInner_Click();

    // --- Audio import commands and audio-store callbacks (frmMainAudioImport.cpp) ---
    void cmdImportFile_Click();
    void cmdImportFiles_Click();
    void cmdNewCart_Click();
    void mnuImportAudio_Click();
    // The send window for the cart and the location, shown modeless; false,
    // without a message, for an invalid cart or no location.
    bool PromptToSendCart(const QString &HDReference, const std::shared_ptr<newscore::cSendTo> &SendTo);
    // The audio store's notices: before a cart is deleted the person is asked
    // when stories use it (No keeps the cart); the rest are ignored.
    int32_t Callback(int32_t EventReference, QString &HDReference1, QString &HDReference2, int32_t OtherInformation1,
                     bool &Cancel) override;
    // Progress of the zip and unzip work the main window follows, written
    // into the shared zip status window.
    void duZip_UnZipMajorStatus(const QString &status, int32_t percent, bool &cancel);
    void duZip_UnZipMinorStatus(const QString &status, int32_t percent, bool &cancel);
    void dzip_ZipMajorStatus(const QString &status, int32_t percent, bool &cancel);
    void dzip_ZipMinorStatus(const QString &status, int32_t percent, bool &cancel);
    // Ties an unzip object's progress to the handlers above.
    void ConnectUnzipProgress(zipfile::ZipReader &unzip);
    // The audio marker into the story window in front.
    void mnuStoryInsAudioTag_Click();
    // Asks, then brings every audio item of the news cart range up to date.
    void mnuUpdateAllAudioFromCarts_Click();

    // --- Clock and housekeeping (frmMainTimers.cpp) ---
    void tmrClock_Timer();
    void tmrHousekeeping_Timer();

    // --- Story ticker (frmMainTicker.cpp) ---
    // Refreshes the story ticker's unread stories.
    void UpdateStoryTicker();
    // Shows or hides the ticker as mbDisplayStoryTicker says, and keeps it as
    // the logged-on user's preference.
    void DisplayStoryTicker();
    bool StoryTickerDisplayed() const { return mbDisplayStoryTicker; }
    void cmdTickerCaption_Click();
    // A link clicked in a ticker (this window's or the floating one's).
    void StoryTicker_BeforeNavigate(const QString &URL, bool &Cancel);

    // --- Tweets and speech (frmMainServicesTweet.cpp) ---
    // Starts the tweet posting program with the text (empty: the program
    // asks for one) and the news database's Twitter account, head and tail.
    void PostTweet(const QString &TweetBody);
    // No voice to drive: both do nothing.
    void Speak(const QString &strSpeech);
    void StopSpeaking();

    // --- Directory lists and graphics objects (frmMainDirectoryLists.cpp) ---
    // The contacts list's print request (also the print command of the
    // contacts pane): the contact's window prints it and is unloaded.
    void DirectoryContactsList_Print(const std::shared_ptr<directory::DirectoryUser> &contact);
    // The contacts list's e-mail request: a new message in the person's mail
    // program to the contact's first address.
    void DirectoryContactsList_EMail(const std::shared_ptr<directory::DirectoryUser> &contact);
    // What the start-up made; nothing before it and after the shut-down.
    std::shared_ptr<controls::ColourRenderer> GraphicsRenderer() const { return m_graphicsRenderer; }
    std::shared_ptr<controls::GraphicsRenderServices> GraphicsRenderServices() const
    {
        return m_graphicsRenderServices;
    }

    // --- Open-items bar and child windows (frmMainOpenItems.cpp) ---
    // Lays out the open-items bar: its buttons from the main tabs column's
    // edge, the latest-audio panel at its left.
    void picOpenItems_Resize();
    // A child window takes the main window over (True) or gives it back:
    // level 0 hides or shows only the main tabs column, a higher level the
    // toolbar and the open-items bar as well.
    void SetSuperMaxmised(bool Maximise, int32_t Level);
    // Button `Index` (from 1): a click shows, minimises or brings forward
    // its window; the right button opens the window pop-up menu on it.
    void cmdOpenItem_Click(int Index);
    void cmdOpenItem_MouseUp(int Index, Qt::MouseButton Button);
    // The right button on the bar itself lists every loaded window.
    void picOpenItems_MouseUp(Qt::MouseButton Button);
    void mnuPopupFullSize_Click();
    void mnuPopupRestore_Click();
    void mnuPopupMinimise_Click();
    void mnuPopupMaximise_Click();
    void mnuPopupCloseWindow_Click();
    // The open item windows in bar order from element 1; element 0 is never
    // used. A window that went without saying so leaves a null element.
    QList<QPointer<QWidget>> mfrmOpenWindows;
    // The bar's buttons from element 1 (element 0 is never used): made the
    // first time they are needed and never unloaded; those above the open
    // windows are hidden and used again.
    QList<controls::uHoverButton *> cmdOpenItem;
    // The button the window pop-up menu was opened on, as text.
    QString mnuPopupWindowsTag;
    // The watcher of mounted volumes that offers to import audio from a
    // newly plugged-in drive.
    VolumeWatcher *DeviceWatcher() const { return m_volumeWatcher; }

    // --- Window menu (frmMainWindows.cpp) ---
    void mnuWindowCascade_Click();
    // Windows stacked, each the full width of the client area.
    void mnuWindowFullWidth_Click();
    // Windows side by side, each the full height of the client area.
    void mnuWindowSideBySide_Click();
    // The minimised windows in a row along the bottom of the client area.
    void mnuWindowArrange_Click();
    // Closes every story window; stops at one that keeps its work.
    void mnuWindowCloseAll_Click();

    // --- Main window services (frmMainServices.cpp) ---
    QWidget *MainForm() const override;
    void WindowOpened(const QString &Caption, QWidget *Form) override;
    void WindowClosed(QWidget *Form) override;
    void UpdateWindowCaption(const QString &Caption, QWidget *Form) override;
    int16_t ProcessGlobalKey(int16_t KeyCode, int16_t Shift, const QString &Cart, bool AllowInstantCarts,
                             bool Flag) override;
    // The audio editor pool's notices of its editor windows: opened, closed
    // and renamed go to the open-items bar; activation changes nothing.
    void VelourEditorOpened(const QString &Caption, QWidget *Form);
    void VelourEditorClosed(QWidget *Form);
    void VelourEditorUpdateCaption(const QString &Caption, QWidget *Form);
    void VelourEditorActivated(QWidget *Form);
    void AddToMRUWebsites(int32_t &Reference) override;
    bool CopyCategoryIcons(ql::ImageList &target) const override;
    std::shared_ptr<directory::Directory> Directory() const override;
    std::shared_ptr<audiostore::DuzoRazAudio> DuzoRazAudio() const override;
    // The playout system's and the news database's log requests.
    void LogAction(int32_t &ApplicationCode, int32_t &ActionReference, QString &Action, QString &Notes,
                   int32_t &Success) override;
    // Item endings are the players' concern; the main window keeps no log of them.
    void LogItemEndingChanged(QString &Reference, int32_t &SecondReference, int32_t &NewEnding) override;

    // --- Layout, panes and the main tabs column (frmMainLayout.cpp) ---
    // The main window's own resize: minimising stops the clock (and floats
    // the ticker when asked), restoring starts it again; otherwise the column
    // width is clamped again and, unless just restored, the normal item
    // windows are placed again.
    void MDIForm_Resize();
    // Each container lays out its children when its size changes.
    void picMainTabs_Resize();
    void picPanes_Resize();
    void picCartBrowser_Resize();
    void picAudioBar_Resize();
    void picPlayers_Resize();
    // Makes the loaded players panel a child of the players area, keeping
    // the parent it had, in the area's colour.
    void DockPlayersPanel();
    int32_t MinimumMainTabWidth() const;
    // -1: the minimum; 0: the logged-on user's stored width; else that width.
    // The width asked for is kept as the user's preference, then clamped
    // between the minimum and half the main window.
    void ApplyMainTabWidth(int32_t width);
    // Shows (True) or unloads (False) the pad window; True when shown.
    bool DisplayDockedPad(bool show);
    // The pad control of the loaded pad window; null while none is loaded.
    controls::uPad *DockedPadControl() const;
    // Places a floating window of the main window's (the pad) inside the
    // client area, at its right below the menus and toolbars.
    void PlaceInWorkArea(QWidget &window) const;
    // Asked for by the instant-cart window; the main window has no tabs.
    void SetActiveTab(int32_t, int32_t) {}
    void SetTabButtonHighlit(int32_t, int32_t, bool) {}
    void UpdateInstantCartDisplay(int32_t) {}

    // --- State other windows and Parts read ---
    bool bUnloading = false;
    bool bUnloadCancelled = false;
    bool mbSuperMaximised = false;
    bool FloatingTicker = false;
    QPointer<QWidget> CurrentWindow;
    bool LoadComplete() const { return mbLoadComplete; }
    int32_t ActivePane() const { return mlActivePane; }
    bool MainTabsVisible() const { return mbMainTabsVisible; }
    void setMainTabsVisible(bool visible);
    bool WidePanesMode() const { return mbWidePanesMode; }
    void setWidePanesMode(bool wide);
    void SetActivePane(int32_t pane);
    // The exit code main() returns: 0 after a normal shut-down, 1 when the
    // start-up stopped.
    int ExitCode() const { return m_exitCode; }

    const MainMenus &Menus() const { return m_menus; }
    QAction *mnu(const QString &name) const { return m_menus.item(name); }
    QMdiArea *MdiArea() const { return mdiArea; }
    std::shared_ptr<directory::DirectoryUser> CurrentUser() const { return mclsCurrentUser; }

    // Controls of the main window, named as the design names them.
    QMdiArea *mdiArea = nullptr;
    QWidget *picMainTabs = nullptr;
    QWidget *picPanes = nullptr;
    QWidget *imgMainTabsSep = nullptr;
    QWidget *StoryList = nullptr; // the story list control is placed by the main window layout
    QWidget *picCartBrowser = nullptr;
    QWidget *CartBrowser = nullptr;
    QPushButton *cmdNewCart = nullptr;
    QPushButton *cmdImportFile = nullptr;
    QPushButton *cmdImportFiles = nullptr;
    QWidget *DirectoryContactsList = nullptr;
    QWidget *DirectoryWebSitesList = nullptr;
    // The lists filling the contacts and web-sites panes.
    controls::uContactsList *ctlContactsList = nullptr;
    controls::uWebSitesList *ctlWebSitesList = nullptr;
    // The cart browser filling the carts pane's CartBrowser holder.
    controls::uAudioBrowser *ctlCartBrowser = nullptr;
    // The browser whose cart the cart menu acts on: the pane's, or the cart
    // browser window's while its menu is up.
    QPointer<controls::uAudioBrowser> m_cartMenuBrowser;
    controls::uAudioBrowser *cartMenuBrowser() const;
    // The recorder panel.
    controls::uHoverButton *hovRecord = nullptr;
    controls::uHoverButton *hovStopRecord = nullptr;
    QFrame *pnlRecording = nullptr;
    QLabel *lblRecordingHDRef = nullptr;
    QLineEdit *txtHDTitle = nullptr;
    QFrame *pnlRecordingTimeRecorded = nullptr;
    QLabel *lblRecordingTimeRecorded = nullptr;
    QFrame *pnlRecordingTimeRemain = nullptr;
    QLabel *lblRecordingTimeRemain = nullptr;
    controls::AudioAmpBar2 *nctLeftLevel = nullptr;
    controls::AudioAmpBar2 *nctRightLevel = nullptr;
    QWidget *picPaneButtons = nullptr;
    controls::uHoverButton *hovDatabasePane = nullptr;
    controls::uHoverButton *hovCartsPane = nullptr;
    controls::uHoverButton *hovContactsPane = nullptr;
    controls::uHoverButton *hovWebsitesPane = nullptr;
    QWidget *pnlClock = nullptr;
    QLabel *pnlClockInner = nullptr;
    QWidget *picOpenItems = nullptr;
    QWidget *pnlLatestAudioOuter = nullptr;
    QLabel *pnlLatestAudioInner = nullptr;
    QWidget *picAudioBar = nullptr;
    QWidget *picRecorder = nullptr;
    QWidget *picPlayers = nullptr;
    controls::uHoverButton *hovTweet = nullptr;
    QPushButton *cmdTickerCaption = nullptr;
    controls::uHTMLScroller *StoryTicker = nullptr;
    QTimer *tmrClock = nullptr;
    QTimer *tmrHousekeeping = nullptr;
    QTimer *tmrCheckCapturedAudio = nullptr;
    QTimer *tmrFlashLatestAudio = nullptr;
    QTimer *tmrRecording = nullptr;
    // The cart menu's send-to items, a control array that only grows.
    QList<QAction *> mnuCartSendTo;

protected:
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    void Form_Unload(bool &Cancel) override;
    bool deleteOnUnload() const override { return false; }

private:
    void buildAreas();
    void buildDirectoryLists();
    void buildCartBrowser();
    void buildRecorder();
    void connectRecorder();
    void setRecordPicture(const QString &key);
    void connectCapturedAudio();
    void connectAudioImport();
    // Hears the run's audio store (the store's notices reach Callback).
    void RegisterAudioCallback();
    void UnregisterAudioCallback();
    void ExportBrowserCart(const QString &cart);
    void RecordIntoBrowserCart(const QString &cart);
    void CreateGraphics();
    void ReleaseGraphics();
    void connectCommands();
    // The client area hands its drag events to the two members above.
    void connectDrops();
    // The category of a story a drop makes: the story list's selected story
    // category, else the person's default (-1 keeps the new story's own).
    int16_t DropStoryCategory() const;
    void NewItemOfActivePane();
    void connectWindowCommands();
    // Re-reads the playout profile's locations after they were saved.
    void ReinitialiseGeneral(int32_t partMask);
    void connectTimers();
    void connectStoryTicker();
    void connectOpenItems();
    void connectWindowMenu();
    // Button k of the open-items bar, made (with those below it) when missing.
    controls::uHoverButton *openItemButton(int k);
    // Asks once whether to import audio files from the new volume; Yes opens
    // the import wizard on it.
    void OfferImportFromNewDrive(const QString &mountPoint);
    void applyAreaHeights();
    void connectLayout();
    // Places every normal story, audio editor, contact, web-site and
    // bulletin window again.
    void placeItemWindowsAgain();
    void imgMainTabsSep_MouseDown(int x);
    void imgMainTabsSep_MouseMove(int x);
    void paneButton_DragOver(int32_t pane, const QMimeData *data, Qt::DropAction &effect);
    // Start-up pieces.
    // Unloads the window and traces the exit line (before the unload for a
    // failed login, after it otherwise); always false.
    bool stop(const QString &exitLine, bool traceBeforeUnload = false);
    bool screenTooSmall() const;
    void PersonalEditAreaCheck();
    // Login pieces.
    bool LoginUser(int32_t AutoLogin, const std::shared_ptr<directory::DirectoryUser> &User);
    bool interactiveLogin(const QString &proposedName);
    bool createFirstAdministrator();
    void ContactLogin();
    void ContactLogout();
    void applyRights(const std::shared_ptr<directory::DirectoryUser> &user);
    // Database pieces.
    void ShowDatabaseControls();
    QString caption() const;
    void copyMissingTemplates();
    // Shut-down pieces.
    void MDIForm_QueryUnload(bool &Cancel, int UnloadMode);
    void MDIForm_Unload();
    void openListItem(const std::shared_ptr<newscore::iNewsItem> &NewsItem, const std::function<void()> &openAudio);
    void notAvailable(QAction *action);
    QList<QAction *> &mruEntries(int32_t bit);
    QAction *mruEntry(int32_t bit, int index);

    MainMenus m_menus;
    std::unique_ptr<ClockPanel> m_clockPanel;
    BackgroundLogo *m_background = nullptr;
    bool mbLoadComplete = false;
    bool mbDisplayStoryTicker = false;
    bool mbMainTabsVisible = false;
    bool mbWidePanesMode = false;
    int32_t mlActivePane = 0;
    bool mbSplitterDragging = false;
    int mlSplitterDragX = 0;
    int miLastWindowState = 0;
    bool mbDeviceDetection = true;
    VolumeWatcher *m_volumeWatcher = nullptr;
    int m_exitCode = 0;
    std::shared_ptr<directory::Directory> mclsOsteryLocal;
    std::shared_ptr<directory::DirectoryUser> mclsCurrentUser;
    QMetaObject::Connection m_preferencesLink;
    QList<QMetaObject::Connection> m_directoryLinks;
    std::shared_ptr<controls::GraphicsRenderServices> m_graphicsRenderServices;
    std::shared_ptr<controls::ColourRenderer> m_graphicsRenderer;
    // The story list connected last; its display is refreshed after a delete.
    QPointer<newscore::uStoryList> m_storyList;
    QString m_recordPicture;
    // While a recording is finished: the object that builds the cart's peak
    // file when one is wanted (its scan shows in a progress window); null
    // at all other times.
    audiostore::PeakFile *mclsPeakFile = nullptr;
    // The capture time of the newest capture seen (an OLE date; 0 none yet).
    double m_lastCaptureSeen = 0;
    // Zip progress: the item handled and the number of items (0 until known).
    int16_t m_zipCurrentItem = 0;
    int16_t m_zipItemCount = 0;
    std::shared_ptr<audiostore::DuzoRazAudio> m_audioCallbackStore;
};

// The main window of this run, null while none is installed.
frmMain *MainWindow();

} // namespace desk
