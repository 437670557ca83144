#include "cd/CdGrabber.h"

#include <QFile>
#include <algorithm>
#include <QFileInfo>
#include <cdio/cdio.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>
#include <cstring>

namespace cd {

namespace {

bool isImage(const QString &device)
{
    return device.endsWith(QLatin1String(".cue"), Qt::CaseInsensitive);
}

} // namespace

CdGrabber::CdGrabber(QObject *parent)
    : QObject(parent)
{
    m_mediaCheck.setInterval(1000);
    connect(&m_mediaCheck, &QTimer::timeout, this, &CdGrabber::checkMedia);
}

CdGrabber::~CdGrabber()
{
    CloseDrive();
}

QString CdGrabber::DrivePath() const
{
    if (!m_device.isEmpty())
        return m_device;
    char *found = cdio_get_default_device(nullptr);
    const QString path = found ? QString::fromLocal8Bit(found) : QString();
    cdio_free(found);
    return path;
}

QString CdGrabber::DriveName() const
{
    const QString path = DrivePath();
    return path.isEmpty() ? QStringLiteral("(no CD drive)") : path;
}

bool CdGrabber::SelectDrive(int32_t drive)
{
    return drive == 0;
}

bool CdGrabber::OpenDrive()
{
    CloseDrive();
    m_lastError.clear();
    const QString path = DrivePath();
    if (path.isEmpty()) {
        m_lastError = QStringLiteral("There is no CD drive");
        return false;
    }
    if (isImage(path)) {
        // An image is a set of files: read as they stand, without a drive.
        const QFileInfo image(path);
        m_imageSize = image.size();
        m_imageTime = image.lastModified();
        m_image = std::make_unique<CueSheet>();
        if (!image.exists()) {
            m_image.reset();
            m_lastError = QStringLiteral("The CD drive %1 cannot be opened").arg(path);
            return false;
        }
        ReadDisc();
        m_mediaCheck.start();
        return true;
    }
    const QByteArray name = QFile::encodeName(path);
    m_cdio = cdio_open(name.constData(), DRIVER_DEVICE);
    if (!m_cdio) {
        m_lastError = QStringLiteral("The CD drive %1 cannot be opened").arg(path);
        return false;
    }
    ReadDisc();
    m_mediaCheck.start();
    return true;
}

void CdGrabber::CloseDrive()
{
    m_mediaCheck.stop();
    EndRead();
    if (m_drive)
        cdio_cddap_close_no_free_cdio(m_drive);
    m_drive = nullptr;
    if (m_cdio)
        cdio_destroy(m_cdio);
    m_cdio = nullptr;
    m_image.reset();
    m_tracks = 0;
    m_toc = TableOfContents();
}

bool CdGrabber::ReadDisc()
{
    EndRead();
    if (m_drive)
        cdio_cddap_close_no_free_cdio(m_drive);
    m_drive = nullptr;
    m_tracks = 0;
    m_toc = TableOfContents();
    if (m_image) {
        if (!m_image->Open(DrivePath())) {
            m_lastError = m_image->Error();
            return false;
        }
        for (const CueSheet::Track &track : m_image->Tracks())
            m_toc.trackStarts << track.discStart + kLeadInFrames;
        m_toc.leadOut = m_image->DiscBlocks() + kLeadInFrames;
        m_firstTrack = m_image->Tracks().first().number;
        m_tracks = int32_t(m_image->Tracks().size());
        m_track = 0;
        return true;
    }
    if (!m_cdio)
        return false;
    const track_t count = cdio_get_num_tracks(m_cdio);
    if (count == CDIO_INVALID_TRACK || count == 0)
        return false;
    m_firstTrack = cdio_get_first_track_num(m_cdio);
    for (track_t t = 0; t < count; ++t)
        m_toc.trackStarts << int32_t(cdio_get_track_lba(m_cdio, track_t(m_firstTrack + t)));
    m_toc.leadOut = int32_t(cdio_get_track_lba(m_cdio, CDIO_CDROM_LEADOUT_TRACK));
    m_drive = cdio_cddap_identify_cdio(m_cdio, CDDA_MESSAGE_FORGETIT, nullptr);
    if (m_drive && cdio_cddap_open(m_drive) != 0) {
        cdio_cddap_close_no_free_cdio(m_drive);
        m_drive = nullptr;
    }
    m_tracks = int32_t(count);
    m_track = 0;
    return true;
}

bool CdGrabber::SelectTrack(int32_t track)
{
    if (track < 0 || track >= m_tracks)
        return false;
    m_track = track;
    return true;
}

bool CdGrabber::IsDataTrack() const
{
    if (m_image)
        return m_tracks > 0 && !m_image->Tracks().at(m_track).audio;
    return m_cdio && m_tracks > 0 &&
           cdio_get_track_format(m_cdio, track_t(m_firstTrack + m_track)) != TRACK_FORMAT_AUDIO;
}

int32_t CdGrabber::firstSector() const
{
    return int32_t(cdio_get_track_lsn(m_cdio, track_t(m_firstTrack + m_track)));
}

int32_t CdGrabber::TrackBlocks() const
{
    if (m_image)
        return m_tracks > 0 ? m_image->Tracks().at(m_track).blocks : 0;
    if (!m_cdio || m_tracks == 0)
        return 0;
    return int32_t(cdio_get_track_last_lsn(m_cdio, track_t(m_firstTrack + m_track))) - firstSector() + 1;
}

bool CdGrabber::StartRead()
{
    EndRead();
    if (m_image && m_tracks > 0 && !IsDataTrack()) {
        m_readSector = 0;
        m_lastSector = TrackBlocks() - 1;
        m_stop = false;
        m_state = gsReading;
        return true;
    }
    if (!m_drive || IsDataTrack())
        return false;
    m_paranoia = cdio_paranoia_init(m_drive);
    if (!m_paranoia)
        return false;
    cdio_paranoia_modeset(m_paranoia, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
    m_readSector = firstSector();
    m_lastSector = m_readSector + TrackBlocks() - 1;
    cdio_paranoia_seek(m_paranoia, m_readSector, SEEK_SET);
    m_stop = false;
    m_state = gsReading;
    return true;
}

int32_t CdGrabber::ReadBlocks(int32_t blocks, QByteArray &buffer)
{
    buffer.clear();
    if (m_image && m_state == gsReading)
        return readImageBlocks(blocks, buffer);
    if (!m_paranoia || blocks <= 0)
        return 0;
    const int32_t first = firstSector();
    int32_t read = 0;
    while (read < blocks && m_readSector <= m_lastSector && !m_stop) {
        const int16_t *samples = cdio_paranoia_read(m_paranoia, nullptr);
        if (!samples)
            break;
        buffer.append(reinterpret_cast<const char *>(samples), kBlockSize);
        ++m_readSector;
        ++read;
    }
    const int32_t total = m_lastSector - first + 1;
    if (read > 0 && total > 0)
        emit OperationProgress(int32_t(100LL * (m_readSector - first) / total));
    return read;
}

int32_t CdGrabber::readImageBlocks(int32_t blocks, QByteArray &buffer)
{
    if (blocks <= 0 || m_stop || m_readSector > m_lastSector)
        return 0;
    const int32_t count = std::min(blocks, m_lastSector - m_readSector + 1);
    if (!m_image->ReadBlocks(m_track, m_readSector, count, buffer)) {
        m_lastError = m_image->Error();
        return 0;
    }
    m_readSector += count;
    const int32_t total = m_lastSector + 1;
    emit OperationProgress(int32_t(100LL * m_readSector / total));
    return count;
}

void CdGrabber::EndRead()
{
    if (m_paranoia)
        cdio_paranoia_free(m_paranoia);
    m_paranoia = nullptr;
    m_state = gsIdle;
    m_stop = false;
}

bool CdGrabber::imageChanged()
{
    const QFileInfo image(DrivePath());
    const qint64 size = image.exists() ? image.size() : -1;
    const QDateTime time = image.exists() ? image.lastModified() : QDateTime();
    if (size == m_imageSize && time == m_imageTime)
        return false;
    m_imageSize = size;
    m_imageTime = time;
    return true;
}

void CdGrabber::checkMedia()
{
    if ((!m_cdio && !m_image) || m_state == gsReading)
        return;
    const bool changed = isImage(DrivePath()) ? imageChanged() : cdio_get_media_changed(m_cdio) == 1;
    if (!changed)
        return;
    if (isImage(DrivePath())) {
        // An image is read again from its file.
        CloseDrive();
        if (!OpenDrive())
            m_mediaCheck.start();
    }
    emit MediaChange();
}

} // namespace cd
