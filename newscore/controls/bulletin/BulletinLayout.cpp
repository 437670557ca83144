#include "BulletinLayout.h"

#include <algorithm>
#include <cmath>

namespace newscore {

namespace {
// Room kept right of the title column for the list's border and scroll bar.
constexpr double kListBorders = 90;
constexpr double kScrollBar = 285;
// Gaps between the bars, the title area and the edges.
constexpr double kEdge = 30;
constexpr double kTitleTop = 15;
constexpr double kToolbarGap = 60;
} // namespace

BulletinLayout layOutBulletin(const BulletinLayoutInput &in)
{
    BulletinLayout out;
    double top = 0;
    out.titleTop = kTitleTop;
    if (in.showButtons) {
        top = in.toolbarTop + in.toolbarHeight + kToolbarGap;
        out.titleBarTop = in.toolbarTop + in.toolbarHeight;
        out.titleLeft = std::trunc(in.captionLeft);
        out.titleWidth = in.width - kEdge - out.titleLeft;
    } else {
        out.titleLeft = kEdge;
        out.titleWidth = in.width - kEdge;
    }
    if (in.showHeader)
        top += in.titleBarHeight;

    out.lengthBarTop = in.height - in.lengthBarHeight;
    out.lengthBarWidth = in.width;
    out.listTop = top;
    out.listWidth = in.width;
    out.listHeight = out.lengthBarTop - kEdge - top;
    out.titleColumnWidth =
        std::max(kMinimumTitleColumn, out.listWidth - kListBorders - kScrollBar - in.otherColumnsWidth);
    return out;
}

} // namespace newscore
