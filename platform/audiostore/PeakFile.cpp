/*
 * Reduces an audio file to one lowest and highest sample pair per block and channel, and stores
 * the result with a stamp of the audio's size and time. Load and Scan first try the existing peak
 * file through read and then matches, which compares the stamp that read has just filled in. When
 * that does not serve, scan gathers the pairs in memory and write saves them. The members hold one
 * data set at a time, so the public calls clear it before they start.
 */
#include "audiostore/PeakFile.h"

#include "audiostore/StoreLayout.h"
#include "audiostore/StoreTemporaries.h"

#include "audiofile/AudioFile.h"
#include "config/FileModes.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace audiostore {

namespace {

constexpr char kMagic[4] = {'N', 'R', 'P', 'K'};
// Raise this whenever the layout changes: read accepts this exact version and reports another one
// as damaged, which makes Load build the file again when it is allowed to.
constexpr quint16 kVersion = 2;
// The most channels a peak file may claim; more means a damaged file.
constexpr quint16 kMostChannels = 64;
// Frames read from the audio at a time.
constexpr int64_t kReadFrames = PeakFile::kBlockFrames * 64;
// Bytes of the fixed part of the header.
constexpr qint64 kHeaderBytes = 4 + 2 + 2 + 4 + 8 + 4 + 4 + 8 + 8;

} // namespace

PeakFile::PeakFile(QObject *parent)
    : QObject(parent)
{
}

QString PeakFile::PeakFileName(const QString &audioFile)
{
    return StoreLayout::peakFile(audioFile);
}

bool PeakFile::fail(const QString &text)
{
    m_lastError = text;
    return false;
}

// The size of -1 can equal no real file's size, so matches fails on cleared data. The last error
// and the name set for the next scan are left alone.
void PeakFile::clear()
{
    m_channels = 0;
    m_sampleRate = 0;
    m_frames = 0;
    m_peaks.clear();
    m_description.clear();
    m_audioBytes = -1;
    m_audioModified = 0;
}

// Rounds up, so a last partial block counts: 257 frames give (257 + 255) / 256 = 2 blocks, and 0
// frames give 0.
int64_t PeakFile::Blocks() const
{
    return (m_frames + kBlockFrames - 1) / kBlockFrames;
}

// The pairs lie block after block, channel after channel, lowest before highest. In a stereo file,
// block 3 of channel 1 starts at (3 * 2 + 1) * 2 = 14, and its highest sample is at 15.
int16_t PeakFile::Lowest(int64_t block, int channel) const
{
    const int64_t at = (block * m_channels + channel) * 2;
    if (block < 0 || channel < 0 || channel >= m_channels || at + 1 >= int64_t(m_peaks.size()))
        return 0;
    return m_peaks[size_t(at)];
}

int16_t PeakFile::Highest(int64_t block, int channel) const
{
    const int64_t at = (block * m_channels + channel) * 2 + 1;
    if (block < 0 || channel < 0 || channel >= m_channels || at >= int64_t(m_peaks.size()))
        return 0;
    return m_peaks[size_t(at)];
}

// Adding half the sample rate rounds to the nearest hundredth: 1250 frames at 48000 Hz give
// (125000 + 24000) / 48000 = 3, where plain division would give 2.
int32_t PeakFile::TotalLength() const
{
    if (m_sampleRate <= 0)
        return 0;
    return int32_t((m_frames * 100 + m_sampleRate / 2) / m_sampleRate);
}

// The empty name makes scanInto choose the store's place. If only the writing fails, the result is
// false but the scanned data stays loaded.
bool PeakFile::BuildPeakFile(const QString &audioFile, const QString &Description, int32_t)
{
    m_lastError.clear();
    clear();
    QString peakFile;
    return scanInto(audioFile, Description, peakFile);
}

bool PeakFile::scanInto(const QString &audioFile, const QString &Description, QString &peakFile)
{
    // The caller's description goes first, then the one from setDescription, then the bare file
    // name.
    QString description = Description.isEmpty() ? m_nextDescription : Description;
    if (description.isEmpty())
        description = QFileInfo(audioFile).fileName();
    if (!scan(audioFile, description))
        return false;
    if (peakFile.isEmpty())
        peakFile = PeakFileName(audioFile);
    return write(peakFile);
}

int32_t PeakFile::Scan(const QString &audioFile, QString &peakFileName, bool Overwrite)
{
    m_lastError.clear();
    clear();
    const QString peakFile = peakFileName.isEmpty() ? PeakFileName(audioFile) : peakFileName;
    // The order of these tests matters: read loads the recorded size and time that matches
    // compares. When all hold, the data is already loaded and no scan signals are raised.
    if (!Overwrite && QFileInfo::exists(peakFile) && read(peakFile) && matches(audioFile)) {
        peakFileName = peakFile;
        return 0;
    }
    // An outdated peak file has filled the members by now, and an unreadable one has set the error
    // text; neither may survive into the new scan.
    clear();
    m_lastError.clear();
    QString written = peakFile;
    // 1 means the audio file is not there; 2 covers the other failures, including a peak file that
    // could not be written. The caller's name argument is left unchanged in both cases.
    if (!scanInto(audioFile, QString(), written))
        return QFileInfo(audioFile).isFile() ? 2 : 1;
    peakFileName = written;
    return 0;
}

bool PeakFile::matches(const QString &audioFile) const
{
    const QFileInfo audio(audioFile);
    return audio.isFile() && audio.size() == m_audioBytes &&
           audio.lastModified().toMSecsSinceEpoch() == m_audioModified;
}

bool PeakFile::scan(const QString &audioFile, const QString &description)
{
    audiofile::AudioFile file;
    if (audioFile.isEmpty() || !QFileInfo(audioFile).isFile())
        return fail(QStringLiteral("The audio file '%1' does not exist").arg(audioFile));
    if (file.Open(audioFile) != 0)
        return fail(QStringLiteral("The audio file '%1' could not be read: %2").arg(audioFile, file.LastError()));
    const int16_t channels = file.Channels();
    // The upper limit is the one read applies, so a scan cannot produce a file that read would
    // refuse for its channel count.
    if (channels <= 0 || channels > int16_t(kMostChannels) || file.SampleRate() <= 0)
        return fail(QStringLiteral("The audio file '%1' has no audio to scan").arg(audioFile));

    // Taken before reading, so a file rewritten during the scan is scanned
    // again next time.
    const QFileInfo audio(audioFile);
    const qint64 audioBytes = audio.size();
    const qint64 audioModified = audio.lastModified().toMSecsSinceEpoch();
    emit ScanAudioStart(description);
    // At least 1, because the percentage below divides by it.
    const int64_t expected = std::max<int64_t>(1, file.LengthInSamples());
    std::vector<int16_t> peaks;
    // The extremes are swapped on purpose, so the first sample of a block replaces both.
    std::vector<int16_t> lowest(size_t(channels), std::numeric_limits<int16_t>::max());
    std::vector<int16_t> highest(size_t(channels), std::numeric_limits<int16_t>::min());
    int framesInBlock = 0;
    int64_t frames = 0;
    // Differs from every percentage, so the first one is reported even when it is 0.
    int16_t reported = -1;
    // Appends one pair per channel in the order Lowest and Highest index them, then resets the
    // extremes for the next block.
    const auto closeBlock = [&] {
        for (int c = 0; c < channels; ++c) {
            peaks.push_back(lowest[size_t(c)]);
            peaks.push_back(highest[size_t(c)]);
            lowest[size_t(c)] = std::numeric_limits<int16_t>::max();
            highest[size_t(c)] = std::numeric_limits<int16_t>::min();
        }
        framesInBlock = 0;
    };
    for (;;) {
        const std::vector<int16_t> samples = file.ReadSamples(kReadFrames);
        if (samples.empty())
            break;
        const size_t count = samples.size() / size_t(channels);
        // A run of frames up to the end of the current block at a time, one
        // channel after the other, over plain pointers: the scan of a long
        // cart is bound by this loop.
        for (size_t f = 0; f < count;) {
            // Stops at whichever comes first, the end of the samples or of the block. With 200
            // frames already in the block and 1000 read, the runs are 56, 256, 256, 256 and 176;
            // the last leaves its block open for the next read.
            const size_t run = std::min(count - f, size_t(kBlockFrames - framesInBlock));
            for (int c = 0; c < channels; ++c) {
                const int16_t *value = samples.data() + f * size_t(channels) + size_t(c);
                int16_t low = lowest[size_t(c)];
                int16_t high = highest[size_t(c)];
                for (size_t i = 0; i < run; ++i, value += channels) {
                    low = std::min(low, *value);
                    high = std::max(high, *value);
                }
                lowest[size_t(c)] = low;
                highest[size_t(c)] = high;
            }
            f += run;
            framesInBlock += int(run);
            if (framesInBlock == kBlockFrames)
                closeBlock();
        }
        frames += int64_t(count);
        // A compressed file's stated length is an estimate: 100 only at the end.
        const auto percent = int16_t(std::min<int64_t>(99, frames * 100 / expected));
        // Many reads can fall on the same percentage, so the signal goes out only when the number
        // changes.
        if (percent != reported) {
            reported = percent;
            emit ScanAudioProgress(percent);
        }
    }
    // Keeps the partial block at the end: 600 frames make blocks of 256, 256 and 88. Without it
    // the pairs would fall short of the count Blocks gives, and read would reject the file.
    if (framesInBlock > 0)
        closeBlock();
    emit ScanAudioProgress(100);
    emit ScanAudioEnd();

    // The members are filled only after ScanAudioEnd, so a slot called directly by that signal
    // still finds the cleared data, and the peak file is not written yet.
    m_channels = channels;
    m_sampleRate = file.SampleRate();
    m_frames = frames;
    m_peaks = std::move(peaks);
    m_description = description;
    m_audioBytes = audioBytes;
    m_audioModified = audioModified;
    return true;
}

bool PeakFile::write(const QString &peakFile)
{
    if (!config::MakeFolder(QFileInfo(peakFile).path()))
        return fail(QStringLiteral("The folder of the peak file '%1' could not be made").arg(peakFile));
    ReplacementFile out(peakFile, QStringLiteral("peaks"));
    if (!out.open())
        return fail(QStringLiteral("The peak file '%1' could not be written: %2").arg(peakFile, out.failure()));
    QDataStream stream(&out);
    stream.setByteOrder(QDataStream::LittleEndian);
    const QByteArray description = m_description.toUtf8();
    stream.writeRawData(kMagic, sizeof kMagic);
    // The casts fix the width of each field. Their order and sizes must agree with read and with
    // kHeaderBytes, so change all three together.
    stream << kVersion << quint16(m_channels) << quint32(m_sampleRate) << quint64(m_frames) << quint32(kBlockFrames)
           << quint32(description.size()) << quint64(std::max<qint64>(0, m_audioBytes)) << qint64(m_audioModified);
    stream.writeRawData(description.constData(), int(description.size()));
    for (const int16_t value : m_peaks)
        stream << qint16(value);
    // The commit is reached only when every value went into the stream without error, so a failed
    // write does not replace the existing file.
    if (stream.status() != QDataStream::Ok || !out.commit())
        return fail(QStringLiteral("The peak file '%1' could not be written: %2").arg(peakFile, out.failure()));
    return true;
}

// Everything is read into locals and checked first; the members change only at the end, so a
// damaged file leaves them as they were.
bool PeakFile::read(const QString &peakFile)
{
    QFile in(peakFile);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("The peak file '%1' could not be read").arg(peakFile));
    const qint64 size = in.size();
    const auto damaged = [&] { return fail(QStringLiteral("The peak file '%1' is damaged").arg(peakFile)); };
    // Must come before the unsigned subtractions of the header size below, which would wrap for a
    // shorter file.
    if (size < kHeaderBytes)
        return damaged();
    QDataStream stream(&in);
    stream.setByteOrder(QDataStream::LittleEndian);
    char magic[4] = {};
    quint16 version = 0, channels = 0;
    quint32 sampleRate = 0, blockFrames = 0, descriptionBytes = 0;
    quint64 frames = 0, audioBytes = 0;
    qint64 audioModified = 0;
    if (stream.readRawData(magic, 4) != 4 || !std::equal(magic, magic + 4, kMagic))
        return damaged();
    stream >> version >> channels >> sampleRate >> frames >> blockFrames >> descriptionBytes >> audioBytes >>
        audioModified;
    // Another block size is refused because Blocks and the drawing positions assume kBlockFrames.
    // The description limit keeps the subtraction for the remaining bytes from wrapping.
    if (stream.status() != QDataStream::Ok || version != kVersion || channels == 0 || channels > kMostChannels ||
        sampleRate == 0 || sampleRate > quint32(std::numeric_limits<int32_t>::max()) ||
        blockFrames != quint32(kBlockFrames) || descriptionBytes > quint64(size - kHeaderBytes))
        return damaged();
    // The pairs must fill the rest of the file exactly; checked before any
    // memory is taken for them.
    const quint64 blocks = (frames + quint64(kBlockFrames) - 1) / quint64(kBlockFrames);
    const quint64 rest = quint64(size - kHeaderBytes) - descriptionBytes;
    // Dividing first keeps the product in the last test from overflowing. A stereo file of 600
    // frames has 3 blocks and needs exactly 3 * 2 * 4 = 24 bytes here. The frame limit leaves room
    // for the multiplication by 100 in TotalLength.
    if (frames > quint64(std::numeric_limits<int64_t>::max() / 100) || blocks > rest / 4 / channels ||
        blocks * channels * 4 != rest)
        return damaged();
    QByteArray description(qsizetype(descriptionBytes), Qt::Uninitialized);
    if (stream.readRawData(description.data(), int(descriptionBytes)) != int(descriptionBytes))
        return damaged();
    std::vector<int16_t> peaks(size_t(blocks * channels * 2));
    for (int16_t &value : peaks) {
        qint16 read = 0;
        stream >> read;
        value = read;
    }
    if (stream.status() != QDataStream::Ok)
        return damaged();
    m_channels = int16_t(channels);
    m_sampleRate = int32_t(sampleRate);
    m_frames = int64_t(frames);
    m_peaks = std::move(peaks);
    m_description = QString::fromUtf8(description);
    m_audioBytes = qint64(audioBytes);
    m_audioModified = audioModified;
    return true;
}

bool PeakFile::Load(const QString &audioFile, bool BuildWhenMissing)
{
    m_lastError.clear();
    clear();
    const QString peakFile = PeakFileName(audioFile);
    const bool exists = QFileInfo::exists(peakFile);
    const bool readable = exists && read(peakFile);
    if (readable && matches(audioFile))
        return true;
    // Outdated data must not stay loaded after a refusal. For an unreadable file, the text set by
    // read is kept as the error.
    if (!BuildWhenMissing) {
        clear();
        if (!exists)
            return fail(QStringLiteral("The peak file '%1' does not exist").arg(peakFile));
        if (readable)
            return fail(QStringLiteral("The peak file '%1' no longer matches its audio").arg(peakFile));
        return false;
    }
    clear();
    m_lastError.clear();
    return BuildPeakFile(audioFile);
}

} // namespace audiostore
