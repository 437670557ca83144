#pragma once
// The format a save writes when its kind leaves it open, and the settings of
// each kind: the editor's output-format object. A rate or channel count of 0
// means the open audio's own.
//
// Save kinds: 1 PCM WAV, 2 MP3, 4 raw PCM, 5 G.726 (4 bits), 6 Ogg Vorbis,
// 7 G.721 (G.726 at 4 bits, 32 kbit/s), 8 G.723 (G.726 at 3 bits,
// 24 kbit/s), 11 WMA, 12 MP2; 0 (no kind): the template file's format when
// one was set, else the format of the file that was opened.

#include "audiofile/MpegEncoder.h"

#include <QString>
#include <cstdint>

namespace audioedit {

enum SaveKind : int32_t {
    skNone = 0,
    skWav = 1,
    skMp3 = 2,
    skRawPcm = 4,
    skG726 = 5,
    skOgg = 6,
    skG721 = 7,
    skG723 = 8,
    skWma = 11,
    skMp2 = 12,
};

class OutputFormat {
public:
    // A WAV file whose format (IMA ADPCM and the other WAV tags) a save of no
    // kind copies; 0 or an error number when it cannot be read.
    int32_t SetFormatFromFile(const QString &templatePath);
    QString TemplateFile() const { return m_template; }
    void ClearTemplate() { m_template.clear(); }

    void SetPCMFormat(int32_t rate, int16_t channels, int16_t bits = 16);
    // The first argument (1) names raw PCM.
    void SetRawFormat(int32_t kind, int32_t rate, int16_t channels, int16_t bits = 16);
    void SetMP2Format(int32_t rate, int32_t bitRate, int16_t channels);
    void SetMP3Settings(const audiofile::MpegEncoder &settings) { m_mp3 = settings; }
    audiofile::MpegEncoder &MP3Settings() { return m_mp3; }
    const audiofile::MpegEncoder &MP3Settings() const { return m_mp3; }
    // Kilobits per second; the fourth and fifth arguments are not used, the
    // flag neither.
    void SetOGGFormat(int32_t rate, int16_t channels, int32_t bitRate, int32_t = 0, int32_t = 0, bool = true);
    // The index in audiofile::WMAEncodings::all().
    void SetWMAProfile(int32_t profile) { m_wmaProfile = profile; }
    int32_t WMAProfile() const { return m_wmaProfile; }

    struct Settings {
        int32_t rate = 0;
        int16_t channels = 0;
        int32_t bitRate = 0; // kbps
    };
    Settings pcm() const { return m_pcm; }
    Settings raw() const { return m_raw; }
    Settings mp2() const { return m_mp2; }
    Settings ogg() const { return m_ogg; }

private:
    QString m_template;
    Settings m_pcm;
    Settings m_raw;
    Settings m_mp2{0, 0, 192};
    Settings m_ogg{0, 0, 128};
    audiofile::MpegEncoder m_mp3;
    int32_t m_wmaProfile = -1;
};

} // namespace audioedit
