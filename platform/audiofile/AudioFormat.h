#pragma once
// The description of an audio format: the format of a file (filled by
// ReadFromFile or the probe) or of a file to be written (set by its caller,
// or from its text form).
//
// Text form (FormatString, also called FormatKey by some callers). This is
// what send-to locations, settings and carts store; it is at most 254
// characters and holds the format's own fields only, those that matter for
// its type, in a fixed order:
//
//   "type=2;rate=44100;channels=2;bits=16;tag=1"   WAV: rate, channels, bits per sample, format tag
//   "type=4;rate=44100;channels=2;kbps=128"        MP3, Ogg (8), WMA (16) and MP2 (32): rate, channels, bit rate
//   "type=1;rate=0;channels=0"                     any other type code
//
// So two formats that write the same file give the same text, and two texts
// are the same format exactly when they are equal. Nothing a probe adds (the
// description it read, a file's length) and no derived value (the WMA
// profile text, WMAFlag) is part of it. A rate or channel count of 0 means
// "as the source" where the format is a destination. Reading a text accepts
// the keys in any order and letter case with blanks around them; a missing
// key keeps the new object's default; an unknown key, a repeated key or a
// value that is not a whole number in range makes the text unreadable.
//
// A new object describes the default format: WAV, PCM, 16 bits, 44100 Hz,
// stereo.

#include "AudioFileType.h"

#include <QMap>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

namespace audiofile {

class AudioFormat {
public:
    AudioFormat();

    // The audio file type code (AudioFileType; FileType is the same value).
    int32_t Type() const { return m_type; }
    void setType(int32_t type) { m_type = type; }
    int32_t FileType() const { return m_type; }
    void setFileType(int32_t type) { m_type = type; }

    int32_t SampleRate() const { return m_sampleRate; }
    void setSampleRate(int32_t rate) { m_sampleRate = rate; }
    int16_t Channels() const { return m_channels; }
    void setChannels(int16_t channels) { m_channels = channels; }
    // Kilobits per second.
    int32_t BitRate() const { return m_bitRate; }
    void setBitRate(int32_t kbps) { m_bitRate = kbps; }
    int16_t BitsPerSample() const { return m_bitsPerSample; }
    void setBitsPerSample(int16_t bits) { m_bitsPerSample = bits; }
    // The WAVE format tag of a WAV format: 1 PCM, 17 IMA ADPCM, ...
    int16_t FormatTag() const { return m_formatTag; }
    void setFormatTag(int16_t tag) { m_formatTag = tag; }

    // True when a WMA format's encoding was taken as the file has it rather
    // than chosen from the offered encodings (SelectWMAFormat clears it).
    bool WMAFlag() const { return m_wmaFlag; }
    void setWMAFlag(bool flag) { m_wmaFlag = flag; }
    // The WMA profile this format names ("Windows Media Audio 128 kbps,
    // 44100 Hz, Stereo"); empty unless the bit rate is set. Setting a
    // profile text sets the bit rate, and the rate and channels it names.
    QString WMAProfileText() const;
    void setWMAProfileText(const QString &text);

    // Makes this the offered WMA encoding nearest to the request; Type then
    // reads 16 and WMAFlag False. The fourth argument is not used.
    void SelectWMAFormat(int32_t bitRate, int32_t sampleRate, int16_t channels, int32_t reserved = 0);

    // Indexed values a caller or the probe attaches; item 8 is the
    // description the probe read. Not part of the format itself.
    QVariant Item(int index) const { return m_items.value(index); }
    void setItem(int index, const QVariant &value) { m_items.insert(index, value); }
    static constexpr int kProbeDescriptionItem = 8;

    // Fills the object from an audio file. `found` is False (and the object
    // unchanged) when the file holds none of the five types this layer reads.
    void ReadFromFile(const QString &path, bool &found);

    QString FormatString() const;
    // False, leaving the object unchanged, when the text cannot be read. An
    // empty text sets the default format.
    bool setFormatString(const QString &text);
    QString FormatKey() const { return FormatString(); }
    bool setFormatKey(const QString &text) { return setFormatString(text); }

    // A readable name: "MPEG Layer 3, 128 kbps, 44100 Hz, Stereo".
    QString Description() const;

    std::shared_ptr<AudioFormat> Clone() const { return std::make_shared<AudioFormat>(*this); }

    // The same format: equal text forms.
    bool operator==(const AudioFormat &other) const { return FormatString() == other.FormatString(); }

    static constexpr int kMaxFormatStringLength = 254;

private:
    int32_t m_type = aftWAV;
    int32_t m_sampleRate = 44100;
    int16_t m_channels = 2;
    int32_t m_bitRate = 0;
    int16_t m_bitsPerSample = 16;
    int16_t m_formatTag = 1;
    bool m_wmaFlag = false;
    QMap<int, QVariant> m_items;
};

} // namespace audiofile
