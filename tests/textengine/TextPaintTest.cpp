#include "tests/textengine/ViewFixture.h"

#include <gtest/gtest.h>

namespace qvr::test {
namespace {

TEST(TextPaintTest, LineIsDrawnAsRunsOfEqualWords) {
    TopicFixture f;
    f.Load("ab\\F1cd\\F0e");
    f.view->PaintLine(f.host.surface, 0);
    const auto runs = f.host.surface.RunsOnly();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "ab");
    EXPECT_EQ(runs[0].at, (Point{0, 16}));
    EXPECT_EQ(runs[1].text, "cd");
    EXPECT_EQ(runs[1].at, (Point{16, 16}));
    EXPECT_EQ(runs[1].font, f.host.fonts[1].get());
    EXPECT_EQ(runs[2].at, (Point{34, 16}));   // bold is 9 wide
    EXPECT_EQ(runs[0].textColour, 0x000003u); // the font colour setting
}

TEST(TextPaintTest, TabCellThenIconDrawsTheIconPastTheCells) {
    TopicFixture f;
    f.view->SetMargins({4, 4, 0, 0});
    f.Load("\\T2\\I1\\I7x");
    f.view->PaintLine(f.host.surface, 0);
    const auto calls = f.host.surface.RunsOnly();
    // Icon 7 draws nothing but still takes its 18 units, as the position of "x" shows.
    ASSERT_EQ(calls.size(), 2u); // icon 7 has no picture
    EXPECT_EQ(calls[0].kind, DrawCall::Kind::Icon);
    EXPECT_EQ(calls[0].resource, 180);
    // The margin of 4 and two tab cells of 8 come before the icon, whose top lies 14 above the
    // baseline.
    EXPECT_EQ(calls[0].at, (Point{4 + 16, 16 - 14}));
    EXPECT_EQ(calls[1].text, "x");
    EXPECT_EQ(calls[1].at.x, 4 + 16 + 18 + 18);
}

// The x carries both the highlight flag 2 and the search flag 4 and is also selected; the y
// carries only the highlight. Selection must win on the first without changing the colours of the
// last.
TEST(TextPaintTest, SelectedHitInHighlightIsInverseVideo) {
    TopicFixture f;
    f.Load("\\B2\\C2\\B4\\C4x \\B2\\C2y");
    f.view->MarkSelection({0, 0}, {0, 0});
    f.view->PaintLine(f.host.surface, 0);
    const auto runs = f.host.surface.RunsOnly();
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs[0].backColour, 0x000000u);
    EXPECT_EQ(runs[0].textColour, 0xFFFFFFu);
    EXPECT_EQ(runs.back().backColour, 0x00FFFFu); // highlight colour
    EXPECT_EQ(runs.back().textColour, 0x000001u);
}

TEST(TextPaintTest, NoteMarkerIsDrawnTwelveAboveTheBaseline) {
    TopicFixture f;
    // Note 1 is anchored at character 2. The record is stored before the topic is loaded, and the
    // marker then splits the line into "ab", the icon and " cd".
    f.store.records[PersonalKey('D', TopicFixture::kTopic, 1)] = [] {
        CNoteAnchorTable table;
        table.Use(1, 2);
        return table.Serialise();
    }();
    f.Load("ab cd");
    f.view->PaintLine(f.host.surface, 0);
    const auto calls = f.host.surface.RunsOnly();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].resource, kNoteIconResource);
    EXPECT_EQ(calls[1].at, (Point{16, 16 - 12}));
}

TEST(TextPaintTest, VisibleLinesAreCountedFromLineZero) {
    TopicFixture f;
    f.host.client = {400, 60};
    f.Load("\\F8a\\Rb\\Rc\\Rd\\Re\\Rf");
    // Heights 20, 20, 20, ...: three lines reach the 60 units, so two count as visible.
    EXPECT_EQ(f.view->VisibleLines(), 2);
    // Six lines with two visible allow a top line of up to 4, so 3 is taken as it is.
    f.view->ScrollTo(3);
    f.view->RecountVisible(-1);
    EXPECT_EQ(f.view->VisibleLines(), 2);
    EXPECT_EQ(f.view->TopLine(), 3);
}

struct VisibleCase {
    const char* label;
    std::string raw;
    int clientHeight;
    // Must not exceed the number of lines less the visible ones, or ScrollTo limits it and the
    // TopLine check fails. Both cases have six lines, so the limits are 4 and 3.
    int topLine;
    int visible;
};

class VisibleTest : public ::testing::TestWithParam<VisibleCase> {};

// The count adds line heights from line 0, whatever the top line: with lines of different
// heights, counting from the top line gives another figure.
TEST_P(VisibleTest, VisibleLinesAreCountedFromLineZeroWhateverTheTopLine) {
    TopicFixture f;
    f.host.client = {400, GetParam().clientHeight};
    f.Load(GetParam().raw);
    f.view->ScrollTo(GetParam().topLine);
    f.view->RecountVisible(-1);
    // The recount must leave the top line where it was, otherwise the case would not test a count
    // made while scrolled.
    EXPECT_EQ(f.view->TopLine(), GetParam().topLine);
    EXPECT_EQ(f.view->VisibleLines(), GetParam().visible);
}

// Font 0 lines are 16 high, font 8 lines 20.
INSTANTIATE_TEST_SUITE_P(
    Heights, VisibleTest,
    ::testing::Values(
        // 20 + 16 + 16 reaches 50: two lines, where the 16-high lines from line 2 would give 3.
        VisibleCase{"TallFirstLine", "\\F8a\\F0\\Rb\\Rc\\Rd\\Re\\Rf", 50, 2, 2},
        // 16 + 16 + 16 + 20 reaches 50: three lines, where the 20-high ones from line 3 give 2.
        VisibleCase{"TallLaterLines", "a\\Rb\\Rc\\R\\F8d\\Re\\Rf", 50, 3, 3}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

struct ColourCase {
    const char* label;
    // 2 is a highlight and 4 a search hit; a character can carry both.
    std::vector<int> marks; // flag values marked on the character
    bool selected;
    Colour back;
    Colour text;
};

class ColourTest : public ::testing::TestWithParam<ColourCase> {};

// The first matching flag wins: selection, then search hit, then highlight.
TEST_P(ColourTest, RunColoursFollowTheFlags) {
    TopicFixture f;
    f.Load("x");
    for (const int value : GetParam().marks) {
        // Both ends of a range are included, so {0, 0} marks the single character.
        f.view->MarkRanges(std::vector<CharRange>{{0, 0}}, value);
    }
    if (GetParam().selected) {
        f.view->MarkSelection({0, 0}, {0, 0});
    }
    f.view->PaintLine(f.host.surface, 0);
    const auto runs = f.host.surface.RunsOnly();
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs[0].backColour, GetParam().back);
    EXPECT_EQ(runs[0].textColour, GetParam().text);
}

// FakeTextViewHost: highlight 0x00FFFF on 0x000001, search 0xFF00FF on 0x000002, font colour
// 0x000003 on the window's 0xFFFFFF; selection is window text 0x000000 under window colour.
INSTANTIATE_TEST_SUITE_P(
    Flags, ColourTest,
    ::testing::Values(ColourCase{"Plain", {}, false, 0xFFFFFF, 0x000003},
                      ColourCase{"Highlight", {2}, false, 0x00FFFF, 0x000001},
                      ColourCase{"SearchHit", {4}, false, 0xFF00FF, 0x000002},
                      ColourCase{"SearchWinsOverHighlight", {2, 4}, false, 0xFF00FF, 0x000002},
                      ColourCase{"SelectionWinsOverBoth", {2, 4}, true, 0x000000, 0xFFFFFF}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// Heights 16, 32, 48 reach the client height of 40 at the third line, so two lines count as
// visible and the top line of these four can go no further than 2.
TEST(TextPaintTest, ScrollingAtTheLimitsDoesNothing) {
    TopicFixture f;
    f.host.client = {400, 40};
    f.Load("a\\Rb\\Rc\\Rd");
    f.view->LineUp();
    EXPECT_TRUE(f.host.scrolls.empty());
    f.view->LineDown();
    f.view->LineDown();
    // Going down a line moves the content up, hence the negative distance; going up gives a
    // positive one.
    ASSERT_EQ(f.host.scrolls, (std::vector<int>{-16, -16}));
    EXPECT_EQ(f.view->TopLine(), 2);
    f.view->LineDown();
    EXPECT_EQ(f.host.scrolls.size(), 2u);
    f.view->LineUp();
    EXPECT_EQ(f.host.scrolls.back(), 16);
}

TEST(TextPaintTest, PagesAndScrollToStayInRange) {
    TopicFixture f;
    f.host.client = {400, 50};
    f.Load(Repeat("x\\R", 10));
    // 16 * 3 = 48 is still below 50 and the fourth line reaches 64, so three lines count as
    // visible and a page down moves by three.
    EXPECT_EQ(f.view->VisibleLines(), 3);
    f.view->PageDown();
    EXPECT_EQ(f.view->TopLine(), 3);
    f.view->ScrollTo(100);
    // A target past the end is limited so that the last page stays full.
    EXPECT_EQ(f.view->TopLine(), f.view->LineCount() - 3);
    f.view->PageUp();
    f.view->PageUp();
    f.view->PageUp();
    EXPECT_EQ(f.view->TopLine(), 0);
    // Line numbers run to LineCount() - 1, so the count itself is refused.
    EXPECT_FALSE(f.view->SetTopLine(f.view->LineCount()));
}

TEST(TextPaintTest, EraseFillsWithTheWindowColour) {
    TopicFixture f;
    f.Load("ab");
    // The fill has to be the first call, because anything drawn before it would be painted over.
    f.view->Paint(f.host.surface, {0, 0, 10, 10});
    ASSERT_FALSE(f.host.surface.Calls().empty());
    EXPECT_EQ(f.host.surface.Calls()[0].kind, DrawCall::Kind::Fill);
    EXPECT_EQ(f.host.surface.Calls()[0].colour, 0xFFFFFFu);
}

} // namespace
} // namespace qvr::test
