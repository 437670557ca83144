// The story list control: its children, properties, binding, category choice
// and new-item buttons. The fill is in uStoryListFill.cpp, the rows and the
// grid's input in uStoryListRows.cpp.

#include "uStoryList.h"

#include "PreviewSplitterBar.h"
#include "StoryListImages.h"
#include "StoryListMenus.h"
#include "StoryListModel.h"
#include "StoryPreviewBrowser.h"
#include "StoryRowFormatter.h"

#include "newscore/EngineError.h"
#include "newscore/controls/HandlerError.h"
#include "newscore/controls/PropertyBag.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/CopyCategoryIcons.h"
#include "newscore/newsdb/cNewsDB.h"

#include "directory/DirectoryTree.h"
#include "directory/DirectoryUser.h"

#include "errors/ErrorReporting.h"
#include "trace/Trace.h"
#include "widgets/ui/UserInterfaceUtility.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <utility>
#include <QToolButton>
#include <QTreeWidget>

namespace newscore {

namespace {

// The persisted properties, in the order they are read and written.
struct PersistedProperty {
    const char *name;
    QVariant defaultValue;
};
// ReadProperties and WriteProperties address these entries by position: read(6) and values[6] are
// both AutoUpdateInterval. An entry inserted in the middle needs the positions in both moved with
// it.
const PersistedProperty kProperties[] = {
    {"DoubleHeightRows", false}, {"SortCategories", true},      {"DisplayStories", true},
    {"DisplayAudio", true},      {"DisplayBulletins", true},    {"AutoUpdate", true},
    {"AutoUpdateInterval", 10000}, {"UpdateOnItemChange", true}, {"DisplayPreview", false},
    {"DisplayNewItemButton", true}, {"BrowserMode", false},      {"WideMode", true},
};

// Checks the installed families first, because setFamily accepts an unknown name and Qt then draws
// with a substitute of its own choice. The size of the base font is kept either way.
QFont tahoma(const QFont &base)
{
    QFont font = base;
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        font.setFamily(QStringLiteral("Tahoma"));
    return font;
}

// Gives the panel an opaque background in the base colour, so that it hides what lies beneath it
// when shown, and leaves it hidden for now. The label belongs to the panel and needs no deletion.
QLabel *panelLabel(QFrame *panel, const QString &text)
{
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    panel->setPalette(palette);
    auto *label = new QLabel(text, panel);
    label->move(4, 4);
    label->adjustSize();
    panel->hide();
    return label;
}

} // namespace

// The model is made in the initialiser list because buildChildren hands it to the grid. The search
// box and the combos filled further down exist only after buildChildren, so that call must stay
// ahead of them.
uStoryList::uStoryList(QWidget *parent)
    : QWidget(parent)
    , m_model(new StoryListModel(this))
    , m_images(std::make_unique<StoryListImages>())
{
    qlGeneral::TraceScope trace("uStoryList", "UserControl_Initialize");
    setFont(tahoma(font()));
    m_model->setFont(font());
    buildChildren();
    setUpDragAndDrop();
    m_menus = std::make_unique<StoryListMenus>(this);
    connectMenus();
    m_formatter = std::make_unique<StoryRowFormatter>(StoryRowContext{});

    // The search box starts empty and shows its placeholder.
    txtBasicSearch->clear();
    txtBasicSearch_LostFocus();

    // The item data carries the meaning: hours to look back, with 0 for no limit.
    comboDateRange->addItem(QStringLiteral("Last 12 Hours"), 12);
    comboDateRange->addItem(QStringLiteral("Last 48 Hours"), 48);
    comboDateRange->addItem(QStringLiteral("All Items"), 0);
    comboDateRange->setCurrentIndex(0);
    comboIn->addItem(QStringLiteral("Title"), 1);
    comboIn->addItem(QStringLiteral("Title+Body"), 3);
    comboIn->addItem(QStringLiteral("Title+Body+Web"), 15);
    comboIn->addItem(QStringLiteral("Author"), 16);
    comboIn->addItem(QStringLiteral("Entire story"), 65535);
    comboIn->setCurrentIndex(ql::userInterfaceUtility().FindItemData(comboIn, 3));
    // textChanged comes only when the text differs, and clearing an empty box sends nothing, so
    // the handler is run once by hand.
    txtBasicSearch_Change();
    SetColumnWidths();
}

uStoryList::~uStoryList()
{
    // A running fill stops at its next check; the database's events end here.
    timerUpdateList->stop();
    bCancelLoad = true;
    // The base class would drop these connections too, but only after this class's members are
    // gone; a late signal could then reach destroyed members.
    unbindEvents();
    QObject::disconnect(m_userLink);
    mclsDatabase = nullptr;
}

// Widgets are created parent first and Qt deletes them with the control, so the member pointers
// own nothing. The block of connections at the end relies on all of them having been made.
void uStoryList::buildChildren()
{
    pnlSearch = new QFrame(this);
    pnlSearch->setObjectName(QStringLiteral("pnlSearch"));
    pnlSearch->setFrameShape(QFrame::StyledPanel);
    pnlSearch->setFrameShadow(QFrame::Raised);
    picFind = new QWidget(pnlSearch);
    lblFindDesc = new QLabel(QStringLiteral("F&ind:"), picFind);
    txtBasicSearch = new QLineEdit(picFind);
    txtBasicSearch->setObjectName(QStringLiteral("txtBasicSearch"));
    lblFindDesc->setBuddy(txtBasicSearch);
    cmdClearSearchFor = new QToolButton(picFind);
    cmdClearSearchFor->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    cmdClearSearchFor->setToolTip(QStringLiteral("Clear Search Text"));
    cmdClearSearchFor->setAutoRaise(true);
    hovFind = new QToolButton(picFind);
    hovFind->setAutoRaise(true);
    hovFind->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    hovFind->setIconSize(QSize(24, 24));
    prgUpdate = new QProgressBar(picFind);
    prgUpdate->setRange(0, 100);
    prgUpdate->setTextVisible(false);
    prgUpdate->hide();
    lblWhenDesc = new QLabel(QStringLiteral("&When:"), picFind);
    comboDateRange = new QComboBox(picFind);
    lblWhenDesc->setBuddy(comboDateRange);
    lblInDesc = new QLabel(QStringLiteral("in:"), picFind);
    comboIn = new QComboBox(picFind);

    treeCategories = new QTreeWidget(this);
    treeCategories->setObjectName(QStringLiteral("treeCategories"));
    treeCategories->setAccessibleName(QStringLiteral("Categories"));
    treeCategories->setHeaderHidden(true);
    treeCategories->setIconSize(QSize(16, 16));
    treeCategories->setSelectionMode(QAbstractItemView::SingleSelection);
    treeCategories->installEventFilter(this);

    picItems = new QWidget(this);
    fraNewItems = new QFrame(picItems);
    hovNewItem = new QToolButton(fraNewItems);
    hovNewItem->setText(QStringLiteral("New Item"));
    hovNewItem->setToolTip(QStringLiteral("Create a new item in the database"));
    hovAddExisting = new QToolButton(fraNewItems);
    hovAddExisting->setText(QStringLiteral("Add Existing"));
    hovAddExisting->setToolTip(QStringLiteral("Add an existing item to the database"));
    hovAddExisting->hide();
    hovImportNew = new QToolButton(fraNewItems);
    hovImportNew->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    hovImportNew->setToolTip(QStringLiteral("Import a File into the database"));
    hovImportNew->hide();

    grdItems = new QTableView(picItems);
    grdItems->setObjectName(QStringLiteral("grdItems"));
    // Must come before the connection to selectionModel() below: setModel makes the selection
    // model, and before it there is none to connect to.
    grdItems->setModel(m_model);
    grdItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItems->setSelectionMode(QAbstractItemView::SingleSelection);
    grdItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdItems->setShowGrid(true);
    grdItems->setWordWrap(false);
    // Titles arrive already cut to the column by the row formatter, so the view must not add dots
    // of its own.
    grdItems->setTextElideMode(Qt::ElideNone);
    grdItems->setIconSize(QSize(16, 16));
    grdItems->verticalHeader()->hide();
    // Row heights come from the default section size that setDoubleHeightRows sets, not from the
    // cell contents.
    grdItems->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdItems->horizontalHeader()->setHighlightSections(false);
    grdItems->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grdItems->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Keys go to the view itself while mouse events go to its viewport, and the header has a
    // viewport of its own, hence three filters.
    grdItems->installEventFilter(this);
    grdItems->viewport()->installEventFilter(this);
    grdItems->horizontalHeader()->viewport()->installEventFilter(this);
    // A new width of another column leaves the titles alone; only the title column needs its cells
    // cut again.
    connect(grdItems->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section) {
        if (section == colTitle)
            cutTitlesToColumn();
    });

    imgPreviewSep = new PreviewSplitterBar(picItems);
    wbPreview = new StoryPreviewBrowser(picItems);
    wbPreview->setObjectName(QStringLiteral("wbPreview"));
    imgPreviewSep->hide();
    wbPreview->hide();

    picNoItems = new QFrame(picItems);
    lblNoItemsDesc = panelLabel(picNoItems, QStringLiteral("There are no matching items to display."));
    picLoading = new QFrame(picItems);
    lblLoading = panelLabel(picLoading, QStringLiteral("Loading Items..."));

    timerUpdateList = new QTimer(this);

    txtBasicSearch->installEventFilter(this);
    connect(txtBasicSearch, &QLineEdit::textChanged, this, &uStoryList::txtBasicSearch_Change);
    connect(cmdClearSearchFor, &QToolButton::clicked, this, &uStoryList::cmdClearSearchFor_Click);
    connect(hovFind, &QToolButton::clicked, this, &uStoryList::hovFind_Click);
    connect(hovNewItem, &QToolButton::clicked, this, &uStoryList::hovNewItem_Click);
    connect(hovAddExisting, &QToolButton::clicked, this, &uStoryList::hovAddExisting_Click);
    connect(hovImportNew, &QToolButton::clicked, this, &uStoryList::hovImportNew_Click);
    connect(grdItems, &QTableView::doubleClicked, this, &uStoryList::grdItems_DblClick);
    connect(grdItems->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &uStoryList::grdItems_EnterCell);
    connect(timerUpdateList, &QTimer::timeout, this, &uStoryList::timerUpdateList_Timer);
    connect(imgPreviewSep, &PreviewSplitterBar::MouseDown, this, &uStoryList::imgPreviewSep_MouseDown);
    connect(imgPreviewSep, &PreviewSplitterBar::MouseMove, this, &uStoryList::imgPreviewSep_MouseMove);
    connect(imgPreviewSep, &PreviewSplitterBar::MouseUp, this, [this] { imgPreviewSep_MouseUp(); });
    // Run through guarded, so a fault in the node's handler brings the control back to idle and is
    // reported here, not passed on into Qt's signal call.
    connect(treeCategories, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *node) { guarded("treeCategories_NodeClick", [&] { treeCategories_NodeClick(node); }); });
    setBusyPicture(false);
}

// --- Properties ---

void uStoryList::InitProperties()
{
    // Set straight into the member, since setAutoUpdateInterval on the next line calls applyTimer
    // anyway, with the new value in place.
    m_autoUpdate = true;
    setAutoUpdateInterval(10000);
    setDisplayPreview(false);
    setDisplayStories(true);
    setDisplayAudio(true);
    setDisplayBulletins(true);
    setUpdateOnItemChange(true);
    setDisplayNewItemButton(true);
    setBrowserMode(false);
    setDoubleHeightRows(false);
    setSortCategories(true);
    setWideMode(true);
    // Set last: until then setDisplayPreview, setWideMode and setDisplayNewItemButton skip their
    // layout work, which would otherwise run several times on half-set properties.
    bInitialised = true;
}

// Goes through the setters so that the widgets follow the values; the two flags written directly
// raise no PropertyChanged. Unlike InitProperties it ends with LayoutControl, which makes up for
// the layout the setters skipped while bInitialised was false.
void uStoryList::ReadProperties(const PropertyBag &bag)
{
    auto read = [&](int i) { return bag.ReadProperty(kProperties[i].name, kProperties[i].defaultValue); };
    setDoubleHeightRows(read(0).toBool());
    setSortCategories(read(1).toBool());
    setDisplayStories(read(2).toBool());
    setDisplayAudio(read(3).toBool());
    setDisplayBulletins(read(4).toBool());
    m_autoUpdate = read(5).toBool();
    setAutoUpdateInterval(read(6).toFloat());
    m_updateOnItemChange = read(7).toBool();
    setDisplayPreview(read(8).toBool());
    setDisplayNewItemButton(read(9).toBool());
    setBrowserMode(read(10).toBool());
    setWideMode(read(11).toBool());
    bInitialised = true;
    LayoutControl();
}

void uStoryList::WriteProperties(PropertyBag &bag) const
{
    // Same order as kProperties, one value for each of its entries. The loop runs to the size of
    // that table, so a shorter list here would be read past its end.
    const QVariant values[] = {m_doubleHeightRows, m_sortCategories, m_displayStories, m_displayAudio,
                               m_displayBulletins, m_autoUpdate, m_autoUpdateInterval, m_updateOnItemChange,
                               m_displayPreview, m_displayNewItemButton, m_browserMode, m_wideMode};
    for (size_t i = 0; i < std::size(kProperties); ++i)
        bag.WriteProperty(kProperties[i].name, values[i], kProperties[i].defaultValue);
}

void uStoryList::setDoubleHeightRows(bool on)
{
    m_doubleHeightRows = on;
    emit PropertyChanged(QStringLiteral("DoubleHeightRows"));
    grdItems->setWordWrap(on);
    // With a font height of 13 a single row is 17 pixels and a double one 34.
    const int single = fontMetrics().height() + 4;
    grdItems->verticalHeader()->setDefaultSectionSize(on ? 2 * single : single);
    SetColumnWidths();
    UpdateDisplay();
}

void uStoryList::setSortCategories(bool on)
{
    m_sortCategories = on;
    emit PropertyChanged(QStringLiteral("SortCategories"));
    UpdateCategories();
}

void uStoryList::setUpdateOnItemChange(bool on)
{
    m_updateOnItemChange = on;
    emit PropertyChanged(QStringLiteral("UpdateOnItemChange"));
}

void uStoryList::setAutoUpdate(bool on)
{
    m_autoUpdate = on;
    applyTimer();
    emit PropertyChanged(QStringLiteral("AutoUpdate"));
}

void uStoryList::setAutoUpdateInterval(float seconds)
{
    // Seconds between two polls, 0 to 60, in whole milliseconds; 0 stops
    // the polling.
    const double limited = std::clamp(static_cast<double>(seconds), 0.0, 60.0);
    // An argument of 2.5 gives 2500 ms and is kept as 2.5; 90 is limited to 60 and gives 60000 ms.
    // The property is computed back from the timer, so it shows the whole milliseconds really in
    // use.
    timerUpdateList->setInterval(static_cast<int>(limited * 1000));
    m_autoUpdateInterval = static_cast<float>(timerUpdateList->interval()) / 1000.0f;
    applyTimer();
    emit PropertyChanged(QStringLiteral("AutoUpdateInterval"));
}

void uStoryList::setDisplayPreview(bool on)
{
    m_displayPreview = on;
    // Cleared before it is hidden, so that an old item does not show when the preview is turned on
    // again.
    if (!on)
        wbPreview->clear();
    wbPreview->setVisible(on);
    imgPreviewSep->setVisible(on);
    emit PropertyChanged(QStringLiteral("DisplayPreview"));
    // The panes must share the space anew. grdItems_EnterCell is run by hand because the current
    // row has not changed, and the selection model therefore sends no signal.
    if (bInitialised) {
        picItems_Resize();
        grdItems_EnterCell();
    }
}

// Not among the persisted properties, so WriteProperties does not keep it. It also lays out
// without asking bInitialised.
void uStoryList::setDisplayLargeCategories(bool on)
{
    m_displayLargeCategories = on;
    emit PropertyChanged(QStringLiteral("DisplayLargeCategories"));
    LayoutControl();
}

void uStoryList::setWideMode(bool on)
{
    if (on == m_wideMode)
        return;
    m_wideMode = on;
    emit PropertyChanged(QStringLiteral("WideMode"));
    if (bInitialised)
        LayoutControl();
}

void uStoryList::setDisplayNewItemButton(bool on)
{
    m_displayNewItemButton = on;
    fraNewItems->setVisible(on);
    if (bInitialised)
        picItems_Resize();
    emit PropertyChanged(QStringLiteral("DisplayNewItemButton"));
}

// Like the audio and bulletin flags below, this only stores and announces the value. The setter
// starts no fill, so one must follow if the rows are to change.
void uStoryList::setDisplayStories(bool on)
{
    m_displayStories = on;
    emit PropertyChanged(QStringLiteral("DisplayStories"));
}

void uStoryList::setDisplayAudio(bool on)
{
    m_displayAudio = on;
    emit PropertyChanged(QStringLiteral("DisplayAudio"));
}

void uStoryList::setDisplayBulletins(bool on)
{
    m_displayBulletins = on;
    emit PropertyChanged(QStringLiteral("DisplayBulletins"));
}

void uStoryList::setBrowserMode(bool on)
{
    m_browserMode = on;
    emit PropertyChanged(QStringLiteral("BrowserMode"));
}

// --- Binding ---

void uStoryList::unbindEvents()
{
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        QObject::disconnect(c);
    m_connections.clear();
}

// Moves the control from one database to another: the old connections go first, then come the new
// ones, the icons, the user and the user's settings. Null empties the list and stops there,
// leaving the category tree and the user as they were. The control holds a plain reference, not
// ownership.
void uStoryList::setNewsDatabase(cNewsDB *database)
{
    qlGeneral::TraceScope trace("uStoryList", "NewsDatabase");
    unbindEvents();
    mclsDatabase = database;
    m_databaseObject = database;
    if (!database) {
        m_model->clear();
        m_selectedReference = 0;
        return;
    }
    m_connections << connect(database, &cNewsDB::StorySaved, this, &uStoryList::mclsDatabase_StorySaved)
                  << connect(database, &cNewsDB::AudioSaved, this, &uStoryList::mclsDatabase_AudioSaved)
                  << connect(database, &cNewsDB::BulletinSaved, this, &uStoryList::mclsDatabase_BulletinSaved)
                  << connect(database, &cNewsDB::ItemDeleted, this, &uStoryList::mclsDatabase_ItemDeleted)
                  << connect(database, &QObject::destroyed, this, [this] {
                         // The host let the database go without unbinding first.
                         mclsDatabase = nullptr;
                         m_connections.clear();
                     });

    // Emptied before the copy, so that icons of the previous database do not remain beside the new
    // ones.
    m_images->ClearCategoryIcons();
    CopyCategoryIcons(database, &m_images->imgCatIcons);

    const std::shared_ptr<directory::DirectoryUser> user = database->CurrentUser();
    m_menus->mnuReadSep->setVisible(user != nullptr);
    if (!user) {
        // A database without a logged-on user keeps the list's earlier user,
        // whose preference changes still reach the list.
        UpdateCategories();
        return;
    }
    // The same user with a live link is not connected again, as a second connection would run the
    // preferences handler twice for each change.
    if (user != mclsCurrentUser || !m_userLink) {
        QObject::disconnect(m_userLink);
        mclsCurrentUser = user;
        m_userLink = connect(user.get(), &directory::DirectoryUser::PreferencesChanged, this,
                             &uStoryList::mclsCurrentUser_PreferencesChanged);
    }
    // The user's settings at once: date ranges, preview, tree, the top of
    // the story tree, and the fill.
    mclsCurrentUser_PreferencesChanged(kNewsPreferences, QString());
}

// --- New-item buttons ---

void uStoryList::newItemButton(int which)
{
    // Making the item and sending the signal both run inside guarded, so a fault in a directly
    // connected receiver ends here too. A plain return leaves only the lambda and sends no signal.
    guarded("hovNewItem_Click", [&] {
        std::shared_ptr<iNewsItem> item;
        // With an unknown category type the signal goes out carrying a null item, and its
        // receivers must expect that.
        if (m_selectedCategoryType != nitUnknown) {
            // With no database bound there is nothing to make the item with.
            if (!mclsDatabase)
                return;
            switch (m_selectedCategoryType) {
            case nitStory:
                item = mclsDatabase->GetNewStory();
                break;
            case nitAudio:
                item = mclsDatabase->GetNewAudio();
                break;
            case nitBulletin:
                item = mclsDatabase->GetNewBulletin();
                break;
            default:
                break;
            }
            if (!item)
                return;
            // A selection of 0 or below sets nothing, and the item keeps the category it came
            // with.
            if (m_selectedCategory > 0)
                item->setCategory(static_cast<int16_t>(m_selectedCategory));
        }
        switch (which) {
        case 0:
            emit NewItem(item);
            break;
        case 1:
            emit AddExistingItem(item);
            break;
        default:
            emit ImportNewItem(item);
            break;
        }
    });
}

void uStoryList::hovNewItem_Click() { newItemButton(0); }
void uStoryList::hovAddExisting_Click() { newItemButton(1); }
void uStoryList::hovImportNew_Click() { newItemButton(2); }

// --- Errors of the control's own handlers ---

void uStoryList::guarded(const char *routine, const std::function<void()> &handler)
{
    // The handler may end with the control deleted, for instance by a receiver of one of its
    // signals. The guard pointer turns null then, so members are touched afterwards only if it is
    // still set; the report needs just the argument and the local text.
    const QPointer<uStoryList> self(this);
    const QString description = runHandler(handler);
    if (description.isEmpty())
        return;
    if (self)
        returnToIdle();
    qlGeneral::ReportProblem(QStringLiteral("in uStoryList:%1").arg(QLatin1String(routine)), description, false);
}

void uStoryList::restoreGridFocus()
{
    if (!std::exchange(m_focusInGrid, false))
        return;
    // Focus goes back only if nothing has it or a widget of this control does; a user who has
    // moved to another part of the window stays there.
    const QWidget *focus = QApplication::focusWidget();
    if (!focus || isAncestorOf(focus))
        grdItems->setFocus(Qt::OtherFocusReason);
}

void uStoryList::returnToIdle()
{
    // Both flags go down together; a leftover bCancelLoad could stop the next fill at its first
    // check.
    bUpdatingList = false;
    bCancelLoad = false;
    grdItems->setEnabled(true);
    grdItems->setUpdatesEnabled(true);
    treeCategories->setEnabled(true);
    // Must follow setEnabled above, since a disabled grid cannot take the focus.
    restoreGridFocus();
    prgUpdate->hide();
    picLoading->hide();
    setBusyPicture(false);
    unsetCursor();
    // The polling goes on after a fault.
    applyTimer();
}

void uStoryList::setBusyPicture(bool busy)
{
    // Made once: the button changes at every fill.
    QIcon &icon = busy ? m_stopIcon : m_findIcon;
    // icon refers to the member, so the standard icon fetched here is kept for later calls.
    if (icon.isNull())
        icon = style()->standardIcon(busy ? QStyle::SP_BrowserStop : QStyle::SP_FileDialogContentsView);
    hovFind->setIcon(icon);
    hovFind->setText(busy ? QStringLiteral("Stop") : QStringLiteral("Find"));
    // Stop is painted at once, before the list's query holds the thread;
    // Find comes back with the next painting, which follows at once as the
    // fill returns (painting there would paint the whole list a second time).
    if (busy)
        hovFind->repaint();
    else
        hovFind->update();
}

} // namespace newscore
