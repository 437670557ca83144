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
#include "text/Parameters.h"
#include "config/RegistryUtility.h"
#include "services/Interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

namespace desk {

namespace {

const QString kWizardStoreKey = QStringLiteral("SOFTWARE\\Quenlow\\Orvella v3\\Audio\\ImportWizard");

// Bytes a second of CD audio: 44.1 kHz, 16-bit stereo.
constexpr double kCdBytesPerSecond = 176400.0;

} // namespace

bool frmImportAudio::openCdDrive()
{
    if (!cdGrabber) {
        cdGrabber = std::make_shared<cd::CdGrabber>();
        connect(cdGrabber.get(), &cd::CdGrabber::MediaChange, this, &frmImportAudio::cdGrabber_MediaChange);
        tmrCd = new QTimer(this);
        tmrCd->setSingleShot(true);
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

void frmImportAudio::ScanCDTracks()
{
    if (!cdGrabber)
        return;
    services::BusyPointer busy;
    tracks.tree()->clear();
    strDiscID.clear();
    cdGrabber->SelectDrive(0);
    cdGrabber->ReadDisc();
    const int32_t count = cdGrabber->TrackCount();
    const ql::GlobalUtility &pairs = ql::globalUtility();
    for (int32_t t = 1; t <= count; ++t) {
        cdGrabber->SelectTrack(t - 1);
        const QString title = QStringLiteral("Track ") + QString::number(t);
        QTreeWidgetItem *row = tracks.AddRow(QStringLiteral("CD") + QString::number(t),
                                             pairs.AppendPair(QString(), QStringLiteral("Title"), title));
        tracks.setSubItem(row, QStringLiteral("TRACK"), QStringLiteral("%1").arg(t, 2, 10, QLatin1Char('0')));
        tracks.setSubItem(row, QStringLiteral("TITLE"), title);
        const double seconds = double(cdGrabber->TrackBlocks()) * cdGrabber->BlockSize() / kCdBytesPerSecond;
        tracks.setSubItem(row, QStringLiteral("LENGTH"), importwizard::LengthText(seconds));
        const bool data = cdGrabber->IsDataTrack();
        row->setToolTip(0, data ? QStringLiteral("Data ") : QStringLiteral("Audio"));
        if (data)
            row->setFlags(row->flags() & ~Qt::ItemIsUserCheckable);
        importwizard::KeyedList::setTicked(row, !data);
    }
    // The disc's identifier names the origin of every ripped track.
    strDiscID = cd::CddbDiscId(cdGrabber->Toc());
    InterpretCDTitles();
    EnableCDControls(cdGrabber->MediaPresent());
    if (const auto settings = storeSettings(); settings && settings->CDDBAutoQuery() && cdGrabber->MediaPresent())
        LookupDiscTitles(true);
    lvwCDTracks_ItemClick(lvwCDTracks->currentItem());
}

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
        const QString stored =
            qlGeneral::ExtractParameterEx(row->text(0), QStringLiteral("Title"), QStringLiteral("="), true,
                                          QStringLiteral(" "), true);
        importwizard::TitleLines lines = importwizard::InterpretTitle(
            order, comboCdTitleSeparator[0]->currentText(), comboCdTitleSeparator[1]->currentText(), stored, {});
        // Forced texts are taken as typed.
        if (chkCDTitle->isChecked())
            lines.Title = comboCDTitle->currentText();
        if (chkCDArtist->isChecked())
            lines.Artist = comboCDArtist->currentText();
        if (!lines.Title.isEmpty()) {
            tracks.setSubItem(row, QStringLiteral("TITLE"), lines.Title);
            tracks.setSubItem(row, QStringLiteral("ARTIST"), lines.Artist);
            tracks.setSubItem(row, QStringLiteral("DESC"), lines.Description);
        }
        tracks.setSubItem(row, QStringLiteral("CONTENTTYPE"), comboCDContentType->currentText());
        tracks.setSubItem(row, QStringLiteral("CATEGORY"), comboCDCategory->currentText());
    }
}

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
    const int sortColumn =
        tracks.ColumnTag(tracks.ColumnKey(Column)) == QLatin1String("~") ? Column + 1 : Column;
    if (sortColumn == CDSortColumn)
        CDSortOrder = CDSortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    CDSortColumn = sortColumn;
    lvwCDTracks->sortItems(CDSortColumn, CDSortOrder);
}

void frmImportAudio::connectCDPage()
{
    connect(lvwCDTracks->header(), &QHeaderView::sectionClicked, this, &frmImportAudio::lvwCDTracks_ColumnClick);
    connect(lvwCDTracks, &QTreeWidget::itemClicked, this, &frmImportAudio::lvwCDTracks_ItemClick);
    connect(cmdCDSelectAll, &QPushButton::clicked, this, &frmImportAudio::cmdCDSelectAll_Click);
    connect(cmdCDDeselectAll, &QPushButton::clicked, this, &frmImportAudio::cmdCDDeselectAll_Click);
    for (QComboBox *box : {comboCDTitle, comboCDArtist, comboCDTitleOrder, comboCdTitleSeparator[0],
                           comboCdTitleSeparator[1], comboCDCategory, comboCDContentType})
        connect(box, &QComboBox::activated, this, [this] { InterpretCDTitles(); });
    for (QCheckBox *box : {chkCDTitle, chkCDArtist})
        connect(box, &QCheckBox::toggled, this, [this] { InterpretCDTitles(); });
}

void frmImportAudio::EnableCDControls(bool Enabled)
{
    for (QWidget *control : std::initializer_list<QWidget *>{lvwCDTracks, chkCDArtist, chkCDTitle, comboCDContentType,
                                                             comboCDCategory, comboCDTitleOrder, cmdCDSelectAll,
                                                             cmdCDDeselectAll, comboCdTitleSeparator[0],
                                                             comboCdTitleSeparator[1]})
        control->setEnabled(Enabled);
    const auto settings = storeSettings();
    cmdCDQueryCDDB->setEnabled(Enabled && settings && settings->CDDBEnabled());
}

void frmImportAudio::cdGrabber_MediaChange()
{
    // A rescan a moment after the change, once the drive has settled.
    if (tmrCd && !bRippingTrack)
        tmrCd->start();
}

void frmImportAudio::cdGrabber_OperationProgress(int32_t Percent)
{
    const int32_t percent = std::clamp(Percent, 0, 100);
    prgCurrent->setValue(percent);
    if (lItemCount > 0)
        prgOverall->setValue(std::clamp(
            int(double(prgOverall->maximum()) * (lCurrentItem - 1 + 0.4 * percent / 100.0) / lItemCount), 0, 100));
    // Cancel is heard between two reads.
    QCoreApplication::processEvents();
}

} // namespace desk
