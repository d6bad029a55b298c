/*
 * Checks how window style bits are turned into text, into a control description block and into the
 * check boxes of a styles dialog. The dialog logic is driven without a window: it is built from a
 * style, Click changes its boxes, Checked and Enabled show the effect on linked boxes, and Accept
 * merges the boxes into a style passed in. Placement of the dialog on the screen is tested as
 * plain arithmetic.
 */
#include "vlist/VListStyles.h"

#include "platform/VListMessages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace qvr {
namespace {

TEST(VListStyles, FlagsTextTable) {
    struct Case {
        std::uint32_t style;
        std::size_t max;
        const char* text;
    };
    // A name goes in if the text so far, the name and 3 more characters stay below the size, even
    // for the first name: 11 + 3 fits in 15 but not in 14. Names follow a fixed order, not bit
    // order, so 0x0080 comes before 0x0004.
    const Case cases[] = {
        {0x0011, 64, "VLBS_NOTIFY | VLBS_OWNERDRAWFIXED"},
        {0x0011, 34, "VLBS_NOTIFY | VLBS_OWNERDRAWFIXED"}, // 11 + 19 + 3 < 34
        {0x0011, 33, "VLBS_NOTIFY"},                       // the second name is skipped
        {0x0011, 15, "VLBS_NOTIFY"},
        {0x0011, 14, ""}, // nothing fits
        {0x0000, 64, ""},
        {0x00010080, 64, "VLBS_USETABSTOPS"}, // general styles have no names
        {0x1004, 64, "VLBS_NOREDRAW | VLBS_DISABLENOSCROLL"},
        {0x05D5, 200,
         "VLBS_NOTIFY | VLBS_USETABSTOPS | VLBS_NOREDRAW | VLBS_NOINTEGRALHEIGHT | "
         "VLBS_WANTKEYBOARDINPUT | VLBS_OWNERDRAWFIXED | VLBS_HASSTRINGS"},
    };
    for (const Case& c : cases) {
        // Filled with 'x', so a missing terminator shows up in the comparison.
        std::string buffer(c.max, 'x');
        const int length = StyleFlagsText(c.style, buffer);
        EXPECT_STREQ(buffer.c_str(), c.text) << c.style << " in " << c.max;
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.text)));
    }
    std::string fits(64, 'x');
    EXPECT_EQ(StyleFlagsText(0x0011, fits), 33);
    // An empty span has no room even for the terminator, so nothing may be written.
    EXPECT_EQ(StyleFlagsText(0x0011, std::span<char>()), 0);
}

TEST(VListStyles, ControlInfoBlock) {
    const auto block = BuildControlInfo();
    // Reads two bytes, low byte first, at any offset.
    auto u16 = [&](std::size_t at) { return block[at] | (block[at + 1] << 8); };
    EXPECT_EQ(u16(0), 100);
    EXPECT_EQ(u16(2), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(block.data() + 4), "QXVList");
    EXPECT_STREQ(reinterpret_cast<const char*>(block.data() + 24), "Virtual List Box");
    EXPECT_EQ(u16(128), 0);
    EXPECT_EQ(u16(130), 50);
    EXPECT_EQ(u16(132), 50);
    // The 32-bit value is stored low half first: 0x0100 at 134 and 0x4080 at 136.
    EXPECT_EQ(static_cast<std::uint32_t>(u16(134)) | (static_cast<std::uint32_t>(u16(136)) << 16),
              0x40800100u);
    EXPECT_STREQ(reinterpret_cast<const char*>(block.data() + 138), "Virtual List Box");
    for (std::size_t at = 160; at < block.size(); ++at) {
        ASSERT_EQ(block[at], 0) << at;
    }
}

TEST(VListStyles, DialogOpensWithTheStylesBits) {
    StylesDialogLogic dialog(VLBS_NOTIFY | VLBS_HASSTRINGS | WS_BORDER | WS_VISIBLE);
    EXPECT_TRUE(dialog.Checked(1010));
    EXPECT_TRUE(dialog.Checked(109));
    EXPECT_TRUE(dialog.Checked(103));
    EXPECT_FALSE(dialog.Checked(1003));
    // Strings only with owner drawing: unchecked and disabled.
    EXPECT_FALSE(dialog.Checked(kBoxHasStrings));
    EXPECT_FALSE(dialog.Enabled(kBoxHasStrings));
    // A click on a disabled box must change nothing.
    dialog.Click(kBoxHasStrings);
    EXPECT_FALSE(dialog.Checked(kBoxHasStrings));
}

TEST(VListStyles, UncheckingOwnerDrawClearsHasStrings) {
    const std::uint32_t style = VLBS_OWNERDRAWFIXED | VLBS_HASSTRINGS;
    StylesDialogLogic dialog(style);
    EXPECT_TRUE(dialog.Enabled(kBoxHasStrings));
    EXPECT_TRUE(dialog.Checked(kBoxHasStrings));
    dialog.Click(kBoxOwnerDraw);
    EXPECT_FALSE(dialog.Checked(kBoxHasStrings));
    EXPECT_FALSE(dialog.Enabled(kBoxHasStrings));
    // The style passed in still has both bits set, so Accept has to clear the bits of unchecked
    // boxes and not just add those of checked ones.
    EXPECT_EQ(dialog.Accept(style) & (VLBS_HASSTRINGS | VLBS_OWNERDRAWFIXED), 0u);
    dialog.Click(kBoxOwnerDraw);
    EXPECT_TRUE(dialog.Enabled(kBoxHasStrings));
}

TEST(VListStyles, ScrollBarBoxesAreLinked) {
    StylesDialogLogic dialog(0);
    dialog.Click(kBoxVScroll);
    EXPECT_TRUE(dialog.Checked(kBoxHScroll));
    EXPECT_EQ(dialog.Accept(0) & (WS_VSCROLL | WS_HSCROLL), WS_VSCROLL | WS_HSCROLL);
    dialog.Click(kBoxHScroll);
    EXPECT_FALSE(dialog.Checked(kBoxVScroll));
    // Bits no box stands for are kept.
    EXPECT_EQ(dialog.Accept(0x00000002u | VLBS_NOTIFY), 0x00000002u);
}

TEST(VListStyles, DialogPlacement) {
    const Size screen{640, 480};
    // An empty rectangle centres the dialog on the screen: (640 - 200) / 2 = 220 and (480 - 100) /
    // 2 = 190.
    EXPECT_EQ(PlaceDialog(Size{200, 100}, Rect{}, screen), (Point{220, 190}));
    EXPECT_EQ(PlaceDialog(Size{200, 100}, Rect{0, 0, 100, 100}, screen), (Point{0, 0}));
    // Held inside the right and bottom edges: 640 - 200 = 440 and 480 - 100 = 380.
    EXPECT_EQ(PlaceDialog(Size{200, 100}, Rect{500, 400, 700, 500}, screen), (Point{440, 380}));
    // A dialog larger than the screen starts at 0 rather than at a negative position.
    EXPECT_EQ(PlaceDialog(Size{800, 600}, Rect{}, screen), (Point{0, 0}));
}

} // namespace
} // namespace qvr
