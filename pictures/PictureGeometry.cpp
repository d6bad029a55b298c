/*
 * Computes where the workspace background and the splash window are drawn, using integer pixel
 * rectangles whose right and bottom are left plus width and top plus height.
 */
#include "pictures/PictureGeometry.h"

#include <algorithm>

namespace qvr::pictures {

// A 640 x 480 client on the 800 x 600 picture shows source 80, 60 to 720, 540; a 900 x 500 client
// gets the whole picture stretched.
std::optional<BackgroundDraw> BackgroundPart(Size client, Size picture) {
    if (client.width <= 0 || client.height <= 0 || picture.width <= 0 || picture.height <= 0) {
        return std::nullopt;
    }
    const Rect target{0, 0, client.width, client.height};
    if (client.width > picture.width || client.height > picture.height) {
        return BackgroundDraw{{0, 0, picture.width, picture.height}, target, true};
    }
    // Both differences are non-negative here, so halving rounds toward zero.
    const int left = (picture.width - client.width) / 2;
    const int top = (picture.height - client.height) / 2;
    return BackgroundDraw{{left, top, left + client.width, top + client.height}, target, false};
}

Rect SplashRect(const Rect& screen, Size splash) {
    // On a 1024 x 768 screen at 0, 0 this gives 272, 222.
    const int left = std::max(screen.left, screen.left + screen.Width() / 2 - 240);
    const int top = std::max(screen.top, screen.top + screen.Height() / 2 - 162);
    return {left, top, left + splash.width, top + splash.height};
}

} // namespace qvr::pictures
