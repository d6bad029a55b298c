/*
 * Maps bytes to lower case through a 256-entry table built at compile time, so the result does not
 * depend on the locale. Lowering one byte, lowering a string and comparing without case all read
 * that same table and therefore agree.
 */
#include "search/AnsiCase.h"

#include <algorithm>
#include <array>

namespace qvr {
namespace {

// Starts as the identity, so a byte without a lower case maps to itself.
constexpr std::array<std::uint8_t, 256> MakeLowerTable() {
    std::array<std::uint8_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        table[static_cast<std::size_t>(byte)] = static_cast<std::uint8_t>(byte);
    }
    for (int byte = 'A'; byte <= 'Z'; ++byte) {
        table[static_cast<std::size_t>(byte)] = static_cast<std::uint8_t>(byte + 0x20);
    }
    // In this range the lower case lies 0x20 higher: 0xC9 becomes 0xE9.
    for (int byte = 0xC0; byte <= 0xDE; ++byte) {
        if (byte != 0xD7) { // the multiplication sign has no lower case
            table[static_cast<std::size_t>(byte)] = static_cast<std::uint8_t>(byte + 0x20);
        }
    }
    table[0x8A] = 0x9A; // S with caron
    table[0x8C] = 0x9C; // OE ligature
    table[0x8E] = 0x9E; // Z with caron
    table[0x9F] = 0xFF; // Y with diaeresis
    return table;
}

constexpr std::array<std::uint8_t, 256> kLowerTable = MakeLowerTable();

} // namespace

std::uint8_t AnsiLower(std::uint8_t byte) {
    return kLowerTable[byte];
}

std::string AnsiLower(std::string_view text) {
    std::string lowered(text);
    for (auto& c : lowered) {
        // char may be signed; without the cast a byte from 0x80 up would become a negative index.
        c = static_cast<char>(kLowerTable[static_cast<std::uint8_t>(c)]);
    }
    return lowered;
}

bool EqualIgnoringAnsiCase(std::string_view a, std::string_view b) {
    // Passing both ends makes texts of different length unequal instead of reading past the
    // shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return kLowerTable[static_cast<std::uint8_t>(x)] ==
               kLowerTable[static_cast<std::uint8_t>(y)];
    });
}

} // namespace qvr
