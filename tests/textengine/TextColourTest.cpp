/*
 * Checks that text stays legible on whatever colour lies behind it, with tables of colour pairs
 * run through the colour functions. One table fixes the background and expects a text colour, the
 * other fixes the text and expects a background. Both measure the outcome again with
 * ContrastRatio, whose two extremes are tested last.
 */
#include "textengine/TextColour.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

TEST(TextColourTest, ReadableTextOnEveryBackground) {
    struct Case {
        const char* label;
        Colour font, background, expected;
    };
    // The opposite of a colour is 255 minus each channel, so dark red (128, 0, 0) becomes (127,
    // 255, 255). Where the opposite is too faint as well, the row expects black or white: on grey
    // 100 white reaches about 5.9:1 and black only about 3.5:1, so white is expected.
    const Case cases[] = {
        {"black on yellow stays black", RGB(0, 0, 0), RGB(255, 255, 0), RGB(0, 0, 0)},
        {"black on black turns white", RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255)},
        {"white on white turns black", RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0)},
        {"black on the default highlight stays black", RGB(0, 0, 0), RGB(0, 255, 255),
         RGB(0, 0, 0)},
        {"black on the default search colour turns white", RGB(0, 0, 0), RGB(128, 0, 128),
         RGB(255, 255, 255)},
        {"red on cyan (3.2:1) is too faint; its opposite vanishes, so black", RGB(255, 0, 0),
         RGB(0, 255, 255), RGB(0, 0, 0)},
        {"blue on yellow is readable", RGB(0, 0, 255), RGB(255, 255, 0), RGB(0, 0, 255)},
        {"mid grey on white (3.9:1) takes its opposite", RGB(128, 128, 128), RGB(255, 255, 255),
         RGB(0, 0, 0)},
        {"dark red on the default search colour takes its opposite", RGB(128, 0, 0),
         RGB(128, 0, 128), RGB(127, 255, 255)},
        {"red on purple takes its opposite", RGB(255, 0, 0), RGB(128, 0, 128), RGB(0, 255, 255)},
        {"light text of a dark theme on cyan", RGB(220, 220, 220), RGB(0, 255, 255),
         RGB(35, 35, 35)},
        {"grey on a near grey: neither it nor its opposite, so black", RGB(128, 128, 128),
         RGB(140, 140, 140), RGB(0, 0, 0)},
        {"a mid colour on itself: its opposite is no better, so black", RGB(10, 200, 30),
         RGB(10, 200, 30), RGB(0, 0, 0)},
        {"dark grey on dark blue takes its opposite", RGB(40, 40, 40), RGB(0, 0, 90),
         RGB(215, 215, 215)},
        {"grey on a darker grey: white stands out more", RGB(110, 110, 110), RGB(100, 100, 100),
         RGB(255, 255, 255)},
        {"the top byte of a kept colour is kept", 0xFF000000u, RGB(255, 255, 0), 0xFF000000u},
    };
    for (const Case& c : cases) {
        const Colour result = TextColourFor(c.font, c.background);
        EXPECT_EQ(result, c.expected) << c.label;
        // The mask drops the top byte, which the last row expects to come back as 0xFF, so that
        // only the three colour channels are measured.
        EXPECT_GE(ContrastRatio(result & 0xFFFFFFu, c.background), kMinimumTextContrast) << c.label;
    }
}

TEST(TextColourTest, SelectionBecomesReadableWithItsText) {
    struct Case {
        const char* label;
        Colour background, text;
        // True when the background is already readable and must come back unchanged.
        bool kept;
    };
    const Case cases[] = {
        {"the usual blue with white text is 3.7:1: darkened", RGB(48, 140, 198), RGB(255, 255, 255),
         false},
        {"navy with white text is kept", RGB(0, 0, 128), RGB(255, 255, 255), true},
        {"a pale selection with black text is kept", RGB(200, 220, 255), RGB(0, 0, 0), true},
        {"mid grey with black text: lightened", RGB(90, 90, 90), RGB(0, 0, 0), false},
        {"white on white: black in the end", RGB(255, 255, 255), RGB(255, 255, 255), false},
    };
    for (const Case& c : cases) {
        const Colour shade = ReadableSelection(c.background, c.text);
        EXPECT_GE(ContrastRatio(shade, c.text), kMinimumTextContrast) << c.label;
        // Checked in both directions: a readable background must not be touched, and an unreadable
        // one must change.
        EXPECT_EQ(shade == c.background, c.kept) << c.label;
    }
    // The blue stays blue: blue above green above red.
    const Colour blue = ReadableSelection(RGB(48, 140, 198), RGB(255, 255, 255));
    // The strict order 198 > 140 > 48 must survive the darkening, so a result of black or grey
    // would fail.
    EXPECT_GT(BlueOf(blue), GreenOf(blue));
    EXPECT_GT(GreenOf(blue), RedOf(blue));
}

TEST(TextColourTest, ContrastRatioEnds) {
    // White over black gives (1 + 0.05) / (0 + 0.05) = 21, and equal colours give 1.
    EXPECT_DOUBLE_EQ(ContrastRatio(RGB(0, 0, 0), RGB(255, 255, 255)), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(RGB(7, 8, 9), RGB(7, 8, 9)), 1.0);
}

} // namespace
} // namespace qvr
