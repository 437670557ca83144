#pragma once
// The story window: one story of the news database in an MDI child of the
// main window, with its titles and cart on the header, and its body, carts,
// web versions, notes and history, attachments and destinations on six tabs
// down the right-hand edge. The dispatcher makes one per story-window slot,
// hands it its story through setNewsStory and shows it; the window frees its
// slot when it unloads.
//
// The members are split over files by what they do:
//   frmStoryControls.cpp      the controls at their design places, the toolbar
//   frmStoryLayout.cpp        the layout when the window or a page changes size
//   frmStoryLoad.cpp          loading: the set-up in its order, the toolbar's
//                             buttons present on this workstation
//   frmStoryDisplay.cpp       showing a story and the routines that fill the tabs
//   frmStoryEditCommands.cpp  the edit commands the main window forwards
//   frmStoryLock.cpp          the lock command
//   frmStoryCaptureRange.cpp  the carts in the capture range on opening and saving
//   frmStoryKeys.cpp          keys, the tab strip and drags over it
//   frmStoryUnload.cpp        closing and unloading
//   frmStoryCommands.cpp      the toolbar's other commands
//   frmStoryCarts.cpp         the cart field, its buttons, the audio callback and the recorder
//   frmStoryCartsPlay.cpp     playing the cart and previewing its out-cue
//   frmStoryCartsPad.cpp      the pad's events and its menu
//   frmStoryCartsDrops.cpp    drags onto the cart field and the pad, the field's focus
//   frmStoryFields.cpp        the change handlers of the fields and editors
//   frmStoryDestinations.cpp  checking and unchecking destinations
//   frmStoryEditorEvents.cpp  focus, format buttons, author list, links
//   frmStoryWebVersions.cpp   copying to the web versions, the short summary
//   frmStorySave.cpp          saving
//   frmStorySpelling.cpp      the spelling check of a field or an editor
//   frmStoryPosting.cpp       posting to the outside posting programs
//   frmStoryFormatting.cpp    the font, reset, format, link and publish commands
//   frmStoryAttachments.cpp   the Attach tab's list, add, remove, export and open
//   frmStoryAttachmentsPreview.cpp  the preview of the selected attachment
//   frmStoryPictures.cpp      the picture limit, fixed-size pictures, the strip's events

#include "forms/Form.h"
#include "interfaces/IfrmStory.h"

#include "audiostore/IAudioCallback.h"
#include "directory/DirectoryTree.h"
#include "icons/ImageList.h"

#include <QMap>
#include <QPointer>
#include <QImage>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTextEdit;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

namespace audiostore {
class DuzoRazAudio;
class HDItem;
class Players;
} // namespace audiostore
namespace controls {
class uPad;
class uWebBrowser;
} // namespace controls
namespace newscore {
class cNewsDB;
class cNewsStory;
class uStoryImages;
} // namespace newscore
namespace ql {
class uComboImageBox;
}

namespace desk {

class WSpell;
class cDIBSection;

class frmStory : public QWidget, public Form, public IfrmStory, public audiostore::IAudioCallback {
    Q_OBJECT
public:
    // Makes the window and runs its loading (Form_Load).
    explicit frmStory(QWidget *parent = nullptr);
    ~frmStory() override;

    // --- State shared by the window's parts ---
    bool bLoading() const override { return m_bLoading; }
    void setbLoading(bool loading) { m_bLoading = loading; }
    bool bSaving = false;
    bool bUpdatingAudio = false;
    bool bWebDetailsShown = false;
    bool bNotesShown = false;
    bool bLocked = false;
    // The player into which the cart's Play button last loaded the cart; 0
    // before.
    int16_t miPlayerNumber = 0;
    std::shared_ptr<audiostore::Players> mclsPlayers;

    // --- Public members ---
    void ProcessAction(int Action) override;
    std::shared_ptr<newscore::cNewsStory> NewsStory() const override { return mclsStory; }
    // Nothing: a new story with the default destinations and the current
    // user as author.
    void setNewsStory(const std::shared_ptr<newscore::cNewsStory> &story) override;
    bool SaveDetails() override;
    // Puts a plain text in place of the body (a text dropped on the main
    // window becomes a new story's body).
    void setBodyText(const QString &text) override;
    void DisplayNotesDetails();
    void UpdateAttachmentsDisplay();
    void UpdateDisplay(int32_t CartNumber);
    void UpdateHistory();
    void RefreshCartListDuration();
    void UpdatePadFromStory();
    void DisplayWebDetails();
    void ResetBrowser(controls::uWebBrowser *Browser, bool Reset);

    // --- Audio store notices (carts saved and moved) ---
    int32_t Callback(int32_t EventReference, QString &HDReference1, QString &HDReference2, int32_t OtherInformation1,
                     bool &Cancel) override;

    // --- Toolbar ---
    // The button of that key (any letter case), null for none.
    QAction *Button(const QString &key) const;
    void toolbarMain_ButtonClick(QAction *Button);
    void toolbarMain_ButtonMenuClick(const QString &key);

    // --- Keys, tabs and drags ---
    // KeyCode a Windows key code, Shift 1 Shift + 2 Ctrl + 4 Alt; KeyCode 0
    // afterwards keeps the key from the focused control.
    void Form_KeyDown(int &KeyCode, int Shift);
    // Whether the window acts on the key (before the focused control and the
    // main window's shortcuts).
    bool HandlesKey(int KeyCode, int Shift) const;
    // The format button (bold, italic, underline) the key presses in the
    // focused editor; null for any other key or focus.
    QAction *FormatButtonOfKey(int KeyCode, int Shift) const;
    void tbsMain_Click();
    // Effect comes back as the drop effect (always none).
    void tbsMain_OLEDragOver(const QMimeData *Data, int &Effect);

    // The status bar's panel of that key ("readlength", "audiolength",
    // "totallength").
    QLabel *Panel(const QString &key) const;
    // The window's focused control (its ActiveControl), null for none.
    QWidget *ActiveControl() const;

    // --- Controls ---
    QToolBar *toolbarMain;
    QFrame *lineDark, *lineLight;
    QWidget *picHeader;
    QLabel *lblItemTitle;
    QLineEdit *txtItemTitle;
    QLabel *lblHDRef;
    QLineEdit *txtHDRef;
    QPushButton *cmdBrowseCart;
    QToolButton *cmdPlayCart, *cmdPreviewOut, *cmdEditCart, *cmdImportAudio, *cmdRecord;
    QLabel *lblCategory;
    ql::uComboImageBox *comboCategory;
    QLabel *lblOutDesc;
    QLineEdit *txtAudioOut;
    QPushButton *cmdInsertAudioTag;
    QLabel *lblPriorityDesc;
    ql::uComboImageBox *comboPriority;
    QFrame *pnlHeaderTop, *pnlHeaderBottom;
    QTabWidget *tbsMain;
    std::array<QWidget *, 6> picTab{};
    QStatusBar *stStatus;
    // Story tab.
    controls::uWebBrowser *wbBody;
    QLabel *picBodyLocked;
    QWidget *picHyperlink;
    QLabel *lblHyperlinkDesc, *lblHyperlink;
    newscore::uStoryImages *ctlStoryImages;
    // Audio tab.
    controls::uPad *ctlPad;
    QToolButton *cmdAddAudio;
    // Internet tab.
    QLabel *lblWebTitleDesc;
    QLineEdit *txtWebTitle;
    QToolButton *cmdCopyTitleToWebTitle;
    QLabel *lblWebSubTitleDesc;
    QLineEdit *txtWebSubTitle;
    QLabel *lblWebBodyDesc;
    controls::uWebBrowser *wbWebBody;
    QToolButton *cmdCopyBodyToWebBody;
    QLabel *picWebBodyLocked;
    QLabel *lblWebBodyShortDesc;
    controls::uWebBrowser *wbWebBodyShort;
    QToolButton *cmdSummariseWebBody;
    // Notes tab.
    QLabel *lblNotesDesc;
    controls::uWebBrowser *wbNotes;
    QLabel *picNotesLocked;
    QLabel *lblEditHistory;
    QPlainTextEdit *txtEditHistory;
    // Attach tab.
    QTreeWidget *lvwAttachments;
    QToolButton *cmdAddAttachment, *cmdRemoveAttachment, *cmdExportAttachment;
    QWidget *picAttachment;
    controls::uWebBrowser *wbAttachment;
    QLabel *imgAttachment;
    QWidget *picAttachmentViewerOther;
    QLabel *imgOpenAttachment, *lblOpenAttachment;
    QTextEdit *rtfAttachment;
    // Other tab.
    QGroupBox *fraDestinations;
    QLabel *lblDestinationsDesc;
    QTreeWidget *lvwDestinations;
    QGroupBox *fraOtherDetails;
    QLabel *lblCutDesc;
    QLineEdit *txtCutNumber;
    QLabel *lblAuthorDesc;
    QComboBox *comboAuthor;
    QLabel *lblCreatedDesc, *lblCreated, *lblLastModifiedDesc, *lblLastModified;
    // Without a place of their own.
    ql::ImageList imgToolbar;
    ql::ImageList imgCats;
    QTimer *tmrWordCount;
    QLabel *picLocked, *picUnLocked;

    // The column of that key in a list's header, -1 for none.
    static int ColumnIndex(const QTreeWidget *list, const QString &key);
    // The row of a list with that key, null for none.
    static QTreeWidgetItem *FindRow(const QTreeWidget *list, const QString &key);

    // The change handlers and commands later parts fill in.
    void mclsStory_Edited(bool Edited);
    void txtItemTitle_Change();
    void txtHDRef_Change();
    void txtAudioOut_Change();
    void txtCutNumber_Change();
    void comboAuthor_Change();
    void comboCategory_Click();
    void comboPriority_Click();
    void txtWebTitle_Change();
    void txtWebSubTitle_Change();
    void wbBody_ContentChanged();
    void wbWebBody_ContentChanged();
    void wbWebBodyShort_ContentChanged();
    void wbNotes_ContentChanged();
    // The author list, read anew each time it drops down.
    void comboAuthor_DropDown();
    // Focus of the title boxes and the author box, and of the editors: the
    // whole text selected, the "spell" and "redo" buttons.
    void FieldFocusChanged(QWidget *field, bool focused);
    void EditorFocusChanged(controls::uWebBrowser *editor, bool focused);
    // The format buttons from the body's selection (checked, unchecked, or
    // unchecked with the mixed mark).
    void UpdateFormatButtons();
    void wbBody_BeforeNavigate(const QString &URL, bool &Cancel);
    void wbBody_ContextMenu(bool &show);
    void lblHyperlink_Click();
    // The short-summary choices of the web body: the first 40 characters of
    // each paragraph with text (up to its first line break) and "...", once
    // each ignoring case, at most 21; with the paragraphs' HTML when asked.
    QStringList SummaryEntries(QStringList *paragraphsHtml = nullptr) const;
    void tmrWordCount_Timer();
    void lvwDestinations_ItemCheck(QTreeWidgetItem *Item);
    // Checks or unchecks a destination and everything below it, children
    // first, and adds them to the story or takes them out.
    void SetDestinationChecked(const directory::DirectoryTree::Ptr &Item, bool Checked);
    void cmdBrowseCart_Click();
    void cmdPlayCart_Click();
    void cmdPreviewOut_Click();
    void cmdEditCart_Click();
    void cmdImportAudio_Click();
    void cmdRecord_Click();
    void cmdAddAudio_Click();
    void cmdInsertAudioTag_Click();
    void ctlPad_ItemsChanged();
    void cmdAddAttachment_Click();
    void cmdRemoveAttachment_Click();
    void cmdExportAttachment_Click();
    void cmdCopyTitleToWebTitle_Click();
    void cmdCopyBodyToWebBody_Click();
    void cmdSummariseWebBody_Click();

    // The paths of the AudioBoom and Facebook posting programs.
    static QString AudioBoomAppPath();
    static QString FacebookAppPath();

protected:
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    void Form_Unload(bool &Cancel) override;
    bool deleteOnUnload() const override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Building (frmStoryControls.cpp).
    void createControls();
    void createHeader();
    void createTabs();
    void createToolbar();
    QToolButton *pictureButton(QWidget *parent, const QString &picture, const QString &tooltip, int left, int top,
                               int size);
    void watchKeys();
    // Loading (frmStoryLoad.cpp).
    void Form_Load();
    void ShowToolbarButtons();
    void SetUpCmsButton(const QString &folder);
    void AddDestinationTreeToList(QTreeWidget *list, const QString &prefix, const directory::DirectoryTree::Ptr &item,
                                  int depth, bool addThisItem);
    // Layout (frmStoryLayout.cpp).
    void Form_Resize();
    void LayoutPage(int page);
    void picHyperlink_Resize();
    // Display (frmStoryDisplay.cpp).
    void UpdateCaption();
    void UpdateTotalLength();
    void ResetEditorFormatting(controls::uWebBrowser *Editor);
    void ShowDestinations();
    QString DurationText(double seconds) const;
    // Lock (frmStoryLock.cpp).
    void ApplyLock();
    void SetFieldLocked(QWidget *field, bool locked);
    // Capture range (frmStoryCaptureRange.cpp).
    void CheckCartCaptureRange(const QString &cart);
    // Offers to move a cart of the capture range into the person's own area;
    // the new cart number once moved, else empty (not in the range, declined,
    // no free cart, not a valid cart, or a player still holds it).
    QString MoveCartOutOfCaptureRange(const QString &cart);
    // Saving (frmStorySave.cpp).
    void CheckCartsInCaptureRangeOnSave();
    // Fields (frmStoryFields.cpp): whether a field's change goes into the
    // story (a story shown and not loading).
    bool TakesEdits() const;
    // Closing (frmStoryUnload.cpp).
    void UnloadWindow();

    std::shared_ptr<newscore::cNewsDB> newsDB() const;
    std::shared_ptr<audiostore::DuzoRazAudio> audioStore() const;

    bool m_bLoading = false;
    std::shared_ptr<newscore::cNewsStory> mclsStory;
    QMetaObject::Connection m_storyEdited;
    // The key of the attachment the viewer shows.
    QString m_attachmentShown;
    QMap<QString, QAction *> m_buttons;
    QMap<QString, QLabel *> m_panels;
    // The store the window registered with for its notices, until it
    // unregisters from that same store.
    std::shared_ptr<audiostore::DuzoRazAudio> m_noticesFrom;
    bool m_openItemsBar = false;
    bool m_laidOut = false;
    const QEvent *m_lastKey = nullptr;
    QPointer<QWidget> m_lastKeyWidget;

    // --- The story's carts (frmStoryCarts*.cpp) ---
public:
    // The cart field's tag: "1" while the window writes the field itself or
    // edits the list from it, "0" otherwise. A change of the field while it
    // reads as a number other than 0 does nothing.
    QString txtHDRefTag = QStringLiteral("0");
    // The players the window plays on and whose recorder it follows (the
    // program's, from loading on).
    void setPlayers(std::shared_ptr<audiostore::Players> players);
    void txtHDRef_GotFocus();
    // Button 2 is the right button.
    void cmdBrowseCart_MouseDown(int Button);
    // Drags over and drops on the cart field, its label and the Browse
    // button; Effect comes back as the drop effect (0 none, 1 copy).
    void txtHDRef_OLEDragOver(const QMimeData *Data, int &Effect);
    void txtHDRef_OLEDragDrop(const QMimeData *Data, int &Effect);
    void txtAudioOut_GotFocus();
    void txtAudioOut_LostFocus();
    void ctlPad_HDItemActivate(int Index, bool &Cancel);
    void ctlPad_HDItemMouseUp(int Index, int Button, int Shift, float X, float Y);
    void ctlPad_PadOLEDragOver(int Index, const QMimeData *Data, int &Effect, int Button, int Shift, float X,
                               float Y, int State, bool &Handled);
    void ctlPad_PadOLEDragDrop(int Index, const QMimeData *Data, int &Effect, int Button, int Shift, float X,
                               float Y, bool &Handled);
    void mclsPlayers_RecorderEvent(int32_t EventReference, const QString &HDReference, float sValue1, float sValue2,
                                   const QString &strValue1, const QString &strValue2);

private:
    // The drops, focus and right button of the cart field and its
    // neighbours, and the pad's events.
    void connectCartControls();
    // The cart's item from the store (any valid cart, an empty one too);
    // null for no store or a number the store does not take.
    std::shared_ptr<audiostore::HDItem> FetchCart(const QString &cart) const;
    // The field takes the number: its change rule runs on it.
    void FieldTakes(const QString &cart);
    // The field shows the number without its change rule running.
    void ShowFirstCart(const QString &cart);
    void OpenCartInEditor(const QString &cart);
    // Runs a handler: an unexpected failure ends it and is reported once.
    void RunCartHandler(const char *action, const std::function<void()> &handler);
    // Set when the field's change took the story's first cart out, until the
    // field holds a valid cart again: the next valid cart then goes in
    // before the others instead of replacing the new first cart.
    bool m_firstCartRemovedByField = false;
    QMetaObject::Connection m_recorderEvents;

    // --- Spelling, posting and the toolbar's commands (frmStorySpelling.cpp,
    // frmStoryPosting.cpp, frmStoryFormatting.cpp, frmStoryCommands.cpp) ---
public:
    // The spelling checker; its notifications reach the WSpell1_ handlers.
    WSpell *WSpell1 = createSpellChecker();
    // The window's four story editors, and the one of them around the
    // focused control (null for none).
    QList<controls::uWebBrowser *> StoryEditors() const;
    controls::uWebBrowser *FocusedEditor() const;
    // The editor under spelling check, null outside a check of an editor.
    controls::uWebBrowser *EditorUnderCheck() const;
    void SpellCheck();
    void WSpell1_WordPresented();
    void WSpell1_WordReplaced();
    void WSpell1_SecondWordReplaced();
    void WSpell1_WordDeleted(int Offset);
    void WSpell1_CheckComplete();
    void PostToTwitter();
    void PostToFacebook();
    void PostToAudioBoom();
    void PostToCms();
    void NewStoryCommand();
    void FontCommand();
    void FontSizeCommand(const QString &key);
    void ResetFontCommand();
    void ResetFontForceCommand();
    void HyperlinkCommand();
    void PublishCommand();

private:
    WSpell *createSpellChecker();
    // Posts the story's reference, the database and its first cart's audio
    // to the AudioBoom or CMS program.
    void PostStoryReference(const QString &program, const QString &profile);
    QPointer<controls::uWebBrowser> m_editorUnderCheck;

    // --- Attachments and pictures (frmStoryAttachments*.cpp,
    // frmStoryPictures*.cpp) ---
public:
    void lvwAttachments_ItemClick(QTreeWidgetItem *Item);
    void lvwAttachments_DblClick();
    void lblOpenAttachment_Click();
    void picAttachment_Resize();
    void ctlStoryImages_ImageDblClick(const QString &ImagePath);
    void ctlStoryImages_AddImageClicked();
    void ctlStoryImages_EditImage(int UIIndex, const QString &ImagePath);
    void ctlStoryImages_RemoveImageClicked(int UIIndex, const QString &ImagePath);
    void ctlStoryImages_ImageDownClicked(int UIIndex, const QString &ImagePath);
    void ctlStoryImages_ImageUpClicked(int UIIndex, const QString &ImagePath);
    // Effect comes back as the drop effect (0 none, 1 copy).
    void ctlStoryImages_OLEDragDrop(const QMimeData *Data, int &Effect, int Button, int Shift, float X, float Y);
    // A picture pasted or dropped into one of the story's texts: kept as a
    // picture of the story, or refused in words.
    void StoryText_PicturesOffered(const QMimeData *Data, bool &Taken);
    void ctlStoryImages_OLEDragOver(const QMimeData *Data, int &Effect, int Button, int Shift, float X, float Y,
                                    int State);
    // The edited picture on its way to a JPEG.
    QImage picDestJpg;
    // How an attachment is opened: the desktop's opener for the file's
    // address; tests put a recorder in its place.
    static std::function<bool(const QUrl &)> &attachmentOpener();

private:
    void connectAttachmentControls();
    // Whether the story may take one more picture.
    bool CanAddImage() const;
    // Refusals of the add and remove commands: the lock warning given, and
    // the save's permission warning; false when refused (the warning shown).
    bool MayChangeAttachments(const QString &lockWarning);
    // The fixed-size preparation of one chosen picture; the buffer serves
    // every picture of one add command. The news database's answer, none
    // when the picture did not get that far (the editor cancelled).
    std::optional<bool> AttachFixedSizePicture(const QString &source, const QString &name, cDIBSection &dib);
    // After the list was read again: each name the news database refused
    // that the story now lists was attached by another workstation first,
    // which the person is told.
    void WarnOfNamesAttachedElsewhere(const QStringList &refused);
    // Writes the bitmap file as a JPEG file through the buffer; false after a
    // report when it cannot.
    bool ConvertBitmapToJpeg(const QString &bitmap, const QString &jpeg, cDIBSection &dib);
    // Writes the bitmap file as a GIF file; false after a report when it cannot.
    bool ConvertBitmapToGif(const QString &bitmap, const QString &gif);
    void OpenAttachment(const QString &path);
    void PreviewText(const QString &path);
    void PreviewPicture(const QString &path);
    // Attaches the pictures (each a file and the name it is attached by)
    // as a drop on the picture strip does: refused as the add command is,
    // within the picture limit, each name once; true when one was added.
    bool AttachPictures(const QList<std::pair<QString, QString>> &pictures);
    // The dropped local files of a drag; false when it carries no file list.
    static bool DroppedFiles(const QMimeData *Data, QStringList &files);
};

} // namespace desk
