/*
 * Computes window positions and sizes as plain integer arithmetic on the values passed in, keeping
 * no state between calls. Placing a new window takes an origin first and then a size limited from
 * that origin; restoring corrects one rectangle; arranging returns a list of rectangles, one per
 * window, in the caller's order.
 */
#include "shell/WindowPlacement.h"

#include <algorithm>

namespace qvr {
namespace {

// Division rounded up, for a count of at least 1 and a positive divisor: 7 windows in rows of 3
// need (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) {
    return (a + b - 1) / b;
}

} // namespace

Point NextWindowOrigin(std::optional<Point> lastOpened, Size wanted, Size area) {
    if (!lastOpened) {
        return Point{0, 0};
    }
    const Point step{lastOpened->x + kCascadeStep, lastOpened->y + kCascadeStep};
    // The corner test covers the title bar too: it lies above the bottom right corner. A last
    // window already outside (a restored one, a damaged desktop) starts the cascade again.
    const bool inside = step.x >= 0 && step.y >= 0 && step.x + wanted.width <= area.width &&
                        step.y + wanted.height <= area.height;
    return inside ? step : Point{0, 0};
}

// The outer max turns a negative remainder into 0 when origin lies beyond the area. From x = 600
// in an area 640 wide, a wanted width of 400 becomes 40.
Size FitFrom(Point origin, Size wanted, Size area) {
    return Size{std::max(0, std::min(wanted.width, area.width - origin.x)),
                std::max(0, std::min(wanted.height, area.height - origin.y))};
}

Rect KeepTitleBarReachable(Rect saved, Size area, int titleHeight) {
    const int visibleWidth = std::min(saved.right, area.width) - std::max(saved.left, 0);
    // A window narrower than kReachableTitleWidth needs only its own width in view, or it could
    // never pass.
    const bool reachable = saved.top >= 0 && saved.top + titleHeight <= area.height &&
                           visibleWidth >= std::min(kReachableTitleWidth, saved.Width());
    if (reachable) {
        return saved;
    }
    const int width = saved.Width();
    const int height = saved.Height();
    // The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow.
    // A window wider than the area therefore starts at 0 and runs over the right edge.
    const int left = std::clamp(saved.left, 0, std::max(0, area.width - width));
    const int top = std::clamp(saved.top, 0, std::max(0, area.height - height));
    return Rect{left, top, left + width, top + height};
}

Rect KeepInside(Rect window, Size area) {
    // The size is cut first because the position limits depend on it: 700 wide in an area of 640
    // becomes 640, which leaves 0 as the only left edge.
    const int width = std::min(window.Width(), area.width);
    const int height = std::min(window.Height(), area.height);
    const int left = std::clamp(window.left, 0, std::max(0, area.width - width));
    const int top = std::clamp(window.top, 0, std::max(0, area.height - height));
    return Rect{left, top, left + width, top + height};
}

std::vector<Rect> CascadeRects(int count, Size area, int titleHeight) {
    std::vector<Rect> rects;
    const int step = std::max(1, titleHeight);
    int offset = 0;
    for (int i = 0; i < count; ++i) {
        // With an area of 640 by 480 and a title height of 20, offset 240 still leaves 240 rows,
        // but 260 leaves 220 and goes back to 0. An offset of 0 is accepted even in an area below
        // the minimum.
        if (offset > 0 && (area.width - offset < kArrangeMinimum.width ||
                           area.height - offset < kArrangeMinimum.height)) {
            offset = 0;
        }
        rects.push_back(Rect{offset, offset, std::max(offset + 1, area.width),
                             std::max(offset + 1, area.height)});
        offset += step;
    }
    return rects;
}

std::vector<Rect> TileRects(int count, Size area, TileOrientation orientation) {
    std::vector<Rect> rects;
    if (count <= 0) {
        return rects;
    }
    const int fitColumns = std::max(1, area.width / kArrangeMinimum.width);
    const int fitRows = std::max(1, area.height / kArrangeMinimum.height);
    int rows = 0;
    int columns = 0;
    if (orientation == TileOrientation::Horizontal) {
        rows = std::min(count, fitRows);
        columns = CeilDiv(count, rows);
        // Rounding the columns up can free a row: 4 windows with room for 3 rows give 2 columns,
        // and then only 2 rows.
        rows = CeilDiv(count, columns); // no empty row at the bottom
    } else {
        columns = std::min(count, fitColumns);
        rows = CeilDiv(count, columns);
        columns = CeilDiv(count, rows);
    }
    for (int row = 0; row < rows; ++row) {
        const int first = row * columns;
        const int inRow = std::min(columns, count - first);
        if (inRow <= 0) {
            break;
        }
        // Multiplying before dividing makes each row's bottom equal the next row's top, so
        // rounding leaves no gap: height 800 in 3 rows splits at 266 and 533.
        const int top = area.height * row / rows;
        const int bottom = area.height * (row + 1) / rows;
        for (int column = 0; column < inRow; ++column) {
            rects.push_back(
                Rect{area.width * column / inRow, top, area.width * (column + 1) / inRow, bottom});
        }
    }
    return rects;
}

} // namespace qvr
