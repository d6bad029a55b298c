/*
 * Chooses colours that keep text legible, measuring each pair with ContrastRatio. TextColourFor
 * changes the text for a fixed background; ReadableSelection changes the background for a fixed
 * text. No state is kept, so calls may come in any order.
 */
#include "textengine/TextColour.h"

#include <algorithm>
#include <cmath>

namespace qvr {
namespace {

double Linear(std::uint8_t byte) {
    const double v = byte / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(Colour c) {
    return 0.2126 * Linear(RedOf(c)) + 0.7152 * Linear(GreenOf(c)) + 0.0722 * Linear(BlueOf(c));
}

double ContrastRatio(Colour a, Colour b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Colour TextColourFor(Colour fontColour, Colour background) {
    const Colour text = fontColour & 0x00FFFFFFu;
    if (ContrastRatio(text, background) >= kMinimumTextContrast) {
        // Returned with its top byte intact; the other results have that byte zero.
        return fontColour;
    }
    const Colour opposite = OppositeColour(text);
    if (ContrastRatio(opposite, background) >= kMinimumTextContrast) {
        return opposite;
    }
    constexpr Colour kBlack = RGB(0, 0, 0);
    constexpr Colour kWhite = RGB(255, 255, 255);
    return ContrastRatio(kBlack, background) >= ContrastRatio(kWhite, background) ? kBlack : kWhite;
}

Colour ReadableSelection(Colour background, Colour textColour) {
    const Colour text = textColour & 0x00FFFFFFu;
    Colour shade = background & 0x00FFFFFFu;
    const bool darken = RelativeLuminance(text) > 0.5;
    // Each step moves every byte 1/16 of the way; 64 steps end at black or white, where any
    // text of the other half reaches the floor.
    for (int step = 0; step < 64 && ContrastRatio(shade, text) < kMinimumTextContrast; ++step) {
        auto move = [darken](std::uint8_t byte) {
            const int distance = darken ? byte : 255 - byte;
            // Darkening takes 160 to 150. Below 16 the division gives 0, so the minimum of 1 keeps
            // the byte moving, and limiting the step to the distance stops it wrapping round.
            const int by = std::max(1, distance / 16);
            return static_cast<std::uint8_t>(darken ? byte - std::min(by, distance)
                                                    : byte + std::min(by, distance));
        };
        shade = RGB(move(RedOf(shade)), move(GreenOf(shade)), move(BlueOf(shade)));
    }
    return shade;
}

} // namespace qvr
