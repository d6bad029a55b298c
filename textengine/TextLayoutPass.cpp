#include "textengine/TextLayoutPass.h"

#include "textengine/LineRecordPool.h"

#include "platform/AnsiText.h"
#include "textengine/TextView.h"

#include <algorithm>
#include <new>
#include <string>

namespace qvr {

namespace {

constexpr int kLastWrapColumn = 199; // characters go only into columns below this
constexpr int kAlwaysFilled = 20;    // columns filled whatever the width
// An indent that leaves no column below 199 free could never take a character; layout keeps
// one column free instead.
constexpr int kMaxIndent = kLastWrapColumn - 1;
constexpr std::size_t kFirstLineRoom = 128;
constexpr std::size_t kLineSlack = 16;

class ScreenPolicy final : public LayoutPolicy {
public:
    const Font* FontFor(LayoutSource& source, int variant, Surface& surface) const override {
        return source.GetFont(variant, surface);
    }
    bool NeedsFonts() const override { return false; }
    Size ObjectSize(LayoutSource&, const ParsedObject& object, Surface&) const override {
        return {object.width, object.height};
    }
    bool ObjectIsBreak() const override { return true; }
    int TabWidth(int cells, int) const override { return cells * 8; }
    bool WrappedLineStartsFlat() const override { return false; }
};

class PrintPolicy final : public LayoutPolicy {
public:
    const Font* FontFor(LayoutSource& source, int variant, Surface& surface) const override {
        return source.GetPrintFont(variant, surface);
    }
    bool NeedsFonts() const override { return true; }
    // What prints of an object sits within the text's own line height.
    Size ObjectSize(LayoutSource& source, const ParsedObject& object,
                    Surface& surface) const override {
        return {source.ObjectPrintWidth(object.byte, object.word, surface), 0};
    }
    bool ObjectIsBreak() const override { return false; }
    int TabWidth(int cells, int pixelsPerInch) const override {
        return PrintTabWidth(cells, pixelsPerInch);
    }
    bool WrappedLineStartsFlat() const override { return true; }
};

} // namespace

bool LayoutSource::IsBreakChar(std::uint8_t byte) const {
    switch (byte) {
    case 0:
    case 13:
    case ' ':
    case ',':
    case '-':
    case '.':
    case '/':
        return true;
    default:
        return false;
    }
}

std::vector<LineRecord> LayOutText(LayoutSource& source, Surface& surface, int width,
                                   std::string_view rawText) {
    rawText = rawText.substr(0, rawText.find('\0'));
    std::vector<LineRecord> lines;
    if (rawText.empty() || width < CTextView::kMinLayoutWidth) {
        return lines;
    }
    try {
        std::string raw;
        raw.reserve(rawText.size() + 1);
        raw.assign(rawText);
        raw.push_back('\0');
        CWidthCache widths;
        std::vector<LineRecord> spare;
        CLayoutPass pass(source, ScreenLayout(), surface, widths, width);
        if (!pass.Run(raw, lines, spare)) {
            lines.clear();
        }
    } catch (const std::bad_alloc&) {
        lines.clear();
    }
    return lines;
}

const LayoutPolicy& ScreenLayout() {
    static const ScreenPolicy policy;
    return policy;
}

const LayoutPolicy& PrintPageLayout() {
    static const PrintPolicy policy;
    return policy;
}

CLayoutPass::CLayoutPass(LayoutSource& source, const LayoutPolicy& policy, Surface& surface,
                         CWidthCache& widths, int width)
    : source_(source), policy_(policy), surface_(surface), widths_(widths), width_(width),
      pixelsPerInch_(surface.DeviceCaps(DeviceCap::PixelsPerInchY)) {
    for (int byte = 0; byte < 256; ++byte) {
        isBreak_[static_cast<std::size_t>(byte)] =
            source.IsBreakChar(static_cast<std::uint8_t>(byte));
    }
    indentWord_ = static_cast<std::uint16_t>(source.EncodeFont(0) | source.EncodeBackground(0) |
                                             source.EncodeTextColour(0));
}

bool CLayoutPass::Run(std::string_view raw, std::vector<LineRecord>& lines,
                      std::vector<LineRecord>& spare) {
    raw_ = raw;
    lines_ = &lines;
    spare_ = &spare;
    used_ = 0;
    if (lines.capacity() < raw.size() / 64 + 1) {
        lines.reserve(raw.size() / 64 + 1);
    }
    line_ = &FreshLine();
    if (!SelectVariant(0)) {
        lines.clear();
        return false;
    }
    while (position_ < raw_.size()) {
        const auto byte = static_cast<std::uint8_t>(raw_[position_]);
        bool going = true;
        if (byte == 0x80) {
            ++position_;
        } else if (byte == '\\' && position_ + 1 < raw_.size() && raw_[position_ + 1] != '\\') {
            going = ReadEscape();
        } else if (!(byte == '\\' ? PlaceCharacter() : PlaceRun())) {
            going = BreakAtLastBreak();
        }
        if (!going) {
            lines.clear();
            return false;
        }
    }
    FinishLine();
    while (lines.size() > used_) {
        spare.push_back(std::move(lines.back()));
        lines.pop_back();
    }
    return true;
}

LineRecord& CLayoutPass::FreshLine() {
    std::vector<LineRecord>& lines = *lines_;
    if (used_ == lines.size() && spare_->empty()) {
        // Records a closed view left, taken a few at a time; none when the pool is empty.
        constexpr std::size_t kPoolBatch = 64;
        CLineRecordPool::Shared().Take(kPoolBatch, *spare_);
    }
    if (used_ == lines.size() && !spare_->empty()) {
        lines.push_back(std::move(spare_->back()));
        spare_->pop_back();
    }
    if (used_ < lines.size()) {
        LineRecord& line = lines[used_++];
        line.selectionStart = line.selectionEnd = -1;
        line.height = line.indent = 0;
        line.rawStart = line.characterIndex = line.breakCount = 0;
        line.startsParagraph = true;
        line.text.clear();
        line.words.clear();
        return line;
    }
    // Room for a line like the one before, so that narrow layouts do not hold mostly empty
    // buffers; a longer line grows its buffers once or twice.
    const std::size_t room = used_ > 0 ? lines[used_ - 1].text.size() + kLineSlack : kFirstLineRoom;
    LineRecord& line = lines.emplace_back();
    ++used_;
    line.text.reserve(room);
    line.words.reserve(room);
    return line;
}

bool CLayoutPass::SelectVariant(int variant) {
    font_ = policy_.FontFor(source_, variant, surface_);
    return font_ || !policy_.NeedsFonts();
}

std::uint16_t CLayoutPass::CurrentWord() {
    if (wordFor_[0] != variant_ || wordFor_[1] != background_ || wordFor_[2] != textColour_) {
        cachedWord_ = static_cast<std::uint16_t>(source_.EncodeFont(variant_) |
                                                 source_.EncodeBackground(background_) |
                                                 source_.EncodeTextColour(textColour_));
        wordFor_ = {variant_, background_, textColour_};
    }
    return cachedWord_;
}

void CLayoutPass::Place(std::uint8_t byte, std::uint16_t word) {
    line_->text.push_back(byte);
    line_->words.push_back(word);
}

void CLayoutPass::NewLine(bool keepNoWrap, bool wrapped) {
    FinishLine();
    ++lineNumber_;
    line_ = &FreshLine();
    line_->indent = static_cast<std::int16_t>(indent_);
    line_->startsParagraph = !wrapped;
    line_->height = wrapped && policy_.WrappedLineStartsFlat()
                        ? std::int16_t{0}
                        : static_cast<std::int16_t>(
                              widths_.Measure(surface_, pixelsPerInch_, font_, ' ').height);
    line_->rawStart = static_cast<std::int32_t>(position_);
    lastBreakColumn_ = -1;
    pen_ = 0;
    if (indent_ > 0) {
        line_->text.assign(static_cast<std::size_t>(indent_), ' ');
        line_->words.assign(static_cast<std::size_t>(indent_), indentWord_);
        pen_ = indent_ * widths_.Measure(surface_, pixelsPerInch_, font_, ' ').width;
    }
    if (!keepNoWrap) {
        noWrap_ = false;
    }
}

// Reads up to three digits just past an escape letter; without a digit one byte is skipped.
bool CLayoutPass::ReadNumber(int& value) {
    int digits = 0;
    int number = 0;
    while (digits < 3 && position_ < raw_.size() && IsAsciiDigit(raw_[position_])) {
        number = number * 10 + (raw_[position_] - '0');
        ++position_;
        ++digits;
    }
    if (digits == 0) {
        ++position_;
        return false;
    }
    value = number;
    return true;
}

// At a backslash that starts an escape. False when the pass must end.
bool CLayoutPass::ReadEscape() {
    const std::size_t escapeStart = position_;
    ++position_;
    const char letter = AsciiUpper(raw_[position_]);
    switch (letter) {
    case 'B':
    case 'C':
        ++position_;
        if (position_ < raw_.size() && IsAsciiDigit(raw_[position_])) {
            (letter == 'B' ? background_ : textColour_) = raw_[position_] - '0';
        }
        ++position_;
        return true;
    case 'F':
        ++position_;
        ReadNumber(variant_);
        return SelectVariant(variant_);
    case 'M': {
        ++position_;
        int indent = indent_;
        if (ReadNumber(indent)) {
            indent_ = std::min(indent, kMaxIndent);
        }
        return true;
    }
    case 'R':
        ++position_;
        NewLine(false, false);
        return true;
    case 'T': {
        if (LineFull()) {
            position_ = escapeStart;
            NewLine(false, true);
            return true;
        }
        ++position_;
        int cells = 0;
        if (ReadNumber(cells)) {
            Place(kTabCell, static_cast<std::uint16_t>(cells));
            pen_ += policy_.TabWidth(cells, pixelsPerInch_);
        }
        return true;
    }
    case 'W':
        noWrap_ = true;
        ++position_;
        return true;
    default:
        break;
    }
    const ParsedObject object =
        source_.ParseObject(raw_.substr(position_), lineNumber_, line_->Length());
    if (object.byte != 0 && LineFull()) {
        position_ = escapeStart;
        NewLine(false, true);
        return true;
    }
    const int column = line_->Length();
    const std::size_t last = position_ + static_cast<std::size_t>(object.consumed) - 1;
    if (policy_.ObjectIsBreak()) {
        if (object.byte != 0) {
            lastBreakColumn_ = column;
            lastBreakPosition_ = last;
        } else if (column > line_->indent) {
            // Nothing is shown for the escape, so the line may end just before it; ending after
            // the next character would show that character twice.
            lastBreakColumn_ = column - 1;
            lastBreakPosition_ = last;
        }
    }
    position_ += static_cast<std::size_t>(object.consumed);
    if (object.byte != 0) {
        const Size size = policy_.ObjectSize(source_, object, surface_);
        line_->height = static_cast<std::int16_t>(std::max<int>(line_->height, size.height));
        pen_ += size.width;
        Place(object.byte, object.word);
    }
    return true;
}

// Places the character at the raw position; false when the line is full and it was not placed.
bool CLayoutPass::PlaceCharacter() {
    const bool doubled = raw_[position_] == '\\';
    if (doubled) {
        ++position_; // a doubled backslash shows the second one
    }
    const auto character = static_cast<std::uint8_t>(raw_[position_]);
    const int column = line_->Length();
    const bool nothingPlaced = column <= line_->indent;
    const bool fits = (noWrap_ && column < kLastWrapColumn) ||
                      (pen_ < width_ && column < kLastWrapColumn) || column < kAlwaysFilled ||
                      nothingPlaced;
    if (!fits) {
        if (doubled) {
            --position_; // the pair is read again on the next line
        }
        return false;
    }
    const Size size = widths_.Measure(surface_, pixelsPerInch_, font_, character);
    line_->height = static_cast<std::int16_t>(std::max<int>(line_->height, size.height));
    pen_ += size.width;
    if (isBreak_[character]) {
        lastBreakColumn_ = column;
        lastBreakPosition_ = position_;
    }
    if (character != 0) {
        Place(character, CurrentWord());
    }
    ++position_;
    return true;
}

// Places ordinary characters from the raw position up to the next backslash or 0x80; false
// when the line is full before. The same rule as PlaceCharacter, with the pass state in locals.
bool CLayoutPass::PlaceRun() {
    CWidthCache::FontTable table = widths_.TableFor(font_, pixelsPerInch_);
    LineRecord& line = *line_;
    const std::uint16_t word = CurrentWord();
    const int wrapLimit = noWrap_ ? kLastWrapColumn : 0;
    const int indent = line.indent;
    std::size_t position = position_;
    int pen = pen_;
    int column = line.Length();
    int height = line.height;
    bool placedAll = true;
    while (position < raw_.size()) {
        const auto character = static_cast<std::uint8_t>(raw_[position]);
        if (character == '\\' || character == 0x80) {
            break;
        }
        const bool fits = column < wrapLimit || (pen < width_ && column < kLastWrapColumn) ||
                          column < kAlwaysFilled || column <= indent;
        if (!fits) {
            placedAll = false;
            break;
        }
        const Size size = table.Measure(surface_, character);
        height = std::max(height, size.height);
        pen += size.width;
        if (isBreak_[character]) {
            lastBreakColumn_ = column;
            lastBreakPosition_ = position;
        }
        if (character != 0) {
            line.text.push_back(character);
            line.words.push_back(word);
            ++column;
        }
        ++position;
    }
    position_ = position;
    pen_ = pen;
    line.height = static_cast<std::int16_t>(height);
    return placedAll;
}

// The line is full: it ends after its last break, or where it stands when it has none.
bool CLayoutPass::BreakAtLastBreak() {
    if (lastBreakColumn_ < 0) {
        NewLine(false, true);
        return true;
    }
    const int breakColumn = lastBreakColumn_;
    const auto keep = static_cast<std::size_t>(std::min(line_->Length(), breakColumn + 1));
    line_->text.resize(keep);
    line_->words.resize(keep);
    const std::uint8_t atBreak = line_->ByteAt(breakColumn);
    const bool isObject = atBreak >= 0x83 && atBreak <= 0xFE;
    if (!isObject || breakColumn > 0) {
        const std::uint16_t word = line_->WordAt(isObject ? breakColumn - 1 : breakColumn);
        variant_ = source_.DecodeFont(word);
        background_ = source_.DecodeBackground(word);
        textColour_ = source_.DecodeTextColour(word);
        // The characters read again are measured in the font they are drawn in.
        if (!SelectVariant(variant_)) {
            return false;
        }
    }
    position_ = lastBreakPosition_ + 1;
    NewLine(true, true);
    return true;
}

// Gives the line just filled its character index and break count: the display characters and
// break characters (the terminating NUL included) of all lines before it. Done while the line is
// still in the cache rather than in a second walk over every line.
void CLayoutPass::FinishLine() {
    LineRecord& line = *line_;
    line.characterIndex = characters_;
    line.breakCount = breaks_;
    characters_ += line.Length() - line.indent;
    const std::uint8_t* text = line.text.data();
    std::int32_t breaks = isBreak_[0] ? 1 : 0;
    for (int c = line.indent; c < line.Length(); ++c) {
        breaks += isBreak_[text[c]] ? 1 : 0;
    }
    breaks_ += breaks;
}

} // namespace qvr
