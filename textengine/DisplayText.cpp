/*
 * Lays a topic's markup out once and flattens the lines into a single array of cells, so a
 * character index is simply a position in it. Passage reads ranges back from that array, using
 * each cell's line number to see where words need separating.
 */
#include "textengine/DisplayText.h"

#include "textengine/CellSurface.h"
#include "textengine/TextLayoutPass.h"
#include "textengine/TopicMarkup.h"

#include <algorithm>

namespace qvr {
namespace {

constexpr int kWideLayout = 1 << 20;

} // namespace

CDisplayText::CDisplayText(std::string_view rawText) {
    CellSurface surface(1);
    TopicMarkup markup;
    const std::vector<LineRecord> lines = LayOutText(markup, surface, kWideLayout, rawText);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const LineRecord& line = lines[n];
        // Columns before the indent are skipped and so take no character index.
        for (int c = line.indent; c < line.Length(); ++c) {
            cells_.push_back({line.text[static_cast<std::size_t>(c)], static_cast<int>(n)});
        }
    }
}

std::string CDisplayText::Passage(CharRange range) const {
    std::string text;
    const std::int32_t first = std::max<std::int32_t>(range.first, 0);
    const std::int32_t last = std::min<std::int32_t>(range.last, CharacterCount() - 1);
    // Stays -1 until something is appended, which keeps text.back() from being called on an empty
    // string.
    int previousLine = -1;
    for (std::int32_t i = first; i <= last; ++i) {
        const Cell& cell = cells_[static_cast<std::size_t>(i)];
        if (cell.byte == kNoteMarker || cell.byte == kInlineIcon) {
            continue;
        }
        const std::uint8_t shown = cell.byte == kTabCell ? ' ' : cell.byte;
        if (previousLine >= 0 && cell.line != previousLine && text.back() != ' ' && shown != ' ') {
            text.push_back(' ');
        }
        text.push_back(static_cast<char>(shown));
        previousLine = cell.line;
    }
    return text;
}

} // namespace qvr
