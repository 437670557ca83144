#include "audiofile/AudioFormat.h"
#include "audiofile/WMAEncodings.h"

#include "AudioFixtures.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace audiofile;

TEST(AudioFormat, NewObjectIsTheDefaultFormat)
{
    const AudioFormat format;
    EXPECT_EQ(format.Type(), aftWAV);
    EXPECT_EQ(format.FormatString(), "type=2;rate=44100;channels=2;bits=16;tag=1");
    EXPECT_EQ(format.Description(), "Windows WAV, PCM 16 bit, 44100 Hz, Stereo");
    AudioFormat fromEmpty;
    fromEmpty.setType(aftMP3);
    EXPECT_TRUE(fromEmpty.setFormatString(QString()));
    EXPECT_EQ(fromEmpty.FormatString(), format.FormatString());
}

// The text form holds the format's own fields for its type, reads back into
// the same format, and is the same for formats that write the same file.
TEST(AudioFormat, TextFormRoundTrip)
{
    struct Case {
        std::function<void(AudioFormat &)> set;
        const char *text;
        const char *description;
    };
    const Case cases[] = {
        {[](AudioFormat &f) { f.setSampleRate(22050), f.setChannels(1), f.setFormatTag(17), f.setBitsPerSample(4); },
         "type=2;rate=22050;channels=1;bits=4;tag=17", "Windows WAV, IMA ADPCM, 22050 Hz, Mono"},
        {[](AudioFormat &f) { f.setFormatTag(int16_t(0xFFFE)); }, "type=2;rate=44100;channels=2;bits=16;tag=65534",
         "Windows WAV, format 65534, 44100 Hz, Stereo"},
        {[](AudioFormat &f) { f.setType(aftMP3), f.setBitRate(128), f.setFormatTag(85), f.setBitsPerSample(0); },
         "type=4;rate=44100;channels=2;kbps=128", "MPEG Layer 3, 128 kbps, 44100 Hz, Stereo"},
        {[](AudioFormat &f) { f.setType(aftOGG), f.setBitRate(96), f.setSampleRate(48000), f.setChannels(1); },
         "type=8;rate=48000;channels=1;kbps=96", "Ogg Vorbis, 96 kbps, 48000 Hz, Mono"},
        {[](AudioFormat &f) { f.SelectWMAFormat(128, 44100, 2); }, "type=16;rate=44100;channels=2;kbps=128",
         "Windows Media Audio, 128 kbps, 44100 Hz, Stereo"},
        {[](AudioFormat &f) { f.setType(aftMP2), f.setBitRate(256), f.setSampleRate(0), f.setChannels(0); },
         "type=32;rate=0;channels=0;kbps=256", "MPEG Layer 2, 256 kbps"},
        {[](AudioFormat &f) { f.setType(0), f.setBitRate(64); }, "type=0;rate=44100;channels=2", "Unknown format"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        AudioFormat format;
        c.set(format);
        format.setItem(AudioFormat::kProbeDescriptionItem, "what a probe said");
        EXPECT_EQ(format.FormatString(), c.text);
        EXPECT_LE(format.FormatString().size(), AudioFormat::kMaxFormatStringLength);
        EXPECT_EQ(format.Description(), c.description);

        AudioFormat read;
        ASSERT_TRUE(read.setFormatString(c.text));
        EXPECT_EQ(read.FormatString(), c.text);
        EXPECT_TRUE(read == format);
        EXPECT_EQ(read.Type(), format.Type());
        EXPECT_EQ(read.SampleRate(), format.SampleRate());
        EXPECT_EQ(read.Channels(), format.Channels());
        EXPECT_EQ(read.FormatKey(), format.Clone()->FormatKey());
    }
}

TEST(AudioFormat, TextFormIgnoresWhatDoesNotBelongToTheType)
{
    AudioFormat a, b;
    a.setType(aftMP3), b.setType(aftMP3);
    a.setBitRate(192), b.setBitRate(192);
    b.setBitsPerSample(8), b.setFormatTag(85), b.setWMAFlag(true);
    b.setItem(AudioFormat::kProbeDescriptionItem, "probe");
    EXPECT_EQ(a.FormatString(), b.FormatString());

    AudioFormat wav;
    ASSERT_TRUE(wav.setFormatString(" Type = 2 ; KBPS=999; rate=8000 ;channels=1"));
    EXPECT_EQ(wav.FormatString(), "type=2;rate=8000;channels=1;bits=16;tag=1");
    EXPECT_EQ(wav.BitRate(), 0);
}

TEST(AudioFormat, UnreadableTextsLeaveTheFormatAsItWas)
{
    const QString texts[] = {
        "type=x",          "type=4;speed=1", "type=4;type=4",       "rate=44100;channels=2",
        "type=4;rate=-1",  "type=4;channels=300", "mp3 128k",       "type=4;rate",
        QString("type=4;rate=44100;") + QString(250, ';'),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        AudioFormat format;
        format.setType(aftOGG);
        format.setBitRate(80);
        const QString before = format.FormatString();
        EXPECT_FALSE(format.setFormatString(text));
        EXPECT_EQ(format.FormatString(), before);
    }
}

TEST(AudioFormat, WmaEncodingsAndProfiles)
{
    AudioFormat format;
    format.setWMAFlag(true);
    format.SelectWMAFormat(100, 44000, 2, 0);
    EXPECT_EQ(format.Type(), aftWMA);
    EXPECT_FALSE(format.WMAFlag());
    EXPECT_EQ(format.BitRate(), 96);
    EXPECT_EQ(format.SampleRate(), 44100);
    EXPECT_EQ(format.WMAProfileText(), "Windows Media Audio 96 kbps, 44100 Hz, Stereo");
    format.SelectWMAFormat(20, 22050, 1);
    EXPECT_EQ(format.FormatString(), "type=16;rate=22050;channels=1;kbps=32");

    // A text that names no offered encoding was taken from a file.
    ASSERT_TRUE(format.setFormatString("type=16;rate=44100;channels=2;kbps=100"));
    EXPECT_TRUE(format.WMAFlag());
    ASSERT_TRUE(format.setFormatString("type=16;rate=44100;channels=2;kbps=128"));
    EXPECT_FALSE(format.WMAFlag());

    format.setWMAProfileText("Windows Media Audio 64 kbps, 32000 Hz, Mono");
    EXPECT_EQ(format.FormatString(), "type=16;rate=32000;channels=1;kbps=64");
    format.setWMAProfileText("no bit rate here");
    EXPECT_EQ(format.BitRate(), 64);
    format.setBitRate(0);
    EXPECT_EQ(format.WMAProfileText(), QString());

    for (const WMAEncoding &e : WMAEncodings::all())
        EXPECT_GE(e.bitRate, WMAEncodings::kLowestBitRate);
}

TEST(AudioFormat, ReadFromFileFindsOnlyTheKnownTypes)
{
    QTemporaryDir dir;
    const QString m4a = dir.filePath("a.m4a");
    ASSERT_EQ(audiotest::writeTone(m4a, audiotest::Kind::M4a), QString());
    const QString garbage = dir.filePath("garbage.mp3");
    ASSERT_TRUE(audiotest::writeBytes(garbage, QByteArray(3000, '\x17')));
    for (const QString &path : {m4a, garbage, dir.filePath("missing.wav")}) {
        SCOPED_TRACE(path.toStdString());
        AudioFormat format;
        format.setType(aftMP2);
        bool found = true;
        format.ReadFromFile(path, found);
        EXPECT_FALSE(found);
        EXPECT_EQ(format.Type(), aftMP2);
    }
}
