/*
 * Finds the query in a view's raw text and turns byte offsets into the character indexes that
 * layout gave, so that matches can be marked and stepped through. Find rebuilds the match list and
 * clears the current match; the Go methods then only move an index in that list, and CountText
 * words the result. Lookups by raw offset and by character index share one binary search over the
 * lines. The two free functions convert between character indexes and line and column positions.
 */
#include "search/TopicFinder.h"

#include "search/TextMatcher.h"
#include "textengine/DisplayWalk.h"
#include "textengine/TextView.h"
#include "textengine/TopicTextView.h"

#include <algorithm>

namespace qvr {
namespace {

// The same byte with a zero word is an ordinary character of the text and is counted.
bool IsInsertedMarker(const LineRecord& line, int column) {
    return line.ByteAt(column) == kNoteMarker && line.WordAt(column) != 0;
}

// The last line whose field is at or before value; the lines' fields never decrease.
template <typename Field>
int LastLineAtOrBefore(const CTextView& view, Field field, std::int32_t value) {
    // When no line qualifies the answer is 0, also for a view without lines, so callers check
    // LineCount first.
    int low = 0;
    int high = view.LineCount() - 1;
    while (low < high) {
        // Rounding up keeps middle above low: with low 3 and high 4, rounding down would give 3
        // again and the loop would never end.
        const int middle = (low + high + 1) / 2;
        if (field(*view.LineAt(middle)) <= value) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

int LineOfRaw(const CTextView& view, std::int32_t offset) {
    return LastLineAtOrBefore(
        view, [](const LineRecord& line) { return line.rawStart; }, offset);
}

// The character index layout gave the first display byte at or after raw offset.
std::int32_t IndexAtRaw(const CTextView& view, int line, std::size_t offset,
                        ObjectEscapes escapes) {
    const LineRecord& record = *view.LineAt(line);
    return record.characterIndex +
           ShownBetween(view.RawText(), static_cast<std::size_t>(record.rawStart), offset, escapes);
}

} // namespace

void CTopicFinder::Find(const CTextView& view, std::string_view query, WordRule rule) {
    // The query ends at its first NUL; without one, find gives npos and substr keeps it whole.
    query_ = std::string(query.substr(0, query.find('\0')));
    matches_.clear();
    capped_ = false;
    current_ = -1;
    if (query_.empty() || view.LineCount() < 2) {
        return;
    }
    const CTextMatcher matcher(query_, rule);
    const std::string_view raw = view.RawText();
    const CTextMatcher::Text text(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size());
    const ObjectEscapes escapes = ObjectEscapesOf(view);
    const std::size_t length = matcher.Length();
    std::size_t from = 0;
    while (const auto at = matcher.Find(text, from)) {
        // Moving on before the Accepts test passes over a refused occurrence whole, as it does an
        // accepted one.
        from = *at + length;
        if (!matcher.Accepts(text, *at)) {
            continue;
        }
        const int line = LineOfRaw(view, static_cast<std::int32_t>(*at));
        if (line == 0) {
            continue; // the title line takes no hits
        }
        const std::int32_t first = IndexAtRaw(view, line, *at, escapes);
        // The end may lie on a later line than the start, so it is looked up on its own and
        // counted from that line's start.
        const int endLine = LineOfRaw(view, static_cast<std::int32_t>(*at + length));
        const std::int32_t end = IndexAtRaw(view, endLine, *at + length, escapes);
        if (end <= first) {
            continue; // all of it markup: nothing the reader sees
        }
        // Tested only when one more visible match is in hand, so a text with exactly
        // kMaxSearchRanges matches is not reported as capped.
        if (matches_.size() == static_cast<std::size_t>(kMaxSearchRanges)) {
            capped_ = true;
            break;
        }
        // Ranges include their last character: first 10 and end 14 are kept as 10 to 13.
        matches_.push_back({first, end - 1});
    }
}

int CTopicFinder::GoAtOrAfter(std::int32_t characterIndex) {
    if (matches_.empty()) {
        return current_ = -1;
    }
    const auto it = std::find_if(matches_.begin(), matches_.end(), [&](const CharRange& range) {
        return range.first >= characterIndex;
    });
    current_ = it == matches_.end() ? 0 : static_cast<int>(it - matches_.begin());
    return current_;
}

int CTopicFinder::GoNext() {
    if (matches_.empty()) {
        return current_ = -1;
    }
    // No current match (-1) steps to 0, and the last of 12 steps to (11 + 1) % 12 = 0.
    current_ = (current_ + 1) % static_cast<int>(matches_.size());
    return current_;
}

int CTopicFinder::GoPrevious() {
    if (matches_.empty()) {
        return current_ = -1;
    }
    const int count = static_cast<int>(matches_.size());
    current_ = current_ <= 0 ? count - 1 : current_ - 1;
    return current_;
}

std::string CTopicFinder::CountText() const {
    if (query_.empty()) {
        return {};
    }
    if (matches_.empty()) {
        return "No matches";
    }
    if (capped_) {
        return std::to_string(matches_.size()) + "+ matches";
    }
    const int shown = current_ < 0 ? 0 : current_ + 1;
    return std::to_string(shown) + " of " + std::to_string(matches_.size());
}

std::int32_t CharacterIndexAt(const CTextView& view, TextPosition position) {
    const LineRecord* line = view.LineAt(position.line);
    if (!line) {
        return -1;
    }
    // A column inside the indent counts as the line's first character, one past the end as the
    // line's end.
    const int column = std::clamp<int>(position.column, line->indent, line->Length());
    std::int32_t index = line->characterIndex;
    for (int c = line->indent; c < column; ++c) {
        index += IsInsertedMarker(*line, c) ? 0 : 1;
    }
    return index;
}

TextPosition PositionOfCharacter(const CTextView& view, std::int32_t index) {
    if (view.LineCount() == 0 || index < 0) {
        return {};
    }
    const int low = LastLineAtOrBefore(
        view, [](const LineRecord& line) { return line.characterIndex; }, index);
    const LineRecord& line = *view.LineAt(low);
    std::int32_t at = line.characterIndex;
    int column = line.indent;
    // Inserted markers are passed even when at has reached index, so the position lands on the
    // character itself. With line start 20 and cells a, marker, b, index 21 gives the column of b.
    while (column < line.Length() && (IsInsertedMarker(line, column) || at < index)) {
        at += IsInsertedMarker(line, column) ? 0 : 1;
        ++column;
    }
    return {low, column};
}

} // namespace qvr
