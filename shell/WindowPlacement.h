#pragma once
// Where windows go inside the main window's client area: new windows cascade one step from the
// last one opened, restored windows keep their saved place unless their title bar could not be
// reached, and Cascade and Tile arrange what is open. All of it in the area's coordinates, so
// that every rule can be checked without a window system.

#include "platform/Types.h"

#include <optional>
#include <span>
#include <vector>

namespace qvr {

// One cascade step, right and down.
inline constexpr int kCascadeStep = 22;
// Neither Cascade nor Tile makes a window smaller than this.
inline constexpr Size kArrangeMinimum{320, 240};
// A restored title bar counts as reachable when this much of its width lies in the area.
inline constexpr int kReachableTitleWidth = 48;

// The top left of a new window of size wanted: one step from the last window opened (the top
// left without one), back at the top left when the step would take the window's title bar or
// its bottom right corner out of the area.
Point NextWindowOrigin(std::optional<Point> lastOpened, Size wanted, Size area);

// The wanted size limited to what fits in the area from origin (an area smaller than the
// window gives the whole area).
Size FitFrom(Point origin, Size wanted, Size area);

// A saved rectangle as restored: kept as it is, unless its title bar (titleHeight high at its
// top) could not be grabbed; such a window is moved, at its size, as far inside as it fits.
Rect KeepTitleBarReachable(Rect saved, Size area, int titleHeight);

// A window back from maximised: moved and, where it must be, shrunk to lie wholly inside.
Rect KeepInside(Rect window, Size area);

// Window > Cascade: in the order given (the oldest first, the active one last), each window one
// title height further right and down, filling the area from there to its bottom right; back at
// the top left when a step would leave less than kArrangeMinimum.
std::vector<Rect> CascadeRects(int count, Size area, int titleHeight);

// Window > Tile: a grid of rows and columns over the whole area whose cells stay at least
// kArrangeMinimum where the area has room; horizontal puts more rows than columns, vertical
// more columns than rows. Cells are filled row by row; the last row's cells share its width.
enum class TileOrientation { Horizontal, Vertical };
std::vector<Rect> TileRects(int count, Size area, TileOrientation orientation);

} // namespace qvr
