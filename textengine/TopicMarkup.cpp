/*
 * Packs a character's font variant, background flag and text-colour flag into separate bits of a
 * 16-bit word, unpacks them again, and reads the escapes for section marks, inline icons and note
 * markers. The font takes bits 0 to 3, the background bits 4 to 9 and the text colour bits 10 to
 * 15, so the parts can be combined without disturbing each other. ParseObject records section
 * lines in sections_ for SectionLine to read, so lookups are useful only after parsing, and old
 * marks stay until ClearSections.
 */
#include "textengine/TopicMarkup.h"

#include "platform/AnsiText.h"
#include "textengine/DisplayWalk.h"
#include "textengine/LineRecord.h"

#include <algorithm>
#include <string_view>

namespace qvr {

namespace {

// Font variant to style code and back: the table swaps 3 with 4 and 11 with 12, so it is its own
// inverse.
constexpr std::array<std::uint16_t, 16> kStyleCode = {0, 1, 2,  4,  3,  5,  6,  7,
                                                      8, 9, 10, 12, 11, 13, 14, 15};

constexpr std::uint16_t kBackgroundNone = 0x0010;
constexpr std::uint16_t kTextColourNone = 0x0400;

// Only a single flag has an encoding: value 4 with firstBit 5 gives 0x0080, which DecodeBackground
// shifts back to 4. Zero, or a sum such as 3, gives the none bit, which sits just below firstBit
// and so decodes to 0.
std::uint16_t FlagBits(int value, int firstBit, std::uint16_t none) {
    switch (value) {
    case 1:
        return static_cast<std::uint16_t>(1u << firstBit);
    case 2:
        return static_cast<std::uint16_t>(1u << (firstBit + 1));
    case 4:
        return static_cast<std::uint16_t>(1u << (firstBit + 2));
    case 8:
        return static_cast<std::uint16_t>(1u << (firstBit + 3));
    case 16:
        return static_cast<std::uint16_t>(1u << (firstBit + 4));
    default:
        return none;
    }
}

// The caller must pass a run already known to be digits, as nothing is checked here; 64 bits hold
// up to 18 of them.
std::int64_t DigitValue(std::string_view text, std::size_t from, int count) {
    std::int64_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = value * 10 + (text[from + static_cast<std::size_t>(i)] - '0');
    }
    return value;
}

} // namespace

std::uint16_t TopicMarkup::EncodeFont(int variant) const {
    return variant >= 0 && variant < 16 ? kStyleCode[static_cast<std::size_t>(variant)] : 0;
}
std::uint16_t TopicMarkup::EncodeBackground(int value) const {
    return FlagBits(value, 5, kBackgroundNone);
}
std::uint16_t TopicMarkup::EncodeTextColour(int value) const {
    return FlagBits(value, 11, kTextColourNone);
}
int TopicMarkup::DecodeFont(std::uint16_t word) const {
    return kStyleCode[word & 0x0F];
}
int TopicMarkup::DecodeBackground(std::uint16_t word) const {
    return (word >> 5) & 0x1F;
}
int TopicMarkup::DecodeTextColour(std::uint16_t word) const {
    return (word >> 11) & 0x1F;
}

ParsedObject TopicMarkup::ParseObject(std::string_view escape, int lineNumber, int) {
    ParsedObject result;
    if (escape.empty()) {
        return result;
    }
    const char letter = escape[0];
    const int digits = AsciiDigitRun(escape, 1, 11);
    if (letter == 'S' || letter == 's') {
        if (digits > 0) {
            const std::int64_t n = DigitValue(escape, 1, digits);
            // A number of 45 or more marks nothing, but its digits still count as part of the
            // escape.
            if (n < kSectionCount) {
                sections_[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(lineNumber);
            }
            result.consumed = 1 + digits;
        } else if (escape.size() > 1 && IsAsciiLetter(escape[1])) {
            // Letters of either case are another spelling of sections 0 to 25: SC and S2 set the
            // same entry, and the one parsed later wins.
            const char c = escape[1];
            const int n = c >= 'a' ? c - 'a' : c - 'A';
            sections_[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(lineNumber);
            result.consumed = 2;
        } else {
            result.consumed = 1;
        }
        return result;
    }
    const bool icon = letter == 'I' || letter == 'i';
    const bool note = letter == 'N' || letter == 'n';
    if (!icon && !note) {
        return result;
    }
    // An icon or note letter without digits is consumed but yields no object.
    result.consumed = 1 + digits;
    if (digits == 0) {
        return result;
    }
    const std::int64_t n = DigitValue(escape, 1, digits);
    result.byte = icon ? kInlineIcon : kNoteMarker;
    result.width = icon ? 18 : 12;
    result.height = icon ? 14 : 12;
    // A marker written into the text itself belongs to no note of the reader's: it gets
    // number 0, so it is never collected into the anchor table nor opened as a note.
    result.word = icon ? static_cast<std::uint16_t>(std::min<std::int64_t>(n, 0xFFFF)) : 0;
    return result;
}

int TopicMarkup::ObjectEscapeLength(std::string_view escape) const {
    return TopicObjectEscapeLength(escape);
}

const Font* TopicMarkup::GetFont(int, Surface&) {
    return nullptr;
}

const Font* TopicMarkup::GetPrintFont(int, Surface&) {
    return nullptr;
}

int TopicMarkup::ObjectPrintWidth(std::uint8_t, std::uint16_t, Surface&) {
    return 0;
}

int TopicMarkup::SectionLine(int section) const {
    return section >= 0 && section < kSectionCount ? sections_[static_cast<std::size_t>(section)]
                                                   : -1;
}

} // namespace qvr
