/*
 * Decides whether the display suits the three-dimensional look, reads its colours and draws the
 * sunken frame. The colours are read when the live count leaves zero and are then shared, so later
 * controls neither test the display nor read the colours again.
 */
#include "vlist/ThreeDLook.h"

#include "vlist/ListDrawing.h"

namespace qvr {

bool ThreeDLookPossible(const DisplayCaps& display) {
    // The product is the colour depth in bits: one bit on each of 4 planes gives 4 and passes,
    // while 3 bits, or 8 colours, do not.
    const bool enoughColours = display.bitsPerPixel * display.planes > 3;
    const bool egaSized = display.width == 640 && display.height == 350;
    return enoughColours && !egaSized;
}

ThreeDColours ReadThreeDColours(const SystemColours& system, bool windowsVersion30) {
    ThreeDColours c;
    c.buttonHighlight =
        windowsVersion30 ? RGB(255, 255, 255) : system.Get(SystemColour::ButtonHighlight);
    c.buttonFace = system.Get(SystemColour::ButtonFace);
    c.buttonShadow = system.Get(SystemColour::ButtonShadow);
    c.buttonText = system.Get(SystemColour::ButtonText);
    c.window = system.Get(SystemColour::Window);
    c.windowText = system.Get(SystemColour::WindowText);
    c.grayText = system.Get(SystemColour::GrayText);
    c.windowFrame = system.Get(SystemColour::WindowFrame);
    // A grey of 0 is replaced too. With a face of RGB(128, 128, 128) the substitute would vanish
    // as well, so the text goes back to 0, black.
    if (c.grayText == 0 || c.grayText == c.buttonFace) {
        c.grayText = RGB(128, 128, 128);
        if (c.grayText == c.buttonFace) {
            c.grayText = 0;
        }
    }
    return c;
}

void ThreeDLook::ControlCreated(const SystemColours& system, const DisplayCaps& display) {
    if (live_++ > 0) {
        return;
    }
    enabled_ = ThreeDLookPossible(display);
    if (enabled_) {
        colours_ = ReadThreeDColours(system);
    }
}

void ThreeDLook::ControlDestroyed() {
    // A call with no live control changes nothing, so the count cannot become negative.
    if (live_ > 0 && --live_ == 0) {
        enabled_ = false;
    }
}

namespace {
void Ring(ListDrawing& drawing, const Rect& r, Colour topLeft, Colour bottomRight) {
    drawing.FillRect(Rect{r.left, r.top, r.right, r.top + 1}, topLeft);
    drawing.FillRect(Rect{r.left, r.top, r.left + 1, r.bottom}, topLeft);
    // Drawn after the top and left edges, so the top right and bottom left corners take the
    // bottomRight colour.
    drawing.FillRect(Rect{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
    drawing.FillRect(Rect{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
}
} // namespace

void DrawSunkenFrame(ListDrawing& drawing, const Rect& window, const ThreeDColours& colours) {
    Ring(drawing, window, colours.windowFrame, colours.buttonFace);
    const Rect outer{window.left - 1, window.top - 1, window.right + 1, window.bottom + 1};
    Ring(drawing, outer, colours.buttonShadow, colours.buttonHighlight);
}

} // namespace qvr
