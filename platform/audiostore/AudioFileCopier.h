#pragma once
// The store's own copier over the audio file layer: a byte copy when the
// format stays, else decoding, converting rate and channels, and encoding as
// the format asks (WAV PCM, MP3, Ogg Vorbis, MP2, WMA). No normalising, no
// progress: programs that need those hand the store their own copier.

#include "audiostore/CartFileCopier.h"

namespace audiostore {

class AudioFileCopier : public CartFileCopier {
public:
    int32_t CopyAudioFile(const QString &source, const QString &destination, const audiofile::AudioFormat *format,
                          QString *error) override;
    int32_t FindExtro(const QString &file, int32_t levelPercent, double *seconds, QString *error) override;
};

} // namespace audiostore
