/*
 * Converts between a view's line and column positions and offsets into the raw text. PlaceIn reads
 * the top line and the caret as two offsets. ShowPlace finds each offset's line again with
 * LineOfRawOffset, scrolls first and then places the caret.
 */
#include "textengine/ReadingPlace.h"

#include "textengine/TextView.h"

#include <algorithm>

namespace qvr {

int LineOfRawOffset(const CTextView& view, std::int64_t rawOffset) {
    int low = 0;
    int high = view.LineCount() - 1;
    if (high < 0) {
        return -1;
    }
    // Lines start in raw order; find the last one starting at or before the offset.
    while (low < high) {
        // Rounding up keeps mid above low: with low 3 and high 4, mid is 4, so low = mid still
        // shrinks the range. Rounding down would give 3 and loop for ever.
        const int mid = low + (high - low + 1) / 2;
        if (view.LineAt(mid)->rawStart <= rawOffset) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return low;
}

ReadingPlace PlaceIn(const CTextView& view) {
    ReadingPlace place;
    if (const LineRecord* top = view.LineAt(view.TopLine())) {
        place.topOffset = static_cast<std::uint32_t>(std::max(top->rawStart, 0));
    }
    const TextPosition caret = view.Caret();
    const std::int32_t raw = view.ColumnToRaw(caret.line, caret.column);
    place.caretOffset = static_cast<std::uint32_t>(std::max(raw, 0));
    return place;
}

void ShowPlace(CTextView& view, const ReadingPlace& place) {
    const int top = LineOfRawOffset(view, place.topOffset);
    if (top < 0) {
        return;
    }
    view.ScrollTo(top);
    const int line = LineOfRawOffset(view, place.caretOffset);
    const LineRecord* record = view.LineAt(line);
    int column = view.RawToColumn(
        line, static_cast<std::int32_t>(std::min<std::uint32_t>(place.caretOffset, 0x7FFFFFFF)));
    if (column < 0) {
        // No column answers to the offset, so the caret takes the first one after the indent.
        column = record->indent;
    }
    view.PlaceCaret(line, std::min(column, std::max(0, record->Length() - 1)));
}

} // namespace qvr
