/*
 * Finds the loudest magnitude across channels, 0 when there are no samples, and supplies the
 * shared cancellation text.
 */
#include "FloatAudio.h"

#include <cmath>

namespace audioedit {

float FloatAudio::peak() const
{
    float loudest = 0;
    for (const auto &channel : channels)
        for (float v : channel)
            loudest = std::max(loudest, std::fabs(v));
    return loudest;
}

QString cancelledMessage()
{
    return QStringLiteral("The operation was cancelled");
}

} // namespace audioedit
