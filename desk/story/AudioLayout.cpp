#include "AudioLayout.h"

#include <algorithm>
#include <cmath>

namespace desk::audiolayout {

AudioLayout LayOut(const AudioSizes &s)
{
    AudioLayout l;
    l.general = s.general;
    l.general.width = s.innerWidth - 2 * s.general.left;
    l.titleWidth = l.general.width - 120 - s.titleLeft;
    l.categoryWidth = l.general.width - 120 - s.categoryLeft;
    l.info.left = l.general.left;
    l.info.top = std::round(l.general.top + l.general.height);
    l.info.width = l.general.width;
    l.info.height = s.innerHeight - 120 - l.info.top;
    l.list.left = s.listLeft;
    l.list.top = s.listTop;
    l.list.width = l.info.width - 510;
    // The list stands on the page below the tabs, so the tabs' height is
    // taken off as well.
    l.list.height = l.info.height - 90 - s.listTop - s.pageTop;
    // The first column takes what the others leave, never less than nothing.
    l.firstColumnWidth = std::max(0.0, std::max(0.0, l.list.width - 315) - s.otherColumnsWidth);
    return l;
}

} // namespace desk::audiolayout
