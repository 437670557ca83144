#pragma once
// The Windows Media Audio encodings this layer offers, and the profile text
// that names one: "Windows Media Audio 128 kbps, 44100 Hz, Stereo". A
// profile text is read back by its numbers, so any bit rate, rate and
// channel count can be named, not only those of the table.

#include <QList>
#include <QString>
#include <cstdint>

namespace audiofile {

struct WMAEncoding {
    int32_t bitRate = 0; // kilobits per second
    int32_t sampleRate = 0;
    int16_t channels = 0;
};

class WMAEncodings {
public:
    // The encodings offered for choosing, lowest bit rate first.
    static const QList<WMAEncoding> &all();
    // The offered encoding nearest to the request: the channel count first,
    // then the sample rate, then the bit rate.
    static WMAEncoding nearest(int32_t bitRate, int32_t sampleRate, int16_t channels);
    static bool isOffered(const WMAEncoding &encoding);

    static QString profileText(const WMAEncoding &encoding);
    // Reads the numbers of a profile text; false when it names no bit rate.
    // A rate or channel count it does not name stays 0.
    static bool parseProfileText(const QString &text, WMAEncoding &encoding);

    // The lowest bit rate the Windows Media encoder accepts, in kbps.
    static constexpr int32_t kLowestBitRate = 24;
};

} // namespace audiofile
