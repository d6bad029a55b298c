/*
 * Checks changes of case, comparison and character classes for single-byte text in Windows code
 * page 1252. The Ansi functions also convert accented letters, while the Ascii ones leave bytes
 * above 0x7F alone. Chosen bytes and texts come first, then loops over all 256 values hold the
 * functions to one another.
 */
#include "platform/AnsiText.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

TEST(AnsiTextTest, LowerTable) {
    struct Case {
        const char* label;
        std::uint8_t byte;
        std::uint8_t lower;
    };
    // Adding 0x20 is not enough for every capital: 0x8A goes to 0x9A and 0x9F to 0xFF. 0xD7 lies
    // among the accented capitals but is a sign, so it must stay.
    const Case cases[] = {
        {"A", 'A', 'a'},
        {"Z", 'Z', 'z'},
        {"a stays", 'a', 'a'},
        {"@ before A", '@', '@'},
        {"[ after Z", '[', '['},
        {"A grave", 0xC0, 0xE0},
        {"E acute", 0xC9, 0xE9},
        {"multiplication sign", 0xD7, 0xD7},
        {"thorn", 0xDE, 0xFE},
        {"sharp s has no capital", 0xDF, 0xDF},
        {"e acute stays", 0xE9, 0xE9},
        {"S caron", 0x8A, 0x9A},
        {"OE", 0x8C, 0x9C},
        {"Z caron", 0x8E, 0x9E},
        {"Y diaeresis", 0x9F, 0xFF},
        {"euro sign", 0x80, 0x80},
        {"zero", 0x00, 0x00},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnsiLower(c.byte), c.lower) << c.label;
    }
}

TEST(AnsiTextTest, TextsAndComparison) {
    EXPECT_EQ(AnsiLower("CAF\xC9 Noir"), "caf\xE9 noir");
    EXPECT_EQ(AsciiLower(std::uint8_t{0xC9}), 0xC9);
    EXPECT_EQ(AsciiLower('Q'), 'q');
    EXPECT_TRUE(EqualIgnoringAnsiCase("Caf\xC9", "cAF\xE9"));
    EXPECT_FALSE(EqualIgnoringAnsiCase("fever", "fevers"));
    EXPECT_FALSE(EqualIgnoringAnsiCase("fever", "fevel"));
    EXPECT_TRUE(IsAsciiLetter('z'));
    EXPECT_FALSE(IsAsciiLetter(std::uint8_t{0xE9}));
    EXPECT_EQ(AsciiLower("CAF\xC9 Noir"), "caf\xC9 noir");
    EXPECT_TRUE(LessIgnoringAnsiCase("apple", "Banana"));
    EXPECT_FALSE(LessIgnoringAnsiCase("Banana", "apple"));
    // The literal is split because a hex escape takes in every hex digit that follows, and the c
    // of "clair" is one.
    EXPECT_TRUE(LessIgnoringAnsiCase("\xC9"
                                     "clair",
                                     "\xEA"
                                     "tre")); // É lowers to é, before ê
    // Texts that differ only in case are equal, so neither is less, as a sort or an ordered
    // container requires.
    EXPECT_FALSE(LessIgnoringAnsiCase("cold", "COLD"));
}

// Bytes above 0x7F are never digits or ASCII letters, whatever the locale says of them.
TEST(AnsiTextTest, ClassesAreTheAsciiOnes) {
    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<std::uint8_t>(byte);
        EXPECT_EQ(IsAsciiDigit(b), byte >= '0' && byte <= '9') << byte;
        // Setting bit 0x20 folds capitals onto small letters: 'Q' is 0x51 and becomes 0x71, 'q'.
        // '@' becomes 0x60, just below 'a', and stays out.
        EXPECT_EQ(IsAsciiLetter(b), (byte | 0x20) >= 'a' && (byte | 0x20) <= 'z') << byte;
        EXPECT_EQ(AsciiUpper(AsciiLower(b)), IsAsciiLetter(b) ? (byte & ~0x20) : byte) << byte;
    }
    EXPECT_EQ(AsciiUpper('q'), 'Q');
    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<std::uint8_t>(byte);
        // A byte that lowering changes is a capital. Getting the same byte back shows that no two
        // capitals share a small letter.
        if (AnsiLower(b) != b) {
            EXPECT_EQ(AnsiUpper(AnsiLower(b)), b) << byte;
        }
    }
    // Taking off 0x20 would give 0xDF, the sharp s.
    EXPECT_EQ(AnsiUpper(std::uint8_t{0xFF}), 0x9F); // y diaeresis
    EXPECT_EQ(AnsiUpper(std::uint8_t{0xDF}), 0xDF); // sharp s
    // Taking off 0x20 here would turn the division sign into the multiplication sign, 0xD7.
    EXPECT_EQ(AnsiUpper(std::uint8_t{0xF7}), 0xF7); // division sign
    EXPECT_TRUE(IsAsciiDigit('7'));
}

} // namespace
} // namespace qvr
