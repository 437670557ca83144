#pragma once
// Reads and writes audio files as interleaved signed 16-bit samples.
//
// Reading: Open a WAV (PCM or ADPCM), MP3, MP2, Ogg or WMA file, then Seek
// and ReadSamples at the file's own rate and channel count.
//
// Writing: prepare a format, optionally SetOutputFormat (the rate and
// channels the file gets, and WriteSamples takes), then Create with the
// format number, WriteSamples any number of times and Close:
//   1        WAV: SetPCMFormat, or SetFormatFromFile with a WAV template (its
//            format tag, rate, channels and block size; PCM, IMA ADPCM,
//            Microsoft ADPCM, A-law, u-law, IEEE float)
//   2        MP3: SetEncoder
//   4 and 6  Ogg Vorbis: SetOGGFormat
//   11       WMA: SetWMAFormat (without it, the offered encoding nearest to
//            the output format)
//   12       MP2: SetMP2Format
// Any other number, or a number whose format was not prepared, fails. Create
// replaces a file of that name; a failed Create leaves no file.
//
// Failures answer with a run-time error number (AudioFileErrors.h) and set
// LastError.

#include "MpegEncoder.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace audiofile {

namespace detail {
class MediaReader;
class MediaWriter;
} // namespace detail

class AudioFile {
public:
    AudioFile();
    ~AudioFile();
    AudioFile(const AudioFile &) = delete;
    AudioFile &operator=(const AudioFile &) = delete;

    // Kept for callers that set them; files are always opened for shared
    // reading and WMA files are written with the encoding they are given.
    bool OpenOption() const { return m_openOption; }
    void setOpenOption(bool option) { m_openOption = option; }
    bool WMAOption() const { return m_wmaOption; }
    void setWMAOption(bool option) { m_wmaOption = option; }

    // Opens an existing file for reading; the two numbers are not used.
    int32_t Open(const QString &path, int32_t mode = 0, int32_t access = 1);
    // Finishes a file being written (0, or the error of finishing it) or
    // closes one being read.
    int32_t Close();
    bool IsOpen() const;
    bool IsWriting() const;

    int32_t SampleRate() const;
    int16_t Channels() const;
    // Sample frames: a file being read as it states its length, a file being
    // written as many as were written.
    int64_t LengthInSamples() const;
    int64_t LengthInMs() const;

    // Units of Seek.
    enum SeekUnit : int32_t { suMilliseconds = 1, suFrames = 3 };
    // Moves the next read to a position; `result` receives the frame it now
    // stands at (the end when the position lies past it).
    int32_t Seek(int64_t position, int32_t unit, int64_t &result);
    // Up to `frames` frames, interleaved; empty at the end of the file.
    std::vector<int16_t> ReadSamples(int64_t frames);

    void SetPCMFormat(int32_t sampleRate, int16_t channels, int16_t bitsPerSample);
    void SetOutputFormat(int32_t sampleRate, int16_t channels);
    int32_t SetFormatFromFile(const QString &templatePath);
    void SetEncoder(const MpegEncoder &encoder);
    // Kilobits per second; the last three arguments are not used.
    void SetOGGFormat(int32_t sampleRate, int16_t channels, int32_t bitRate, int32_t = 0, int32_t = 0, bool = true);
    void SetMP2Format(int32_t sampleRate, int32_t bitRate, int16_t channels);
    void SetWMAFormat(int32_t sampleRate, int16_t channels, int32_t bitRate);
    int32_t Create(const QString &path, int32_t formatNumber);
    // Appends interleaved frames in the file's channel count.
    int32_t WriteSamples(const std::vector<int16_t> &samples);

    QString LastError() const { return m_lastError; }

    enum FormatNumber : int32_t {
        fnNone = 0,
        fnWAV = 1,
        fnMP3 = 2,
        fnOGG = 4,
        fnOGGCopy = 6,
        fnWMA = 11,
        fnMP2 = 12,
    };

private:
    struct Prepared {
        const char *encoder = nullptr;
        int32_t sampleRate = 0;
        int16_t channels = 0;
        int32_t bitRate = 0; // kbps
        int32_t blockAlign = 0;
        bool set = false;
    };
    int32_t fail(int32_t number, const QString &text);

    bool m_openOption = false;
    bool m_wmaOption = false;
    std::unique_ptr<detail::MediaReader> m_reader;
    std::unique_ptr<detail::MediaWriter> m_writer;
    Prepared m_wav;
    Prepared m_mp3;
    Prepared m_ogg;
    Prepared m_mp2;
    Prepared m_wma;
    int32_t m_outputRate = 0;
    int16_t m_outputChannels = 0;
    QString m_lastError;
};

} // namespace audiofile
