#pragma once
// The window system's show commands, as the settings file stores them for the main window
// (MAINWIN show) and for each saved window (DESKTOP state n).

#include <cstdint>

namespace qvr {

using ShowCommand = std::int32_t;

inline constexpr ShowCommand kShowHide = 0;
inline constexpr ShowCommand kShowNormal = 1;
inline constexpr ShowCommand kShowMinimised = 2;
inline constexpr ShowCommand kShowMaximised = 3;
inline constexpr ShowCommand kShowNoActivate = 4;
// The two other minimised show commands besides 2.
inline constexpr ShowCommand kShowMinimisedNoActive = 6;
inline constexpr ShowCommand kShowMinimisedNotActive = 7;
inline constexpr ShowCommand kShowShow = 5;
inline constexpr ShowCommand kShowNotActive = 8;

// What a window is when it is saved.
enum class WindowState { Normal, Minimised, Maximised };

// The show command saved for a window in that state: 2, 3, or 5 for a normal window.
constexpr ShowCommand SavedShowCommand(WindowState state) {
    switch (state) {
    case WindowState::Minimised:
        return kShowMinimised;
    case WindowState::Maximised:
        return kShowMaximised;
    case WindowState::Normal:
        return kShowShow;
    }
    return kShowShow;
}

} // namespace qvr
