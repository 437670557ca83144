#pragma once
// How audio is copied into and out of carts. The store does not convert audio
// itself: the program that opens the store hands it a copier (the core
// engine's wraps the shared copy class, with its normalising and progress),
// and AudioFileCopier, over our audio file layer, serves where none is given.

#include "audiofile/AudioFormat.h"

#include <QString>
#include <cstdint>

namespace audiostore {

class CartFileCopier {
public:
    virtual ~CartFileCopier() = default;

    // Writes the audio of `source` into the new file `destination` in
    // `format` (nullptr: as the source has it). 0, or an error number with
    // the reason in `error`; a failure leaves no destination behind.
    virtual int32_t CopyAudioFile(const QString &source, const QString &destination,
                                  const audiofile::AudioFormat *format, QString *error) = 0;

    // The extro of a file: the moment, in seconds, after which the level
    // stays below `levelPercent` of full scale to the end. 0, or an error
    // number with the reason in `error`.
    virtual int32_t FindExtro(const QString &file, int32_t levelPercent, double *seconds, QString *error) = 0;
};

} // namespace audiostore
