#pragma once
// Where the main window goes on the screens there are now: a saved rectangle that overlaps no
// screen by at least 64 x 64 pixels (a monitor since unplugged, a damaged file) is moved onto
// the primary screen, so the user can always see and reach the window.

#include "platform/Types.h"

#include <span>

namespace qvr {

inline constexpr int kMinimumVisiblePart = 64;

// The rectangle to use: saved itself when enough of it is on a screen; otherwise the same size
// (cut to the primary screen's) placed at the primary screen's top left.
Rect PlaceOnScreens(const Rect& saved, std::span<const Rect> screens, const Rect& primary);

// The splash's top left: centred on the given screen.
Point CentreOnRect(const Rect& screen, Size size);

} // namespace qvr
