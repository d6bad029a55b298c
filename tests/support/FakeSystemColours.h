/*
 * Maps each system colour role to a constant through one switch and holds no state, so results
 * don't depend on the machine or on earlier calls. Some roles share a value, such as GrayText and
 * ButtonShadow, so a test can't tell those apart by colour alone.
 */
#pragma once
// The classic light scheme, fixed, so tests know every colour.

#include "platform/SystemColours.h"

namespace qvr::test {

class FakeSystemColours final : public SystemColours {
public:
    Colour Get(SystemColour which) const override {
        switch (which) {
        case SystemColour::Window:
            return RGB(255, 255, 255);
        case SystemColour::WindowText:
            return RGB(0, 0, 0);
        case SystemColour::Highlight:
            return RGB(0, 0, 128);
        case SystemColour::HighlightText:
            return RGB(255, 255, 255);
        case SystemColour::GrayText:
            return RGB(128, 128, 128);
        case SystemColour::ButtonFace:
            return RGB(192, 192, 192);
        case SystemColour::ButtonShadow:
            return RGB(128, 128, 128);
        case SystemColour::ButtonHighlight:
            return RGB(255, 255, 255);
        case SystemColour::ButtonText:
            return RGB(0, 0, 0);
        case SystemColour::WindowFrame:
            return RGB(0, 0, 0);
        }
        // A value that matches no case comes out black.
        return RGB(0, 0, 0);
    }
};

} // namespace qvr::test
