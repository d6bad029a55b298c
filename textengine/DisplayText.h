#pragma once
// The characters a topic view shows, by character index, laid out away from any window: stored
// highlight ranges read back as the passages the reader marked.
//
// The text is laid out with the topic markup by the views' own layout pass, on a surface of
// one-unit character cells. A wrapped line keeps its break character, so character indexes do not
// depend on the width or the font the reader had; note markers are not counted, as in the view.

#include "textengine/AnnotationRecords.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

class CDisplayText {
public:
    // rawText is the topic's stored markup.
    explicit CDisplayText(std::string_view rawText);

    std::int32_t CharacterCount() const { return static_cast<std::int32_t>(cells_.size()); }
    // The characters of range (clipped to the text) as plain bytes of the book's character set:
    // a tab cell as a blank, inline icons and markers left out, and a blank where the range
    // runs from one line into the next without one. Empty when no character of it is shown.
    std::string Passage(CharRange range) const;

private:
    struct Cell {
        std::uint8_t byte = 0;
        int line = 0;
    };
    std::vector<Cell> cells_; // by character index
};

} // namespace qvr
