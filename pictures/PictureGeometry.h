#pragma once
// Where the picture windows put their pictures: the part of the workspace background a client
// area shows, and the place of the splash window.

#include "platform/Types.h"

#include <optional>

namespace qvr::pictures {

inline constexpr Size kBackgroundSize{800, 600};
inline constexpr Size kSplashSize{465, 312};

// What the background paints: `source` (in the picture's pixels) drawn over `target` (in the
// client's). A client no larger than the picture shows the picture's middle at its own scale; one
// wider or taller in either direction gets the whole picture stretched over it, evenly or not.
struct BackgroundDraw {
    Rect source;
    Rect target;
    bool stretched = false;
    friend bool operator==(const BackgroundDraw&, const BackgroundDraw&) = default;
};

// None for an empty client, which has nothing to paint.
std::optional<BackgroundDraw> BackgroundPart(Size client, Size picture = kBackgroundSize);

// The splash window's rectangle on the screen whose area is `screen`: its top left at
// (width / 2 - 240, height / 2 - 162) from the screen's corner, which centres the 465 x 312 window
// to within a few pixels; on a screen too small for that the window keeps to the screen's top
// left so its picture starts on the screen.
Rect SplashRect(const Rect& screen, Size splash = kSplashSize);

} // namespace qvr::pictures
