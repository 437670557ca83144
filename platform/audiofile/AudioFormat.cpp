#include "AudioFormat.h"

#include "AudioFileInfo.h"
#include "WMAEncodings.h"

#include <QStringList>
#include <cmath>
#include <limits>
#include <optional>

namespace audiofile {

namespace {

bool isCompressedType(int32_t type)
{
    return type == aftMP3 || type == aftOGG || type == aftWMA || type == aftMP2;
}

QString waveEncodingName(int16_t tag, int16_t bits)
{
    switch (static_cast<uint16_t>(tag)) {
    case 1:
        return bits > 0 ? QStringLiteral("PCM %1 bit").arg(bits) : QStringLiteral("PCM");
    case 2:
        return QStringLiteral("Microsoft ADPCM");
    case 3:
        return bits > 0 ? QStringLiteral("IEEE float %1 bit").arg(bits) : QStringLiteral("IEEE float");
    case 6:
        return QStringLiteral("A-law");
    case 7:
        return QStringLiteral("u-law");
    case 17:
        return QStringLiteral("IMA ADPCM");
    case 80:
        return QStringLiteral("MPEG Layer 2");
    case 85:
        return QStringLiteral("MPEG Layer 3");
    default:
        return QStringLiteral("format %1").arg(static_cast<uint16_t>(tag));
    }
}

// Kilobits per second from bits per second, halves to even.
int32_t kilobits(int64_t bitsPerSecond)
{
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(bitsPerSecond) / 1000.0));
}

std::optional<int64_t> wholeNumber(const QString &text, int64_t lowest, int64_t highest)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

} // namespace

AudioFormat::AudioFormat() = default;

QString AudioFormat::WMAProfileText() const
{
    if (m_bitRate <= 0)
        return {};
    return WMAEncodings::profileText(WMAEncoding{m_bitRate, m_sampleRate, m_channels});
}

void AudioFormat::setWMAProfileText(const QString &text)
{
    WMAEncoding e;
    if (!WMAEncodings::parseProfileText(text, e))
        return;
    m_bitRate = e.bitRate;
    if (e.sampleRate > 0)
        m_sampleRate = e.sampleRate;
    if (e.channels > 0)
        m_channels = e.channels;
}

void AudioFormat::SelectWMAFormat(int32_t bitRate, int32_t sampleRate, int16_t channels, int32_t)
{
    const WMAEncoding e = WMAEncodings::nearest(bitRate, sampleRate, channels);
    m_type = aftWMA;
    m_bitRate = e.bitRate;
    m_sampleRate = e.sampleRate;
    m_channels = e.channels;
    m_wmaFlag = false;
}

void AudioFormat::ReadFromFile(const QString &path, bool &found)
{
    found = false;
    AudioFileInfo info;
    info.setProbeOption(true);
    if (info.Open(path) != 0)
        return;

    int32_t type = aftUnknown;
    switch (info.ContainerType()) {
    case 1:
        type = aftWAV;
        break;
    case 2:
    case 4:
    case 5: {
        bool layer2 = false;
        info.IsMP2(path, layer2);
        type = layer2 ? aftMP2 : aftMP3;
        break;
    }
    case 3:
        type = aftOGG;
        break;
    case 6:
        type = aftWMA;
        break;
    default:
        return;
    }

    m_items.clear();
    m_type = type;
    m_sampleRate = info.SampleRate();
    m_channels = info.Channels();
    if (type == aftWAV) {
        m_formatTag = info.FormatTag();
        m_bitsPerSample = info.BitsPerSample();
        m_bitRate = kilobits(info.BitRate());
    } else {
        m_bitRate = kilobits(info.BitRate());
    }
    m_wmaFlag = type == aftWMA;
    m_items.insert(kProbeDescriptionItem, info.Description());
    found = true;
}

QString AudioFormat::FormatString() const
{
    QString text = QStringLiteral("type=%1;rate=%2;channels=%3").arg(m_type).arg(m_sampleRate).arg(m_channels);
    if (m_type == aftWAV)
        text += QStringLiteral(";bits=%1;tag=%2").arg(m_bitsPerSample).arg(static_cast<uint16_t>(m_formatTag));
    else if (isCompressedType(m_type))
        text += QStringLiteral(";kbps=%1").arg(m_bitRate);
    return text;
}

bool AudioFormat::setFormatString(const QString &text)
{
    AudioFormat parsed;
    if (text.trimmed().isEmpty()) {
        *this = parsed;
        return true;
    }
    if (text.size() > kMaxFormatStringLength)
        return false;

    constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
    QStringList seen;
    bool typeGiven = false;
    for (const QString &field : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int equals = field.indexOf(QLatin1Char('='));
        if (equals < 0)
            return false;
        const QString key = field.left(equals).trimmed().toLower();
        const QString value = field.mid(equals + 1);
        if (seen.contains(key))
            return false;
        seen << key;
        std::optional<int64_t> number;
        if (key == QLatin1String("type")) {
            if (!(number = wholeNumber(value, 0, kInt32Max)))
                return false;
            parsed.m_type = static_cast<int32_t>(*number);
            typeGiven = true;
        } else if (key == QLatin1String("rate")) {
            if (!(number = wholeNumber(value, 0, 10000000)))
                return false;
            parsed.m_sampleRate = static_cast<int32_t>(*number);
        } else if (key == QLatin1String("channels")) {
            if (!(number = wholeNumber(value, 0, 255)))
                return false;
            parsed.m_channels = static_cast<int16_t>(*number);
        } else if (key == QLatin1String("bits")) {
            if (!(number = wholeNumber(value, 0, 64)))
                return false;
            parsed.m_bitsPerSample = static_cast<int16_t>(*number);
        } else if (key == QLatin1String("tag")) {
            if (!(number = wholeNumber(value, 0, 65535)))
                return false;
            parsed.m_formatTag = static_cast<int16_t>(static_cast<uint16_t>(*number));
        } else if (key == QLatin1String("kbps")) {
            if (!(number = wholeNumber(value, 0, 1000000)))
                return false;
            parsed.m_bitRate = static_cast<int32_t>(*number);
        } else {
            return false;
        }
    }
    if (!typeGiven)
        return false;
    // Values that do not belong to the type go back to the defaults, so the
    // object reads exactly as its text.
    const AudioFormat defaults;
    if (parsed.m_type != aftWAV) {
        parsed.m_bitsPerSample = defaults.m_bitsPerSample;
        parsed.m_formatTag = defaults.m_formatTag;
    }
    if (!isCompressedType(parsed.m_type))
        parsed.m_bitRate = defaults.m_bitRate;
    parsed.m_wmaFlag = parsed.m_type == aftWMA
                       && !WMAEncodings::isOffered(WMAEncoding{parsed.m_bitRate, parsed.m_sampleRate, parsed.m_channels});
    *this = parsed;
    return true;
}

QString AudioFormat::Description() const
{
    const QString name = typeDescription(m_type);
    if (name.isEmpty())
        return QStringLiteral("Unknown format");
    QStringList parts{name};
    if (m_type == aftWAV)
        parts << waveEncodingName(m_formatTag, m_bitsPerSample);
    else if (m_bitRate > 0)
        parts << QStringLiteral("%1 kbps").arg(m_bitRate);
    if (m_sampleRate > 0)
        parts << QStringLiteral("%1 Hz").arg(m_sampleRate);
    const QString channels = channelsText(m_channels);
    if (!channels.isEmpty())
        parts << channels;
    return parts.join(QStringLiteral(", "));
}

} // namespace audiofile
