// The layout pass: one left-to-right walk over the raw text that fills lines greedily and cuts
// each after its last break character.

#include "textengine/TextView.h"

#include "platform/AnsiText.h"

#include <algorithm>
#include <new>

namespace qvr {

namespace {

constexpr int kLastWrapColumn = 199; // characters go only into columns below this
constexpr int kAlwaysFilled = 20;    // columns filled whatever the width
// An indent that leaves no column below 199 free could never take a character; layout keeps
// one column free instead.
constexpr int kMaxIndent = kLastWrapColumn - 1;

class WaitCursor {
public:
    WaitCursor(TextViewHost& host, bool on) : host_(host), on_(on) {
        if (on_) {
            host_.BeginWaitCursor();
        }
    }
    ~WaitCursor() {
        if (on_) {
            host_.EndWaitCursor();
        }
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    TextViewHost& host_;
    bool on_;
};

} // namespace

bool CTextView::Layout(int width, Surface* surface) {
    return LayoutPass(width, surface);
}

// Everything one pass carries from byte to byte.
struct LayoutState {
    std::size_t position = 0;
    int lineNumber = 0;
    int pen = 0;
    int variant = 0;
    int background = 0;
    int textColour = 0;
    int indent = 0;
    bool noWrap = false;
    int lastBreakColumn = -1;
    std::size_t lastBreakPosition = 0;
    const Font* font = nullptr;
};

bool CTextView::LayoutPass(int width, Surface* given) {
    if (width == -1) {
        width = layoutWidth_;
    }
    if (raw_.empty() || width < kMinLayoutWidth) {
        return false;
    }
    Surface* surface = given ? given : host_.MeasuringSurface();
    if (!surface) {
        return false;
    }
    SyncWidthCache();
    const WaitCursor wait(host_, RawLength() > kWaitCursorLength);
    // Free memory is read once: a pass either has room for its lines or makes none.
    if (host_.FreeMemory() < kLineMemoryFloor) {
        lines_.clear();
        return false;
    }

    std::vector<LineRecord> built;
    try {
        built.reserve(raw_.size() / 64 + 1);
        built.emplace_back();
        built.back().text.reserve(128);
        built.back().words.reserve(128);
        LayoutState s;
        s.font = GetFont(0, *surface);
        const int ppi = surface->DeviceCaps(DeviceCap::PixelsPerInchY);
        // The attribute word of the next character, rebuilt only when the formatting changes.
        int wordFor[3] = {-1, -1, -1};
        std::uint16_t cachedWord = 0;
        auto currentWord = [&]() {
            if (wordFor[0] != s.variant || wordFor[1] != s.background ||
                wordFor[2] != s.textColour) {
                cachedWord = static_cast<std::uint16_t>(EncodeFont(s.variant) |
                                                        EncodeBackground(s.background) |
                                                        EncodeTextColour(s.textColour));
                wordFor[0] = s.variant;
                wordFor[1] = s.background;
                wordFor[2] = s.textColour;
            }
            return cachedWord;
        };
        const std::string_view raw(raw_);

        auto startLine = [&](bool keepNoWrap) {
            ++s.lineNumber;
            built.emplace_back();
            LineRecord& line = built.back();
            line.indent = static_cast<std::int16_t>(s.indent);
            line.height = static_cast<std::int16_t>(widths_.Measure(*surface, s.font, ' ').height);
            line.rawStart = static_cast<std::int32_t>(s.position);
            line.text.reserve(128);
            line.words.reserve(128);
            s.lastBreakColumn = -1;
            s.pen = 0;
            if (s.indent > 0) {
                const std::uint16_t word = static_cast<std::uint16_t>(
                    EncodeFont(0) | EncodeBackground(0) | EncodeTextColour(0));
                line.text.assign(static_cast<std::size_t>(s.indent), ' ');
                line.words.assign(static_cast<std::size_t>(s.indent), word);
                s.pen = s.indent * widths_.Measure(*surface, s.font, ' ').width;
            }
            if (!keepNoWrap) {
                s.noWrap = false;
            }
        };
        auto place = [&](std::uint8_t byte, std::uint16_t word) {
            LineRecord& line = built.back();
            line.text.push_back(byte);
            line.words.push_back(word);
        };
        auto readNumber = [&](int& value) {
            // s.position is just past the letter.
            int digits = 0;
            int number = 0;
            while (digits < 3 && s.position < raw.size() && IsAsciiDigit(raw[s.position])) {
                number = number * 10 + (raw[s.position] - '0');
                ++s.position;
                ++digits;
            }
            if (digits == 0) {
                ++s.position;
                return false;
            }
            value = number;
            return true;
        };
        auto lineFull = [&]() { return built.back().Length() >= kMaxLineBytes; };

        while (s.position < raw.size()) {
            const auto byte = static_cast<std::uint8_t>(raw[s.position]);
            if (byte == 0x80) {
                ++s.position;
                continue;
            }
            if (byte == '\\' && s.position + 1 < raw.size() && raw[s.position + 1] != '\\') {
                const std::size_t escapeStart = s.position;
                ++s.position;
                const char letter = AsciiUpper(raw[s.position]);
                if (letter == 'B' || letter == 'C') {
                    ++s.position;
                    if (s.position < raw.size() && IsAsciiDigit(raw[s.position])) {
                        (letter == 'B' ? s.background : s.textColour) = raw[s.position] - '0';
                    }
                    ++s.position;
                } else if (letter == 'F') {
                    ++s.position;
                    readNumber(s.variant);
                    s.font = GetFont(s.variant, *surface);
                } else if (letter == 'M') {
                    ++s.position;
                    int indent = s.indent;
                    if (readNumber(indent)) {
                        s.indent = std::min(indent, kMaxIndent);
                    }
                } else if (letter == 'R') {
                    ++s.position;
                    startLine(false);
                } else if (letter == 'T') {
                    if (lineFull()) {
                        s.position = escapeStart;
                        startLine(false);
                        continue;
                    }
                    ++s.position;
                    int cells = 0;
                    if (readNumber(cells)) {
                        place(kTabCell, static_cast<std::uint16_t>(cells));
                        s.pen += cells * 8;
                    }
                } else if (letter == 'W') {
                    s.noWrap = true;
                    ++s.position;
                } else {
                    const ParsedObject object =
                        ParseObject(raw.substr(s.position), s.lineNumber, built.back().Length());
                    if (object.byte != 0 && lineFull()) {
                        s.position = escapeStart;
                        startLine(false);
                        continue;
                    }
                    const int column = built.back().Length();
                    const std::size_t last =
                        s.position + static_cast<std::size_t>(object.consumed) - 1;
                    if (object.byte != 0) {
                        s.lastBreakColumn = column;
                        s.lastBreakPosition = last;
                    } else if (column > built.back().indent) {
                        // Nothing is shown for the escape, so the line may end just before
                        // it; ending after the next character would show that character twice.
                        s.lastBreakColumn = column - 1;
                        s.lastBreakPosition = last;
                    }
                    s.position += static_cast<std::size_t>(object.consumed);
                    if (object.byte != 0) {
                        LineRecord& line = built.back();
                        line.height =
                            static_cast<std::int16_t>(std::max<int>(line.height, object.height));
                        s.pen += object.width;
                        place(object.byte, object.word);
                    }
                }
                continue;
            }
            if (byte == '\\') {
                ++s.position; // a doubled backslash shows the second one
            }
            const auto character = static_cast<std::uint8_t>(raw[s.position]);
            LineRecord& line = built.back();
            const int column = line.Length();
            const bool nothingPlaced = column <= line.indent;
            const bool placed = (s.noWrap && column < kLastWrapColumn) ||
                                (s.pen < width && column < kLastWrapColumn) ||
                                column < kAlwaysFilled || nothingPlaced;
            if (placed) {
                const Size size = widths_.Measure(*surface, ppi, s.font, character);
                line.height = static_cast<std::int16_t>(std::max<int>(line.height, size.height));
                s.pen += size.width;
                if (IsBreakChar(character)) {
                    s.lastBreakColumn = column;
                    s.lastBreakPosition = s.position;
                }
                if (character != 0) {
                    place(character, currentWord());
                }
                ++s.position;
                continue;
            }
            if (byte == '\\') {
                --s.position; // the pair is read again on the next line
            }
            if (s.lastBreakColumn >= 0) {
                const int breakColumn = s.lastBreakColumn;
                const auto keep =
                    static_cast<std::size_t>(std::min(line.Length(), breakColumn + 1));
                line.text.resize(keep);
                line.words.resize(keep);
                const std::uint8_t atBreak = line.ByteAt(breakColumn);
                const bool isObject = atBreak >= 0x83 && atBreak <= 0xFE;
                if (!isObject || breakColumn > 0) {
                    const std::uint16_t word =
                        line.WordAt(isObject ? breakColumn - 1 : breakColumn);
                    s.variant = DecodeFont(word);
                    s.background = DecodeBackground(word);
                    s.textColour = DecodeTextColour(word);
                    // The characters read again are measured in the font they are drawn in.
                    s.font = GetFont(s.variant, *surface);
                }
                s.position = s.lastBreakPosition + 1;
                startLine(true);
            } else {
                startLine(false);
            }
        }

        std::int32_t characters = 0;
        std::int32_t breaks = 0;
        for (LineRecord& line : built) {
            line.characterIndex = characters;
            line.breakCount = breaks;
            characters += line.Length() - line.indent;
            for (int c = line.indent; c <= line.Length(); ++c) {
                breaks += IsBreakChar(line.ByteAt(c)) ? 1 : 0;
            }
        }
    } catch (const std::bad_alloc&) {
        built.clear();
    }
    lines_.swap(built);
    RecountVisible(host_.ClientSize().height);
    return !lines_.empty();
}

} // namespace qvr
