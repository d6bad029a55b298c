#pragma once
// Which display bytes the bytes of a raw text become, read the way the layout pass reads them:
// a numeric escape's digits are consumed and never shown, the character after \B and \C is
// always consumed, 0x80 is dropped, a doubled backslash shows one. The count this gives is the
// layout's own, so a raw offset turns into the character index layout gave the character there.
//
// The mapping columns of CTextView::ColumnToRaw / RawToColumn are a different count (a numeric
// escape's last digit counts one column there); stored note anchors depend on that one, so it
// stays as it is. Finding a word uses this one, which marks the characters the reader sees.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qvr {

class CTextView;

// How a view reads the object escapes \S, \I and \N: a topic view shows icons and note markers
// and reads section marks; a plain text view drops the backslash and shows the letter.
enum class ObjectEscapes { Topic, Plain };

// ObjectEscapes of view: Topic when the view knows object escapes.
ObjectEscapes ObjectEscapesOf(const CTextView& view);

// The length, letter included, of an \S, \I or \N escape as a topic view consumes it; 0 for any
// other letter. escape starts at the letter.
int TopicObjectEscapeLength(std::string_view escape);

struct DisplayStep {
    std::size_t advance = 1; // raw bytes read
    std::uint8_t shown = 0;  // the display byte they become, 0 when nothing is shown
    bool endsLine = false;   // \R
};

// The step at raw position p (below raw.size(); a NUL there ends the text and shows nothing).
DisplayStep StepAt(std::string_view raw, std::size_t p, ObjectEscapes escapes);

// Display bytes that raw[from, to) becomes.
std::int32_t ShownBetween(std::string_view raw, std::size_t from, std::size_t to,
                          ObjectEscapes escapes);

} // namespace qvr
