/*
 * Checks that a range of character positions in a raw topic text reads back as the text a reader
 * sees. The first tests call CDisplayText alone; the last one loads the same raw text into a view
 * with notes and a highlight and compares the two. Both ends of a range are included.
 */
#include "textengine/DisplayText.h"

#include "tests/textengine/ViewFixture.h"

#include <gtest/gtest.h>

namespace qvr::test {
namespace {

struct PassageCase {
    const char* label;
    std::string raw;
    CharRange range;
    std::string passage;
};

class PassageTest : public ::testing::TestWithParam<PassageCase> {};

TEST_P(PassageTest, RangesReadBackAsTheShownCharacters) {
    EXPECT_EQ(CDisplayText(GetParam().raw).Passage(GetParam().range), GetParam().passage);
}

// Positions count shown cells, not raw bytes. In "x\T4y\I3z" x is 0, the tab 1, y 2, the icon 3
// and z 4: the icon takes a position but gives no text. A hard break is the reverse: it takes no
// position, so in "first line\Rsecond" the s is 10, yet it reads as a blank.
INSTANTIATE_TEST_SUITE_P(
    Display, PassageTest,
    ::testing::Values(
        PassageCase{"Plain", "Drink plenty of fluids.", {6, 11}, "plenty"},
        PassageCase{
            "WrappedLineKeepsItsBlank", "aaaa bbbb cccc dddd eeee ffff", {20, 26}, "eeee ff"},
        PassageCase{"HardBreakJoinedWithABlank", "first line\\Rsecond", {6, 15}, "line second"},
        PassageCase{"FormattingIsNotShown", "a \\F1bold\\F0 \\B2word", {2, 10}, "bold word"},
        PassageCase{"TabIsABlankIconIsLeftOut", "x\\T4y\\I3z", {0, 4}, "x yz"},
        PassageCase{"IndentCellsDoNotCount", "ab\\M5\\Rcd\\Ref", {0, 5}, "ab cd ef"},
        PassageCase{
            "LongLinesWrapAtTheirColumnLimit", Repeat("word ", 60), {195, 204}, "word word "},
        PassageCase{"ClippedToTheText", "short", {3, 400}, "rt"},
        PassageCase{"OutsideTheText", "short", {10, 20}, ""},
        PassageCase{"Reversed", "short", {3, 1}, ""}, PassageCase{"NoText", "", {0, 3}, ""}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// The characters the reader sees highlighted in a view, line by line.
std::string Highlighted(const CTopicTextView& view) {
    std::string out;
    for (int n = 0; n < view.LineCount(); ++n) {
        const LineRecord& line = *view.LineAt(n);
        // Starting at the indent skips the cells that a margin puts before the text.
        for (int c = line.indent; c < line.Length(); ++c) {
            const auto byte = line.text[static_cast<std::size_t>(c)];
            if (byte < kTabCell && (view.DecodeBackground(line.WordAt(c)) & 2) != 0) {
                out.push_back(static_cast<char>(byte));
            }
        }
    }
    return out;
}

TEST(DisplayTextTest, AgreesWithAViewThatShowsTheReadersNotes) {
    const std::string raw = "\\M2Take \\F1two\\F0 tablets\\T3with water, then rest.";
    TopicFixture f(120);
    CNoteAnchorTable table;
    table.Use(1, 9);  // after "two"
    table.Use(2, 30); // inside the highlight
    // The records go into the store before Load, so that the view finds them when it takes in the
    // topic.
    f.store.records[PersonalKey('D', TopicFixture::kTopic, 1)] = table.Serialise();
    const CharRange range{5, 20};
    f.store.records[PersonalKey('D', TopicFixture::kTopic, 2)] =
        SerialiseRanges(std::vector<CharRange>{range});
    f.Load(raw);
    ASSERT_EQ(f.view->NoteCount(), 2);
    // The width of 120 must force a wrap, or the comparison would not cover line ends.
    ASSERT_GT(f.view->LineCount(), 1);
    std::string passage = CDisplayText(raw).Passage(range);
    EXPECT_EQ(passage, "two tablets with");
    // The passage writes a tab as a blank while Highlighted leaves tab cells out, so blanks are
    // dropped from both before comparing.
    std::erase(passage, ' ');
    std::string shown = Highlighted(*f.view);
    std::erase(shown, ' ');
    EXPECT_EQ(passage, shown);
}

} // namespace
} // namespace qvr::test
