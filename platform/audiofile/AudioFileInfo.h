#pragma once
// Reads what an audio file is: its container, encoding, rate, channels, bit
// rate and length, and its tags; and writes those tags into another file.
//
// ContainerType, by content (never by the file's name):
//   0  not a container this layer knows, or content it does not recognise
//   1  RIFF WAVE (PCM, ADPCM or another wave encoding)
//   2  an MPEG audio stream, layer 1, 2 or 3 (ID3 tags allowed)
//   3  Ogg
//   4  RIFF WAVE holding MPEG layer 3
//   5  RIFF WAVE holding MPEG layer 1 or 2
//   6  ASF holding Windows Media Audio

#include <QMap>
#include <QString>
#include <cstdint>

namespace audiofile {

class AudioFileInfo {
public:
    // True: the length is what the file's headers state (quick). False: the
    // length is counted by decoding the whole file (exact, slow).
    bool ProbeOption() const { return m_probeOption; }
    void setProbeOption(bool probe) { m_probeOption = probe; }

    // Reads the file. Fails (with a run-time error number and LastError)
    // only when the file cannot be read at all; content it does not
    // recognise opens with ContainerType 0 and no format.
    int32_t Open(const QString &path);
    void Close();
    QString LastError() const { return m_lastError; }

    int16_t ContainerType() const { return m_containerType; }
    int32_t SampleRate() const { return m_sampleRate; }
    int16_t Channels() const { return m_channels; }
    // Bits per second.
    int32_t BitRate() const { return m_bitRate; }
    // The WAVE format tag of the encoding (1 PCM, 17 IMA ADPCM, 85 MPEG
    // layer 3, 353 WMA 2, ...); 0 when it has none.
    int16_t FormatTag() const { return m_formatTag; }
    int16_t BitsPerSample() const { return m_bitsPerSample; }
    int64_t LengthInSamples() const { return m_lengthInSamples; }
    // "MP3 (MPEG audio layer 3), 128 kbps, 44100 Hz, Stereo"; empty when
    // nothing was recognised.
    QString Description() const { return m_description; }

    // Tags by FFmpeg's generic names ("title", "artist", "comment", ...).
    QMap<QString, QString> Tags() const { return m_tags; }
    // Replaces the tags WriteTagsTo writes (the audio store writes a cart's
    // details into the cart's own file this way).
    void setTags(const QMap<QString, QString> &tags) { m_tags = tags; }
    // Writes this file's tags into another audio file (WAV, MP3, Ogg or
    // WMA), replacing the tags it had; the file is rewritten beside itself
    // and renamed over the old one, so a failure (a new file that would not
    // read back as the same kind of file included) leaves it as it was. 0 or
    // a run-time error number. `workFile`, when given, is the name (beside
    // the destination, made by the caller) the new file is written under
    // before it replaces the destination; it is gone afterwards either way.
    int32_t WriteTagsTo(const QString &destination, const QString &workFile = {});

    // Content tests of a file; `result` False also when it cannot be read.
    void IsWAV(const QString &path, bool &result);
    void IsMP3(const QString &path, bool &result);
    void IsMP2(const QString &path, bool &result);
    void IsMPEGAudio(const QString &path, bool &result);
    void IsWMA(const QString &path, bool &result);
    void IsOGG(const QString &path, bool &result);

private:
    bool m_probeOption = false;
    QString m_path;
    QString m_lastError;
    int16_t m_containerType = 0;
    int32_t m_sampleRate = 0;
    int16_t m_channels = 0;
    int32_t m_bitRate = 0;
    int16_t m_formatTag = 0;
    int16_t m_bitsPerSample = 0;
    int64_t m_lengthInSamples = 0;
    QString m_description;
    QMap<QString, QString> m_tags;
};

} // namespace audiofile
