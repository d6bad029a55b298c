#include "tests/textengine/AllocationCount.h"
#include "tests/textengine/ViewFixture.h"
#include "textengine/LineRecordPool.h"
#include "textengine/TextLayoutPass.h"
#include "textengine/TopicMarkup.h"

#include <gtest/gtest.h>

#include <tuple>

namespace qvr::test {
namespace {

void ExpectSameLine(const LineRecord& a, const LineRecord& b, int n) {
    EXPECT_EQ(Shown(a), Shown(b)) << n;
    EXPECT_EQ(a.words, b.words) << n;
    EXPECT_EQ(std::tie(a.height, a.indent, a.rawStart, a.characterIndex, a.breakCount,
                       a.selectionStart, a.selectionEnd),
              std::tie(b.height, b.indent, b.rawStart, b.characterIndex, b.breakCount,
                       b.selectionStart, b.selectionEnd))
        << n;
}

// Font 0 is 8 units a character, so a width of 200 takes 25 characters (the one that crosses
// the width is still placed) and never fewer than 20.
struct BreakCase {
    const char* label;
    // Topic source with its backslash codes, which are C++ literals here, so each code's backslash
    // is doubled.
    std::string raw;
    int width;
    // The lines as Shown renders them: a tab is one "~" whatever its cells, an object is "#", and
    // indent cells are blanks.
    std::vector<std::string> lines;
};

class BreakTest : public ::testing::TestWithParam<BreakCase> {};

// Collects the lines first and compares them as one vector, so a wrong number of lines and wrong
// text both show up in a single message.
TEST_P(BreakTest, LinesAreCutAfterTheirLastBreak) {
    TopicFixture f(GetParam().width);
    f.Load(GetParam().raw);
    std::vector<std::string> lines;
    for (int n = 0; n < f.view->LineCount(); ++n) {
        lines.push_back(Shown(*f.view->LineAt(n)));
    }
    EXPECT_EQ(lines, GetParam().lines);
}

// At width 200, "aaaa bbbb cccc dddd eeee " is exactly 25 characters. With twenty a's, a semicolon
// and ten b's the line also runs to 25, but has no break to go back to, so four b's stay on it; a
// comma there sends all ten on. An indent of 5 cells uses 40 units and leaves 160, room for 20
// characters. After a no-wrap line is cut at 199 without a break, the remaining 51 characters wrap
// normally as 25, 25 and 1.
INSTANTIATE_TEST_SUITE_P(
    Breaking, BreakTest,
    ::testing::Values(
        BreakCase{"CutAtLastBlank",
                  "aaaa bbbb cccc dddd eeee ffff",
                  200,
                  {"aaaa bbbb cccc dddd eeee ", "ffff"}},
        BreakCase{"LongWordCutWhereWidthRunsOut",
                  Repeat("a", 40),
                  200,
                  {Repeat("a", 25), Repeat("a", 15)}},
        BreakCase{
            "NeverBeforeColumnTwenty", Repeat("a", 30), 17, {Repeat("a", 20), Repeat("a", 10)}},
        BreakCase{"OnlyBreakIsFirstCharacter",
                  " " + Repeat("a", 40),
                  200,
                  {" ", Repeat("a", 25), Repeat("a", 15)}},
        BreakCase{"EveryBreakCharacter",
                  "aaaaaaaaaaaaaaaaaaaa,bbbb-cccc.dddd/eeee",
                  200,
                  {"aaaaaaaaaaaaaaaaaaaa,", "bbbb-cccc.dddd/eeee"}},
        // Each break character alone: the line is cut right after it. A semicolon is none.
        BreakCase{"CutAfterBlank",
                  Repeat("a", 20) + " " + Repeat("b", 10),
                  200,
                  {Repeat("a", 20) + " ", Repeat("b", 10)}},
        BreakCase{"CutAfterComma",
                  Repeat("a", 20) + "," + Repeat("b", 10),
                  200,
                  {Repeat("a", 20) + ",", Repeat("b", 10)}},
        BreakCase{"CutAfterHyphen",
                  Repeat("a", 20) + "-" + Repeat("b", 10),
                  200,
                  {Repeat("a", 20) + "-", Repeat("b", 10)}},
        BreakCase{"CutAfterFullStop",
                  Repeat("a", 20) + "." + Repeat("b", 10),
                  200,
                  {Repeat("a", 20) + ".", Repeat("b", 10)}},
        BreakCase{"CutAfterSlash",
                  Repeat("a", 20) + "/" + Repeat("b", 10),
                  200,
                  {Repeat("a", 20) + "/", Repeat("b", 10)}},
        BreakCase{"CutAfterCarriageReturn",
                  Repeat("a", 20) + "\r" + Repeat("b", 10),
                  200,
                  {Repeat("a", 20) + "\r", Repeat("b", 10)}},
        BreakCase{"SemicolonIsNoBreak",
                  Repeat("a", 20) + ";" + Repeat("b", 10),
                  200,
                  {Repeat("a", 20) + ";bbbb", Repeat("b", 6)}},
        BreakCase{"NoWrapCutAtColumn199",
                  "\\W" + Repeat("a", 250),
                  200,
                  {Repeat("a", 199), Repeat("a", 25), Repeat("a", 25), "a"}},
        BreakCase{"NoWrapEndsAtLineBreak",
                  "\\W" + Repeat("a", 30) + "\\R" + Repeat("b", 30),
                  200,
                  {Repeat("a", 30), Repeat("b", 25), Repeat("b", 5)}},
        BreakCase{
            "TabPlacedPastTheWidth", Repeat("a", 20) + "\\T3b", 17, {Repeat("a", 20) + "~", "b"}},
        BreakCase{"ObjectIsABreak",
                  Repeat("a", 23) + "\\I1" + Repeat("b", 10),
                  200,
                  {Repeat("a", 23) + "#", Repeat("b", 10)}},
        BreakCase{"SectionMarkBreaksWithoutRepeating",
                  Repeat("a", 23) + "\\S1" + Repeat("b", 10),
                  200,
                  {Repeat("a", 23), Repeat("b", 10)}},
        BreakCase{"IndentCellsCountInThePen",
                  "x\\M5\\R" + Repeat("a", 30),
                  200,
                  {"x", "     " + Repeat("a", 20), "     " + Repeat("a", 10)}}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// Fifty groups of five make 250 characters. The last blank within the 199 columns ends the 39th
// group, so the first line takes 39 * 5 = 195 characters and 55 are left. Those need 440 units,
// more than twice the width, yet stay on one line.
TEST(TextLayoutTest, NoWrapLineWithBreaksStaysNoWrapAfterTheCut) {
    TopicFixture f(200);
    f.Load("\\W" + Repeat("aaaa ", 50));
    ASSERT_EQ(f.view->LineCount(), 2);
    EXPECT_EQ(f.view->LineAt(0)->Length(), 195);
    EXPECT_EQ(f.view->LineAt(1)->Length(), 55); // not cut at the width: still no-wrap
}

TEST(TextLayoutTest, IndentIsCountedInThePenNotInTheCharacterIndex) {
    TopicFixture f(392);
    f.Load("ab\\M5cd\\Ref\\Rgh");
    ASSERT_EQ(f.view->LineCount(), 3);
    EXPECT_EQ(f.view->LineAt(0)->indent, 0);
    EXPECT_EQ(f.view->LineAt(1)->indent, 5);
    // Four characters, "abcd", come before this line; neither the codes nor the line's own 5
    // indent cells are counted.
    EXPECT_EQ(f.view->LineAt(1)->characterIndex, 4);
    EXPECT_EQ(f.view->LineAt(2)->characterIndex, 6);
    // The count covers the breaks before the line, and each \R adds one.
    EXPECT_EQ(f.view->LineAt(1)->breakCount, 1);
    EXPECT_EQ(f.view->LineAt(2)->breakCount, 2);
}

TEST(TextLayoutTest, LineKeepsTheHeightOfACharacterThatMovedOn) {
    TopicFixture f(200);
    f.Load("aaaa \\F8" + Repeat("b", 30));
    ASSERT_GE(f.view->LineCount(), 2);
    EXPECT_EQ(f.view->LineAt(0)->height, 20);
    EXPECT_EQ(Shown(*f.view->LineAt(0)), "aaaa ");
}

TEST(TextLayoutTest, FormattingIsRestoredAtTheBreak) {
    TopicFixture f(200);
    // The break falls on a bold blank; what follows on the next line is bold again, measured
    // as bold (9 units).
    f.Load("\\F1aaaa " + Repeat("b", 10) + "\\F0" + Repeat("c", 30));
    ASSERT_GE(f.view->LineCount(), 2);
    EXPECT_EQ(Shown(*f.view->LineAt(0)), "aaaa ");
    const LineRecord& second = *f.view->LineAt(1);
    EXPECT_EQ(f.view->DecodeFont(second.words[0]), 1);
    EXPECT_EQ(f.view->DecodeFont(second.words[10]), 0);
    // Ten bold characters take 90 units. Thirteen more of 8 units reach 194, and the fourteenth
    // crosses 200 and is still placed.
    EXPECT_EQ(second.Length(), 10 + 14); // pen 90 after the bold run, then 8 a character
}

// 80,000 characters are more than 16 bits can hold, so a narrower index would wrap round.
TEST(TextLayoutTest, CharacterIndexIsCountedInThirtyTwoBits) {
    TopicFixture f(392);
    f.Load(Repeat("abcdefghi ", 8000)); // 80,000 display characters
    const LineRecord& last = *f.view->LineAt(f.view->LineCount() - 1);
    // Length() includes the indent cells and characterIndex does not, so the indent is taken off
    // before the sum is compared.
    EXPECT_EQ(last.characterIndex + last.Length() - last.indent, 80000);
    EXPECT_GT(last.breakCount, 0xFFFF - 60000);
    std::int32_t breaks = 0;
    for (int n = 0; n < f.view->LineCount(); ++n) {
        EXPECT_EQ(f.view->LineAt(n)->breakCount, breaks);
        // The loop runs up to Length() itself, so the position just after the last character
        // counts too when it holds a break.
        for (int c = 0; c <= f.view->LineAt(n)->Length(); ++c) {
            breaks += f.view->IsBreakChar(f.view->LineAt(n)->ByteAt(c)) ? 1 : 0;
        }
    }
}

TEST(TextLayoutTest, EachCharacterAndFontIsMeasuredOnce) {
    TopicFixture f(392);
    f.Load(Repeat("the quick brown fox \\F1jumps\\F0 ", 500));
    const int afterFirst = f.host.surface.MeasureCalls();
    // The text has 19 different letters and the blank, and uses two fonts, so 40 measurements are
    // the upper limit however often the phrase repeats.
    EXPECT_LE(afterFirst, 2 * 20);
    f.view->Layout(200, nullptr);
    EXPECT_EQ(f.host.surface.MeasureCalls(), afterFirst);
    f.host.fontGeneration = 2; // fonts released: widths are measured again
    f.view->Layout(300, nullptr);
    EXPECT_GT(f.host.surface.MeasureCalls(), afterFirst);
}

// The wait cursor appears above 20,000 bytes, the NUL included: 9999 pairs, one "a" and the NUL
// are exactly 20,000, while 10,000 pairs and the NUL are 20,001.
TEST(TextLayoutTest, LongTextsShowTheWaitCursor) {
    TopicFixture f(392);
    f.Load(Repeat("a ", 9999) + "a"); // 20,000 bytes with the NUL
    EXPECT_EQ(f.host.waitCursors, 0);
    f.Load(Repeat("a ", 10000));
    EXPECT_EQ(f.host.waitCursors, 1);
}

TEST(TextLayoutTest, WidthChangeOfExactlySixteenKeepsTheLayout) {
    TopicFixture f;
    f.Load(Repeat("word ", 200));
    // The layout is 16 narrower than the client area, so 216 gives 200 and 300 gives 284.
    f.view->ClientWidthChanged(216);
    EXPECT_EQ(f.view->LayoutWidth(), 200);
    // Repeating the same client width must not invalidate anything, which would mean a needless
    // repaint.
    const auto invalidations = f.host.invalidated.size();
    f.view->ClientWidthChanged(216);
    EXPECT_EQ(f.host.invalidated.size(), invalidations);
    f.view->ClientWidthChanged(300);
    EXPECT_EQ(f.view->LayoutWidth(), 284);
    // With skipResize set, the change to 500 is ignored; otherwise the width would become 484.
    f.host.skipResize = 1;
    f.view->ClientWidthChanged(500);
    EXPECT_EQ(f.view->LayoutWidth(), 284);
}

void ExpectSameLines(const CTextView& expected, const CTextView& actual) {
    ASSERT_EQ(actual.LineCount(), expected.LineCount());
    for (int n = 0; n < expected.LineCount(); ++n) {
        ExpectSameLine(*expected.LineAt(n), *actual.LineAt(n), n);
    }
}

const std::string kMixedText =
    "x\\R\\M2" + Repeat("alpha beta, gamma-delta ", 40) + "\\M0\\R\\F9Head\\F0\\T12tab\\Rend";

// A relayout writes over the previous pass's line records in place: nothing of a narrower or
// wider layout, nor a selection, may survive into the new lines.
TEST(TextLayoutTest, RelayoutGivesTheLinesOfAFreshLayout) {
    TopicFixture fresh(392);
    fresh.Load(kMixedText);
    TopicFixture reused(392);
    reused.Load(kMixedText);
    reused.view->MarkSelection({1, 3}, {2, 5});
    for (const int width : {120, 1400, 392}) {
        reused.view->Layout(width, nullptr);
    }
    ExpectSameLines(*fresh.view, *reused.view);
}

// A new view lays its text into the records of views closed before it (and a view given a new
// text, into its own): nothing of the old lines survives, and records whose buffers fit need no
// allocation.
TEST(TextLayoutTest, ANewTextTakesTheRecordsOfClosedViewsAndLaysOutTheSame) {
    CLineRecordPool::Shared().Clear();
    const std::string text = Repeat(kMixedText, 10);
    TopicFixture fresh(392);
    fresh.Load(text);
    {
        // A window of the same width whose lines were as long; its records carry a selection
        // and a note marker into the pool.
        TopicFixture closed(392);
        closed.store.records[PersonalKey('D', TopicFixture::kTopic, 1)] = [] {
            CNoteAnchorTable table;
            table.Use(1, 30);
            return table.Serialise();
        }();
        closed.Load(Repeat(kMixedText, 12));
        ASSERT_EQ(closed.view->NoteCount(), 1);
        closed.view->MarkSelection({0, 2}, {40, 5});
    }
    ASSERT_GT(CLineRecordPool::Shared().Size(), 100u);
    TopicFixture taker(392);
    const std::uint64_t before = AllocationsSoFar();
    taker.Load(text);
    ASSERT_GT(taker.view->LineCount(), 200);
    EXPECT_LT(AllocationsSoFar() - before, 30u) << "not one or two per line";
    ExpectSameLines(*fresh.view, *taker.view);

    taker.view->MarkSelection({1, 3}, {2, 5});
    taker.view->LoadText(text, {}, {}); // the same view, a new text
    ExpectSameLines(*fresh.view, *taker.view);
}

TEST(TextLayoutTest, ThePoolKeepsABoundedNumberOfRecords) {
    CLineRecordPool pool;
    std::vector<LineRecord> many(CLineRecordPool::kMaxRecords + 50);
    many.front().rawStart = 1; // the first line comes back first
    pool.Give(many);
    EXPECT_TRUE(many.empty());
    EXPECT_EQ(pool.Size(), CLineRecordPool::kMaxRecords);
    std::vector<LineRecord> taken;
    pool.Take(10, taken);
    ASSERT_EQ(taken.size(), 10u);
    EXPECT_EQ(taken.back().rawStart, 1) << "the layout pass takes spares from the back";
    EXPECT_EQ(pool.Size(), CLineRecordPool::kMaxRecords - 10);
}

// The topic markup with the view's fonts, laid out with no view.
class FakeFontMarkup final : public TopicMarkup {
public:
    explicit FakeFontMarkup(FakeTextViewHost& host) : host_(host) {}
    const Font* GetFont(int variant, Surface& surface) override {
        return host_.DisplayFont(variant, surface);
    }

private:
    FakeTextViewHost& host_;
};

// qvrbook show and the exports lay topics out with the markup alone: the lines and section
// marks must be the ones the reader's view has.
TEST(TextLayoutTest, TheMarkupAloneLaysOutTheViewsLines) {
    const std::string text = "x\\R\\S1\\M2" + Repeat("alpha beta, gamma-delta ", 30) +
                             "\\M0\\R\\SB\\F9Head\\F0\\T12tab \\I2 icon \\N7 mark\\B1 on" +
                             "\\B0\\C4 red\\C0\\S3\\Rend";
    TopicFixture f(300);
    f.Load(text);
    FakeFontMarkup markup(f.host);
    const std::vector<LineRecord> lines = LayOutText(markup, f.host.surface, 300, text);
    ASSERT_EQ(static_cast<int>(lines.size()), f.view->LineCount());
    for (int n = 0; n < f.view->LineCount(); ++n) {
        ExpectSameLine(*f.view->LineAt(n), lines[static_cast<std::size_t>(n)], n);
    }
    for (int section = -1; section <= kSectionCount; ++section) {
        EXPECT_EQ(markup.SectionLine(section), f.view->SectionLine(section)) << section;
    }
}

TEST(TextLayoutTest, NoLinesWithoutTextOrRoom) {
    TopicMarkup markup;
    FakeSurface surface;
    const std::string nulFirst("\0abc", 4);
    EXPECT_TRUE(LayOutText(markup, surface, 300, "").empty());
    EXPECT_TRUE(LayOutText(markup, surface, 300, nulFirst).empty());
    EXPECT_TRUE(LayOutText(markup, surface, CTextView::kMinLayoutWidth - 1, "abc").empty());
    const std::string tail("ab\0cd", 5);
    const std::vector<LineRecord> lines = LayOutText(markup, surface, 300, tail);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Shown(lines[0]), "ab");
}

// A relayout writes over the lines of the pass before: no allocation per line, none at all
// once the lines' buffers have grown to the width.
TEST(TextLayoutTest, ARelayoutAllocatesNothingPerLine) {
    TopicFixture f(200);
    f.Load(Repeat("the quick brown fox jumps over the lazy dog, ", 2000));
    // This pass lets the line buffers grow to the widest width used below, so their growth stays
    // out of the count.
    f.view->Layout(600, nullptr);
    ASSERT_GT(f.view->LineCount(), 1000);
    const std::uint64_t before = AllocationsSoFar();
    f.view->Layout(600, nullptr);
    f.view->Layout(200, nullptr);
    f.view->Layout(600, nullptr);
    // Three relayouts of over a thousand lines may make three allocations in all; a single one per
    // line would exceed that by far.
    EXPECT_LE(AllocationsSoFar() - before, 3u);
}

} // namespace
} // namespace qvr::test
