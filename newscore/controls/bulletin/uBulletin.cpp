// The bulletin control: its children, properties, layout and the bulletin it
// holds. The rows and the length are in uBulletinRows.cpp, the title box in
// uBulletinTitle.cpp, the list's input, popup and toolbar in
// uBulletinCommands.cpp.

#include "uBulletin.h"

#include "BulletinLayout.h"
#include "BulletinTitleBox.h"

#include "newscore/EngineError.h"
#include "newscore/controls/HandlerError.h"
#include "newscore/controls/PropertyBag.h"
#include "newscore/items/cNewsBulletin.h"

#include "errors/ErrorReporting.h"
#include "trace/Trace.h"
#include "vb/Twips.h"
#include "widgets/lists/ListControls.h"

#include <QAction>
#include <QFontDatabase>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace newscore {

namespace {

// The persisted properties, in the order they are read and written.
const char *const kEditorMode = "EditorMode";
const char *const kShowHeader = "ShowHeader";
const char *const kShowButtons = "ShowButtons";

// The sixteen pictures of imgList16, in their order.
const char *const kImageKeys[] = {"audio", "internet",   "phone",       "pages",    "save", "saveas",
                                  "open",  "blankpages", "bulletin",    "waveform", "page", "clipboardclock",
                                  "pound", "poundadd",   "waveformadd", "pageadd"};

struct ToolButtonSpec {
    const char *key;
    const char *toolTip;
    const char *image;
};
const ToolButtonSpec kToolButtons[] = {
    {"new", "Clear the Bulletin", "blankpages"},   {"open", "Open a Bulletin", "open"},
    {"save", "Save the Bulletin", "save"},         {"saveas", "Save a copy of the Bulletin", "saveas"},
    {"bulletin", "View the Bulletin", "bulletin"},
};

// The audio columns' width.
constexpr double kAudioColumnTwips = 850;

QFont tahoma(const QFont &base)
{
    QFont font = base;
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        font.setFamily(QStringLiteral("Tahoma"));
    return font;
}

} // namespace

uBulletin::uBulletin(QWidget *parent)
    : QWidget(parent)
{
    qlGeneral::TraceScope trace("uBulletin", "UserControl_Initialize");
    setFont(tahoma(font()));
    // Drag texts carry this number so that a drop can tell a drag of its own.
    mlngRandomBaseReference = static_cast<int32_t>(QRandomGenerator::global()->bounded(1, 1000001));
    loadImages();
    buildChildren();

    // A new bulletin names itself after the next quarter hour; the box shows
    // that same title, so the two never disagree.
    holdBulletin(nullptr);
    {
        const QSignalBlocker block(comboTitle);
        comboTitle->setEditText(clsBulletin->Title());
    }
    // Nothing to save yet.
    toolButton(QStringLiteral("save"))->setEnabled(clsBulletin->IsEdited());
    toolButton(QStringLiteral("saveas"))->setEnabled(clsBulletin->IsEdited());

    lvwItems->setColumnCount(3);
    lvwItems->setHeaderLabels({QStringLiteral("Item Title"), QStringLiteral("Audio"), QStringLiteral("Aud. Dur")});
    const int audioWidth = ql::twipsToPixels(kAudioColumnTwips, logicalDpiX());
    lvwItems->header()->resizeSection(0, 0);
    lvwItems->header()->resizeSection(1, audioWidth);
    lvwItems->header()->resizeSection(2, audioWidth);
    lvwItems->headerItem()->setTextAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    lvwItems->headerItem()->setTextAlignment(2, Qt::AlignLeft | Qt::AlignVCenter);

    DisplayBulletinLength();
    LayoutControl();
}

uBulletin::~uBulletin()
{
    QObject::disconnect(m_bulletinConnection);
    clsBulletin.reset();
    mclsDatabase = nullptr;
}

void uBulletin::loadImages()
{
    imgList16.setImageSize(QSize(16, 16));
    for (const char *key : kImageKeys)
        imgList16.Add(QString::fromLatin1(key), QImage(QStringLiteral(":/bulletin/%1.xpm").arg(QLatin1String(key))));
}

void uBulletin::buildChildren()
{
    picBulletinLength = new QFrame(this);
    picBulletinLength->setObjectName(QStringLiteral("picBulletinLength"));
    lblBulletinLengthDesc = new QLabel(QStringLiteral("Estimated Total Length:"), picBulletinLength);
    lblBulletinLength = new QLabel(QStringLiteral("00:00:00"), picBulletinLength);
    QFont bold = font();
    bold.setBold(true);
    lblBulletinLength->setFont(bold);
    picBulletinLength->setFixedHeight(lblBulletinLength->sizeHint().height() + 6);

    buildToolbar();

    lvwItems = new QTreeWidget(this);
    lvwItems->setObjectName(QStringLiteral("lvwItems"));
    lvwItems->setRootIsDecorated(false);
    lvwItems->setUniformRowHeights(true);
    lvwItems->setAllColumnsShowFocus(true);
    lvwItems->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwItems->setIconSize(QSize(16, 16));
    lvwItems->setTextElideMode(Qt::ElideRight);
    lvwItems->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lvwItems->header()->setStretchLastSection(false);
    lvwItems->header()->setSectionsMovable(false);
    lvwItems->header()->setMinimumSectionSize(1); // the layout keeps the title column wide enough
    lvwItems->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lvwItems->viewport()->setAcceptDrops(true); // its drag events reach eventFilter
    lvwItems->viewport()->installEventFilter(this);
    lvwItems->installEventFilter(this); // the row menu by keyboard
    connect(lvwItems, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *row) { lvwItems_ItemClick(row); });
    connect(lvwItems, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { lvwItems_CurrentChanged(current); });
    connect(lvwItems, &QTreeWidget::itemChanged, this, &uBulletin::lvwItems_ItemCheck);

    toolTitle = new QToolBar(this);
    toolTitle->setObjectName(QStringLiteral("toolTitle"));
    toolTitle->setMovable(false);
    toolTitle->setFloatable(false);
    titleCaption = new QToolButton(toolTitle);
    titleCaption->setObjectName(QStringLiteral("titlecaption"));
    titleCaption->setAutoRaise(true);
    titleCaption->setEnabled(false);
    titleCaption->setAccessibleName(QStringLiteral("Bulletin title bar"));
    titleCaptionAction = toolTitle->addWidget(titleCaption);
    picTitle = new QWidget(toolTitle);
    picTitle->setObjectName(QStringLiteral("picTitle"));
    lblTitleDesc = new QLabel(QStringLiteral("Title:"), picTitle);
    comboTitle = new BulletinTitleBox(picTitle);
    lblTitleDesc->setBuddy(comboTitle);
    const int titleHeight = comboTitle->sizeHint().height() + 2;
    picTitle->setFixedHeight(titleHeight);
    toolTitle->setFixedHeight(titleHeight + 6);
    comboTitle->lineEdit()->installEventFilter(this);
    connect(comboTitle->lineEdit(), &QLineEdit::textEdited, this, &uBulletin::comboTitle_Change);
    connect(comboTitle, &QComboBox::activated, this, &uBulletin::comboTitle_Click);
    comboTitle->setBeforePopup([this] {
        bool filled = false;
        guarded("comboTitle_DropDown", [&] {
            comboTitle_DropDown();
            filled = true;
        });
        return filled;
    });

    buildPopup();
}

void uBulletin::buildToolbar()
{
    toolButtons = new QToolBar(this);
    toolButtons->setObjectName(QStringLiteral("toolButtons"));
    toolButtons->setMovable(false);
    toolButtons->setFloatable(false);
    toolButtons->setIconSize(QSize(16, 16));
    for (const ToolButtonSpec &spec : kToolButtons) {
        const QString key = QString::fromLatin1(spec.key);
        QAction *action = toolButtons->addAction(
            QIcon(QPixmap::fromImage(imgList16.Item(QString::fromLatin1(spec.image)))), QString());
        action->setObjectName(key);
        action->setToolTip(QString::fromLatin1(spec.toolTip));
        connect(action, &QAction::triggered, this, [this, key] { toolButtons_ButtonClick(key); });
        m_toolButtons.insert(key, action);
    }
}

void uBulletin::buildPopup()
{
    popupBulletinBuilder = new QMenu(QStringLiteral("Running Order"), this);
    popupBulletinBuilder->setObjectName(QStringLiteral("popupBulletinBuilder"));
    mnuBBEdit = popupBulletinBuilder->addAction(QStringLiteral("&Edit"));
    mnuRefreshStory = popupBulletinBuilder->addAction(QStringLiteral("Refresh Story"));
    mnuBBRemoveSep = popupBulletinBuilder->addSeparator();
    mnuReset = popupBulletinBuilder->addAction(QStringLiteral("&Reset"));
    mnuRemove = popupBulletinBuilder->addAction(QStringLiteral("Re&move"));
    popupBulletinBuilder->setDefaultAction(mnuBBEdit);
    connect(mnuBBEdit, &QAction::triggered, this,
            [this] { guarded("mnuBBEdit_Click", [this] { mnuBBEdit_Click(); }); });
    connect(mnuRefreshStory, &QAction::triggered, this,
            [this] { guarded("mnuRefreshStory_Click", [this] { mnuRefreshStory_Click(); }); });
    connect(mnuReset, &QAction::triggered, this, [this] { guarded("mnuReset_Click", [this] { mnuReset_Click(); }); });
    connect(mnuRemove, &QAction::triggered, this,
            [this] { guarded("mnuRemove_Click", [this] { mnuRemove_Click(); }); });
}

QAction *uBulletin::toolButton(const QString &key) const
{
    return m_toolButtons.value(key);
}

// --- Layout ---

void uBulletin::LayoutControl()
{
    const double dpi = logicalDpiX();
    const auto tw = [dpi](int pixels) { return ql::pixelsToTwips(pixels, dpi); };
    const auto px = [dpi](double twips) { return ql::twipsToPixels(twips, dpi); };

    toolButtons->setGeometry(0, 0, width(), toolButtons->sizeHint().height());
    BulletinLayoutInput in;
    in.width = tw(width());
    in.height = tw(height());
    in.showHeader = m_showHeader;
    in.showButtons = m_showButtons;
    in.toolbarTop = tw(toolButtons->y());
    in.toolbarHeight = tw(toolButtons->height());
    in.titleBarHeight = tw(toolTitle->height());
    in.lengthBarHeight = tw(picBulletinLength->height());
    in.otherColumnsWidth = tw(qlGeneral::SumColumnWidths(lvwItems, 1));

    const BulletinLayout first = layOutBulletin(in);
    toolTitle->setGeometry(0, px(first.titleBarTop), width(), toolTitle->height());
    // The placeholder's place is known once the title bar has laid it out.
    in.captionLeft = tw(titleCaption->geometry().left());
    const BulletinLayout out = layOutBulletin(in);

    picTitle->setGeometry(px(out.titleLeft), px(out.titleTop), std::max(0, px(out.titleWidth)), picTitle->height());
    picTitle->raise();
    placeTitleBox();
    picBulletinLength->setGeometry(0, px(out.lengthBarTop), px(out.lengthBarWidth), picBulletinLength->height());
    placeLengthLabel();
    lvwItems->setGeometry(0, px(out.listTop), px(out.listWidth), std::max(0, px(out.listHeight)));
    lvwItems->header()->resizeSection(0, px(out.titleColumnWidth));
}

void uBulletin::placeTitleBox()
{
    const int gap = 4;
    const int height = picTitle->height();
    lblTitleDesc->adjustSize();
    lblTitleDesc->move(gap, (height - lblTitleDesc->height()) / 2);
    const int left = lblTitleDesc->geometry().right() + 1 + gap;
    comboTitle->setGeometry(left, 1, std::max(0, picTitle->width() - left), height - 2);
}

void uBulletin::placeLengthLabel()
{
    const int width = picBulletinLength->width();
    lblBulletinLength->adjustSize();
    lblBulletinLengthDesc->adjustSize();
    const int top = ql::twipsToPixels(30, logicalDpiX());
    const int right = ql::twipsToPixels(120, logicalDpiX());
    lblBulletinLength->move(width - lblBulletinLength->width() - right, top);
    lblBulletinLengthDesc->move(lblBulletinLength->x() - lblBulletinLengthDesc->width() - 6, top);
}

void uBulletin::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutControl();
}

// --- Properties ---

void uBulletin::InitProperties()
{
    setShowHeader(true);
    setShowButtons(false);
}

void uBulletin::ReadProperties(const PropertyBag &bag)
{
    setEditorMode(bag.ReadProperty(kEditorMode, false).toBool());
    setShowHeader(bag.ReadProperty(kShowHeader, true).toBool());
    setShowButtons(bag.ReadProperty(kShowButtons, false).toBool());
}

void uBulletin::WriteProperties(PropertyBag &bag) const
{
    // All three always, each on its own: one that cannot be written does not
    // keep the others from the bag.
    const std::pair<const char *, bool> values[] = {
        {kEditorMode, m_editorMode}, {kShowHeader, m_showHeader}, {kShowButtons, m_showButtons}};
    for (const auto &[name, value] : values) {
        try {
            bag.WriteProperty(QString::fromLatin1(name), value);
        } catch (...) {
        }
    }
}

void uBulletin::setShowHeader(bool on)
{
    m_showHeader = on;
    toolTitle->setVisible(on);
    emit PropertyChanged(QString::fromLatin1(kShowHeader));
    LayoutControl();
}

void uBulletin::setShowButtons(bool on)
{
    toolButtons->setVisible(on);
    // With the buttons above it the title bar stands out as a bar of its own.
    toolTitle->setStyleSheet(on ? QStringLiteral("QToolBar { border: 1px solid palette(mid); }")
                                : QStringLiteral("QToolBar { border: none; }"));
    titleCaptionAction->setVisible(on);
    m_showButtons = on;
    emit PropertyChanged(QString::fromLatin1(kShowButtons));
    LayoutControl();
}

void uBulletin::setEditorMode(bool on)
{
    // The check boxes follow at the next UpdateBulletinType.
    m_editorMode = on;
    emit PropertyChanged(QString::fromLatin1(kEditorMode));
}

// --- The held bulletin ---

void uBulletin::holdBulletin(const std::shared_ptr<cNewsBulletin> &bulletin)
{
    QObject::disconnect(m_bulletinConnection);
    clsBulletin = bulletin ? bulletin : std::make_shared<cNewsBulletin>();
    m_bulletinConnection =
        connect(clsBulletin.get(), &cNewsBulletin::BulletinEdited, this, &uBulletin::clsBulletin_BulletinEdited);
}

std::shared_ptr<cNewsBulletin> uBulletin::Bulletin()
{
    if (!clsBulletin)
        holdBulletin(nullptr);
    return clsBulletin;
}

void uBulletin::setBulletin(const std::shared_ptr<cNewsBulletin> &bulletin)
{
    qlGeneral::TraceScope trace("uBulletin", "Bulletin");
    struct Loading {
        bool &flag;
        explicit Loading(bool &f)
            : flag(f)
        {
            flag = true;
        }
        ~Loading() { flag = false; }
    } loading(bLoadingBulletin);
    holdBulletin(bulletin);
    comboTitle->setEditText(clsBulletin->Title());
    UpdateBulletinType();
    UpdateDisplay();
    clsBulletin_BulletinEdited(clsBulletin->IsEdited());
}

void uBulletin::UpdateBulletinType()
{
    if (!clsBulletin)
        return;
    m_checkBoxes = clsBulletin->BulletinType() == btTemplate && m_editorMode;
    const QSignalBlocker block(lvwItems);
    for (int i = 0; i < lvwItems->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = lvwItems->topLevelItem(i);
        const std::shared_ptr<iNewsItem> item = clsBulletin->NewsItem(static_cast<int16_t>(i + 1));
        if (m_checkBoxes)
            row->setCheckState(0, item && item->Locked() ? Qt::Checked : Qt::Unchecked);
        else
            row->setData(0, Qt::CheckStateRole, QVariant());
    }
}

// --- Input ---

bool uBulletin::eventFilter(QObject *watched, QEvent *event)
{
    // The list's viewport is watched from before the title box is made.
    if (comboTitle && watched == comboTitle->lineEdit() && event->type() == QEvent::FocusIn) {
        comboTitle_GotFocus();
    } else if (watched == lvwItems && event->type() == QEvent::KeyPress) {
        // Shift+F10 and the Menu key open the row menu a right click opens,
        // under the current row.
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
            const QTreeWidgetItem *current = lvwItems->currentItem();
            const QRect row = current ? lvwItems->visualItemRect(current) : QRect();
            lvwItems_MouseUp(Qt::RightButton, row.isValid() ? row.bottomLeft() : QPoint());
            return true;
        }
    } else if (watched == lvwItems->viewport()) {
        if (lvwItems_DragEvent(event) || lvwItems_DragMouse(event))
            return true;
        if (event->type() == QEvent::MouseButtonPress) {
            m_mouseDown = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_mouseDown = false;
            const auto *mouse = static_cast<QMouseEvent *>(event);
            lvwItems_MouseUp(mouse->button(), mouse->position().toPoint());
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // The first click of the two has already chosen the row.
            guarded("lvwItems_DblClick", [this] { lvwItems_DblClick(); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- Errors of the control's own handlers ---

void uBulletin::guarded(const char *routine, const std::function<void()> &handler)
{
    const QString description = runHandler(handler);
    if (description.isEmpty())
        return;
    qlGeneral::ReportProblem(QStringLiteral("in uBulletin:%1").arg(QLatin1String(routine)), description, false);
}

} // namespace newscore
