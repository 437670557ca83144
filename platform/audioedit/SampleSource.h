#pragma once
// Where the audio of a document lives: interleaved signed 16-bit frames in a
// file, read with positioned reads so any thread may read while another
// appends. Three kinds:
//   - a 16-bit PCM WAV file read in place (kept open, so a file renamed over
//     its name later leaves these frames readable);
//   - an append-only work file that takes decoded, recorded, pasted and
//     processed audio; every append starts on a whole summary block, so the
//     summaries of earlier appends never change;
//   - silence, which has no file and reads zeros.
// Each source keeps, per channel, the lowest and the highest sample of every
// 256 frames and of every 65,536 frames.

#include <QString>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace audioedit {

class SampleSource {
public:
    static constexpr int64_t kFineBlock = 256;
    static constexpr int64_t kCoarseBlock = 65536;

    ~SampleSource();
    SampleSource(const SampleSource &) = delete;
    SampleSource &operator=(const SampleSource &) = delete;

    // A 16-bit PCM WAV file: null (and `error` a run-time error number) when
    // the file is not one. The summaries are not made yet (scan()).
    static std::shared_ptr<SampleSource> openWav(const QString &path, int &error);
    // A headerless file of 16-bit frames at the rate and channels given.
    static std::shared_ptr<SampleSource> openRaw(const QString &path, int rate, int channels, int &error);
    // An empty work file made in `folder` (removed from the folder at once;
    // the open handle keeps it).
    static std::shared_ptr<SampleSource> createWork(const QString &folder, int rate, int channels, int &error);
    static std::shared_ptr<SampleSource> silence(int rate, int channels);

    // Reads the whole file once to make its summaries; `progress` gets the
    // share done (0..1) now and then and may answer false to stop. False on
    // a read failure or a stop.
    template <typename Progress> bool scan(Progress &&progress);

    int rate() const { return m_rate; }
    int channels() const { return m_channels; }
    bool isSilence() const { return m_fd < 0; }
    // Frames held (a work file: appended so far; silence: unbounded).
    int64_t frames() const;

    // Appends frames to a work file; the frame where they start, or -1 on a
    // write failure.
    int64_t append(const int16_t *samples, int64_t frames);

    // Reads `count` frames from `first` into `out` (frames past the end read
    // as silence). False on a read failure.
    bool read(int64_t first, int64_t count, int16_t *out) const;

    // The lowest and the highest sample of channel `channel` over frames
    // [first, last); exact at the edges.
    std::pair<int16_t, int16_t> range(int64_t first, int64_t last, int channel) const;

private:
    SampleSource() = default;
    void summarise(int64_t firstFrame, const int16_t *samples, int64_t frames);
    bool scanBlock(int64_t first, int64_t count, std::vector<int16_t> &buffer);
    void rangeFromSamples(int64_t first, int64_t last, int channel, int16_t &low, int16_t &high) const;

    int m_fd = -1;
    int64_t m_dataOffset = 0;
    int m_rate = 0;
    int m_channels = 0;
    int64_t m_frames = 0;
    mutable std::mutex m_mutex; // guards the summaries and m_frames
    // Per block: channel after channel, lowest then highest.
    std::vector<int16_t> m_fine;
    std::vector<int16_t> m_coarse;
};

template <typename Progress> bool SampleSource::scan(Progress &&progress)
{
    constexpr int64_t kChunk = kCoarseBlock * 4;
    std::vector<int16_t> buffer;
    const int64_t total = m_frames;
    for (int64_t first = 0; first < total; first += kChunk) {
        if (!scanBlock(first, std::min(kChunk, total - first), buffer))
            return false;
        if (!progress(double(std::min(first + kChunk, total)) / double(total)))
            return false;
    }
    return true;
}

} // namespace audioedit
