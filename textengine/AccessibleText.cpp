/*
 * Turns a view's display lines into one flat ASCII string and answers questions about it by
 * offset. Build walks the lines once, appending to the text and recording per line where it starts
 * and, if it holds objects, where each column starts. Every later query reads those records:
 * PositionOf and OffsetOf convert between offsets and columns, and UnitAt picks a scanner for the
 * requested unit. AttributeRun alone goes back to the view, so it first checks that the view still
 * matches the build. Build has to run again after the view's text generation changes.
 */
#include "textengine/AccessibleText.h"

#include "platform/AnsiText.h"
#include "textengine/TextView.h"

#include <algorithm>
#include <ostream>

namespace qvr {
namespace {

enum class CharClass { Word, Space, Mark };

CharClass ClassOf(char c) {
    if (IsAsciiLetter(c) || IsAsciiDigit(c) || c == '\'') {
        return CharClass::Word;
    }
    return c == ' ' || c == '\t' || c == '\n' ? CharClass::Space : CharClass::Mark;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool ClosesSentence(char c) {
    return c == '.' || c == '!' || c == '?';
}

bool HasObject(const LineRecord& line, int from) {
    for (int c = from; c < line.Length(); ++c) {
        if (IsObjectByte(line.ByteAt(c))) {
            return true;
        }
    }
    return false;
}

// One display byte that is not an object, as the reader hears it.
char ReadingOf(std::uint8_t byte) {
    if (byte == kTabCell) {
        return '\t';
    }
    // Bytes from 0x80 up become one space, not nothing, so a line without objects keeps one
    // character per column and its offsets need no table.
    return byte < 0x80 ? static_cast<char>(byte) : ' ';
}

} // namespace

std::ostream& operator<<(std::ostream& out, const OffsetSpan& span) {
    return out << "[" << span.start << ", " << span.end << ")";
}

void CAccessibleText::Build(const CTextView& view) {
    view_ = &view;
    generation_ = view.TextGeneration();
    text_.clear();
    lines_.clear();
    columnOffsets_.clear();
    const int count = view.LineCount();
    lines_.reserve(static_cast<std::size_t>(count));
    text_.reserve(static_cast<std::size_t>(view.RawLength())); // markup reads shorter than it is
    for (int n = 0; n < count; ++n) {
        const LineRecord& line = *view.LineAt(n);
        LineMap map;
        map.start = Length();
        map.length = line.Length();
        // Keeps indent within 0..length, which the loops below and the column arithmetic elsewhere
        // rely on.
        map.indent = std::clamp<int>(line.indent, 0, map.length);
        if (HasObject(line, map.indent)) {
            map.columnTable = static_cast<int>(columnOffsets_.size());
            for (int c = map.indent; c < map.length; ++c) {
                // Recorded before the column's text is appended, so it is the column's start. With
                // start 10, indent 2, length 6 and an object at column 4 reading "[Note 3]",
                // columns 2 to 5 get 10, 11, 12 and 20.
                columnOffsets_.push_back(Length());
                const std::uint8_t byte = line.ByteAt(c);
                if (IsObjectByte(byte)) {
                    text_ += view.ObjectReading(byte, line.WordAt(c));
                } else {
                    text_.push_back(ReadingOf(byte));
                }
            }
            columnOffsets_.push_back(Length());
        } else {
            for (auto byte = line.text.begin() + map.indent; byte != line.text.end(); ++byte) {
                text_.push_back(ReadingOf(*byte));
            }
        }
        // Whether this line ends in '\n' is decided by the line after it; with no next line, none
        // is added.
        const LineRecord* next = view.LineAt(n + 1);
        map.newline = next != nullptr && next->startsParagraph;
        if (map.newline) {
            text_.push_back('\n');
        }
        lines_.push_back(map);
    }
}

bool CAccessibleText::IsCurrent(const CTextView& view) const {
    return view_ == &view && generation_ == view.TextGeneration();
}

// A line's end is not stored: it is the next line's start, or the text's length for the last line,
// less one for a '\n'. The line must be in range.
int CAccessibleText::LineEndWithoutNewline(int line) const {
    const auto& map = lines_[static_cast<std::size_t>(line)];
    const int end =
        line + 1 < LineCount() ? lines_[static_cast<std::size_t>(line) + 1].start : Length();
    return map.newline ? end - 1 : end;
}

int CAccessibleText::ColumnOffset(int line, int column) const {
    const LineMap& map = lines_[static_cast<std::size_t>(line)];
    if (column <= map.indent) {
        return map.start;
    }
    if (column >= map.length) {
        return LineEndWithoutNewline(line);
    }
    if (map.columnTable >= 0) {
        return columnOffsets_[static_cast<std::size_t>(map.columnTable + column - map.indent)];
    }
    // Without objects each column is one character: start 10 and indent 4 put column 6 at 12.
    return map.start + column - map.indent;
}

int CAccessibleText::OffsetOf(TextPosition position) const {
    if (!position.IsSet() || position.line >= LineCount()) {
        return -1;
    }
    return ColumnOffset(position.line, position.column);
}

int CAccessibleText::LineOf(int offset) const {
    if (lines_.empty()) {
        return -1;
    }
    offset = std::clamp(offset, 0, Length());
    const auto after = std::upper_bound(lines_.begin(), lines_.end(), offset,
                                        [](int o, const LineMap& map) { return o < map.start; });
    return std::max(0, static_cast<int>(after - lines_.begin()) - 1);
}

TextPosition CAccessibleText::PositionOf(int offset) const {
    const int line = LineOf(offset);
    if (line < 0) {
        return {};
    }
    offset = std::clamp(offset, 0, Length());
    const LineMap& map = lines_[static_cast<std::size_t>(line)];
    // The offset of the '\n' itself also lands here and maps to the column just past the line's
    // last.
    if (offset >= LineEndWithoutNewline(line)) {
        return {line, map.length};
    }
    if (map.columnTable < 0) {
        return {line, map.indent + offset - map.start};
    }
    const auto first = columnOffsets_.begin() + map.columnTable;
    const auto last = first + (map.length - map.indent);
    // The last column that starts at or before offset: columns that read as nothing share the
    // start of the column after them.
    const auto after = std::upper_bound(first, last, offset);
    return {line, map.indent + static_cast<int>(after - first) - 1};
}

OffsetSpan CAccessibleText::LineSpan(int line) const {
    if (line < 0 || line >= LineCount()) {
        return {};
    }
    const int start = lines_[static_cast<std::size_t>(line)].start;
    const int end =
        line + 1 < LineCount() ? lines_[static_cast<std::size_t>(line) + 1].start : Length();
    return {start, end};
}

// Needs an offset that indexes a character, which UnitAt ensures. Since '\n' counts as space, a
// run of spaces can cross a paragraph end.
OffsetSpan CAccessibleText::WordAt(int offset) const {
    const CharClass kind = ClassOf(text_[static_cast<std::size_t>(offset)]);
    if (kind == CharClass::Mark) {
        return {offset, offset + 1};
    }
    int start = offset;
    while (start > 0 && ClassOf(text_[static_cast<std::size_t>(start) - 1]) == kind) {
        --start;
    }
    int end = offset + 1;
    while (end < Length() && ClassOf(text_[static_cast<std::size_t>(end)]) == kind) {
        ++end;
    }
    return {start, end};
}

OffsetSpan CAccessibleText::SentenceAt(int offset) const {
    // A sentence starts after a line end, or at the first character after a closing mark (and
    // any closing brackets or quotes) and the blanks that follow it.
    auto startsHere = [this](int p) {
        const char before = text_[static_cast<std::size_t>(p) - 1];
        const char at = text_[static_cast<std::size_t>(p)];
        if (before == '\n') {
            return true;
        }
        // Only the first non-blank after a blank can qualify, so the mark in "3.5" does not split
        // it.
        if (IsBlank(at) || at == '\n' || !IsBlank(before)) {
            return false;
        }
        // In "Go.) Up" with p at 'U' (5), q passes the blank at 4 and the bracket at 3 and stops
        // on '.' at 2. Blanks opening a paragraph lead back to '\n' instead, so they stay with the
        // sentence after them.
        int q = p - 1;
        while (q > 0 && IsBlank(text_[static_cast<std::size_t>(q)])) {
            --q;
        }
        while (q > 0 && (text_[static_cast<std::size_t>(q)] == ')' ||
                         text_[static_cast<std::size_t>(q)] == '"')) {
            --q;
        }
        return ClosesSentence(text_[static_cast<std::size_t>(q)]);
    };
    int start = offset;
    while (start > 0 && !startsHere(start)) {
        --start;
    }
    int end = offset + 1;
    while (end < Length() && !startsHere(end)) {
        ++end;
    }
    return {start, end};
}

OffsetSpan CAccessibleText::ParagraphAt(int offset) const {
    // The search starts one before offset, so a '\n' belongs to the paragraph it ends: in
    // "ab\ncd", offset 2 gives [0, 3) and offset 3 gives [3, 5). Offset 0 is kept out because
    // subtracting one would wrap and search the whole text.
    const std::size_t before =
        offset > 0 ? text_.rfind('\n', static_cast<std::size_t>(offset) - 1) : std::string::npos;
    const std::size_t next = text_.find('\n', static_cast<std::size_t>(offset));
    const int start = before == std::string::npos ? 0 : static_cast<int>(before) + 1;
    const int end = next == std::string::npos ? Length() : static_cast<int>(next) + 1;
    return {start, end};
}

OffsetSpan CAccessibleText::UnitAt(int offset, TextUnit unit) const {
    if (text_.empty()) {
        return {};
    }
    // The empty text has returned already; otherwise the upper bound would fall below the lower
    // one.
    offset = std::clamp(offset, 0, Length() - 1);
    switch (unit) {
    case TextUnit::Character:
        return {offset, offset + 1};
    case TextUnit::Word:
        return WordAt(offset);
    case TextUnit::Sentence:
        return SentenceAt(offset);
    case TextUnit::Paragraph:
        return ParagraphAt(offset);
    case TextUnit::Line:
        return LineSpan(LineOf(offset));
    case TextUnit::Whole:
        break;
    }
    return {0, Length()};
}

OffsetSpan CAccessibleText::UnitBefore(int offset, TextUnit unit) const {
    const OffsetSpan at = UnitAt(offset, unit);
    // Units adjoin, so the character just before this one's start is in the previous unit.
    return at.start > 0 ? UnitAt(at.start - 1, unit) : OffsetSpan{};
}

OffsetSpan CAccessibleText::UnitAfter(int offset, TextUnit unit) const {
    const OffsetSpan at = UnitAt(offset, unit);
    return at.end < Length() ? UnitAt(at.end, unit) : OffsetSpan{Length(), Length()};
}

OffsetSpan CAccessibleText::AttributeRun(const CTextView& view, int offset) const {
    const TextPosition at = PositionOf(offset);
    const LineRecord* line = view.LineAt(at.line);
    if (line == nullptr || !IsCurrent(view)) {
        return {};
    }
    const int end = LineEndWithoutNewline(at.line);
    // Past the last column there is only the '\n', a run of one, or nothing, an empty span.
    if (at.column >= line->Length()) {
        return end < LineSpan(at.line).end ? OffsetSpan{end, end + 1} : OffsetSpan{end, end};
    }
    // An object or a tab cell is a run of its own; text runs while the word stays.
    auto plain = [line](int c) { return line->ByteAt(c) < kTabCell; };
    int first = at.column;
    int last = at.column;
    if (plain(at.column)) {
        const std::uint16_t word = line->WordAt(at.column);
        const int indent = lines_[static_cast<std::size_t>(at.line)].indent;
        // Stops at the indent, whose cells have no offsets in the text.
        while (first > indent && plain(first - 1) && line->WordAt(first - 1) == word) {
            --first;
        }
        while (last + 1 < line->Length() && plain(last + 1) && line->WordAt(last + 1) == word) {
            ++last;
        }
    }
    // The start of the column after the last one is the exclusive end, so an object's run covers
    // all its words: for starts 12 and 20, [12, 20). At the line's last column it becomes the line
    // end before any '\n'.
    return {ColumnOffset(at.line, first), ColumnOffset(at.line, last + 1)};
}

} // namespace qvr
