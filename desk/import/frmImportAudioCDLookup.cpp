// The import wizard's disc title lookup: the disc's identifier asked of the
// CDDB server, the album found written into the track rows by their track
// numbers, the title and artist lists, the content type and category from
// the genre, and one security-log entry per lookup.
#include "frmImportAudio.h"

#include "errors/ErrorReporting.h"
#include "utility/UtilityObjects.h"

#include "audiostore/DarirarerSettings.h"
#include "audiostore/StoreDefaults.h"
#include "cd/CdGrabber.h"
#include "cd/CddbClient.h"
#include "directory/Directory.h"
#include "run/ProgramObjects.h"
#include "services/Interaction.h"
#include "trace/Trace.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QScopeGuard>
#include <QStringList>
#include <QTimer>
#include <QTreeWidget>

namespace desk {

namespace {

// The store's title column takes this many characters.
constexpr int kTitleLength = 255;

// Writes nothing when there is no directory object. The outcome is stored as 1 for found and 0 for
// not found.
void logLookup(const QString &notes, bool found)
{
    if (const auto &directory = programObjects().Directory)
        directory->EventLog().WriteEntry(2, 11, QStringLiteral("CDDB Queried"), notes, found ? 1 : 0, 0);
}

// findData gives -1 for an unknown value, and the present choice then stays as it is.
void selectData(QComboBox *combo, int value)
{
    const int index = combo->findData(value);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

} // namespace

void frmImportAudio::cmdCDQueryCDDB_Click()
{
    LookupDiscTitles(false);
}

// Fills the rows of an already scanned disc. Silent marks a lookup started by a scan and keeps the
// "no information" message back. With CDDB off or no disc in the drive it returns without a log
// entry.
void frmImportAudio::LookupDiscTitles(bool Silent)
{
    if (tmrCd)
        tmrCd->stop();
    const auto settings = storeSettings();
    if (!settings || !settings->CDDBEnabled())
        return;
    if (settings->CDDBEmail().trimmed().isEmpty()) {
        logLookup(QStringLiteral("No email address"), false);
        services::msgBox(QStringLiteral("You must specify your email address in the CDDB Configuration"),
                         services::vbOKOnly | services::vbExclamation);
        return;
    }
    if (!cdGrabber || !cdGrabber->MediaPresent())
        return;
    services::BusyPointer busy;
    // While the tag is 1, InterpretCDTitles returns at once, so changes to the boxes below do not
    // derive titles from half-written records.
    cmdCDQueryCDDB->setProperty("Tag", QStringLiteral("1"));
    showCDStatus(QStringLiteral("Connecting..."), true);
    // Whatever happens the title routine works again afterwards.
    const auto idle = qScopeGuard([this] {
        cmdCDQueryCDDB->setProperty("Tag", QStringLiteral("0"));
        pnlCDQueryStatus->hide();
    });

    cd::CddbClient cddb;
    cddb.ClientName = QApplication::applicationName();
    cddb.ClientVersion = QApplication::applicationVersion();
    cddb.EmailAddress = settings->CDDBEmail();
    cddb.ServerName = settings->CDDBServer();
    cddb.Interactive = false;
    // Replaces the identifier set by the scan with the client's own, which is also the one the
    // query sends.
    strDiscID = cddb.GetDiscID(cdGrabber->Toc());
    const int32_t matches = cddb.QueryDisc(strDiscID);
    // No matches has two meanings, told apart by the error text: with a text the query failed,
    // without one the server does not know the disc. Both are logged as not found.
    if (matches == 0) {
        if (!cddb.LastError().isEmpty()) {
            // A server that cannot be asked is said, except to a lookup
            // nobody asked for, which is only traced.
            qlGeneral::ReportProblem(QStringLiteral("looking up the titles of this CD"), cddb.LastError(), Silent);
        } else if (!Silent) {
            services::msgBox(QStringLiteral("There is no information available for this CD"),
                             services::vbOKOnly | services::vbExclamation);
        }
        logLookup(QStringLiteral("CD not found"), false);
        return;
    }
    // A reference into the client, so cddb must stay alive until the end of the method.
    const cd::CddbAlbum &album = cddb.Album();
    logLookup(album.Title +
                  (album.Artist.isEmpty() ? QString() : QStringLiteral(" (") + album.Artist + QStringLiteral(")")),
              true);

    showCDStatus(QStringLiteral("Reading..."), true);
    const ql::GlobalUtility &pairs = ql::globalUtility();
    // The smaller count limits the loop. Rows beyond the album's tracks keep the titles the scan
    // gave them.
    const int rows = std::min(album.TrackCount, tracks.RowCount());
    // The separators every title holds become the page's separators.
    QStringList candidates{QStringLiteral(","), QStringLiteral("-"), QStringLiteral("_"), QStringLiteral("/"),
                           QStringLiteral("\\")};
    for (int i = 1; i <= rows; ++i) {
        // Track i goes to its own row, however the list is sorted.
        QTreeWidgetItem *row = tracks.Row(QStringLiteral("CD") + QString::number(i));
        if (!row)
            continue;
        const QString title = album.TrackTitle(i).left(kTitleLength);
        // Each title strikes out the separators it lacks, and empty titles strike out none. "A - B
        // / C" followed by "D - E" leaves only "-". If no title is filled, all five remain and the
        // boxes get "," and "-".
        if (!title.isEmpty())
            candidates.removeIf([&](const QString &candidate) { return !title.contains(candidate); });
        QString record;
        if (title.isEmpty()) {
            record =
                pairs.AppendPair(QString(), QStringLiteral("Title"), QStringLiteral("Track: ") + QString::number(i));
        } else {
            record = pairs.AppendPair(record, QStringLiteral("Title"), title);
            record = pairs.AppendPair(record, QStringLiteral("AlbumName"), album.Title.left(kTitleLength));
            record = pairs.AppendPair(record, QStringLiteral("AlbumYear"), album.Year);
            record = pairs.AppendPair(record, QStringLiteral("AlbumNotes"), QString());
            record = pairs.AppendPair(record, QStringLiteral("AlbumArtist"), album.Artist.left(kTitleLength));
            record = pairs.AppendPair(record, QStringLiteral("AlbumGenre"), album.Genre);
        }
        // The new record replaces the scan's whole record in the first column, where
        // InterpretCDTitles reads it at the end.
        row->setText(0, record);
    }
    // With a single candidate left the second box keeps its text, and with none both do.
    for (int box = 0; box < 2 && box < candidates.size(); ++box)
        comboCdTitleSeparator[box]->setCurrentText(candidates.at(box));

    comboCDTitle->clear();
    comboCDArtist->clear();
    // Both lists get the same texts, with the likeliest first: the album title here, the artist
    // below. One count therefore answers for both when the first entry is chosen.
    for (const QString &entry : {album.Title, album.Artist, album.Year})
        if (!entry.isEmpty())
            comboCDTitle->addItem(entry.left(kTitleLength));
    for (const QString &entry : {album.Artist, album.Title, album.Year})
        if (!entry.isEmpty())
            comboCDArtist->addItem(entry.left(kTitleLength));
    if (comboCDTitle->count() > 0) {
        comboCDTitle->setCurrentIndex(0);
        comboCDArtist->setCurrentIndex(0);
    }
    if (!album.Genre.isEmpty()) {
        selectData(comboCDContentType, settings->GetContentTypeNumber(QStringLiteral("Music"), 0));
        // Setting the index from code sends no activated, so the handler is called directly to
        // switch the category box. Its own title pass is held back by the tag.
        comboCDContentType_Click();
        if (settings->UseCategories()) {
            // A semicolon wins over a comma, so "Rock, Pop; Jazz" splits into "Rock, Pop" and "
            // Jazz". The first part with a known category number is taken and the rest are
            // ignored.
            const QChar cut = album.Genre.contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char(',');
            for (const QString &part : album.Genre.split(cut)) {
                const int32_t number = settings->GetCategoryNumber(audiostore::kMusicCategoryKind, part, -1);
                if (number >= 0) {
                    selectData(comboCDCategory, number);
                    break;
                }
            }
        }
    }
    // The tag must be 0 before the call below, or InterpretCDTitles would return without doing
    // anything. The scope guard sets it again on leaving, which changes nothing.
    cmdCDQueryCDDB->setProperty("Tag", QStringLiteral("0"));
    showCDStatus(QStringLiteral("Updating..."), true);
    InterpretCDTitles();
}

} // namespace desk
