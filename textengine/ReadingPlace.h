#pragma once
// Where a reader is in a text view, kept as offsets into the raw text: line numbers change with
// the window's width and the zoom, raw offsets do not, so a place taken at one width can be
// shown again at another.

#include <cstdint>

namespace qvr {

class CTextView;

struct ReadingPlace {
    std::uint32_t topOffset = 0;   // the first character of the top line
    std::uint32_t caretOffset = 0; // the caret
    bool operator==(const ReadingPlace&) const = default;
};

// The view's place now; the start of the text when nothing is laid out.
ReadingPlace PlaceIn(const CTextView& view);
// The line holding raw offset (the last line starting at or before it); -1 without lines.
int LineOfRawOffset(const CTextView& view, std::int64_t rawOffset);
// Scrolls so that the line holding the top offset comes as near the top as the text allows,
// and puts the caret on the character of the caret offset (or the nearest one before it).
void ShowPlace(CTextView& view, const ReadingPlace& place);

} // namespace qvr
