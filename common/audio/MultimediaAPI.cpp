/*
 * Sorts audio files by extension, builds dialog filters from the type tables, and writes and reads
 * the headers of WAV files byte by byte. CreateAudioFile takes the size of the format block from
 * largestFormatSize, has suggestFormat fill it, and wraps it in a RIFF file without samples.
 * GetWaveFileFormat goes the other way, walking the chunks of a file to its format block and data
 * size. Numbers pass through the little-endian helpers, so the result does not depend on the byte
 * order or struct layout of the machine.
 */
#include "MultimediaAPI.h"

#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include "audiofile/WaveDevices.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <array>
#include <cmath>
#include <cstring>

using qlGeneral::WriteTrace;

namespace MultimediaAPI {

namespace {

// Compared with the output of lowerExtension, so an entry must be in lower case and without a dot.
constexpr std::array<const char *, 11> kConvertibleExtensions = {
    "3g2", "3gp", "3gp2", "3gpp", "aac", "adts", "m4a", "m4v", "mp4", "sami", "smi",
};

// What the audio compression manager answered for an invalid argument.
constexpr int32_t kMmsysErrInvalidParameter = 11;

QString lowerExtension(const QString &fileName)
{
    return ql::fileSystemUtility().FileExtension(fileName).toLower();
}

// Overwrites bytes that must already be there; the buffer is sized by the caller. For example
// 0x0102 is stored as 02 01.
void putLe16(QByteArray &b, int at, uint16_t v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

void putLe32(QByteArray &b, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

uint16_t le16(const char *p)
{
    // Read as unsigned, since a plain char of 0x80 or more could be negative and would spill sign
    // bits into the upper byte.
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return uint16_t(u[0] | u[1] << 8);
}

uint32_t le32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}

// The largest format block the codec of a tag has (the size of its format
// chunk); 0 when there is no codec for the tag.
int largestFormatSize(int16_t tag)
{
    // These sizes must match what suggestFormat writes for the same tag: a new tag needs a case in
    // both, and 0 here makes CreateAudioFile give up before it builds anything.
    switch (tag) {
    case wftPCM:
        return 16;
    case wftMicrosoftADPCM:
        return 50; // 18 + samples per block, coefficient count, 7 coefficient pairs
    case wftALaw:
    case wftMuLaw:
        return 18;
    case wftIMAADPCM:
        return 20; // 18 + samples per block
    default:
        return 0;
    }
}

// The block size of an ADPCM encoding: 256 bytes a channel at 11025 Hz and
// below, doubling with each doubling of the rate.
uint16_t adpcmBlockAlign(int32_t sampleRate, int16_t channels)
{
    int factor = 1;
    // At 44100 Hz the factor goes 1, 2, 4 and stops, as 8 * 11025 = 88200 is above the rate;
    // stereo then gets 256 * 2 * 4 = 2048 bytes. The factor ends at 8, reached from 88200 Hz up.
    while (factor * 2 * 11025 <= sampleRate && factor < 8)
        factor *= 2;
    return static_cast<uint16_t>(256 * channels * factor);
}

// The format block of the tag for 16-bit PCM input of that rate and channel
// count, `size` bytes long; false when the tag's codec cannot take it.
bool suggestFormat(int16_t tag, int32_t sampleRate, int16_t channels, int size, QByteArray &block)
{
    // At least 18 bytes even for PCM, whose chunk has 16; the caller cuts the block to the size it
    // asked for.
    block = QByteArray(std::max(size, kWaveFormatExSize), '\0');
    putLe16(block, 0, static_cast<uint16_t>(tag));
    putLe16(block, 2, static_cast<uint16_t>(channels));
    putLe32(block, 4, static_cast<uint32_t>(sampleRate));
    switch (tag) {
    case wftPCM:
        // Bytes per second are rate times block size, with two bytes a sample: 44100 Hz stereo
        // gives 44100 * 2 * 2 = 176400.
        putLe32(block, 8, static_cast<uint32_t>(sampleRate) * channels * 2);
        putLe16(block, 12, static_cast<uint16_t>(channels * 2));
        putLe16(block, 14, 16);
        return true;
    case wftALaw:
    case wftMuLaw:
        putLe32(block, 8, static_cast<uint32_t>(sampleRate) * channels);
        putLe16(block, 12, static_cast<uint16_t>(channels));
        putLe16(block, 14, 8);
        // No extra bytes follow the 18 of the basic block.
        putLe16(block, 16, 0);
        return true;
    case wftIMAADPCM: {
        // More than two channels are refused here, which makes CreateAudioFile return false before
        // it touches the disk.
        if (channels > 2)
            return false;
        const uint16_t align = adpcmBlockAlign(sampleRate, channels);
        // Each channel spends 4 bytes of the block on a header that already holds one sample; the
        // rest is 4 bits a sample. Stereo at 44100 Hz: (2048 - 8) * 8 / 8 + 1 = 2041 samples a
        // block.
        const uint16_t perBlock = static_cast<uint16_t>((align - 4 * channels) * 8 / (4 * channels) + 1);
        // Multiplied in 64 bits, because rate times block size can pass 32 bits at very high
        // rates. For 44100 Hz stereo it gives 44100 * 2048 / 2041 = 44251, rounded down.
        putLe32(block, 8, static_cast<uint32_t>(uint64_t(sampleRate) * align / perBlock));
        putLe16(block, 12, align);
        putLe16(block, 14, 4);
        putLe16(block, 16, 2);
        putLe16(block, 18, perBlock);
        return true;
    }
    case wftMicrosoftADPCM: {
        if (channels > 2)
            return false;
        // The seven standard predictor pairs of Microsoft ADPCM. The format block carries them, so
        // their order and count must agree with the 7 written below.
        static const int16_t coefficients[7][2] = {{256, 0},  {512, -256}, {0, 0},     {192, 64},
                                                   {240, 0},  {460, -208}, {392, -232}};
        const uint16_t align = adpcmBlockAlign(sampleRate, channels);
        // Here the header takes 7 bytes a channel and holds two samples. Stereo at 44100 Hz: (2048
        // - 14) * 8 / 8 + 2 = 2036 samples a block.
        const uint16_t perBlock = static_cast<uint16_t>((align - 7 * channels) * 8 / (4 * channels) + 2);
        putLe32(block, 8, static_cast<uint32_t>(uint64_t(sampleRate) * align / perBlock));
        putLe16(block, 12, align);
        putLe16(block, 14, 4);
        // The extra bytes after the first 18: 2 for samples per block, 2 for the pair count and 7
        // * 4 for the pairs make 32, and 18 + 32 is the 50 of largestFormatSize.
        putLe16(block, 16, 32);
        putLe16(block, 18, perBlock);
        putLe16(block, 20, 7);
        for (int i = 0; i < 7; ++i) {
            putLe16(block, 22 + 4 * i, static_cast<uint16_t>(coefficients[i][0]));
            putLe16(block, 24 + 4 * i, static_cast<uint16_t>(coefficients[i][1]));
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace

AudioFileType GetAudioFileType(const QString &fileName)
{
    const QString extension = lowerExtension(fileName);
    if (extension == QLatin1String("wma"))
        return aftWMA;
    if (extension == QLatin1String("wav"))
        return aftWAV;
    if (extension == QLatin1String("ogg"))
        return aftOGG;
    if (extension == QLatin1String("mp2"))
        return aftMP2;
    if (extension == QLatin1String("mp3"))
        return aftMP3;
    // The five types above have codes of their own; the convertible extensions share a single
    // code, and a name with no known extension is aftUnknown.
    return IsConvertibleAudioFile(fileName) ? aftConvertible : aftUnknown;
}

bool IsConvertibleAudioFile(const QString &fileName)
{
    const QString extension = lowerExtension(fileName);
    for (const char *convertible : kConvertibleExtensions)
        if (extension == QLatin1String(convertible))
            return true;
    return false;
}

QString GetAudioFileTypeExtension(int32_t type)
{
    return audiofile::typeExtension(type);
}

QString GetAudioFileTypeDescription(int32_t type, bool includeSuffix)
{
    const QString description = audiofile::typeDescription(type);
    if (description.isEmpty() || !includeSuffix)
        return description;
    return description + audiofile::typeDescriptionSuffix(type);
}

QString GetAudioFileTypeFilter(int32_t type, const QString &separator)
{
    // -1 asks for the filters of every type code that is a single bit, from 1 up to 1 << 30. Codes
    // without a description add nothing, and each entry is followed by the separator, so the list
    // also ends with one.
    if (type == -1) {
        QString all;
        for (int bit = 0; bit <= 30; ++bit) {
            const QString one = GetAudioFileTypeFilter(int32_t(1) << bit, separator);
            if (!one.isEmpty())
                all += one + separator;
        }
        return all;
    }
    if (type == aftUnknown)
        return {};
    const QString description = GetAudioFileTypeDescription(type, false);
    if (description.isEmpty())
        return {};
    // With the extension wav and the separator | the result is the description followed by "
    // (*.wav)|*.wav".
    const QString extension = GetAudioFileTypeExtension(type);
    return description + QStringLiteral(" (*.") + extension + QLatin1Char(')') + separator + QStringLiteral("*.")
           + extension;
}

bool CreateAudioFile(const QString &fileName, int32_t sampleRate, int16_t channels, int16_t formatTag)
{
    WriteTrace(QStringLiteral("Start CreateAudioFile"), qlGeneral::kTraceStepLevel, qlGeneral::tiIndent);
    // Closes the trace indentation opened above, so each early exit must go through it or later
    // trace lines stay indented too far.
    auto leave = [](const QString &line) {
        WriteTrace(line, qlGeneral::kTraceStepLevel, qlGeneral::tiOutdent);
        return false;
    };
    if (fileName.isEmpty())
        return leave(QStringLiteral("Exit CreateAudioFile (Filename = \"\")"));
    if (sampleRate == 0)
        return leave(QStringLiteral("Exit CreateAudioFile (SampleRate = 0)"));
    if (channels == 0)
        return leave(QStringLiteral("Exit CreateAudioFile (Channels = 0)"));

    // 16-bit PCM of this rate and channel count must itself be a format.
    if (sampleRate < 0 || channels < 0)
        return leave(QStringLiteral("Exit CreateAudioFile (acmFormatSuggestFailed. rc = ")
                     + QString::number(kMmsysErrInvalidParameter));
    const int formatSize = largestFormatSize(formatTag);
    if (formatSize == 0)
        return leave(QStringLiteral("Exit CreateAudioFile (acmFormatTagDetails failed. rc = ")
                     + QString::number(kAcmErrNotPossible));

    bool written = false;
    QByteArray block;
    if (suggestFormat(formatTag, sampleRate, channels, formatSize, block)) {
        // RIFF chunks start at even offsets, so an odd block would need a filler byte that its own
        // size does not count. The sizes in use are even, which makes this 0.
        const int pad = formatSize & 1;
        QByteArray file;
        file += "RIFF";
        file += QByteArray(4, '\0');
        file += "WAVEfmt ";
        file += QByteArray(4, '\0');
        file += block.left(formatSize);
        file += QByteArray(pad, '\0');
        file += "data";
        file += QByteArray(4, '\0');
        // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 8 for the format chunk's
        // header and 8 for the empty data chunk make 20. PCM gives 36 in a file of 44 bytes. The
        // data size keeps the zero it was appended with.
        putLe32(file, 4, static_cast<uint32_t>(20 + formatSize + pad));
        putLe32(file, 16, static_cast<uint32_t>(formatSize));

        // Written beside the old file and put in its place in one step, so
        // a failure leaves whatever was there before.
        QSaveFile out(fileName);
        // A failed open or a short write skips the commit, and QSaveFile then drops its temporary
        // file.
        written = out.open(QIODevice::WriteOnly) && out.write(file) == file.size() && out.commit();
    }
    WriteTrace(QStringLiteral("Finish CreateAudioFile"), qlGeneral::kTraceStepLevel, qlGeneral::tiOutdent);
    return written;
}

// Finds the RIFF form first, then looks inside it for "fmt " and, separately, for "data". A
// missing data chunk is no failure, while a missing format chunk is.
int32_t GetWaveFileFormat(const QString &fileName, WAVEFORMATEX &format, int32_t &dataSize)
{
    if (ql::fileSystemUtility().FileLength(fileName) <= 0)
        return -1;
    dataSize = 0;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;

    struct Chunk {
        char id[4];
        uint32_t size;
        qint64 dataStart;
    };
    // Reads the chunk header at the file position; false at the end.
    auto readChunk = [&file](Chunk &chunk) {
        char header[8];
        // Kept as an absolute position, so skip() lands correctly however much of the chunk has
        // been read since.
        chunk.dataStart = file.pos() + 8;
        if (file.read(header, 8) != 8)
            return false;
        std::memcpy(chunk.id, header, 4);
        chunk.size = le32(header + 4);
        return true;
    };
    auto skip = [&file](const Chunk &chunk) {
        // An odd chunk is followed by a filler byte that its size leaves out: a size of 5 moves on
        // by 6.
        return file.seek(chunk.dataStart + qint64(chunk.size) + (chunk.size & 1));
    };
    // Finds a chunk among those from the file position up to `end`.
    auto findChunk = [&](const char *id, qint64 end, Chunk &chunk) {
        while (file.pos() + 8 <= end) {
            if (!readChunk(chunk))
                return false;
            if (std::memcmp(chunk.id, id, 4) == 0)
                return true;
            if (!skip(chunk))
                return false;
        }
        return false;
    };

    // The RIFF form of type "WAVE".
    Chunk form{};
    qint64 formTypeEnd = 0;
    // Passes over top-level chunks that are not RIFF, and RIFF forms of another type, until a WAVE
    // form turns up or no full chunk header is left.
    for (;;) {
        if (!readChunk(form))
            return mmioerrChunkNotFound;
        char type[4];
        if (std::memcmp(form.id, "RIFF", 4) == 0) {
            if (file.read(type, 4) != 4)
                return mmioerrChunkNotFound;
            if (std::memcmp(type, "WAVE", 4) == 0) {
                formTypeEnd = file.pos();
                break;
            }
        }
        if (!skip(form))
            return mmioerrChunkNotFound;
    }
    const qint64 formEnd = form.dataStart + qint64(form.size);

    Chunk fmt{};
    if (!findChunk("fmt ", formEnd, fmt))
        return mmioerrChunkNotFound;
    // An empty format chunk counts as success: the caller's format stays as it was and the data
    // size stays 0.
    if (fmt.size == 0)
        return 0;
    // A PCM chunk of 16 bytes ends before cbSize, while an extended one is cut off after 18.
    const int count = static_cast<int>(std::min<uint32_t>(fmt.size, kWaveFormatExSize));
    // Fields the chunk is too short for keep their values.
    QByteArray bytes(kWaveFormatExSize, '\0');
    putLe16(bytes, 0, format.wFormatTag);
    putLe16(bytes, 2, format.nChannels);
    putLe32(bytes, 4, format.nSamplesPerSec);
    putLe32(bytes, 8, format.nAvgBytesPerSec);
    putLe16(bytes, 12, format.nBlockAlign);
    putLe16(bytes, 14, format.wBitsPerSample);
    putLe16(bytes, 16, format.cbSize);
    // The format is assigned after the read has succeeded, so a truncated chunk leaves it
    // unchanged.
    if (file.read(bytes.data(), count) != count)
        return -1;
    const char *b = bytes.constData();
    format.wFormatTag = le16(b);
    format.nChannels = le16(b + 2);
    format.nSamplesPerSec = le32(b + 4);
    format.nAvgBytesPerSec = le32(b + 8);
    format.nBlockAlign = le16(b + 12);
    format.wBitsPerSample = le16(b + 14);
    format.cbSize = le16(b + 16);

    Chunk data{};
    // Starts again right after "WAVE", so a data chunk that stands before the format chunk is
    // found as well.
    if (file.seek(formTypeEnd) && findChunk("data", formEnd, data))
        dataSize = static_cast<int32_t>(data.size);
    return 0;
}

QString GetWaveInDeviceName(int32_t deviceNumber)
{
    return audiofile::WaveDevices::InputDeviceName(deviceNumber);
}

QString GetWaveOutDeviceName(int32_t deviceNumber)
{
    return audiofile::WaveDevices::OutputDeviceName(deviceNumber);
}

float PercentToDecibels(float percent)
{
    float level = percent;
    // The logarithm of 0 has no finite value, so silence and negative levels become a tiny
    // positive one, which comes out at about -120. Levels above 100 are held at 100, which gives
    // 0.
    if (level <= 0)
        level = 1e-10f;
    else if (level > 100)
        level = 100;
    // Dividing by log(100) makes the step 10 for each factor of ten: 10 percent gives -10, 1
    // percent gives -20, and 50 percent about -3.
    return static_cast<float>(20.0 * std::log(double(level) / 100.0) / std::log(100.0));
}

} // namespace MultimediaAPI
