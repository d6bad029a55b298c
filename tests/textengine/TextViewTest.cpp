/*
 * Raw text goes in through Load or SetText, and the tests compare what the view then holds: shown
 * lines, font bits in the words, sections, and the mapping between line columns and raw offsets.
 * The tables drive one raw string per case through a fresh TopicFixture. The single tests cover
 * edges, a plain CTextView, and layouts that are refused.
 */
#include "textengine/TextView.h"

#include "tests/textengine/ViewFixture.h"

#include <gtest/gtest.h>

namespace qvr::test {
namespace {

// In lines, '|' separates lines, and '~', '#' and '@' stand for a tab cell, an icon and a note
// marker.
struct EscapeCase {
    const char* label;
    std::string raw;
    std::string lines;
};

class EscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeTest, ShowsWhatTheEscapesLeave) {
    TopicFixture f;
    f.Load(GetParam().raw);
    EXPECT_EQ(AllLines(*f.view), GetParam().lines);
}

// \F takes at most three digits, so "\F1234" leaves "4". Without a digit, the next character is
// still eaten. \M3 indents from the following line on, which is why "cd" stays unindented.
INSTANTIATE_TEST_SUITE_P(
    Markup, EscapeTest,
    ::testing::Values(
        EscapeCase{"BackgroundEatsNonDigit", "\\Bxyz", "yz"},
        EscapeCase{"ColourDigit", "\\C2ab", "ab"}, EscapeCase{"FontTwoDigits", "\\F12x", "x"},
        EscapeCase{"FontStopsAtThreeDigits", "\\F1234", "4"},
        EscapeCase{"FontWithoutDigit", "\\Fxy", "y"},
        EscapeCase{"SectionBlankIsShown", "\\S x", " x"},
        EscapeCase{"SectionLetter", "a\\Scb", "ab"}, EscapeCase{"UnknownLetterShown", "\\Q", "Q"},
        EscapeCase{"DoubledBackslash", "a\\\\b", "a\\b"},
        EscapeCase{"LineBreak", "ab\\Rcd", "ab|cd"},
        EscapeCase{"IndentFromNextLine", "ab\\M3cd\\Ref", "abcd|   ef"},
        EscapeCase{"IndentWithoutDigit", "\\Mxab", "ab"}, EscapeCase{"TabCell", "\\T2x", "~x"},
        EscapeCase{"TabWithoutDigit", "\\Txy", "y"}, EscapeCase{"InlineIcon", "a\\I12b", "a#b"},
        EscapeCase{"IconWithoutDigit", "a\\Ib", "ab"}, EscapeCase{"NoteEscape", "a\\N5b", "a@b"},
        EscapeCase{"Byte80Skipped", "a\x80z", "az"}, EscapeCase{"EscapeAtEnd", "ab\\", "ab"},
        EscapeCase{"EmptyText", "", ""}, EscapeCase{"LeadingNul", std::string("\0abc", 4), ""}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

TEST(TextViewTest, EmptyTextLeavesNoLines) {
    TopicFixture f;
    f.Load(std::string("\0abc", 4));
    EXPECT_EQ(f.view->LineCount(), 0);
    EXPECT_TRUE(f.view->RawText().empty());
}

// The low four bits hold a style code, not the variant number: 3 is kept as 4.
TEST(TextViewTest, FontEscapeSetsTheWordsVariant) {
    TopicFixture f;
    f.Load("\\F12x\\F3y\\F16z");
    const LineRecord& line = *f.view->LineAt(0);
    EXPECT_EQ(f.view->DecodeFont(line.words[0]), 12);
    EXPECT_EQ(line.words[0] & 0x0F, 11); // variant 12 has style code 11
    EXPECT_EQ(line.words[1] & 0x0F, 4);
    EXPECT_EQ(line.words[2], 0x0410); // variant 16 has no style code
}

// The lines are "a", "b" and "cde". The letter in \Sc stands for section 2.
TEST(TextViewTest, SectionMarksRecordTheirLine) {
    TopicFixture f;
    f.Load("a\\Rb\\Sc\\Rc\\S7d\\S45e");
    EXPECT_EQ(f.view->SectionLine(2), 1);
    EXPECT_EQ(f.view->SectionLine(7), 2);
    EXPECT_EQ(f.view->SectionOfLine(2), 7);
    EXPECT_EQ(f.view->SectionOfLine(1), 2);
}

struct MappingCase {
    const char* label;
    std::string raw;
    int column;
    std::int32_t rawOffset;
};

class MappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(MappingTest, ColumnsAndRawOffsetsMapBothWays) {
    TopicFixture f;
    f.Load(GetParam().raw);
    EXPECT_EQ(f.view->ColumnToRaw(0, GetParam().column), GetParam().rawOffset);
    EXPECT_EQ(f.view->RawToColumn(0, GetParam().rawOffset), GetParam().column);
}

// In "ab\B1cd" column 3 is 'd', at raw offset 6, since the three escape bytes take no column. A
// font escape does take one here, though it shows nothing: in "\F12x" the 'x' is column 1.
INSTANTIATE_TEST_SUITE_P(
    Mapping, MappingTest,
    ::testing::Values(MappingCase{"PlainText", "abcd", 2, 2},
                      MappingCase{"ColourEscapeCountsNothing", "ab\\B1cd", 3, 6},
                      MappingCase{"FontLastDigitCountsOne", "\\F12x", 1, 4},
                      MappingCase{"DoubledBackslashCountsOne", "\\\\ab", 1, 2},
                      MappingCase{"IconCountsOne", "\\I12bc", 1, 4},
                      MappingCase{"SectionLetterCountsNothing", "\\Sabc", 1, 4},
                      MappingCase{"Byte80CountsOne", "a\x80z", 2, 2}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// A column past the end runs on to the text's end at offset 8, while a line that does not exist
// gives -1.
TEST(TextViewTest, MappingEdges) {
    TopicFixture f;
    f.Load("abc\\Rdef");
    EXPECT_EQ(f.view->ColumnToRaw(0, 0), 0);
    EXPECT_EQ(f.view->ColumnToRaw(1, 0), 5);
    EXPECT_EQ(f.view->RawToColumn(0, 7), -1); // beyond the line's text
    EXPECT_EQ(f.view->RawToColumn(1, 7), 2);
    EXPECT_EQ(f.view->ColumnToRaw(0, 99), 3 + 2 + 3); // walk stops at the NUL
    EXPECT_EQ(f.view->ColumnToRaw(9, 0), -1);
}

// Only the backslash is dropped here; the letter and its digits stay and take columns.
TEST(TextViewTest, PlainViewTreatsObjectLettersAsText) {
    FakeTextViewHost host;
    CTextView view(host, host);
    view.SetLayoutWidth(392);
    view.SetText("a\\I3b\\S1c");
    EXPECT_EQ(AllLines(view), "aI3bS1c");
    EXPECT_EQ(view.ColumnToRaw(0, 2), 3);
}

TEST(TextViewTest, NarrowWidthIsRefused) {
    TopicFixture f(16);
    f.Load("abc");
    EXPECT_EQ(f.view->LineCount(), 0);
    TopicFixture g(17);
    g.Load("abc");
    EXPECT_EQ(g.view->LineCount(), 1);
    g.view->Layout(10, nullptr);
    EXPECT_EQ(g.view->LineCount(), 1); // a refused relayout keeps the lines
}

// Free memory must be set before Load, because the layout happens there.
TEST(TextViewTest, NoMemoryForLinesLeavesTheViewEmpty) {
    TopicFixture f;
    f.host.freeMemory = 299999;
    f.Load("abc");
    EXPECT_EQ(f.view->LineCount(), 0);
}

} // namespace
} // namespace qvr::test
