#pragma once
// Converts interleaved signed 16-bit samples from one sample rate and
// channel count to another: SetInput, SetOutput, Open, then Convert block
// after block (the converter keeps what a block leaves over for the next)
// and Flush at the end. One channel becomes two by copying; two become one
// by their average.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

struct SwrContext;

namespace audiofile {

class SampleFormatConverter {
public:
    SampleFormatConverter();
    ~SampleFormatConverter();
    SampleFormatConverter(const SampleFormatConverter &) = delete;
    SampleFormatConverter &operator=(const SampleFormatConverter &) = delete;

    void SetInput(int32_t sampleRate, int16_t channels);
    // Only 16 bits per sample are made.
    void SetOutput(int32_t sampleRate, int16_t channels, int16_t bitsPerSample = 16);
    // `quality` is not used. `result` (and the return value) 0 when ready,
    // else a run-time error number.
    int32_t Open(int32_t quality, int32_t &result);
    int32_t Open();
    bool IsOpen() const { return m_swr != nullptr; }

    // Samples in the input format; the samples ready in the output format.
    std::vector<int16_t> Convert(const std::vector<int16_t> &samples);
    // What the converter still holds back, at the end of the input.
    std::vector<int16_t> Flush();
    void Close();
    QString LastError() const { return m_lastError; }

private:
    std::vector<int16_t> run(const int16_t *samples, int frames);

    SwrContext *m_swr = nullptr;
    int32_t m_inRate = 44100;
    int16_t m_inChannels = 2;
    int32_t m_outRate = 44100;
    int16_t m_outChannels = 2;
    int16_t m_outBits = 16;
    QString m_lastError;
};

} // namespace audiofile
