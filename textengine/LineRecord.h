#pragma once
// One laid-out screen line: its display bytes, one attribute word per byte, and where it stands in
// the whole text.

#include <compare>
#include <cstdint>
#include <ostream>
#include <vector>

namespace qvr {

// Display bytes a line can hold; layout fills at most 199 columns, the rest is room for tab
// cells, objects and note markers.
inline constexpr int kMaxLineBytes = 300;

// Object bytes in display text.
inline constexpr std::uint8_t kTabCell = 0x81;
inline constexpr std::uint8_t kNoteMarker = 0x83;
inline constexpr std::uint8_t kInlineIcon = 0x84;

inline bool IsObjectByte(std::uint8_t byte) {
    return byte >= 0x82;
}

struct LineRecord {
    std::int16_t selectionStart = -1;
    std::int16_t selectionEnd = -1;
    std::int16_t height = 0;
    std::int16_t indent = 0;
    std::int32_t rawStart = 0;
    // Display characters and break characters of all earlier lines; 32 bits so that texts of
    // more than 65,535 characters keep their marks on the right characters.
    std::int32_t characterIndex = 0;
    std::int32_t breakCount = 0;
    // The line was started by a line end of the text (or is the first), not by wrapping.
    bool startsParagraph = true;
    // Display bytes without the terminating NUL; words has the same length.
    std::vector<std::uint8_t> text;
    std::vector<std::uint16_t> words;

    int Length() const { return static_cast<int>(text.size()); }
    // The byte at column, NUL at and beyond the end.
    std::uint8_t ByteAt(int column) const {
        return column >= 0 && column < Length() ? text[static_cast<std::size_t>(column)] : 0;
    }
    std::uint16_t WordAt(int column) const {
        return column >= 0 && column < Length() ? words[static_cast<std::size_t>(column)] : 0;
    }
    void Insert(int column, std::uint8_t byte, std::uint16_t word) {
        text.insert(text.begin() + column, byte);
        words.insert(words.begin() + column, word);
    }
    void Erase(int column) {
        text.erase(text.begin() + column);
        words.erase(words.begin() + column);
    }
};

// A line and column; "none" is (-1, -1).
struct TextPosition {
    int line = -1;
    int column = -1;

    bool IsSet() const { return line >= 0 && column >= 0; }
    friend auto operator<=>(const TextPosition&, const TextPosition&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const TextPosition& p) {
    return out << "(" << p.line << ", " << p.column << ")";
}

} // namespace qvr
