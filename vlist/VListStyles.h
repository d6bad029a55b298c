#pragma once
// What a dialog editor asks of the control: its control-information block, the text of a style's
// flags, and the logic of the styles dialog (check states, the linked scroll-bar boxes, the
// strings box that only owner drawing allows).

#include "platform/Types.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace qvr {

inline constexpr std::size_t kControlInfoSize = 512;

// The control-information block: version 100, one control type "QXVList" titled "Virtual List
// Box", 50 x 50, style child | border | VLBS_NOINTEGRALHEIGHT. Little-endian, zero elsewhere.
std::array<std::uint8_t, kControlInfoSize> BuildControlInfo();

// Writes the names of the control styles set in the low 16 bits of style, separated by " | ",
// into out (always terminated when out is not empty); names that would not fit are skipped.
// Returns the length written.
int StyleFlagsText(std::uint32_t style, std::span<char> out);

struct StyleBox {
    int id;
    std::uint32_t bits;
    std::string_view label;
    std::string_view flagName; // empty for the general window styles
};

// The control's styles in the order of the flags text, then the general styles.
std::span<const StyleBox> ControlStyleBoxes();
std::span<const StyleBox> BasicStyleBoxes();

inline constexpr int kBoxHasStrings = 1004;
inline constexpr int kBoxOwnerDraw = 1003;
inline constexpr int kBoxVScroll = 111;
inline constexpr int kBoxHScroll = 112;
inline constexpr int kDialogOk = 1;
inline constexpr int kDialogCancel = 2;

// The styles dialog without its window: the form shows Checked() and Enabled() of each box and
// reports clicks.
class StylesDialogLogic {
public:
    explicit StylesDialogLogic(std::uint32_t style);

    bool Checked(int id) const;
    bool Enabled(int id) const;
    // The user clicked a box (its check state toggles).
    void Click(int id);
    // OK: the style with every box's bits set or cleared; the dialog ends with kDialogOk.
    std::uint32_t Accept(std::uint32_t style) const;

private:
    int Slot(int id) const;
    void SetChecked(int id, bool checked);
    void LinkHasStrings();

    static constexpr int kBoxes = 15;
    std::array<bool, kBoxes> checked_{};
    std::array<bool, kBoxes> enabled_{};
};

// Where a dialog of size `dialog` goes: centred on `owner` (or on the screen when owner is empty),
// then pulled back inside the screen.
Point PlaceDialog(Size dialog, const Rect& owner, Size screen);

} // namespace qvr
