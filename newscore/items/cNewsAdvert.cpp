/*
 * Makes an advert break's title from its time: 3600 seconds gives "--Ad. Break 01:00:00 --".
 */
#include "newscore/items/cNewsAdvert.h"

#include "utility/TimeText.h"

namespace newscore {

QString cNewsAdvert::Title() const
{
    return QStringLiteral("--Ad. Break ") + ql::formatSeconds(m_referenceTime, ql::tsHMS) + QStringLiteral(" --");
}

} // namespace newscore
