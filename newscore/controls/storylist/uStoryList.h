#pragma once
// The story list control: a search bar, a category tree, a grid of the items
// of the chosen category and a frame of new-item buttons. A host places it,
// reads its properties from the window's bag, binds it to an open news
// database (NewsDatabase) and handles its events; the control reads the
// database only through that object and opens no window of its own.
//
//   uStoryList list(window);
//   list.ReadProperties(bag);
//   list.setNewsDatabase(&newsDB);    // icons, events, first category, fill
//   connect(&list, &uStoryList::OpenItem, window, ...);
//
// The layout is in uStoryListLayout.cpp (worked out by StoryListLayout), the
// category tree in uStoryListTree.cpp.
//
// The preview is in uStoryListPreview.cpp, the refresh from the timer, the
// database's notices and the user's preferences in uStoryListRefresh.cpp.
//
// The context menus are in uStoryListMenus.cpp (their entries in
// StoryListMenus), the item commands behind them in uStoryListCommands.cpp.

#include "StoryListRow.h"
#include "newscore/items/NewsItemTypes.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QFont>
#include <QIcon>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QLineEdit;
class QMimeData;
class QProgressBar;
class QTableView;
class QTextBrowser;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace directory {
class DirectoryTree;
class DirectoryUser;
}

namespace newscore {

class cNewsAudio;
class cNewsDB;
class PreviewSplitterBar;
class StoryPreviewBrowser;
class cNewsStory;
class cSendTo;
class iNewsItem;
class PropertyBag;
class StoryListImages;
class StoryListMenus;
class StoryListModel;
class StoryRowFormatter;
struct StoryListQuery;

class uStoryList : public QWidget {
    Q_OBJECT
public:
    explicit uStoryList(QWidget *parent = nullptr);
    ~uStoryList() override;

    // The data role of a category node's key ("s12", "a0", "b1").
    static constexpr int kNodeKeyRole = Qt::UserRole;

    // --- Properties kept in the host's bag ---
    void InitProperties();
    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;

    // --- Binding ---
    cNewsDB *NewsDatabase() const { return mclsDatabase; }
    void setNewsDatabase(cNewsDB *database);
    std::shared_ptr<directory::DirectoryUser> CurrentUser() const { return mclsCurrentUser; }

    // --- The list ---
    void UpdateDisplay();
    void UpdateStoriesReadDisplay();
    void UpdateCategories();
    void ScrollToTop();
    void ScrollToBottom();
    bool SetCategory(enNewsItemType CategoryType, int16_t CategoryRef, bool UpdateDisplay);
    int16_t SelectedCategory() const { return static_cast<int16_t>(m_selectedCategory); }
    enNewsItemType SelectedCategoryType() const { return m_selectedCategoryType; }
    int32_t SelectedReference() const { return m_selectedReference; }
    void setSearchText(const QString &text);
    void ResetDisplay();
    int32_t NumberItems() const;
    // Re-reads one item of the shown kind into the list's row (1-based).
    void RefreshItemRow(int32_t Reference, int32_t Row);

    // --- Preview pane ---
    // 0 takes the user's stored height for the mode (browser or full); any
    // other height (twips) is stored for the user and limited to 1500 .. two
    // thirds of the item area.
    void SetPreviewHeight(int32_t Height);
    int32_t PreviewHeight() const { return m_previewHeight; }
    // The preview text of an audio item: title, duration, author, category.
    static QString AudioSummary(const cNewsAudio &audio, const std::shared_ptr<directory::DirectoryTree> &categories);

    // --- Context menus ---
    // Each applies its menu's rules to the current row and gives the menu to
    // open, or null when none opens; the grid's right-button release then
    // opens it at the pointer.
    QMenu *PrepareListTitleMenu();
    QMenu *PrepareStoryMenu();
    QMenu *PrepareAudioMenu();
    QMenu *PrepareBulletinMenu();
    // The menu of the current row's kind, prepared; null when none opens.
    QMenu *PrepareRowMenu();
    // Shift+F10 and the Menu key: the row menu under the current row.
    void ShowRowMenuAtCurrentRow();
    // Delete: the row menu's delete entry for the current row, when its
    // rules enable it.
    void DeleteCurrentRow();
    StoryListMenus &menus() const { return *m_menus; }

    // --- Display properties ---
    bool DoubleHeightRows() const { return m_doubleHeightRows; }
    void setDoubleHeightRows(bool on);
    bool SortCategories() const { return m_sortCategories; }
    void setSortCategories(bool on);
    bool UpdateOnItemChange() const { return m_updateOnItemChange; }
    void setUpdateOnItemChange(bool on);
    bool AutoUpdate() const { return m_autoUpdate; }
    void setAutoUpdate(bool on);
    float AutoUpdateInterval() const { return m_autoUpdateInterval; }
    void setAutoUpdateInterval(float seconds);
    bool DisplayPreview() const { return m_displayPreview; }
    void setDisplayPreview(bool on);
    bool DisplayLargeCategories() const { return m_displayLargeCategories; }
    void setDisplayLargeCategories(bool on);
    bool WideMode() const { return m_wideMode; }
    void setWideMode(bool on);
    bool DisplayNewItemButton() const { return m_displayNewItemButton; }
    void setDisplayNewItemButton(bool on);
    bool DisplayStories() const { return m_displayStories; }
    void setDisplayStories(bool on);
    bool DisplayAudio() const { return m_displayAudio; }
    void setDisplayAudio(bool on);
    bool DisplayBulletins() const { return m_displayBulletins; }
    void setDisplayBulletins(bool on);
    bool BrowserMode() const { return m_browserMode; }
    void setBrowserMode(bool on);

    // The rows yielded between, from the machine's settings (0 counts as 250,
    // a negative value as its size, at most 32767).
    static int32_t PauseEveryItemCount();

    // --- Child controls ---
    QFrame *pnlSearch;
    QWidget *picFind;
    QLabel *lblFindDesc;
    QLineEdit *txtBasicSearch;
    QToolButton *cmdClearSearchFor;
    QToolButton *hovFind;
    QProgressBar *prgUpdate;
    QLabel *lblWhenDesc;
    QComboBox *comboDateRange;
    QLabel *lblInDesc;
    QComboBox *comboIn;
    QTreeWidget *treeCategories;
    QWidget *picItems;
    QFrame *fraNewItems;
    QToolButton *hovNewItem;
    QToolButton *hovAddExisting;
    QToolButton *hovImportNew;
    QTableView *grdItems;
    StoryPreviewBrowser *wbPreview;
    PreviewSplitterBar *imgPreviewSep;
    QFrame *picNoItems;
    QLabel *lblNoItemsDesc;
    QFrame *picLoading;
    QLabel *lblLoading;
    QTimer *timerUpdateList;

    // The news preferences' bit of PreferencesChanged.
    static constexpr int32_t kNewsPreferences = 16;

    StoryListModel *model() const { return m_model; }
    StoryListImages &images() const { return *m_images; }
    bool IsUpdating() const { return bUpdatingList; }

    // --- Drag and drop (uStoryListDragDrop.cpp) ---
    // The grid's and the tree's drag events hand their data, modifiers and
    // position (in the child's viewport) to these; effects are DropEffect
    // values. A fault is reported once and answers deNone.
    // Fills `data` with the selected row's news-item text; the allowed effects.
    int32_t grdItems_OLEStartDrag(QMimeData &data);
    void grdItems_OLECompleteDrag(int32_t effect);
    // `state`: 0 enter, 1 leave, 2 over.
    int32_t grdItems_OLEDragOver(const QMimeData *data, Qt::KeyboardModifiers shift, const QPoint &position,
                                 int state);
    int32_t grdItems_OLEDragDrop(const QMimeData *data, Qt::KeyboardModifiers shift, const QPoint &position);
    int32_t treeCategories_OLEDragOver(const QMimeData *data, Qt::KeyboardModifiers shift, const QPoint &position,
                                       int state);
    // Acts on the node highlighted when it happens, never on a new hit test.
    int32_t treeCategories_OLEDragDrop(const QMimeData *data, Qt::KeyboardModifiers shift, const QPoint &position);
    // The tree's drop highlight, null for none.
    QTreeWidgetItem *TreeDropHighlight() const;
    bool IsDragInProgress() const { return m_dragInProgress; }

signals:
    void AddExistingItem(std::shared_ptr<newscore::iNewsItem> &NewsItem);
    void ImportNewItem(std::shared_ptr<newscore::iNewsItem> &NewsItem);
    void NewItem(std::shared_ptr<newscore::iNewsItem> &NewsItem);
    void OpenItem(std::shared_ptr<newscore::iNewsItem> &NewsItem);
    void CopyItem(std::shared_ptr<newscore::iNewsItem> &NewsItem);
    void PrintItem(std::shared_ptr<newscore::iNewsItem> &NewsItem);
    void DeleteItem(std::shared_ptr<newscore::iNewsItem> &NewsItem);
    void SendItem(std::shared_ptr<newscore::iNewsItem> &NewsItem, std::shared_ptr<newscore::cSendTo> &SendTo);
    void EditItem(std::shared_ptr<newscore::iNewsItem> &NewsItem);
    void JumpToHDRef(QString HDRef);
    void PlayHDRef(QString HDRef);
    void CanAlterStory(int32_t StoryReference, bool &Allowed);
    void NewContentAvailable(bool &NewStories, bool &NewAudio, bool &NewBulletins);
    void StoryReadStatusChanged(std::shared_ptr<newscore::cNewsStory> &Story, bool BeenRead);
    // A persisted property changed: the host writes its bag again.
    void PropertyChanged(const QString &name);
    // The polling found the news database out of reach (false), or back
    // after that (true); once each way.
    void DatabaseReachable(bool reachable);

protected:
    // Opens the current row's item (also a double-click or Enter on a row).
    virtual void mnuOpen_Click();
    // The drag of the selected row; a hook until drag and drop exists.
    virtual void StartItemDrag();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void txtBasicSearch_Change();
    void cmdClearSearchFor_Click();
    void hovFind_Click();
    void hovNewItem_Click();
    void hovAddExisting_Click();
    void hovImportNew_Click();
    void grdItems_DblClick();
    void grdItems_EnterCell();
    void mclsDatabase_StorySaved(int32_t Reference);
    void mclsDatabase_AudioSaved(int32_t Reference);
    void mclsDatabase_BulletinSaved(int32_t Reference);
    void mclsDatabase_ItemDeleted(int32_t NewsItemType, int32_t Reference);
    void mclsCurrentUser_PreferencesChanged(int32_t ApplicationMask, const QString &Name);
    void timerUpdateList_Timer();

private:
    void buildChildren();
    // The whole control (on resize and after the properties that change its
    // arrangement), the item area, and the new-item buttons in their frame.
    void LayoutControl();
    void picItems_Resize();
    void PlaceNewItemButtons();

    // The category tree.
    QTreeWidgetItem *AddCategoryNode(QTreeWidgetItem *parent, const QString &iconSuffix, QChar keyLetter,
                                     const std::shared_ptr<directory::DirectoryTree> &item);
    void treeCategories_NodeClick(QTreeWidgetItem *node);
    // A node reached with the keyboard is chosen as a click chooses it.
    void treeCategories_KeyUp();
    // Rebuilds the audio send-to entries of the context menus.
    void UpdateSendToMenu();
    // The context menus and the item commands behind them.
    void connectMenus();
    void grdItems_MouseUp(Qt::MouseButton button, bool overHeader);
    bool mayEdit(bool bulletins) const;
    std::shared_ptr<iNewsItem> readItem(enNewsItemType kind) const;
    void handOver(enNewsItemType kind, void (uStoryList::*event)(std::shared_ptr<iNewsItem> &));
    void mnuPlayAudio_Click();
    void mnuUpdateAudio_Click();
    void mnuAudioFindStories_Click();
    void mnuFindAudioAuthor_Click();
    void mnuFindAuthor_Click();
    void mnuSendAudio_Click(const QAction *entry);
    void mnuArchive_Click();
    void mnuLocked_Click();
    void mnuPriority_Click(const QAction *entry);
    void mnuBulletinLocked_Click();
    void mnuMarkRead_Click(bool read);
    void mnuMarkAllRead_Click();
    void findCart(const QString &cart);
    void setSortOrder(int32_t order);
    void txtBasicSearch_GotFocus();
    void txtBasicSearch_LostFocus();
    bool txtBasicSearch_KeyPress(int key);
    bool grdItems_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void grdItems_MouseDown(Qt::MouseButton button, const QPoint &position);
    void grdItems_MouseMove(Qt::MouseButtons buttons, const QPoint &position);
    void SetColumnWidths();
    // The focus back in the grid after a fill, unless the person has moved
    // it out of the list meanwhile.
    void restoreGridFocus();
    void imgPreviewSep_MouseDown(Qt::MouseButton button, int y);
    void imgPreviewSep_MouseMove(Qt::MouseButtons buttons, int y);
    void imgPreviewSep_MouseUp();
    void showPreview();
    // The refresh.
    void timerTick();
    void itemSaved(enNewsItemType kind, int32_t reference);
    // The list's row (1-based) holding the item, 0 when none does.
    int32_t rowOfReference(int32_t reference) const;
    void reloadPreferences();
    void applyTimer();
    void unbindEvents();
    void newItemButton(int which);

    // Drag and drop (uStoryListDragDrop.cpp): the drop events of the grid's
    // and the tree's viewports, and the tree's drop highlight.
    void setUpDragAndDrop();
    void setTreeDropHighlight(QTreeWidgetItem *node);
    int32_t dropCartOnGrid(const QMimeData *data, Qt::KeyboardModifiers shift, const QPoint &position);
    int32_t dropOnTree(const QMimeData *data);
    int32_t dropNewsItemOnCategory(int32_t itemType, int32_t reference, bool locked, QChar tree, int16_t category,
                                   QTreeWidgetItem *node);

    // The fill: one run of the list, its finish always run.
    void fillOnce();
    void beginBusy();
    void finishFill(int32_t rowsRead, int32_t rowToSelect, bool showProgress);
    // Records each kind's last-filed stamp and highest reference, telling
    // in `changed` (three flags) which highest reference moved; with no
    // flags, records the stamps only of the kinds whose reference has not.
    void recordChangeStamps(bool *changed);
    StoryListQuery buildQuery();
    void refreshFormatterContext();
    // The width the titles are cut to: the title column less 120 twips.
    int titleCutWidth() const;
    // The titles cut again from their whole texts once the column's width
    // changed (the list's own layout or a person's drag of its border).
    void cutTitlesToColumn();
    StoryListRow formatRow(const StoryListRecord &record);
    void fillIcon(StoryListRow &row);
    // Runs a handler of the control's own events: any error returns the list
    // to idle and is reported once.
    void guarded(const char *routine, const std::function<void()> &handler);
    void returnToIdle();
    void setBusyPicture(bool busy);
    QIcon m_stopIcon, m_findIcon;

    // --- State ---
    cNewsDB *mclsDatabase = nullptr;
    QPointer<QObject> m_databaseObject;
    std::shared_ptr<directory::DirectoryUser> mclsCurrentUser;
    // The bound database's events; the user's are kept apart, since the user
    // stays across a rebind to a database that has none.
    QList<QMetaObject::Connection> m_connections;
    QMetaObject::Connection m_userLink;
    enNewsItemType m_selectedCategoryType = nitUnknown;
    int32_t m_selectedCategory = 0;
    int32_t m_selectedReference = 0;
    bool bShowAllItems = false;
    bool bInitialised = false;
    bool bCancelLoad = false;
    bool bUpdatingList = false;
    bool m_fillRunning = false;  // a fill's loop is on the stack
    bool m_databaseUnreachable = false; // the polling told the host so
    bool m_updateAfterFill = false;
    int32_t lListSortOrder = 0;
    int32_t lReadMarkAgeSeconds = 1800;
    bool m_autoUpdate = true, m_doubleHeightRows = false, m_sortCategories = true, m_updateOnItemChange = true,
         m_displayPreview = false, m_wideMode = true, m_displayNewItemButton = true, m_browserMode = false,
         m_displayStories = true, m_displayAudio = true, m_displayBulletins = true,
         m_displayLargeCategories = false;
    float m_autoUpdateInterval = 60;
    double dLastStoryFiled = 0, dLastAudioFiled = 0, dLastBulletinFiled = 0;
    int32_t lLastStoryReference = 0, lLastAudioReference = 0, lLastBulletinReference = 0;
    // The category nodes by key, as the last rebuild made them.
    QHash<QString, QTreeWidgetItem *> m_nodes;
    // The preview pane's own height in twips, which the layout keeps.
    int32_t m_previewHeight = 1950;
    bool bDraggingPreviewSep = false;
    int32_t lPreviewSepPressY = 0;
    QPoint m_dragPress; // where the left button went down; null for none
    bool m_dragPending = false;
    // The grid had the focus when a fill disabled it: it gets it back.
    bool m_focusInGrid = false;
    bool m_dragInProgress = false;
    // The tree's drop highlight, by key, with the colours it covers.
    QString m_treeDropKey;
    QVariant m_treeDropBackground, m_treeDropForeground;

    // What the date and cart columns need in this font and locale, measured
    // once: the grid lays itself out at every fill.
    struct MeasuredColumns {
        QFont font;
        QLocale locale;
        int longestDate = 0;
        int carts = 0;
    };
    std::optional<MeasuredColumns> m_measuredColumns;

    StoryListModel *m_model;
    std::unique_ptr<StoryRowFormatter> m_formatter;
    std::unique_ptr<StoryListImages> m_images;
    std::unique_ptr<StoryListMenus> m_menus;
};

} // namespace newscore
