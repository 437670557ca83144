// The bulletin editor's controls and its load: what the window holds and
// the state it starts in. The other parts of the window are in the files
// named in the header.
#include "frmBulletinEditor.h"

#include "PictureBox.h"
#include "BulletinEditorLayout.h"

#include "startup/NewsProgram.h"

#include "errors/NotAvailable.h"
#include "trace/Trace.h"
#include "widgets/controls/uComboImageBox.h"
#include "widgets/windows/CategoryTreeList.h"
#include "widgets/windows/MainWindowServices.h"
#include "widgets/windows/WindowPlacement.h"

#include "hoverbutton/uHoverButton.h"
#include "newscore/controls/bulletin/uBulletin.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/publisher/cNewsWKX.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "setup/cSettings.h"
#include "webbrowser/uWebBrowser.h"
#include "website/ctlWebsite.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>

namespace desk {

namespace {

// Design sizes, in twips.
constexpr int kDesignWidth = 9600;
// At 96 dots per inch 15 twips make a pixel, so this is 560 pixels there. The sizes go through
// ql::twips when used.
constexpr int kDesignHeight = 8400;
// A least height: buildHeader makes the header taller when the font needs a higher row.
constexpr int kHeaderHeight = 855;
constexpr int kBulletinTabWidth = 4800;
// Shared by the amendment buttons under the story and the publishing buttons beside the web
// preview, so a change here moves both.
constexpr int kHoverButtonHeight = 390;
constexpr int kRemoveAmendWidth = 2160;
constexpr int kWKXButtonsWidth = 1335;

// One toolbar entry. The key becomes the action's object name, its data and its place in the
// button map, and it also decides whether the entry is a button or a separator.
struct ButtonRow {
    const char *key;
    const char *tip;
    const char *picture; // a picture of the running-order control's list, or ""
    // The icon used when the picture is empty or cannot be read. Separator rows carry
    // SP_CustomBase only to fill the field, as no icon is asked for on their behalf.
    QStyle::StandardPixmap standard;
};

// The order of the rows is the order on the toolbar. The undo, speaksep and speak rows are looked
// up by key further down and used without a null test, so taking one out or renaming it means
// changing those lookups too.
const ButtonRow kMainButtons[] = {
    {"new", "Create a new Bulletin", ":/bulletin/blankpages.xpm", QStyle::SP_FileIcon},
    {"open", "Open a Bulletin", ":/bulletin/open.xpm", QStyle::SP_DialogOpenButton},
    {"save", "Save the Bulletin", ":/bulletin/save.xpm", QStyle::SP_DialogSaveButton},
    {"saveas", "Save a copy of the Bulletin", ":/bulletin/saveas.xpm", QStyle::SP_DialogSaveButton},
    {"-", "", "", QStyle::SP_CustomBase},
    {"print", "Print", ":/bulletin/pages.xpm", QStyle::SP_FileDialogDetailedView},
    {"settings", "Display the Bulletins Settings", ":/bulletin/clipboardclock.xpm", QStyle::SP_FileDialogInfoView},
    {"displaysep", "", "", QStyle::SP_CustomBase},
    {"displayread", "Read this bulletin live", ":/bulletin/page.xpm", QStyle::SP_FileIcon},
    {"displaypublish", "Publish this Bulletin to a website", ":/bulletin/internet.xpm", QStyle::SP_DriveNetIcon},
    {"editaudio", "Edit the Bulletin Recording", ":/bulletin/waveform.xpm", QStyle::SP_MediaVolume},
    {"speaksep", "", "", QStyle::SP_CustomBase},
    {"speak", "'Text To Speech' the Bulletin to a Cart", ":/bulletin/phone.xpm", QStyle::SP_MediaPlay},
    {"sendtopad", "Send the Bulletin to a Pad Run", ":/bulletin/audio.xpm", QStyle::SP_ArrowRight},
    {"sendtolog", "Send the Bulletin to a Station Database Log", ":/bulletin/bulletin.xpm", QStyle::SP_ArrowForward},
    {"undo", "Undo last edit", "", QStyle::SP_ArrowBack},
};

// Filled into the separate map m_fixedButtons, so its keys need to differ from each other but not
// from those of the main toolbar.
const ButtonRow kFixedButtons[] = {
    {"addstory", "Add a Story Placeholder", ":/bulletin/pageadd.xpm", QStyle::SP_FileIcon},
    {"addaudio", "Add an Audio Placeholder", ":/bulletin/waveformadd.xpm", QStyle::SP_MediaVolume},
    {"addadvert", "Add an Advert Placeholder", ":/bulletin/poundadd.xpm", QStyle::SP_FileIcon},
    {"remove", "Remove the item from the Bulletin", "", QStyle::SP_TrashIcon},
    {"reset", "Reset the Item to be a placeholder", "", QStyle::SP_DialogResetButton},
    {"resetallsep", "", "", QStyle::SP_CustomBase},
    {"resetall", "Reset ALL items to be placeholders", "", QStyle::SP_DialogDiscardButton},
};

// Gives the row's own picture when it can be loaded, and otherwise the style's standard icon, so
// that a button never ends up blank for want of a resource.
QIcon picture(const QStyle &style, const ButtonRow &row)
{
    // Tests the first character, so an empty string goes straight to the standard icon.
    if (*row.picture) {
        const QIcon icon{QString::fromLatin1(row.picture)};
        // A QIcon made from a path need not be null when the file cannot be read, so the test asks
        // whether it has a size or yields a pixmap.
        if (!icon.availableSizes().isEmpty() || !icon.pixmap(16, 16).isNull())
            return icon;
    }
    return style.standardIcon(row.standard);
}

// Turns the rows into actions, in order, and records them in the map by key. The rows are read
// through a bare pointer, so count must be the table's true length.
void fillToolbar(QToolBar *bar, const ButtonRow *rows, size_t count, QHash<QString, QAction *> &buttons)
{
    for (size_t i = 0; i < count; ++i) {
        const ButtonRow &row = rows[i];
        const QString key = QString::fromLatin1(row.key);
        QAction *action = nullptr;
        // A key of a single dash or one ending in sep makes a separator: displaysep does,
        // displayread does not. A new button must therefore not have a key with that ending.
        if (key == QLatin1String("-") || key.endsWith(QLatin1String("sep"))) {
            action = bar->addSeparator();
        } else {
            action = bar->addAction(picture(*bar->style(), row), QString::fromLatin1(row.tip));
            action->setToolTip(QString::fromLatin1(row.tip));
        }
        action->setObjectName(key);
        // The click handler gets this text back from the triggered action, which is how one
        // connection serves the whole toolbar.
        action->setData(key);
        // A dash can stand for several separators and would overwrite itself in the map.
        // Separators with a name are kept, so they can be hidden together with their buttons.
        if (key != QLatin1String("-"))
            buttons.insert(key, action);
    }
}

// Makes a plain strip of one colour. It has no size yet; whoever lays it out decides whether it
// runs across or down.
QFrame *line(QWidget *parent, const QString &name, const QColor &colour)
{
    auto *rule = new QFrame(parent);
    rule->setObjectName(name);
    rule->setFrameShape(QFrame::NoFrame);
    // A child widget does not paint its palette's background by itself, so without this the colour
    // set below would not show.
    rule->setAutoFillBackground(true);
    QPalette palette = rule->palette();
    palette.setColor(QPalette::Window, colour);
    rule->setPalette(palette);
    return rule;
}

QWidget *tabPage(QTabWidget *tab, const QString &caption)
{
    // The tab widget takes over the page when it is added, and controls made with the page as
    // parent are freed along with it.
    auto *page = new QWidget(tab);
    tab->addTab(page, caption);
    return page;
}

} // namespace

// Builds the controls, hooks their handlers and loads the data, in that order. The hooks and
// Form_Load work on pointers that the build methods set, so a new control has to be made before
// either of them touches it.
frmBulletinEditor::frmBulletinEditor(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , Form(static_cast<QWidget &>(*this))
{
    setObjectName(QStringLiteral("frmBulletinEditor"));
    setWindowTitle(QStringLiteral("News Bulletin"));
    setMinimumSize(ql::twips(this, bulletinlayout::kMinimumWidth), ql::twips(this, bulletinlayout::kMinimumHeight));
    resize(ql::twips(this, kDesignWidth), ql::twips(this, kDesignHeight));
    buildToolbar();
    buildHeader();
    buildRunningOrder();
    buildStories();
    buildPreview();
    hookItemHandlers();
    hookLayout();

    // Takes the parked focus, so the window's keys reach its handler; it is
    // never used as a scroll bar, and sits out of sight under the toolbar.
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setFocusPolicy(Qt::StrongFocus);
    HScroll1->setGeometry(0, 0, 2, 2);
    HScroll1->lower();

    // The window's keys, whichever child has the focus.
    qApp->installEventFilter(this);
    // Comes last because it fills the category box, the running order and the preview's document,
    // all made above.
    Form_Load();
}

frmBulletinEditor::~frmBulletinEditor()
{
    // Taken off first, so that no application event reaches the window's filter while the window
    // is being torn down.
    qApp->removeEventFilter(this);
    // The controls' last signals, raised while the children go, must not
    // reach this part of the window.
    if (ctlBulletin)
        ctlBulletin->disconnect(this);
    leaveOpenItemsBar();
}

// Lends the program's database without sharing ownership. It can be null, so callers test it, as
// Form_Load does.
newscore::cNewsDB *frmBulletinEditor::newsDB() const
{
    return newsProgram().NewsDB.get();
}

// Fills the main toolbar from its table, then adds the reader's button. That button belongs to the
// window and not to the toolbar, where an empty widget of equal size keeps its place.
void frmBulletinEditor::buildToolbar()
{
    toolbarMain = new QToolBar(this);
    toolbarMain->setObjectName(QStringLiteral("toolbarMain"));
    toolbarMain->setIconSize(QSize(16, 16));
    toolbarMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
    fillToolbar(toolbarMain, kMainButtons, std::size(kMainButtons), m_mainButtons);
    // Nothing to undo yet: the button only moved the focus.
    m_mainButtons.value(QStringLiteral("undo"))->setVisible(false);

    // The reader's button is laid over its placeholder on the toolbar.
    cmdReadBulletin = new controls::uHoverButton(QStringLiteral("Read Bulletin"), this);
    cmdReadBulletin->setObjectName(QStringLiteral("cmdReadBulletin"));
    cmdReadBulletin->setToolTip(QStringLiteral("Open the Bulletin Reader"));
    cmdReadBulletin->setIcon(QIcon(QStringLiteral(":/bulletin/bulletin.xpm")));
    // Room for its picture and the whole caption.
    const int captionWidth = cmdReadBulletin->fontMetrics().horizontalAdvance(cmdReadBulletin->text());
    cmdReadBulletin->resize(qMax(ql::twips(this, 1500), captionWidth + 16 + ql::twips(this, 480)),
                            qMax(ql::twips(this, 330), cmdReadBulletin->sizeHint().height()));
    toolbarMain->addSeparator();
    auto *placeholder = new QWidget(toolbarMain);
    // Takes the button's final size, so the resize above has to come first or the space kept would
    // not match.
    placeholder->setFixedSize(cmdReadBulletin->size());
    QAction *place = toolbarMain->addWidget(placeholder);
    place->setObjectName(QStringLiteral("readbulletinplaceholder"));
    m_mainButtons.insert(QStringLiteral("readbulletinplaceholder"), place);
    // One connection for the whole toolbar: the action's data holds the key from the table. The
    // reader's button lies outside the toolbar's actions and needs its own connection below.
    connect(toolbarMain, &QToolBar::actionTriggered, this,
            [this](QAction *action) { toolbarMain_ButtonClick(action->data().toString()); });
    connect(cmdReadBulletin, &QAbstractButton::clicked, this, &frmBulletinEditor::cmdReadBulletin_Click);

    lineDark = line(this, QStringLiteral("lineDark"), palette().color(QPalette::Dark));
    lineLight = line(this, QStringLiteral("lineLight"), palette().color(QPalette::Light));
}

// Makes the title and category row with the lock picture, sizes it for the current font, and
// connects the two change handlers.
void frmBulletinEditor::buildHeader()
{
    picHeader = new QWidget(this);
    picHeader->setObjectName(QStringLiteral("picHeader"));
    pnlHeaderTop = new QFrame(picHeader);
    pnlHeaderTop->setObjectName(QStringLiteral("pnlHeaderTop"));
    pnlHeaderTop->setFrameShape(QFrame::HLine);
    pnlHeaderTop->setFrameShadow(QFrame::Sunken);
    pnlHeaderBottom = new QFrame(picHeader);
    pnlHeaderBottom->setObjectName(QStringLiteral("pnlHeaderBottom"));
    pnlHeaderBottom->setFrameShape(QFrame::HLine);
    pnlHeaderBottom->setFrameShadow(QFrame::Sunken);

    lblItemTitle = new QLabel(QStringLiteral("Bulletin Title:"), picHeader);
    lblItemTitle->setObjectName(QStringLiteral("lblItemTitle"));
    txtItemTitle = new QLineEdit(picHeader);
    txtItemTitle->setObjectName(QStringLiteral("txtItemTitle"));
    lblItemTitle->setBuddy(txtItemTitle);
    lblCategory = new QLabel(QStringLiteral("Category:"), picHeader);
    lblCategory->setObjectName(QStringLiteral("lblCategory"));
    comboCategory = new ql::uComboImageBox(picHeader);
    comboCategory->setObjectName(QStringLiteral("comboCategory"));
    lblCategory->setBuddy(comboCategory);
    picLocked = new QLabel(picHeader);
    picLocked->setObjectName(QStringLiteral("picLocked"));
    picLocked->setPixmap(QIcon(QStringLiteral(":/storylist/locked.xpm")).pixmap(16, 16));
    picLocked->setToolTip(QStringLiteral("This Bulletin is Locked"));
    picLocked->setAlignment(Qt::AlignCenter);
    picLocked->hide();

    // Design places: the labels and boxes on one line across the header.
    const int rowTop = ql::twips(this, 240);
    // The edit box's own size hint wins when the font is large, so the text is not cut off at the
    // design height.
    const int rowHeight = qMax(ql::twips(this, 315), txtItemTitle->sizeHint().height());
    lblItemTitle->setGeometry(ql::twips(this, 120), rowTop, ql::twips(this, 1170), rowHeight);
    txtItemTitle->setGeometry(ql::twips(this, 1320), rowTop, ql::twips(this, 3000), rowHeight);
    // Only the top and the size are settled here for the category's label and box. At left 0 they
    // lie over the title's label until the layout moves them.
    lblCategory->setGeometry(0, rowTop, ql::twips(this, 840), rowHeight);
    comboCategory->setGeometry(0, rowTop, ql::twips(this, 3000), rowHeight);
    picLocked->resize(ql::twips(this, 360), ql::twips(this, 360));
    // Leaves as much room below the row as above it. At 96 dots per inch a row of 21 needs 16 + 21
    // + 16 = 53 and gets the design's 57; a row of 30 needs 62 and gets it.
    picHeader->resize(width(), qMax(ql::twips(this, kHeaderHeight), rowTop * 2 + rowHeight));

    connect(txtItemTitle, &QLineEdit::textChanged, this, &frmBulletinEditor::txtItemTitle_Change);
    // A choice from the list, typing that finds an entry, and an entry set
    // from code all change the box's chosen entry.
    connect(comboCategory, &QComboBox::currentIndexChanged, this, &frmBulletinEditor::comboCategory_Change);
}

// Makes the running-order tab: its fixed toolbar, the bulletin control, and the clock with its
// position line, which both start hidden.
void frmBulletinEditor::buildRunningOrder()
{
    tbsBulletin = new QTabWidget(this);
    tbsBulletin->setObjectName(QStringLiteral("tbsBulletin"));
    tbsBulletin->resize(ql::twips(this, kBulletinTabWidth), ql::twips(this, 6000));
    QWidget *page = tabPage(tbsBulletin, QStringLiteral("Running Order"));
    picBulletin = new QWidget(page);
    picBulletin->setObjectName(QStringLiteral("picBulletin"));

    toolFixed = new QToolBar(picBulletin);
    toolFixed->setObjectName(QStringLiteral("toolFixed"));
    toolFixed->setIconSize(QSize(16, 16));
    fillToolbar(toolFixed, kFixedButtons, std::size(kFixedButtons), m_fixedButtons);

    ctlBulletin = new newscore::uBulletin(picBulletin);
    ctlBulletin->setObjectName(QStringLiteral("ctlBulletin"));
    ctlBulletin->InitProperties();
    ctlBulletin->setEditorMode(true);
    // The control's own header and buttons are turned off because this window supplies its own
    // title row and toolbars.
    ctlBulletin->setShowHeader(false);
    ctlBulletin->setShowButtons(false);
    // These are the connections the destructor cuts before the children are deleted.
    connect(ctlBulletin, &newscore::uBulletin::BulletinEdited, this, &frmBulletinEditor::ctlBulletin_BulletinEdited);
    connect(ctlBulletin, &newscore::uBulletin::ItemSelected, this, &frmBulletinEditor::ctlBulletin_ItemSelected);

    // The box is given the address of m_clockImage, so whatever is drawn into that member is what
    // it has to show, and the member must not move while the box exists.
    picRunningOrderClock = new PictureBox(picBulletin, &m_clockImage);
    picRunningOrderClock->setObjectName(QStringLiteral("picRunningOrderClock"));
    picRunningOrderClock->hide();
    // A child of the clock's box, so its coordinates count from the box's corner and it cannot be
    // seen while the box is hidden.
    lineClockPosition = line(picRunningOrderClock, QStringLiteral("lineClockPosition"), Qt::black);
    lineClockPosition->hide();
}

// Makes the story preview and its amendment buttons. wbBody has to exist before Form_Load, which
// hands its document to the database settings.
void frmBulletinEditor::buildStories()
{
    tbsStories = new QTabWidget(this);
    tbsStories->setObjectName(QStringLiteral("tbsStories"));
    QWidget *page = tabPage(tbsStories, QStringLiteral("Story Preview"));
    wbBody = new controls::uWebBrowser(page);
    wbBody->setObjectName(QStringLiteral("wbBody"));
    wbBody->setEditMode(false);
    hovAmendment = new controls::uHoverButton(QStringLiteral("Amend for this Bulletin"), page);
    hovAmendment->setObjectName(QStringLiteral("hovAmendment"));
    // Both amendment buttons start disabled, as no item has been selected when the window opens.
    hovAmendment->setEnabled(false);
    hovRemoveAmend = new controls::uHoverButton(QStringLiteral("Remove Amendments"), page);
    hovRemoveAmend->setObjectName(QStringLiteral("hovRemoveAmend"));
    hovRemoveAmend->setToolTip(QStringLiteral("Remove Amendments"));
    hovRemoveAmend->setEnabled(false);
    hovRemoveAmend->resize(ql::twips(this, kRemoveAmendWidth), ql::twips(this, kHoverButtonHeight));
    hovAmendment->resize(ql::twips(this, 2400), ql::twips(this, kHoverButtonHeight));
}

// Makes the web preview and its column of publishing buttons. The whole tab starts hidden, so
// building it does not change how the editor first looks.
void frmBulletinEditor::buildPreview()
{
    tbsWKXPreview = new QTabWidget(this);
    tbsWKXPreview->setObjectName(QStringLiteral("tbsWKXPreview"));
    QWidget *page = tabPage(tbsWKXPreview, QStringLiteral("Web Preview"));
    picPreview = new QWidget(page);
    picPreview->setObjectName(QStringLiteral("picPreview"));
    ctlWebsite1 = new controls::ctlWebsite(picPreview);
    ctlWebsite1->setObjectName(QStringLiteral("ctlWebsite1"));
    ctlWebsite1->move(ql::twips(this, 60), ql::twips(this, 60));
    picWKXButtons = new QWidget(page);
    picWKXButtons->setObjectName(QStringLiteral("picWKXButtons"));
    picWKXButtons->resize(ql::twips(this, kWKXButtonsWidth), ql::twips(this, 3000));
    // Makes one button of the column. The top is given in twips: steps of 480 with a height of 390
    // leave 90 between buttons, or 6 pixels at 96 dots per inch.
    const auto button = [this](const QString &name, const QString &caption, int top) {
        auto *made = new controls::uHoverButton(caption, picWKXButtons);
        made->setObjectName(name);
        made->setGeometry(0, ql::twips(this, top), ql::twips(this, kWKXButtonsWidth),
                          ql::twips(this, kHoverButtonHeight));
        return made;
    };
    cmdPublish = button(QStringLiteral("cmdPublish"), QStringLiteral("Publish"), 0);
    cmdRegenerate = button(QStringLiteral("cmdRegenerate"), QStringLiteral("Refresh"), 480);
    cmdCancelPublish = button(QStringLiteral("cmdCancelPublish"), QStringLiteral("Cancel"), 960);
    connect(cmdPublish, &QAbstractButton::clicked, this, &frmBulletinEditor::cmdPublish_Click);
    connect(cmdRegenerate, &QAbstractButton::clicked, this, &frmBulletinEditor::cmdRegenerate_Click);
    connect(cmdCancelPublish, &QAbstractButton::clicked, this, &frmBulletinEditor::cmdCancelPublish_Click);
    tbsWKXPreview->hide();
}

// Fills the controls from the database and the program's settings. Database, main window and
// settings may each be missing; the window then opens with an empty category box, unregistered, or
// without the speech button.
void frmBulletinEditor::Form_Load()
{
    qlGeneral::TraceScope trace("frmBulletinEditor", "Form_Load");
    // Holds until the last line of the method, so an early return added in between would have to
    // clear it as well.
    bLoading = true;
    newscore::cNewsDB *db = newsDB();

    // The category box with the database's bulletin categories and icons;
    // its Tag says it is being filled, so its change handler keeps still.
    comboCategory->Tag = QStringLiteral("1");
    // Emptied first, so that a repeated load would not add the same icons a second time.
    imgCats.Clear();
    if (ql::MainWindowServices *services = ql::mainWindowServices())
        services->CopyCategoryIcons(imgCats);
    comboCategory->Clear();
    // The box gets the address of the window's own list, so imgCats has to last as long as the box
    // uses it.
    comboCategory->setImageList(&imgCats);
    if (db)
        ql::AddCategoryTreeToList(comboCategory, QStringLiteral("bcat"), db->BulletinCategories(), 0);
    // Cleared only after the list is filled: the change handler was connected in buildHeader and
    // is called when filling alters the chosen entry.
    comboCategory->Tag.clear();

    if (ql::MainWindowServices *services = ql::mainWindowServices()) {
        services->WindowOpened(QStringLiteral("(Bulletin)"), this);
        // Set only when the main window's services were there, so the flag tells whether
        // WindowOpened was called for this window.
        m_registered = true;
    }
    ctlBulletin->setNewsDatabase(db);

    applyPublishButtons();
    const auto &settings = newsProgram().ProgramSettings;
    // Missing settings count as speech switched off.
    const bool speech = settings && settings->BulletinsSpeakToFile;
    // The separator goes with its button, otherwise a stray divider would be left on the toolbar.
    for (const char *key : {"speaksep", "speak"})
        m_mainButtons.value(QLatin1String(key))->setVisible(speech);

    // Both the database and its settings are tested, as the preview's document can be set up only
    // when the two are present.
    if (db && db->Settings())
        db->Settings()->SetupHTMLDoc(wbBody->Document());
    bLoading = false;
}

} // namespace desk
