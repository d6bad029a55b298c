#pragma once
// The zoom of the topic text: a percentage of the display font's size, in steps of ten.

#include <optional>
#include <string_view>

namespace qvr {

inline constexpr int kZoomMin = 50;
inline constexpr int kZoomMax = 300;
inline constexpr int kZoomStep = 10;
inline constexpr int kZoomActualSize = 100;

// The stored value: a number is clamped to 50..300; a missing value or one that does not
// start with a number reads as 100.
int ZoomFromSetting(std::optional<std::string_view> text);
// The next step up or down, on the ten-percent grid (a hand-written 105 goes to 110 or 100),
// never past the limits.
int ZoomIn(int percent);
int ZoomOut(int percent);

} // namespace qvr
