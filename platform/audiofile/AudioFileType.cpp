#include "AudioFileType.h"

namespace audiofile {

namespace {

struct TypeNames {
    int32_t type;
    const char *extension;
    const char *description;
    const char *suffix;
};

constexpr TypeNames kTypes[] = {
    {aftWAV, "wav", "Windows WAV", " (WAV)"},
    {aftMP3, "mp3", "MPEG Layer 3", " (mp3)"},
    {aftOGG, "ogg", "Ogg Vorbis", " (Ogg)"},
    {aftWMA, "wma", "Windows Media Audio", " (WMA)"},
    {aftMP2, "mp2", "MPEG Layer 2", " (mp2)"},
};

const TypeNames *namesOf(int32_t type)
{
    for (const TypeNames &t : kTypes)
        if (t.type == type)
            return &t;
    return nullptr;
}

} // namespace

QString typeExtension(int32_t type)
{
    const TypeNames *t = namesOf(type);
    return t ? QString::fromLatin1(t->extension) : QString();
}

QString typeDescription(int32_t type)
{
    const TypeNames *t = namesOf(type);
    return t ? QString::fromLatin1(t->description) : QString();
}

QString typeDescriptionSuffix(int32_t type)
{
    const TypeNames *t = namesOf(type);
    return t ? QString::fromLatin1(t->suffix) : QString();
}

QString channelsText(int channels)
{
    if (channels <= 0)
        return {};
    if (channels == 1)
        return QStringLiteral("Mono");
    if (channels == 2)
        return QStringLiteral("Stereo");
    return QStringLiteral("%1 channels").arg(channels);
}

} // namespace audiofile
