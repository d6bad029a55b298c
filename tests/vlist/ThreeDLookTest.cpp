/*
 * Checks the three-dimensional look part by part: which displays show it, how its colours are
 * derived from the system's, how the shared state follows the number of live controls, and which
 * rectangles form the sunken frame. Two local doubles support this: one answers chosen system
 * colours, the other keeps filled rectangles and ignores other drawing.
 */
#include "vlist/ThreeDLook.h"

#include "tests/support/FakeSystemColours.h"
#include "vlist/ListDrawing.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace qvr {
namespace {

struct SettableColours : SystemColours {
    // A colour that was not set falls back to the fake's own, so a test sets just the ones it
    // depends on.
    Colour Get(SystemColour which) const override {
        auto it = colours.find(which);
        return it == colours.end() ? base.Get(which) : it->second;
    }
    void Set(SystemColour which, Colour c) { colours[which] = c; }
    test::FakeSystemColours base;
    std::map<SystemColour, Colour> colours;
};

struct RecordingDrawing : ListDrawing {
    struct Fill {
        Rect rect;
        Colour colour;
    };
    void FillRect(const Rect& r, Colour c) override { fills.push_back({r, c}); }
    void DrawText(int, int, std::string_view, Colour) override {}
    void DrawLine(int, int, int, int, Colour) override {}
    void DrawIcon(int, int, int) override {}
    void DrawFocusRect(const Rect&) override {}
    std::vector<Fill> fills;
};

TEST(ThreeDLook, DisplaysThatShowIt) {
    struct Case {
        DisplayCaps display;
        bool shown;
    };
    // Colours come from bits times planes: 1 bit on 3 planes gives 2^3 = 8, too few, while 4 bits
    // on 1 plane give 16. Height counts too: 350 lines fail where 480 pass.
    const Case cases[] = {
        {{4, 1, 640, 480}, true},  // 16-colour VGA
        {{1, 1, 640, 480}, false}, // monochrome
        {{1, 3, 640, 480}, false}, // 8 colours
        {{4, 1, 640, 350}, false}, // EGA
        {{24, 1, 1920, 1080}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ThreeDLookPossible(c.display), c.shown) << c.display.bitsPerPixel;
    }
}

TEST(ThreeDLook, GreyTextThatWouldVanishIsReplaced) {
    SettableColours system;
    system.Set(SystemColour::ButtonFace, RGB(192, 192, 192));
    system.Set(SystemColour::GrayText, RGB(192, 192, 192));
    // Grey text equal to the button face would be invisible, so a darker grey replaces it. Once
    // the two differ, as below, the system's value is kept.
    EXPECT_EQ(ReadThreeDColours(system).grayText, RGB(128, 128, 128));
    system.Set(SystemColour::ButtonFace, RGB(128, 128, 128));
    system.Set(SystemColour::GrayText, 0);
    EXPECT_EQ(ReadThreeDColours(system).grayText, 0u);
    system.Set(SystemColour::ButtonHighlight, RGB(1, 2, 3));
    EXPECT_EQ(ReadThreeDColours(system, true).buttonHighlight, RGB(255, 255, 255));
}

TEST(ThreeDLook, FirstControlSetsUpAndLastTurnsOff) {
    test::FakeSystemColours system;
    ThreeDLook look;
    look.ControlCreated(system, DisplayCaps{4, 1, 800, 600});
    look.ControlCreated(system, DisplayCaps{1, 1, 800, 600}); // only the first decides
    EXPECT_TRUE(look.Enabled());
    look.ControlDestroyed();
    EXPECT_TRUE(look.Enabled());
    look.ControlDestroyed();
    EXPECT_FALSE(look.Enabled());
    // One call more than the controls created must not take the count below 0.
    look.ControlDestroyed();
    EXPECT_EQ(look.LiveControls(), 0);
}

TEST(ThreeDLook, SunkenFrameRings) {
    ThreeDColours c;
    c.windowFrame = 1;
    c.buttonFace = 2;
    c.buttonShadow = 3;
    c.buttonHighlight = 4;
    RecordingDrawing drawing;
    DrawSunkenFrame(drawing, Rect{10, 20, 110, 70}, c);
    ASSERT_EQ(drawing.fills.size(), 8u);
    // Right and bottom are exclusive, so the inner ring's right edge is column 109 to 110. The
    // outer ring lies one pixel outside the given rectangle, from 9,19 to 111,71.
    EXPECT_EQ(drawing.fills[0].rect, (Rect{10, 20, 110, 21}));
    EXPECT_EQ(drawing.fills[0].colour, 1u);
    EXPECT_EQ(drawing.fills[1].rect, (Rect{10, 20, 11, 70}));
    EXPECT_EQ(drawing.fills[2].rect, (Rect{109, 20, 110, 70}));
    EXPECT_EQ(drawing.fills[2].colour, 2u);
    EXPECT_EQ(drawing.fills[3].rect, (Rect{10, 69, 110, 70}));
    EXPECT_EQ(drawing.fills[4].rect, (Rect{9, 19, 111, 20}));
    EXPECT_EQ(drawing.fills[4].colour, 3u);
    EXPECT_EQ(drawing.fills[7].rect, (Rect{9, 70, 111, 71}));
    EXPECT_EQ(drawing.fills[7].colour, 4u);
}

} // namespace
} // namespace qvr
