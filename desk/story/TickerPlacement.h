#pragma once
// Where the floating story ticker stands and how a drag moves it, in twips,
// so every number can be checked without a screen.
#include <optional>

namespace desk::tickerplacement {

struct TwipsPoint {
    int x = 0;
    int y = 0;
    bool operator==(const TwipsPoint &) const = default;
};

// The desktop's work area in pixels (right and bottom exclusive, as the
// system gives them) and the screen's twips per pixel.
struct WorkArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
};

struct Placement {
    int left = 0;
    int top = 0;
    int width = 0;
    bool operator==(const Placement &) const = default;
};

// Three fifths of the work area wide, at its top, its right edge 70 pixels
// inside the work area's right edge.
Placement PlaceInWorkArea(const WorkArea &area);

// A drag's end kept on the screen: beyond the left or top edge it goes to 0;
// within 60 twips of the right or bottom edge, on either side, flush with
// that edge; further beyond it stays where it is.
TwipsPoint Snap(TwipsPoint position, int width, int height, int screenWidth, int screenHeight);

// The pointer over the strip: a drag starts once a held button has moved
// more than 30 twips from where it went down; a release without a drag
// opens the menu.
class TickerDrag {
public:
    // The button went down at (x, y), twips inside the window.
    void Press(double x, double y);
    // The pointer moved to (x, y) with a button held or not. While dragging,
    // the window's new place (snapped), else nothing.
    std::optional<TwipsPoint> Move(bool buttonHeld, double x, double y, TwipsPoint window, int width, int height,
                                   int screenWidth, int screenHeight);
    // True when the release opens the menu (no drag was running).
    bool Release();
    bool Dragging() const { return m_dragging; }

private:
    bool m_dragging = false;
    TwipsPoint m_reference;
};

} // namespace desk::tickerplacement
