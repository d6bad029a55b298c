#pragma once
// The text colour inside a highlight or a search hit.

#include "platform/Types.h"

namespace qvr {

// The contrast below which text on a background counts as unreadable: the usual floor for body
// text, which the book's marked words are.
inline constexpr double kMinimumTextContrast = 4.5;

// The relative luminance of a colour, 0 (black) to 1 (white), from its sRGB bytes; the top byte
// of the 32-bit value is ignored.
double RelativeLuminance(Colour c);

// The contrast ratio of two colours, 1 (equal luminance) to 21 (black on white).
double ContrastRatio(Colour a, Colour b);

// Each of red, green and blue replaced by 255 minus it.
constexpr Colour OppositeColour(Colour c) {
    return RGB(static_cast<std::uint8_t>(255 - RedOf(c)),
               static_cast<std::uint8_t>(255 - GreenOf(c)),
               static_cast<std::uint8_t>(255 - BlueOf(c)));
}

// Text drawn in fontColour on background keeps fontColour while it stays readable there (a
// contrast of at least 4.5:1); otherwise it takes the opposite colour when that is readable, and
// else black or white, whichever stands out more. Text on a background of its own colour thus
// turns into the opposite colour, as before; grey on a near grey no longer vanishes. Every
// 24-bit colour is displayable on the screens the program runs on.
Colour TextColourFor(Colour fontColour, Colour background);

// A selection background that text of textColour reads on: background itself when the two
// reach kMinimumTextContrast, else background stepped toward black (for light text) or white
// (for dark text), keeping its hue, until they do. The top bytes are ignored.
Colour ReadableSelection(Colour background, Colour textColour);

} // namespace qvr
