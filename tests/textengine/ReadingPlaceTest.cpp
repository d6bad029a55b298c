/*
 * Checks that a reading place, kept as raw text offsets for the top line and the caret, survives a
 * relayout that renumbers the lines. PlaceIn takes the place from one layout and ShowPlace applies
 * it to another. Offsets outside the text and a view without lines are tried as well.
 */
#include "textengine/ReadingPlace.h"

#include "tests/textengine/ViewFixture.h"

#include <gtest/gtest.h>

namespace qvr::test {
namespace {

// Forty short paragraphs, each long enough to wrap at the narrower width.
std::string LongText() {
    std::string text;
    for (int i = 0; i < 40; ++i) {
        text += "Paragraph " + std::to_string(i) +
                " tells of a sign to watch for and when to "
                "call for help.\\R";
    }
    return text;
}

TEST(ReadingPlaceTest, APlaceTakenAtOneWidthIsShownAgainAtAnother) {
    TopicFixture f(600);
    f.Load(LongText());
    f.view->RecountVisible(160);
    f.view->ScrollTo(12);
    f.view->PlaceCaret(14, 5);
    const ReadingPlace place = PlaceIn(*f.view);
    EXPECT_EQ(static_cast<std::int32_t>(place.topOffset), f.view->LineAt(12)->rawStart);
    EXPECT_EQ(static_cast<std::int32_t>(place.caretOffset), f.view->ColumnToRaw(14, 5));

    ASSERT_TRUE(f.view->Layout(200, nullptr)); // narrower: more lines, other numbers
    f.view->RecountVisible(160);
    // Moves the view and caret to the start, so that only ShowPlace can bring them back.
    f.view->ScrollTo(0);
    f.view->PlaceCaret(0, 0);
    ShowPlace(*f.view, place);
    const LineRecord* top = f.view->LineAt(f.view->TopLine());
    const LineRecord* next = f.view->LineAt(f.view->TopLine() + 1);
    // The old top offset may now fall in the middle of a line, so the test asks for the line that
    // holds it: its start is at or before the offset and the next line's start is after it.
    EXPECT_LE(top->rawStart, static_cast<std::int32_t>(place.topOffset));
    EXPECT_GT(next->rawStart, static_cast<std::int32_t>(place.topOffset));
    const TextPosition caret = f.view->Caret();
    EXPECT_EQ(f.view->ColumnToRaw(caret.line, caret.column),
              static_cast<std::int32_t>(place.caretOffset));
}

TEST(ReadingPlaceTest, OffsetsBeyondTheTextOrAnEmptyViewAreCalm) {
    TopicFixture f(600);
    EXPECT_EQ(LineOfRawOffset(*f.view, 5), -1);
    ShowPlace(*f.view, {100, 100}); // nothing laid out: nothing happens
    f.Load(LongText());
    f.view->RecountVisible(160);
    // The largest unsigned offsets lie past any text here and must land on the last line, not be
    // taken for negative numbers.
    ShowPlace(*f.view, {0xFFFFFFFFu, 0xFFFFFFFFu});
    EXPECT_EQ(f.view->Caret().line, f.view->LineCount() - 1);
    EXPECT_LE(f.view->TopLine(), f.view->LineCount() - 1);
    EXPECT_EQ(LineOfRawOffset(*f.view, 0), 0);
}

} // namespace
} // namespace qvr::test
