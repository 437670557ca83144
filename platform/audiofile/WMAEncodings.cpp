/*
 * Keeps a fixed table of bit rate, sample rate and channel combinations, and translates between a
 * combination and its profile text. isOffered and nearest search the table; profileText and
 * parseProfileText work on the numbers alone and do not consult it. Positive numbers written by
 * profileText are read back unchanged.
 */
#include "WMAEncodings.h"

#include <QRegularExpression>
#include <cstdlib>

namespace audiofile {

const QList<WMAEncoding> &WMAEncodings::all()
{
    static const QList<WMAEncoding> table = {
        {32, 22050, 1},  {48, 22050, 2},  {48, 32000, 1},  {64, 32000, 2},  {64, 44100, 1},
        {96, 44100, 2},  {128, 44100, 2}, {160, 44100, 2}, {192, 44100, 2}, {128, 48000, 2},
        {192, 48000, 2},
    };
    return table;
}

bool WMAEncodings::isOffered(const WMAEncoding &e)
{
    for (const WMAEncoding &o : all())
        if (o.bitRate == e.bitRate && o.sampleRate == e.sampleRate && o.channels == e.channels)
            return true;
    return false;
}

WMAEncoding WMAEncodings::nearest(int32_t bitRate, int32_t sampleRate, int16_t channels)
{
    const WMAEncoding *best = nullptr;
    // A channel mismatch costs as much as 100000 Hz, and one Hz as much as 10000 kbps. For 128
    // kbps, 48000 Hz, mono, the entry 64 kbps, 44100 Hz, mono costs 39000064 and beats the stereo
    // entry of the exact rate at 1000000000. On a tie the earlier entry stays.
    auto cost = [&](const WMAEncoding &e) {
        const int64_t channelCost = e.channels == channels ? 0 : 1;
        return channelCost * 1000000000LL + int64_t(std::abs(e.sampleRate - sampleRate)) * 10000LL
               + std::abs(e.bitRate - bitRate);
    };
    for (const WMAEncoding &e : all())
        if (!best || cost(e) < cost(*best))
            best = &e;
    return *best;
}

QString WMAEncodings::profileText(const WMAEncoding &e)
{
    QString text = QStringLiteral("Windows Media Audio %1 kbps").arg(e.bitRate);
    if (e.sampleRate > 0)
        text += QStringLiteral(", %1 Hz").arg(e.sampleRate);
    if (e.channels == 1)
        text += QStringLiteral(", Mono");
    else if (e.channels == 2)
        text += QStringLiteral(", Stereo");
    else if (e.channels > 2)
        text += QStringLiteral(", %1 channels").arg(e.channels);
    return text;
}

bool WMAEncodings::parseProfileText(const QString &text, WMAEncoding &encoding)
{
    static const QRegularExpression kbps(QStringLiteral("(\\d+)\\s*kbps"), QRegularExpression::CaseInsensitiveOption);
    // The number must stand directly before Hz, so "44.1 kHz" does not match and leaves the rate
    // 0.
    static const QRegularExpression hz(QStringLiteral("(\\d+)\\s*Hz"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression many(QStringLiteral("(\\d+)\\s*channels"), QRegularExpression::CaseInsensitiveOption);
    const auto rate = kbps.match(text);
    if (!rate.hasMatch())
        return false;
    WMAEncoding e;
    e.bitRate = rate.captured(1).toInt();
    const auto sample = hz.match(text);
    if (sample.hasMatch())
        e.sampleRate = sample.captured(1).toInt();
    // A number of channels wins over the words, and Stereo over Mono.
    const auto channels = many.match(text);
    if (channels.hasMatch())
        e.channels = static_cast<int16_t>(channels.captured(1).toInt());
    else if (text.contains(QLatin1String("Stereo"), Qt::CaseInsensitive))
        e.channels = 2;
    else if (text.contains(QLatin1String("Mono"), Qt::CaseInsensitive))
        e.channels = 1;
    encoding = e;
    return e.bitRate > 0;
}

} // namespace audiofile
