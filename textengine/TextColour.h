#pragma once
// The text colour inside a highlight or a search hit.

#include "platform/Types.h"

namespace qvr {

// Text drawn in fontColour on background stays in fontColour unless it would vanish there; then
// it takes the opposite colour (each of red, green and blue replaced by 255 minus it). Every
// colour of that form is displayable on the screens the program runs on.
constexpr Colour TextColourFor(Colour fontColour, Colour background) {
    if (background != fontColour) {
        return fontColour;
    }
    return RGB(static_cast<std::uint8_t>(255 - RedOf(fontColour)),
               static_cast<std::uint8_t>(255 - GreenOf(fontColour)),
               static_cast<std::uint8_t>(255 - BlueOf(fontColour)));
}

} // namespace qvr
