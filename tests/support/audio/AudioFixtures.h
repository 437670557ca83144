#pragma once
// Short audio files made inside a test.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <cstdint>
#include <vector>

namespace audiotest {

struct Tone {
    int sampleRate = 44100;
    int channels = 2;
    int64_t frames = 44100;
    double frequency = 440.0;
    double amplitude = 0.5; // of full scale
};

// The tone as interleaved 16-bit samples (every channel alike).
std::vector<int16_t> toneSamples(const Tone &tone);

// A PCM WAV file of 16 (or 8) bits, written byte by byte: the 44-byte
// header and the samples.
bool writeWav(const QString &path, const Tone &tone, int bits = 16);
bool writeWavSamples(const QString &path, int sampleRate, int channels, const std::vector<int16_t> &samples);

// The tone encoded with an FFmpeg encoder into an FFmpeg container
// ("mp3"/"libmp3lame", "ogg"/"libvorbis", "asf"/"wmav2", "mp2"/"mp2",
// "ipod"/"aac" for M4A, "wav"/"adpcm_ima_wav"); "" or what went wrong.
QString encodeTone(const QString &path, const char *container, const char *encoder, const Tone &tone,
                   int64_t bitRate = 128000, const QMap<QString, QString> &tags = {});

// Interleaved samples encoded the same way.
QString encodeSamples(const QString &path, const char *container, const char *encoder, int sampleRate, int channels,
                      const std::vector<int16_t> &samples, int64_t bitRate = 128000,
                      const QMap<QString, QString> &tags = {});

// The formats the tests use, by type.
enum class Kind { Wav, AdpcmWav, Mp3, Ogg, Wma, Mp2, M4a };
QString writeTone(const QString &path, Kind kind, const Tone &tone = {}, const QMap<QString, QString> &tags = {});
const char *extensionOf(Kind kind);

QByteArray readBytes(const QString &path);
bool writeBytes(const QString &path, const QByteArray &bytes);
// Cuts the file to its first `size` bytes.
bool truncateFile(const QString &path, int64_t size);

// Files that open as audio but do not hold what they promise.
// `size` bytes of noise that no decoder expects (the same for one seed).
bool writeRandomBytes(const QString &path, int64_t size, uint32_t seed = 1);
// A 16-bit stereo 44.1 kHz WAV whose data chunk declares `declaredBytes`
// and holds `heldBytes` of a tone.
bool writeWavDeclaring(const QString &path, uint32_t declaredBytes, int64_t heldBytes);
// The tone encoded as MP3, then cut to its first `keptBytes` bytes.
QString writeCutMp3(const QString &path, const Tone &tone, int64_t keptBytes);

// The RMS level of interleaved samples in percent of full scale.
double rmsPercent(const std::vector<int16_t> &samples);

} // namespace audiotest
