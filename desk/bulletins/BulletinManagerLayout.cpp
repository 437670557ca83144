/*
 * Takes the manager from a setting to pane rectangles: the setting is bounded, a grid chosen for
 * that count, a window size derived from the grid, and the client area then cut into cells.
 */
#include "BulletinManagerLayout.h"

#include <algorithm>
#include <cmath>

namespace desk::managerlayout {

int PaneCount(int setting)
{
    return std::clamp(setting, kFewestPanes, kMostPanes);
}

Grid ArrangeGrid(int paneCount, int mainClientWidth)
{
    if (paneCount < 1)
        return {};
    if (mainClientWidth > paneCount * kPaneWidth)
        return {int16_t(paneCount), 1};
    // Rounding the columns up leaves room for every pane: seven panes give 2 rows and 4 columns,
    // one cell more than needed.
    const int rows = std::max(1, int(std::sqrt(double(paneCount))));
    const int columns = (paneCount + rows - 1) / rows;
    return {int16_t(columns), int16_t(rows)};
}

WindowSize OpeningSize(const Grid &grid)
{
    WindowSize size;
    size.minimumWidth = kMinimumMargin + grid.columns * kPaneWidth;
    size.width = std::max(grid.columns * kPaneWidth, size.minimumWidth);
    size.height = std::clamp(grid.rows * kPaneHeight, kMinimumHeight, kMaximumSize);
    return size;
}

QList<TwipsRect> PaneFrames(const Grid &grid, int clientWidth, int clientHeight)
{
    QList<TwipsRect> frames;
    if (grid.columns <= 0 || grid.rows <= 0)
        return frames;
    // Each cell carries its margin at its left and top, so one more is set aside for the far edge:
    // width 7120 in two columns gives cells of 3500 and frames at 120 and 3620, each 3380 wide.
    const int cellWidth = int(std::lround(double(clientWidth - kMargin) / grid.columns));
    const int cellHeight = int(std::lround(double(clientHeight - kMargin) / grid.rows));
    for (int row = 0; row < grid.rows; ++row)
        for (int column = 0; column < grid.columns; ++column)
            frames.append({column * cellWidth + kMargin, row * cellHeight + kMargin, cellWidth - kMargin,
                           cellHeight - kMargin});
    return frames;
}

TwipsRect PaneInFrame(const TwipsRect &frame)
{
    return {frame.left + 30, frame.top + 30, std::max(0, frame.width - 60), std::max(0, frame.height - 60)};
}

} // namespace desk::managerlayout
