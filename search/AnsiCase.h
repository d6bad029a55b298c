#pragma once
// Case rules of the book's code page (Windows-1252).
//
// A query is lowered with the full table of the code page, a book text only in its ASCII
// letters: "CAFÉ" in a text does not match the query "café", because É stays É in the text
// while the query's é stays é.

#include <cstdint>
#include <string>
#include <string_view>

namespace qvr {

// The Windows-1252 lower case of one byte: A–Z, À–Þ except ×, and Š, Œ, Ž, Ÿ.
std::uint8_t AnsiLower(std::uint8_t byte);
std::string AnsiLower(std::string_view text);

constexpr bool IsAsciiLetter(std::uint8_t byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

constexpr std::uint8_t AsciiLower(std::uint8_t byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<std::uint8_t>(byte + ('a' - 'A')) : byte;
}

// Equal after both are lowered with the code page's table.
bool EqualIgnoringAnsiCase(std::string_view a, std::string_view b);

} // namespace qvr
