/*
 * Assembles the settings dialog, fills it from a settings object and its news database, and runs
 * it modally. The constructor builds the tabs first, then connects the handlers and fills the
 * fixed lists; LoadSettings later brings in the data, and DisplaySettings saves unless m_cancelled
 * is set. Each tree's widgets and working copy sit together in m_trees, indexed by TreeKind, and
 * the button handlers get that kind to know which tree they serve. The event filter turns mouse
 * presses into selection and keeps Enter and Escape inside the priority name box.
 */
#include "frmDatabaseSettings.h"

#include "newscore/categories/DirectoryFNShared.h"
#include "newscore/database/DatabaseInfo.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"

#include "IconCopies.h"

#include "trace/Trace.h"
#include "webbrowser/uWebBrowser.h"
#include "widgets/windows/WindowPlacement.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace newscore::admin {

// The order matters: the tab builders create the widgets that the later connects,
// prepareFieldRules and Form_Load use. For instance, cmdEditHighlightList exists only once
// buildStoriesTextTab has run.
frmDatabaseSettings::frmDatabaseSettings(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmDatabaseSettings"));
    setWindowTitle(tr("News Database Settings"));

    tbsOptions = new QTabWidget(this);
    tbsOptions->setObjectName(QStringLiteral("tbsOptions"));
    // The pages are addressed by index, and LoadSettings returns to index 0, so the page added
    // first is the one the dialog opens on.
    tbsOptions->addTab(buildCategoriesTab(), tr("Categories"));
    tbsOptions->addTab(buildStoriesTextTab(), tr("Stories (Text)"));
    tbsOptions->addTab(buildAudioTab(), tr("Audio"));
    tbsOptions->addTab(buildWebTab(), tr("Web (WKX)"));
    tbsOptions->addTab(buildBulletinsTab(), tr("Bulletins/Dests"));
    tbsOptions->addTab(buildAdvancedTab(), tr("Advanced"));

    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(tr("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // With auto-default off on both buttons, moving the focus to Cancel does not make it the Enter
    // button. OK is the default only through setDefault, which eventFilter switches off and on
    // around the priority name box.
    cmdCancel->setAutoDefault(false);
    cmdOK->setAutoDefault(false);
    cmdOK->setDefault(true);
    for (QPushButton *button : {cmdOK, cmdCancel})
        button->setMinimumSize(ql::twips(this, 1215), ql::twips(this, 375));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tbsOptions);
    layout->addLayout(buttons);
    resize(ql::twips(this, 10200), ql::twips(this, 7800));

    connect(cmdOK, &QPushButton::clicked, this, &frmDatabaseSettings::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDatabaseSettings::cmdCancel_Click);
    connect(cmdEditHighlightList, &QPushButton::clicked, this, &frmDatabaseSettings::cmdEditHighlightList_Click);
    prepareFieldRules();
    Form_Load();
}

frmDatabaseSettings::~frmDatabaseSettings() = default;

// Fills what does not depend on a news database, so it runs once per dialog, while LoadSettings
// can run again on the same widgets.
void frmDatabaseSettings::Form_Load()
{
    // The category icons the entries can carry; the trees add their swatches.
    CopyStockIcons(imgSmall);
    comboWKXUploadType->addItem(QStringLiteral("ftp://"), 1);
    comboWKXUploadType->addItem(QStringLiteral("file:"), 2);
    // The count is read before the item goes in, so here data and index agree: "None" gets 0,
    // "Title" 1 and "Web Body Short" 4.
    for (const QString &field : {tr("None"), tr("Title"), tr("Web Title"), tr("Web Subtitle"), tr("Web Body Short")})
        comboTwitterField->addItem(field, comboTwitterField->count());
    lblTwitterPrefixLen->clear();
    lblTwitterSuffixLen->clear();
}

// Builds one tree with its three buttons and records them in m_trees[kind]. The names in
// buttonNames must come in the order add, details, delete. The frame has no parent yet; the
// caller's layout gives it one.
QGroupBox *frmDatabaseSettings::buildTreeFrame(TreeKind kind, const QString &caption, const char *frameName,
                                               const char *treeName, const std::array<const char *, 3> &buttonNames)
{
    auto *frame = new QGroupBox(caption);
    frame->setObjectName(QLatin1String(frameName));
    CategoryTree &entry = m_trees[kind];
    entry.tree = new QTreeWidget(frame);
    entry.tree->setObjectName(QLatin1String(treeName));
    entry.tree->setHeaderHidden(true);
    entry.tree->setColumnCount(1);
    entry.tree->setIconSize(QSize(16, 16));
    entry.tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double-click opens the details through eventFilter, so it must not also expand or collapse
    // the node.
    entry.tree->setExpandsOnDoubleClick(false);
    // Mouse events of an item view go to its viewport, not to the view, so the filter has to sit
    // there and eventFilter compares against the viewport.
    entry.tree->viewport()->installEventFilter(this);

    const auto button = [&](const char *name, QStyle::StandardPixmap picture, const QString &tip) {
        auto *b = new QToolButton(frame);
        b->setObjectName(QLatin1String(name));
        b->setIcon(style()->standardIcon(picture));
        b->setIconSize(QSize(16, 16));
        b->setToolTip(tip);
        // Three trees have the same three buttons: the name says whose.
        b->setAccessibleName(tip + QStringLiteral(" - ") + caption);
        b->setAutoRaise(true);
        return b;
    };
    entry.add = button(buttonNames[0], QStyle::SP_FileDialogNewFolder, tr("Add Category"));
    entry.details = button(buttonNames[1], QStyle::SP_FileDialogDetailedView, tr("Category Details"));
    entry.remove = button(buttonNames[2], QStyle::SP_TrashIcon, tr("Delete Category"));
    // The kind is captured by value: the parameter is gone by the time a button is clicked, and
    // the copy tells the shared handler which tree is meant.
    connect(entry.add, &QToolButton::clicked, this, [this, kind] { AddClick(kind); });
    connect(entry.details, &QToolButton::clicked, this, [this, kind] { DetailsClick(kind); });
    connect(entry.remove, &QToolButton::clicked, this, [this, kind] { DeleteClick(kind); });
    connect(entry.tree, &QTreeWidget::itemClicked, this, [this, kind] { NodeClick(kind); });

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(entry.add);
    buttons->addWidget(entry.details);
    buttons->addWidget(entry.remove);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(frame);
    layout->addWidget(entry.tree, 1);
    layout->addLayout(buttons);
    return frame;
}

QWidget *frmDatabaseSettings::buildCategoriesTab()
{
    auto *page = new QWidget;
    fraStoryCategories =
        buildTreeFrame(StoryCategories, tr("Story Categories"), "fraStoryCategories", "treeStoryCategories",
                       {"cmdAddStoryCategory", "cmdStoryCategoryDetails", "cmdStoryDeleteCategory"});
    // The public members are second pointers to the widgets in m_trees, so they can be set only
    // after buildTreeFrame has filled the slot. Replacing a widget means changing both.
    treeStoryCategories = m_trees[StoryCategories].tree;
    cmdAddStoryCategory = m_trees[StoryCategories].add;
    cmdStoryCategoryDetails = m_trees[StoryCategories].details;
    cmdStoryDeleteCategory = m_trees[StoryCategories].remove;
    fraAudioCategories =
        buildTreeFrame(AudioCategories, tr("Audio Categories"), "fraAudioCategories", "treeAudioCategories",
                       {"cmdAddAudioCategory", "cmdAudioCategoryDetails", "cmdAudioDeleteCategory"});
    treeAudioCategories = m_trees[AudioCategories].tree;
    cmdAddAudioCategory = m_trees[AudioCategories].add;
    cmdAudioCategoryDetails = m_trees[AudioCategories].details;
    cmdAudioDeleteCategory = m_trees[AudioCategories].remove;

    fraPriorities = new QGroupBox(tr("Priorities:"));
    fraPriorities->setObjectName(QStringLiteral("fraPriorities"));
    gridPriorities = new QTableWidget(kPriorityRows, 2, fraPriorities);
    gridPriorities->setObjectName(QStringLiteral("gridPriorities"));
    gridPriorities->horizontalHeader()->hide();
    gridPriorities->verticalHeader()->hide();
    // The cells are not edited in place; names are typed in txtPriorityEntry, which is laid over
    // the grid.
    gridPriorities->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridPriorities->setSelectionMode(QAbstractItemView::NoSelection);
    gridPriorities->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gridPriorities->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gridPriorities->verticalHeader()->setDefaultSectionSize(gridPriorities->fontMetrics().height() + 6);
    // The scroll bars are off, so the grid must be tall enough for every row. With a font height
    // of 16 a row is 22 pixels, and the minimum is 10 * 22 + 4 = 224.
    gridPriorities->setMinimumHeight(kPriorityRows * gridPriorities->verticalHeader()->defaultSectionSize() + 4);
    // Two filters, because the events arrive at different objects: the grid gets the resize that
    // lays out the columns, its viewport the mouse press that closes the name box.
    gridPriorities->installEventFilter(this);
    gridPriorities->viewport()->installEventFilter(this);
    connect(gridPriorities, &QTableWidget::cellClicked, this, &frmDatabaseSettings::gridPriorities_Click);
    // A child of the viewport, so its position is in the same coordinates as the cells.
    txtPriorityEntry = new QLineEdit(gridPriorities->viewport());
    txtPriorityEntry->setObjectName(QStringLiteral("txtPriorityEntry"));
    txtPriorityEntry->hide();
    txtPriorityEntry->installEventFilter(this);
    connect(txtPriorityEntry, &QLineEdit::textChanged, this, &frmDatabaseSettings::txtPriorityEntry_Change);
    auto *priorities = new QVBoxLayout(fraPriorities);
    priorities->addWidget(gridPriorities);
    priorities->addStretch();

    auto *right = new QVBoxLayout;
    right->addWidget(fraPriorities);
    right->addWidget(fraAudioCategories, 1);
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(fraStoryCategories, 1);
    layout->addLayout(right, 1);
    return page;
}

// Builds two samples, one for the normal font and one for the highlighted words, beside the other
// story settings. The labels are created without a parent and get one from the grid layout.
QWidget *frmDatabaseSettings::buildStoriesTextTab()
{
    auto *page = new QWidget;
    fraStoryFont = new QGroupBox(tr("Story's Font style and type:"), page);
    fraStoryFont->setObjectName(QStringLiteral("fraStoryFont"));
    auto *normalDesc =
        new QLabel(tr("Both Orvella News and News Capture will initially set the font of stories as below:"));
    normalDesc->setObjectName(QStringLiteral("lblTextNormalFontDesc"));
    normalDesc->setWordWrap(true);
    ctlNormalFont = new controls::uWebBrowser(fraStoryFont);
    ctlNormalFont->setObjectName(QStringLiteral("ctlNormalFont"));
    // Edit mode is off because the control only shows a sample; the font is changed with the
    // button next to it.
    ctlNormalFont->setEditMode(false);
    cmdTextNormalFont = new QPushButton(tr("Font"), fraStoryFont);
    cmdTextNormalFont->setObjectName(QStringLiteral("cmdTextNormalFont"));
    auto *highlightDesc = new QLabel(tr("The following words in stories will be highlighted using the font shown:"));
    highlightDesc->setObjectName(QStringLiteral("lblTextHighlightFont"));
    highlightDesc->setWordWrap(true);
    ctlHighlight = new controls::uWebBrowser(fraStoryFont);
    ctlHighlight->setObjectName(QStringLiteral("ctlHighlight"));
    ctlHighlight->setEditMode(false);
    cmdTextHighlightFont = new QPushButton(tr("Font"), fraStoryFont);
    cmdTextHighlightFont->setObjectName(QStringLiteral("cmdTextHighlightFont"));
    cmdEditHighlightList = new QPushButton(tr("Edit list"), fraStoryFont);
    cmdEditHighlightList->setObjectName(QStringLiteral("cmdEditHighlightList"));
    for (QPushButton *b : {cmdTextNormalFont, cmdTextHighlightFont, cmdEditHighlightList})
        b->setAutoDefault(false);
    auto *grid = new QGridLayout(fraStoryFont);
    grid->addWidget(normalDesc, 0, 0, 1, 2);
    grid->addWidget(ctlNormalFont, 1, 0);
    grid->addWidget(cmdTextNormalFont, 1, 1, Qt::AlignTop);
    grid->addWidget(highlightDesc, 2, 0, 1, 2);
    grid->addWidget(ctlHighlight, 3, 0);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdTextHighlightFont);
    buttons->addWidget(cmdEditHighlightList);
    buttons->addStretch();
    grid->addLayout(buttons, 3, 1);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(3, 1);
    // The normal sample stays at 900 twips, 60 pixels at 96 dots per inch. The highlight sample
    // has that only as its minimum and takes the spare height, as its row is the one with a
    // stretch.
    ctlNormalFont->setFixedHeight(ql::twips(this, 900));
    ctlHighlight->setMinimumHeight(ql::twips(this, 900));

    auto *layout = new QHBoxLayout(page);
    layout->addWidget(buildOtherSettingsFrame(), 1);
    layout->addWidget(fraStoryFont, 1);
    return page;
}

QWidget *frmDatabaseSettings::buildBulletinsTab()
{
    auto *page = new QWidget;
    fraBulletinCategories =
        buildTreeFrame(BulletinCategories, tr("Bulletin Categories"), "fraBulletinCategories", "treeBulletinCategories",
                       {"cmdAddBulletinCategory", "cmdBulletinCategoryDetails", "cmdBulletinDeleteCategory"});
    treeBulletinCategories = m_trees[BulletinCategories].tree;
    cmdAddBulletinCategory = m_trees[BulletinCategories].add;
    cmdBulletinCategoryDetails = m_trees[BulletinCategories].details;
    cmdBulletinDeleteCategory = m_trees[BulletinCategories].remove;
    fraDestinations = buildTreeFrame(Destinations, tr("Destinations:"), "fraDestinations", "treeDestinations",
                                     {"cmdAddDestination", "cmdEditDestination", "cmdDeleteDestination"});
    treeDestinations = m_trees[Destinations].tree;
    cmdAddDestination = m_trees[Destinations].add;
    cmdEditDestination = m_trees[Destinations].details;
    cmdDeleteDestination = m_trees[Destinations].remove;
    auto *trees = new QHBoxLayout;
    trees->addWidget(fraBulletinCategories, 1);
    trees->addWidget(fraDestinations, 1);
    auto *layout = new QVBoxLayout(page);
    // Stretch 3 against 2: the trees get three fifths of the spare height and the send-to list two
    // fifths.
    layout->addLayout(trees, 3);
    layout->addWidget(buildSendToFrame(), 2);
    return page;
}

// Fills the dialog without showing it. The pointers and m_cancelled are set and both tab controls
// go back to their first page even when the answer is false; the data is touched only after the
// check for an open connection.
bool frmDatabaseSettings::LoadSettings(cNewsDBSettings *clsSettings)
{
    m_settings = clsSettings;
    m_newsDB = clsSettings ? clsSettings->NewsDB() : nullptr;
    m_cancelled = false;
    tbsOptions->setCurrentIndex(0);
    tbsWKX->setCurrentIndex(0);
    // Without an open news database there is nothing to show and nowhere
    // to save what would be edited.
    if (!m_newsDB || !m_newsDB->ADOConnection())
        return false;

    LoadEmailFields();

    // A missing live tree is replaced by an empty one, so the working copy is made from a real
    // tree in either case and the update that follows has something to read.
    const auto copy = [this](TreeKind kind, const char *trace, const directory::DirectoryTree::Ptr &live) {
        qlGeneral::WriteTrace(QLatin1String(trace), qlGeneral::kTraceEntryLevel);
        m_trees[kind].copy = DirectoryFNShared::CopyDirectory(live ? live : directory::DirectoryTree::create());
    };
    // Each copy comes before its update, because the update rebuilds the tree widget from the
    // working copy; the other way round it would show the previous content.
    copy(StoryCategories, "Copying Story Categories", m_newsDB->StoryCategories());
    UpdateStoryCategories();
    copy(AudioCategories, "Copying Audio Categories", m_newsDB->AudioCategories());
    UpdateAudioCategories();
    copy(BulletinCategories, "Copying Bulletin Categories", m_newsDB->BulletinCategories());
    UpdateBulletinCategories();
    copy(Destinations, "Copying Destinations", m_newsDB->Destinations());
    UpdateDestinations();

    FillPriorities(m_newsDB->StoryPriorities());
    // The list must be in m_sendTo before the update, which rebuilds lvwSendTo from it.
    m_sendTo = m_newsDB->GetSendToLocations(nitUnknown);
    UpdateSendToLocations();

    // The caption names the news database's own folder.
    QString folder;
    // Without database information the folder stays empty and the caption ends after the dash.
    // Otherwise the path is tidied: on Windows "C:/News/Data/" is shown as "C:\News\Data".
    if (const std::shared_ptr<DatabaseInfo> info = m_newsDB->DatabaseInfo())
        folder = QDir::toNativeSeparators(QDir::cleanPath(info->DatabaseLocation()));
    setWindowTitle(tr("News Database Settings - ") + folder);

    // The words and the font are taken into members first, since DisplayHighlightWords shows what
    // the dialog holds and not what the settings object has.
    m_highlightWords = clsSettings->HighlightWords();
    m_highlightFont = clsSettings->StoryHighlightFont();
    DisplayHighlightWords();
    LoadFields();
    return true;
}

// Runs the whole cycle of load, show and save. The answer is false after a save too, so a caller
// who needs to know how the dialog ended has to ask Cancelled, which keeps its value.
bool frmDatabaseSettings::DisplaySettings(cNewsDBSettings *clsSettings)
{
    qlGeneral::TraceScope scope("frmDatabaseSettings", "DisplaySettings");
    if (!clsSettings) {
        scope.exit(QStringLiteral("No Settings Object"));
        return false;
    }
    if (!LoadSettings(clsSettings)) {
        scope.exit(QStringLiteral("No News Database"));
        m_settings = nullptr;
        return false;
    }
    qlGeneral::WriteTrace(QStringLiteral("Displaying Window"), qlGeneral::kTraceEntryLevel);
    setModal(true);
    // Blocks until cmdOK_Click or cmdCancel_Click hides the dialog. The return value of exec is
    // ignored, as neither handler sets one; m_cancelled carries the outcome.
    exec();
    hide();
    if (!m_cancelled)
        SaveSettings();
    // Dropped only after SaveSettings, which still needs them. The settings and database pointers
    // are not owned here, so they are cleared and not deleted.
    m_sendTo.clear();
    m_settings = nullptr;
    m_newsDB = nullptr;
    return false;
}

// A failed check returns before anything changes, so the dialog stays open with the input kept.
// Saving is left to DisplaySettings, once exec has returned.
void frmDatabaseSettings::cmdOK_Click()
{
    if (!CheckFields())
        return;
    m_cancelled = false;
    hide();
}

void frmDatabaseSettings::cmdCancel_Click()
{
    m_cancelled = true;
    hide();
}

// The close box is treated as Cancel: the event is refused, and hiding the dialog ends the modal
// loop instead.
void frmDatabaseSettings::closeEvent(QCloseEvent *event)
{
    event->ignore();
    cmdCancel_Click();
}

// Escape ends up here. The inherited version would hide the dialog without setting m_cancelled,
// and DisplaySettings would then save the edits.
void frmDatabaseSettings::reject()
{
    cmdCancel_Click();
}

// Handles three groups of objects: the tree viewports, the priorities grid and the name box.
// Returning true keeps an event from its target; what is not taken here goes on to QDialog.
bool frmDatabaseSettings::eventFilter(QObject *watched, QEvent *event)
{
    for (int kind = StoryCategories; kind <= Destinations; ++kind) {
        // A tree can still be null, since events may come while the tabs are being built and only
        // some slots of m_trees are filled.
        QTreeWidget *tree = m_trees[kind].tree;
        if (!tree || watched != tree->viewport())
            continue;
        if (event->type() == QEvent::MouseButtonPress) {
            // Any button selects the node under the pointer, or none.
            const auto *mouse = static_cast<QMouseEvent *>(event);
            QTreeWidgetItem *under = tree->itemAt(mouse->position().toPoint());
            tree->setCurrentItem(under);
            if (!under)
                tree->clearSelection();
            NodeClick(TreeKind(kind));
            // A press on a node gives false, so the tree still handles it, for example to expand a
            // branch.
            return !under; // a press on empty space is spent here
        }
        // The first press of the double-click has already selected the node, so the details open
        // for the one under the pointer.
        if (event->type() == QEvent::MouseButtonDblClick) {
            DetailsClick(TreeKind(kind));
            return true;
        }
    }
    // The press closes the name box before the grid reports cellClicked on release, so the box is
    // finished with the old cell before gridPriorities_Click handles the new one. The event itself
    // goes on to the grid.
    if (watched == gridPriorities->viewport() && event->type() == QEvent::MouseButtonPress)
        hidePriorityEntry();
    if (watched == gridPriorities && event->type() == QEvent::Resize)
        layOutPriorityColumns();
    if (watched == txtPriorityEntry) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // Queued so that the selection is made after the event that gave the focus; a mouse
            // press would otherwise place the cursor and clear it.
            QMetaObject::invokeMethod(
                this, [this] { txtPriorityEntry->selectAll(); }, Qt::QueuedConnection);
            // Enter and Escape belong to the box while it has the focus.
            cmdOK->setDefault(false);
            break;
        // Leaving the box by any route closes it and gives Enter back to OK. Hiding a focused
        // widget also takes its focus away, so this can follow a close by Enter or Escape, and
        // closing has to bear being done twice.
        case QEvent::FocusOut:
            hidePriorityEntry();
            cmdOK->setDefault(true);
            break;
        case QEvent::KeyPress:
        // Qt asks with ShortcutOverride first whether the key is wanted. Accepting it makes the
        // key arrive as a normal KeyPress, and only that closes the box, so one stroke acts once.
        case QEvent::ShortcutOverride: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Without this, Escape would pass from the line edit up to the dialog and cancel all
            // the edits, not just leave the box.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                if (event->type() == QEvent::KeyPress)
                    hidePriorityEntry(); // the cell keeps what was typed
                event->accept();
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace newscore::admin
