// The exported functions' checks, result codes and handle table.

#include "ConvertorFixture.h"
#include "ToneFile.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Marks rows that use the open convertor, whose number is known only at run time. Rows also pass
// literal handles such as -1, 0 and 65537, so the marker must differ from all of those.
constexpr int kOwn = INT_MIN; // the test's own convertor

class ConvertorCallsTest : public ConvertorFixture
{};

// A row names the first check that should refuse its call. Rows with several bad arguments pin the
// order: handle, format, rate, bits, channels, paths, and last the deletion of the output.
TEST_F(ConvertorCallsTest, ConvertFileChecksItsArgumentsInOrder)
{
    const std::string input = path("tone.wav");
    ASSERT_EQ(writeToneFile(input, {.encoder = "pcm_s16le", .frames = 4410}), "");
    // A non-empty folder at the output path cannot be deleted (also not by root).
    const std::string folder = path("folder.wav");
    std::filesystem::create_directory(folder);
    // The temporary stream is destroyed at the end of this statement, so the file is on disk
    // before the first call.
    std::ofstream(folder + "/inside") << "x";

    ConvertorHandle convertor;
    ASSERT_GT(convertor.get(), 0);
    // Created while the first convertor is open, so the number freed below differs from its
    // number, and nothing later in this test takes that number again.
    ConvertorHandle closed;
    const std::int32_t closedHandle = closed.get();
    ASSERT_EQ(closed.close(), SONMERE_OK);

    struct Case
    {
        const char *what;
        int handle;
        const char *input;
        const char *output;
        int format, rate, bits, channels;
        std::int32_t expected;
    };
    const std::string out = path("out.wav");
    // Two rows worth tracing: 65537 is 0x10001, whose low 16 bits are 1, so a handle cut to 16
    // bits would wrongly reach slot 1. "rate before bits" passes 8000 and 24, both refused on
    // their own, and expects the rate's code.
    const std::vector<Case> cases = {
        {"handle below range", -1, input.c_str(), out.c_str(), 0, 44100, 16, 2, SONMERE_BAD_HANDLE},
        {"handle before everything else", 0, input.c_str(), out.c_str(), 1, 8000, 24, 3, SONMERE_BAD_HANDLE},
        {"handle above range", 101, input.c_str(), out.c_str(), 0, 44100, 16, 2, SONMERE_BAD_HANDLE},
        {"handle 65537 is no alias of 1", 65537, input.c_str(), out.c_str(), 0, 44100, 16, 2, SONMERE_BAD_HANDLE},
        {"closed handle", closedHandle, input.c_str(), out.c_str(), 0, 44100, 16, 2, SONMERE_BAD_HANDLE},
        {"format before rate", kOwn, input.c_str(), out.c_str(), 1, 8000, 16, 2, SONMERE_BAD_FORMAT_CODE},
        {"rate 32000", kOwn, input.c_str(), out.c_str(), 0, 32000, 16, 2, SONMERE_BAD_SAMPLE_RATE},
        {"rate before bits", kOwn, input.c_str(), out.c_str(), 0, 8000, 24, 2, SONMERE_BAD_SAMPLE_RATE},
        {"24 bits", kOwn, input.c_str(), out.c_str(), 0, 48000, 24, 2, SONMERE_BAD_BITS},
        {"bits before channels", kOwn, input.c_str(), out.c_str(), 0, 48000, 32, 0, SONMERE_BAD_BITS},
        {"0 channels", kOwn, input.c_str(), out.c_str(), 0, 22050, 8, 0, SONMERE_BAD_CHANNELS},
        {"3 channels", kOwn, input.c_str(), out.c_str(), 0, 22050, 8, 3, SONMERE_BAD_CHANNELS},
        {"channels before paths", kOwn, nullptr, nullptr, 0, 44100, 16, 3, SONMERE_BAD_CHANNELS},
        {"no input path", kOwn, nullptr, out.c_str(), 0, 44100, 16, 2, SONMERE_E_POINTER},
        {"no output path", kOwn, input.c_str(), nullptr, 0, 44100, 16, 2, SONMERE_E_POINTER},
        {"paths before the output's deletion", kOwn, nullptr, folder.c_str(), 0, 44100, 16, 2, SONMERE_E_POINTER},
        {"undeletable output", kOwn, input.c_str(), folder.c_str(), 0, 44100, 16, 2, SONMERE_OUTPUT_NOT_DELETED},
        {"output is the input", kOwn, input.c_str(), input.c_str(), 0, 44100, 16, 2, SONMERE_OUTPUT_NOT_DELETED},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int handle = c.handle == kOwn ? convertor.get() : c.handle;
        EXPECT_EQ(lib().ConvertFile(handle, c.input, c.output, c.format, c.rate, c.bits, c.channels), c.expected);
        // Starts at -1 so that a state the call failed to write cannot pass for idle.
        std::int32_t state = -1;
        // Asks the test's own convertor even when the row used another handle, so a bad handle
        // that reached this slot would show up as well.
        EXPECT_EQ(lib().GetState(convertor.get(), &state), SONMERE_OK);
        EXPECT_EQ(state, SONMERE_STATE_IDLE) << "a refused call leaves the convertor untouched";
    }
    // The refused deletions must leave the folder's content and the input alone, the latter
    // although one row names it as the output too. No row may have created the regular output.
    EXPECT_TRUE(fileExists(folder + "/inside"));
    EXPECT_TRUE(fileExists(input));
    EXPECT_FALSE(fileExists(out));

    // The convertor still takes its one conversion, and only one.
    ASSERT_EQ(lib().ConvertFile(convertor.get(), input.c_str(), out.c_str(), 0, 44100, 16, 2), SONMERE_OK);
    // The first conversion may still be running or already be over at this point; the same code is
    // expected either way.
    EXPECT_EQ(lib().ConvertFile(convertor.get(), input.c_str(), out.c_str(), 0, 44100, 16, 2),
              SONMERE_E_ALREADY_STARTED);
    EXPECT_EQ(waitForEnd(convertor.get()), SONMERE_STATE_FINISHED);
}

TEST_F(ConvertorCallsTest, OtherCallsRefuseBadHandlesAndNullPointers)
{
    ConvertorHandle closed;
    const std::int32_t closedHandle = closed.get();
    ASSERT_EQ(closed.close(), SONMERE_OK);

    // 0 and -5 lie below the valid range, 101 lies just above its hundred slots, and the last
    // number was valid until it was closed.
    for (std::int32_t handle : {0, -5, 101, closedHandle}) {
        SCOPED_TRACE(handle);
        // 77 is a marker: it must still be there afterwards, which shows that a refused call
        // writes nothing to its output argument.
        std::int32_t state = 77;
        double percent = 77.0;
        EXPECT_EQ(lib().GetState(handle, &state), SONMERE_BAD_HANDLE);
        EXPECT_EQ(lib().GetProgress(handle, &percent), SONMERE_BAD_HANDLE);
        EXPECT_EQ(lib().CloseConvertor(handle), SONMERE_BAD_HANDLE);
        EXPECT_EQ(state, 77);
        EXPECT_EQ(percent, 77.0);
    }

    ConvertorHandle convertor;
    EXPECT_EQ(lib().GetState(convertor.get(), nullptr), SONMERE_E_POINTER);
    EXPECT_EQ(lib().GetProgress(convertor.get(), nullptr), SONMERE_E_POINTER);
    float seconds = 5.0f;
    EXPECT_EQ(lib().GetAudioLength(nullptr, &seconds), SONMERE_E_POINTER);
    EXPECT_EQ(lib().GetAudioLength(path("x.wav").c_str(), nullptr), SONMERE_E_POINTER);

    // A new convertor is idle and has no progress to tell.
    std::int32_t state = -1;
    double percent = 77.0;
    EXPECT_EQ(lib().GetState(convertor.get(), &state), SONMERE_OK);
    EXPECT_EQ(state, SONMERE_STATE_IDLE);
    EXPECT_EQ(lib().GetProgress(convertor.get(), &percent), SONMERE_E_NO_CLOCK);
    EXPECT_EQ(percent, 77.0);
}

// Expects slot 1 to be free at the start. The library is loaded once for the whole process, so a
// handle leaked by an earlier test would shift these numbers.
TEST_F(ConvertorCallsTest, HundredSlotsLowestFreeFirst)
{
    std::vector<std::int32_t> handles;
    for (int i = 1; i <= SONMERE_MAX_CONVERTORS; ++i) {
        handles.push_back(lib().CreateConvertor());
        EXPECT_EQ(handles.back(), i);
    }
    EXPECT_EQ(lib().CreateConvertor(), SONMERE_NO_CONVERTOR);

    // With the table full, the two freed numbers are the only ones to hand out: 7 comes back
    // first, then 42, and then the table is full again.
    EXPECT_EQ(lib().CloseConvertor(7), SONMERE_OK);
    EXPECT_EQ(lib().CloseConvertor(42), SONMERE_OK);
    EXPECT_EQ(lib().CreateConvertor(), 7);
    EXPECT_EQ(lib().CreateConvertor(), 42);
    EXPECT_EQ(lib().CreateConvertor(), SONMERE_NO_CONVERTOR);

    // 7 and 42 were handed out again, so the list still names every open slot. These are plain
    // numbers without a ConvertorHandle, so they must be closed here or later tests would find no
    // free slot.
    for (std::int32_t handle : handles)
        EXPECT_EQ(lib().CloseConvertor(handle), SONMERE_OK);
    EXPECT_EQ(lib().CloseConvertor(1), SONMERE_BAD_HANDLE);
}

} // namespace
