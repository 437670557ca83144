// The audio item window's controls at their design places (twips), its
// loading, its layout and the keys it takes before its fields.
#include "frmAudio.h"

#include "AudioLayout.h"
#include "DropDownComboBox.h"
#include "StoryPictures.h"

#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "trace/Trace.h"
#include "vb/Twips.h"
#include "vb/VirtualKeys.h"
#include "widgets/controls/uComboImageBox.h"
#include "widgets/windows/CategoryTreeList.h"
#include "widgets/windows/MainWindowServices.h"
#include "widgets/windows/WindowPlacement.h"

#include "audiostore/DuzoRazAudio.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/newsdb/cNewsDB.h"
#include "players/AudioPlayer_FN.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace desk {

namespace {

// Hands the control back with its own type, so that it can be created, named and assigned in one
// expression.
template <typename T> T *named(T *control, const char *name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// The place is in twips, and the width is only a first value: createControls later fits the
// captions to their text.
QLabel *label(QWidget *parent, const char *name, const QString &caption, int left, int top, int width, int height)
{
    auto *lbl = named(new QLabel(caption, parent), name);
    ql::placeInTwips(lbl, left, top, width, height);
    return lbl;
}

// Uses the horizontal resolution for heights as well as widths. At 96 dpi a pixel is 15 twips, so
// 100 pixels give 1500.
double inTwips(const QWidget *widget, int pixels)
{
    return ql::pixelsToTwips(pixels, widget->logicalDpiX());
}

// The toolbar's buttons: key, tooltip (the picture has the key's name).
struct ToolbarButton {
    // Also the action's object name, its "key" property and its key in m_buttons. It has to be
    // lower case, because Button lowers the key it is asked for.
    const char *key;
    // Null marks a separator.
    const char *tooltip;
};
constexpr ToolbarButton kToolbar[] = {{"new", "Create a New Audio Item"},
                                      {"save", "Save"},
                                      {"delete", "Delete"},
                                      {"helpsep", nullptr},
                                      {"help", "Help!"}};

} // namespace

frmAudio::frmAudio(QWidget *parent) : QWidget(parent, Qt::Window), Form(static_cast<QWidget &>(*this))
{
    setObjectName(QStringLiteral("frmAudio"));
    setWindowTitle(QStringLiteral("Audio Item"));
    // A hidden window gets its resize event only when it is shown, so Form_Resize does not run
    // before the controls it measures exist.
    resize(ql::twips(this, 8085), ql::twips(this, 6915));
    // The outer window's smallest size, measured on its client area.
    setMinimumSize(ql::twips(this, 8325 - 120), ql::twips(this, 5500 - 480));
    setMaximumSize(ql::twips(this, 90000), ql::twips(this, 90000));
    // The controls have to come first: Form_Load fills comboCategory and the columns of
    // lvwStories.
    createControls();
    Form_Load();
}

frmAudio::~frmAudio()
{
    // WindowClosed answers the WindowOpened of Form_Load, so it is sent only if that call was
    // made. The services are looked up again here, since they may be null by now.
    if (m_openItemsBar)
        if (ql::MainWindowServices *services = ql::mainWindowServices())
            services->WindowClosed(this);
    if (m_audioEdited)
        disconnect(m_audioEdited);
}

// Read from the program at each call, not kept, so a caller sees the current database. It can be
// null, which Form_Load allows for.
std::shared_ptr<newscore::cNewsDB> frmAudio::newsDB() const
{
    return newsProgram().NewsDB;
}

std::shared_ptr<audiostore::DuzoRazAudio> frmAudio::audioStore() const
{
    return programObjects().DuzoRazAudio;
}

void frmAudio::createToolbar()
{
    toolbarMain = named(new QToolBar(this), "toolbarMain");
    toolbarMain->setIconSize(QSize(16, 16));
    toolbarMain->setMovable(false);
    for (const ToolbarButton &spec : kToolbar) {
        const QString key = QString::fromLatin1(spec.key);
        QAction *action = nullptr;
        if (!spec.tooltip) {
            action = toolbarMain->addSeparator();
        } else {
            imgToolbar.Add(key, storyPicture(key));
            action = toolbarMain->addAction(QIcon(QPixmap::fromImage(imgToolbar.Item(key))), QString::fromLatin1(spec.tooltip));
            action->setToolTip(QString::fromLatin1(spec.tooltip));
            // The handler is given the action itself, which carries its key as a property set
            // below.
            connect(action, &QAction::triggered, this, [this, action] { toolbarMain_ButtonClick(action); });
        }
        action->setObjectName(key);
        // Separators get their key too, so Button("helpsep") finds one like any other button.
        action->setProperty("key", key);
        m_buttons.insert(key, action);
    }
}

// Upper and lower case are the same here. A key that is not on the toolbar gives null, so a caller
// with an uncertain key has to test the result.
QAction *frmAudio::Button(const QString &key) const
{
    return m_buttons.value(key.toLower());
}

void frmAudio::createControls()
{
    // Set before any child is made: the children inherit the font, and the caption widths and tab
    // heights measured further down depend on it.
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    createToolbar();

    tbsGeneral = named(new QTabWidget(this), "tbsGeneral");
    picGeneral = named(new QWidget(tbsGeneral), "picGeneral");
    tbsGeneral->addTab(picGeneral, QStringLiteral("Details"));
    lblItemTitle = label(picGeneral, "lblItemTitle", QStringLiteral("Audio Title:"), 420, 180, 855, 195);
    txtItemTitle = named(new QLineEdit(picGeneral), "txtItemTitle");
    // Longer text is cut at 50 characters, whether it is typed or set by code.
    txtItemTitle->setMaxLength(50);
    ql::placeInTwips(txtItemTitle, 1620, 120, 6075, 405);
    QFont titleFont = txtItemTitle->font();
    titleFont.setBold(true);
    txtItemTitle->setFont(titleFont);

    lblHDRef = label(picGeneral, "lblHDRef", QStringLiteral("Cart Number:"), 420, 690, 975, 195);
    txtHDRef = named(new QLineEdit(picGeneral), "txtHDRef");
    ql::placeInTwips(txtHDRef, 1620, 660, 735, 345);
    cmdBrowseCart = named(new QPushButton(QStringLiteral("Browse..."), picGeneral), "cmdBrowseCart");
    cmdBrowseCart->setToolTip(QStringLiteral("Browse for a Cart"));
    ql::placeInTwips(cmdBrowseCart, 2400, 660, 915, 345);
    // Makes the picture buttons that follow the Browse button in one row. They share their top and
    // size and differ in their left edge: 345 wide and 360 apart, they leave gaps of 15 twips.
    const auto pictureButton = [this](const char *name, const QString &pictureName, const QString &tooltip, int left) {
        auto *button = named(new QToolButton(picGeneral), name);
        button->setIcon(QIcon(QPixmap::fromImage(storyPicture(pictureName))));
        button->setToolTip(tooltip);
        ql::placeInTwips(button, left, 660, 345, 345);
        return button;
    };
    cmdPlayCart = pictureButton("cmdPlayCart", QStringLiteral("play"), QStringLiteral("Play"), 3360);
    cmdPreviewOut = pictureButton("cmdPreviewOut", QStringLiteral("previewout"), QString(), 3720);
    cmdEditCart = pictureButton("cmdEditCart", QStringLiteral("editcart"), QStringLiteral("Edit with VelourEdit"), 4080);
    cmdRecord = pictureButton("cmdRecord", QStringLiteral("record"), QString(), 4440);
    // The two picture buttons without a tooltip still say what they do.
    cmdPreviewOut->setAccessibleName(QStringLiteral("Play the end of the Cart"));
    cmdRecord->setAccessibleName(QStringLiteral("Record into this Cart"));
    cmdPlayCart->setEnabled(false);
    cmdPreviewOut->setEnabled(false);
    lblCategory = label(picGeneral, "lblCategory", QStringLiteral("Category:"), 4920, 690, 735, 195);
    comboCategory = named(new ql::uComboImageBox(picGeneral), "comboCategory");
    comboCategory->setKeysearching(true);
    ql::placeInTwips(comboCategory, 5760, 660, 1935, 330);

    lblOutDesc = label(picGeneral, "lblOutDesc", QStringLiteral("Out:"), 420, 1080, 1155, 255);
    txtAudioOut = named(new QLineEdit(picGeneral), "txtAudioOut");
    ql::placeInTwips(txtAudioOut, 1620, 1080, 1515, 345);
    lblAuthorDesc = label(picGeneral, "lblAuthorDesc", QStringLiteral("Author:"), 3240, 1080, 855, 195);
    auto *author = named(new DropDownComboBox(picGeneral), "comboAuthor");
    author->setEditable(true);
    // A name typed and confirmed with Enter stays in the field without being added to the list.
    author->setInsertPolicy(QComboBox::NoInsert);
    author->onDropDown = [this] { comboAuthor_DropDown(); };
    comboAuthor = author;
    ql::placeInTwips(comboAuthor, 3840, 1080, 3855, 315);

    tbsInfo = named(new QTabWidget(this), "tbsInfo");
    picInfo = named(new QWidget(tbsInfo), "picInfo");
    tbsInfo->addTab(picInfo, QStringLiteral("Stories"));
    lvwStories = named(new QTreeWidget(picInfo), "lvwStories");
    lvwStories->setRootIsDecorated(false);
    lvwStories->setUniformRowHeights(true);
    lvwStories->setAllColumnsShowFocus(true);
    lvwStories->setSelectionMode(QAbstractItemView::SingleSelection);
    // Form_Resize works out the first column's width from those of the others. If Qt stretched the
    // last column by itself, the two would work against each other.
    lvwStories->header()->setStretchLastSection(false);
    ql::placeInTwips(lvwStories, 420, 120, 7275, 4275);

    // Each label shows its whole caption; one that would run into its field
    // ends just before it.
    for (const auto &[caption, field] : {std::pair{lblItemTitle, static_cast<QWidget *>(txtItemTitle)},
                                         std::pair{lblHDRef, static_cast<QWidget *>(txtHDRef)},
                                         std::pair{lblCategory, static_cast<QWidget *>(comboCategory)},
                                         std::pair{lblOutDesc, static_cast<QWidget *>(txtAudioOut)},
                                         std::pair{lblAuthorDesc, static_cast<QWidget *>(comboAuthor)}}) {
        // The real text width has to be known before the label can be moved. At 96 dpi the author
        // label starts at 216 and its field at 256 pixels; a caption 45 wide then moves to 256 -
        // 45 - 4 = 207. The minimum means a label only ever moves left.
        caption->adjustSize();
        caption->move(std::min(caption->x(), field->x() - caption->width() - 4), caption->y());
    }

    // The design's places: the tab controls hold their rows below the tabs.
    const int generalTop = ql::twips(this, 420);
    // The row itself is 1575 twips high; the tab bar is added in pixels because its height comes
    // from the font and the style.
    tbsGeneral->setGeometry(ql::twips(this, 120), generalTop, ql::twips(this, 7845),
                            ql::twips(this, 1575) + tbsGeneral->tabBar()->sizeHint().height());
    // QRect's bottom is the last row inside, so the next control starts one pixel further: a top
    // of 28 and a height of 130 give a bottom of 157 and a start at 158.
    tbsInfo->setGeometry(ql::twips(this, 120), tbsGeneral->geometry().bottom() + 1, ql::twips(this, 7845),
                         ql::twips(this, 4515));

    // Connected after the controls have been built and placed, so none of the steps above sets off
    // a handler.
    connect(txtItemTitle, &QLineEdit::textChanged, this, &frmAudio::txtItemTitle_Change);
    connect(txtHDRef, &QLineEdit::textChanged, this, &frmAudio::txtHDRef_Change);
    connect(txtAudioOut, &QLineEdit::textChanged, this, &frmAudio::txtAudioOut_Change);
    connect(comboAuthor, &QComboBox::editTextChanged, this, &frmAudio::comboAuthor_Change);
    // A choice from the list, by the keys or the mouse, moves the chosen index.
    connect(comboCategory, &QComboBox::currentIndexChanged, this, &frmAudio::comboCategory_Click);
    connect(cmdBrowseCart, &QPushButton::clicked, this, &frmAudio::cmdBrowseCart_Click);
    connect(cmdPlayCart, &QToolButton::clicked, this, &frmAudio::cmdPlayCart_Click);
    connect(cmdPreviewOut, &QToolButton::clicked, this, &frmAudio::cmdPreviewOut_Click);
    connect(cmdEditCart, &QToolButton::clicked, this, &frmAudio::cmdEditCart_Click);
    connect(cmdRecord, &QToolButton::clicked, this, &frmAudio::cmdRecord_Click);
    connect(lvwStories, &QTreeWidget::itemDoubleClicked, this, [this] { lvwStories_DblClick(); });
    // The list's viewport receives the mouse while the list itself receives the keys, so both are
    // watched. The author's inner line edit exists only because the combo box was made editable
    // above. The window is included for keys that arrive when no field has the focus.
    for (QWidget *watched : QList<QWidget *>{txtItemTitle, txtHDRef, txtAudioOut, comboAuthor, comboAuthor->lineEdit(),
                                             comboCategory, cmdBrowseCart, lvwStories->viewport(), lvwStories, this})
        watched->installEventFilter(this);
}

// Runs once, at the end of the constructor. The database and the main window's services may each
// be missing; the window then opens without categories, without category icons or without being
// announced.
void frmAudio::Form_Load()
{
    qlGeneral::TraceScope trace("frmAudio", "Form_Load");
    mclsPlayers = AudioPlayer_FN::Players();
    const auto db = newsDB();
    // The icons are copied before the combo box is given imgCats and before its entries are added.
    if (ql::MainWindowServices *services = ql::mainWindowServices())
        services->CopyCategoryIcons(imgCats);
    comboCategory->Clear();
    comboCategory->setImageList(&imgCats);
    if (db)
        ql::AddCategoryTreeToList(comboCategory, QStringLiteral("acat"), db->AudioCategories(), 0);
    comboCategory->SelectItemNumber(1);

    lvwStories->clear();
    lvwStories->setColumnCount(3);
    // Each column's key goes into the header item's user data beside the visible caption, so that
    // code can tell the columns apart without relying on the caption.
    const std::pair<const char *, const char *> columns[] = {
        {"TITLE", "Story Title"}, {"DATE", "Created"}, {"CATEGORY", "Category"}};
    for (int i = 0; i < 3; ++i) {
        lvwStories->headerItem()->setText(i, QString::fromLatin1(columns[i].second));
        lvwStories->headerItem()->setData(i, Qt::UserRole, QString::fromLatin1(columns[i].first));
        lvwStories->setColumnWidth(i, ql::twips(this, 1440));
    }
    // The title was set in the constructor before this call. m_openItemsBar records the
    // announcement for the destructor.
    if (ql::MainWindowServices *services = ql::mainWindowServices()) {
        services->WindowOpened(windowTitle(), this);
        m_openItemsBar = true;
    }
}

// Decided by the parent at the time of the call: false inside an MDI frame, true with no parent or
// another kind of parent.
bool frmAudio::deleteOnUnload() const
{
    return !qobject_cast<QMdiSubWindow *>(parentWidget());
}

void frmAudio::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

// Measures the window and its controls in twips, lets audiolayout::LayOut work out the new places
// and sets them in pixels. Sizing the children sends this window no resize event, so it does not
// call itself again.
void frmAudio::Form_Resize()
{
    const QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    // In an MDI area it is the frame that is minimised, not this widget, so the frame is asked
    // when there is one. Returning here keeps the last layout instead of fitting it to the
    // minimised size.
    if ((frame ? frame : static_cast<const QWidget *>(this))->isMinimized())
        return;
    audiolayout::AudioSizes sizes;
    sizes.innerWidth = inTwips(this, width());
    sizes.innerHeight = inTwips(this, height());
    const QRect general = tbsGeneral->geometry();
    sizes.general = {inTwips(this, general.x()), inTwips(this, general.y()), inTwips(this, general.width()),
                     inTwips(this, general.height())};
    // These are positions inside the tab page, unlike general, which is measured in the window.
    sizes.titleLeft = inTwips(this, txtItemTitle->x());
    sizes.categoryLeft = inTwips(this, comboCategory->x());
    // The same place that createControls gives lvwStories; the two have to be changed together.
    sizes.listLeft = 420;
    sizes.listTop = 120;
    sizes.pageTop = inTwips(this, tbsInfo->tabBar()->sizeHint().height());
    // Starts at 1 because column 0 takes the width the layout finds for it. Before the user drags
    // a column, the other two add up to about 2 x 1440 = 2880 twips.
    for (int i = 1; i < lvwStories->columnCount(); ++i)
        sizes.otherColumnsWidth += inTwips(this, lvwStories->columnWidth(i));
    const audiolayout::AudioLayout l = audiolayout::LayOut(sizes);
    const auto px = [this](double value) { return ql::twips(this, value); };
    // In a narrow window the computed room can fall below 0; such a size is set as 0.
    tbsGeneral->setGeometry(px(l.general.left), px(l.general.top), std::max(0, px(l.general.width)),
                            px(l.general.height));
    txtItemTitle->resize(std::max(0, px(l.titleWidth)), txtItemTitle->height());
    comboCategory->resize(std::max(0, px(l.categoryWidth)), comboCategory->height());
    tbsInfo->setGeometry(px(l.info.left), px(l.info.top), std::max(0, px(l.info.width)),
                         std::max(0, px(l.info.height)));
    lvwStories->setGeometry(px(l.list.left), px(l.list.top), std::max(0, px(l.list.width)),
                            std::max(0, px(l.list.height)));
    lvwStories->setColumnWidth(0, px(l.firstColumnWidth));
}

// Returning true keeps the event from the control it was meant for; everything else goes on to the
// base class and then to the control.
bool frmAudio::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // The window sees its fields' keys first, so Ctrl+Enter saves from
        // any of them.
        auto *key = static_cast<QKeyEvent *>(event);
        // Passed by reference to Form_KeyDown, which sets it to 0 when it has used the key. The
        // shift bits add up: Ctrl alone is 2, Ctrl with Shift is 3.
        int code = ql::qtKeyToVirtualKey(key->key());
        int shift = 0;
        if (key->modifiers() & Qt::ShiftModifier)
            shift |= 1;
        if (key->modifiers() & Qt::ControlModifier)
            shift |= 2;
        if (key->modifiers() & Qt::AltModifier)
            shift |= 4;
        Form_KeyDown(code, shift);
        // The window may just have been unloaded, so this returns at once without touching a
        // control.
        if (code == 0)
            return true;
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // Focus in the author's inner line edit is reported as focus in comboAuthor, so
        // FieldFocusChanged knows that field under one name only.
        if (watched == txtItemTitle || watched == txtHDRef || watched == txtAudioOut || watched == comboAuthor ||
            watched == comboAuthor->lineEdit())
            FieldFocusChanged(watched == comboAuthor->lineEdit() ? comboAuthor : static_cast<QWidget *>(watched),
                              event->type() == QEvent::FocusIn);
        break;
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A right press is used up here, with 2 as the number of the right button. A left press
        // goes on to the button and comes back as clicked.
        if (watched == cmdBrowseCart && mouse->button() == Qt::RightButton) {
            cmdBrowseCart_MouseDown(2);
            return true;
        }
        // The press is not used up: the list still handles it afterwards, so during this call the
        // selection is the one from before the press.
        if (watched == lvwStories->viewport())
            lvwStories_MouseDown(mouse->position().toPoint());
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Takes Ctrl+Enter and nothing else; with Shift or Alt held as well, Shift is no longer 2. If
// SaveDetails fails, the window stays open and KeyCode keeps its value, so the key goes on to the
// field.
void frmAudio::Form_KeyDown(int &KeyCode, int Shift)
{
    if (KeyCode != 13 || Shift != 2)
        return;
    if (SaveDetails()) {
        // KeyCode refers to a local variable of eventFilter, not to a member, so the answer still
        // holds after Unload.
        KeyCode = 0;
        Unload();
    }
}

} // namespace desk
