// The library's six exported functions: argument checks and result codes in
// front of the convertor table and its sessions. No exception leaves them.

#include "Sonmere.h"

#include "ConversionSession.h"
#include "ConvertorTable.h"
#include "MediaInput.h"

#include <chrono>
#include <cstdint>

extern "C" {
#include <libavutil/error.h>
}

using sonmere::ConversionSession;
using sonmere::ConvertorTable;

namespace {

// How long ConvertFile waits for the worker to open its input and output, so
// that a setup failure usually shows in the first GetState.
constexpr std::chrono::milliseconds kSetupWait{750};

// Any other rate is refused by ConvertFile before a session is touched.
bool isSampleRate(std::int32_t rate)
{
    return rate == 22050 || rate == 44100 || rate == 48000;
}

// Convertors still open when the library is unloaded or the process exits are
// stopped here, before the code their workers run goes away.
__attribute__((destructor)) void closeOpenConvertors()
{
    ConvertorTable::instance().closeAll();
}

} // namespace

extern "C" {

SONMERE_API std::int32_t CreateConvertor(void)
{
    // Callers come in through a C interface, which exceptions must not cross, so any failure
    // becomes the "no convertor" value.
    try {
        return ConvertorTable::instance().create();
    } catch (...) {
        return SONMERE_NO_CONVERTOR;
    }
}

SONMERE_API std::int32_t ConvertFile(std::int32_t handle, const char *inputPath, const char *outputPath,
                                     std::int32_t formatCode, std::int32_t sampleRate, std::int32_t bitsPerSample,
                                     std::int32_t channels)
{
    try {
        // The shared pointer held here keeps the session alive to the end of the call, even if
        // another thread closes the handle meanwhile. The checks that follow run in a fixed order,
        // and the first one that fails decides the code: an unknown handle is reported before any
        // bad argument.
        const auto session = ConvertorTable::instance().find(handle);
        if (!session)
            return SONMERE_BAD_HANDLE;
        if (formatCode != SONMERE_FORMAT_PCM_WAV)
            return SONMERE_BAD_FORMAT_CODE;
        if (!isSampleRate(sampleRate))
            return SONMERE_BAD_SAMPLE_RATE;
        if (bitsPerSample != 8 && bitsPerSample != 16)
            return SONMERE_BAD_BITS;
        if (channels != 1 && channels != 2)
            return SONMERE_BAD_CHANNELS;
        // Must come before the strings are built, because constructing a std::string from a null
        // pointer is undefined.
        if (!inputPath || !outputPath)
            return SONMERE_E_POINTER;

        // The request owns copies of both paths, so the caller may free its strings as soon as
        // this call returns, while the worker is still running.
        sonmere::ConversionRequest request;
        request.inputPath = inputPath;
        request.outputPath = outputPath;
        request.sampleRate = sampleRate;
        request.bitsPerSample = bitsPerSample;
        request.channels = channels;
        switch (session->start(std::move(request))) {
        case ConversionSession::StartResult::Started:
            break;
        // The handle was closed between the lookup and the start; to the caller that is the same
        // as an unknown handle.
        case ConversionSession::StartResult::Closed:
            return SONMERE_BAD_HANDLE;
        case ConversionSession::StartResult::AlreadyStarted:
            return SONMERE_E_ALREADY_STARTED;
        case ConversionSession::StartResult::OutputNotDeleted:
            return SONMERE_OUTPUT_NOT_DELETED;
        case ConversionSession::StartResult::ThreadFailed:
            return SONMERE_E_UNEXPECTED;
        }
        // The result is SONMERE_OK even when the setup failed or is still going on after 750 ms.
        // The caller learns the outcome from GetState.
        session->waitForSetup(kSetupWait);
        return SONMERE_OK;
    } catch (...) {
        return SONMERE_E_UNEXPECTED;
    }
}

SONMERE_API std::int32_t GetAudioLength(const char *path, float *seconds)
{
    if (!path || !seconds)
        return SONMERE_E_POINTER;
    *seconds = 0.0f;
    try {
        // Needs no convertor handle: the file is opened and measured on the calling thread and
        // released on return. The length was set to 0 beforehand, so the error returns below leave
        // 0 there.
        sonmere::MediaInput input;
        const int result = input.open(path);
        // FFmpeg's negative error code is passed on unchanged.
        if (result < 0)
            return result;
        const double duration = input.durationSeconds();
        // A negative duration means the length is unknown; a length of exactly 0 is a valid
        // answer.
        if (duration < 0.0)
            return AVERROR(ENODATA);
        *seconds = static_cast<float>(duration);
        return SONMERE_OK;
    } catch (...) {
        return SONMERE_E_UNEXPECTED;
    }
}

SONMERE_API std::int32_t GetProgress(std::int32_t handle, double *percent)
{
    try {
        const auto session = ConvertorTable::instance().find(handle);
        if (!session)
            return SONMERE_BAD_HANDLE;
        if (!percent)
            return SONMERE_E_POINTER;
        // Without a running or ended conversion, *percent is left untouched. That also holds after
        // a failed setup, where neither flag is ever set, so a caller should watch GetState as
        // well.
        return session->progress(*percent) ? SONMERE_OK : SONMERE_E_NO_CLOCK;
    } catch (...) {
        return SONMERE_E_UNEXPECTED;
    }
}

SONMERE_API std::int32_t GetState(std::int32_t handle, std::int32_t *state)
{
    try {
        // Reading the state takes no session lock, so polling is not held up while another thread
        // starts or closes the session.
        const auto session = ConvertorTable::instance().find(handle);
        if (!session)
            return SONMERE_BAD_HANDLE;
        if (!state)
            return SONMERE_E_POINTER;
        *state = session->state();
        return SONMERE_OK;
    } catch (...) {
        return SONMERE_E_UNEXPECTED;
    }
}

SONMERE_API std::int32_t CloseConvertor(std::int32_t handle)
{
    try {
        // A handle the table does not accept is reported as a bad handle, not as an unexpected
        // error.
        return ConvertorTable::instance().close(handle) ? SONMERE_OK : SONMERE_BAD_HANDLE;
    } catch (...) {
        return SONMERE_E_UNEXPECTED;
    }
}

} // extern "C"
