#pragma once
// Case and character classes of the book's code page (Windows-1252), the same under every
// locale. The one place the program asks whether a byte is a digit or a letter, or lowers or
// raises one: search, the text view, layout and the list dialogs all use these.
//
// Searching lowers the query with the code page's full table but a book text only in its ASCII
// letters: "CAFÉ" in a text does not match the query "café", because É stays É in the text while
// the query's é stays é. AnsiLower is the table, AsciiLower the text's rule.

#include <cstdint>
#include <string>
#include <string_view>

namespace qvr {

constexpr bool IsAsciiDigit(std::uint8_t byte) {
    return byte >= '0' && byte <= '9';
}
constexpr bool IsAsciiDigit(char c) {
    return IsAsciiDigit(static_cast<std::uint8_t>(c));
}

constexpr bool IsAsciiUpper(std::uint8_t byte) {
    return byte >= 'A' && byte <= 'Z';
}
constexpr bool IsAsciiUpper(char c) {
    return IsAsciiUpper(static_cast<std::uint8_t>(c));
}

constexpr bool IsAsciiLetter(std::uint8_t byte) {
    return IsAsciiUpper(byte) || (byte >= 'a' && byte <= 'z');
}
constexpr bool IsAsciiLetter(char c) {
    return IsAsciiLetter(static_cast<std::uint8_t>(c));
}

constexpr std::uint8_t AsciiLower(std::uint8_t byte) {
    return IsAsciiUpper(byte) ? static_cast<std::uint8_t>(byte + ('a' - 'A')) : byte;
}
constexpr char AsciiLower(char c) {
    return static_cast<char>(AsciiLower(static_cast<std::uint8_t>(c)));
}

constexpr std::uint8_t AsciiUpper(std::uint8_t byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<std::uint8_t>(byte - ('a' - 'A')) : byte;
}
constexpr char AsciiUpper(char c) {
    return static_cast<char>(AsciiUpper(static_cast<std::uint8_t>(c)));
}

// How many decimal digits stand in text from position from on, at most maxDigits.
constexpr int AsciiDigitRun(std::string_view text, std::size_t from, int maxDigits) {
    int count = 0;
    while (count < maxDigits && from + static_cast<std::size_t>(count) < text.size() &&
           IsAsciiDigit(text[from + static_cast<std::size_t>(count)])) {
        ++count;
    }
    return count;
}

// The text with its ASCII letters lowered (raised) and every other byte as it was.
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);
// Equal after both are lowered in their ASCII letters only (keys of the settings file).
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

// The Windows-1252 lower case of one byte: A–Z, À–Þ except ×, and Š, Œ, Ž, Ÿ.
std::uint8_t AnsiLower(std::uint8_t byte);
std::string AnsiLower(std::string_view text);

// The inverse of AnsiLower: a–z, à–þ except ÷, and š, œ, ž, ÿ; ß has no capital.
std::uint8_t AnsiUpper(std::uint8_t byte);
char AnsiUpper(char c);

// Equal after both are lowered with the code page's table.
bool EqualIgnoringAnsiCase(std::string_view a, std::string_view b);
// Before in the order of bytes lowered with the code page's table (a sorted list box's order).
bool LessIgnoringAnsiCase(std::string_view a, std::string_view b);

} // namespace qvr
