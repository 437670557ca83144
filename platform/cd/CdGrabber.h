#pragma once
// Reads audio tracks from a CD drive through libcdio and cdio-paranoia, or
// from a ".cue" disc image straight from its files (an image needs none of
// paranoia's retries, and a stop is seen at the next read). Drive 0 is the device or
// image given with setDevice; with none, the first drive libcdio finds.
// Tracks are counted from 0 in SelectTrack; a block is one CD frame of
// 2,352 bytes (1/75 s of 44.1 kHz 16-bit stereo).
//
// While the drive is open a check every second raises MediaChange when the
// disc changes: the drive's own answer, or, for an image, a change of its
// file's size or time. ReadBlocks raises OperationProgress with the
// percentage of the track read.
#include "cd/CddbDiscId.h"
#include "cd/CueSheet.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>

struct _CdIo;
struct cdrom_drive_s;
struct cdrom_paranoia_s;

namespace cd {

class CdGrabber : public QObject {
    Q_OBJECT
public:
    enum States : int32_t { gsIdle = 0, gsReading = 1 };
    static constexpr int32_t kBlockSize = 2352;

    explicit CdGrabber(QObject *parent = nullptr);
    ~CdGrabber() override;

    // The device or ".cue" image of drive 0; "" for the first drive found.
    void setDevice(const QString &device) { m_device = device; }

    // Opens drive 0 and reads its disc; False (LastError says why) when
    // there is no such drive. An open drive without a disc is no failure.
    bool OpenDrive();
    void CloseDrive();
    bool IsOpen() const { return m_cdio != nullptr || m_image != nullptr; }
    // The drive's name for messages, and its path.
    QString DriveName() const;
    QString DrivePath() const;
    // Only drive 0 exists; another number is refused.
    bool SelectDrive(int32_t drive);
    // Reads the disc's table of contents; False without a disc (for an
    // image that cannot be used, LastError says why).
    bool ReadDisc();
    bool MediaPresent() const { return m_tracks > 0; }
    int32_t TrackCount() const { return m_tracks; }
    // The table of contents in CDDB's terms.
    TableOfContents Toc() const { return m_toc; }

    bool SelectTrack(int32_t track);
    bool IsDataTrack() const;
    int32_t TrackBlocks() const;
    int32_t BlockSize() const { return kBlockSize; }

    int32_t State() const { return m_state; }
    // Ends a read at its next block.
    void StopOperation() { m_stop = true; }
    // Starts reading the current audio track from its start.
    bool StartRead();
    // Up to `blocks` blocks of the track into `buffer` (replaced), 16-bit
    // little-endian stereo; the number read, 0 at the end of the track, on a
    // stop or a failure (LastError then says why).
    int32_t ReadBlocks(int32_t blocks, QByteArray &buffer);
    void EndRead();

    QString LastError() const { return m_lastError; }

signals:
    void MediaChange();
    void OperationProgress(int32_t percent);

private:
    void checkMedia();
    bool imageChanged();
    int32_t firstSector() const;
    int32_t readImageBlocks(int32_t blocks, QByteArray &buffer);

    QString m_device;
    QString m_lastError;
    _CdIo *m_cdio = nullptr;
    std::unique_ptr<CueSheet> m_image;
    cdrom_drive_s *m_drive = nullptr;
    cdrom_paranoia_s *m_paranoia = nullptr;
    int32_t m_tracks = 0;
    int32_t m_firstTrack = 1;
    int32_t m_track = 0;
    int32_t m_state = gsIdle;
    int32_t m_readSector = 0;
    int32_t m_lastSector = 0;
    bool m_stop = false;
    TableOfContents m_toc;
    QTimer m_mediaCheck;
    qint64 m_imageSize = -1;
    QDateTime m_imageTime;
};

} // namespace cd
