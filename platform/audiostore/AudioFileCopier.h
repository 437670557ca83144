#pragma once
// The store's own copier over the audio file layer: a byte copy when the
// format stays, else decoding, converting rate and channels, and encoding as
// the format asks (WAV PCM, MP3, Ogg Vorbis, MP2, WMA). No normalising, no
// progress: programs that need those hand the store their own copier.

#include "audiostore/CartFileCopier.h"

namespace audiofile {
class AudioFile;
}

namespace audiostore {

// Prepares a writer for a format (WAV PCM, MP3, Ogg Vorbis, MP2, WMA) at a
// rate and channel count: the number to Create the file with, or 0 when
// that type cannot be written.
int32_t PrepareAudioFileWriter(audiofile::AudioFile &writer, const audiofile::AudioFormat &format, int32_t rate,
                               int16_t channels);

class AudioFileCopier : public CartFileCopier {
public:
    int32_t CopyAudioFile(const QString &source, const QString &destination, const audiofile::AudioFormat *format,
                          QString *error) override;
    int32_t FindExtro(const QString &file, int32_t levelPercent, double *seconds, QString *error) override;
};

} // namespace audiostore
