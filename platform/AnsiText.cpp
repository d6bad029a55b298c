/*
 * Folds the case of Windows-1252 bytes through two 256-entry tables built at compile time, the
 * upper one derived from the lower one. The functions named Ansi use the tables, while those named
 * Ascii rely on the header's arithmetic and leave bytes above 0x7F alone. Comparisons fold byte by
 * byte without building new strings.
 */
#include "platform/AnsiText.h"

#include <algorithm>
#include <array>

namespace qvr {
namespace {

// Starts with each byte mapped to itself, then overwrites the capitals, so anything not named
// below stays unchanged.
constexpr std::array<std::uint8_t, 256> MakeLowerTable() {
    std::array<std::uint8_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        table[static_cast<std::size_t>(byte)] = static_cast<std::uint8_t>(byte);
    }
    for (int byte = 'A'; byte <= 'Z'; ++byte) {
        table[static_cast<std::size_t>(byte)] = static_cast<std::uint8_t>(byte + 0x20);
    }
    // The accented capitals lie 0x20 below their small letters: 0xC9 (É) becomes 0xE9 (é).
    for (int byte = 0xC0; byte <= 0xDE; ++byte) {
        if (byte != 0xD7) { // the multiplication sign has no lower case
            table[static_cast<std::size_t>(byte)] = static_cast<std::uint8_t>(byte + 0x20);
        }
    }
    // These four do not follow the 0x20 step, so they are set one by one.
    table[0x8A] = 0x9A; // S with caron
    table[0x8C] = 0x9C; // OE ligature
    table[0x8E] = 0x9E; // Z with caron
    table[0x9F] = 0xFF; // Y with diaeresis
    return table;
}

constexpr std::array<std::uint8_t, 256> kLowerTable = MakeLowerTable();

constexpr std::array<std::uint8_t, 256> MakeUpperTable() {
    std::array<std::uint8_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        table[static_cast<std::size_t>(byte)] = static_cast<std::uint8_t>(byte);
    }
    // Inverts the lower table: 0xC9 lowers to 0xE9, so entry 0xE9 becomes 0xC9. No two capitals
    // share a small letter, so no entry is overwritten twice. 0xDF and 0xF7 are nobody's lower
    // case and stay themselves.
    for (int byte = 0; byte < 256; ++byte) {
        const std::uint8_t lower = kLowerTable[static_cast<std::size_t>(byte)];
        if (lower != byte) {
            table[lower] = static_cast<std::uint8_t>(byte);
        }
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kUpperTable = MakeUpperTable();

// The cast matters where char is signed: 0xE9 would otherwise be the index -23.
std::uint8_t Lowered(char c) {
    return kLowerTable[static_cast<std::uint8_t>(c)];
}

} // namespace

std::string AsciiLower(std::string_view text) {
    std::string lowered(text);
    for (auto& c : lowered) {
        c = AsciiLower(c);
    }
    return lowered;
}

std::string AsciiUpper(std::string_view text) {
    std::string raised(text);
    for (auto& c : raised) {
        c = AsciiUpper(c);
    }
    return raised;
}

// With both ends given, std::equal returns false for texts of different length and does not read
// past the shorter one.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::uint8_t AnsiLower(std::uint8_t byte) {
    return kLowerTable[byte];
}

std::uint8_t AnsiUpper(std::uint8_t byte) {
    return kUpperTable[byte];
}

char AnsiUpper(char c) {
    return static_cast<char>(kUpperTable[static_cast<std::uint8_t>(c)]);
}

std::string AnsiLower(std::string_view text) {
    std::string lowered(text);
    for (auto& c : lowered) {
        c = static_cast<char>(Lowered(c));
    }
    return lowered;
}

bool EqualIgnoringAnsiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return Lowered(x) == Lowered(y); });
}

// Compares unsigned byte values, not a language's alphabet: É folds to 0xE9 and so sorts after z
// (0x7A). A text that is the beginning of another comes first.
bool LessIgnoringAnsiCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lowered(x) < Lowered(y); });
}

} // namespace qvr
