#pragma once
// Where the bulletin manager puts its panes, worked out in twips from the
// pane count and the sizes of the main window and of its own client area,
// so that every number can be checked without a screen.

#include "frmMain/MainLayout.h"

#include <QList>
#include <cstdint>

namespace desk::managerlayout {

using mainlayout::TwipsRect;

// The room a pane asks for, and the window's limits.
constexpr int kPaneWidth = 3500;
constexpr int kPaneHeight = 3800;
constexpr int kMargin = 120;
constexpr int kMinimumMargin = 240;
constexpr int kMinimumHeight = 7710;
constexpr int kMaximumSize = 90000;
// The pane counts the workstation setting allows.
constexpr int kFewestPanes = 2;
constexpr int kMostPanes = 9;

struct Grid {
    int16_t columns = 0;
    int16_t rows = 0;
    bool operator==(const Grid &) const = default;
};

// The pane count the window uses for a setting, kept within its range.
int PaneCount(int setting);

// All panes in one row while the main window's client area is wider than
// the panes need side by side; otherwise rows of the whole part of the
// square root of the count, as many columns as that takes.
Grid ArrangeGrid(int paneCount, int mainClientWidth);

// The window's client size when it opens: the columns' width plus the
// margin the minimum width keeps, and the rows' height up to the window's
// minimum height.
struct WindowSize {
    int minimumWidth = 0;
    int width = 0;
    int height = 0;
};
WindowSize OpeningSize(const Grid &grid);

// The frame of each pane in order, row by row, inside a client area of that
// size; each pane sits 30 twips inside its frame (PaneInFrame). Nothing for
// an empty grid.
QList<TwipsRect> PaneFrames(const Grid &grid, int clientWidth, int clientHeight);
TwipsRect PaneInFrame(const TwipsRect &frame);

} // namespace desk::managerlayout
