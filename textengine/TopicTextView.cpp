/*
 * Supplies the parts of a topic view that depend on its markup: cell encoding, colours, inline
 * objects, and moves between search hits and sections. One markup_ object parses the escapes,
 * packs and unpacks the attribute words and knows the line of each section mark, so section moves
 * depend on the text laid out through it. Flags unpacked from a word choose the colours and also
 * tell StepToMark which lines hold a hit. GoToSection and ShowPosition scroll when needed and
 * place the caret, keeping its column inside the line.
 */
#include "textengine/TopicTextView.h"

#include "platform/AnsiText.h"

#include <algorithm>

namespace qvr {

namespace {

// Two bits, 0x0800 and 0x0020, that are set and cleared together.
constexpr std::uint16_t kSelectedBits = 0x0820;

} // namespace

int InlineIconResource(int number) {
    static constexpr std::array<int, 7> kIcons = {0, 180, 285, 264, 266, 265, 263};
    // The range test guards the index: 0, 7 or a larger number gives 0, which DrawObject takes as
    // nothing to draw.
    return number >= 1 && number <= 6 ? kIcons[static_cast<std::size_t>(number)] : 0;
}

std::string_view InlineIconSubject(int number) {
    static constexpr std::array<std::string_view, 7> kSubjects = {
        "",        "general health",      "first aid",      "skin",
        "stomach", "chest and breathing", "aches and sleep"};
    return number >= 1 && number <= 6 ? kSubjects[static_cast<std::size_t>(number)] : "";
}

std::string CTopicTextView::ObjectReading(std::uint8_t byte, std::uint16_t word) const {
    if (byte == kNoteMarker) {
        // A marker of the book's own text (number 0) is no note of the reader's.
        return word == 0 ? std::string("[Note]") : "[Note " + std::to_string(word) + "]";
    }
    if (byte == kInlineIcon) {
        const std::string_view subject = InlineIconSubject(word);
        // An icon number without a subject reads as empty text instead of an empty pair of
        // brackets.
        return subject.empty() ? std::string() : "[icon: " + std::string(subject) + "]";
    }
    return {};
}

CTopicTextView::CTopicTextView(ViewWindow& window, ViewEnvironment& environment,
                               AnnotationStore& store)
    : CTextView(window, environment), store_(store) {}

CTopicTextView::~CTopicTextView() {
    // The qualified call names this class's version outright; inside a destructor a more derived
    // override could not run anyway.
    CTopicTextView::ReleaseContents();
}

std::uint16_t CTopicTextView::EncodeFont(int variant) const {
    return markup_.EncodeFont(variant);
}
std::uint16_t CTopicTextView::EncodeBackground(int value) const {
    return markup_.EncodeBackground(value);
}
std::uint16_t CTopicTextView::EncodeTextColour(int value) const {
    return markup_.EncodeTextColour(value);
}
int CTopicTextView::DecodeFont(std::uint16_t word) const {
    return markup_.DecodeFont(word);
}
int CTopicTextView::DecodeBackground(std::uint16_t word) const {
    return markup_.DecodeBackground(word);
}
int CTopicTextView::DecodeTextColour(std::uint16_t word) const {
    return markup_.DecodeTextColour(word);
}

bool CTopicTextView::IsSelected(std::uint16_t word) const {
    // Both bits must be set: 0x0820 is selected, 0x0800 alone is not.
    return (word & kSelectedBits) == kSelectedBits;
}
std::uint16_t CTopicTextView::SetSelected(std::uint16_t word, bool on) const {
    // Other bits stay as they are: 0x0001 becomes 0x0821 when switched on and 0x0001 again when
    // switched off.
    return static_cast<std::uint16_t>(on ? (word | kSelectedBits) : (word & ~kSelectedBits));
}

const Font* CTopicTextView::GetFont(int variant, Surface& surface) {
    return Environment().DisplayFont(variant, surface);
}

Colour CTopicTextView::BackgroundColour(int flags) const {
    // The order of the tests is the precedence: selection hides a search hit, and a hit hides a
    // highlight. TextColour must test in the same order, or text would be painted in one state's
    // colour on another's background. Selection swaps the two system window colours.
    if (flags & kSelectionFlag) {
        return Environment().SystemWindowTextColour();
    }
    if (flags & kSearchHitFlag) {
        return Environment().SettingColour(TextColourSetting::Search);
    }
    if (flags & kHighlightFlag) {
        return Environment().SettingColour(TextColourSetting::Highlight);
    }
    return Environment().SystemWindowColour();
}

Colour CTopicTextView::TextColour(int flags) const {
    if (flags & kSelectionFlag) {
        return Environment().SystemWindowColour();
    }
    if (flags & kSearchHitFlag) {
        return Environment().SettingColour(TextColourSetting::SearchText);
    }
    if (flags & kHighlightFlag) {
        return Environment().SettingColour(TextColourSetting::HighlightText);
    }
    return Environment().SettingColour(TextColourSetting::Font);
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
        // The icon is raised by its own height, so 12 here and 14 below must stay equal to the
        // values in ObjectHeight.
        surface.DrawIcon(kNoteIconResource, {at.x, at.y - 12});
    } else if (byte == kInlineIcon) {
        const int resource = InlineIconResource(word);
        if (resource != 0) {
            surface.DrawIcon(resource, {at.x, at.y - 14});
        }
    }
}

void CTopicTextView::ActivateObject(std::uint8_t byte, std::uint16_t word) {
    // Markers numbered 0 belong to the book's text and open nothing.
    if (byte == kNoteMarker && word >= 1 && word <= kMaxNotes) {
        OpenNote(word);
    }
}

ParsedObject CTopicTextView::ParseObject(std::string_view escape, int lineNumber, int column) {
    return markup_.ParseObject(escape, lineNumber, column);
}

int CTopicTextView::ObjectEscapeLength(std::string_view escape) const {
    return markup_.ObjectEscapeLength(escape);
}

int CTopicTextView::SectionLine(int section) const {
    return markup_.SectionLine(section);
}

int CTopicTextView::SectionOfLine(int line) const {
    for (int n = kSectionCount - 1; n >= 1; --n) {
        const int entry = markup_.SectionLine(n);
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
    // Clamped to the last line, so LineAt below has a line to return.
    const int line = std::min<int>(markup_.SectionLine(section), LineCount() - 1);
    const int top =
        LineCount() - line < VisibleLines() ? std::max(0, LineCount() - VisibleLines()) : line;
    Window().HideCaret();
    SetTopLine(top);
    const int lastColumn = std::max(0, LineAt(line)->Length() - 1);
    PlaceCaret(line, std::min(Caret().column, lastColumn));
    Window().Invalidate(nullptr);
    return line;
}

bool CTopicTextView::HasSearchHit(const LineRecord& line) const {
    // Only text carries flags: tab cells, icons and note markers keep numbers in their words.
    for (int c = 0; c < line.Length(); ++c) {
        const std::uint16_t word = line.words[static_cast<std::size_t>(c)];
        if (line.text[static_cast<std::size_t>(c)] < kTabCell &&
            ((DecodeBackground(word) | DecodeTextColour(word)) & kSearchHitFlag) != 0) {
            return true;
        }
    }
    return false;
}

void CTopicTextView::ShowPosition(TextPosition position) {
    const LineRecord* line = LineAt(position.line);
    if (!line) {
        return;
    }
    const int n = position.line;
    if (n < TopLine() || n >= TopLine() + VisibleLines()) {
        const int count = LineCount();
        Window().HideCaret();
        SetTopLine(count - n < VisibleLines() ? std::max(0, count - VisibleLines()) : n);
        Window().Invalidate(nullptr);
    }
    // An empty line gives an upper limit of 0, so the clamp's bounds never cross.
    PlaceCaret(n, std::clamp(position.column, 0, std::max(0, line->Length() - 1)));
    Window().UpdateScrollBar();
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
        // Steps 1 to count - 1 visit every line except the caret's own. With search terms set but
        // no hit elsewhere, nothing moves; sections are not tried instead.
        for (int step = 1; step < count; ++step) {
            const int n = ((caretLine + direction * step) % count + count) % count;
            const LineRecord& line = *LineAt(n);
            if (!HasSearchHit(line)) {
                continue;
            }
            const int top = count - n < VisibleLines() ? std::max(0, count - VisibleLines()) : n;
            Window().HideCaret();
            SetTopLine(top);
            PlaceCaret(n, std::min(Caret().column, std::max(0, line.Length() - 1)));
            Window().Invalidate(nullptr);
            Window().UpdateScrollBar();
            return;
        }
        return;
    }
    int target = SectionOfLine(caretLine);
    do {
        // Section 0 needs no mark, so the loop always ends there at the latest. Adding
        // kSectionCount lets a step back from 0 wrap to the last section.
        target = (target + direction + kSectionCount) % kSectionCount;
    } while (target != 0 && markup_.SectionLine(target) == 0);
    int line = GoToSection(target);
    if (line < 0) {
        return;
    }
    // The line reached can read as another section, since SectionOfLine goes by the
    // highest-numbered mark at or above it. The caret's line is moved down, then up, towards the
    // target, stopping at the last or first line.
    while (SectionOfLine(line) < target && line < count - 1) {
        ++line;
    }
    while (SectionOfLine(line) > target && line > 0) {
        --line;
    }
    PlaceCaret(line, std::min(Caret().column, std::max(0, LineAt(line)->Length() - 1)));
    Window().UpdateScrollBar();
}

bool CTopicTextView::KeyDown(Key key, bool shift, bool ctrl) {
    if (key != Key::Delete) {
        return CTextView::KeyDown(key, shift, ctrl);
    }
    const LineRecord* line = LineAt(Caret().line);
    if (!line || line->ByteAt(Caret().column) != kNoteMarker || line->WordAt(Caret().column) == 0) {
        // Delete counts as handled even when the caret is not on a reader's note, so it never
        // reaches the base view. Markers numbered 0 cannot be deleted.
        return true;
    }
    const MessageResult answer = Environment().Messages().Show(
        "Are you sure you want\n\rto delete this note?", "Confirmation", MessageIcon::Error,
        MessageButtons::YesNo, true);
    if (answer == MessageResult::Yes) {
        DeleteNote();
    }
    // Runs after either answer, because the message box took the focus.
    Window().ActivateAndFocus();
    return true;
}

} // namespace qvr
