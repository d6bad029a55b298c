#pragma once
// What the layout pass reads of a text's markup: the break characters, how formatting is packed
// into a character's attribute word, the objects an escape stands for, and the fonts. A view is
// one; a topic laid out away from any window uses the markup alone.

#include "platform/Surface.h"

#include <cstdint>
#include <string_view>

namespace qvr {

// What ParseObject made of an escape layout does not know.
struct ParsedObject {
    int height = 0;
    int width = 0;
    int consumed = 0;      // bytes from the letter on; 0 leaves the letter as ordinary text
    std::uint8_t byte = 0; // display byte, 0 when nothing is shown
    std::uint16_t word = 0;
};

class LayoutSource {
public:
    virtual ~LayoutSource() = default;

    // Blank, CR, comma, hyphen, full stop, slash and the NUL end a line's last word.
    virtual bool IsBreakChar(std::uint8_t byte) const;

    virtual std::uint16_t EncodeFont(int variant) const = 0;
    virtual std::uint16_t EncodeBackground(int value) const = 0;
    virtual std::uint16_t EncodeTextColour(int value) const = 0;
    virtual int DecodeFont(std::uint16_t word) const = 0;
    virtual int DecodeBackground(std::uint16_t word) const = 0;
    virtual int DecodeTextColour(std::uint16_t word) const = 0;
    // The object an escape (from its letter on) stands for, at column of line lineNumber.
    virtual ParsedObject ParseObject(std::string_view escape, int lineNumber, int column) = 0;

    // The fonts of variant on surface for the screen and for print; null is the surface's own.
    virtual const Font* GetFont(int variant, Surface& surface) = 0;
    virtual const Font* GetPrintFont(int variant, Surface& surface) = 0;
    // The room an object takes on a printed line.
    virtual int ObjectPrintWidth(std::uint8_t byte, std::uint16_t word, Surface& surface) = 0;
};

} // namespace qvr
