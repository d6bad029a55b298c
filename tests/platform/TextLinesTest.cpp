/*
 * Checks the helpers that split text into lines and trim its ends, with literal inputs that fix
 * exactly which characters go.
 */
#include "platform/TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvr {
namespace {

std::vector<std::string> AllLines(std::string_view text) {
    std::vector<std::string> lines;
    // Relies on TakeLine shortening the view it is given; a call that took nothing would loop here
    // for ever.
    while (!text.empty()) {
        lines.emplace_back(TakeLine(text));
    }
    return lines;
}

TEST(TextLinesTest, LinesReadTheSameWithEitherLineEnd) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(AllLines("a\nb\n"), (Lines{"a", "b"}));
    EXPECT_EQ(AllLines("a\r\nb\r\n"), (Lines{"a", "b"}));
    EXPECT_EQ(AllLines("a\r\n\r\nlast"), (Lines{"a", "", "last"})) << "no end after the last";
    EXPECT_EQ(AllLines("\n"), (Lines{""}));
    // The final CR has no LF after it and still goes, which leaves an empty second line, while the
    // CR inside the first line stays.
    EXPECT_EQ(AllLines("a\rb\n\r"), (Lines{"a\rb", ""})) << "only a CR before the LF goes";
    EXPECT_TRUE(AllLines("").empty());
}

TEST(TextLinesTest, BlanksAreSpaceTabAndCarriageReturn) {
    EXPECT_EQ(TrimBlanks(" \t key = a value \r"), "key = a value");
    EXPECT_EQ(TrimBlanks(" \t\r "), "");
    EXPECT_EQ(TrimBlanks("\x01x\xA0"), "\x01x\xA0") << "nothing else is a blank";
}

TEST(TextLinesTest, TitlesLoseEveryTrailingSpaceAndNothingElse) {
    EXPECT_EQ(WithoutTrailingSpaces("Colds   "), "Colds");
    EXPECT_EQ(WithoutTrailingSpaces("  Hay fever  "), "  Hay fever");
    EXPECT_EQ(WithoutTrailingSpaces("A\t "), "A\t");
    EXPECT_EQ(WithoutTrailingSpaces("    "), "");
}

} // namespace
} // namespace qvr
