#pragma once
// The settings of an MPEG layer 3 encoding, handed to AudioFile::SetEncoder.

#include <cstdint>

namespace audiofile {

class MpegEncoder {
public:
    int32_t SampleRate() const { return m_sampleRate; }
    void setSampleRate(int32_t rate) { m_sampleRate = rate; }
    // Kilobits per second.
    int32_t BitRate() const { return m_bitRate; }
    void setBitRate(int32_t kbps) { m_bitRate = kbps; }
    int16_t Channels() const { return m_channels; }
    void setChannels(int16_t channels) { m_channels = channels; }

private:
    int32_t m_sampleRate = 44100;
    int32_t m_bitRate = 128;
    int16_t m_channels = 2;
};

} // namespace audiofile
