#pragma once
// A font description of the story views: name, HTML size (1 to 7), Windows
// colour (&HBBGGRR) and four styles (not 0 meaning on).

#include <QString>
#include <cstdint>

namespace newscore {

struct FontSettings {
    QString Name;
    int32_t Size = 0;
    int32_t Colour = 0;
    int32_t Bold = 0;
    int32_t Italic = 0;
    int32_t Underline = 0;
    int32_t StrikeThru = 0;
};

} // namespace newscore
