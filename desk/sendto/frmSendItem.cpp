/*
 * Sends one cart to a location, as an audio file or a zipped transport file, from a small dialog.
 * SendHDItem has to run first: it keeps the location, builds a news item from the cart and lays
 * out the name as prefix, editable text and suffix. cmdSend_Click then joins these parts through
 * TargetPath, checks them with validTarget, exports into a temporary file and lets moveOntoTarget
 * bring it to its place. Events can run during that work, so m_busy blocks closing and a second
 * send, and QPointer checks notice a window destroyed meanwhile.
 */
#include "frmSendItem.h"

#include "audio/MultimediaAPI.h"
#include "files/TempFiles.h"
#include "trace/Trace.h"
#include "utility/DateUtility.h"
#include "utility/FileSystemUtility.h"
#include "utility/UtilityObjects.h"
#include "widgets/windows/MainWindowServices.h"
#include "widgets/windows/WindowPlacement.h"
#include "widgets/windows/frmZipStatus.h"
#include "zip/ZipProgress.h"

#include "newscore/EngineError.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cSendTo.h"

#include "audiofile/AudioFormat.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "services/Interaction.h"
#include "zip/ZipWriter.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

#include <cstring>

namespace desk {

namespace {

// The room beside a measured text in the fixed parts of the name, in twips.
constexpr int kLabelMargin = 270;
// The length style of a cart ("m:ss.t").
constexpr int kCartLengthStyle = 203;

const QString kInvalidName = QStringLiteral("You must enter a valid Filename to Send the item to!");

QFont tahoma(double points, bool bold)
{
    QFont font(QStringLiteral("Tahoma"));
    // The point size is set as a fraction because setPointSize takes a whole number and would turn
    // 8.25 into 8.
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QLabel *boxedLabel(QWidget *parent, const char *name, const QFont &font)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A label paints no background by default; filled, it covers the tab control it stands on.
    label->setAutoFillBackground(true);
    return label;
}

QLabel *boldLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(tahoma(8.25, true));
    return label;
}

// Tests for Unicode's control category, which takes in the line feed, tab and null as well as
// U+007F to U+009F. An empty text holds none.
bool holdsControlCharacter(const QString &text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// True when `path` names something inside the person's home folder.
bool insideHome(const QString &path)
{
    // The closing slash keeps a neighbour out: with the home "/home/me", the path "/home/me2/x"
    // does not match "/home/me/". Cleaning resolves ".." first, so "/home/me/../x" counts as
    // outside too.
    const QString home = QDir::cleanPath(QDir::homePath()) + QLatin1Char('/');
    return QDir::cleanPath(path).startsWith(home);
}

// Null when the main window's services are not there or give no store; both export methods turn
// that into a reason for the person.
std::shared_ptr<audiostore::DuzoRazAudio> runStore()
{
    ql::MainWindowServices *services = ql::mainWindowServices();
    return services ? services->DuzoRazAudio() : nullptr;
}

} // namespace

frmSendItem::frmSendItem(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // An accepted close deletes the window, so it has to be created with new, and nothing may rely
    // on its members once control is back in the event loop after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmSendItem"));
    setFont(tahoma(8.25, false));
    setWindowTitle(tr("Send Item"));
    // A twip is 1/1440 inch, so at 96 dots per inch this is 462 by 324 pixels.
    setFixedSize(ql::twips(this, 6930), ql::twips(this, 4860));

    // The controls stand on the tab control's one page as on the window: the
    // page itself holds nothing, so the design places hold whatever the
    // style's tab height.
    tbsDetails = new QTabWidget(this);
    tbsDetails->setObjectName(QStringLiteral("tbsDetails"));
    tbsDetails->addTab(new QWidget, tr("Send-To"));
    ql::placeInTwips(tbsDetails, 120, 120, 6705, 3915);

    const QFont boxed = tahoma(8.25, false);
    const QFont name = tahoma(9.75, true);
    lblSourceItemDesc = boldLabel(this, "lblSourceItemDesc", tr("Item to Send:"));
    placeOnPage(lblSourceItemDesc, 240, 480, 1155, 195);
    lblSourceInfo = boxedLabel(this, "lblSourceInfo", boxed);
    placeOnPage(lblSourceInfo, 480, 780, 5895, 315);
    lblDestinationFormatDesc = boldLabel(this, "lblDestinationFormatDesc", tr("Destination Format:"));
    placeOnPage(lblDestinationFormatDesc, 240, 1320, 1680, 195);
    lblDestinationFormat = boxedLabel(this, "lblDestinationFormat", boxed);
    placeOnPage(lblDestinationFormat, 480, 1620, 5895, 315);
    lblDestinationPathDesc = boldLabel(this, "lblDestinationPathDesc", tr("Destination Path:"));
    placeOnPage(lblDestinationPathDesc, 300, 2160, 1455, 195);
    lblDestinationPath = boxedLabel(this, "lblDestinationPath", boxed);
    placeOnPage(lblDestinationPath, 540, 2460, 5895, 315);
    lblFileNameDesc = boldLabel(this, "lblFileNameDesc", tr("File Name:"));
    placeOnPage(lblFileNameDesc, 240, 2940, 855, 195);
    // These three places are only a start: here the field runs to 6015 twips (1320 + 4695), past
    // the suffix's left edge at 5640. SendHDItem fits them together once the texts are known.
    lblFileNamePrefix = boxedLabel(this, "lblFileNamePrefix", name);
    placeOnPage(lblFileNamePrefix, 480, 3300, 795, 360);
    txtFilename = new QLineEdit(this);
    txtFilename->setObjectName(QStringLiteral("txtFilename"));
    txtFilename->setFont(name);
    placeOnPage(txtFilename, 1320, 3300, 4695, 360);
    lblFilenameSuffix = boxedLabel(this, "lblFilenameSuffix", name);
    placeOnPage(lblFilenameSuffix, 5640, 3300, 795, 360);

    cmdSend = new QPushButton(tr("Send"), this);
    cmdSend->setObjectName(QStringLiteral("cmdSend"));
    cmdSend->setDefault(true);
    ql::placeInTwips(cmdSend, 4080, 4200, 1215, 375);
    cmdCancel = new QPushButton(tr("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // With auto-default left on, Enter would press Cancel while it has the focus; without it Send
    // stays the default button.
    cmdCancel->setAutoDefault(false);
    ql::placeInTwips(cmdCancel, 5460, 4200, 1215, 375);

    // The captions keep their design places but never cut their text where
    // the screen's font is wider than the design's.
    for (QLabel *caption : {lblSourceItemDesc, lblDestinationFormatDesc, lblDestinationPathDesc, lblFileNameDesc})
        caption->resize(qMax(caption->width(), caption->sizeHint().width()), qMax(caption->height(), caption->sizeHint().height()));

    connect(cmdSend, &QPushButton::clicked, this, &frmSendItem::cmdSend_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSendItem::cmdCancel_Click);
}

// Defined here because the header only declares cNewsAudio and AudioFormat, and the unique
// pointers need the complete types to delete them.
frmSendItem::~frmSendItem() = default;

// The controls are siblings of the tab control, not children of its page, so each is raised to
// stay in front of it.
void frmSendItem::placeOnPage(QWidget *control, int left, int top, int width, int height)
{
    ql::placeInTwips(control, left, top, width, height);
    control->raise();
}

// The pointer is borrowed: the window owns the item, and another SendHDItem replaces it.
const newscore::iNewsItem *frmSendItem::Item() const
{
    return m_item.get();
}

// Measures in the label's own font, since the prefix and suffix are larger and bolder than the
// window's text.
int frmSendItem::textWidth(const QLabel *label, const QString &text) const
{
    return QFontMetrics(label->font()).horizontalAdvance(text);
}

void frmSendItem::SendHDItem(const std::shared_ptr<audiostore::HDItem> &hdItem,
                             const std::shared_ptr<newscore::cSendTo> &SendTo)
{
    // Returning here leaves m_sendTo and m_item as they were; while they are null, cmdSend_Click
    // does nothing.
    if (!hdItem || !SendTo || SendTo->ItemType() != newscore::nitAudio)
        return;
    qlGeneral::TraceScope trace("frmSendItem", "SendHDItem");
    m_sendTo = SendTo;

    m_item = std::make_unique<newscore::cNewsAudio>();
    m_item->setHDReference(hdItem->Reference());
    m_item->setTitle(hdItem->Title());
    m_item->setAudioDuration(hdItem->Length());
    lblSourceInfo->setText(QStringLiteral(" Cart: ") + hdItem->Reference() + QStringLiteral(", '") + hdItem->Title() +
                           QStringLiteral("' (Length: ") +
                           ql::dateUtility().FormatSeconds(hdItem->Length(), kCartLengthStyle) + QLatin1Char(')'));
    setWindowTitle(QStringLiteral("Send-To ") + SendTo->Description());

    if (SendTo->FileType() != newscore::sftAudioFile) {
        lblDestinationFormat->setText(QStringLiteral(" Transport File"));
    } else {
        m_format = std::make_unique<audiofile::AudioFormat>();
        // An empty format text counts as readable and keeps the format as constructed. A text that
        // fails to parse only sets the flag here; exportAudioFile refuses later, so the window can
        // still open.
        m_formatReadable = SendTo->FormatString().isEmpty() || m_format->setFormatString(SendTo->FormatString());
        lblDestinationFormat->setText(QStringLiteral(" Audio File: ") + m_format->Description());
    }

    m_folder = SendTo->ExpandedFilepath();
    // TargetPath adds its own slash, so "/srv/news/" becomes "/srv/news". The size test keeps the
    // root "/" from turning into an empty path.
    if (m_folder.size() > 1 && m_folder.endsWith(QLatin1Char('/')))
        m_folder.chop(1);
    lblDestinationPath->setText(QLatin1Char(' ') + m_folder);

    // 270 twips are 18 pixels at 96 dots per inch, added once to the width of each measured text.
    const int margin = ql::twips(this, kLabelMargin);
    if (SendTo->FilenamePrefix().isEmpty()) {
        lblFileNamePrefix->setVisible(false);
        lblFileNamePrefix->clear();
        // Without a prefix the field starts where the prefix label would have stood.
        txtFilename->move(lblFileNamePrefix->x(), txtFilename->y());
    } else {
        lblFileNamePrefix->setText(SendTo->FilenamePrefix());
        lblFileNamePrefix->setVisible(true);
        lblFileNamePrefix->resize(textWidth(lblFileNamePrefix, SendTo->FilenamePrefix()) + margin,
                                  lblFileNamePrefix->height());
        // QRect::right() is the last pixel inside, so one is added to make the field touch the
        // label: x 40 and width 60 give right() 99 and a field at 100.
        txtFilename->move(lblFileNamePrefix->geometry().right() + 1, txtFilename->y());
    }

    // Stays empty when GetFilename throws, and the label then shows the location's suffix alone.
    // Otherwise a suffix "_x" with the extension "wav" shows as "_x.wav".
    QString extension;
    try {
        extension = ql::fileSystemUtility().FileExtension(SendTo->GetFilename(m_item.get()));
    } catch (const newscore::EngineError &) {
        // A format text that cannot be read: Send reports it.
    }
    // No point for a name without an extension, so the file does not end in one.
    const QString suffix = extension.isEmpty() ? SendTo->FilenameSuffix()
                                               : SendTo->FilenameSuffix() + QLatin1Char('.') + extension;
    lblFilenameSuffix->setText(suffix);
    lblFilenameSuffix->setVisible(true);
    const int suffixWidth = textWidth(lblFilenameSuffix, suffix) + margin;
    const int right = lblDestinationPath->geometry().right() + 1;
    // The suffix is set flush with the right edge of the path box and grows to the left; the field
    // then takes what is left between it and the prefix.
    lblFilenameSuffix->setGeometry(right - suffixWidth, lblFilenameSuffix->y(), suffixWidth,
                                   lblFilenameSuffix->height());
    // A long prefix and suffix can meet or overlap, which would make the width negative; it stops
    // at zero.
    txtFilename->resize(qMax(0, lblFilenameSuffix->x() - txtFilename->x()), txtFilename->height());
    txtFilename->setText(SendTo->GetFilenamePart(m_item.get()));
}

QString frmSendItem::TargetPath() const
{
    // isVisibleTo answers whether the label would show with the window, so the prefix counts even
    // before the window is shown, when isVisible() is still false.
    const QString prefix = lblFileNamePrefix->isVisibleTo(this) ? lblFileNamePrefix->text() : QString();
    // The folder "/srv/out", prefix "A_", typed text " news " and suffix ".wav" give
    // "/srv/out/A_news.wav". Only the typed part is trimmed.
    return m_folder + QLatin1Char('/') + prefix + txtFilename->text().trimmed() + lblFilenameSuffix->text();
}

bool frmSendItem::validTarget(const QString &target) const
{
    const ql::FileSystemUtility &files = ql::fileSystemUtility();
    // The typed part must not be blank even when the prefix and suffix alone would make a name.
    if (txtFilename->text().trimmed().isEmpty() || files.FileTitle(target).isEmpty())
        return false;
    // The name as built from the title or typed is outside text: it must
    // name one file right inside the location's folder.
    const QString name = target.mid(m_folder.size() + 1);
    // The name is whatever follows the folder and its slash, prefix and suffix included, so a "/"
    // in any of the three parts is refused.
    if (name.contains(QLatin1Char('/')) || holdsControlCharacter(name) || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return false;
    // Both sides are cleaned first, so a location path that itself contains ".." is compared as
    // the folder it leads to.
    return QFileInfo(QDir::cleanPath(target)).dir() == QDir(QDir::cleanPath(m_folder));
}

// Besides the buttons, the flag itself matters: cmdSend_Click, reject and closeEvent test it,
// which covers Escape and the close box.
void frmSendItem::setBusy(bool busy)
{
    m_busy = busy;
    cmdSend->setEnabled(!busy);
    cmdCancel->setEnabled(!busy);
}

void frmSendItem::cmdSend_Click()
{
    if (m_busy || !m_sendTo || !m_item)
        return;
    qlGeneral::TraceScope trace("frmSendItem", "cmdSend_Click");
    const QString target = TargetPath();
    if (!validTarget(target)) {
        txtFilename->setFocus();
        services::msgBox(kInvalidName, services::vbExclamation);
        return;
    }
    // The question comes only when the target exists. Answering No leaves the window open with the
    // name as typed, and nothing has been exported yet.
    if (ql::fileSystemUtility().FileExists(target) &&
        services::msgBox(QStringLiteral("Are you sure you want to overwrite the existing '") + target +
                             QStringLiteral("'?"),
                         services::vbYesNo | services::vbQuestion) == services::vbNo)
        return;

    enum class Outcome { Sent, Failed, NotForThisWindow };
    Outcome outcome = Outcome::NotForThisWindow;
    QString reason;
    QString sentText;
    // closeEvent refuses a close during the send, but destroying the owner still deletes this
    // window; the pointer then turns null.
    const QPointer<frmSendItem> alive(this);
    {
        // The block ends the busy pointer and the busy state before a message box opens below.
        services::BusyPointer busy;
        setBusy(true);
        const auto fileType = m_sendTo->FileType();
        if (m_sendTo->ItemType() == newscore::nitAudio &&
            (fileType == newscore::sftAudioFile || fileType == newscore::sftAudioTransportFile)) {
            const bool transport = fileType == newscore::sftAudioTransportFile;
            // m_format exists only for audio files, the same test under which SendHDItem makes it,
            // so it is not read for a transport file.
            const QString extension =
                transport ? QStringLiteral("zip") : MultimediaAPI::GetAudioFileTypeExtension(m_format->FileType());
            const QString temporary = qlGeneral::GetTempFile(QString(), extension);
            bool sent = false;
            if (temporary.isEmpty())
                reason = tr("No temporary file could be made");
            else if (transport ? exportTransportFile(temporary, &reason) : exportAudioFile(temporary, &reason))
                sent = alive && moveOntoTarget(temporary, target, &reason);
            // Runs whether the export failed, the move failed or the window is gone, and before
            // the return below, so that no path leaves the file behind.
            if (!temporary.isEmpty() && QFileInfo::exists(temporary))
                QFile::remove(temporary);
            // Gone during the export's waits: nobody is left to tell.
            if (!alive)
                return;
            outcome = sent ? Outcome::Sent : Outcome::Failed;
            sentText = transport ? QStringLiteral("Your Transport File has been successfully Sent-To '")
                                 : QStringLiteral("Your Audio File has been successfully Sent-To '");
        }
        // Has to come before close() below, because closeEvent ignores a close while m_busy is
        // set. It also has to follow the check above, since it touches the window.
        setBusy(false);
    }
    switch (outcome) {
    // A failure returns without closing, so the person can change the name and try again; the
    // other outcomes go on to close().
    case Outcome::Failed:
        reportFailure(target, reason);
        return;
    case Outcome::Sent:
        services::msgBox(sentText + target + QLatin1Char('\''), services::vbInformation);
        break;
    case Outcome::NotForThisWindow:
        break;
    }
    close();
}

bool frmSendItem::exportTransportFile(const QString &temporary, QString *reason)
{
    const auto store = runStore();
    if (!store) {
        *reason = tr("No audio store is open");
        return false;
    }
    ql::frmZipStatus *status = ql::zipStatus();
    // setParent hides a widget, so show() has to come after it. Passing the window flags keeps it
    // a window of its own instead of a child inside the main form.
    if (QWidget *main = ql::mainForm(); main && status->parentWidget() != main)
        status->setParent(main, status->windowFlags());
    // The status window is shared, so bars and texts from an earlier job are reset before it
    // shows.
    status->CancelOption = false;
    status->setMinorProgress(0);
    status->setMajorProgress(0);
    status->lblMinor->clear();
    status->lblMajor->setText(tr("Overall Progress"));
    status->setWindowTitle(QStringLiteral("Zipping"));
    status->show();
    // The window may go in the events the zip window lets run, here and at
    // each step: the work then stops and nothing of the window is touched.
    // (A Cancel pressed already, or the zip window gone, stops the first
    // step of the work, which says why.)
    const QPointer<frmSendItem> alive(this);
    ql::zipStatusStops();
    if (!alive) {
        ql::unloadZipStatus();
        return false;
    }

    // An item count of zero means not yet known: until a major status has filled it in,
    // dzip_ZipMinorStatus leaves the overall bar alone.
    m_currentItem = 0;
    m_itemCount = 0;
    zipfile::ZipWriter zip;
    // The slots answer through the cancel reference, so they must run before the signal returns; a
    // direct connection makes sure of that.
    connect(&zip, &zipfile::ZipWriter::ZipMajorStatus, this, &frmSendItem::dzip_ZipMajorStatus, Qt::DirectConnection);
    connect(&zip, &zipfile::ZipWriter::ZipMinorStatus, this, &frmSendItem::dzip_ZipMinorStatus, Qt::DirectConnection);
    const bool exported = store->ExportTransportFile(m_item->HDReference(), temporary, zip);
    // From here on only locals are used, because the window may have gone during the export; the
    // store is held by its own shared pointer.
    ql::unloadZipStatus();
    if (!exported)
        *reason = store->LastError();
    return exported;
}

bool frmSendItem::exportAudioFile(const QString &temporary, QString *reason)
{
    const auto store = runStore();
    if (!store) {
        *reason = tr("No audio store is open");
        return false;
    }
    // Checked before the store is asked to write, so an unreadable format leaves no output.
    if (!m_formatReadable) {
        *reason = tr("The audio format of this location cannot be read: %1").arg(m_sendTo->FormatString());
        return false;
    }
    if (store->ExportAudioFile(m_item->HDReference(), temporary, m_format.get()))
        return true;
    *reason = store->LastError();
    return false;
}

// A missing folder is made only below the home folder. Elsewhere, as with "/mnt/share" when
// nothing is mounted there, the send fails with a reason.
bool frmSendItem::moveOntoTarget(const QString &temporary, const QString &target, QString *reason)
{
    const QFileInfo folder(m_folder);
    if (!folder.exists()) {
        // The default location does not exist until something is sent there;
        // any other folder (a share that is not mounted) must not silently
        // receive a local one.
        if (!insideHome(m_folder)) {
            *reason = tr("The folder '%1' does not exist").arg(m_folder);
            return false;
        }
        // mkpath makes missing parent folders as well.
        if (!QDir().mkpath(m_folder)) {
            *reason = tr("The folder '%1' could not be made").arg(m_folder);
            return false;
        }
    } else if (!folder.isDir()) {
        *reason = tr("'%1' is not a folder").arg(m_folder);
        return false;
    }
    const ql::FileSystemUtility &files = ql::fileSystemUtility();
    const int32_t result = files.CopyFileWithProgress(
        temporary, target, QStringLiteral("Sending file '") + files.FileName(target) + QLatin1Char('\''), true, false);
    // Any other result is read as a system error number, which strerror turns into the text shown
    // to the person.
    if (result == 0)
        return true;
    *reason = QString::fromLocal8Bit(std::strerror(result));
    return false;
}

void frmSendItem::reportFailure(const QString &target, const QString &reason)
{
    // This form of arg fills both marks in one pass, so a "%2" inside the file name is not
    // replaced by the reason.
    qlGeneral::WriteTrace(QStringLiteral("frmSendItem: sending to '%1' failed - %2").arg(target, reason));
    services::msgBox(tr("The item could not be sent to '%1'.").arg(target) + QStringLiteral("\n\n") + reason,
                     services::vbExclamation);
}

void frmSendItem::dzip_ZipMajorStatus(const QString &status, int32_t, bool &cancel)
{
    ql::frmZipStatus *window = ql::zipStatus();
    window->lblMajor->setText(status);
    ql::zipprogress::ReadMajorStatus(status, m_currentItem, m_itemCount);
    const QPointer<frmSendItem> alive(this);
    // The order matters: zipStatusStops can let events run, and only afterwards does the pointer
    // tell whether the window survived them. A lost window cancels the job.
    cancel = ql::zipStatusStops() || !alive;
}

void frmSendItem::dzip_ZipMinorStatus(const QString &status, int32_t percent, bool &cancel)
{
    ql::frmZipStatus *window = ql::zipStatus();
    window->lblMinor->setText(status);
    // The bar takes 0 to 100, so 120 shows as 100 and -1 as 0.
    window->setMinorProgress(static_cast<int16_t>(qBound(0, percent, 100)));
    if (m_itemCount != 0)
        window->setMajorProgress(ql::zipprogress::OverallPercent(m_currentItem, m_itemCount, percent));
    const QPointer<frmSendItem> alive(this);
    cancel = ql::zipStatusStops() || !alive;
}

void frmSendItem::cmdCancel_Click()
{
    // Nothing is sent and nothing is deleted; the window and its location go.
    close();
}

// Escape arrives here and goes through close(), so it follows the same rule as the close box.
void frmSendItem::reject()
{
    if (!m_busy)
        close();
}

// Does not call QDialog's own closeEvent, which would call reject() and from there close() again.
void frmSendItem::closeEvent(QCloseEvent *event)
{
    // A send in progress finishes first; any other close frees the window.
    if (m_busy)
        event->ignore();
    else
        event->accept();
}

} // namespace desk
