/*
 * Runs the editor's file, playback, recording, editing and zoom calls over one document and one
 * transport. A typical edit passes refuse(), takes its frame range from the cursor, hands the work
 * to m_document and sends the return code through result(), which keeps the message for
 * LastError(). Changes come back through the document's AudioChanged signal into onAudioChanged(),
 * which brings channels, cursor, zoom and picture into line before passing the signal on. Copied
 * audio lives twice, as a WAV file and as pieces in memory, and pasting picks between them.
 */
#include "AudioEditor2.h"

#include "audiofile/AudioFileErrors.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryFile>
#include <algorithm>
#include <sys/stat.h>

namespace controls {

using namespace audiofile;

namespace {
// Used for both directions of the desktop clipboard, so audio put there by CopyToClipboard() is
// recognised by PasteFromClipboard().
const QString kWavMime = QStringLiteral("audio/wav");
}

// Members are built in the order the header declares them, so m_document must stay declared ahead
// of m_transport, which takes it here. The four helpers receive an editor that is still under
// construction: the members declared after them do not exist yet when their constructors run.
AudioEditor2::AudioEditor2(QWidget *parent)
    : QWidget(parent), m_transport(m_document), m_cursor(*this), m_markers(*this), m_channels(*this),
      m_transforms(*this)
{
    // Without tracking, Qt sends move events only while a button is held, and the pointer could
    // not be followed over the markers.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background before a paint, so paintEvent() has to cover the whole
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_document, &audioedit::AudioDocument::Progress, this, &AudioEditor2::Progress);
    // Only raises the flag; onAudioChanged() lowers it again once its listeners have run.
    connect(&m_document, &audioedit::AudioDocument::JobFailed, this, [this] { m_changeFailed = true; });
    connect(&m_document, &audioedit::AudioDocument::AudioChanged, this, &AudioEditor2::onAudioChanged);
    connect(&m_transport, &audioedit::AudioTransport::PositionChanged, this, [this] {
        update();
        emit PositionChanged();
    });
    connect(&m_transport, &audioedit::AudioTransport::Levels, this, &AudioEditor2::Levels);
    connect(&m_transport, &audioedit::AudioTransport::PlayStopped, this, [this] {
        update();
        emit PlayStopped();
    });
    connect(&m_transport, &audioedit::AudioTransport::RecordingStopped, this, [this](const QString &reason) {
        // A recording can change the length of the audio, so the cursor is brought back inside it
        // before listeners hear that recording ended.
        m_cursor.holdWithinAudio();
        update();
        emit RecordingStopped(reason);
    });
}

AudioEditor2::~AudioEditor2() = default;

// Brings the folder to the form the path building here relies on, where file names are simply
// appended: "C:\temp" becomes "C:/temp/". An empty folder stays empty, since adding a slash would
// turn it into the root directory.
void AudioEditor2::setTempFolder(const QString &folder)
{
    QString path = folder;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    m_document.setTemporaryFolder(path);
}

// A running document job outranks whatever the transport is doing. Otherwise the transport's own
// state number goes out unchanged, so its numbering must agree with EditorState; refuse(), for
// one, compares the result with esRecording.
int32_t AudioEditor2::State() const
{
    if (m_document.busy())
        return esBusy;
    return int32_t(m_transport.state());
}

// The guard at the head of operations that touch the document. It returns 0 when the call may go
// ahead, and otherwise an error with its message already set. Playing and paused pass, so an edit
// can start during playback.
int32_t AudioEditor2::refuse()
{
    if (State() == esBusy) {
        m_lastError = QStringLiteral("Another operation is still running");
        return afeInvalidArgument;
    }
    if (State() == esRecording) {
        m_lastError = QStringLiteral("The editor is recording");
        return afeInvalidArgument;
    }
    return 0;
}

// Fetches the document's message only on failure. A success leaves the previous text in place, so
// LastError() means something only after a non-zero return.
int32_t AudioEditor2::result(int32_t rc)
{
    if (rc)
        m_lastError = m_document.lastMessage();
    return rc;
}

// Without a selection both ends equal the cursor, which makes the edit a plain insertion that
// replaces nothing.
void AudioEditor2::editRange(int64_t &first, int64_t &last) const
{
    if (m_cursor.HasSelection()) {
        first = m_cursor.SelectionStart();
        last = m_cursor.SelectionEnd();
    } else {
        first = last = m_cursor.Position();
    }
}

// Builds the callback that drops the selection and puts the cursor behind the affected stretch:
// 300 frames placed at 1000 leave it at 1300. It captures this, so it must not be kept beyond the
// editor's life.
audioedit::AudioDocument::Done AudioEditor2::placeCursorAfter()
{
    return [this](int64_t at, int64_t length) { m_cursor.clearSelection(at + length); };
}

void AudioEditor2::onAudioChanged()
{
    // Pieces of audio no longer open are let go; the clip file stays.
    if (!m_clip.empty() && m_clipAudio != m_document.audioIdentity())
        m_clip = {};
    if (m_document.lastJobError())
        m_lastError = m_document.lastMessage();
    // Rebuilt only when the count differs, so an ordinary edit keeps the current channel settings.
    if (m_channels.Count() != m_document.channels())
        m_channels.reset(m_document.channels());
    // Opening returns while the work may still be running, so the flag waits for a change that
    // arrives with the document idle. It is lowered before the zoom, and later edits then keep the
    // user's view.
    if (m_zoomAfterOpen && !m_document.busy()) {
        m_zoomAfterOpen = false;
        m_cursor.clearSelection(0);
        m_cursor.showAll();
    }
    m_cursor.holdWithinAudio();
    redraw();
    emit AudioChanged();
    // Lowered after the emit, because directly connected slots read ChangeFailed() while the
    // signal is being delivered.
    m_changeFailed = false;
}

// Marks the picture stale as well as asking for a repaint. Position and play events call update()
// alone and leave the stale flag as it is.
void AudioEditor2::redraw()
{
    m_imageStale = true;
    update();
}

// File.

int32_t AudioEditor2::OpenFile(const QString &path)
{
    if (const int32_t rc = refuse())
        return rc;
    m_transport.stop();
    m_markers.Clear();
    // Set before the call because the change signal may arrive while openFile() is still running.
    // An immediate error takes it back, so that a later, unrelated change does not reset the
    // cursor and zoom.
    m_zoomAfterOpen = true;
    const int32_t rc = m_document.openFile(path);
    if (rc)
        m_zoomAfterOpen = false;
    return result(rc);
}

int32_t AudioEditor2::NewAudio(int32_t sampleRate, int16_t channels)
{
    if (const int32_t rc = refuse())
        return rc;
    m_transport.stop();
    m_markers.Clear();
    m_zoomAfterOpen = true;
    return result(m_document.newAudio(sampleRate, channels));
}

int32_t AudioEditor2::SaveFile(const QString &path, bool selectionOnly, int32_t kind)
{
    if (const int32_t rc = refuse())
        return rc;
    int64_t first = 0;
    int64_t last = 0;
    // Asking for the selection when there is none falls through with 0 and 0, the same range a
    // full save passes.
    if (selectionOnly && m_cursor.HasSelection()) {
        first = m_cursor.SelectionStart();
        last = m_cursor.SelectionEnd();
    }
    return result(m_document.saveFile(path, first, last, kind));
}

int32_t AudioEditor2::CloseFile()
{
    if (const int32_t rc = refuse())
        return rc;
    m_transport.stop();
    m_markers.Clear();
    return result(m_document.closeFile());
}

QString AudioEditor2::clipPath() const
{
    return TempFolder() + QStringLiteral("clipboard.wav");
}

namespace {

// What tells one writing of the clip file from another: the file is always
// written beside and renamed into place, so every writing is a new file.
QString fileStamp(const QString &path)
{
    struct stat status {};
    // stat() wants the name in the file system's own byte encoding, hence encodeName(). A file
    // that cannot be examined gives an empty stamp.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QString();
    return QStringLiteral("%1:%2:%3:%4.%5")
        .arg(status.st_dev)
        .arg(status.st_ino)
        .arg(status.st_size)
        .arg(status.st_mtim.tv_sec)
        .arg(status.st_mtim.tv_nsec);
}

} // namespace

QString AudioEditor2::ClipFile() const
{
    return clipPath();
}

// The pieces refer to the audio they were cut from, so they count only while that audio is open,
// its rate and channels still fit, and the clip file is the one written here. Another surface's
// copy replaces the file and changes the stamp, which sends the paste to the file instead. The
// disk is asked last, after the cheap tests.
bool AudioEditor2::clipPiecesUsable() const
{
    return !m_clip.empty() && m_clipAudio == m_document.audioIdentity() &&
           m_clip.holdsFormat(m_document.rate(), m_document.channels()) && fileStamp(clipPath()) == m_clipStamp;
}

// Transport.

int32_t AudioEditor2::Play()
{
    return startPlay(m_playMode);
}

// The mode is remembered even if this start is refused, and the plain Play() uses it from then on.
int32_t AudioEditor2::Play(int32_t &mode)
{
    m_playMode = mode;
    return startPlay(mode);
}

int32_t AudioEditor2::startPlay(int32_t mode)
{
    if (const int32_t rc = refuse())
        return rc;
    if (!m_document.hasAudio() || m_document.length() == 0) {
        m_lastError = QStringLiteral("There is no audio to play");
        return afeInvalidArgument;
    }
    m_transport.setPlaybackDevice(m_playbackDevice.number);
    const int64_t length = m_document.length();
    // A cursor at or past the end would leave nothing to play, so playback begins at 0.
    const int64_t cursor = m_cursor.Position() >= length ? 0 : m_cursor.Position();
    m_transport.stop();
    const bool selection = m_cursor.HasSelection() && m_cursor.SelectionEnd() > m_cursor.SelectionStart();
    const int64_t selStart = m_cursor.SelectionStart();
    const int64_t selEnd = m_cursor.SelectionEnd();
    // Keeps the start inside the selection. With 100 to 200 selected, a cursor at 150 starts at
    // 150, while one at 50 or 200 starts at 100, since the end is exclusive.
    auto within = [&](int64_t at) { return at >= selStart && at < selEnd ? at : selStart; };
    bool started = false;
    switch (mode) {
    case 1:
        started = selection ? m_transport.play(within(cursor), selEnd, false) : m_transport.play(cursor, length, false);
        break;
    case 3:
        // The starting point and the loop's start are passed separately: the first pass may begin
        // at the cursor in mid-selection, while the loop belongs to the whole selection, or to the
        // whole audio from 0.
        started = selection ? m_transport.play(within(cursor), selEnd, true, selStart)
                            : m_transport.play(cursor, length, true, 0);
        break;
    // Mode 2 and any unlisted number land here: the selection sets only where playback starts, and
    // it runs on to the end of the audio.
    default:
        started = m_transport.play(selection ? within(cursor) : cursor, length, false);
        break;
    }
    update();
    if (!started) {
        m_lastError = QStringLiteral("The playback device did not start");
        return afeDeviceIO;
    }
    return 0;
}

int32_t AudioEditor2::Pause()
{
    m_transport.pause();
    update();
    return 0;
}

// Anything but a paused transport is left alone and reported as success, so a stray call is
// harmless.
int32_t AudioEditor2::Resume()
{
    if (m_transport.state() != audioedit::AudioTransport::Paused)
        return 0;
    if (!m_transport.resume()) {
        m_lastError = QStringLiteral("The playback device did not start");
        return afeDeviceIO;
    }
    return 0;
}

// Does not go through refuse(), which would turn it away during a recording, the very state it has
// to end.
int32_t AudioEditor2::Stop()
{
    // Read before stop(), which changes the state being asked about.
    const bool recording = m_transport.state() == audioedit::AudioTransport::Recording;
    m_transport.stop();
    if (recording)
        m_cursor.holdWithinAudio();
    update();
    return 0;
}

int32_t AudioEditor2::Record(int32_t)
{
    // Cleared first, so that a refusal for another reason does not repeat the answer of an earlier
    // attempt.
    m_inputDeviceMissing = false;
    // Stricter than refuse(): playing and paused also block a recording.
    if (State() != esStopped) {
        m_lastError = QStringLiteral("The editor is busy");
        return afeInvalidArgument;
    }
    if (!m_document.hasAudio()) {
        m_lastError = QStringLiteral("There is no audio to record into");
        return afeInvalidArgument;
    }
    m_transport.setRecordingDevice(m_recordingDevice.number);
    m_transport.setStartOnLevel(m_recorder.startOnLevel);
    m_transport.setStartLevel(m_recorder.level);
    int64_t first = 0;
    int64_t last = 0;
    editRange(first, last);
    if (!m_transport.record(first, last)) {
        m_inputDeviceMissing = m_transport.inputMissing();
        m_lastError = m_inputDeviceMissing ? QStringLiteral("No input device was found")
                                           : QStringLiteral("The recording device did not start");
        return afeDeviceIO;
    }
    // Done only after a successful start, so a failed one leaves the selection as it was.
    m_cursor.clearSelection(first);
    return 0;
}

// View.

void AudioEditor2::ZoomFull()
{
    m_cursor.showAll();
}

// Doubles the view around its middle. With 1000 frames, a view of 400 to 600 becomes 300 to 700.
// Near an edge the overhang moves to the other side: 0 to 200 gives -100 to 300, shifted to 0 to
// 400, and 800 to 1000 gives 700 to 1100, shifted to 600 to 1000.
void AudioEditor2::ZoomOut()
{
    // At least 1, because doubling an empty view would leave it empty.
    const int64_t width = std::max<int64_t>(1, m_cursor.ViewEnd() - m_cursor.ViewStart());
    const int64_t middle = m_cursor.ViewStart() + width / 2;
    int64_t first = middle - width;
    int64_t last = middle + width;
    const int64_t length = m_cursor.AudioLength();
    // Held within the audio, keeping the doubled width where it fits.
    if (first < 0) {
        last = std::min(length, last - first);
        first = 0;
    }
    if (last > length) {
        first = std::max<int64_t>(0, first - (last - length));
        last = length;
    }
    m_cursor.show(first, last);
}

void AudioEditor2::ZoomSelection()
{
    if (m_cursor.HasSelection())
        m_cursor.show(m_cursor.SelectionStart(), m_cursor.SelectionEnd());
}

void AudioEditor2::ZoomTo(int64_t first, int64_t last)
{
    m_cursor.show(std::min(first, last), std::max(first, last));
}

// Edits.

int32_t AudioEditor2::Copy()
{
    if (const int32_t rc = refuse())
        return rc;
    if (!m_cursor.HasSelection())
        return 0;
    // Written now, in this audio's own format, so the clip means the same
    // to every surface and to this one after it opens other audio.
    audioedit::SaveRequest request;
    request.path = clipPath();
    request.pieces = m_document.content().slice(m_cursor.SelectionStart(), m_cursor.SelectionEnd());
    request.rate = m_document.rate();
    request.channels = m_document.channels();
    request.kind = audioedit::skWav;
    QString message;
    // The old pieces and stamp go before the write, so a failed copy cannot leave them paired with
    // a clip file in an unknown state.
    m_clip = {};
    m_clipStamp.clear();
    if (const int32_t rc = audioedit::saveAudio(request, [](double) {}, message)) {
        m_lastError = QStringLiteral("The clip area could not be written: %1").arg(message);
        return rc;
    }
    m_clip = request.pieces;
    m_clipAudio = m_document.audioIdentity();
    m_clipStamp = fileStamp(request.path);
    return 0;
}

int32_t AudioEditor2::Cut()
{
    // The copy must succeed first: if the clip cannot be written, the audio is left untouched.
    // Without a selection both steps do nothing and return 0.
    if (const int32_t rc = Copy())
        return rc;
    return Delete();
}

int32_t AudioEditor2::Delete()
{
    if (const int32_t rc = refuse())
        return rc;
    if (!m_cursor.HasSelection())
        return 0;
    return result(m_document.remove(m_cursor.SelectionStart(), m_cursor.SelectionEnd(), placeCursorAfter()));
}

int32_t AudioEditor2::Paste()
{
    if (const int32_t rc = refuse())
        return rc;
    int64_t first = 0;
    int64_t last = 0;
    editRange(first, last);
    // Splicing the pieces avoids reading the file back; the file is the way in for audio copied
    // elsewhere or before another file was opened.
    if (clipPiecesUsable())
        return result(m_document.replace(first, last, m_clip, placeCursorAfter()));
    const QFileInfo clip(ClipFile());
    // 44 bytes is the size of a plain WAV header, so a file no larger than that holds no samples.
    if (!clip.exists() || clip.size() <= 44) {
        m_lastError = QStringLiteral("The clip area is empty");
        return afeFileNotFound;
    }
    return result(m_document.insertFile(ClipFile(), first, last, placeCursorAfter()));
}

int32_t AudioEditor2::Undo()
{
    if (const int32_t rc = refuse())
        return rc;
    return result(m_document.undo());
}

int32_t AudioEditor2::Redo()
{
    if (const int32_t rc = refuse())
        return rc;
    return result(m_document.redo());
}

int32_t AudioEditor2::InsertFile(const QString &path)
{
    if (const int32_t rc = refuse())
        return rc;
    int64_t first = 0;
    int64_t last = 0;
    editRange(first, last);
    return result(m_document.insertFile(path, first, last, placeCursorAfter()));
}

int32_t AudioEditor2::MixPaste(double existingPercent, double newPercent)
{
    if (const int32_t rc = refuse())
        return rc;
    // Only the start of the selection matters here: mixing lays the new audio over what is there
    // from that frame on, and the selection's end is not passed.
    const int64_t at = m_cursor.HasSelection() ? m_cursor.SelectionStart() : m_cursor.Position();
    if (clipPiecesUsable())
        return result(m_document.mix(at, m_clip, existingPercent, newPercent, m_channels.acting(),
                                     m_transforms.ProcessOption()));
    const QFileInfo clip(ClipFile());
    if (!clip.exists() || clip.size() <= 44) {
        m_lastError = QStringLiteral("The clip area is empty");
        return afeFileNotFound;
    }
    return result(m_document.mixFile(at, ClipFile(), existingPercent, newPercent, m_channels.acting(),
                                     m_transforms.ProcessOption()));
}

int32_t AudioEditor2::MixInsertFile(double existingPercent, const QString &path, double newPercent)
{
    if (const int32_t rc = refuse())
        return rc;
    const int64_t at = m_cursor.HasSelection() ? m_cursor.SelectionStart() : m_cursor.Position();
    return result(m_document.mixFile(at, path, existingPercent, newPercent, m_channels.acting(),
                                     m_transforms.ProcessOption()));
}

int32_t AudioEditor2::CopyToClipboard()
{
    if (const int32_t rc = refuse())
        return rc;
    if (!m_document.hasAudio())
        return 0;
    // The temporary file is deleted when this function returns, so its bytes are read into memory
    // for the clipboard first.
    QTemporaryFile file(TempFolder() + QStringLiteral("desktop-clip-XXXXXX.wav"));
    if (!file.open())
        return afePathFileAccess;
    int64_t first = 0;
    // Unlike Copy(), no selection means the whole audio.
    int64_t last = m_document.length();
    if (m_cursor.HasSelection()) {
        first = m_cursor.SelectionStart();
        last = m_cursor.SelectionEnd();
    }
    if (const int32_t rc = m_document.writeWav(file.fileName(), first, last))
        return result(rc);
    QFile written(file.fileName());
    if (!written.open(QIODevice::ReadOnly))
        return afePathFileAccess;
    auto *data = new QMimeData;
    data->setData(kWavMime, written.readAll());
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(data);
    return 0;
}

int32_t AudioEditor2::PasteFromClipboard()
{
    if (const int32_t rc = refuse())
        return rc;
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(kWavMime)) {
        m_lastError = QStringLiteral("The clipboard holds no audio");
        return afeInvalidFileFormat;
    }
    QTemporaryFile file(TempFolder() + QStringLiteral("desktop-paste-XXXXXX.wav"));
    // The flush pushes buffered bytes to disk, because the probe and the insert read the file by
    // name. Closing keeps it there until the object is destroyed.
    if (!file.open() || file.write(data->data(kWavMime)) < 0 || !file.flush())
        return afePathFileAccess;
    file.close();
    if (!m_document.hasAudio()) {
        // Nothing open: the pasted audio becomes the audio, at its own rate.
        int rate = 0;
        int channels = 0;
        QString message;
        // Probed before newAudio(), so data that cannot be read leaves the editor with nothing
        // open.
        if (const int32_t rc = audioedit::probeAudioFile(file.fileName(), 44100, 2, rate, channels, message)) {
            m_lastError = message;
            return rc;
        }
        m_document.newAudio(rate, channels);
    }
    // The insert is finished when it returns, which matters because the temporary file disappears
    // right after.
    return InsertFile(file.fileName());
}

} // namespace controls
