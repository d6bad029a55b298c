#include "textengine/TopicTextView.h"

#include "platform/AnsiText.h"

#include <algorithm>

namespace qvr {

namespace {

// Font variant to style code and back: the table swaps 3 with 4 and 11 with 12, so it is its own
// inverse.
constexpr std::array<std::uint16_t, 16> kStyleCode = {0, 1, 2,  4,  3,  5,  6,  7,
                                                      8, 9, 10, 12, 11, 13, 14, 15};

constexpr std::uint16_t kBackgroundNone = 0x0010;
constexpr std::uint16_t kTextColourNone = 0x0400;
constexpr std::uint16_t kSelectedBits = 0x0820;

std::uint16_t FlagBits(int value, int firstBit, std::uint16_t none) {
    switch (value) {
    case 1:
        return static_cast<std::uint16_t>(1u << firstBit);
    case 2:
        return static_cast<std::uint16_t>(1u << (firstBit + 1));
    case 4:
        return static_cast<std::uint16_t>(1u << (firstBit + 2));
    case 8:
        return static_cast<std::uint16_t>(1u << (firstBit + 3));
    case 16:
        return static_cast<std::uint16_t>(1u << (firstBit + 4));
    default:
        return none;
    }
}

std::int64_t DigitValue(std::string_view text, std::size_t from, int count) {
    std::int64_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = value * 10 + (text[from + static_cast<std::size_t>(i)] - '0');
    }
    return value;
}

} // namespace

int InlineIconResource(int number) {
    static constexpr std::array<int, 7> kIcons = {0, 180, 285, 264, 266, 265, 263};
    return number >= 1 && number <= 6 ? kIcons[static_cast<std::size_t>(number)] : 0;
}

CTopicTextView::CTopicTextView(TextViewHost& host, AnnotationStore& store)
    : CTextView(host), store_(store) {}

CTopicTextView::~CTopicTextView() {
    CTopicTextView::ReleaseContents();
}

std::uint16_t CTopicTextView::EncodeFont(int variant) const {
    return variant >= 0 && variant < 16 ? kStyleCode[static_cast<std::size_t>(variant)] : 0;
}
std::uint16_t CTopicTextView::EncodeBackground(int value) const {
    return FlagBits(value, 5, kBackgroundNone);
}
std::uint16_t CTopicTextView::EncodeTextColour(int value) const {
    return FlagBits(value, 11, kTextColourNone);
}
int CTopicTextView::DecodeFont(std::uint16_t word) const {
    return kStyleCode[word & 0x0F];
}
int CTopicTextView::DecodeBackground(std::uint16_t word) const {
    return (word >> 5) & 0x1F;
}
int CTopicTextView::DecodeTextColour(std::uint16_t word) const {
    return (word >> 11) & 0x1F;
}

bool CTopicTextView::IsSelected(std::uint16_t word) const {
    return (word & kSelectedBits) == kSelectedBits;
}
std::uint16_t CTopicTextView::SetSelected(std::uint16_t word, bool on) const {
    return static_cast<std::uint16_t>(on ? (word | kSelectedBits) : (word & ~kSelectedBits));
}

const Font* CTopicTextView::GetFont(int variant, Surface& surface) {
    return Host().DisplayFont(variant, surface);
}

Colour CTopicTextView::BackgroundColour(int flags) const {
    if (flags & 1) {
        return Host().SystemWindowTextColour();
    }
    if (flags & 4) {
        return Host().SettingColour(TextColourSetting::Search);
    }
    if (flags & 2) {
        return Host().SettingColour(TextColourSetting::Highlight);
    }
    return Host().SystemWindowColour();
}

Colour CTopicTextView::TextColour(int flags) const {
    if (flags & 1) {
        return Host().SystemWindowColour();
    }
    if (flags & 4) {
        return Host().SettingColour(TextColourSetting::SearchText);
    }
    if (flags & 2) {
        return Host().SettingColour(TextColourSetting::HighlightText);
    }
    return Host().SettingColour(TextColourSetting::Font);
}

bool CTopicTextView::IsNoteMarker(std::uint8_t byte) const {
    return byte == kNoteMarker;
}

int CTopicTextView::ObjectHeight(std::uint8_t byte) const {
    return byte == kNoteMarker ? 12 : byte == kInlineIcon ? 14 : 0;
}
int CTopicTextView::ObjectWidth(std::uint8_t byte) const {
    return byte == kNoteMarker ? 12 : byte == kInlineIcon ? 18 : 0;
}

void CTopicTextView::DrawObject(std::uint8_t byte, std::uint16_t word, Surface& surface, Point at) {
    if (byte == kNoteMarker) {
        surface.DrawIcon(kNoteIconResource, {at.x, at.y - 12});
    } else if (byte == kInlineIcon) {
        const int resource = InlineIconResource(word);
        if (resource != 0) {
            surface.DrawIcon(resource, {at.x, at.y - 14});
        }
    }
}

void CTopicTextView::ActivateObject(std::uint8_t byte, std::uint16_t word) {
    if (byte == kNoteMarker && word >= 1 && word <= kMaxNotes) {
        OpenNote(word);
    }
}

ParsedObject CTopicTextView::ParseObject(std::string_view escape, int lineNumber, int) {
    ParsedObject result;
    if (escape.empty()) {
        return result;
    }
    const char letter = escape[0];
    const int digits = AsciiDigitRun(escape, 1, 11);
    if (letter == 'S' || letter == 's') {
        if (digits > 0) {
            const std::int64_t n = DigitValue(escape, 1, digits);
            if (n < kSectionCount) {
                sections_[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(lineNumber);
            }
            result.consumed = 1 + digits;
        } else if (escape.size() > 1 && IsAsciiLetter(escape[1])) {
            const char c = escape[1];
            const int n = c >= 'a' ? c - 'a' : c - 'A';
            sections_[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(lineNumber);
            result.consumed = 2;
        } else {
            result.consumed = 1;
        }
        return result;
    }
    const bool icon = letter == 'I' || letter == 'i';
    const bool note = letter == 'N' || letter == 'n';
    if (!icon && !note) {
        return result;
    }
    result.consumed = 1 + digits;
    if (digits == 0) {
        return result;
    }
    const std::int64_t n = DigitValue(escape, 1, digits);
    result.byte = icon ? kInlineIcon : kNoteMarker;
    result.width = icon ? 18 : 12;
    result.height = icon ? 14 : 12;
    // A marker written into the text itself belongs to no note of the reader's: it gets
    // number 0, so it is never collected into the anchor table nor opened as a note.
    result.word = icon ? static_cast<std::uint16_t>(std::min<std::int64_t>(n, 0xFFFF)) : 0;
    return result;
}

int CTopicTextView::ObjectEscapeLength(std::string_view escape) const {
    if (escape.empty()) {
        return 0;
    }
    const char letter = escape[0];
    const int digits = AsciiDigitRun(escape, 1, 11);
    if (letter == 'S' || letter == 's') {
        if (digits > 0) {
            return 1 + digits;
        }
        return escape.size() > 1 && IsAsciiLetter(escape[1]) ? 2 : 1;
    }
    if (letter == 'I' || letter == 'i' || letter == 'N' || letter == 'n') {
        return 1 + digits;
    }
    return 0;
}

int CTopicTextView::SectionLine(int section) const {
    return section >= 0 && section < kSectionCount ? sections_[static_cast<std::size_t>(section)]
                                                   : -1;
}

int CTopicTextView::SectionOfLine(int line) const {
    for (int n = kSectionCount - 1; n >= 1; --n) {
        const int entry = sections_[static_cast<std::size_t>(n)];
        if (entry != 0 && entry <= line) {
            return n;
        }
    }
    return 0;
}

int CTopicTextView::GoToSection(int section) {
    if (section < 0 || section >= kSectionCount || LineCount() == 0) {
        return -1;
    }
    const int line = std::min<int>(sections_[static_cast<std::size_t>(section)], LineCount() - 1);
    const int top =
        LineCount() - line < VisibleLines() ? std::max(0, LineCount() - VisibleLines()) : line;
    Host().HideCaret();
    SetTopLine(top);
    const int lastColumn = std::max(0, LineAt(line)->Length() - 1);
    PlaceCaret(line, std::min(Caret().column, lastColumn));
    Host().Invalidate(nullptr);
    return line;
}

bool CTopicTextView::HasSearchHit(const LineRecord& line) const {
    // Only text carries flags: tab cells, icons and note markers keep numbers in their words.
    for (int c = 0; c < line.Length(); ++c) {
        const std::uint16_t word = line.words[static_cast<std::size_t>(c)];
        if (line.text[static_cast<std::size_t>(c)] < kTabCell &&
            ((DecodeBackground(word) | DecodeTextColour(word)) & 4) != 0) {
            return true;
        }
    }
    return false;
}

void CTopicTextView::NextMark() {
    StepToMark(1);
}

void CTopicTextView::PreviousMark() {
    StepToMark(-1);
}

void CTopicTextView::StepToMark(int direction) {
    const int count = LineCount();
    if (count == 0) {
        return;
    }
    const int caretLine = Caret().line;
    if (!searchTerms_.empty()) {
        for (int step = 1; step < count; ++step) {
            const int n = ((caretLine + direction * step) % count + count) % count;
            const LineRecord& line = *LineAt(n);
            if (!HasSearchHit(line)) {
                continue;
            }
            const int top = count - n < VisibleLines() ? std::max(0, count - VisibleLines()) : n;
            Host().HideCaret();
            SetTopLine(top);
            PlaceCaret(n, std::min(Caret().column, std::max(0, line.Length() - 1)));
            Host().Invalidate(nullptr);
            Host().UpdateScrollBar();
            return;
        }
        return;
    }
    int target = SectionOfLine(caretLine);
    do {
        target = (target + direction + kSectionCount) % kSectionCount;
    } while (target != 0 && sections_[static_cast<std::size_t>(target)] == 0);
    int line = GoToSection(target);
    if (line < 0) {
        return;
    }
    while (SectionOfLine(line) < target && line < count - 1) {
        ++line;
    }
    while (SectionOfLine(line) > target && line > 0) {
        --line;
    }
    PlaceCaret(line, std::min(Caret().column, std::max(0, LineAt(line)->Length() - 1)));
    Host().UpdateScrollBar();
}

bool CTopicTextView::KeyDown(Key key, bool shift, bool ctrl) {
    if (key != Key::Delete) {
        return CTextView::KeyDown(key, shift, ctrl);
    }
    const LineRecord* line = LineAt(Caret().line);
    if (!line || line->ByteAt(Caret().column) != kNoteMarker || line->WordAt(Caret().column) == 0) {
        return true;
    }
    const MessageResult answer =
        Host().Messages().Show("Are you sure you want\n\rto delete this note?", "Confirmation",
                               MessageIcon::Error, MessageButtons::YesNo, true);
    if (answer == MessageResult::Yes) {
        DeleteNote();
    }
    Host().ActivateAndFocus();
    return true;
}

} // namespace qvr
