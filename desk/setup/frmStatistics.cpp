/*
 * Gathers statistics about the system into a two-column list and prints that list. The constructor
 * builds the controls and ends with Form_Load; after that the Gather button drives everything.
 * Gathering runs on the window's own thread, so the code repaints by hand, and the disabled Gather
 * button doubles as the flag that a gathering is under way. Gathering() reads that flag to refuse
 * a second run and to keep the window from closing. Printing becomes possible once a gathering has
 * ended.
 */
#include "frmStatistics.h"

#include "frmStatisticsTexts.h"

#include "frmMain/HTMLPrinter.h"
#include "reports/QtPrintSurface.h"
#include "reports/cPrinting.h"

#include "errors/ErrorReporting.h"
#include "services/Interaction.h"
#include "widgets/windows/WindowPlacement.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <exception>
#include <memory>

namespace setup {

namespace {

// Sizes are in twips, 1440 to the inch. The list fixes the client area: 120 + 9375 + 120 gives the
// width of 9615, and 480 + 7515 + 120 the height of 8115. A change to the list's place or size
// must be carried over here.
constexpr int kClientWidth = 9615;
constexpr int kClientHeight = 8115;
constexpr int kListTop = 480;

} // namespace

frmStatistics::frmStatistics(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Form(static_cast<QWidget &>(*this))
{
    setObjectName(QStringLiteral("frmStatistics"));
    setWindowTitle(QStringLiteral("System Statistics"));
    // Qt does not delete the window when it is closed, so its lifetime stays with whoever holds
    // it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);
    setFixedSize(ql::twips(this, kClientWidth), ql::twips(this, kClientHeight));

    lblDesc = new QLabel(QStringLiteral("This process examines the entire System so it may take some time:"), this);
    lblDesc->setObjectName(QStringLiteral("lblDesc"));
    lblDesc->adjustSize();
    lblDesc->move(ql::twips(this, 120), ql::twips(this, 120 + 45));

    cmdGather = new QPushButton(QStringLiteral("Gather Statistics"), this);
    cmdGather->setObjectName(QStringLiteral("cmdGather"));
    ql::placeInTwips(cmdGather, 7080, 120, 2055, 315);

    cmdPrint = new QToolButton(this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setToolTip(QStringLiteral("Print the Statistics"));
    cmdPrint->setIcon(
        QIcon::fromTheme(QStringLiteral("document-print"), style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
    cmdPrint->setIconSize(QSize(16, 16));
    cmdPrint->setEnabled(false);
    // 9135 is exactly where the Gather button ends (7080 + 2055), so the two buttons touch.
    ql::placeInTwips(cmdPrint, 9180 - 45, 120, 315, 315);

    lvwItems = new QTreeWidget(this);
    lvwItems->setObjectName(QStringLiteral("lvwItems"));
    lvwItems->setRootIsDecorated(false);
    lvwItems->setUniformRowHeights(true);
    // Rows must stay in the order they were added, or headings would part from the lines below
    // them.
    lvwItems->setSortingEnabled(false);
    lvwItems->setAllColumnsShowFocus(true);
    ql::placeInTwips(lvwItems, 120, kListTop, 9375, 7515);

    picActivity = new QWidget(this);
    picActivity->setObjectName(QStringLiteral("picActivity"));
    // Lies over the foot of the list and ends level with it: 7740 + 255 and 480 + 7515 are both
    // 7995. cmdGather_Click shortens the list while the strip is showing.
    ql::placeInTwips(picActivity, 120, 7740, 9375, 255);
    picActivity->setAutoFillBackground(true);
    picActivity->hide();
    prgProgress = new QProgressBar(picActivity);
    prgProgress->setObjectName(QStringLiteral("prgProgress"));
    prgProgress->setRange(0, 100);
    prgProgress->setTextVisible(false);
    ql::placeInTwips(prgProgress, 0, 0, 855, 195);

    tmrActivity = new QTimer(this);
    tmrActivity->setObjectName(QStringLiteral("tmrActivity"));
    tmrActivity->setInterval(100);

    // Never shown: AutoSizeColumns uses it to measure text.
    lblAutoSize = new QLabel(QStringLiteral("#"), this);
    lblAutoSize->setObjectName(QStringLiteral("lblAutoSize"));
    lblAutoSize->hide();

    connect(cmdGather, &QPushButton::clicked, this, &frmStatistics::cmdGather_Click);
    connect(cmdPrint, &QToolButton::clicked, this, &frmStatistics::cmdPrint_Click);
    connect(tmrActivity, &QTimer::timeout, this, &frmStatistics::tmrActivity_Timer);

    Form_Load();
}

void frmStatistics::Form_Load()
{
    // The bar stays full because it shows no percentage; tmrActivity_Timer slides it from side to
    // side as a sign of life.
    prgProgress->setValue(prgProgress->maximum());
    lvwItems->clear();
    lvwItems->setColumnCount(2);
    lvwItems->setHeaderLabels({QStringLiteral("Item"), QStringLiteral("Statistic")});
    lvwItems->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lvwItems->setColumnWidth(0, ql::twips(this, 2000));
    // The columns take 9060 of the list's 9375 twips to begin with. AutoSizeColumns replaces both
    // widths at the end of a gathering.
    lvwItems->setColumnWidth(1, ql::twips(this, 9375 - 225 - 90 - 2000));
}

bool frmStatistics::Gathering() const
{
    return !cmdGather->isEnabled();
}

void frmStatistics::cmdGather_Click()
{
    if (Gathering())
        return;
    // From here until the button is enabled again, Gathering() is true and the window refuses to
    // close.
    cmdGather->setEnabled(false);
    cmdGather->setText(QStringLiteral("Gathering.."));

    const int left = ql::twips(this, 120);
    const int listTop = ql::twips(this, kListTop);
    // Shortens the list from 7515 to 7260 twips (7740 - 480), so the strip hides no rows.
    lvwItems->resize(lvwItems->width(), picActivity->y() - listTop);
    prgProgress->move(0, prgProgress->y());
    picActivity->show();
    picActivity->raise();
    m_activityLeftwards = false;
    tmrActivity->start();
    {
        services::BusyPointer busy;
        repaint();
        lvwItems->clear();
        lvwItems->repaint();
        // No exception may get past this point: the lines below put the window back, and without
        // them the Gather button would stay disabled and the window could not be closed. Rows
        // added before a failure stay in the list.
        try {
            gather();
        } catch (const std::exception &failure) {
            qlGeneral::ReportProblem(QStringLiteral("gathering the statistics"), QString::fromUtf8(failure.what()),
                                     false);
        } catch (...) {
            qlGeneral::ReportProblem(QStringLiteral("gathering the statistics"), QStringLiteral("an unknown failure"),
                                     false);
        }
    }
    tmrActivity->stop();
    picActivity->hide();
    prgProgress->move(0, prgProgress->y());
    m_activityLeftwards = false;
    // The hidden strip still has its place, so the full height comes from it: 7740 + 255 - 480 =
    // 7515 twips.
    lvwItems->setGeometry(left, listTop, lvwItems->width(), picActivity->y() + picActivity->height() - listTop);

    cmdGather->setText(QStringLiteral("Refresh"));
    cmdGather->setEnabled(true);
    cmdPrint->setEnabled(true);
}

// The order of the calls is the order of the sections in the list. The columns are sized last
// because that measures the finished rows, whichever way the question is answered.
void frmStatistics::gather()
{
    AddGeneralInformation();
    AddDirectoryStatistics();
    AddNewsDatabaseStatistics();
    if (services::msgBox(QStringLiteral("Do you want to include DarirArer statistics?"),
                         services::vbQuestion | services::vbYesNo) == services::vbYes) {
        repaint();
        AddDarirArerStatistics();
    }
    AutoSizeColumns();
}

// Moves the bar two pixels per tick and turns it round at either edge of the strip. Ticks arrive
// only when events are processed, so the bar stands still during a step that processes none.
void frmStatistics::tmrActivity_Timer()
{
    const int step = 2;
    if (!m_activityLeftwards) {
        prgProgress->move(prgProgress->x() + step, prgProgress->y());
        if (prgProgress->x() + prgProgress->width() >= picActivity->contentsRect().width())
            m_activityLeftwards = true;
    } else {
        prgProgress->move(prgProgress->x() - step, prgProgress->y());
        if (prgProgress->x() <= 0)
            m_activityLeftwards = false;
    }
    prgProgress->repaint();
    picActivity->repaint();
}

// The list owns the row, so the pointer is good only until the next clear(). Bold marks a heading,
// and AutoSizeColumns looks for that same bold font in column 0.
QTreeWidgetItem *frmStatistics::addRow(const QString &item, const QString &statistic, bool bold)
{
    auto *row = new QTreeWidgetItem(lvwItems, {item, statistic});
    if (bold) {
        QFont font = lvwItems->font();
        font.setBold(true);
        row->setFont(0, font);
        row->setFont(1, font);
    }
    return row;
}

void frmStatistics::repaintList()
{
    lvwItems->repaint();
}

void frmStatistics::AutoSizeColumns()
{
    QString longest;
    for (int r = 0; r < lvwItems->topLevelItemCount(); ++r) {
        const QString text = lvwItems->topLevelItem(r)->text(0);
        // Picks by number of characters, not by drawn width, so only one plain text has to be
        // measured.
        if (text.size() > longest.size())
            longest = text;
    }
    lblAutoSize->setFont(lvwItems->font());
    lblAutoSize->setText(longest);
    lblAutoSize->adjustSize();
    // Headings are bold, so the widest of them is measured too: a heading
    // is never cut.
    int widest = lblAutoSize->width();
    for (int r = 0; r < lvwItems->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *row = lvwItems->topLevelItem(r);
        if (row->font(0).bold())
            widest = std::max(widest, QFontMetrics(row->font(0)).horizontalAdvance(row->text(0)));
    }
    const int first = widest + ql::twips(this, 255);
    lvwItems->setColumnWidth(0, first);
    // The second column takes what is left. In twips, a widest text of 2250 gives a first column
    // of 2505 and a second of 9375 - 2505 - 320 = 6550.
    lvwItems->setColumnWidth(1, lvwItems->width() - first - ql::twips(this, 320));
}

void frmStatistics::cmdPrint_Click()
{
    services::BusyPointer busy;
    // The window may be closed while the events run.
    const QPointer<frmStatistics> alive(this);
    QApplication::processEvents();
    if (!alive)
        return;
    QPrinter printer(QPrinter::HighResolution);
    desk::printerSeams().preparePrinter(printer);
    // Declared after the printer it is made from, so it is destroyed before it. It may be null,
    // and the printer's own name then serves for the message.
    const std::unique_ptr<desk::PrintSurface> surface = desk::printSurfaceMaker()(printer);
    const QString device = surface ? surface->DeviceName() : printer.printerName();
    if (!surface) {
        services::msgBox(QStringLiteral("There was a problem printing your Statistics on ") + device,
                         services::vbInformation);
        return;
    }
    desk::cPrinting mclsPrinting(*surface);
    if (mclsPrinting.PrintListView(lvwItems, QStringLiteral("System Statistics"), false))
        services::msgBox(QStringLiteral("Your Statistics have been printed on ") + device, services::vbInformation);
    else
        services::msgBox(QStringLiteral("There was a problem printing your Statistics on ") + device +
                             mclsPrinting.GetLastError(),
                         services::vbInformation);
}

void frmStatistics::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    if (Gathering()) {
        Cancel = true;
        return;
    }
    // Only the close box needs done() here. reject() has already called it before unloading with
    // vbFormCode, and the visibility test keeps a hidden dialog from being finished again.
    if (UnloadMode == desk::vbFormControlMenu && isVisible())
        done(Rejected);
}

void frmStatistics::reject()
{
    // Escape closes the window like its close box, never during a gathering.
    if (Gathering())
        return;
    done(Rejected);
    Unload(desk::vbFormCode);
}

} // namespace setup
