#include "audiofile/AudioFileInfo.h"
#include "audiofile/WMAFileWriter.h"

#include "AudioFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace audiofile;

// The profile text chooses the bit rate; no profile takes the offered
// encoding nearest to the format; a profile without a bit rate is refused.
TEST(WMAFileWriter, WritesTheEncodingItsProfileNames)
{
    QTemporaryDir dir;
    struct Case {
        const char *profile;
        int32_t rate;
        int16_t channels;
        int32_t expectedKbps; // 0 when the writer must refuse
    };
    const Case cases[] = {
        {"Windows Media Audio 64 kbps, 44100 Hz, Stereo", 44100, 2, 64},
        {"", 22050, 1, 32},
        {"160 kbps", 44100, 2, 160},
        {"Stereo, 44100 Hz", 44100, 2, 0},
    };
    const std::vector<int16_t> second = audiotest::toneSamples(audiotest::Tone{44100, 2, 44100});
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.profile);
        const QString path = dir.filePath(QStringLiteral("w%1.wma").arg(++n));
        WMAFileWriter writer;
        writer.setProfileText(c.profile);
        writer.setProfileFlag(true);
        writer.SetFormat(c.rate, c.channels);
        if (c.expectedKbps == 0) {
            EXPECT_NE(writer.Create(path), 0);
            EXPECT_FALSE(writer.LastError().isEmpty());
            EXPECT_FALSE(QFile::exists(path));
            EXPECT_NE(writer.WriteSamples(second), 0);
            continue;
        }
        ASSERT_EQ(writer.Create(path), 0) << writer.LastError().toStdString();
        const auto samples = audiotest::toneSamples(audiotest::Tone{c.rate, c.channels, c.rate * 3});
        ASSERT_EQ(writer.WriteSamples(samples), 0);
        EXPECT_EQ(writer.LengthInSamples(), c.rate * 3);
        EXPECT_EQ(writer.LengthInMs(), 3000);
        EXPECT_EQ(writer.Close(), 0);
        AudioFileInfo info;
        ASSERT_EQ(info.Open(path), 0);
        EXPECT_EQ(info.ContainerType(), 6);
        EXPECT_EQ(info.SampleRate(), c.rate);
        EXPECT_EQ(info.Channels(), c.channels);
        EXPECT_NEAR(info.BitRate() / 1000, c.expectedKbps, 1);
    }
}
