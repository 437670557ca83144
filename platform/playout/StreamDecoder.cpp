/*
 * Decodes a stream's file on a worker thread and pushes the samples, in the engine's format, into
 * the stream's ring. The owner hands over a stream and wakes the worker; run() then calls fill(),
 * which opens the file on first use and alternates between fetching a block with decodeMore() and
 * writing it out, until the ring is full or the audio ends. Loops are unrolled here by seeking
 * back, so the ring's reader gets one continuous run of frames.
 */
#include "StreamDecoder.h"

#include "AudioDevice.h"
#include "audiofile/AudioFile.h"
#include "audiofile/SampleFormatConverter.h"

#include <chrono>
#include <cmath>

namespace playout {

struct CartStream::DecoderState {
    bool opened = false;
    bool fileEnded = false;
    std::unique_ptr<audiofile::AudioFile> file;
    std::unique_ptr<audiofile::SampleFormatConverter> converter;
    int64_t pushedFrames = 0;
    // Where in the file the next converted frame lies (frames from the
    // stream's start), and the times the loop went back.
    int64_t filePosition = 0;
    int loopBacks = 0;
    int fileRate = 0;
    int fileChannels = 0;
    // Converted samples not yet in the ring.
    std::vector<int16_t> pending;
    size_t pendingRead = 0;
};

namespace {

// A loop counts only when it starts at or after the stream's start and lasts at least 10 ms. With
// a start of 2 s, a loop of 3 to 5 s plays, while 1 to 5 s or 3 to 3.005 s is ignored.
bool loopPlays(const StreamLoop &loop, double start)
{
    return loop.end > loop.start && loop.start >= start && loop.end - loop.start >= 0.01;
}

} // namespace

// Times become engine frames counted from startSeconds, which must therefore be declared before
// the members computed from it. Start 2 s, end 5 s and a loop of 3 to 4 s give framesToPlay three,
// loopStart one and loopEnd two seconds' worth of frames. An end of 0 gives -1, no limit; an end
// before the start gives 0 frames.
CartStream::CartStream(const QString &filePath, double start, double end, std::vector<TimingPoint> timingPoints,
                       const StreamLoop &loop)
    : path(filePath), startSeconds(std::max(0.0, start)),
      framesToPlay(end > 0 ? std::max<int64_t>(0, std::llround((end - startSeconds) * kEngineRate)) : -1),
      points(std::move(timingPoints)),
      loopStart(loopPlays(loop, startSeconds) ? std::llround((loop.start - startSeconds) * kEngineRate) : 0),
      loopEnd(loopPlays(loop, startSeconds) ? std::llround((loop.end - startSeconds) * kEngineRate) : 0),
      loopPasses(loop.passes), ring(size_t(kRingSeconds * kEngineRate * kEngineChannels)),
      decoder(std::make_unique<DecoderState>())
{
}

CartStream::~CartStream() = default;

namespace {

constexpr int64_t kReadFrames = 4096;

// Writes the text before the release store, so a thread that sees failed set can read error.
bool failStream(CartStream &stream, const QString &text)
{
    stream.error = text;
    stream.failed.store(true, std::memory_order_release);
    return false;
}

// Starts afresh each time, so no samples from before a seek survive. A file already in the
// engine's format gets no converter and its blocks pass through unchanged.
bool openConverter(CartStream &stream)
{
    CartStream::DecoderState &state = *stream.decoder;
    state.converter.reset();
    if (state.fileRate == kEngineRate && state.fileChannels == kEngineChannels)
        return true;
    state.converter = std::make_unique<audiofile::SampleFormatConverter>();
    state.converter->SetInput(state.fileRate, int16_t(state.fileChannels));
    state.converter->SetOutput(kEngineRate, kEngineChannels);
    if (state.converter->Open() != 0)
        return failStream(stream, state.converter->LastError());
    return true;
}

bool openStream(CartStream &stream)
{
    CartStream::DecoderState &state = *stream.decoder;
    state.opened = true;
    state.file = std::make_unique<audiofile::AudioFile>();
    realtime::fileCall("open");
    if (state.file->Open(stream.path) != 0)
        return failStream(stream, state.file->LastError());
    const int rate = state.file->SampleRate();
    const int channels = state.file->Channels();
    if (rate <= 0 || channels <= 0)
        return failStream(stream, QStringLiteral("The file holds no audio"));
    int64_t at = 0;
    realtime::fileCall("seek");
    // The seek counts in the file's own frames: 1.5 s into a 48000 Hz file is frame 72000.
    if (stream.startSeconds > 0 &&
        state.file->Seek(std::llround(stream.startSeconds * rate), audiofile::AudioFile::suFrames, at) != 0)
        return failStream(stream, state.file->LastError());
    state.fileRate = rate;
    state.fileChannels = channels;
    return openConverter(stream);
}

// Goes back to the loop's start; false when the file cannot seek there.
bool loopBack(CartStream &stream)
{
    CartStream::DecoderState &state = *stream.decoder;
    const double seconds = stream.startSeconds + double(stream.loopStart) / kEngineRate;
    int64_t at = 0;
    realtime::fileCall("seek");
    if (state.file->Seek(std::llround(seconds * state.fileRate), audiofile::AudioFile::suFrames, at) != 0)
        return failStream(stream, state.file->LastError());
    state.filePosition = stream.loopStart;
    ++state.loopBacks;
    // What the converter held belongs to the loop's end.
    return openConverter(stream);
}

// The next converted block into `pending`; false at the end.
bool decodeMore(CartStream &stream)
{
    CartStream::DecoderState &state = *stream.decoder;
    if (state.fileEnded) {
        state.pending.clear();
        state.pendingRead = 0;
        return false;
    }
    realtime::fileCall("read");
    std::vector<int16_t> block = state.file->ReadSamples(kReadFrames);
    // An empty block is taken as the file's end; the converter is then flushed so that its last
    // samples are not lost.
    const bool atFileEnd = block.empty();
    if (atFileEnd)
        state.pending = state.converter ? state.converter->Flush() : std::vector<int16_t>{};
    else
        state.pending = state.converter ? state.converter->Convert(block) : std::move(block);
    state.pendingRead = 0;
    // Never past the loop's end while it goes back, nor past the stream's
    // end.
    const bool loopsAgain = stream.loopsAgain(state.loopBacks);
    const int64_t limit = loopsAgain ? stream.loopEnd : stream.framesToPlay;
    const int64_t frames = int64_t(state.pending.size()) / kEngineChannels;
    // At filePosition 10000 with a limit of 12000, a block of 4096 frames is cut to 2000. A limit
    // of -1 skips this, and the file's end decides.
    if (limit >= 0 && state.filePosition + frames >= limit) {
        state.pending.resize(size_t(std::max<int64_t>(0, limit - state.filePosition) * kEngineChannels));
        if (loopsAgain) {
            // The cut block stays in pending while the file is already back at the loop's start.
            // loopBack() has set filePosition, so the addition at the end must not run here.
            if (!loopBack(stream))
                state.fileEnded = true;
            return !state.pending.empty() || !state.fileEnded;
        }
        state.fileEnded = true;
    } else if (atFileEnd) {
        // A loop reaching past the file's end goes back at the file's end.
        if (loopsAgain && state.filePosition > stream.loopStart) {
            // Getting here takes progress since the loop's start; a loop starting at or past the
            // file's end would otherwise seek back forever without yielding a frame.
            if (!loopBack(stream))
                state.fileEnded = true;
            return !state.pending.empty() || !state.fileEnded;
        }
        state.fileEnded = true;
    }
    state.filePosition += int64_t(state.pending.size()) / kEngineChannels;
    // True with nothing pending means there is more to read, so fill() asks again.
    return !state.pending.empty() || !state.fileEnded;
}

} // namespace

void StreamDecoder::fill(CartStream &stream)
{
    CartStream::DecoderState &state = *stream.decoder;
    if (!state.opened && !openStream(stream))
        return;
    while (!stream.abandoned.load()) {
        if (state.pendingRead >= state.pending.size()) {
            if (!decodeMore(stream) && state.pending.empty())
                break;
            continue;
        }
        // Whole frames only.
        const size_t room = stream.ring.writeAvailable() & ~size_t(kEngineChannels - 1);
        // The ring holds a power of two less one, so its free room can be odd. Rounding down keeps
        // a stereo frame from being split: 4095 free samples become 4094. The mask needs a channel
        // count that is a power of two.
        const size_t count = std::min(room, state.pending.size() - state.pendingRead);
        if (count == 0)
            return;
        stream.ring.write(state.pending.data() + state.pendingRead, count);
        state.pendingRead += count;
        state.pushedFrames += int64_t(count) / kEngineChannels;
    }
    // An abandoned stream gets here too, hence the check. decoded is set only after the last
    // sample is in the ring, so a reader that sees it and then finds the ring empty has had
    // everything.
    if (state.fileEnded && state.pendingRead >= state.pending.size()) {
        state.file.reset();
        stream.decoded.store(true, std::memory_order_release);
    }
}

StreamDecoder::StreamDecoder() : m_thread([shared = m_shared] { run(shared); }) {}

StreamDecoder::~StreamDecoder()
{
    std::unique_lock<realtime::GuardedMutex> lock(m_shared->mutex);
    m_shared->quit = true;
    // Makes a fill() under way leave its loop at the next check.
    if (m_shared->stream)
        m_shared->stream->abandoned = true;
    m_shared->wake.notify_all();
    // A worker stuck in a read (a file on a share that went away) is not
    // waited for past this: it is let go and ends on its own, if ever.
    const bool finished =
        m_shared->wake.wait_for(lock, std::chrono::seconds(2), [this] { return m_shared->finished; });
    lock.unlock();
    // Destroying a std::thread that is still joinable ends the program, so it is joined or
    // detached. A detached worker keeps Shared alive through its own pointer.
    if (finished)
        m_thread.join();
    else
        m_thread.detach();
}

void StreamDecoder::setStream(std::shared_ptr<CartStream> stream)
{
    {
        std::lock_guard<realtime::GuardedMutex> lock(m_shared->mutex);
        if (m_shared->stream)
            m_shared->stream->abandoned = true;
        m_shared->stream = std::move(stream);
        m_shared->woken = true;
    }
    m_shared->wake.notify_all();
}

void StreamDecoder::wake()
{
    {
        std::lock_guard<realtime::GuardedMutex> lock(m_shared->mutex);
        m_shared->woken = true;
    }
    m_shared->wake.notify_all();
}

void StreamDecoder::run(std::shared_ptr<Shared> shared)
{
    for (;;) {
        std::shared_ptr<CartStream> stream;
        {
            std::unique_lock<realtime::GuardedMutex> lock(shared->mutex);
            // The callback empties a ring slowly: a round every few
            // milliseconds keeps it well ahead.
            shared->wake.wait_for(lock, std::chrono::milliseconds(10), [&] { return shared->quit || shared->woken; });
            if (shared->quit) {
                shared->stream.reset();
                shared->finished = true;
                shared->wake.notify_all();
                return;
            }
            shared->woken = false;
            // This copy keeps the stream alive while fill() runs outside the lock, so a slow read
            // does not hold up setStream() or wake(), and a stream replaced meanwhile is not
            // destroyed under the worker.
            stream = shared->stream;
        }
        if (stream && !stream->decoded.load() && !stream->failed.load() && !stream->abandoned.load())
            fill(*stream);
    }
}

} // namespace playout
