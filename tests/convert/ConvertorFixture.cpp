/*
 * Gives each test a temporary folder and access to the loaded library, and turns the conversion,
 * which runs in the background, into a blocking call. convert() takes a handle, starts the work
 * and polls through waitForEnd(); the handle closes itself on return.
 */
#include "ConvertorFixture.h"

#include <filesystem>
#include <thread>

extern "C" {
#include <libavutil/log.h>
}

ConvertorHandle::ConvertorHandle() : handle_(SonmereLibrary::get().CreateConvertor()) {}

ConvertorHandle::~ConvertorHandle()
{
    close();
}

std::int32_t ConvertorHandle::close()
{
    // Covers a failed creation as well as the destructor running after an explicit close, which
    // left 0 here.
    if (handle_ <= 0)
        return SONMERE_BAD_HANDLE;
    const std::int32_t result = SonmereLibrary::get().CloseConvertor(handle_);
    handle_ = 0;
    return result;
}

void ConvertorFixture::SetUp()
{
    // The damaged inputs make FFmpeg's decoders complain; that is expected here.
    av_log_set_level(AV_LOG_QUIET);
    // Comes first because the function pointers may be null when loading failed.
    ASSERT_TRUE(lib().error.empty()) << lib().error;
    std::string pattern = (std::filesystem::temp_directory_path() / "sonmere-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the writable buffer. dir_ is set only after
    // success, which keeps TearDown from removing anything otherwise.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
}

void ConvertorFixture::TearDown()
{
    if (!dir_.empty())
        std::filesystem::remove_all(dir_);
}

std::int32_t ConvertorFixture::waitForEnd(std::int32_t handle, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::int32_t state = -1;
    while (std::chrono::steady_clock::now() < deadline) {
        if (lib().GetState(handle, &state) != SONMERE_OK)
            return -1;
        if (state != SONMERE_STATE_IDLE && state != SONMERE_STATE_CONVERTING)
            return state;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return -1;
}

std::int32_t ConvertorFixture::convert(const std::string &input, const std::string &output, int rate, int bits,
                                       int channels)
{
    ConvertorHandle convertor;
    if (convertor.get() <= 0)
        return -1;
    const std::int32_t started = lib().ConvertFile(convertor.get(), input.c_str(), output.c_str(),
                                                   SONMERE_FORMAT_PCM_WAV, rate, bits, channels);
    // A refusal code and a final state share one return type, so callers must tell them apart by
    // value.
    if (started != SONMERE_OK)
        return started;
    return waitForEnd(convertor.get());
}

bool fileExists(const std::string &path)
{
    // symlink_status does not follow links, so a dangling link counts as existing.
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}
