/*
 * Pins the key names, section names and default numbers used in the settings file, as exact text
 * and decimals.
 */
#include "shell/SettingsCatalogue.h"

#include <gtest/gtest.h>

namespace qvr::settings {
namespace {

// Index 0 is written out as well, so SearchEntryKey(0) ends in ".0", and two-digit numbers such as
// 10 and 19 get no padding or cut.
TEST(SettingsCatalogueTest, NumberedNamesHaveNoSeparatorOrLeadingZeros) {
    struct Case {
        std::string made;
        std::string_view expected;
    };
    const Case cases[] = {
        {DesktopKey(DesktopField::DocType, 1), "doctype1"},
        {DesktopKey(DesktopField::Top, 3), "top3"},
        {DesktopKey(DesktopField::Left, 10), "left10"},
        {DesktopKey(DesktopField::Bottom, 7), "bottom7"},
        {DesktopKey(DesktopField::Right, 7), "right7"},
        {DesktopKey(DesktopField::State, 12), "state12"},
        {DocumentSection(3), "DOCUMENT3"},
        {BookmarkKey(1), "book1"},
        {SearchEntryKey(0), "Search 1.0"},
        {SearchEntryKey(19), "Search 1.19"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.made, c.expected);
    }
}

// In hexadecimal the three values are FFFF00, 800080 and 0D0D0D.
TEST(SettingsCatalogueTest, ColourDefaultsAreTheStoredDecimals) {
    EXPECT_EQ(options::kHighlightDefault, 16776960u);
    EXPECT_EQ(options::kSearchDefault, 8388736u);
    EXPECT_EQ(options::kUseFontColour, 855309u);
}

TEST(SettingsCatalogueTest, FontDefaultsPackTheirFields) {
    // low: output precision in bits 10-15, clipping in 5-9, quality in 0-4.
    EXPECT_EQ(userfont::kLowDefault, (3 << 10) | (2 << 5) | 1);
    // high: character set in bits 8-15, pitch and family in 0-7.
    EXPECT_EQ(userfont::kHighDefault, (0 << 8) | 34);
}

} // namespace
} // namespace qvr::settings
