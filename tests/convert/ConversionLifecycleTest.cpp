// A conversion over time: states and progress, inputs that fail or are cut
// short, and conversions stopped by a close, by the end of the process or by
// the size limits of the output.

#include "ConvertorFixture.h"
#include "ToneFile.h"
#include "WavFile.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Silence long enough that a conversion of it takes a while, but stored as a
// hole: 48000 Hz, 16-bit stereo.
constexpr std::uint64_t kLongSeconds = 40 * 60;
// A frame is 2 channels of 2 bytes, so 2400 s * 48000 * 4 gives 460,800,000 bytes, which fits the
// 32-bit sizes of a WAV header.
constexpr std::uint64_t kLongBytes = kLongSeconds * 48000 * 4;

// Adds a long input and a wait for the first progress, so that a test can close a convertor or
// leave the process while a conversion is under way.
class ConversionLifecycleTest : public ConvertorFixture
{
protected:
    // EXPECT_EQ is used because ASSERT_EQ returns without a value, which a function returning a
    // string cannot do. After a failure the path is still returned.
    std::string longInput()
    {
        const std::string file = path("long.wav");
        EXPECT_EQ(writeSparseWav(file, 48000, 2, 16, kLongBytes), "");
        return file;
    }

    // Waits until the conversion has written some output.
    static bool waitForProgress(std::int32_t handle)
    {
        // Codes other than SONMERE_OK count as "not yet", since progress cannot be read while the
        // setup runs. A conversion that fails before any progress is not noticed as such: the
        // answer is then false after the full 30 seconds.
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        double percent = 0.0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (lib().GetProgress(handle, &percent) == SONMERE_OK && percent > 0.0)
                return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
};

TEST_F(ConversionLifecycleTest, StatesAndProgressOverAConversion)
{
    // A shorter stretch of the long input, so that it ends within the test.
    const std::string input = path("minutes.wav");
    const std::uint64_t seconds = 3 * 60;
    ASSERT_EQ(writeSparseWav(input, 48000, 2, 16, seconds * 48000 * 4), "");
    const std::string out = path("out.wav");

    ConvertorHandle convertor;
    ASSERT_EQ(lib().ConvertFile(convertor.get(), input.c_str(), out.c_str(), 0, 22050, 8, 1), SONMERE_OK);

    std::int32_t state = -1;
    double percent = -1.0, last = 0.0;
    int between = 0;
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (std::chrono::steady_clock::now() < deadline) {
        // The state is read before the progress, so a conversion ending between the two calls can
        // show 100 percent beside a state that still says converting. That is why 100 is allowed
        // below.
        ASSERT_EQ(lib().GetState(convertor.get(), &state), SONMERE_OK);
        const std::int32_t result = lib().GetProgress(convertor.get(), &percent);
        if (state != SONMERE_STATE_CONVERTING)
            break;
        if (result == SONMERE_E_NO_CLOCK)
            continue; // setup still running
        ASSERT_EQ(result, SONMERE_OK);
        EXPECT_GE(percent, last) << "progress never goes back";
        EXPECT_LE(percent, 100.0);
        // Counts only values strictly between the ends; progress that jumped from 0 straight to
        // 100 would leave the count at 0 and fail after the loop.
        between += percent > 0.0 && percent < 100.0;
        last = percent;
        std::this_thread::sleep_for(1ms);
    }
    // Also reached when the 120 seconds run out. The state is then still converting, so a hang
    // fails here.
    ASSERT_EQ(state, SONMERE_STATE_FINISHED);
    EXPECT_GT(between, 0) << "some progress was seen between the ends";
    EXPECT_EQ(lib().GetProgress(convertor.get(), &percent), SONMERE_OK);
    EXPECT_EQ(percent, 100.0);

    WavFile wav;
    ASSERT_TRUE(wav.read(out));
    EXPECT_NEAR(wav.seconds(), double(seconds), 0.01);
    // 8-bit WAV samples are unsigned with silence at 128. An exact 0 means that the conversion
    // from 16 bits and the resampling added no noise at all.
    EXPECT_EQ(wav.rms(), 0.0);
    EXPECT_EQ(convertor.close(), SONMERE_OK);
    EXPECT_TRUE(fileExists(out)) << "closing a finished conversion keeps its file";
}

TEST_F(ConversionLifecycleTest, InputOfUnknownLengthReportsNoProgressUntilItsEnd)
{
    // A pipe has no size and the stream marks its length unknown, so the
    // converter cannot tell how far it is.
    const std::string input = path("stream.wav");
    ASSERT_EQ(mkfifo(input.c_str(), 0600), 0);
    const std::string tone = path("tone.wav");
    ASSERT_EQ(writeToneFile(tone, {.encoder = "pcm_s16le", .sampleRate = 44100, .channels = 2, .frames = 441000}), "");
    std::vector<std::uint8_t> bytes;
    {
        std::ifstream in(tone, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(bytes.size(), 44u);
    // Relies on the tone having the plain 44-byte header, with the data size at offsets 40 to 43.
    // A further chunk before the samples would move it, and these bytes would then overwrite
    // something else.
    for (int i : {4, 40}) // RIFF and data length: unknown
        std::fill_n(bytes.begin() + i, 4, 0xFF);

    // The pipe is fed from its own thread because it holds only a little: a write waits until the
    // converter has read, while this test has to go on polling.
    std::thread writer([&] {
        int fd = -1;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (fd < 0 && std::chrono::steady_clock::now() < deadline) {
            // O_NONBLOCK makes the open return at once when nobody reads. A blocking open would
            // wait forever if the converter never opened its input, and the join below would never
            // return.
            fd = ::open(input.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); // fails until a reader is there
            if (fd < 0)
                std::this_thread::sleep_for(1ms);
        }
        if (fd < 0)
            return;
        ::fcntl(fd, F_SETFL, 0);
        // The descriptor blocks again from here, so a full pipe makes the write wait instead of
        // failing. A write may take fewer bytes than offered, so the position moves by what was
        // really written.
        for (std::size_t at = 0; at < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.data() + at, std::min<std::size_t>(64 * 1024, bytes.size() - at));
            if (n <= 0)
                break;
            at += std::size_t(n);
            // Slows the stream so that the polling can see it running: 441000 frames * 4 bytes
            // need at least 27 writes of up to 64 KiB, which is 54 ms or more in pauses.
            std::this_thread::sleep_for(2ms);
        }
        ::close(fd);
    });

    const std::string out = path("out.wav");
    ConvertorHandle convertor;
    ASSERT_EQ(lib().ConvertFile(convertor.get(), input.c_str(), out.c_str(), 0, 44100, 16, 2), SONMERE_OK);
    std::int32_t state = SONMERE_STATE_CONVERTING;
    double percent = -1.0;
    int polls = 0;
    while (state == SONMERE_STATE_CONVERTING) {
        ASSERT_EQ(lib().GetState(convertor.get(), &state), SONMERE_OK);
        const std::int32_t result = lib().GetProgress(convertor.get(), &percent);
        // Polls during the setup, where the progress gives another code, are not counted. The
        // count checked after the loop thus shows that a progress was really reported while
        // converting.
        if (state == SONMERE_STATE_CONVERTING && result == SONMERE_OK) {
            EXPECT_EQ(percent, 0.0);
            ++polls;
        }
        std::this_thread::sleep_for(1ms);
    }
    writer.join();
    EXPECT_GT(polls, 0);
    ASSERT_EQ(state, SONMERE_STATE_FINISHED);
    EXPECT_EQ(lib().GetProgress(convertor.get(), &percent), SONMERE_OK);
    EXPECT_EQ(percent, 100.0);
    WavFile wav;
    ASSERT_TRUE(wav.read(out));
    // Rate, bits and channels equal the input's, so the samples must come through unchanged,
    // including the last ones before the pipe closes.
    EXPECT_EQ(wav.samples, wavDataChunk(tone));
}

TEST_F(ConversionLifecycleTest, InputsAndOutputsThatCannotWorkEndInFailed)
{
    const std::string tone = path("tone.wav");
    ASSERT_EQ(writeToneFile(tone, {.encoder = "pcm_s16le", .frames = 4410}), "");
    const std::string garbage = path("garbage.mp3");
    {
        // The fixed seed gives the same bytes in each run, so a failure can be repeated.
        std::mt19937 random(7);
        std::ofstream file(garbage, std::ios::binary);
        for (int i = 0; i < 200000; ++i)
            file.put(char(random()));
    }
    const std::string empty = path("empty.wav");
    std::ofstream{empty};
    const std::string headerOnly = path("header.wav");
    {
        std::ofstream file(headerOnly, std::ios::binary);
        std::ifstream in(tone, std::ios::binary);
        std::vector<char> head(44);
        in.read(head.data(), 44);
        file.write(head.data(), 44); // a header promising samples that never come
    }
    const std::string aFile = path("plain");
    std::ofstream(aFile) << "x";

    struct Case
    {
        const char *what;
        std::string input, output;
    };
    // The last two cases use a good input, so their failure can only come from the output path.
    const std::vector<Case> cases = {
        {"missing input", path("missing.m4a"), path("out.wav")},
        {"random bytes", garbage, path("out.wav")},
        {"empty file", empty, path("out.wav")},
        {"no samples", headerOnly, path("out.wav")},
        {"input is a folder", path(""), path("out.wav")},
        {"output folder missing", tone, path("no/such/out.wav")},
        {"output below a file", tone, aFile + "/out.wav"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(convert(c.input, c.output, 44100, 16, 2), SONMERE_STATE_FAILED);
        EXPECT_FALSE(fileExists(c.output)) << "no unfinished output is left behind";
    }
}

// A header claiming 1 sample a second makes each of the file's samples tens of
// thousands at the output rate, and one claiming hundreds of megahertz has the
// resampler build a filter without end: refused at once, with nothing left
// behind, while low and high but real rates still convert.
TEST_F(ConversionLifecycleTest, SourcesOfImpossibleRatesAreRefused)
{
    struct Case
    {
        int sourceRate;
        std::int32_t state;
    };
    // 768000 and 768001 stand on both sides of the upper limit. At the lower end 999 is refused
    // and 8000 accepted.
    for (const Case c : {Case{1, SONMERE_STATE_FAILED}, Case{999, SONMERE_STATE_FAILED},
                         Case{8000, SONMERE_STATE_FINISHED}, Case{768000, SONMERE_STATE_FINISHED},
                         Case{768001, SONMERE_STATE_FAILED}, Case{520110142, SONMERE_STATE_FAILED}}) {
        SCOPED_TRACE(c.sourceRate);
        const std::string input = path("slow.wav");
        // 20000 bytes are 10000 samples of 16-bit mono. At 8000 Hz they last 1.25 s, but at 1 Hz
        // they would last 10000 s and need 480,000,000 output frames.
        ASSERT_EQ(writeSparseWav(input, c.sourceRate, 1, 16, 20000), "");
        const std::string output = path("out.wav");
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(convert(input, output, 48000, 16, 2), c.state);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        EXPECT_EQ(fileExists(output), c.state == SONMERE_STATE_FINISHED);
        // Removed so that the file of a finished case is not taken for one left by the next.
        // Removing a missing file is no error.
        std::filesystem::remove(output);
    }
}

TEST_F(ConversionLifecycleTest, CutFilesFinishWithTheAudioTheyHave)
{
    const std::string wav = path("cut.wav");
    ASSERT_EQ(writeToneFile(wav, {.encoder = "pcm_s16le", .sampleRate = 44100, .channels = 2, .frames = 88200}), "");
    // The header's length is what remains after 88200 frames of 4 bytes. The file then keeps 44100
    // frames, one second, while its header still promises two.
    const std::uint64_t header = std::filesystem::file_size(wav) - 88200 * 4;
    std::filesystem::resize_file(wav, header + 44100 * 4);

    struct Case
    {
        std::string input;
        double seconds, tolerance;
    };
    // One frame lasts about 0.00002 s, so this tolerance lets not even a single frame go missing.
    std::vector<Case> cases = {{wav, 1.0, 1e-6}};
    if (hasEncoder("libmp3lame")) {
        const std::string mp3 = path("cut.mp3");
        ASSERT_EQ(writeToneFile(mp3, {.encoder = "libmp3lame", .sampleRate = 44100, .channels = 2, .frames = 88200}),
                  "");
        // Cut in the middle of a frame.
        std::filesystem::resize_file(mp3, std::filesystem::file_size(mp3) / 2 + 101);
        // Half of a two-second file gives about one second. An MP3 frame of 1152 samples lasts
        // some 26 ms, so the tolerance covers the cut frame and the encoder's padding.
        cases.push_back({mp3, 1.0, 0.1});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        const std::string out = path("out.wav");
        ASSERT_EQ(convert(c.input, out, 44100, 16, 2), SONMERE_STATE_FINISHED);
        WavFile result;
        ASSERT_TRUE(result.read(out));
        // The output's header takes 46 bytes: 12 for RIFF and WAVE, 26 for the fmt chunk and 8 for
        // the data chunk's own header. The size must count the samples written, not those the cut
        // input promised.
        EXPECT_EQ(result.dataSize, result.fileBytes - 46);
        EXPECT_NEAR(result.seconds(), c.seconds, c.tolerance);
    }
}

TEST_F(ConversionLifecycleTest, ClosingMidConversionStopsItAndDeletesTheOutput)
{
    const std::string input = longInput();
    const std::string out = path("out.wav");
    ConvertorHandle convertor;
    // Kept as a plain number because the reader thread and the last check still use it after the
    // close.
    const std::int32_t handle = convertor.get();
    ASSERT_EQ(lib().ConvertFile(handle, input.c_str(), out.c_str(), 0, 22050, 16, 2), SONMERE_OK);
    // Without this wait the close could come before any output exists, and finding no file
    // afterwards would prove nothing.
    ASSERT_TRUE(waitForProgress(handle));
    ASSERT_TRUE(fileExists(out));

    // Another thread keeps reading the convertor while it is closed.
    std::atomic<int> reads{0};
    std::thread reader([&] {
        std::int32_t state = 0;
        double percent = 0.0;
        // The loop ends at the first call that fails, which the close brings about. The join below
        // depends on that.
        while (lib().GetState(handle, &state) == SONMERE_OK && lib().GetProgress(handle, &percent) == SONMERE_OK)
            ++reads;
    });
    // Ten completed rounds show that the reader is really at work when the close comes.
    while (reads < 10)
        std::this_thread::yield();
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(convertor.close(), SONMERE_OK);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s) << "the close does not wait for the end";
    reader.join();
    EXPECT_FALSE(fileExists(out));
    std::int32_t state = -1;
    EXPECT_EQ(lib().GetState(handle, &state), SONMERE_BAD_HANDLE);
}

TEST_F(ConversionLifecycleTest, ProcessExitStopsOpenConversions)
{
    const std::string input = longInput();
    const std::string out = path("out.wav");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Leaves with a conversion running and its handle open.
        const std::int32_t handle = lib().CreateConvertor();
        const bool running = lib().ConvertFile(handle, input.c_str(), out.c_str(), 0, 44100, 16, 2) == SONMERE_OK
                             && waitForProgress(handle) && fileExists(out);
        // std::exit runs the exit handlers and static destructors, which _exit would skip, so
        // cleanup tied to them can stop the conversion. It does not destroy the fixture, whose
        // folder the parent still needs. Code 3 tells the parent that the conversion never got
        // going.
        std::exit(running ? 0 : 3);
    }
    int status = 0;
    pid_t done = 0;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    // With WNOHANG waitpid gives 0 while the child runs and its id once it has ended, so a child
    // that hangs on exit is noticed after 30 seconds instead of blocking the test.
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    if (done == 0) {
        ::kill(child, SIGKILL);
        // Collects the killed child, which would otherwise stay in the process table.
        waitpid(child, &status, 0);
        FAIL() << "the process did not end";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the conversion was running when the process left";
    EXPECT_FALSE(fileExists(out));
}

TEST_F(ConversionLifecycleTest, OutputThatCannotBeWrittenEndsInFailed)
{
    const std::string tone = path("tone.wav");
    ASSERT_EQ(writeToneFile(tone, {.encoder = "pcm_s16le", .sampleRate = 48000, .channels = 2, .frames = 48000}), "");
    const std::string out = path("out.wav");

    // Files of this process may not grow past 100 kB: writes beyond fail.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // The default action of SIGXFSZ ends the process. Ignored, it lets the write past the limit
    // fail with an error that the converter can handle, so this has to come before the limit is
    // set.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered; with the hard one unchanged, the old value can be set again
    // without privileges. The full output would need 48000 * 4 = 192,000 bytes of samples, nearly
    // twice the limit.
    small.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The state is only stored here and checked once the limit is lifted, since the limit holds
    // for the whole process and would hit the test's own files too.
    const std::int32_t state = convert(tone, out, 48000, 16, 2);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(state, SONMERE_STATE_FAILED);
    EXPECT_FALSE(fileExists(out));
}

TEST_F(ConversionLifecycleTest, OutputPastTheWavSizeLimitEndsInFailed)
{
    // Some 4 GiB pass through here: in memory where the machine has a RAM
    // file system, which takes them fastest (the input is a hole either way).
    std::string dir = path("");
    std::string shared = "/dev/shm/sonmere-test-XXXXXX";
    // mkdtemp replaces the X's inside the string itself, so afterwards it names the new folder. If
    // that fails, the test's own folder is used and there is nothing extra to remove.
    const bool inMemory = std::filesystem::is_directory("/dev/shm") && mkdtemp(shared.data());
    if (inMemory)
        dir = shared;

    // 8-bit mono becomes 16-bit stereo: a little more than 1 GiB of input
    // gives a little more than the 4 GiB that the output's 32-bit sizes hold.
    const std::string input = dir + "/huge.wav";
    const std::string out = dir + "/out.wav";
    std::int32_t state = -1;
    double reached = 0.0; // the last progress seen while converting
    // At 4 output bytes a frame, 2^30 frames already give 2^32 bytes, one more than a 32-bit size
    // can hold. The extra 48000 frames add 192,000 bytes. The input itself stays near 1 GiB and
    // has a valid header.
    const std::string made = writeSparseWav(input, 48000, 1, 8, (std::uint64_t(1) << 30) + 48000);
    // No ASSERT may return before the cleanup, or gigabytes could stay behind in memory. Failures
    // are kept in variables instead; a conversion that never starts leaves the state at -1.
    if (made.empty()) {
        ConvertorHandle convertor;
        if (lib().ConvertFile(convertor.get(), input.c_str(), out.c_str(), 0, 48000, 16, 2) == SONMERE_OK) {
            const auto deadline = std::chrono::steady_clock::now() + 300s;
            double percent = 0.0;
            while (lib().GetState(convertor.get(), &state) == SONMERE_OK && state == SONMERE_STATE_CONVERTING
                   && std::chrono::steady_clock::now() < deadline) {
                if (lib().GetProgress(convertor.get(), &percent) == SONMERE_OK && state == SONMERE_STATE_CONVERTING)
                    reached = percent;
                std::this_thread::sleep_for(1ms);
            }
        }
    }
    // Looked up before the folder is removed, because afterwards the file would be gone in either
    // case.
    const bool outputLeft = fileExists(out);
    if (inMemory)
        std::filesystem::remove_all(shared);

    ASSERT_EQ(made, "");
    EXPECT_EQ(state, SONMERE_STATE_FAILED);
    // 2^32 of the 4,295,159,296 bytes due are about 99.996 percent, so a failure at the limit
    // shows well above 99.
    EXPECT_GT(reached, 99.0) << "it failed at the limit, not before";
    EXPECT_FALSE(outputLeft);
}

} // namespace
