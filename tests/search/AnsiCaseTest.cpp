/*
 * Lowers single bytes against a table of expected pairs, then runs the string form, the ASCII-only
 * form and the case-blind comparison on short texts.
 */
#include "search/AnsiCase.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

TEST(AnsiCaseTest, LowerTable) {
    struct Case {
        const char* label;
        std::uint8_t byte;
        std::uint8_t lower;
    };
    // No single offset fits: 0xC0 moves by 0x20, 0x8A by 0x10 and 0x9F by 0x60, while 0xD7 lies
    // among the accented capitals and must stay.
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

TEST(AnsiCaseTest, TextsAndComparison) {
    EXPECT_EQ(AnsiLower("CAF\xC9 Noir"), "caf\xE9 noir");
    // AsciiLower changes just A to Z, so it leaves the byte that AnsiLower turns into 0xE9.
    EXPECT_EQ(AsciiLower(0xC9), 0xC9);
    EXPECT_EQ(AsciiLower('Q'), 'q');
    EXPECT_TRUE(EqualIgnoringAnsiCase("Caf\xC9", "cAF\xE9"));
    EXPECT_FALSE(EqualIgnoringAnsiCase("fever", "fevers"));
    EXPECT_FALSE(EqualIgnoringAnsiCase("fever", "fevel"));
    EXPECT_TRUE(IsAsciiLetter('z'));
    EXPECT_FALSE(IsAsciiLetter(0xE9));
}

} // namespace
} // namespace qvr
