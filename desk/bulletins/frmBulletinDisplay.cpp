// The on-air display's controls, its load, the instant-cart pane and closing.
// The other parts of the window are in the files named in the header.
#include "frmBulletinDisplay.h"

#include "BulletinDisplayLayout.h"
#include "PictureBox.h"
#include "cNewsBulletinDisplay.h"

#include "dispatch/DispatcherState.h"
#include "dispatch/ItemWindows.h"
#include "forms/WindowCatalogue.h"
#include "frmMain/AreaEvents.h"
#include "frmMain/frmMain.h"
#include "interfaces/IfrmInstantCarts.h"
#include "interfaces/WindowKinds.h"
#include "players/AudioPlayer_FN.h"
#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "spinner/ISpinner.h"

#include "trace/Trace.h"
#include "widgets/windows/WindowPlacement.h"

#include "audiostore/Players.h"
#include "directory/DirectoryUser.h"
#include "hoverbutton/uHoverButton.h"
#include "playout/uVelourPlayer4.h"
#include "recorder/uRecorder.h"
#include "setup/cSettings.h"

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

namespace desk {

namespace {

constexpr int kTraceLevel = 10;

// Design sizes, in twips.
constexpr int kDesignWidth = 12000;
constexpr int kDesignHeight = 9000;
constexpr int kColumnLeft = 60;
constexpr int kColumnWidth = 3555; // the item column; the clock is as wide
constexpr int kReaderLeft = 3795;
constexpr int kItemsLabelHeight = 285;
constexpr int kItemButtonHeight = 450;
constexpr int kItemButtonTop = 30;
constexpr int kClockButtonWidth = 1800;
constexpr int kTimeDisplayHeight = 285;
constexpr int kPaneButtonWidth = 255;
constexpr int kRecorderHeight = 1215;

const QString kPreference = QStringLiteral("BulletinDisplay.DisplayInstantcarts");

QImage blankPicture()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

QImage playPicture()
{
    QImage image = blankPicture();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(4, 2);
    triangle.lineTo(14, 8);
    triangle.lineTo(4, 14);
    triangle.closeSubpath();
    painter.fillPath(triangle, QColor(0, 176, 0));
    painter.setPen(QColor(0, 96, 0));
    painter.drawPath(triangle);
    return image;
}

QImage loudspeakerPicture()
{
    QImage image = blankPicture();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath speaker;
    speaker.moveTo(1, 6);
    speaker.lineTo(4, 6);
    speaker.lineTo(8, 2);
    speaker.lineTo(8, 14);
    speaker.lineTo(4, 10);
    speaker.lineTo(1, 10);
    speaker.closeSubpath();
    // A light rim keeps it visible on the current item's dark blue too.
    const QColor ink(64, 64, 64);
    painter.strokePath(speaker, QPen(QColor(235, 235, 235), 2));
    painter.fillPath(speaker, ink);
    for (const QColor &colour : {QColor(235, 235, 235), ink}) {
        painter.setPen(QPen(colour, colour == ink ? 1.2 : 2.6));
        painter.drawArc(QRectF(6, 4.5, 5, 7), -60 * 16, 120 * 16);
        painter.drawArc(QRectF(6, 2, 9, 12), -60 * 16, 120 * 16);
    }
    return image;
}

} // namespace

void frmBulletinDisplay::SpinnerRelease::operator()(WhirletLib::ISpinner *clock) const
{
    if (clock)
        clock->Release();
}

frmBulletinDisplay::frmBulletinDisplay(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , Form(static_cast<QWidget &>(*this))
{
    setObjectName(QStringLiteral("frmBulletinDisplay"));
    setWindowTitle(QStringLiteral("Bulletin Display"));
    setMinimumSize(ql::twips(this, displaylayout::kMinimumWidth), ql::twips(this, displaylayout::kMinimumHeight));
    resize(ql::twips(this, kDesignWidth), ql::twips(this, kDesignHeight));
    imgIcons.Add(QStringLiteral("blank"), blankPicture());
    imgIcons.Add(QStringLiteral("play"), playPicture());
    m_loudspeaker = QIcon(QPixmap::fromImage(loudspeakerPicture()));
    buildTop();
    buildItems();
    buildClock();
    buildReader();
    buildPane();
    // Element 0 of the players exists from the start and never plays.
    ctlVLPlayer = {new playout::uVelourPlayer4(this)};
    tmrClock = new QTimer(this);
    tmrClock->setObjectName(QStringLiteral("tmrClock"));
    tmrClock->setInterval(50);
    connect(tmrClock, &QTimer::timeout, this, &frmBulletinDisplay::tmrClock_Timer);
    tmrReader = new QTimer(this);
    tmrReader->setObjectName(QStringLiteral("tmrReader"));
    tmrReader->setInterval(200);
    tmrReader->setSingleShot(true);
    connect(tmrReader, &QTimer::timeout, this, &frmBulletinDisplay::tmrReader_Timer);
    connect(hovClock, &QAbstractButton::clicked, this, &frmBulletinDisplay::hovClock_Click);
    connect(hovReset, &QAbstractButton::clicked, this, &frmBulletinDisplay::hovReset_Click);
    connect(ctlRecorder, &controls::uRecorder::RecordClick, this, &frmBulletinDisplay::ctlRecorder_RecordClick);
    // The window sees its keys before its controls do.
    qApp->installEventFilter(this);
    Form_Load();
    tmrClock->start();
    tmrClock_Timer();
}

frmBulletinDisplay::~frmBulletinDisplay()
{
    qApp->removeEventFilter(this);
    // The reader's last signals, raised while it goes, must not reach here.
    if (mclsBulletinDisplay)
        mclsBulletinDisplay->disconnect(this);
    closePlayers();
    if (m_players)
        m_players->disconnect(this);
}

void frmBulletinDisplay::buildTop()
{
    hovReset = new controls::uHoverButton(QStringLiteral("Reset Bulletin"), this);
    hovReset->setObjectName(QStringLiteral("hovReset"));
    hovClock = new controls::uHoverButton(QStringLiteral("23:45:56"), this);
    hovClock->setObjectName(QStringLiteral("hovClock"));
    hovClock->setStyle(controls::uHoverButton::ButtonStyle::Check);
    hovClock->setToolTip(QStringLiteral("The time of day; press for the time since the press"));
    hovClock->setFocusPolicy(Qt::NoFocus);
    hovReset->setFocusPolicy(Qt::NoFocus);
    hovClock->resize(ql::twips(this, kClockButtonWidth), ql::twips(this, 540));
    QFont clockFont = hovClock->font();
    clockFont.setPointSize(14);
    clockFont.setBold(true);
    hovClock->setFont(clockFont);

    // A sunken panel with the bulletin's title, large enough to read across
    // the studio.
    pnlTitle = new QLabel(this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    pnlTitle->setTextFormat(Qt::PlainText);
    pnlTitle->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlTitle->setAlignment(Qt::AlignCenter);
    QFont titleFont = pnlTitle->font();
    titleFont.setPointSize(14);
    titleFont.setBold(true);
    pnlTitle->setFont(titleFont);
}

void frmBulletinDisplay::buildItems()
{
    lblItems = new QLabel(QStringLiteral("Bulletin Items"), this);
    lblItems->setObjectName(QStringLiteral("lblItems"));
    lblItems->resize(ql::twips(this, kColumnWidth), ql::twips(this, kItemsLabelHeight));
    QFont bold = lblItems->font();
    bold.setBold(true);
    lblItems->setFont(bold);

    picStoryList = new QWidget(this);
    picStoryList->setObjectName(QStringLiteral("picStoryList"));
    // The selection bar behind the current button, in the reader's highlight.
    lblSelected = new QLabel(picStoryList);
    lblSelected->setObjectName(QStringLiteral("lblSelected"));
    lblSelected->setAutoFillBackground(true);
    QPalette selected = lblSelected->palette();
    selected.setColor(QPalette::Window, QColor(198, 215, 246));
    lblSelected->setPalette(selected);
    lblSelected->setGeometry(0, 0, ql::twips(this, kColumnWidth), ql::twips(this, kItemButtonHeight + 60));
    lblSelected->hide();

    // The template: a loudspeaker, captions from the left.
    auto *model = new controls::uHoverButton(picStoryList);
    model->setObjectName(QStringLiteral("ctlBulletinItem"));
    model->setProperty("index", 0);
    model->setIcon(m_loudspeaker);
    model->setIconSize(QSize(16, 16));
    model->setCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    model->setGeometry(ql::twips(this, 30), ql::twips(this, kItemButtonTop), ql::twips(this, kColumnWidth - 60),
                       ql::twips(this, kItemButtonHeight));
    model->hide();
    ctlBulletinItem = {model};
}

void frmBulletinDisplay::buildClock()
{
    lblTimeDisplay = new QLabel(QStringLiteral("Time Display"), this);
    lblTimeDisplay->setObjectName(QStringLiteral("lblTimeDisplay"));
    lblTimeDisplay->resize(ql::twips(this, kColumnWidth), ql::twips(this, kTimeDisplayHeight));
    lblTimeDisplay->setFont(lblItems->font());
    picSpinner = new PictureBox(this, &m_clockImage);
    picSpinner->setObjectName(QStringLiteral("picSpinner"));
    picSpinner->setGeometry(ql::twips(this, kColumnLeft), 0, ql::twips(this, kColumnWidth), ql::twips(this, 3000));
    lblTimeDisplay->move(ql::twips(this, kColumnLeft), 0);
    new EventHook(picSpinner, {QEvent::Resize}, [this](QEvent *) { picSpinner_Resize(); });
}

void frmBulletinDisplay::buildReader()
{
    webReader = new QScrollArea(this);
    webReader->setObjectName(QStringLiteral("webReader"));
    webReader->setFrameShape(QFrame::StyledPanel);
    // The layout keeps the reader's left edge: right of the item column.
    webReader->move(ql::twips(this, kReaderLeft), 0);
    imgCheese = new QLabel(this);
    imgCheese->setObjectName(QStringLiteral("imgCheese"));
    // A small pointer at the reading line, left of the reader.
    QImage cheese(8, 13, QImage::Format_ARGB32);
    cheese.fill(Qt::transparent);
    {
        QPainter painter(&cheese);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath wedge;
        wedge.moveTo(0, 0);
        wedge.lineTo(8, 6.5);
        wedge.lineTo(0, 13);
        wedge.closeSubpath();
        painter.fillPath(wedge, QColor(255, 160, 0));
    }
    imgCheese->setPixmap(QPixmap::fromImage(cheese));
    imgCheese->resize(8, 13);
    ctlRecorder = new controls::uRecorder(this);
    ctlRecorder->setObjectName(QStringLiteral("ctlRecorder"));
    ctlRecorder->resize(width(), ql::twips(this, kRecorderHeight));
    ctlRecorder->hide();
}

void frmBulletinDisplay::buildPane()
{
    picInstantCarts = new QWidget(this);
    picInstantCarts->setObjectName(QStringLiteral("picInstantCarts"));
    cmdICs = new QPushButton(picInstantCarts);
    cmdICs->setObjectName(QStringLiteral("cmdICs"));
    cmdICs->setFocusPolicy(Qt::NoFocus);
    cmdICs->resize(ql::twips(this, kPaneButtonWidth), cmdICs->height());
    picInstantCarts->resize(ql::twips(this, displaylayout::kOpenPaneWidth), height());
    connect(cmdICs, &QPushButton::clicked, this, &frmBulletinDisplay::cmdICs_Click);
}

void frmBulletinDisplay::Form_Load()
{
    qlGeneral::WriteTrace(QStringLiteral("Start frmBulletinDisplay:Form_Load"), kTraceLevel, qlGeneral::tiIndent);
    attachRecorder();
    qlGeneral::WriteTrace(QStringLiteral("Load InstantCarts"), kTraceLevel);
    loadInstantCarts();
    const auto user = loggedOnUser();
    if (!user)
        DisplayICs(true);
    else
        DisplayICs(user->Preferences().GetPreference(kPreference, true).toBool());
    qlGeneral::WriteTrace(QStringLiteral("Create NewsBulletinDisplay"), kTraceLevel);
    mclsBulletinDisplay = std::make_unique<cNewsBulletinDisplay>();
    mclsBulletinDisplay->setAudioStore(programObjects().DuzoRazAudio);
    connect(mclsBulletinDisplay.get(), &cNewsBulletinDisplay::StoryActive, this,
            &frmBulletinDisplay::mclsBulletinDisplay_StoryActive);
    connect(mclsBulletinDisplay.get(), &cNewsBulletinDisplay::NavigationRequested, this, [this](const QString &url) {
        bool cancel = false;
        webReader_BeforeNavigate2(url, cancel);
    });
    m_nextPlayer = 1;
    // Like every item window, the display has its button on the main
    // window's open-items bar while it is loaded.
    if (frmMain *main = MainWindow()) {
        main->WindowOpened(windowTitle(), this);
        m_onOpenItemsBar = true;
    }
    qlGeneral::WriteTrace(QStringLiteral("Set Spinner Square"), kTraceLevel);
    picSpinner->resize(picSpinner->width(), picSpinner->width());
    const auto &settings = newsProgram().ProgramSettings;
    const int zoom = settings ? settings->BulletinReaderZoom : 100;
    imgCheese->move(imgCheese->x(), ql::twips(this, displaylayout::CheeseTop(zoom)));
    qlGeneral::WriteTrace(QStringLiteral("Finish frmBulletinDisplay:Form_Load"), kTraceLevel, qlGeneral::tiOutdent);
}

void frmBulletinDisplay::DisplayICs(bool Show)
{
    qlGeneral::WriteTrace(QStringLiteral("Start frmBulletinDisplay:DisplayICs ") +
                              (Show ? QStringLiteral("True") : QStringLiteral("False")),
                          kTraceLevel, qlGeneral::tiIndent);
    m_instantCarts = Show;
    if (Show) {
        picInstantCarts->resize(ql::twips(this, displaylayout::kOpenPaneWidth), picInstantCarts->height());
        cmdICs->setText(QStringLiteral(">\n>\n>"));
        cmdICs->setToolTip(QStringLiteral("Hide the Instant Carts"));
        if (m_instantCartsWindow)
            m_instantCartsWindow->show();
    } else {
        if (m_instantCartsWindow)
            m_instantCartsWindow->hide();
        picInstantCarts->resize(cmdICs->width(), picInstantCarts->height());
        cmdICs->setText(QStringLiteral("<\n<\n<"));
        cmdICs->setToolTip(QStringLiteral("Show the Instant Carts"));
    }
    qlGeneral::WriteTrace(QStringLiteral("Calling Form Resize"), kTraceLevel);
    Form_Resize();
    if (const auto user = loggedOnUser()) {
        qlGeneral::WriteTrace(QStringLiteral("Updating Preference"), kTraceLevel);
        user->Preferences().SetPreference(kPreference, Show, true);
    }
    qlGeneral::WriteTrace(QStringLiteral("Finish frmBulletinDisplay:DisplayICs"), kTraceLevel, qlGeneral::tiOutdent);
}

void frmBulletinDisplay::cmdICs_Click()
{
    DisplayICs(!m_instantCarts);
}

void frmBulletinDisplay::attachRecorder()
{
    m_players = AudioPlayer_FN::Players();
    mclsRecorder = m_players ? m_players->Recorder() : nullptr;
    ctlRecorder->setRecorder(mclsRecorder);
    if (m_players)
        connect(m_players.get(), &audiostore::Players::RecorderEvent, this,
                &frmBulletinDisplay::mclsRecorder_RecorderEvent);
}

void frmBulletinDisplay::loadInstantCarts()
{
    // The instant-cart window of this build, when it has one, restores the
    // user's current set and lives in the pane until the display closes.
    if (!windowCatalogue().Has(QString::fromLatin1(WindowKinds::frmInstantCarts)))
        return;
    Form *carts = windowCatalogue().Create(QString::fromLatin1(WindowKinds::frmInstantCarts), ql::mainForm());
    if (!carts)
        return;
    if (auto *actions = dynamic_cast<IfrmInstantCarts *>(carts)) {
        actions->setSkinnyMode(true);
        actions->ProcessAction(0, -1, false);
    }
    QWidget *window = &carts->window();
    m_instantCartsWindow = window;
    m_savedParent = window->parentWidget();
    window->setParent(picInstantCarts, Qt::Widget);
}

void frmBulletinDisplay::releaseInstantCarts()
{
    QWidget *window = m_instantCartsWindow;
    m_instantCartsWindow = nullptr;
    if (!window)
        return;
    if (m_savedParent) {
        window->setParent(m_savedParent, window->windowFlags());
        m_savedParent = nullptr;
    } else {
        window->setParent(nullptr, Qt::Window);
    }
    if (auto *form = dynamic_cast<Form *>(window))
        form->Unload(vbFormCode);
}

void frmBulletinDisplay::closePlayers()
{
    // From the highest down; element 0 stays with the window.
    for (int p = int(ctlVLPlayer.size()) - 1; p >= 1; --p) {
        playout::uVelourPlayer4 *player = ctlVLPlayer.takeLast();
        player->disconnect(this);
        if (player->State() != playout::uVelourPlayer4::vsClosed)
            player->CloseFile();
        delete player;
    }
}

void frmBulletinDisplay::Form_Unload(bool &)
{
    tmrClock->stop();
    tmrReader->stop();
    closePlayers();
    if (mclsBulletinDisplay)
        mclsBulletinDisplay->disconnect(this);
    mclsBulletinDisplay.reset();
    if (auto *page = webReader->takeWidget())
        page->deleteLater();
    m_clock.reset();
    m_bulletin.reset();
    // What opening the display took from the main window comes back.
    if (frmMain *main = MainWindow()) {
        if (main->picAudioBar)
            main->picAudioBar->show();
        if (main->mbSuperMaximised) {
            ItemWindows::SetNormal(*this);
            main->SetSuperMaxmised(false, 1);
        }
    }
    releaseInstantCarts();
    if (m_onOpenItemsBar) {
        m_onOpenItemsBar = false;
        if (frmMain *main = MainWindow())
            main->WindowClosed(this);
    }
    // A recording that runs goes on: only the display lets go of it.
    ctlRecorder->setRecorder(nullptr);
    if (m_players)
        m_players->disconnect(this);
    mclsRecorder = nullptr;
    m_players.reset();
    // In the main window's client area the sub-window holds this window and
    // goes with it.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->deleteLater();
}

bool frmBulletinDisplay::deleteOnUnload() const
{
    return !qobject_cast<QMdiSubWindow *>(parentWidget());
}

} // namespace desk
