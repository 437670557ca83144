#pragma once
// The peak data of an audio file, for drawing its waveform: for each block
// of kBlockFrames frames and each channel, the lowest and the highest
// sample. It is kept in the peak file beside the audio (StoreLayout: the
// audio file's folder, "Peakfiles", its name and ".ppk"), built once when a
// recording ends, a cart is copied or the audio editor asks.
//
// A build reads the whole file on the calling thread and reports through
// ScanAudioStart (the name scanned), ScanAudioProgress (percent) and
// ScanAudioEnd, so a window can show its progress.
//
// A peak file records the size and modification time its audio file had
// when it was built; once either differs (the audio was edited or replaced)
// the peak file counts as missing.
//
// The file (little-endian):
//   "NRPK", version (u16 = 2), channels (u16), sample rate (u32),
//   frames (u64), frames per block (u32), description length in bytes
//   (u32), the audio file's size in bytes (u64) and modification time in
//   milliseconds since 1970 UTC (i64), the description (UTF-8), then per
//   block and channel the lowest and the highest sample (i16 each).
// It is written beside its final name and renamed into place, so a reader
// never sees half of one.

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

namespace audiostore {

class PeakFile : public QObject {
    Q_OBJECT
public:
    static constexpr int kBlockFrames = 256;

    explicit PeakFile(QObject *parent = nullptr);

    // The peak file of an audio file.
    static QString PeakFileName(const QString &audioFile);

    // Reads the audio file and writes its peak file. `Description` is kept
    // in the peak file (the file's name when empty); `Flags` is the
    // callers' and changes nothing. The data stays loaded. False, with
    // LastError, when the audio cannot be read or the peak file written.
    bool BuildPeakFile(const QString &audioFile, const QString &Description = {}, int32_t Flags = 0);
    // Scans the audio file into the peak file `peakFileName`; an empty name
    // takes the store's place for it (PeakFileName), handed back through
    // the argument. The description is `Description` when set, else the
    // audio file's name. `Overwrite` False keeps a peak file that still
    // matches its audio and only loads it. 0 when the peak data was built
    // (or kept), else not 0 with LastError. The data stays loaded.
    int32_t Scan(const QString &audioFile, QString &peakFileName, bool Overwrite = true);
    // Loads the peak data of an audio file from its peak file; with
    // `BuildWhenMissing`, a missing peak file, one that no longer matches
    // its audio (size or modification time) or an unreadable one is built
    // first. False, with LastError, when there is none to load.
    bool Load(const QString &audioFile, bool BuildWhenMissing = false);

    int16_t Channels() const { return m_channels; }
    int32_t SampleRate() const { return m_sampleRate; }
    int64_t Frames() const { return m_frames; }
    int64_t Blocks() const;
    // The lowest and the highest sample of block `block` (from 0) of
    // channel `channel` (from 0); 0 outside the data.
    int16_t Lowest(int64_t block, int channel) const;
    int16_t Highest(int64_t block, int channel) const;
    // Every pair, block after block, channel after channel.
    const std::vector<int16_t> &Peaks() const { return m_peaks; }
    // The audio's length in hundredths of a second.
    int32_t TotalLength() const;
    // The description of the data loaded; setting it names the next scan.
    QString Description() const { return m_description; }
    void setDescription(const QString &description) { m_nextDescription = description; }
    QString LastError() const { return m_lastError; }

signals:
    void ScanAudioStart(const QString &name);
    void ScanAudioProgress(int16_t Percent);
    void ScanAudioEnd();

private:
    bool fail(const QString &text);
    bool scan(const QString &audioFile, const QString &description);
    // Scans and writes to `peakFile` (empty: the store's place, set).
    bool scanInto(const QString &audioFile, const QString &Description, QString &peakFile);
    bool write(const QString &peakFile);
    bool read(const QString &peakFile);
    // Whether the peak file read last still matches its audio file.
    bool matches(const QString &audioFile) const;
    void clear();

    int16_t m_channels = 0;
    int32_t m_sampleRate = 0;
    int64_t m_frames = 0;
    std::vector<int16_t> m_peaks;
    QString m_description;
    QString m_nextDescription;
    QString m_lastError;
    // What the audio file was when its peak data was made.
    qint64 m_audioBytes = -1;
    qint64 m_audioModified = 0;
};

} // namespace audiostore
