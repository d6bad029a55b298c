#pragma once
// The three-dimensional colours shared by every control of the process, and the sunken frame
// drawn around a control with VLBS_3DLOOK.

#include "platform/SystemColours.h"
#include "platform/Types.h"

namespace qvr {

class ListDrawing;

struct DisplayCaps {
    int bitsPerPixel = 0;
    int planes = 1;
    int width = 0;
    int height = 0;
};

// The look needs more than 8 colours and is not drawn on a 640 x 350 display.
bool ThreeDLookPossible(const DisplayCaps& display);

struct ThreeDColours {
    Colour buttonHighlight = 0;
    Colour buttonFace = 0;
    Colour buttonShadow = 0;
    Colour buttonText = 0;
    Colour window = 0;
    Colour windowText = 0;
    Colour grayText = 0;
    Colour windowFrame = 0;
};

// Reads the eight colours; grey text that would vanish on the button face becomes mid grey, or
// black when the face itself is mid grey.
ThreeDColours ReadThreeDColours(const SystemColours& system, bool windowsVersion30 = false);

// Counts the live controls: the first one sets the colours up, the last one turns the look off.
class ThreeDLook {
public:
    void ControlCreated(const SystemColours& system, const DisplayCaps& display);
    void ControlDestroyed();
    bool Enabled() const { return enabled_; }
    int LiveControls() const { return live_; }
    const ThreeDColours& Colours() const { return colours_; }

private:
    int live_ = 0;
    bool enabled_ = false;
    ThreeDColours colours_;
};

// The sunken frame around the control's window rectangle (in the drawing's coordinates): an
// inner ring on the rectangle and an outer ring one pixel outside it.
void DrawSunkenFrame(ListDrawing& drawing, const Rect& window, const ThreeDColours& colours);

} // namespace qvr
