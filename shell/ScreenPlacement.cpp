/*
 * Tests the saved rectangle against one screen at a time, so parts visible on two screens are not
 * added up, and falls back to the primary screen when none shows enough.
 */
#include "shell/ScreenPlacement.h"

#include <algorithm>

namespace qvr {

Rect PlaceOnScreens(const Rect& saved, std::span<const Rect> screens, const Rect& primary) {
    for (const Rect& screen : screens) {
        // Negative when the two lie apart: a saved left of 2000 against a screen ending at 1920
        // gives at most -80.
        const int width = std::min(saved.right, screen.right) - std::max(saved.left, screen.left);
        const int height = std::min(saved.bottom, screen.bottom) - std::max(saved.top, screen.top);
        if (width >= kMinimumVisiblePart && height >= kMinimumVisiblePart) {
            return saved;
        }
    }
    const int width = std::min(saved.Width(), primary.Width());
    const int height = std::min(saved.Height(), primary.Height());
    return Rect{primary.left, primary.top, primary.left + width, primary.top + height};
}

Point CentreOnRect(const Rect& screen, Size size) {
    return Point{screen.left + screen.Width() / 2 - size.width / 2,
                 screen.top + screen.Height() / 2 - size.height / 2};
}

} // namespace qvr
