#pragma once
// Writes a Windows Media Audio file from interleaved signed 16-bit samples.
// The profile text names the encoding's bit rate (WMAEncodings); SetFormat
// gives the rate and channel count the file gets and WriteSamples takes.
// Without a profile text the offered encoding nearest to the format is used.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace audiofile {

class AudioFile;

class WMAFileWriter {
public:
    WMAFileWriter();
    ~WMAFileWriter();
    WMAFileWriter(const WMAFileWriter &) = delete;
    WMAFileWriter &operator=(const WMAFileWriter &) = delete;

    QString ProfileText() const { return m_profileText; }
    void setProfileText(const QString &text) { m_profileText = text; }
    // True when the profile was taken from a file rather than chosen from the
    // offered encodings; the writer accepts both alike.
    bool ProfileFlag() const { return m_profileFlag; }
    void setProfileFlag(bool flag) { m_profileFlag = flag; }

    void SetFormat(int32_t sampleRate, int16_t channels);
    // 0, or a run-time error number with LastError.
    int32_t Create(const QString &path);
    int32_t WriteSamples(const std::vector<int16_t> &samples);
    int64_t LengthInSamples() const;
    int64_t LengthInMs() const;
    int32_t Close();
    bool IsOpen() const;
    QString LastError() const;

private:
    std::unique_ptr<AudioFile> m_file;
    QString m_profileText;
    bool m_profileFlag = false;
    int32_t m_sampleRate = 44100;
    int16_t m_channels = 2;
    QString m_lastError;
};

} // namespace audiofile
