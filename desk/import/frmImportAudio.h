#pragma once
// The audio import wizard: one window, shown modally through DisplayWizard,
// that brings audio and transport files into carts of the run's audio store
// over seven pages (1 source, 2 files, 3 CD tracks, 4 cart numbers, 5 audio
// format, 6 summary, 7 importing) between the wizard's welcome and finish
// pages. It checks the person's right to add carts, restores their earlier
// choices (stored as they change, among their audio-wall settings, under
// "ImportAudio." names), sets the pages up from the store's settings and
// moves between them by the page rules (ImportPageRules.h). While loaded it
// hears the store's progress of an import.
#include "KeyedList.h"
#include "icons/ImageList.h"
#include "forms/Form.h"
#include "interfaces/IfrmImportAudio.h"

#include "audiostore/IAudioCallback.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QIcon;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class cCopyAudioFileNCT;
class QTimer;

namespace audiofile {
class AudioFormat;
}
namespace audiostore {
class AudioSettings;
class DarirarerSettings;
class DuzoRazAudio;
class HDItem;
} // namespace audiostore
namespace zipfile {
class ZipReader;
}
namespace cd {
class CdGrabber;
}
namespace controls {
class uWizard;
class WizardPage;
} // namespace controls

namespace desk {

class frmImportAudio : public QDialog, public Form, public IfrmImportAudio, public audiostore::IAudioCallback {
    Q_OBJECT
public:
    explicit frmImportAudio(QWidget *owner = nullptr);
    ~frmImportAudio() override;

    // --- The entry of the other windows --------------------------------------
    // Returns the number of items imported during this showing; 0 when the
    // call did nothing.
    int32_t DisplayWizard(QWidget *ParentForm, int32_t ImportAudioType, const QString &InitialHDRef,
                          const QStringList &FileNames, const QString &PathToScan,
                          int32_t ImportWizardFlags) override;
    bool Active() const override { return bActive; }

    // The designed width of the three lists, from which their flexible
    // columns are measured.
    static constexpr int kListWidthTwips = 10800;

    // The format chooser the format page's Select button opens: True when
    // the person confirmed a format, which it wrote into the object. A test
    // replaces it; an empty function restores the dialog.
    using FormatChooser = std::function<bool(audiofile::AudioFormat &format, int32_t typeOptions, int32_t options)>;
    static void setFormatChooser(FormatChooser chooser);

    // --- The file list (completed by the file-list work) ---------------------
    // Adds one importable audio or transport file as a ticked row; a file
    // that is neither is refused with a warning naming it. Times in seconds,
    // -1 for not given.
    bool AddFile(const QString &FileName, const QString &CutID = {}, const QString &Title = {},
                 const QString &Artist = {}, const QString &Description = {}, double AudioStart = -1,
                 double AudioEnd = -1, double IntroStart = -1, double IntroEnd = -1, double Extro = -1,
                 const QString &EndType = {}, double HookStart = -1, double HookEnd = -1, const QString &Category = {});
    // Adds the importable files of the folder tree, with a progress bar,
    // until the wizard's Cancel asks for a stop.
    void AddFolderFiles(const QString &Folder);
    // The titles of one row, or of every row, from the file names.
    void InterpretFileTitles(QTreeWidgetItem *Item = nullptr);
    void UpdateCaption();
    void lvwFiles_ItemClick(QTreeWidgetItem *Item);
    // Volumes plugged in (kDeviceArrival) are scanned on the file page;
    // the rows of volumes removed go. Only while the wizard is shown.
    static constexpr int32_t kDeviceArrival = 32768, kDeviceRemovePending = 32771, kDeviceRemoveComplete = 32772;
    void HandleDeviceChange(int32_t EventCode, const QStringList &MountPoints);
    void cmdSearchForMatches_Click(int Index);
    void mnuSelectAll_Click();

    // --- Page rules and options -----------------------------------------------
    void ctlWizard_BeforePageChange(controls::WizardPage *Page, controls::WizardPage *&NewPage, int Direction,
                                    bool &Cancel);
    void ctlWizard_PageShown(controls::WizardPage *Page, int Direction);
    void ctlWizard_CancelClicked();
    void optAssignHDRefs_Click();
    void chkHDRefOffset_Click();
    void txtHDOffset_LostFocus();
    void txtNormalise_LostFocus();
    void chkNormalise_Click();
    void comboNormalisationMode_Click();
    void cmdNormaliseDefault_Click();
    void optAudioFormatDefault_Click();
    void cmdAudioFormatConvert_Click();

    // --- IAudioCallback -------------------------------------------------------
    int32_t Callback(int32_t EventReference, QString &HDReference1, QString &HDReference2,
                     int32_t OtherInformation1, bool &Cancel) override;
    int32_t ProgressStart(int32_t EventReference, const QString &Caption, bool UsesProgress, bool &Cancel) override;
    int32_t Progress2(int32_t EventReference, const QString &Caption, int32_t PercentProgress, bool &Cancel) override;
    int32_t ProgressEnd(int32_t EventReference, const QString &Caption, bool UsedProgress) override;

    // --- Summary, finish page and the file import run -------------------------
    // (frmImportAudioSummary.cpp, frmImportAudioRun.cpp, frmImportAudioFields.cpp)
    // Rebuilds the summary from the ticked rows of the source list with their
    // destination carts; True when every row can be imported. With
    // ShowProblems a row that cannot disables Next and is explained.
    bool BuildSummary(bool ShowProblems);
    // Sorts the summary by a column (from 0); a second click reverses.
    void lvwSummary_ColumnClick(int Column);
    void lvwSummary_DblClick();
    // Clears the importing page, runs the import and shows the finish page
    // when every row was imported.
    void StartImport();
    // The file import run: True when every row was imported and no stop was
    // asked.
    bool ImportFiles();
    void AppendResult(const QString &Text, bool EndLine);
    // A value of a summary row by its key, whether or not a column shows it.
    QString SummaryValue(const QTreeWidgetItem *Row, const QString &Key) const;
    void CreateConverters(bool AutoTop);
    void clsCompress_ScanAudioStart(bool &Cancel);
    void clsCompress_ScanAudioProgress(int16_t PercentComplete, bool &Cancel);
    void clsCompress_ScanAudioEnd();
    void clsCompress_AddAudioStart(bool &Cancel);
    void clsCompress_AddAudioProgress(int16_t PercentComplete, bool &Cancel);
    void clsCompress_AddAudioEnd();
    void mclsDUzip_UnZipMinorStatus(const QString &ItemName, int32_t Percent, bool &Cancel);
    // Saves an imported cart's details (the store's SaveHDItem); a test
    // replaces it, an empty function restores the store's.
    using ItemSaver = std::function<int32_t(audiostore::DuzoRazAudio &store, const QString &cart,
                                            audiostore::HDItem &item)>;
    static void setItemSaver(ItemSaver saver);
    int32_t lCurrentItem = 0;
    int32_t lItemCount = 0;
    std::shared_ptr<cCopyAudioFileNCT> clsCompress;
    std::shared_ptr<zipfile::ZipReader> mclsDUzip;
    QLabel *lblSummaryNotes = nullptr;
    QCheckBox *chkFilesDeleteOriginal = nullptr;
    int SummarySortKey = -1;
    Qt::SortOrder SummarySortOrder = Qt::AscendingOrder;

    // --- The CD source (frmImportAudioCD.cpp, frmImportAudioCDRip.cpp) ---------
    // Lists the tracks of the disc in drive 0, ticking its audio tracks.
    void ScanCDTracks();
    void EnableCDControls(bool Enabled);
    void cdGrabber_MediaChange();
    void cdGrabber_OperationProgress(int32_t Percent);
    // Title, artist and description of every track row from its stored
    // title, by the page's separators, order and forced texts.
    void InterpretCDTitles();
    void lvwCDTracks_ItemClick(QTreeWidgetItem *Item);
    void lvwCDTracks_ColumnClick(int Column);
    void cmdCDSelectAll_Click();
    void cmdCDDeselectAll_Click();
    void connectCDPage();
    // The CD rip run: True when every ticked track was ripped into its cart.
    bool RipCDTracks();
    // Fills the track rows from the disc title server (frmImportAudioCDLookup.cpp);
    // a silent lookup shows only what must be seen.
    void LookupDiscTitles(bool Silent);
    void cmdCDQueryCDDB_Click();
    // The grabber of drive 0 (the machine's "CDDrive": a device or a ".cue"
    // image), made when the track page is first shown.
    std::shared_ptr<cd::CdGrabber> cdGrabber;
    QTimer *tmrCd = nullptr;
    QString strDiscID;
    bool bConvertRippedAudio = false;
    QComboBox *comboCdTitleSeparator[2] = {};
    QPushButton *cmdCDSelectAll = nullptr, *cmdCDDeselectAll = nullptr;
    QLabel *lblCDTitleHandlingDesc = nullptr, *lblCDTitleSeparatorDesc = nullptr, *lblSeperatorDescOr = nullptr,
           *lblCDContentDesc = nullptr;
    // The status panel over the track list, shown while the disc is read or
    // looked up, with the CD's or the lookup service's picture.
    QFrame *pnlCDQueryStatus = nullptr;
    QLabel *imgCD = nullptr, *imgFreeDB = nullptr, *lblCDQueryStatus = nullptr;
    void showCDStatus(const QString &Text, bool Lookup);
    // The length of the grabber's current track in seconds.
    double currentTrackSeconds() const;
    bool bProgressPausing = false;
    void comboCDContentType_Click();
    int CDSortColumn = -1;
    Qt::SortOrder CDSortOrder = Qt::AscendingOrder;

    // --- Window state -----------------------------------------------------------
    bool bActive = false;
    bool bLoading = false;
    bool bClosing = false;
    bool bStopRequested = false;
    bool bImporting = false;
    bool bAddingFiles = false;
    bool bSearchingForMatches = false;
    bool bRippingTrack = false;
    int32_t lImportedCount = 0;
    int32_t lCheckedCount = 0;
    int32_t lSelectedCount = 0;
    std::shared_ptr<audiofile::AudioFormat> mclsImportFormat;
    // How often the status line was repainted for a new caption.
    int32_t StatusRepaints = 0;
    // How often the titles of the list were interpreted.
    int32_t TitleInterpretations = 0;

    // --- Controls ---------------------------------------------------------------
    controls::uWizard *ctlWizard = nullptr;
    QWidget *fraChoose = nullptr, *fraImportFiles = nullptr, *fraRipCD = nullptr, *fraHDRefs = nullptr,
            *fraAudioFormat = nullptr, *fraSummary = nullptr, *fraImporting = nullptr;
    QRadioButton *optImportFiles = nullptr, *optRipCD = nullptr, *optUseDownloadService = nullptr;
    QTreeWidget *lvwFiles = nullptr, *lvwCDTracks = nullptr, *lvwSummary = nullptr;
    importwizard::KeyedList files{nullptr}, tracks{nullptr}, summary{nullptr};
    QComboBox *comboFilesTitleProcessing = nullptr, *comboFilesContentType = nullptr, *comboFilesCategory = nullptr;
    QCheckBox *chkFilesGenre = nullptr, *chkFileSkipSteps = nullptr;
    // Beside the file buttons: the same wizard rips a CD instead.
    QPushButton *cmdRipCD = nullptr;
    QPushButton *cmdAddFiles = nullptr, *cmdAddFolder = nullptr, *cmdRemove = nullptr, *cmdSelect = nullptr,
                *cmdSearchForMatches = nullptr, *cmdSaveList = nullptr;
    QMenu *mnuSelect = nullptr;
    QLabel *lblAddingFiles = nullptr;
    QComboBox *comboCDContentType = nullptr, *comboCDCategory = nullptr, *comboCDArtist = nullptr,
              *comboCDTitle = nullptr, *comboCDTitleOrder = nullptr;
    QLabel *lblCDGenreDesc = nullptr;
    QCheckBox *chkCDArtist = nullptr, *chkCDTitle = nullptr, *chkCDSkipSteps = nullptr;
    QPushButton *cmdCDQueryCDDB = nullptr;
    QRadioButton *optAssignHDRefs = nullptr, *optReadHDRefs = nullptr, *optUseCutIDs = nullptr;
    QLabel *lblHDRefStartDesc = nullptr, *lblHDOffsetDesc = nullptr, *lblHDOffsetExampleDesc = nullptr;
    QLineEdit *txtInitialHDRef = nullptr, *txtHDOffset = nullptr;
    QCheckBox *chkHDRefOffset = nullptr, *chkOverwriteHDItems = nullptr, *chkFeldruneImport = nullptr;
    QGroupBox *fraFeldrune = nullptr;
    QRadioButton *optAudioFormatDefault = nullptr, *optAudioFormatConvert = nullptr, *optAudioFormatLeave = nullptr;
    QWidget *fraAudioFormatConvert = nullptr;
    QPushButton *cmdAudioFormatConvert = nullptr;
    QLabel *lblAudioFormatConvert = nullptr;
    QCheckBox *chkAutoExtro = nullptr, *chkFileAutoCrop = nullptr, *chkFileAutoTop = nullptr, *chkCDAutoTop = nullptr,
              *chkNormalise = nullptr;
    QGroupBox *fraNormalise = nullptr;
    QComboBox *comboNormalisationMode = nullptr;
    QPushButton *cmdNormaliseDefault = nullptr;
    QLineEdit *txtNormalise = nullptr;
    QLabel *lblNormaliseDesc = nullptr;
    QLabel *lblCurrentStatus = nullptr;
    QProgressBar *prgCurrent = nullptr, *prgOverall = nullptr;
    QTextEdit *txtResults = nullptr;

protected:
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    void Form_Unload(bool &Cancel) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    // The carts of the summary, claimed in the store so that no other
    // workstation is given them, and given back when the summary is left
    // backwards, rebuilt or the wizard closes (frmImportAudioCarts.cpp).
    void takeSummaryCart(const QString &cart);
    bool claimSummaryCart(const QString &cart);
    void GiveBackCarts();
    bool claimedHere(const QString &cart) const;
    // The cart a row goes into at the run when the cart the summary gave it
    // has been filled by another workstation since: the person chooses to
    // replace what is there, to skip the row ("" comes back) or to take the
    // next empty cart (the row's DEST changes).
    QString askForFilledCart(QTreeWidgetItem *row, const QString &source, const QString &cart);
    void setSummaryCart(QTreeWidgetItem *row, const QString &cart);
    // Notes what the row's cart holds now (SEEN): the run replaces only that.
    void seeSummaryCart(QTreeWidgetItem *row);
    // The run's parts (frmImportAudioRun.cpp, frmImportAudioFields.cpp).
    struct ImportRow;
    void importRow(QTreeWidgetItem *row, bool &failed);
    bool convertRow(ImportRow &work);
    bool completeImportedItem(const ImportRow &work);
    void summaryProgress(int16_t percent, double base, double span);
    bool openCdDrive();
    bool RipTrack(int Index);
    // Layout (frmImportAudioLayout.cpp).
    void buildLayout();
    QWidget *buildSourcePage();
    QWidget *buildFilesPage();
    QWidget *buildCDPage();
    QWidget *buildCartNumberPage();
    QWidget *buildFormatPage();
    QWidget *buildSummaryPage();
    QWidget *buildImportingPage();
    void connectHandlers();
    // Life cycle (frmImportAudio.cpp).
    bool Form_Load();
    void restoreChoices();
    void addPages();
    void closeWizard();
    // Set-up from the store's settings (frmImportAudioSetup.cpp).
    void setUpListsAndDefaults();
    // Page rules (frmImportAudioPages.cpp).
    void openOnlineStore();
    // Focus, key and focus-out handling of the number boxes; True when the
    // event is swallowed.
    bool eventFilterText(QObject *watched, QEvent *event);
    int32_t currentPageNumber() const;
    // Options.
    void storeSetting(const QString &key, const QVariant &value, const QVariant &defaultValue);
    QVariant readSetting(const QString &key, const QVariant &defaultValue) const;
    void setStatus(const QString &caption);
    std::shared_ptr<audiostore::DarirarerSettings> storeSettings() const;
    std::shared_ptr<audiostore::AudioSettings> audioSettings() const;

    std::shared_ptr<audiostore::DuzoRazAudio> m_store;
    bool m_registered = false;
    QStringList m_claimedCarts;

    // --- The file page: sorting, selection and titles (frmImportAudioFile*.cpp) ---
public:
    // Sorts by a column (from 0): the file name column by the row's record
    // (its path), the "~"-tagged cut ID column by the sortable cut ID; a
    // second click on the same sort column reverses the order.
    void lvwFiles_ColumnClick(int Column);
    void mnuSelectInvert_Click();
    void mnuSelectCutID_Click();
    void mnuSelectSameCutID_Click();
    void mnuSelectSameCutIDNewest_Click();
    void mnuSelectSameCutIDOldest_Click();
    void mnuSelectNumericCutID_Click();
    void mnuSelectNumericCutIDExistingCarts_Click();
    void mnuSelectNumericCutIDOlderCarts_Click();
    void comboFilesTitleProcessing_Click();
    void comboFileNameSeparator_Change();
    void chkFilesContentType_Click();
    void chkFilesGenre_Click();
    void comboFilesContentType_Click();
    void comboFilesCategory_Click();
    // The file page's Ctrl keys; True when the key ran a command.
    bool FilePageKey(int KeyCode);
    QComboBox *comboFileNameSeparator[2] = {nullptr, nullptr};
    QLabel *lblFileNameSeparatorsDesc = nullptr, *lblFileNameSeparatorOrDesc = nullptr;
    QCheckBox *chkFilesContentType = nullptr;
    int FilesSortColumn = -1;
    Qt::SortOrder FilesSortOrder = Qt::AscendingOrder;

private:
    void buildSelectMenu();
    void connectFilePage();
    void sortFilesByCutId();
    // The offset the cart commands add: False when the person cancelled.
    bool cartCommandOffset(int &offset);
    void selectFileRows(const std::function<bool(QTreeWidgetItem *)> &rule);
    void refillFilesCategories();

    // --- The file page: adding files and folders (frmImportAudioFileAdding.cpp) ---
public:
    void cmdFilesAddFiles_Click();
    // The files page's road to the CD: the CD source chosen and its page shown.
    void cmdRipCD_Click();
    void cmdFilesAddFolder_Click();
    void cmdFileRemove_Click();
    void cmdFilesSelect_Click();
    // The folder the file choosers start in: the user's own when logged on,
    // else this machine's; "" when it no longer exists.
    QString GetLastImportFolder() const;
    void SetLastImportFolder(const QString &Folder);
    QProgressBar *progScanForMatch[2] = {nullptr, nullptr};

    // --- The file page: list files (frmImportAudioFileLists.cpp) ---------------
    // Adds the rows of a text, separated-value, spreadsheet or music scheduler
    // list; the wizard's Cancel stops it after the row being added.
    void cmdFilesLoadList_Click();
    // Writes the listed (or the selected) files to a text list.
    void cmdFilesSaveList_Click();
    QPushButton *cmdLoadList = nullptr;

    // --- Matching existing carts (frmImportAudioMatches.cpp) --------------------
    // Index 0 is the file page's, 1 the CD tracks page's.
    void treeMatches_Expand(int Index, QTreeWidgetItem *Node);
    void treeMatches_Collapse(int Index, QTreeWidgetItem *Node);
    QPushButton *cmdCDSearchForMatches = nullptr;
    QTreeWidget *treeMatches[2] = {nullptr, nullptr};
    // The search button's pictures: "searchaudiowall" and "stop".
    ql::ImageList imgList;
    // From a walk's start to its end; a stop clears the search-running flag
    // sooner. The page's list commands wait for it.
    bool bMatchWalkRunning = false;

private:
    // The list with its match tree below it (and, for the CD tracks page,
    // the search button and progress bar), in place of the list.
    QWidget *buildMatchArea(QTreeWidget *List, int Index);
    QIcon matchPicture(const QString &Key);
    QPushButton *searchButton(int Index) const;
};

} // namespace desk
