#include "TickerPlacement.h"

#include "utility/UtilityObjects.h"
#include "vb/VbMath.h"

namespace desk::tickerplacement {

namespace {
constexpr int kRightInsetPixels = 70;
constexpr int kSnapTwips = 60;
constexpr float kDragStartTwips = 30;

int whole(double value)
{
    return int(ql::vbRound(value));
}
} // namespace

Placement PlaceInWorkArea(const WorkArea &area)
{
    const int fifth = whole(whole((area.right - area.left) * area.twipsPerPixelX) * 0.2);
    Placement p;
    p.width = 3 * fifth;
    p.top = whole(area.top * area.twipsPerPixelY);
    p.left = whole((area.right - kRightInsetPixels) * area.twipsPerPixelX) - 3 * fifth;
    return p;
}

TwipsPoint Snap(TwipsPoint position, int width, int height, int screenWidth, int screenHeight)
{
    if (position.x < kSnapTwips)
        position.x = 0;
    const int right = position.x + width;
    if (right > screenWidth - kSnapTwips && right <= screenWidth + kSnapTwips)
        position.x = screenWidth - width;
    if (position.y < kSnapTwips)
        position.y = 0;
    const int bottom = position.y + height;
    if (bottom > screenHeight - kSnapTwips && bottom <= screenHeight + kSnapTwips)
        position.y = screenHeight - height;
    return position;
}

void TickerDrag::Press(double x, double y)
{
    m_reference = {whole(x), whole(y)};
}

std::optional<TwipsPoint> TickerDrag::Move(bool buttonHeld, double x, double y, TwipsPoint window, int width,
                                           int height, int screenWidth, int screenHeight)
{
    if (buttonHeld && !m_dragging &&
        !ql::globalUtility().WithinDistance(float(x), float(y), float(m_reference.x), float(m_reference.y),
                                            kDragStartTwips)) {
        m_dragging = true;
        m_reference = {whole(x), whole(y)};
    }
    if (!m_dragging)
        return std::nullopt;
    const TwipsPoint moved{whole(window.x + x - m_reference.x), whole(window.y + y - m_reference.y)};
    return Snap(moved, width, height, screenWidth, screenHeight);
}

bool TickerDrag::Release()
{
    if (m_dragging) {
        m_dragging = false;
        return false;
    }
    return true;
}

} // namespace desk::tickerplacement
