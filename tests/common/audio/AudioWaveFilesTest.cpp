/*
 * Tests the WAV side of MultimediaAPI at byte level: CreateAudioFile must lay out an empty file
 * exactly or write none, and GetWaveFileFormat must find the format and data size among other
 * chunks. The helpers le32 and le16 pick numbers out of created files, while chunk, riff and
 * pcmBlock build input files from the inside out. TraceCapture sends the trace to its own folder
 * while it lives, so a refused call can be recognised by the line it traced.
 */
#include "audio/MultimediaAPI.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include "AudioFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

using namespace MultimediaAPI;

namespace {

uint32_t le32(const QByteArray &b, int at)
{
    // Bytes go through unsigned char, since a plain char of 0x80 or more could be sign-extended
    // and spoil the sum. The caller must keep at + 4 within the array.
    const auto *u = reinterpret_cast<const unsigned char *>(b.constData() + at);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}

uint16_t le16(const QByteArray &b, int at)
{
    const auto *u = reinterpret_cast<const unsigned char *>(b.constData() + at);
    return uint16_t(u[0] | u[1] << 8);
}

QByteArray chunk(const char *id, const QByteArray &body)
{
    QByteArray c(id, 4);
    // The size is that of the body alone, low byte first; the padding byte added below is not
    // counted.
    const uint32_t size = uint32_t(body.size());
    for (int i = 0; i < 4; ++i)
        c.append(char((size >> (8 * i)) & 0xFF));
    c += body;
    // RIFF chunks start on even offsets, so an odd body gets one zero: the 7 bytes of INFOxyz take
    // 8, with 7 still in the size field.
    if (body.size() & 1)
        c.append('\0');
    return c;
}

QByteArray riff(const char *type, const QByteArray &chunks)
{
    // The form type is the first four bytes of the body, so the RIFF size is 4 plus the length of
    // the chunks.
    return chunk("RIFF", QByteArray(type, 4) + chunks);
}

// A PCM format block of 16 bytes.
QByteArray pcmBlock(uint16_t channels, uint32_t rate)
{
    QByteArray b(16, '\0');
    b[0] = 1;
    b[2] = char(channels);
    for (int i = 0; i < 4; ++i) {
        b[4 + i] = char((rate >> (8 * i)) & 0xFF);
        // Average bytes per second at two bytes a sample: 44100 Hz in stereo gives 176400.
        b[8 + i] = char(((rate * channels * 2) >> (8 * i)) & 0xFF);
    }
    b[12] = char(channels * 2);
    b[14] = 16;
    return b;
}

// Traces at level 5 into a folder of the test's own.
class TraceCapture {
public:
    TraceCapture()
    {
        qlGeneral::ResetTraceState();
        ql::globalUtility().setTraceFolder(m_dir.path() + "/");
        ql::globalUtility().setTraceLevel(5);
    }
    ~TraceCapture()
    {
        // Tracing goes off here, before m_dir is destroyed and its folder deleted with it.
        ql::globalUtility().setTraceLevel(0);
        qlGeneral::ResetTraceState();
    }
    QString text() const { return QString::fromUtf8(audiotest::readBytes(qlGeneral::CurrentTraceFile())); }

private:
    QTemporaryDir m_dir;
};

} // namespace

// The layout of an empty WAV file for each tag: the RIFF header, the format
// chunk of the tag's largest format size, an empty data chunk.
TEST(AudioWaveFiles, CreatesEmptyWavFiles)
{
    QTemporaryDir dir;
    struct Case {
        int16_t tag;
        int32_t rate;
        int16_t channels;
        uint32_t formatSize;
        uint16_t blockAlign;
        uint16_t bits;
        uint32_t averageBytes;
    };
    // Tags 17 and 2 average rate * block align / samples per block, in whole numbers: 22050 * 512
    // / 1017 gives 11100.
    const Case cases[] = {
        {1, 44100, 2, 16, 4, 16, 176400},
        {1, 8000, 1, 16, 2, 16, 16000},
        {17, 22050, 1, 20, 512, 4, 22050 * 512 / 1017},
        {17, 44100, 2, 20, 2048, 4, 44100 * 2048 / 2041},
        {2, 22050, 2, 50, 1024, 4, 22050 * 1024 / 1012},
        {6, 8000, 1, 18, 1, 8, 8000},
        {7, 8000, 2, 18, 2, 8, 16000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.tag) + " " + std::to_string(c.rate));
        const QString path = dir.filePath("empty.wav");
        ASSERT_TRUE(CreateAudioFile(path, c.rate, c.channels, c.tag));
        const QByteArray b = audiotest::readBytes(path);
        // 28 is 12 bytes of RIFF header plus two chunk headers of 8; with a 16-byte format the
        // file has 44.
        ASSERT_EQ(b.size(), int(28 + c.formatSize));
        EXPECT_EQ(b.left(4), "RIFF");
        // The RIFF size leaves out its own 8-byte header: 44 - 8 = 36.
        EXPECT_EQ(le32(b, 4), 20 + c.formatSize);
        EXPECT_EQ(b.mid(8, 8), "WAVEfmt ");
        EXPECT_EQ(le32(b, 16), c.formatSize);
        EXPECT_EQ(le16(b, 20), uint16_t(c.tag));
        EXPECT_EQ(le16(b, 22), uint16_t(c.channels));
        EXPECT_EQ(le32(b, 24), uint32_t(c.rate));
        EXPECT_EQ(le32(b, 28), c.averageBytes);
        EXPECT_EQ(le16(b, 32), c.blockAlign);
        EXPECT_EQ(le16(b, 34), c.bits);
        EXPECT_EQ(b.mid(int(20 + c.formatSize), 4), "data");
        EXPECT_EQ(le32(b, int(24 + c.formatSize)), 0u);

        WAVEFORMATEX format;
        int32_t dataSize = -1;
        ASSERT_EQ(GetWaveFileFormat(path, format, dataSize), 0);
        EXPECT_EQ(format.wFormatTag, uint16_t(c.tag));
        EXPECT_EQ(format.nSamplesPerSec, uint32_t(c.rate));
        EXPECT_EQ(format.nBlockAlign, c.blockAlign);
        EXPECT_EQ(dataSize, 0);
    }
    // The IMA ADPCM block ends in its samples per block.
    ASSERT_TRUE(CreateAudioFile(dir.filePath("ima.wav"), 22050, 2, 17));
    const QByteArray ima = audiotest::readBytes(dir.filePath("ima.wav"));
    // The format block starts at byte 20, so 36 holds its count of extra bytes, 2, and 38 holds
    // those two bytes.
    EXPECT_EQ(le16(ima, 36), 2);
    EXPECT_EQ(le16(ima, 38), 1017);
}

TEST(AudioWaveFiles, WritesNothingForValuesItCannotMake)
{
    QTemporaryDir dir;
    TraceCapture trace;
    const QString path = dir.filePath("x.wav");
    struct Case {
        QString name;
        int32_t rate;
        int16_t channels;
        int16_t tag;
        const char *traceLine;
    };
    // The first four cases trace an Exit line with the reason; too many channels for the tag and a
    // missing folder trace the Finish line instead.
    const Case cases[] = {
        {QString(), 44100, 2, 1, "Exit CreateAudioFile (Filename = \"\")"},
        {path, 0, 2, 1, "Exit CreateAudioFile (SampleRate = 0)"},
        {path, 44100, 0, 1, "Exit CreateAudioFile (Channels = 0)"},
        {path, 44100, 2, 0x55, "Exit CreateAudioFile (acmFormatTagDetails failed. rc = 512"},
        {path, 44100, 3, 17, "Finish CreateAudioFile"},
        {dir.filePath("missing/x.wav"), 44100, 2, 1, "Finish CreateAudioFile"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.traceLine);
        EXPECT_FALSE(CreateAudioFile(c.name, c.rate, c.channels, c.tag));
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(trace.text().contains(c.traceLine));
    }
    // An existing file stays as it was when the new one cannot be made.
    ASSERT_TRUE(audiotest::writeBytes(path, "old"));
    // Tag 2 cannot take six channels but tag 1 can, so the same path shows both outcomes: the old
    // text kept, then replaced by a 44-byte file.
    EXPECT_FALSE(CreateAudioFile(path, 44100, 6, 2));
    EXPECT_EQ(audiotest::readBytes(path), "old");
    EXPECT_TRUE(CreateAudioFile(path, 44100, 6, 1));
    EXPECT_EQ(audiotest::readBytes(path).size(), 44);
}

TEST(AudioWaveFiles, ReadsTheFormatBlockAndDataSize)
{
    QTemporaryDir dir;
    // A 20-byte block: tag 17, one channel, and at offset 16 the count of extra bytes, 2.
    QByteArray adpcmBlock(20, '\0');
    adpcmBlock[0] = 17;
    adpcmBlock[2] = 1;
    adpcmBlock[16] = 2;
    adpcmBlock[18] = char(0xF9); // extra bytes past the 18 read
    struct Case {
        const char *name;
        QByteArray bytes;
        int32_t status;
        uint16_t tag;       // when the status is 0 and the block was filled
        int32_t dataSize;
    };
    // The data size comes from the chunk header, not from the bytes present: the file cut at 60
    // holds 16 of its 100 data bytes, yet 100 is expected. A format chunk cut to 10 bytes gives
    // -1, and an empty one gives success with a data size of 0.
    const Case cases[] = {
        {"pcm", riff("WAVE", chunk("fmt ", pcmBlock(2, 44100)) + chunk("data", QByteArray(400, '\0'))), 0, 1, 400},
        {"chunks between", riff("WAVE", chunk("LIST", "INFOxyz") + chunk("fmt ", pcmBlock(1, 8000)) + chunk("fact", "1234") + chunk("data", "ab")), 0, 1, 2},
        {"data first", riff("WAVE", chunk("data", QByteArray(10, '\0')) + chunk("fmt ", pcmBlock(1, 8000))), 0, 1, 10},
        {"adpcm", riff("WAVE", chunk("fmt ", adpcmBlock) + chunk("data", "")), 0, 17, 0},
        {"no data", riff("WAVE", chunk("fmt ", pcmBlock(1, 8000))), 0, 1, 0},
        {"other form first", chunk("JUNK", "abcd") + riff("AVI ", "xxxx") + riff("WAVE", chunk("fmt ", pcmBlock(1, 8000))), 0, 1, 0},
        {"data cut short", riff("WAVE", chunk("fmt ", pcmBlock(1, 8000)) + chunk("data", QByteArray(100, '\0'))).left(60), 0, 1, 100},
        {"empty fmt", riff("WAVE", chunk("fmt ", "") + chunk("data", "ab")), 0, 0, 0},
        {"no fmt", riff("WAVE", chunk("data", "ab")), mmioerrChunkNotFound, 0, 0},
        {"not WAVE", riff("AVI ", chunk("fmt ", pcmBlock(1, 8000))), mmioerrChunkNotFound, 0, 0},
        {"text", "This is not a sound file at all.", mmioerrChunkNotFound, 0, 0},
        {"tiny", "RIF", mmioerrChunkNotFound, 0, 0},
        {"fmt cut short", riff("WAVE", chunk("fmt ", pcmBlock(1, 8000))).left(30), -1, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("%1.wav").arg(c.name));
        ASSERT_TRUE(audiotest::writeBytes(path, c.bytes));
        WAVEFORMATEX format;
        // A marker in a field that a 16-byte block does not contain; a longer block must overwrite
        // it.
        format.cbSize = 77;
        // An impossible size, so that the 0 expected without a data chunk must have been set by
        // the call.
        int32_t dataSize = -5;
        EXPECT_EQ(GetWaveFileFormat(path, format, dataSize), c.status);
        if (c.status == 0) {
            EXPECT_EQ(format.wFormatTag, c.tag);
            EXPECT_EQ(dataSize, c.dataSize);
        }
        if (c.tag == 1) {
            EXPECT_EQ(format.cbSize, 77); // a 16-byte block leaves it as it was
        }
        if (c.tag == 17) {
            EXPECT_EQ(format.cbSize, 2);
        }
    }

    // A missing or empty file: -1, both values untouched.
    ASSERT_TRUE(audiotest::writeBytes(dir.filePath("empty.wav"), QByteArray()));
    for (const QString &path : {dir.filePath("empty.wav"), dir.filePath("missing.wav")}) {
        WAVEFORMATEX format;
        format.nChannels = 9;
        int32_t dataSize = 1234;
        // No bytes at all give -1, unlike the three-byte file above, which gives
        // mmioerrChunkNotFound.
        EXPECT_EQ(GetWaveFileFormat(path, format, dataSize), -1);
        EXPECT_EQ(format.nChannels, 9);
        EXPECT_EQ(dataSize, 1234);
    }
}
