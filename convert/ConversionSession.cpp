/*
 * Runs one conversion on a worker thread while other threads poll its state and progress. start()
 * launches run(), which opens output, input and decoder, signals the end of setup, and lets pump()
 * move frames from decoder through converter to the WAV sink. close() raises the cancel flag,
 * which the worker checks between frames, and joins the thread. Every path but a finished
 * conversion discards the output.
 */
#include "ConversionSession.h"

#include "AudioDecoder.h"
#include "MediaInput.h"
#include "SampleConverter.h"
#include "Sonmere.h"
#include "WavFileSink.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
}

namespace sonmere {

namespace {

// An existing file at the output path is replaced; false when it is there and
// cannot be deleted (a folder, a read-only place), or when it is the input
// itself, which would be lost before it was read.
bool removeExistingOutput(const std::string &outputPath, const std::string &inputPath)
{
    // lstat looks at a link itself, so an output path that is a link loses the link and not the
    // file it points to.
    struct stat output {};
    if (::lstat(outputPath.c_str(), &output) != 0)
        return true;
    struct stat input {};
    // Device and inode are compared rather than the paths, so another spelling or a hard link of
    // the input is recognised too.
    if (::stat(inputPath.c_str(), &input) == 0 && input.st_dev == output.st_dev && input.st_ino == output.st_ino)
        return false;
    return ::unlink(outputPath.c_str()) == 0 || errno == ENOENT;
}

} // namespace

ConversionSession::~ConversionSession()
{
    close();
}

ConversionSession::StartResult ConversionSession::start(ConversionRequest request)
{
    std::lock_guard lock(startMutex_);
    // close() sets cancel_ before it takes this mutex. So either the flag is seen here and no
    // worker starts, or close() finds the started worker and joins it.
    if (cancel_)
        return StartResult::Closed;
    if (started_)
        return StartResult::AlreadyStarted;
    // A refusal here leaves started_ false, so the session can be started again with another
    // output path.
    if (!removeExistingOutput(request.outputPath, request.inputPath))
        return StartResult::OutputNotDeleted;
    request_ = std::move(request);
    started_ = true;
    // Set before the thread exists; set afterwards, it could overwrite a final state the worker
    // had already stored.
    state_ = SONMERE_STATE_CONVERTING;
    try {
        worker_ = std::thread(&ConversionSession::run, this);
    } catch (...) {
        state_ = SONMERE_STATE_FAILED;
        setupOver();
        return StartResult::ThreadFailed;
    }
    return StartResult::Started;
}

void ConversionSession::waitForSetup(std::chrono::milliseconds limit)
{
    std::unique_lock lock(setupMutex_);
    // The predicate covers a setup that ended before this call as well as spurious wake-ups. When
    // the limit passes, the call simply returns.
    setupDone_.wait_for(lock, limit, [this] { return setupOver_; });
}

bool ConversionSession::progress(double &percent) const
{
    // The end flag is read first: the worker sets it before the final state,
    // so a caller that has seen "finished" always reads 100.
    if (ended_.load()) {
        percent = 100.0;
        return true;
    }
    if (!running_.load())
        return false;
    const double duration = durationSeconds_.load();
    if (duration <= 0.0) {
        // A source that does not tell its length reports nothing until its end.
        percent = 0.0;
        return true;
    }
    // Frames are counted at the output rate: 441000 frames at 44100 are 10 seconds, which is 25
    // percent of a 40-second source.
    const double seconds = static_cast<double>(framesWritten_.load()) / request_.sampleRate;
    percent = std::clamp(seconds / duration * 100.0, 0.0, 100.0);
    return true;
}

void ConversionSession::close()
{
    cancel_ = true;
    {
        std::lock_guard lock(startMutex_);
        // The worker never takes startMutex_, so joining under it cannot deadlock. A repeated
        // close() finds nothing left to join.
        if (worker_.joinable())
            worker_.join();
    }
    state_ = SONMERE_STATE_CLOSED;
}

void ConversionSession::setupOver()
{
    {
        // The flag changes under the mutex so that a waiter cannot miss the notification between
        // testing the flag and falling asleep.
        std::lock_guard lock(setupMutex_);
        setupOver_ = true;
    }
    setupDone_.notify_all();
}

void ConversionSession::run()
{
    const auto bits = static_cast<std::uint16_t>(request_.bitsPerSample);
    const auto channels = static_cast<std::uint16_t>(request_.channels);
    WavFileSink sink(static_cast<std::uint32_t>(request_.sampleRate), bits, channels);
    MediaInput input(&cancel_);
    AudioDecoder decoder(input);
    SampleConverter converter(request_.sampleRate, bits, channels);

    if (!sink.create(request_.outputPath) || input.open(request_.inputPath) < 0 || decoder.open() < 0) {
        sink.discard();
        // After a cancel the state is left to close(). Otherwise it is stored before setupOver(),
        // so whoever waited for the setup already sees the failure.
        if (!cancel_)
            state_ = SONMERE_STATE_FAILED;
        setupOver();
        return;
    }
    // Stored before running_, because progress() reads the length as soon as it sees running_ set.
    durationSeconds_ = input.durationSeconds();
    running_ = true;
    setupOver();

    Outcome outcome = pump(decoder, converter, sink);
    // A file that cannot be completed counts as failed and is discarded below.
    if (outcome == Outcome::Finished && !sink.finish())
        outcome = Outcome::Failed;
    if (outcome != Outcome::Finished)
        sink.discard();
    if (outcome == Outcome::Cancelled)
        return; // the closing thread sets the final state
    ended_ = true;
    state_ = outcome == Outcome::Finished ? SONMERE_STATE_FINISHED : SONMERE_STATE_FAILED;
}

ConversionSession::Outcome ConversionSession::pump(AudioDecoder &decoder, SampleConverter &converter,
                                                   WavFileSink &sink)
{
    AVFrame *frame = av_frame_alloc();
    if (!frame)
        return Outcome::Failed;
    std::vector<std::uint8_t> samples;
    const std::uint64_t blockAlign = sink.blockAlign();
    Outcome outcome = Outcome::Finished;
    for (;;) {
        if (cancel_) {
            outcome = Outcome::Cancelled;
            break;
        }
        const int result = decoder.nextFrame(frame);
        if (result == AVERROR_EOF) {
            // The converter may still hold samples after the last frame; without draining, the end
            // of the audio would be missing.
            if (converter.drain(samples) < 0 || !sink.write(samples.data(), samples.size()))
                outcome = Outcome::Failed;
            break;
        }
        if (result < 0) {
            // A cancel can itself make reading fail, since the input was given the same flag; such
            // an error is not reported as a failure.
            outcome = cancel_ ? Outcome::Cancelled : Outcome::Failed;
            break;
        }
        const int converted = converter.convert(frame, samples);
        av_frame_unref(frame);
        if (converted < 0 || !sink.write(samples.data(), samples.size())) {
            outcome = Outcome::Failed;
            break;
        }
        // Bytes become whole sample frames: for 16-bit stereo, 176400 bytes / 4 = 44100 frames.
        framesWritten_ = sink.dataBytes() / blockAlign;
    }
    av_frame_free(&frame);
    return outcome;
}

} // namespace sonmere
