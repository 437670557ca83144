#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace sonmere {

class AudioDecoder;
class SampleConverter;
class WavFileSink;

struct ConversionRequest
{
    std::string inputPath;
    std::string outputPath;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int channels = 0;
};

// One conversion of one convertor handle: a worker thread decodes the input,
// converts its samples and writes the WAV file. The exports read the state and
// the progress while the worker writes them, so both are atomics; the session
// lives (shared) as long as any export still reads it.
class ConversionSession
{
public:
    enum class StartResult { Started, Closed, AlreadyStarted, OutputNotDeleted, ThreadFailed };

    ConversionSession() = default;
    ~ConversionSession();
    ConversionSession(const ConversionSession &) = delete;
    ConversionSession &operator=(const ConversionSession &) = delete;

    // Deletes an existing output file and starts the worker. One conversion per session.
    StartResult start(ConversionRequest request);
    // Waits until the worker has opened its input and output (or failed to), at most `limit`.
    void waitForSetup(std::chrono::milliseconds limit);

    std::int32_t state() const { return state_.load(); }
    // The percentage converted; false while the conversion is not running yet.
    bool progress(double &percent) const;

    // Stops a running conversion (its unfinished output is deleted), waits for
    // the worker and leaves the state closed.
    void close();

private:
    enum class Outcome { Finished, Failed, Cancelled };

    void run();
    Outcome pump(AudioDecoder &decoder, SampleConverter &converter, WavFileSink &sink);
    void setupOver();

    ConversionRequest request_;
    std::thread worker_;
    std::mutex startMutex_;
    bool started_ = false;

    std::mutex setupMutex_;
    std::condition_variable setupDone_;
    bool setupOver_ = false;

    std::atomic<std::int32_t> state_{0};
    std::atomic<bool> cancel_{false};
    std::atomic<bool> running_{false};
    std::atomic<bool> ended_{false};
    std::atomic<double> durationSeconds_{0.0};
    std::atomic<std::uint64_t> framesWritten_{0};
};

} // namespace sonmere
