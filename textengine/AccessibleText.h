#pragma once
// CAccessibleText: the text a screen reader is given for a view, and the mapping between its
// offsets and the view's (line, column) positions.
//
// The reader's text is the display text of the lines in order: indent cells are left out, a tab
// cell reads as a tab, an object reads as the words the view gives it ("[Note 3]"), since the
// accessibility bridge carries no embedded objects. Wrapped lines are joined as copying joins
// them (a wrapped line keeps its break character); a line that ends where the text starts a new
// line ends with '\n'. The text is plain ASCII, so an offset is a byte and a character at once.
//
// Memory: the text, one start offset per line, and a column table for the lines that hold
// objects only. It is rebuilt whenever the view's lines change (the view's TextGeneration).

#include "textengine/LineRecord.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

class CTextView;

// The units a reader steps by.
enum class TextUnit { Character, Word, Sentence, Paragraph, Line, Whole };

// A half-open range of offsets [start, end).
struct OffsetSpan {
    int start = 0;
    int end = 0;

    int Length() const { return end - start; }
    bool Contains(int offset) const { return offset >= start && offset < end; }
    friend bool operator==(const OffsetSpan&, const OffsetSpan&) = default;
};

std::ostream& operator<<(std::ostream& out, const OffsetSpan& span);

class CAccessibleText {
public:
    // Reads the view's lines; the view is only read during the call.
    void Build(const CTextView& view);
    // True when built from the view's current lines.
    bool IsCurrent(const CTextView& view) const;

    std::string_view Text() const { return text_; }
    int Length() const { return static_cast<int>(text_.size()); }
    int LineCount() const { return static_cast<int>(lines_.size()); }

    // The offset of a caret or selection position: a column in the indent is the line's first
    // offset, a column past the line's end its last. -1 for a position that is not set or not
    // in the text.
    int OffsetOf(TextPosition position) const;
    // The position of the character at offset (the end of the text is the last line's end);
    // an offset inside an object's words is the object's column. (-1, -1) when there are no
    // lines.
    TextPosition PositionOf(int offset) const;
    // The offsets the screen line n reads as, its '\n' included.
    OffsetSpan LineSpan(int line) const;
    // The line holding offset (the last line for the end of the text); -1 without lines.
    int LineOf(int offset) const;

    // The unit that holds offset; the end of the text belongs to the last unit. Words are runs
    // of letters, digits and apostrophes; the runs of spaces between them and each other mark
    // are units of their own. A sentence runs to its closing '.', '!' or '?' and the spaces
    // after it, or to the end of its paragraph; a paragraph to its '\n'.
    OffsetSpan UnitAt(int offset, TextUnit unit) const;
    // The unit before the one that holds offset, and the one after it; empty at either end.
    OffsetSpan UnitBefore(int offset, TextUnit unit) const;
    OffsetSpan UnitAfter(int offset, TextUnit unit) const;

    // The run of offsets around offset that read columns of one line with one attribute word
    // (an object's words are a run of their own; a '\n' is a run with the line's last word).
    // view must be the view this was built from, unchanged since.
    OffsetSpan AttributeRun(const CTextView& view, int offset) const;

private:
    struct LineMap {
        int start = 0;        // offset of the line's first character after its indent
        int columnTable = -1; // index into columnOffsets_ for a line with objects, else -1
        int indent = 0;
        int length = 0;       // display bytes, indent included
        bool newline = false; // the line ends with '\n'
    };

    int LineEndWithoutNewline(int line) const;
    int ColumnOffset(int line, int column) const;
    OffsetSpan WordAt(int offset) const;
    OffsetSpan SentenceAt(int offset) const;
    OffsetSpan ParagraphAt(int offset) const;

    const CTextView* view_ = nullptr; // the view last built from; only compared, never read
    std::uint32_t generation_ = 0;
    std::string text_;
    std::vector<LineMap> lines_;
    // For each line with objects: the offset of every column from the indent to the line's end
    // (one past its last column), so that column c reads from columnOffsets_[table + c - indent].
    std::vector<int> columnOffsets_;
};

} // namespace qvr
