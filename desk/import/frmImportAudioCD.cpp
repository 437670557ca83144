// The import wizard's CD track page: drive 0 opened when the page is first
// shown, the disc's tracks listed with their lengths, the page's controls
// enabled while there is a disc, a rescan shortly after the disc changes,
// and the read progress of a track being ripped.
#include "frmImportAudio.h"

#include "ImportFileRow.h"
#include "ImportTitles.h"

#include "utility/UtilityObjects.h"

#include "audiostore/DarirarerSettings.h"
#include "cd/CdGrabber.h"
#include "cd/CddbDiscId.h"
#include "config/RegistryUtility.h"
#include "services/Interaction.h"
#include "text/Parameters.h"
#include "trace/Trace.h"
#include "utility/TimeText.h"
#include "widgets/ui/UserInterfaceUtility.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

namespace desk {

namespace {

// The CDDrive value read from here in the local machine registry decides which device openCdDrive
// hands to the grabber.
const QString kWizardStoreKey = QStringLiteral("SOFTWARE\\Quenlow\\Orvella v3\\Audio\\ImportWizard");

// Bytes a second of CD audio: 44.1 kHz, 16-bit stereo.
constexpr double kCdBytesPerSecond = 176400.0;

// Runs one action when a box gets the focus and another when it loses it.
class FocusWatcher : public QObject {
public:
    // The owner becomes the QObject parent, so the watcher lives as long as the box it is
    // installed on and needs no separate delete.
    FocusWatcher(QObject *owner, std::function<void()> gotFocus, std::function<void()> lostFocus)
        : QObject(owner)
        , m_got(std::move(gotFocus))
        , m_lost(std::move(lostFocus))
    {
    }

protected:
    // Runs before the box handles the event. The action is called directly, so it must not destroy
    // the watched box.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            m_got();
        else if (event->type() == QEvent::FocusOut)
            m_lost();
        // The base filter returns false, so the focus event still reaches the box and its normal
        // focus handling goes on.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_got;
    std::function<void()> m_lost;
};

} // namespace

// Returns true once the drive is open. The grabber, timer and connections are made on the first
// call only, so repeated calls cannot connect a slot twice. After a failed open the grabber stays,
// and the next call reads the registry value again and retries, so a changed setting takes effect
// without reopening the window.
bool frmImportAudio::openCdDrive()
{
    if (!cdGrabber) {
        cdGrabber = std::make_shared<cd::CdGrabber>();
        connect(cdGrabber.get(), &cd::CdGrabber::MediaChange, this, &frmImportAudio::cdGrabber_MediaChange);
        tmrCd = new QTimer(this);
        tmrCd->setSingleShot(true);
        // A single shot of 200 ms that is restarted by a further start(), so several media changes
        // in quick succession lead to one scan, 200 ms after the last of them.
        tmrCd->setInterval(200);
        connect(tmrCd, &QTimer::timeout, this, &frmImportAudio::ScanCDTracks);
        connect(cmdCDQueryCDDB, &QPushButton::clicked, this, &frmImportAudio::cmdCDQueryCDDB_Click);
    }
    if (cdGrabber->IsOpen())
        return true;
    cdGrabber->setDevice(config::RegistryUtility().ReadString(config::RegistryRoot::LocalMachine, kWizardStoreKey,
                                                              QStringLiteral("CDDrive")));
    if (cdGrabber->OpenDrive())
        return true;
    services::msgBox(QStringLiteral("There was a problem opening the CD Drive ") + cdGrabber->DriveName() +
                         QStringLiteral(", you should check that it is not in use by another application\n\n") +
                         cdGrabber->LastError(),
                     services::vbOKOnly | services::vbExclamation);
    return false;
}

// Rebuilds the track list from the disc. The controls go off first and come back at the end only
// if a disc is present. Without a grabber nothing happens, so openCdDrive has to come first. With
// no tracks on the disc the loop is skipped and the list stays empty.
void frmImportAudio::ScanCDTracks()
{
    if (!cdGrabber)
        return;
    EnableCDControls(false);
    // A scan may also be called directly. Stopping the timer keeps a pending timeout from scanning
    // the same disc a second time.
    if (tmrCd)
        tmrCd->stop();
    tracks.tree()->clear();
    qlGeneral::WriteTrace(QStringLiteral("Accessing Drive"), 5);
    auto busy = std::make_unique<services::BusyPointer>();
    showCDStatus(QStringLiteral("Scanning CD..."), false);
    // The old identifier goes before the disc is read, so it cannot stand beside the new disc's
    // rows.
    strDiscID.clear();
    cdGrabber->SelectDrive(0);
    cdGrabber->ReadDisc();
    const int32_t count = cdGrabber->TrackCount();
    const ql::GlobalUtility &pairs = ql::globalUtility();
    // Tracks count from 1 in the row keys and titles but from 0 in the grabber: t = 1 selects
    // track 0 and makes row "CD1". LookupDiscTitles finds its rows by these keys. SelectTrack must
    // come before the length and data-track calls, which work on the selected track.
    for (int32_t t = 1; t <= count; ++t) {
        cdGrabber->SelectTrack(t - 1);
        const QString title = QStringLiteral("Track ") + QString::number(t);
        QTreeWidgetItem *row = tracks.AddRow(QStringLiteral("CD") + QString::number(t),
                                             pairs.AppendPair(QString(), QStringLiteral("Title"), title));
        // Padded to two digits, so track 7 becomes "07" and sorts before "10" as text.
        tracks.setSubItem(row, QStringLiteral("TRACK"), QStringLiteral("%1").arg(t, 2, 10, QLatin1Char('0')));
        tracks.setSubItem(row, QStringLiteral("TITLE"), title);
        tracks.setSubItem(row, QStringLiteral("LENGTH"), importwizard::LengthText(currentTrackSeconds()));
        const bool data = cdGrabber->IsDataTrack();
        row->setToolTip(0, data ? QStringLiteral("Data ") : QStringLiteral("Audio"));
        // A data track loses its tick box and starts unticked. cmdCDSelectAll_Click tests the same
        // flag, so selecting all leaves it out.
        if (data)
            row->setFlags(row->flags() & ~Qt::ItemIsUserCheckable);
        importwizard::KeyedList::setTicked(row, !data);
    }
    // The disc's identifier names the origin of every ripped track.
    strDiscID = cd::CddbDiscId(cdGrabber->Toc());
    // The plain "Track n" titles are spread over the columns before any lookup, so the rows are
    // complete even when the lookup is off or finds nothing.
    InterpretCDTitles();
    if (const auto settings = storeSettings(); settings && settings->CDDBAutoQuery())
        LookupDiscTitles(true);
    // Ticks set from code send no itemClicked, so the counts and the caption are brought up to
    // date by hand.
    lvwCDTracks_ItemClick(lvwCDTracks->currentItem());
    busy.reset();
    EnableCDControls(cdGrabber->MediaPresent());
    // Needed when no lookup ran, since then nothing else takes the "Scanning CD..." panel away.
    pnlCDQueryStatus->hide();
}

// Derives the visible columns from the record kept in each row's first column. Because it starts
// from the stored title and not from the TITLE column, it can run again after every change of
// order, separator or forced text without working on its own earlier result. A property that was
// never set reads as 0 and lets it through.
void frmImportAudio::InterpretCDTitles()
{
    // A lookup in progress writes the records; it derives the titles once at its end.
    if (cmdCDQueryCDDB->property("Tag").toString().toInt() != 0)
        return;
    // "Normal" reads the artist first, as disc titles usually are.
    const int order =
        comboCDTitleOrder->currentIndex() == 1 ? importwizard::tpTitleArtist : importwizard::tpArtistTitle;
    for (int i = 0; i < tracks.RowCount(); ++i) {
        QTreeWidgetItem *row = tracks.Row(i);
        const QString stored = qlGeneral::ExtractParameterEx(row->text(0), QStringLiteral("Title"), QStringLiteral("="),
                                                             true, QStringLiteral(" "), true);
        importwizard::TitleLines lines = importwizard::InterpretTitle(
            order, comboCdTitleSeparator[0]->currentText(), comboCdTitleSeparator[1]->currentText(), stored, {});
        // Forced texts are taken as typed.
        if (chkCDTitle->isChecked())
            lines.Title = comboCDTitle->currentText();
        if (chkCDArtist->isChecked())
            lines.Artist = comboCDArtist->currentText();
        // With an empty title the row keeps its earlier title, artist and description. Content
        // type and category are written in either case.
        if (!lines.Title.isEmpty()) {
            tracks.setSubItem(row, QStringLiteral("TITLE"), lines.Title);
            tracks.setSubItem(row, QStringLiteral("ARTIST"), lines.Artist);
            tracks.setSubItem(row, QStringLiteral("DESC"), lines.Description);
        }
        tracks.setSubItem(row, QStringLiteral("CONTENTTYPE"), comboCDContentType->currentText());
        tracks.setSubItem(row, QStringLiteral("CATEGORY"), comboCDCategory->currentText());
    }
}

// Counts all rows afresh and ignores the item passed in, so callers may hand over a null current
// item, as happens with an empty list.
void frmImportAudio::lvwCDTracks_ItemClick(QTreeWidgetItem *)
{
    lCheckedCount = 0;
    lSelectedCount = 0;
    for (int i = 0; i < tracks.RowCount(); ++i) {
        lCheckedCount += importwizard::KeyedList::Ticked(tracks.Row(i)) ? 1 : 0;
        lSelectedCount += tracks.Row(i)->isSelected() ? 1 : 0;
    }
    UpdateCaption();
}

void frmImportAudio::cmdCDSelectAll_Click()
{
    for (int i = 0; i < tracks.RowCount(); ++i)
        if (tracks.Row(i)->flags() & Qt::ItemIsUserCheckable)
            importwizard::KeyedList::setTicked(tracks.Row(i), true);
    lvwCDTracks_ItemClick(lvwCDTracks->currentItem());
}

// No test for the tick box is needed here: data tracks are unticked already.
void frmImportAudio::cmdCDDeselectAll_Click()
{
    for (int i = 0; i < tracks.RowCount(); ++i)
        importwizard::KeyedList::setTicked(tracks.Row(i), false);
    lvwCDTracks_ItemClick(lvwCDTracks->currentItem());
}

void frmImportAudio::lvwCDTracks_ColumnClick(int Column)
{
    // The cut ID sorts by its padded partner to its right; "#" sorts by the
    // two-digit track number, which text order gets right.
    const int sortColumn = tracks.ColumnTag(tracks.ColumnKey(Column)) == QLatin1String("~") ? Column + 1 : Column;
    // A second click on the same column turns the order round. A click on another column keeps the
    // present order.
    if (sortColumn == CDSortColumn)
        CDSortOrder = CDSortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    CDSortColumn = sortColumn;
    lvwCDTracks->sortItems(CDSortColumn, CDSortOrder);
}

// The combo boxes are connected through activated, which is sent for a user's choice only. Code
// that sets an index or text must therefore call the title routine itself, as LookupDiscTitles
// does. The check boxes use toggled, which is also sent when code changes the tick.
void frmImportAudio::connectCDPage()
{
    connect(lvwCDTracks->header(), &QHeaderView::sectionClicked, this, &frmImportAudio::lvwCDTracks_ColumnClick);
    connect(lvwCDTracks, &QTreeWidget::itemClicked, this, &frmImportAudio::lvwCDTracks_ItemClick);
    connect(cmdCDSelectAll, &QPushButton::clicked, this, &frmImportAudio::cmdCDSelectAll_Click);
    connect(cmdCDDeselectAll, &QPushButton::clicked, this, &frmImportAudio::cmdCDDeselectAll_Click);
    for (QComboBox *box : {comboCDTitle, comboCDArtist, comboCDTitleOrder, comboCdTitleSeparator[0],
                           comboCdTitleSeparator[1], comboCDCategory})
        connect(box, &QComboBox::activated, this, [this] { InterpretCDTitles(); });
    connect(comboCDContentType, &QComboBox::activated, this, &frmImportAudio::comboCDContentType_Click);
    for (QCheckBox *box : {chkCDTitle, chkCDArtist})
        connect(box, &QCheckBox::toggled, this, [this] { InterpretCDTitles(); });
    // Typing into a forced box replaces its whole text; leaving it applies
    // what was typed.
    for (QComboBox *box : {comboCDTitle, comboCDArtist})
        box->installEventFilter(new FocusWatcher(
            box, [box] { ql::userInterfaceUtility().SelectAllText(box); }, [this] { InterpretCDTitles(); }));

    // The panel shares the list's parent, so showCDStatus can use the list's geometry as panel
    // coordinates without mapping them.
    pnlCDQueryStatus = new QFrame(lvwCDTracks->parentWidget());
    pnlCDQueryStatus->setObjectName(QStringLiteral("pnlCDQueryStatus"));
    pnlCDQueryStatus->setFrameShape(QFrame::StyledPanel);
    pnlCDQueryStatus->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(pnlCDQueryStatus);
    row->setContentsMargins(14, 10, 18, 10);
    row->setSpacing(10);
    const int side = pnlCDQueryStatus->style()->pixelMetric(QStyle::PM_LargeIconSize);
    imgCD = new QLabel(pnlCDQueryStatus);
    imgCD->setObjectName(QStringLiteral("imgCD"));
    imgCD->setPixmap(pnlCDQueryStatus->style()->standardIcon(QStyle::SP_DriveCDIcon).pixmap(side, side));
    imgFreeDB = new QLabel(pnlCDQueryStatus);
    imgFreeDB->setObjectName(QStringLiteral("imgFreeDB"));
    imgFreeDB->setPixmap(pnlCDQueryStatus->style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(side, side));
    imgFreeDB->hide();
    lblCDQueryStatus = new QLabel(QStringLiteral("Checking..."), pnlCDQueryStatus);
    QFont bold = lblCDQueryStatus->font();
    bold.setBold(true);
    lblCDQueryStatus->setFont(bold);
    row->addWidget(imgCD);
    row->addWidget(imgFreeDB);
    row->addWidget(lblCDQueryStatus);
    pnlCDQueryStatus->hide();
}

// Works in two groups, each with its own early way out: the lookup controls depend on the settings
// as well as on the disc, the others on the disc alone. One control stands for its whole group in
// the comparison, so the members of a group must be switched together.
void frmImportAudio::EnableCDControls(bool Enabled)
{
    const auto settings = storeSettings();
    // The title order and separators serve the looked-up titles, and the
    // search for matches goes with them.
    const bool lookup = Enabled && settings && settings->CDDBEnabled();
    if (cmdCDQueryCDDB->isEnabled() != lookup)
        for (QWidget *control : std::initializer_list<QWidget *>{
                 cmdCDQueryCDDB, comboCDTitleOrder, comboCdTitleSeparator[0], comboCdTitleSeparator[1],
                 lblCDTitleHandlingDesc, lblCDTitleSeparatorDesc, lblSeperatorDescOr, cmdCDSearchForMatches})
            control->setEnabled(lookup);
    // Returning when nothing changes avoids sending toggled again and moving the focus back to the
    // list.
    if (chkCDTitle->isEnabled() == Enabled)
        return;
    cmdCDSelectAll->setEnabled(Enabled);
    cmdCDDeselectAll->setEnabled(Enabled);
    // A forced box's list follows its tick and its own state.
    for (QCheckBox *box : {chkCDTitle, chkCDArtist}) {
        box->setEnabled(Enabled);
        // Enabling a box sends no toggled, so the signal is sent by hand with the unchanged tick.
        // It also runs InterpretCDTitles through the connection made in connectCDPage.
        Q_EMIT box->toggled(box->isChecked());
    }
    lblCDContentDesc->setEnabled(Enabled);
    comboCDContentType->setEnabled(Enabled);
    const bool music =
        Enabled && comboCDContentType->currentText().contains(QLatin1String("Music"), Qt::CaseInsensitive);
    lblCDGenreDesc->setEnabled(music);
    comboCDCategory->setEnabled(music);
    lvwCDTracks->setEnabled(Enabled);
    // The focus is left alone while the list is hidden, for instance when another page is showing.
    if (Enabled && lvwCDTracks->isVisible())
        lvwCDTracks->setFocus();
}

// Only the part before a "|" is tested, so "Music | Live" counts as "Music". The test on the
// enabled state matters when a lookup runs inside a scan: the controls are off then, the category
// stays off too, and EnableCDControls decides again at the end.
void frmImportAudio::comboCDContentType_Click()
{
    QString content = comboCDContentType->currentText();
    if (content.contains(QLatin1Char('|')))
        content = content.section(QLatin1Char('|'), 0, 0).trimmed();
    const bool music = content.contains(QLatin1String("Music"), Qt::CaseInsensitive) && comboCDContentType->isEnabled();
    lblCDGenreDesc->setEnabled(music);
    comboCDCategory->setEnabled(music);
    InterpretCDTitles();
}

void frmImportAudio::showCDStatus(const QString &Text, bool Lookup)
{
    imgCD->setVisible(!Lookup);
    imgFreeDB->setVisible(Lookup);
    lblCDQueryStatus->setText(Text);
    // The size has to follow the new text before the panel is centred by its width and height.
    pnlCDQueryStatus->adjustSize();
    // Over the middle of the track list.
    const QRect list = lvwCDTracks->geometry();
    pnlCDQueryStatus->move(list.center() - QPoint(pnlCDQueryStatus->width() / 2, pnlCDQueryStatus->height() / 2));
    pnlCDQueryStatus->raise();
    pnlCDQueryStatus->show();
    // Scan and lookup do not return to the event loop between steps, so the panel is painted at
    // once instead of waiting for the next paint event.
    pnlCDQueryStatus->repaint();
}

// Length of the selected track from its size in bytes. With 2352-byte blocks, 13500 blocks make
// 31752000 bytes, and divided by 176400 that is 180 seconds.
double frmImportAudio::currentTrackSeconds() const
{
    return double(cdGrabber->TrackBlocks()) * cdGrabber->BlockSize() / kCdBytesPerSecond;
}

void frmImportAudio::cdGrabber_MediaChange()
{
    // A rescan a moment after the change, once the drive has settled.
    if (tmrCd && !bRippingTrack) {
        strDiscID.clear();
        tmrCd->start();
    }
}

void frmImportAudio::cdGrabber_OperationProgress(int32_t Percent)
{
    if (!bRippingTrack || !cdGrabber)
        return;
    const double length = currentTrackSeconds();
    const int32_t percent = std::clamp(Percent, 0, 100);
    prgCurrent->setValue(percent);
    // The whole track's length picks the style for both times, so they match: 3599 seconds is
    // still short, 3600 is long.
    const int style = length < 3600 ? ql::tsShortDuration : ql::tsLongDuration;
    lblCurrentStatus->setText(QStringLiteral("Ripping ") + ql::formatSeconds(length * percent / 100, style).trimmed() +
                              QStringLiteral(" / ") + ql::formatSeconds(length, style).trimmed());
    if (lItemCount > 0)
        prgOverall->setValue(std::clamp(
            int(double(prgOverall->maximum()) * (lCurrentItem - 1 + 0.4 * percent / 100.0) / lItemCount), 0, 100));
    // Cancel is heard between two reads; a progress that arrives while
    // the window handles its messages does not start a second round.
    if (bProgressPausing)
        return;
    bProgressPausing = true;
    QCoreApplication::processEvents();
    bProgressPausing = false;
}

} // namespace desk
