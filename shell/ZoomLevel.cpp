/*
 * Reads the zoom percentage from its settings text and steps it up or down on a fixed grid, with
 * each result held within the limits.
 */
#include "shell/ZoomLevel.h"

#include "platform/AnsiText.h"
#include "platform/Profile.h"

#include <algorithm>

namespace qvr {

int ZoomFromSetting(std::optional<std::string_view> text) {
    if (!text) {
        return kZoomActualSize;
    }
    std::string_view value = *text;
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
        value.remove_prefix(1);
    }
    // The sign is skipped only for this check; value keeps it for the reader, so "-5" is read as a
    // number and clamped to 50.
    const std::string_view digits =
        !value.empty() && (value.front() == '+' || value.front() == '-') ? value.substr(1) : value;
    if (digits.empty() || !IsAsciiDigit(digits.front())) {
        return kZoomActualSize;
    }
    // A long run of digits wraps in the integer reader; anything that long is far too large.
    if (digits.size() > 6 && IsAsciiDigit(digits[6])) {
        return value.front() == '-' ? kZoomMin : kZoomMax;
    }
    return std::clamp(ProfileFile::ParseLeadingInt(value), kZoomMin, kZoomMax);
}

int ZoomIn(int percent) {
    const int clamped = std::clamp(percent, kZoomMin, kZoomMax);
    return std::min(kZoomMax, clamped / kZoomStep * kZoomStep + kZoomStep);
}

int ZoomOut(int percent) {
    // Rounds up to the grid before stepping down, so 117 becomes 120 and then 110. ZoomIn rounds
    // down first and takes 117 to 120.
    const int clamped = std::clamp(percent, kZoomMin, kZoomMax);
    return std::max(kZoomMin, (clamped + kZoomStep - 1) / kZoomStep * kZoomStep - kZoomStep);
}

} // namespace qvr
