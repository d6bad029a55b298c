/*
 * Checks the geometry of child windows inside a frame: where new ones open, how restored ones are
 * brought back into reach, and how cascade and tile share out the area. The functions take sizes
 * and rectangles and return new ones, so no real window is needed. Opening is a chain in which
 * each origin is worked out from the previous window's origin and FitFrom then limits the size at
 * that place.
 */
#include "shell/WindowPlacement.h"

#include <gtest/gtest.h>

#include <string>

namespace qvr {
namespace {

// Right and bottom are exclusive edges, so a rectangle that ends exactly at the area's width or
// height is still inside.
bool Inside(const Rect& r, Size area) {
    return r.left >= 0 && r.top >= 0 && r.right <= area.width && r.bottom <= area.height;
}

Rect At(Point origin, Size size) {
    return Rect{origin.x, origin.y, origin.x + size.width, origin.y + size.height};
}

// New windows opened one after another, each from the one before, as the frame opens them.
std::vector<Rect> OpenWindows(int count, Size area) {
    // New windows ask for two thirds of the area in whole pixels: 1280 x 900 gives 853 x 600.
    const Size wanted{area.width * 2 / 3, area.height * 2 / 3};
    std::vector<Rect> opened;
    // Empty for the first window, which makes the cascade begin at the corner.
    std::optional<Point> last;
    for (int k = 0; k < count; ++k) {
        const Point origin = NextWindowOrigin(last, wanted, area);
        opened.push_back(At(origin, FitFrom(origin, wanted, area)));
        // Only the origin is carried on, so a window shrunk by FitFrom does not affect where the
        // next one goes.
        last = origin;
    }
    return opened;
}

// Each window must sit one step down and right of the one before, or back at the corner. The
// smaller areas check that the rule holds where few or no steps fit.
TEST(WindowPlacement, NewWindowsCascadeInsideTheAreaAndStartAgainAtTheCorner) {
    for (const Size area : {Size{1280, 900}, Size{800, 560}, Size{400, 300}, Size{200, 120}}) {
        for (int k = 1; k <= 8; ++k) {
            SCOPED_TRACE(std::to_string(area.width) + "x" + std::to_string(area.height) +
                         " k=" + std::to_string(k));
            const std::vector<Rect> opened = OpenWindows(k, area);
            for (std::size_t i = 0; i < opened.size(); ++i) {
                EXPECT_TRUE(Inside(opened[i], area)) << opened[i];
                if (i == 0) {
                    EXPECT_EQ((Point{opened[i].left, opened[i].top}), (Point{0, 0}));
                    continue;
                }
                const Point step{opened[i - 1].left + kCascadeStep,
                                 opened[i - 1].top + kCascadeStep};
                const Point origin{opened[i].left, opened[i].top};
                EXPECT_TRUE(origin == step || origin == (Point{0, 0})) << origin;
                // Back at the corner only when the step would not have fitted.
                if (origin != step) {
                    // Tested with the wanted size and not the fitted one, since the cascade starts
                    // again rather than shrinking a window to make a step fit.
                    EXPECT_FALSE(
                        Inside(At(step, Size{area.width * 2 / 3, area.height * 2 / 3}), area));
                }
            }
        }
    }
    // 1280 x 900 has room for fourteen steps downwards before the first wrap.
    const std::vector<Rect> many = OpenWindows(16, Size{1280, 900});
    // Windows 600 high leave 300 pixels for steps. Index 13 has moved down thirteen steps and
    // still fits; one more would pass the bottom edge, so index 14 is back at the top.
    EXPECT_EQ(many[13].top, 13 * kCascadeStep);
    EXPECT_EQ(many[14].top, 0);
}

// A window that cannot fit anywhere goes to the corner and is cut to the area, down to an empty
// size when the area itself is empty.
TEST(WindowPlacement, AnAreaSmallerThanAWindowGivesTheWholeArea) {
    const Size area{200, 100};
    const Point origin = NextWindowOrigin(Point{0, 0}, Size{320, 240}, area);
    EXPECT_EQ(origin, (Point{0, 0}));
    EXPECT_EQ(FitFrom(origin, Size{320, 240}, area), area);
    EXPECT_EQ(FitFrom(Point{0, 0}, Size{320, 240}, Size{0, 0}), (Size{0, 0}));
}

// The first point lies inside the area, but a window 853 wide placed there already ends at 877 +
// 853 = 1730, past the right edge. The others lie outside, on the negative side or far beyond.
TEST(WindowPlacement, ALastWindowOutsideTheAreaStartsTheCascadeAgain) {
    const Size area{1280, 900};
    for (const Point last : {Point{877, 40}, Point{-300, 10}, Point{10, -50}, Point{5000, 5000}}) {
        EXPECT_EQ(NextWindowOrigin(last, Size{853, 600}, area), (Point{0, 0})) << last;
    }
}

// A window with a reachable title bar keeps its place even if part of it hangs out. Otherwise it
// is moved just far enough at its full size: one 600 wide at left 1270 shows 10 pixels and goes to
// 1280 - 600 = 680. A window larger than the area goes to the corner without being shrunk.
TEST(WindowPlacement, RestoredWindowsKeepTheirPlaceUnlessTheTitleBarIsOutOfReach) {
    const Size area{1280, 900};
    const int title = 22;
    struct Case {
        const char* label;
        Rect saved;
        Rect restored;
    };
    for (const Case& c : {
             Case{"inside", {10, 20, 610, 420}, {10, 20, 610, 420}},
             Case{"partly out at the right, title bar reachable",
                  {877, 0, 1730, 600},
                  {877, 0, 1730, 600}},
             Case{"left of the area", {-900, 100, -300, 500}, {0, 100, 600, 500}},
             Case{"right of the area", {1270, 100, 1870, 500}, {680, 100, 1280, 500}},
             Case{"above the area", {100, -10, 700, 390}, {100, 0, 700, 400}},
             Case{"below the area", {100, 890, 700, 1290}, {100, 500, 700, 900}},
             Case{"far away", {30000, 30000, 30600, 30400}, {680, 500, 1280, 900}},
             Case{"larger than the area and out", {-50, -50, 2000, 2000}, {0, 0, 2050, 2050}},
         }) {
        EXPECT_EQ(KeepTitleBarReachable(c.saved, area, title), c.restored) << c.label;
    }
}

// Unlike the title bar rule, this one brings the whole rectangle inside and shrinks it if it must.
// A height of 390 fits, so the top moves to 600 - 390 = 210; a size of 920 x 700 does not fit and
// becomes the full 800 x 600.
TEST(WindowPlacement, KeepInsideMovesThenShrinks) {
    const Size area{800, 600};
    EXPECT_EQ(KeepInside(Rect{0, 610, 500, 1000}, area), (Rect{0, 210, 500, 600}));
    EXPECT_EQ(KeepInside(Rect{-20, 0, 900, 700}, area), (Rect{0, 0, 800, 600}));
    EXPECT_EQ(KeepInside(Rect{100, 100, 300, 300}, area), (Rect{100, 100, 300, 300}));
}

TEST(WindowPlacement, CascadeFillsFromEachStepAndStartsAgainBeforeTheMinimum) {
    const Size area{1000, 700};
    const std::vector<Rect> rects = CascadeRects(25, area, 20);
    ASSERT_EQ(rects.size(), 25u);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // Every window reaches the bottom right corner of the area, so each step makes the next
        // one smaller. That is why the minimum size decides where the cascade starts again.
        EXPECT_EQ(rects[i].right, area.width);
        EXPECT_EQ(rects[i].bottom, area.height);
        EXPECT_GE(rects[i].Width(), kArrangeMinimum.width);
        EXPECT_GE(rects[i].Height(), kArrangeMinimum.height);
    }
    EXPECT_EQ(rects[1].left, 20);
    // 700 - 240 leaves room for steps up to 460: 23 windows, then the corner again.
    EXPECT_EQ(rects[23].top, 460);
    // Index 23 is exactly 700 - 460 = 240 high. Index 24 would start at 480 and be only 220 high,
    // so it returns to the corner.
    EXPECT_EQ(rects[24].top, 0);
    // An area below the minimum: every window fills it from the corner.
    for (const Rect& r : CascadeRects(3, Size{200, 100}, 20)) {
        EXPECT_EQ(r, (Rect{0, 0, 200, 100}));
    }
}

// Orientation sets the preferred direction, and the minimum size limits how many windows share it.
// Five stacked in a height of 720 would get 144 each, so three rows of 240 are used instead.
TEST(WindowPlacement, TileCoversTheAreaWithoutOverlapInCellsOfTheMinimumWhereThereIsRoom) {
    struct Case {
        const char* label;
        int count;
        Size area;
        TileOrientation orientation;
        int rows;
    };
    for (const Case& c : {
             Case{"four in a small area", 4, {700, 520}, TileOrientation::Horizontal, 2},
             Case{"four vertically in a small area", 4, {700, 520}, TileOrientation::Vertical, 2},
             Case{"three in a tall area", 3, {800, 900}, TileOrientation::Horizontal, 3},
             Case{"three side by side", 3, {1280, 500}, TileOrientation::Vertical, 1},
             Case{"five", 5, {1000, 720}, TileOrientation::Horizontal, 3},
             Case{"one", 1, {640, 480}, TileOrientation::Vertical, 1},
             Case{"an area below the minimum", 3, {200, 100}, TileOrientation::Horizontal, 1},
         }) {
        SCOPED_TRACE(c.label);
        const std::vector<Rect> rects = TileRects(c.count, c.area, c.orientation);
        ASSERT_EQ(rects.size(), static_cast<std::size_t>(c.count));
        long covered = 0;
        int rows = 0;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_TRUE(Inside(rects[i], c.area)) << rects[i];
            covered += static_cast<long>(rects[i].Width()) * rects[i].Height();
            // Counts a new row whenever the top changes from the previous window, which relies on
            // the windows of a row following one another in the list.
            rows += i == 0 || rects[i].top != rects[i - 1].top ? 1 : 0;
            for (std::size_t j = 0; j < i; ++j) {
                const bool apart =
                    rects[i].left >= rects[j].right || rects[j].left >= rects[i].right ||
                    rects[i].top >= rects[j].bottom || rects[j].top >= rects[i].bottom;
                EXPECT_TRUE(apart) << rects[i] << " " << rects[j];
            }
            // The minimum height is expected only where two columns of minimum width fit, or for a
            // single window. In a narrower area the windows may have to become smaller.
            if (c.area.width >= 2 * kArrangeMinimum.width || c.count == 1) {
                EXPECT_GE(rects[i].Height(), std::min(c.area.height, kArrangeMinimum.height));
            }
        }
        // With every window inside the area and no two overlapping, equal sums mean that no gap is
        // left, including pixels left over from uneven division.
        EXPECT_EQ(covered, static_cast<long>(c.area.width) * c.area.height);
        EXPECT_EQ(rows, c.rows);
    }
}

} // namespace
} // namespace qvr
