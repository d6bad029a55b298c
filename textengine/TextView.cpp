/*
 * Keeps a text as one NUL-terminated raw string and as the lines laid out from it, and maps
 * positions between the two. SetText stores the raw text and calls the virtual Layout, which fills
 * lines_; new margins or a new client width lay the same raw text out again. The mapping walks raw
 * bytes from a line's rawStart. The formatting methods are plain defaults, and a derived view that
 * changes them must keep its encode, decode and selection methods agreed on what a cell's word
 * holds.
 */
#include "textengine/TextView.h"

#include "platform/AnsiText.h"

#include "textengine/LineRecordPool.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace qvr {

CTextView::CTextView(ViewWindow& window, ViewEnvironment& environment)
    : window_(window), environment_(environment) {}

CTextView::~CTextView() {
    ReturnLineRecords();
}

void CTextView::ReturnLineRecords() {
    CLineRecordPool& pool = CLineRecordPool::Shared();
    pool.Give(lines_);
    pool.Give(spareLines_);
}

void CTextView::SetText(std::string_view rawText) {
    // Done first, because an empty text never reaches Layout and readers must still learn that the
    // old lines are gone.
    LinesChanged();
    // The old text's records serve the new one (the pass resets each it takes).
    try {
        // First line last: the pass takes spares from the back.
        std::move(lines_.rbegin(), lines_.rend(), std::back_inserter(spareLines_));
    } catch (const std::bad_alloc&) {
        spareLines_.clear();
    }
    lines_.clear();
    // rawText must not point into raw_, which is emptied before the new text is read.
    raw_.clear();
    const std::size_t nul = rawText.find('\0');
    if (nul != std::string_view::npos) {
        rawText = rawText.substr(0, nul);
    }
    if (!rawText.empty()) {
        try {
            // One allocation covers the text and its NUL; if it fails, raw_ stays empty and the
            // view shows no text.
            raw_.reserve(rawText.size() + 1);
            raw_.assign(rawText);
            raw_.push_back('\0');
        } catch (const std::bad_alloc&) {
            raw_.clear();
        }
        if (!raw_.empty()) {
            Layout(-1, nullptr);
            // Text that gave no lines is dropped, so SetMargins does not lay it out again.
            if (lines_.empty()) {
                raw_.clear();
            }
        }
    }
    window_.Invalidate(nullptr);
}

std::string_view CTextView::RawText() const {
    return raw_.empty() ? std::string_view{} : std::string_view(raw_.data(), raw_.size() - 1);
}

const LineRecord* CTextView::LineAt(int n) const {
    if (n < 0 || n >= LineCount()) {
        return nullptr;
    }
    return &lines_[static_cast<std::size_t>(n)];
}

int CTextView::LineHeight(int n) const {
    const LineRecord* line = LineAt(n);
    return line ? line->height : 0;
}

void CTextView::ReleaseContents() {
    LinesChanged();
    ReturnLineRecords();
    raw_.clear();
    topLine_ = 0;
    visibleLines_ = 0;
    anchor_ = end_ = TextPosition{};
}

// One step of the mapping-column walk at raw position p: how many mapping columns the bytes
// there count and how far the walk moves. False at the NUL.
namespace {
struct MapStep {
    int columns = 0;
    std::int32_t advance = 0;
};
} // namespace

static bool MappingStep(const CTextView& view, std::string_view raw, std::size_t p, MapStep& step) {
    if (p >= raw.size() || raw[p] == '\0') {
        return false;
    }
    if (raw[p] != '\\') {
        step = {1, 1};
        return true;
    }
    const char letter = p + 1 < raw.size() ? AsciiUpper(raw[p + 1]) : '\0';
    switch (letter) {
    case 'B':
    case 'C':
        // One digit after the letter belongs to the escape: \C2 moves 3 bytes, \C before a letter
        // moves 2, and neither counts a column.
        step = {0, p + 2 < raw.size() && IsAsciiDigit(raw[p + 2]) ? 3 : 2};
        return true;
    case 'F':
    case 'M':
    case 'T': {
        const int digits = AsciiDigitRun(raw, p + 2, 3);
        step = {0, 1 + digits};
        return true;
    }
    case 'R':
    case 'W':
        step = {0, 2};
        return true;
    case '\\':
        step = {1, 2};
        return true;
    default:
        break;
    }
    // The length leaves out the backslash, hence the 1 added below. With the base class's 0, an
    // escape such as \Q skips only its backslash, and the Q then counts as an ordinary column.
    const int length = view.ObjectEscapeLength(raw.substr(p + 1));
    if (length > 0 && (letter == 'I' || letter == 'N')) {
        step = {1, 1 + length};
    } else if (length > 0 && letter == 'S') {
        step = {0, 1 + length};
    } else {
        step = {0, 1};
    }
    return true;
}

// The indent has no raw bytes, so columns up to it give rawStart. With indent 2 and raw text \Bab,
// column 3 passes \B (2 bytes, no column) and a (1 byte, 1 column) and gives rawStart + 3, the b.
// Inserted note markers are not in the raw text, so callers take them off the column first.
std::int32_t CTextView::ColumnToRaw(int line, int column) const {
    const LineRecord* record = LineAt(line);
    if (!record) {
        return -1;
    }
    std::size_t p = static_cast<std::size_t>(record->rawStart);
    if (column <= record->indent) {
        return record->rawStart;
    }
    int count = record->indent;
    MapStep step;
    while (count < column && MappingStep(*this, raw_, p, step)) {
        count += step.columns;
        p += static_cast<std::size_t>(step.advance);
    }
    return static_cast<std::int32_t>(std::min(p, raw_.size()));
}

int CTextView::RawToColumn(int line, std::int32_t rawOffset) const {
    const LineRecord* record = LineAt(line);
    return record ? RawToColumn(*record, rawOffset) : -1;
}

// The inverse walk. An offset before the line gives the indent, one inside an escape gives the
// column after it, and -1 means the text or the line ended before the offset was reached.
int CTextView::RawToColumn(const LineRecord& line, std::int32_t rawOffset) const {
    std::size_t p = static_cast<std::size_t>(line.rawStart);
    const std::size_t target = static_cast<std::size_t>(std::max<std::int32_t>(rawOffset, 0));
    int count = line.indent;
    MapStep step;
    while (p < target && count <= line.Length()) {
        if (!MappingStep(*this, raw_, p, step)) {
            return -1;
        }
        count += step.columns;
        p += static_cast<std::size_t>(step.advance);
    }
    return p < target ? -1 : count;
}

bool CTextView::IsNoteMarker(std::uint8_t byte) const {
    return IsObjectByte(byte);
}

const Font* CTextView::GetFont(int, Surface& surface) {
    return environment_.MainWindowFont(surface);
}

const Font* CTextView::GetPrintFont(int, Surface& surface) {
    return environment_.MainWindowFont(surface);
}

int CTextView::ObjectPrintWidth(std::uint8_t, std::uint16_t, Surface&) {
    return 0;
}

Colour CTextView::BackgroundColour(int flags) const {
    return flags != 0 ? environment_.SystemWindowTextColour() : environment_.SystemWindowColour();
}

Colour CTextView::TextColour(int flags) const {
    return flags != 0 ? environment_.SystemWindowColour() : environment_.SystemWindowTextColour();
}

int CTextView::ObjectHeight(std::uint8_t) const {
    return 0;
}
int CTextView::ObjectWidth(std::uint8_t) const {
    return 0;
}
void CTextView::ActivateObject(std::uint8_t, std::uint16_t) {}
void CTextView::DrawObject(std::uint8_t, std::uint16_t, Surface&, Point) {}

bool CTextView::IsSelected(std::uint16_t word) const {
    return word != 0;
}
// The base class uses the whole word as the selection flag, so a view that keeps formatting there
// must override this together with IsSelected.
std::uint16_t CTextView::SetSelected(std::uint16_t, bool on) const {
    return on ? 1 : 0;
}

std::uint16_t CTextView::EncodeFont(int) const {
    return 0;
}
std::uint16_t CTextView::EncodeBackground(int value) const {
    return value == 1 ? 1 : 0;
}
std::uint16_t CTextView::EncodeTextColour(int value) const {
    return value == 1 ? 1 : 0;
}
int CTextView::DecodeFont(std::uint16_t) const {
    return 0;
}
int CTextView::DecodeBackground(std::uint16_t word) const {
    return word != 0 ? 1 : 0;
}
int CTextView::DecodeTextColour(std::uint16_t word) const {
    return word != 0 ? 1 : 0;
}

ParsedObject CTextView::ParseObject(std::string_view, int, int) {
    return {};
}
int CTextView::ObjectEscapeLength(std::string_view) const {
    return 0;
}

std::string CTextView::ObjectReading(std::uint8_t, std::uint16_t) const {
    return {};
}

Size CTextView::CharSize(Surface& surface, int variant, std::uint8_t character) {
    return widths_.Measure(surface, GetFont(variant, surface), character);
}

void CTextView::SyncWidthCache() {
    // Sizes measured with fonts of an older generation no longer hold, so the whole cache goes.
    if (environment_.FontGeneration() != widthGeneration_) {
        widths_.Clear();
        widthGeneration_ = environment_.FontGeneration();
    }
}

int CTextView::ColumnWidth(Surface& surface, const LineRecord& line, int column) {
    const std::uint8_t byte = line.ByteAt(column);
    const std::uint16_t word = line.WordAt(column);
    // Tested before DecodeFont, because a tab cell's word is a count and not a font: 3 cells give
    // a width of 24.
    if (byte == kTabCell) {
        return word * 8;
    }
    if (IsObjectByte(byte)) {
        return ObjectWidth(byte);
    }
    return CharSize(surface, DecodeFont(word), byte).width;
}

} // namespace qvr

namespace qvr {

void CTextView::SetMargins(const Margins& margins) {
    margins_ = margins;
    if (!raw_.empty()) {
        Layout(-1, nullptr);
    }
    window_.UpdateScrollBar();
}

void CTextView::ClientWidthChanged(int clientWidth) {
    if (window_.SendToOwner(WM_QVR_ISMINIMIZED, 0, 0) != 0) {
        return;
    }
    const int candidate = clientWidth - margins_.left - margins_.right;
    // True when the width is as before, so only the height can matter. With margins of 10 and 10,
    // a client width of 500 gives 480 and a layout width of 464; the next call with 500 finds 480
    // - 464 = 16 and merely recounts the visible lines.
    if (candidate - layoutWidth_ == 16) {
        RecountVisible(window_.ClientSize().height);
        return;
    }
    layoutWidth_ = candidate - 16;
    Layout(-1, nullptr);
    RecountVisible(window_.ClientSize().height);
    window_.Invalidate(nullptr);
}

} // namespace qvr
