/*
 * Pins down the lookup helpers of MultimediaAPI: file type from extension, names and dialog
 * filters of each type, the percentage to decibel scale, and device names for numbers out of
 * range. The tests are independent and share no state.
 */
#include "audio/MultimediaAPI.h"

#include <gtest/gtest.h>

using namespace MultimediaAPI;

TEST(AudioTypeCodes, TypeOfAFileByItsExtension)
{
    // Case is ignored and only the text after the last dot of the file name counts: l.wav.mp4 is
    // convertible, while the dot in /dir.wav/file belongs to a folder.
    const std::pair<const char *, int32_t> cases[] = {
        {"/carts/a.WAV", aftWAV},          {"b.mp3", aftMP3},         {"c.Ogg", aftOGG},
        {"d.wma", aftWMA},                 {"e.mp2", aftMP2},         {"f.M4A", aftConvertible},
        {"g.3gp2", aftConvertible},        {"h.smi", aftConvertible}, {"i.adts", aftConvertible},
        {"j.flac", aftUnknown},            {"no extension", aftUnknown}, {"/dir.wav/file", aftUnknown},
        {"k.mp4.wav", aftWAV},             {"l.wav.mp4", aftConvertible}, {"", aftUnknown},
    };
    for (const auto &[name, type] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(GetAudioFileType(name), type);
        EXPECT_EQ(IsConvertibleAudioFile(name), type == aftConvertible);
    }
    for (const char *extension : {"3g2", "3gp", "3gp2", "3gpp", "aac", "adts", "m4a", "m4v", "mp4", "sami", "smi"})
        EXPECT_TRUE(IsConvertibleAudioFile(QStringLiteral("x.") + extension)) << extension;
}

TEST(AudioTypeCodes, NamesOfEachType)
{
    struct Case {
        int32_t type;
        const char *extension;
        const char *description;
        const char *withSuffix;
        const char *filter; // with "|"
    };
    // Only the single values from 2 to 32 have names; 6, which is 2 + 4, gets empty strings like
    // the other values listed.
    const Case cases[] = {
        {2, "wav", "Windows WAV", "Windows WAV (WAV)", "Windows WAV (*.wav)|*.wav"},
        {4, "mp3", "MPEG Layer 3", "MPEG Layer 3 (mp3)", "MPEG Layer 3 (*.mp3)|*.mp3"},
        {8, "ogg", "Ogg Vorbis", "Ogg Vorbis (Ogg)", "Ogg Vorbis (*.ogg)|*.ogg"},
        {16, "wma", "Windows Media Audio", "Windows Media Audio (WMA)", "Windows Media Audio (*.wma)|*.wma"},
        {32, "mp2", "MPEG Layer 2", "MPEG Layer 2 (mp2)", "MPEG Layer 2 (*.mp2)|*.mp2"},
        {1, "", "", "", ""},
        {32768, "", "", "", ""},
        {6, "", "", "", ""},
        {0, "", "", "", ""},
        {64, "", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(GetAudioFileTypeExtension(c.type), c.extension);
        EXPECT_EQ(GetAudioFileTypeDescription(c.type, false), c.description);
        EXPECT_EQ(GetAudioFileTypeDescription(c.type, true), c.withSuffix);
        EXPECT_EQ(GetAudioFileTypeFilter(c.type, "|"), c.filter);
    }
    // -1 asks for all five types in one string, and a separator also follows the last pattern,
    // unlike in the single filters.
    EXPECT_EQ(GetAudioFileTypeFilter(-1, "|"),
              "Windows WAV (*.wav)|*.wav|MPEG Layer 3 (*.mp3)|*.mp3|Ogg Vorbis (*.ogg)|*.ogg|"
              "Windows Media Audio (*.wma)|*.wma|MPEG Layer 2 (*.mp2)|*.mp2|");
    // Five types, each with one separator after its description and one after its pattern, make
    // 10.
    EXPECT_EQ(GetAudioFileTypeFilter(-1, ";;").count(";;"), 10);
}

TEST(AudioTypeCodes, PercentToDecibels)
{
    // The scale is 10 * log10(percent / 100), so 50 gives -3.0103. Zero and below give -120, yet
    // the tiny 1e-20 gives its full -220, and above 100 the result stays 0.
    const std::pair<float, float> cases[] = {
        {100, 0}, {50, -3.0103f}, {10, -10}, {0, -120}, {-5, -120}, {1e-20f, -220}, {150, 0},
    };
    for (const auto &[percent, decibels] : cases)
        EXPECT_NEAR(PercentToDecibels(percent), decibels, 1e-3) << percent;
}

TEST(AudioTypeCodes, DeviceNumbersOutsideTheDevicesNameNothing)
{
    EXPECT_EQ(GetWaveInDeviceName(-1), QString());
    EXPECT_EQ(GetWaveOutDeviceName(100000), QString());
}
