// The hardware manager's window: loading, the status list, the polling cycle
// with its flash phase and the output and input rules, ticking rows, the
// notification-area icon, closing, keys, resizing and unloading.
#include "frmHardwareManager3.h"

#include "errors/ErrorReporting.h"
#include "text/Parameters.h"
#include "trace/Trace.h"
#include "vb/Twips.h"
#include "vb/VbMath.h"

#include "hardware/DigitalIoBackend.h"
#include "hardware/JoystickDevice.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSerialPort>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace desk {

using namespace Hardware3_FN;

namespace {

enum Column { colReference, colStatus, colDescription, colAssigned };
constexpr int kReferenceTwips = 720;
constexpr int kStatusTwips = 795;
constexpr int kAssignedTwips = 900;
// The list's frame and scroll bar.
constexpr int kListMarginTwips = 90 + 225;
constexpr int kRowKeyRole = Qt::UserRole;
constexpr int kRowTickRole = Qt::UserRole + 1;
const QString kCaption = QStringLiteral("Quenlow Hardware Manager v3");
const QString kTrayTip = QStringLiteral("Quenlow Hardware Manager");
// A green that reads on the list's white.
const QColor kOutputGreen(0, 128, 0);

QPointer<frmHardwareManager3> &instance()
{
    static QPointer<frmHardwareManager3> window;
    return window;
}

std::function<QTime()> &timeOfDay()
{
    static std::function<QTime()> source;
    return source;
}

std::optional<QString> &commandLineOverride()
{
    static std::optional<QString> text;
    return text;
}

int px(int twips)
{
    return ql::twipsToPixels(twips);
}

} // namespace

frmHardwareManager3 &frmHardwareManager3::Instance()
{
    if (!instance()) {
        instance() = new frmHardwareManager3;
        instance()->Form_Load();
    }
    return *instance();
}

frmHardwareManager3 *frmHardwareManager3::Existing()
{
    return instance();
}

void frmHardwareManager3::UnloadInstance()
{
    if (!instance())
        return;
    frmHardwareManager3 *window = instance();
    window->Form_Unload();
    instance() = nullptr;
    delete window;
}

void frmHardwareManager3::setTimeOfDaySource(std::function<QTime()> source)
{
    timeOfDay() = std::move(source);
}

void frmHardwareManager3::setCommandLine(std::optional<QString> commandLine)
{
    commandLineOverride() = std::move(commandLine);
}

bool frmHardwareManager3::FlashPhaseAt(const QTime &time)
{
    const double seconds = time.msecsSinceStartOfDay() / 1000.0;
    const double h = std::fmod(std::round(seconds * 100.0), 100.0);
    return h <= 12.5 || (h >= 25 && h <= 37.5) || (h >= 50 && h <= 62.5) || (h >= 75 && h <= 87.5);
}

frmHardwareManager3::frmHardwareManager3() : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmHardwareManager3"));
    setWindowTitle(kCaption);
    setWindowIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    resize(px(7200), px(4800));

    lvwHardware = new QTreeWidget(this);
    lvwHardware->setObjectName(QStringLiteral("lvwHardware"));
    lvwHardware->setRootIsDecorated(false);
    lvwHardware->setUniformRowHeights(true);
    lvwHardware->header()->setStretchLastSection(false);
    lvwHardware->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(lvwHardware, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem *row, int column) {
                if (column == colReference)
                    lvwHardware_ItemCheck(row);
            });

    lblInput = new QLabel(QStringLiteral("Red=Input"), this);
    lblInput->setObjectName(QStringLiteral("lblInput"));
    lblInput->setStyleSheet(QStringLiteral("color: #ff0000;"));
    lblOutput = new QLabel(QStringLiteral("Green=Output"), this);
    lblOutput->setObjectName(QStringLiteral("lblOutput"));
    lblOutput->setStyleSheet(QStringLiteral("color: %1;").arg(kOutputGreen.name()));

    hwTimer = new QTimer(this);
    hwTimer->setInterval(100);
    connect(hwTimer, &QTimer::timeout, this, [this] { UpdateHardware(3); });

    mPopupSys = new QMenu(QStringLiteral("&SysTray"), this);
    mPopRestore = mPopupSys->addAction(QStringLiteral("&Restore"));
    connect(mPopRestore, &QAction::triggered, this, &frmHardwareManager3::RestoreWindow);
}

frmHardwareManager3::~frmHardwareManager3() = default;

void frmHardwareManager3::Form_Load()
{
    const QString commandLine = commandLineOverride()
                                    ? *commandLineOverride()
                                    : QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
    const QString analogue = qlGeneral::ExtractParameterEx(commandLine, QStringLiteral("/AnalogueHardware"),
                                                           QStringLiteral("="), false, QStringLiteral(" "), true);
    mbAnalogueHardware = ql::vbVal(analogue) != 0;

    for (size_t index = 0; index < ctlDAQInput.size(); ++index) {
        ctlDAQInput[index] = hardware::MakeDigitalIo();
        ctlDAQOutput[index] = hardware::MakeDigitalIo();
    }
    show();
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        trayIcon = new QSystemTrayIcon(windowIcon(), this);
        trayIcon->setToolTip(kTrayTip);
        trayIcon->setContextMenu(mPopupSys);
        connect(trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (!mbViewEnabled)
                return;
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                RestoreWindow();
        });
        trayIcon->show();
    }
    minimise();
    addColumns();
    mbViewEnabled = true;
}

void frmHardwareManager3::addColumns()
{
    lvwHardware->clear();
    lvwHardware->setColumnCount(4);
    lvwHardware->setHeaderLabels(
        {QStringLiteral("Ref"), QStringLiteral("Status"), QStringLiteral("Description"), QStringLiteral("Assigned")});
    lvwHardware->setColumnWidth(colReference, px(kReferenceTwips));
    lvwHardware->setColumnWidth(colStatus, px(kStatusTwips));
    lvwHardware->setColumnWidth(colAssigned, px(kAssignedTwips));
    layoutControls();
}

void frmHardwareManager3::fitColumns()
{
    // The fixed widths, widened where a check box and its text need more.
    const std::pair<int, int> fixed[] = {{colReference, kReferenceTwips}, {colStatus, kStatusTwips}};
    for (const auto &[column, twips] : fixed) {
        lvwHardware->resizeColumnToContents(column);
        lvwHardware->setColumnWidth(column, std::max(px(twips), lvwHardware->columnWidth(column)));
    }
    layoutControls();
}

void frmHardwareManager3::RestoreWindow()
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void frmHardwareManager3::minimise()
{
    setWindowState(windowState() | Qt::WindowMinimized);
    // Without a notification area the task bar is the only way back.
    if (trayIcon)
        hide();
}

bool frmHardwareManager3::minimised() const
{
    return windowState() & Qt::WindowMinimized;
}

QTreeWidgetItem *frmHardwareManager3::addCardRow(int16_t card)
{
    auto *row = new QTreeWidgetItem(lvwHardware);
    row->setText(colReference, QStringLiteral("---"));
    row->setData(colReference, kRowKeyRole, QStringLiteral("c%1").arg(card));
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(colReference, Qt::Unchecked);
    row->setData(colReference, kRowTickRole, false);
    row->setText(colStatus, QStringLiteral("(Card %1)").arg(card));
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    for (int column = 0; column < 4; ++column)
        row->setForeground(column, grey);
    return row;
}

void frmHardwareManager3::addLineRows(int16_t card)
{
    const HardwareCard &slot = HardwareCards()[size_t(card - 1)];
    for (int n = 1; n <= slot.NumberLines && n <= kLinesPerCard; ++n) {
        const HardwareLine &line = slot.Lines[size_t(n - 1)];
        const int global = (card - 1) * kLinesPerCard + n;
        auto *row = new QTreeWidgetItem(lvwHardware);
        row->setText(colReference, QString::number(global));
        row->setData(colReference, kRowKeyRole, QStringLiteral("l%1").arg(global));
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(colReference, Qt::Unchecked);
        row->setData(colReference, kRowTickRole, false);
        row->setText(colDescription, line.Description);
        row->setText(colAssigned, line.ItemKey != 0 ? QStringLiteral("Yes") : QStringLiteral("No"));
        QColor colour;
        if (line.LineType == hltInput)
            colour = QColor(255, 0, 0);
        else if (line.LineType == hltOutput)
            colour = kOutputGreen;
        if (colour.isValid())
            for (int column = 0; column < 4; ++column)
                row->setForeground(column, colour);
    }
}

void frmHardwareManager3::LoadSettings(bool EnableChecking)
{
    qlGeneral::WriteTrace(QStringLiteral("Start frmHardwareManager3:LoadSettings"), qlGeneral::kTraceEntryLevel,
                          qlGeneral::tiIndent);
    mbCheckingEnabled = false;
    mbLoadingRows = true;
    lvwHardware->clear();
    m_failing.clear();
    bool anyUp = false;
    for (int16_t card = 1; card <= kCards; ++card) {
        HardwareCard &slot = HardwareCards()[size_t(card - 1)];
        for (int n = 1; n <= slot.NumberLines && n <= kLinesPerCard; ++n) {
            slot.Lines[size_t(n - 1)].State = false;
            slot.Lines[size_t(n - 1)].PreviousState = false;
        }
        miLastOutput[size_t(card)].fill(-1);
        closeCard(card);
        QTreeWidgetItem *cardRow = addCardRow(card);
        if (slot.CardType == hctNotInUse)
            cardRow->setText(colDescription, QStringLiteral("(Not in use)"));
        else if (openCard(card, cardRow))
            anyUp = true;
        cardRow->setText(colAssigned, QStringLiteral("---"));
        miFirstRow[size_t(card)] = lvwHardware->topLevelItemCount();
        if (slot.CardType != hctNotInUse)
            addLineRows(card);
    }
    mbLoadingRows = false;
    fitColumns();
    mbCheckingEnabled = EnableChecking;
    if (anyUp) {
        qlGeneral::WriteTrace(QStringLiteral("Enabling Timer"), qlGeneral::kTraceEntryLevel);
        hwTimer->start();
    }
    qlGeneral::WriteTrace(QStringLiteral("Finish frmHardwareManager3:LoadSettings"), qlGeneral::kTraceEntryLevel,
                          qlGeneral::tiOutdent);
}

bool frmHardwareManager3::openCard(int16_t card, QTreeWidgetItem *cardRow)
{
    const HardwareCard &slot = HardwareCards()[size_t(card - 1)];
    switch (slot.CardType) {
    case hctSerialIO:
        cardRow->setText(colDescription, QStringLiteral("(Serial interface card: Port %1)").arg(slot.DeviceNumber));
        return openSerialCard(card);
    case hctAdvantechDriver:
        cardRow->setText(colDescription, QStringLiteral("(Advantech Card)"));
        return openDriverCard(card);
    case hctJoystick:
        cardRow->setText(colDescription, QStringLiteral("(Joystick/Gameport)"));
        return openJoystick(card);
    case hctDAQNavi:
        cardRow->setText(colDescription, QStringLiteral("(Advantech Card-DAQNavi)"));
        return openDaqCard(card);
    default:
        cardRow->setText(colDescription, QStringLiteral("(Unknown Card)"));
        return false;
    }
}

void frmHardwareManager3::closeCard(int16_t card)
{
    closeSerialCard(card);
    closeDriverCard(card);
    closeDaqCard(card);
    m_joysticks[size_t(card)].reset();
}

void frmHardwareManager3::UpdateHardware(int32_t DoHardware)
{
    if (!mbCheckingEnabled)
        return;
    mbFlashPhase = FlashPhaseAt(timeOfDay() ? timeOfDay()() : QTime::currentTime());
    for (int16_t card = 1; card <= kCards; ++card) {
        switch (HardwareCards()[size_t(card - 1)].CardType) {
        case hctSerialIO:
            pollSerialCard(card, DoHardware);
            break;
        case hctAdvantechDriver:
            pollDriverCard(card, DoHardware);
            break;
        case hctJoystick:
            pollJoystick(card, DoHardware);
            break;
        case hctDAQNavi:
            pollDaqCard(card);
            break;
        default:
            break;
        }
    }
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        UpdateDisplay();
}

bool frmHardwareManager3::outputLevel(int16_t card, int16_t line)
{
    HardwareLine &slot = HardwareCards()[size_t(card - 1)].Lines[size_t(line - 1)];
    bool on = false;
    if (!slot.State)
        on = false;
    else if (slot.Flash)
        on = mbFlashPhase;
    else if (!slot.PulseEnd)
        on = true;
    else if (HardwareNow() >= *slot.PulseEnd) {
        SetHardware(int16_t((card - 1) * kLinesPerCard + line), hlsOff);
        on = false;
    } else
        on = true;
    return on != slot.ActiveLow;
}

void frmHardwareManager3::takeInput(int16_t card, int16_t line, bool level)
{
    HardwareLine &slot = HardwareCards()[size_t(card - 1)].Lines[size_t(line - 1)];
    slot.State = level != slot.ActiveLow;
    if (slot.State == slot.PreviousState)
        return;
    slot.PreviousState = slot.State;
    if (IHardware3Callback *callback = HardwareCallback())
        callback->ProcessHardware(card, line);
}

void frmHardwareManager3::UpdateDisplay()
{
    if (!isVisible() || minimised())
        return;
    mbLoadingRows = true;
    for (int16_t card = 1; card <= kCards; ++card) {
        const HardwareCard &slot = HardwareCards()[size_t(card - 1)];
        if (slot.CardType == hctNotInUse)
            continue;
        for (int n = 1; n <= slot.NumberLines && n <= kLinesPerCard; ++n) {
            QTreeWidgetItem *row = lvwHardware->topLevelItem(miFirstRow[size_t(card)] + n - 1);
            if (!row)
                continue;
            const HardwareLine &line = slot.Lines[size_t(n - 1)];
            QString status;
            if (line.State)
                status = line.Flash ? QStringLiteral("Flash")
                                    : (line.PulseEnd ? QStringLiteral("Pulse") : QStringLiteral("On"));
            const Qt::CheckState tick = line.State ? Qt::Checked : Qt::Unchecked;
            if (row->checkState(colReference) != tick) {
                row->setData(colReference, kRowTickRole, line.State);
                row->setCheckState(colReference, tick);
            }
            if (row->text(colStatus) != status)
                row->setText(colStatus, status);
        }
    }
    mbLoadingRows = false;
}

void frmHardwareManager3::lvwHardware_ItemCheck(QTreeWidgetItem *row)
{
    const bool ticked = row->checkState(colReference) == Qt::Checked;
    if (mbLoadingRows || row->data(colReference, kRowTickRole).toBool() == ticked)
        return;
    const QString key = row->data(colReference, kRowKeyRole).toString();
    // Changing the row from here raises the change again.
    mbLoadingRows = true;
    if (key.startsWith(QLatin1Char('c'))) {
        // A card is not a line: its tick goes again.
        row->setCheckState(colReference, Qt::Unchecked);
        mbLoadingRows = false;
        return;
    }
    row->setData(colReference, kRowTickRole, ticked);
    mbLoadingRows = false;
    SetHardware(int16_t(ql::vbVal(key.mid(1))), ticked ? hlsOn : hlsOff);
}

void frmHardwareManager3::Form_KeyPress(int KeyAscii)
{
    if (KeyAscii == 27)
        minimise();
}

void frmHardwareManager3::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        Form_KeyPress(27);
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmHardwareManager3::closeEvent(QCloseEvent *event)
{
    // The person's close only puts the manager away; the program unloads it.
    event->ignore();
    minimise();
}

void frmHardwareManager3::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (minimised()) {
        if (trayIcon)
            hide();
    } else if (mlPreviousWindowState & Qt::WindowMinimized) {
        UpdateDisplay();
    }
    mlPreviousWindowState = windowState();
}

void frmHardwareManager3::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void frmHardwareManager3::layoutControls()
{
    const int margin = px(120);
    const int labelHeight = lblInput->sizeHint().height();
    const int labelTop = height() - px(60) - labelHeight;
    lblInput->setGeometry(margin, labelTop, lblInput->sizeHint().width(), labelHeight);
    lblOutput->setGeometry(margin + lblInput->sizeHint().width() + px(240), labelTop,
                           lblOutput->sizeHint().width(), labelHeight);
    lvwHardware->setGeometry(margin, margin, std::max(0, width() - 2 * margin),
                             std::max(0, labelTop - px(60) - margin));
    const int fixed = px(kListMarginTwips) + lvwHardware->columnWidth(colReference) +
                      lvwHardware->columnWidth(colStatus) + lvwHardware->columnWidth(colAssigned);
    lvwHardware->setColumnWidth(colDescription, std::max(px(600), lvwHardware->width() - fixed));
}

void frmHardwareManager3::Form_Unload()
{
    hwTimer->stop();
    QCoreApplication::processEvents();
    for (int16_t card = 1; card <= kCards; ++card)
        closeCard(card);
    if (ctlDAQInput[0])
        ctlDAQInput[0]->Release();
    if (ctlDAQOutput[0])
        ctlDAQOutput[0]->Release();
    if (trayIcon)
        trayIcon->hide();
    delete trayIcon;
    trayIcon = nullptr;
}

bool StartStudioHardware()
{
    if (!LoadHardwareConfiguration())
        return false;
    frmHardwareManager3::Instance().LoadSettings(true);
    return true;
}

} // namespace desk
