/*
 * Holds the tables of style check boxes and what is derived from them: a text naming the control's
 * style flags, and the state behind a styles dialog. The dialog logic treats both tables as one
 * run of slots, control styles first, with a checked and an enabled flag for each. It is
 * constructed from a style value, changed by clicks, and Accept turns its boxes back into style
 * bits. A packed description of the control and the placing of the dialog stand on their own.
 */
#include "vlist/VListStyles.h"

#include "platform/VListMessages.h"

#include <algorithm>
#include <cstring>

namespace qvr {

namespace {

// The order of the entries is the order of the names in StyleFlagsText and of the first slots in
// the dialog logic; the ids need no order.
constexpr StyleBox kControlBoxes[] = {
    {1010, VLBS_NOTIFY, "Notif&y", "VLBS_NOTIFY"},
    {1005, VLBS_USETABSTOPS, "&Use Tab Stops", "VLBS_USETABSTOPS"},
    {1002, VLBS_NOREDRAW, "No &Redraw", "VLBS_NOREDRAW"},
    {1008, VLBS_DISABLENOSCROLL, "Disable No-Scroll", "VLBS_DISABLENOSCROLL"},
    {1006, VLBS_NOINTEGRALHEIGHT, "No &Integral Height", "VLBS_NOINTEGRALHEIGHT"},
    {1007, VLBS_WANTKEYBOARDINPUT, "&Want Keyboard Input", "VLBS_WANTKEYBOARDINPUT"},
    {1003, VLBS_OWNERDRAWFIXED, "Owner-Draw &Fixed", "VLBS_OWNERDRAWFIXED"},
    {1004, VLBS_HASSTRINGS, "Has Stri&ngs", "VLBS_HASSTRINGS"},
};

// These bits lie in the upper half of the style, outside the 16 bits that StyleFlagsText looks at.
constexpr StyleBox kBasicBoxes[] = {
    {109, WS_BORDER, "&Border", {}},
    {111, WS_VSCROLL, "V&ert. Scroll Bar", {}},
    {112, WS_HSCROLL, "Hor&z. Scroll Bar", {}},
    {103, WS_VISIBLE, "&Visible", {}},
    {104, WS_DISABLED, "&Disabled", {}},
    {115, WS_GROUP, "&Group", {}},
    {116, WS_TABSTOP, "&Tab Stop", {}},
};

// Low byte first, whatever the machine's own order: 100 is stored as 100, 0. The caller keeps at +
// 1 inside the block.
void Put16(std::array<std::uint8_t, kControlInfoSize>& block, std::size_t at, std::uint16_t v) {
    block[at] = static_cast<std::uint8_t>(v & 0xFF);
    block[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::array<std::uint8_t, kControlInfoSize>& block, std::size_t at, std::uint32_t v) {
    Put16(block, at, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(block, at + 2, static_cast<std::uint16_t>(v >> 16));
}

void PutText(std::array<std::uint8_t, kControlInfoSize>& block, std::size_t at, std::size_t width,
             std::string_view text) {
    // One byte of the field is left for the terminator, which is not written here: it is there
    // because the block starts out zeroed. Longer text is cut, and width must be at least 1.
    const std::size_t n = std::min(text.size(), width - 1);
    std::memcpy(block.data() + at, text.data(), n);
}

} // namespace

// Fields are placed by explicit offset because the layout is packed: the 32-bit style stands at
// 134, which is not a multiple of four, so an ordinary struct would pad before it. Bytes 118 to
// 127 are not written and stay zero.
std::array<std::uint8_t, kControlInfoSize> BuildControlInfo() {
    std::array<std::uint8_t, kControlInfoSize> block{};
    Put16(block, 0, 100);
    Put16(block, 2, 1);
    PutText(block, 4, 20, "QXVList");
    PutText(block, 24, 94, "Virtual List Box");
    Put16(block, 128, 0);
    Put16(block, 130, 50);
    Put16(block, 132, 50);
    Put32(block, 134, WS_CHILD | WS_BORDER | VLBS_NOINTEGRALHEIGHT);
    PutText(block, 138, 22, "Virtual List Box");
    return block;
}

// Returns the length without the terminator. An empty buffer gets nothing, not even a terminator.
int StyleFlagsText(std::uint32_t style, std::span<char> out) {
    if (out.empty()) {
        return 0;
    }
    const std::size_t max = out.size();
    std::size_t length = 0;
    out[0] = '\0';
    for (const StyleBox& box : kControlBoxes) {
        if ((style & 0xFFFF & box.bits) == 0) {
            continue;
        }
        // Room for the separator and the terminator is kept for every name, the first included.
        if (length + box.flagName.size() + 3 >= max) {
            continue;
        }
        if (length > 0) {
            std::memcpy(out.data() + length, " | ", 3);
            length += 3;
        }
        std::memcpy(out.data() + length, box.flagName.data(), box.flagName.size());
        length += box.flagName.size();
        out[length] = '\0';
    }
    return static_cast<int>(length);
}

std::span<const StyleBox> ControlStyleBoxes() {
    return kControlBoxes;
}
std::span<const StyleBox> BasicStyleBoxes() {
    return kBasicBoxes;
}

StylesDialogLogic::StylesDialogLogic(std::uint32_t style) {
    int slot = 0;
    for (const auto& boxes : {ControlStyleBoxes(), BasicStyleBoxes()}) {
        for (const StyleBox& box : boxes) {
            checked_[static_cast<std::size_t>(slot)] = (style & box.bits) != 0;
            enabled_[static_cast<std::size_t>(slot)] = true;
            ++slot;
        }
    }
    // A style with the strings bit but no owner-draw bit thus opens with the strings box cleared
    // and disabled.
    LinkHasStrings();
}

// Has to walk the tables in the same order as the constructor, or ids would reach the wrong flags.
// Id 1010 is slot 0 and 109, the first basic box, is slot 8. An unknown id gives -1, which reads
// as unchecked and disabled, so Click ignores it.
int StylesDialogLogic::Slot(int id) const {
    int slot = 0;
    for (const auto& boxes : {ControlStyleBoxes(), BasicStyleBoxes()}) {
        for (const StyleBox& box : boxes) {
            if (box.id == id) {
                return slot;
            }
            ++slot;
        }
    }
    return -1;
}

bool StylesDialogLogic::Checked(int id) const {
    const int slot = Slot(id);
    return slot >= 0 && checked_[static_cast<std::size_t>(slot)];
}

bool StylesDialogLogic::Enabled(int id) const {
    const int slot = Slot(id);
    return slot >= 0 && enabled_[static_cast<std::size_t>(slot)];
}

void StylesDialogLogic::SetChecked(int id, bool checked) {
    const int slot = Slot(id);
    if (slot >= 0) {
        checked_[static_cast<std::size_t>(slot)] = checked;
    }
}

// The strings box is available only with owner drawing. Switching owner drawing off also clears
// it, and switching it on again does not bring the check back. The box must be in the tables,
// since its slot is used without a test.
void StylesDialogLogic::LinkHasStrings() {
    const int slot = Slot(kBoxHasStrings);
    const bool ownerDraw = Checked(kBoxOwnerDraw);
    enabled_[static_cast<std::size_t>(slot)] = ownerDraw;
    if (!ownerDraw) {
        checked_[static_cast<std::size_t>(slot)] = false;
    }
}

void StylesDialogLogic::Click(int id) {
    if (!Enabled(id)) {
        return;
    }
    SetChecked(id, !Checked(id));
    // The two scroll bar boxes follow each other, but only on a click: a style with just one of
    // them opens that way and keeps it until one is clicked.
    if (id == kBoxVScroll) {
        SetChecked(kBoxHScroll, Checked(kBoxVScroll));
    } else if (id == kBoxHScroll) {
        SetChecked(kBoxVScroll, Checked(kBoxHScroll));
    } else if (id == kBoxOwnerDraw) {
        LinkHasStrings();
    }
}

// Bits that belong to no box pass through unchanged; those of an unchecked box are cleared.
std::uint32_t StylesDialogLogic::Accept(std::uint32_t style) const {
    for (const auto& boxes : {ControlStyleBoxes(), BasicStyleBoxes()}) {
        for (const StyleBox& box : boxes) {
            if (Checked(box.id)) {
                style |= box.bits;
            } else {
                style &= ~box.bits;
            }
        }
    }
    return style;
}

// Centres the dialog over the owner, or over the screen when the owner's rectangle is empty, then
// pushes it back on screen. With a screen 800 wide, a dialog of 300 and an owner 200 wide at 700,
// x is first 650 and then 500.
Point PlaceDialog(Size dialog, const Rect& owner, Size screen) {
    const Rect around = owner.IsEmpty() ? Rect{0, 0, screen.width, screen.height} : owner;
    Point at{around.left + (around.Width() - dialog.width) / 2,
             around.top + (around.Height() - dialog.height) / 2};
    if (at.x + dialog.width > screen.width) {
        at.x -= at.x + dialog.width - screen.width;
    }
    // Comes after the right edge, so a dialog wider than the screen keeps its left side visible.
    at.x = std::max(at.x, 0);
    if (at.y + dialog.height > screen.height) {
        at.y -= at.y + dialog.height - screen.height;
    }
    at.y = std::max(at.y, 0);
    return at;
}

} // namespace qvr
