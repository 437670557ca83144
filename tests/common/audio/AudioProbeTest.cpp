/*
 * Checks the audio probe on files made on the spot: the format and length from
 * GetAudioFileFormatNCT and the seconds from GetAudioFileDuration. The fixture sends the trace to
 * one temporary folder, while make() and bytes() write the inputs to another, so a test can
 * compare a result with the line traced for it. The format tests walk tables of cases, each naming
 * a file and what the probe has to say of it.
 */
#include "audio/MultimediaNCTAdditions.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include "AudioFixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using audiofile::AudioFormat;
using audiotest::Kind;
using audiotest::Tone;
using namespace MultimediaNCTAdditions;

namespace {

class AudioProbe : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset before the folder and level are set, so trace state left by an earlier test does
        // not carry over.
        qlGeneral::ResetTraceState();
        ql::globalUtility().setTraceFolder(m_traces.path() + "/");
        ql::globalUtility().setTraceLevel(5);
    }
    void TearDown() override
    {
        // The utility object is shared by the whole process, so tracing is turned off here, while
        // the temporary folder still exists; the folder goes with the fixture afterwards.
        ql::globalUtility().setTraceLevel(0);
        qlGeneral::ResetTraceState();
    }
    // Reads the whole trace file each time, so within one test it also holds the lines of the
    // cases before.
    QString trace() const { return QString::fromUtf8(audiotest::readBytes(qlGeneral::CurrentTraceFile())); }
    QString make(const QString &name, Kind kind, const Tone &tone = {})
    {
        const QString path = m_dir.filePath(name);
        // writeTone() answers with an empty text on success. A failure is recorded, but the path
        // is still returned and the test goes on.
        EXPECT_EQ(audiotest::writeTone(path, kind, tone), QString());
        return path;
    }
    QString bytes(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(audiotest::writeBytes(path, content));
        return path;
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_traces;
};

// A RIFF WAVE file with a format block but no data chunk: the probe does not
// take it, its own format block still reads.
QByteArray wavWithoutData()
{
    // The length of 20 is given because the text would otherwise end at its first zero byte. With
    // the 16 bytes of the block the file has 36 bytes and stops there.
    QByteArray b("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0", 20);
    const unsigned char block[16] = {1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0, 16, 0};
    b.append(reinterpret_cast<const char *>(block), 16);
    return b;
}

} // namespace

// The format of every type, found by content and named by the rules of
// extension and content together.
TEST_F(AudioProbe, FormatOfEveryType)
{
    struct Case {
        QString path;
        bool matchWMA;
        int32_t type;
        int32_t kbps;     // -1 when not checked
        int16_t tag;      // for WAV
        bool wmaFlag;
        int64_t length;   // frames, -1 when not checked
    };
    // The files are written while the table is built. a.wma and b.wma have the same tone and
    // differ in matchWMA: false brings the format back with its WMA flag set, true with the flag
    // clear.
    const Case cases[] = {
        {make("pcm.wav", Kind::Wav), false, 2, -1, 1, false, 44100},
        {make("ima.wav", Kind::AdpcmWav), false, 2, -1, 17, false, -1},
        {make("a.mp3", Kind::Mp3), false, 4, 128, 0, false, 44100},
        {make("a.ogg", Kind::Ogg), false, 8, 128, 0, false, 44100},
        {make("a.wma", Kind::Wma, Tone{44100, 2, 44100}), false, 16, 128, 0, true, -1},
        {make("b.wma", Kind::Wma, Tone{44100, 2, 44100}), true, 16, 128, 0, false, -1},
        {make("a.mp2", Kind::Mp2), false, 32, 128, 0, false, -1},
        {make("layer3.mpc", Kind::Mp3), false, 4, 128, 0, false, 44100},
        {make("layer2.mp3", Kind::Mp2), false, 4, 128, 0, false, -1}, // the extension decides
        {make("layer2.bin", Kind::Mp2), false, 32, 128, 0, false, -1}, // else the content
        {bytes("nodata.wav", wavWithoutData()), false, 2, -1, 1, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // The marker is no real length, so a probe that leaves the argument alone is found out.
        int64_t length = -7;
        const auto format = GetAudioFileFormatNCT(c.path, length, c.matchWMA);
        // Ends the test on a null format, which the lines below would otherwise follow.
        ASSERT_TRUE(format);
        EXPECT_EQ(format->Type(), c.type);
        EXPECT_GT(format->SampleRate(), 0);
        EXPECT_GT(format->Channels(), 0);
        if (c.kbps >= 0) {
            // A tolerance of 2, so 126 to 130 passes for 128.
            EXPECT_NEAR(format->BitRate(), c.kbps, 2);
        }
        if (c.type == 2) {
            EXPECT_EQ(format->FormatTag(), c.tag);
        }
        if (c.type == 16) {
            EXPECT_EQ(format->WMAFlag(), c.wmaFlag);
        }
        if (c.length >= 0) {
            EXPECT_EQ(length, c.length);
        } else {
            // Where the table gives no exact count, about 5 percent either way is allowed: 41900
            // to 46300 frames.
            EXPECT_NEAR(length, 44100, 2200);
        }
        // The traced count has to be the one handed to the caller.
        EXPECT_TRUE(trace().contains("Finish GetAudioFileFormatNCT Samples:" + QString::number(length)));
    }
}

TEST_F(AudioProbe, NoFormatForWhatItCannotTellOrMustConvert)
{
    struct Case {
        QString path;
        int64_t lengthAfter; // -7: untouched
        const char *traceLine;
    };
    // The outcomes fall in two groups: a file that needs conversion, is empty or is missing is
    // turned away with the length untouched, while text and noise are examined and set it to 0.
    const Case cases[] = {
        {make("a.m4a", Kind::M4a), -7, "Finish GetAudioFileFormatNCT (Requires MF Conversion first)"},
        {bytes("empty.wav", QByteArray()), -7, "Finish GetAudioFileFormatNCT (Filelength <=0)"},
        {m_dir.filePath("missing.mp3"), -7, "Finish GetAudioFileFormatNCT (Filelength <=0)"},
        {bytes("text.wav", "not a RIFF file, just words"), 0, "Finish GetAudioFileFormatNCT Samples:0"},
        {bytes("noise.mp3", QByteArray(6000, '\x33')), 0, "Finish GetAudioFileFormatNCT Samples:0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        int64_t length = -7;
        EXPECT_EQ(GetAudioFileFormatNCT(c.path, length, false), nullptr);
        EXPECT_EQ(length, c.lengthAfter);
        EXPECT_TRUE(trace().contains(c.traceLine));
        // The path ties this line to the case at hand, since the trace also holds the earlier
        // ones.
        EXPECT_TRUE(trace().contains("Started GetAudioFileFormatNCT " + c.path));
    }
}

// Seconds of every type, the convertible ones through the converter; files
// cut short still have a length; what cannot be read has -1.
TEST_F(AudioProbe, DurationOfEveryTypeAndOfFilesCutShort)
{
    // The second number is the error allowed in seconds, wider for some formats than for plain
    // WAV.
    const std::pair<Kind, double> kinds[] = {
        {Kind::Wav, 0.01},  {Kind::AdpcmWav, 0.03}, {Kind::Mp3, 0.01}, {Kind::Ogg, 0.01},
        {Kind::Wma, 0.05},  {Kind::Mp2, 0.03},      {Kind::M4a, 0.05},
    };
    for (const auto &[kind, slack] : kinds) {
        // 88200 frames at 44100 a second make the 2.0 seconds expected below.
        const QString path = make(QStringLiteral("d.") + audiotest::extensionOf(kind), kind, Tone{44100, 2, 88200});
        SCOPED_TRACE(path.toStdString());
        EXPECT_NEAR(GetAudioFileDuration(path), 2.0, slack);
    }

    const QString cut = make("cut.wav", Kind::Wav, Tone{8000, 1, 8000});
    // Keeps the 44 header bytes and 8000 bytes of audio. At 2 bytes a frame that is 4000 of the
    // 8000 frames, or 0.5 seconds at 8000 a second, so the length has to come from what is there
    // and not from the header.
    ASSERT_TRUE(audiotest::truncateFile(cut, 44 + 8000));
    EXPECT_NEAR(GetAudioFileDuration(cut), 0.5, 0.001);
    const QString cutMp3 = make("cut.mp3", Kind::Mp3);
    // Half the size need not fall on a frame boundary, so only a loose lower bound is asked for.
    ASSERT_TRUE(audiotest::truncateFile(cutMp3, QFileInfo(cutMp3).size() / 2));
    EXPECT_GT(GetAudioFileDuration(cutMp3), 0.2);
    // A file cut short is no failure for the probe either.
    int64_t length = 0;
    auto format = GetAudioFileFormatNCT(cut, length, false);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->Type(), 2);
    EXPECT_EQ(length, 4000);
    format = GetAudioFileFormatNCT(cutMp3, length, false);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->Type(), 4);
    EXPECT_GT(length, 0);

    // Noise under two extensions, an empty file and a missing one all give -1, which no readable
    // file can have as its length.
    for (const QString &path : {bytes("noise.m4a", QByteArray(3000, '\x44')), bytes("noise.wav", QByteArray(3000, 'w')),
                                bytes("empty.ogg", QByteArray()), m_dir.filePath("missing.wav")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(GetAudioFileDuration(path), -1);
    }
}
