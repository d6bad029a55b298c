// Painting a view's lines as runs of equal attribute words, and scrolling by whole lines.

#include "textengine/TextView.h"

#include <algorithm>

namespace qvr {

// A clientHeight of -1 keeps the room measured last and only counts the lines again. Lines that
// end before the room does all count, and no room or no lines gives 0.
void CTextView::RecountVisible(int clientHeight) {
    if (clientHeight != -1) {
        availableHeight_ = clientHeight - margins_.top - margins_.bottom;
    }
    int count = 0;
    if (availableHeight_ > 0) {
        // Counted from line 0 whatever the top line, so the count does not change as the view
        // scrolls.
        int sum = 0;
        while (sum < availableHeight_ && count < LineCount()) {
            sum += LineHeight(count);
            ++count;
        }
        // The loop stops on the line that reaches the bottom edge, so that line is taken off
        // again: in a room of 90, lines of 20 add up to 100 after five, and 4 are counted. A
        // single line taller than the room still counts as 1, so scrolling keeps a step.
        if (sum >= availableHeight_ && count > 1) {
            --count;
        }
    }
    visibleLines_ = count;
    // A top line too near the end moves back until the last lines fill the window: with 10 lines
    // and 4 visible, a top line of 8 becomes 6.
    if (topLine_ + visibleLines_ > LineCount()) {
        topLine_ = std::max(0, LineCount() - visibleLines_);
    }
}

// Heights differ from line to line, so the top is summed from the top line on. An n above topLine_
// would give the top margin, which is why callers rule it out first.
int CTextView::LineTop(int n) const {
    int y = margins_.top;
    for (int i = topLine_; i < n; ++i) {
        y += LineHeight(i);
    }
    return y;
}

Rect CTextView::LineRect(int n) const {
    // The line at topLine_ + visibleLines_ is let through because it may show in part below the
    // last whole one.
    if (n < topLine_ || n > topLine_ + visibleLines_ || !LineAt(n)) {
        return {};
    }
    const int top = LineTop(n);
    return Rect{0, top, window_.ClientSize().width, top + LineHeight(n)};
}

// font goes back to the caller because the next run must be measured in the font selected here. A
// selected word keeps its own font and only swaps both colours for those of index 1.
void CTextView::SetPaintState(Surface& surface, std::uint16_t word, const Font*& font) {
    font = GetFont(DecodeFont(word), surface);
    surface.SelectFont(font);
    if (IsSelected(word)) {
        surface.SetBackgroundColour(BackgroundColour(1));
        surface.SetTextColour(TextColour(1));
    } else {
        surface.SetBackgroundColour(BackgroundColour(DecodeBackground(word)));
        surface.SetTextColour(TextColour(DecodeTextColour(word)));
    }
}

void CTextView::PaintLine(Surface& surface, int n) {
    const LineRecord* line = LineAt(n);
    if (visibleLines_ == 0 || !line || n < topLine_) {
        return;
    }
    SyncWidthCache();
    int x = margins_.left;
    const int y = LineTop(n) + line->height; // baseline on the bottom edge of the box
    // Selecting null is how the current font is read; it is put straight back.
    const Font* previousFont = surface.SelectFont(nullptr);
    surface.SelectFont(previousFont);
    // The setters return the old colour, so 0 is set only to learn it. SetPaintState gives the
    // real colours before anything is drawn.
    const Colour previousText = surface.SetTextColour(0);
    const Colour previousBack = surface.SetBackgroundColour(0);
    const Font* font = nullptr;
    std::uint16_t word = line->WordAt(0);
    SetPaintState(surface, word, font);
    const int length = line->Length();
    int column = 0;
    while (column < length) {
        const std::uint8_t byte = line->text[static_cast<std::size_t>(column)];
        // A tab or an object fills one column however wide it is drawn. A tab's word is its number
        // of cells, not attributes: 3 cells move x by 24.
        if (byte >= kTabCell) {
            if (byte == kTabCell) {
                x += line->words[static_cast<std::size_t>(column)] * 8;
            } else {
                DrawObject(byte, line->words[static_cast<std::size_t>(column)], surface, {x, y});
                x += ObjectWidth(byte);
            }
            ++column;
            word = line->WordAt(column);
            SetPaintState(surface, word, font);
            continue;
        }
        int width = 0;
        // TakeRun moves column past the run and sets its width, which is what brings the loop to
        // its end.
        const std::string_view run = TakeRun(widths_, surface, font, *line, column, width);
        surface.DrawRun({x, y}, run, BackgroundMode::Opaque);
        x += width;
        word = line->WordAt(column);
        SetPaintState(surface, word, font);
    }
    surface.SelectFont(previousFont);
    surface.SetTextColour(previousText);
    surface.SetBackgroundColour(previousBack);
}

void CTextView::PaintVisible(Surface& surface) {
    for (int n = topLine_; n <= topLine_ + visibleLines_ && n < LineCount(); ++n) {
        PaintLine(surface, n);
    }
}

void CTextView::Paint(Surface& surface, const Rect& area) {
    surface.FillRect(area, BackgroundColour(0));
    PaintVisible(surface);
}

void CTextView::RepaintLine(int n) {
    const Rect rect = LineRect(n);
    if (!rect.IsEmpty()) {
        window_.Invalidate(&rect);
    }
}

// Starting no higher than topLine_ and stopping at the partly shown line keeps a long range cheap.
void CTextView::RepaintLines(int first, int last) {
    for (int n = std::max(first, topLine_); n <= last && n <= topLine_ + visibleLines_; ++n) {
        RepaintLine(n);
    }
}

void CTextView::RepaintVisible() {
    RepaintLines(topLine_, topLine_ + visibleLines_);
}

// Moves the top line without repainting; a refused n changes nothing.
bool CTextView::SetTopLine(int n) {
    if (n < 0 || n > LineCount() - visibleLines_) {
        return false;
    }
    topLine_ = n;
    return true;
}

void CTextView::AfterScroll() {
    const LineRecord* line = LineAt(caretLine_);
    if (line) {
        // The column is held to the line's last character, or to 0 on an empty line.
        PlaceCaret(caretLine_, std::min(caretColumn_, std::max(0, line->Length() - 1)));
    }
}

void CTextView::LineUp() {
    if (topLine_ <= 0 || lines_.empty()) {
        return;
    }
    window_.HideCaret();
    // The height is that of the line coming in, so it is read before topLine_ moves. The caret is
    // hidden first so that its image is not shifted with the pixels.
    window_.ScrollPixels(LineHeight(topLine_ - 1));
    --topLine_;
    RepaintLine(topLine_);
    AfterScroll();
}

void CTextView::LineDown() {
    if (topLine_ >= LineCount() - visibleLines_) {
        return;
    }
    window_.HideCaret();
    window_.ScrollPixels(-LineHeight(topLine_));
    ++topLine_;
    RepaintLine(topLine_ + visibleLines_);
    RepaintLine(topLine_ + visibleLines_ - 1);
    AfterScroll();
}

void CTextView::ScrollTo(int n) {
    // The clamp lets PageUp and PageDown ask for lines beyond either end.
    topLine_ = std::clamp(n, 0, std::max(0, LineCount() - visibleLines_));
    window_.HideCaret();
    window_.Invalidate(nullptr);
    AfterScroll();
}

void CTextView::PageUp() {
    ScrollTo(std::max(0, topLine_ - visibleLines_));
}

void CTextView::PageDown() {
    ScrollTo(topLine_ + visibleLines_);
}

} // namespace qvr
