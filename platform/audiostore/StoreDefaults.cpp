#include "audiostore/StoreDefaults.h"

namespace audiostore {

QList<DefaultContentType> DefaultContentTypes()
{
    // Position is number: 0 .. 19.
    return {
        {QStringLiteral("Not Specified"), QStringLiteral("None"), QString()},
        {QStringLiteral("Music"), QStringLiteral("Song"), QStringLiteral("song music track")},
        {QStringLiteral("Commercial"), QStringLiteral("Advert"), QStringLiteral("advert commercial spot")},
        {QStringLiteral("Promo"), QStringLiteral("Trailer"), QStringLiteral("promo trail trailer")},
        {QStringLiteral("Station ID"), QStringLiteral("Ident"), QStringLiteral("ident id station")},
        {QStringLiteral("Jingle"), QStringLiteral("Jingle"), QStringLiteral("jingle")},
        {QStringLiteral("Sweeper"), QStringLiteral("Sweeper"), QStringLiteral("sweeper")},
        {QStringLiteral("Bed"), QStringLiteral("Music Bed"), QStringLiteral("bed")},
        {QStringLiteral("Sound Effect"), QStringLiteral("FX"), QStringLiteral("sfx effect fx")},
        {QStringLiteral("Link"), QStringLiteral("Voice Link"), QStringLiteral("link")},
        {QStringLiteral("Sponsorship"), QStringLiteral("Sponsor"), QStringLiteral("sponsor")},
        {QStringLiteral("Traffic"), QStringLiteral("Travel"), QStringLiteral("traffic travel")},
        {QStringLiteral("Weather"), QStringLiteral("Weather"), QStringLiteral("weather")},
        {QStringLiteral("Sport"), QStringLiteral("Sports"), QStringLiteral("sport")},
        {QStringLiteral("Interview"), QStringLiteral("Interview"), QStringLiteral("interview")},
        {QStringLiteral("Feature"), QStringLiteral("Feature"), QStringLiteral("feature")},
        {QStringLiteral("Package"), QStringLiteral("Wrap"), QStringLiteral("package wrap")},
        {QStringLiteral("Actuality"), QStringLiteral("Clip"), QStringLiteral("actuality clip")},
        {QStringLiteral("News"), QStringLiteral("News Audio"), QStringLiteral("news")},
        {QStringLiteral("Other"), QStringLiteral("Other"), QString()},
    };
}

QStringList DefaultMusicCategories()
{
    return {QString(),
            QStringLiteral("Current"),
            QStringLiteral("Recurrent"),
            QStringLiteral("Gold"),
            QStringLiteral("Specialist"),
            QStringLiteral("Christmas")};
}

} // namespace audiostore
