/*
 * Turns the stored preset text into a list and back, with the presets numbered from 1 on both
 * sides so that element 0 is neither read nor written as a preset.
 */
#include "VelourEditStretchPresets.h"

#include "VelourEditFields.h"

#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"

#include <QStringList>

namespace desk {

std::vector<StretchPreset> readStretchPresets(const QString &text)
{
    // The default element takes place 0, so empty text still gives a vector of size 1.
    std::vector<StretchPreset> presets(1);
    int start = 1;
    for (;;) {
        int found = 0;
        const QString piece = ql::globalUtility().TextUpTo(text, start, QStringLiteral("|"), found, true, true);
        if (piece.trimmed().isEmpty())
            break;
        const QStringList fields = piece.split(QLatin1Char(','));
        // The piece "10 Seconds,10,0" gives that title, 10 seconds and a pitch flag of false,
        // since a number other than 0 sets it.
        if (fields.size() == 3) {
            StretchPreset preset;
            preset.Title = fields.at(0).trimmed();
            preset.Seconds = static_cast<float>(numericValue(fields.at(1)));
            preset.PreservePitch = numericValue(fields.at(2)) != 0;
            presets.push_back(preset);
        }
        if (found == 0)
            break;
    }
    return presets;
}

QString stretchPresetsText(const std::vector<StretchPreset> &presets)
{
    QStringList pieces;
    for (std::size_t i = 1; i < presets.size(); ++i) {
        const StretchPreset &preset = presets[i];
        pieces << preset.Title + QLatin1Char(',') + decimalText(preset.Seconds) + QLatin1Char(',') +
                      QLatin1String(preset.PreservePitch ? "1" : "0");
    }
    return pieces.join(QLatin1Char('|'));
}

} // namespace desk
