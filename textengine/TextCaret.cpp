// The caret, the selection, and what keys and the mouse do with them.

#include "textengine/TextView.h"

#include <algorithm>

namespace qvr {

// A line of 5 characters gives 4; an empty line, or a number without a record, gives 0.
int CTextView::LastColumn(int line) const {
    const LineRecord* record = LineAt(line);
    return record ? std::max(0, record->Length() - 1) : 0;
}

int CTextView::CaretX(Surface& surface) const {
    auto& self = const_cast<CTextView&>(*this);
    const LineRecord* line = LineAt(caretLine_);
    int x = margins_.left;
    // Widths are summed from column 0. The check against Length() stops the walk when the stored
    // column lies beyond the line's end.
    for (int c = 0; line && c < caretColumn_ && c < line->Length(); ++c) {
        x += self.ColumnWidth(surface, *line, c);
    }
    return x;
}

// Stores the position without a range check, so callers must pass a valid one. The system caret is
// made anew on each call because its height follows the line: a 20 pixel line gets an 18 pixel
// caret. When the line is off screen or the window lacks the focus, the caret stays hidden, but
// the position is still stored and CaretLineChanged still runs.
void CTextView::PlaceCaret(int line, int column) {
    caretLine_ = line;
    caretColumn_ = column;
    window_.HideCaret();
    window_.DestroyCaret();
    window_.CreateCaret(1, LineHeight(line) - 2);
    const bool visible = line >= topLine_ && line < topLine_ + visibleLines_;
    Surface* surface = window_.MeasuringSurface();
    if (visible && window_.HasFocus() && surface) {
        window_.SetCaretPosition({CaretX(*surface), LineTop(line) + 3});
        window_.ShowCaret();
    }
    window_.CaretLineChanged(line);
}

// Rebuilds the caret that FocusLost destroyed from the stored line and column, so a position set
// while the window had no focus takes effect here.
void CTextView::FocusGained() {
    window_.CreateCaret(1, LineHeight(caretLine_) - 2);
    window_.ShowCaret();
    Surface* surface = window_.MeasuringSurface();
    const bool visible = caretLine_ >= topLine_ && caretLine_ < topLine_ + visibleLines_;
    if (surface && visible) {
        window_.SetCaretPosition({CaretX(*surface), LineTop(caretLine_) + 3});
    } else {
        window_.HideCaret();
    }
}

void CTextView::FocusLost() {
    window_.HideCaret();
    window_.DestroyCaret();
}

// Adds up line heights from the top line until a bottom edge lies below the point, then column
// widths until the pen reaches it. A point above the text counts as on the top line; one below the
// last line fails. The hit is written only on success.
bool CTextView::HitTest(Point p, TextPosition& hit) const {
    if (lines_.empty()) {
        return false;
    }
    int n = topLine_;
    int bottom = margins_.top + LineHeight(n);
    while (bottom <= p.y && n < LineCount()) {
        ++n;
        bottom += LineHeight(n);
    }
    const LineRecord* line = LineAt(n);
    if (!line) {
        return false;
    }
    Surface* surface = window_.MeasuringSurface();
    if (!surface) {
        return false;
    }
    auto& self = const_cast<CTextView&>(*this);
    int x = margins_.left;
    int walked = 0;
    while (walked < line->Length() && x < p.x) {
        x += self.ColumnWidth(*surface, *line, walked);
        ++walked;
    }
    hit.line = n;
    // With a margin of 10 and columns 8 wide, x = 20 stops after two steps at 26, giving column 1.
    // A point left of the margin gives 0, and one beyond the text gives Length(), one past the
    // last character, which callers must allow for.
    hit.column = (walked == line->Length() && x < p.x) ? line->Length() : std::max(walked - 1, 0);
    return true;
}

// Judged by the marks on the lines, not by anchor_ and end_: DoubleClick sets only marks, and
// MouseUp unsets both ends while the marks stay.
bool CTextView::HasSelection() const {
    return std::any_of(lines_.begin(), lines_.end(), [](const LineRecord& line) {
        return line.selectionStart != -1 || line.selectionEnd != -1;
    });
}

// Leaves anchor_ and end_ alone, so that SelectBetween can set new ends first and then mark the
// lines afresh.
void CTextView::ClearSelectionMarks() {
    for (LineRecord& line : lines_) {
        if (line.selectionStart == -1 && line.selectionEnd == -1) {
            continue;
        }
        for (std::size_t c = 0; c < line.text.size(); ++c) {
            // The word of an object or a tab holds its own data, so the selected flag must not be
            // touched there.
            if (!IsObjectByte(line.text[c]) && line.text[c] != kTabCell &&
                IsSelected(line.words[c])) {
                line.words[c] = SetSelected(line.words[c], false);
            }
        }
        line.selectionStart = line.selectionEnd = -1;
    }
}

void CTextView::ClearSelection() {
    ClearSelectionMarks();
    anchor_ = end_ = TextPosition{};
}

void CTextView::MarkSelection(TextPosition from, TextPosition to) {
    for (int n = std::max(from.line, 0); n <= to.line && n < LineCount(); ++n) {
        LineRecord& line = lines_[static_cast<std::size_t>(n)];
        int start = n == from.line ? std::max<int>(from.column, line.indent) : line.indent;
        int end = n == to.line ? to.column : line.Length() - 1;
        end = std::min(end, line.Length() - 1);
        // Nothing of this line is covered, as when the selection starts at column 12 of a 12
        // character line: start is 12 and end 11. The pair -1, -1 records that.
        if (end < start) {
            start = end = -1;
        }
        for (int c = std::max(start, 0); c <= end; ++c) {
            const std::uint8_t byte = line.text[static_cast<std::size_t>(c)];
            // Tab cells keep their cell count in the word, so they are never flagged.
            if (byte < kTabCell) {
                auto& word = line.words[static_cast<std::size_t>(c)];
                word = SetSelected(word, true);
            }
        }
        line.selectionStart = static_cast<std::int16_t>(start);
        line.selectionEnd = static_cast<std::int16_t>(end);
    }
}

void CTextView::SelectRange(TextPosition from, TextPosition to) {
    if (lines_.empty() || !from.IsSet() || !to.IsSet()) {
        return;
    }
    // MarkSelection walks from the first line to the last and would mark nothing if the ends were
    // reversed.
    if (to < from) {
        std::swap(from, to);
    }
    SelectBetween(from, to);
}

Rect CTextView::CharacterRect(TextPosition position) {
    const LineRecord* line = LineAt(position.line);
    Rect box = LineRect(position.line);
    Surface* surface = window_.MeasuringSurface();
    if (line == nullptr || box.right <= box.left || surface == nullptr) {
        return {};
    }
    int x = margins_.left;
    // Length() is allowed as a column: it yields a box one pixel wide just after the last
    // character.
    const int column = std::clamp(position.column, 0, line->Length());
    for (int c = 0; c < column; ++c) {
        x += ColumnWidth(*surface, *line, c);
    }
    box.left = x;
    box.right = x + (column < line->Length() ? ColumnWidth(*surface, *line, column) : 1);
    return box;
}

void CTextView::ExtendSelection(TextPosition position) {
    if (anchor_ <= position) {
        SelectBetween(anchor_, position);
    } else {
        SelectBetween(position, end_);
    }
}

void CTextView::SelectBetween(TextPosition from, TextPosition to) {
    const TextPosition oldAnchor = anchor_;
    const TextPosition oldEnd = end_;
    anchor_ = from;
    end_ = to;
    // A mouse move within the same character ends here without repainting. As MouseDown puts both
    // ends on the pressed character, a click with a slight tremor marks nothing.
    if (anchor_ == oldAnchor && end_ == oldEnd) {
        return;
    }
    ClearSelectionMarks();
    MarkSelection(anchor_, end_);
    RepaintLines(std::min(oldAnchor.line, anchor_.line), std::max(oldEnd.line, end_.line));
}

// The mouse selection runs from the character under the press to the one under the pointer,
// whichever comes first. Anchoring at the first move instead would lose what a quick drag
// passed over before the first move arrived (moves are merged), and text the pointer has left
// behind would stay selected.
void CTextView::MouseDown(Point p) {
    if (lines_.empty()) {
        return;
    }
    if (!window_.IsActive() || !window_.HasFocus()) {
        window_.ActivateAndFocus();
    }
    if (HasSelection()) {
        ClearSelectionMarks();
        RepaintVisible();
    }
    // Unset first, so that a press which hits no line leaves no anchor; MouseMove then anchors at
    // the first character it hits.
    anchor_ = end_ = mouseAnchor_ = TextPosition{};
    TextPosition hit;
    if (HitTest(p, hit)) {
        anchor_ = end_ = mouseAnchor_ = hit;
    }
    window_.HideCaret();
    // Paired with ReleaseMouse in MouseUp; until then moves outside the window still arrive.
    window_.CaptureMouse();
    selecting_ = mouseDown_ = true;
}

void CTextView::MouseMove(Point p) {
    TextPosition hit;
    if (!selecting_ || !mouseDown_ || !HitTest(p, hit)) {
        return;
    }
    if (!mouseAnchor_.IsSet()) {
        anchor_ = end_ = mouseAnchor_ = hit;
    }
    // SelectBetween overwrites anchor_, so the pressed character is kept apart in mouseAnchor_. A
    // drag from column 5 back to column 2 selects 2 to 5, and dragging on to 8 selects 5 to 8.
    SelectBetween(std::min(mouseAnchor_, hit), std::max(mouseAnchor_, hit));
}

void CTextView::MouseUp(Point p) {
    if (lines_.empty()) {
        return;
    }
    // A Shift move during the drag turns selecting off; the capture still ends here.
    if (selecting_ || mouseDown_) {
        selecting_ = mouseDown_ = false;
        window_.ReleaseMouse();
        // Only the ends are forgotten. The marks on the lines stay, so the selection can still be
        // seen and copied.
        anchor_ = end_ = mouseAnchor_ = TextPosition{};
    }
    TextPosition hit;
    if (HitTest(p, hit)) {
        PlaceCaret(hit.line, hit.column);
    }
}

// Activates an object under the pointer, or else marks the word there. In "the cat sat" a hit on
// column 5 walks left to the space at 3, steps to 4 and marks up to 6. A hit on the space itself
// marks the word after it.
void CTextView::DoubleClick(Point p) {
    if (lines_.empty()) {
        return;
    }
    if (!window_.IsActive() || !window_.HasFocus()) {
        window_.ActivateAndFocus();
    }
    TextPosition hit;
    if (!HitTest(p, hit)) {
        return;
    }
    LineRecord& line = lines_[static_cast<std::size_t>(hit.line)];
    const std::uint8_t byte = line.ByteAt(hit.column);
    if (IsObjectByte(byte)) {
        ActivateObject(byte, line.WordAt(hit.column));
        return;
    }
    int start = hit.column;
    while (start > line.indent && !IsBreakChar(line.ByteAt(start))) {
        --start;
    }
    if (IsBreakChar(line.ByteAt(start))) {
        ++start;
    }
    ClearSelectionMarks();
    int end = start;
    while (end < line.Length()) {
        const std::uint8_t b = line.text[static_cast<std::size_t>(end)];
        if (b >= kTabCell || IsBreakChar(b)) {
            break;
        }
        auto& word = line.words[static_cast<std::size_t>(end)];
        word = SetSelected(word, true);
        ++end;
    }
    if (end > start) {
        line.selectionStart = static_cast<std::int16_t>(start);
        // The stored end is inclusive, while end stands one past the last marked character.
        line.selectionEnd = static_cast<std::int16_t>(end - 1);
    }
    RepaintLine(hit.line);
}

// Returns whether the key was used up. Delete and Other are passed back; without lines, every key
// but Other is swallowed with no effect.
bool CTextView::KeyDown(Key key, bool shift, bool ctrl) {
    if (key == Key::Other) {
        return false;
    }
    if (lines_.empty() || key == Key::Shift) {
        return true;
    }
    const int topBefore = topLine_;
    if (key == Key::Tab) {
        shift ? PreviousMark() : NextMark();
    } else if (key == Key::Enter) {
        Activate();
    } else if (key == Key::Delete) {
        return false;
    } else if (shift) {
        KeyMoveWithShift(key, ctrl);
    } else {
        // Tells the next Shift move that a new selection begins, so that KeyMoveWithShift drops
        // the old one.
        selecting_ = true;
        RunKey(key, ctrl);
    }
    if (topLine_ != topBefore) {
        window_.UpdateScrollBar();
    }
    return true;
}

void CTextView::KeyMoveWithShift(Key key, bool ctrl) {
    if (selecting_) {
        selecting_ = false;
        if (HasSelection()) {
            ClearSelection();
            RepaintVisible();
        }
    }
    // Read before the key runs: a new selection must start where the caret stood. Shift+Right from
    // column 3 anchors at 3, moves to 4 and marks both columns.
    const TextPosition before = Caret();
    if (!anchor_.IsSet() || !end_.IsSet()) {
        anchor_ = end_ = before;
    }
    RunKey(key, ctrl);
    ExtendSelection(Caret());
}

// Only Left, Right, Home and End look at ctrl.
void CTextView::RunKey(Key key, bool ctrl) {
    switch (key) {
    case Key::Left:
        ctrl ? WordLeft() : CharLeft();
        break;
    case Key::Right:
        ctrl ? WordRight() : CharRight();
        break;
    case Key::Up:
        CaretUp();
        break;
    case Key::Down:
        CaretDown();
        break;
    case Key::Home:
        ctrl ? TextStart() : LineStart();
        break;
    case Key::End:
        ctrl ? TextEnd() : LineEnd();
        break;
    case Key::PageUp:
        CaretPageUp();
        break;
    case Key::PageDown:
        CaretPageDown();
        break;
    default:
        break;
    }
}

// Stops at column 0 and does not go on to the line above; CharRight likewise stops at the last
// character.
void CTextView::CharLeft() {
    if (caretColumn_ > 0) {
        PlaceCaret(caretLine_, caretColumn_ - 1);
    }
}

void CTextView::CharRight() {
    if (caretColumn_ < LastColumn(caretLine_)) {
        PlaceCaret(caretLine_, caretColumn_ + 1);
    }
}

void CTextView::CaretUp() {
    if (caretLine_ <= 0) {
        return;
    }
    // The line changes before any scrolling, so that LineUp or AfterScroll works from the new one.
    // The column is left as it is.
    --caretLine_;
    if (caretLine_ < topLine_) {
        LineUp();
    } else {
        AfterScroll();
    }
}

void CTextView::CaretDown() {
    if (caretLine_ >= LineCount() - 1) {
        return;
    }
    ++caretLine_;
    if (caretLine_ >= topLine_ + visibleLines_) {
        LineDown();
        if (caretLine_ >= topLine_ + visibleLines_) {
            AfterScroll(); // LineDown could not move: the caret still goes down
        }
    } else {
        AfterScroll();
    }
}

void CTextView::LineStart() {
    if (caretColumn_ != 0) {
        PlaceCaret(caretLine_, 0);
    }
}

void CTextView::LineEnd() {
    if (caretColumn_ != LastColumn(caretLine_)) {
        PlaceCaret(caretLine_, LastColumn(caretLine_));
    }
}

void CTextView::TextStart() {
    // Scrolling comes first because PlaceCaret tests visibility and computes the caret's height on
    // screen from the current top line.
    ScrollTo(0);
    PlaceCaret(0, 0);
}

void CTextView::TextEnd() {
    ScrollTo(LineCount() - visibleLines_);
    PlaceCaret(LineCount() - 1, LastColumn(LineCount() - 1));
}

void CTextView::CaretPageUp() {
    if (caretLine_ == 0) {
        return;
    }
    caretLine_ = std::max(0, caretLine_ - visibleLines_);
    PageUp();
}

void CTextView::CaretPageDown() {
    if (caretLine_ >= LineCount() - 1) {
        return;
    }
    caretLine_ = std::min(LineCount() - 1, caretLine_ + visibleLines_);
    PageDown();
}

// Scrolling can leave the caret outside the window; its line is brought back into view before a
// word move.
void CTextView::EnsureCaretVisibleForWordMove() {
    if (caretLine_ < topLine_ || caretLine_ >= topLine_ + visibleLines_) {
        ScrollTo(caretLine_);
        window_.UpdateScrollBar();
    }
}

void CTextView::WordLeft() {
    EnsureCaretVisibleForWordMove();
    // A relayout to fewer lines keeps the caret's line number; until the caret is placed again
    // its line may not exist.
    const LineRecord* record = LineAt(caretLine_);
    if (caretColumn_ == 0 || !record) {
        return;
    }
    const LineRecord& line = *record;
    // Starts one column to the left, so a caret already on a break moves on. The caret lands on
    // the break before the word: in "the cat", column 6 goes to 3, and from there to 0.
    int column = caretColumn_ - 1;
    while (column > 0 && !IsBreakChar(line.ByteAt(column))) {
        --column;
    }
    PlaceCaret(caretLine_, column);
}

void CTextView::WordRight() {
    EnsureCaretVisibleForWordMove();
    const LineRecord* record = LineAt(caretLine_);
    if (!record || caretColumn_ + 1 >= record->Length()) {
        return;
    }
    const LineRecord& line = *record;
    int column = caretColumn_ + 1;
    // Stops on the next break or on the last character: in "the cat sat", column 0 goes to 3, then
    // 7, then 10.
    while (!IsBreakChar(line.ByteAt(column)) && column < line.Length() - 1) {
        ++column;
    }
    PlaceCaret(caretLine_, column);
}

void CTextView::NextMark() {}

void CTextView::PreviousMark() {}

void CTextView::Activate() {
    const LineRecord* line = LineAt(caretLine_);
    if (!line) {
        return;
    }
    const std::uint8_t byte = line->ByteAt(caretColumn_);
    if (IsObjectByte(byte) && caretColumn_ < line->Length() - 1) {
        ActivateObject(byte, line->WordAt(caretColumn_));
    }
}

std::string CTextView::SelectedText() const {
    std::string out;
    for (const LineRecord& line : lines_) {
        if (line.selectionStart == -1 && line.selectionEnd == -1) {
            continue;
        }
        // The indent is padding added by the layout, not text, so it is not copied.
        for (int c = line.indent; c < line.Length(); ++c) {
            const std::uint8_t byte = line.text[static_cast<std::size_t>(c)];
            const std::uint16_t word = line.words[static_cast<std::size_t>(c)];
            if (byte == kTabCell) {
                // Tabs carry no selected flag, so the line's column range decides for them;
                // characters go by the flag in their word.
                if (c >= line.selectionStart && c <= line.selectionEnd) {
                    out.push_back('\t');
                }
            } else if ((byte < 0x80 || byte == 0x80 || byte == 0x82 || byte == 0xFF) &&
                       IsSelected(word)) {
                out.push_back(static_cast<char>(byte));
            }
        }
    }
    return out;
}

void CTextView::CopySelection() {
    if (!HasSelection()) {
        return;
    }
    std::string text;
    try {
        text = SelectedText();
    } catch (const std::bad_alloc&) {
        // Out of memory, the clipboard and the selection both stay as they were.
        return;
    }
    environment_.SetClipboardText(text);
    // Must follow SelectedText, which reads the marks this removes.
    ClearSelection();
    window_.Invalidate(nullptr);
}

} // namespace qvr
