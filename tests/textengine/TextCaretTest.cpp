/*
 * Drives a laid-out text view with keys and mouse events and checks the caret, the selection, the
 * clipboard and the scroll position. TopicFixture supplies the view and a fake host that records
 * the clipboard, caret and mouse capture. Positions are line and column pairs counted from 0, and
 * the end of a selection includes the character it names. Most tests share one five-line text;
 * others load texts with notes, sections or search terms.
 */
#include "tests/textengine/ViewFixture.h"

#include <gtest/gtest.h>

namespace qvr::test {
namespace {

struct KeyStep {
    Key key;
    bool shift;
    bool ctrl;
};

// The keys are pressed in turn from start, and caret is where the last one must leave it.
struct KeyCase {
    const char* label;
    TextPosition start;
    std::vector<KeyStep> keys;
    TextPosition caret;
};

// Five lines: "one two three" / "four five" / "six seven eight" / "" / "nine".
const char* const kText = "one two three\\Rfour five\\Rsix seven eight\\R\\Rnine";

class KeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTest, KeysMoveTheCaret) {
    TopicFixture f;
    f.Load(kText);
    f.view->PlaceCaret(GetParam().start.line, GetParam().start.column);
    for (const KeyStep& step : GetParam().keys) {
        f.view->KeyDown(step.key, step.shift, step.ctrl);
    }
    EXPECT_EQ(f.view->Caret(), GetParam().caret);
}

// Keys keep the caret on a character, never behind the last one: End on the 15 characters of "six
// seven eight" gives column 14, and Down from column 12 stops at 8, the last column of "four
// five". Word moves stop on the blank beside the word, so Ctrl+Left from column 6, inside "two",
// gives 3. Ctrl+Right from column 9 finds no blank after "three" and stops on its last letter, 12.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTest,
    ::testing::Values(
        KeyCase{"LeftAtZero", {0, 0}, {{Key::Left, false, false}}, {0, 0}},
        KeyCase{"Right", {0, 0}, {{Key::Right, false, false}}, {0, 1}},
        KeyCase{"RightStopsOnLastCharacter", {0, 12}, {{Key::Right, false, false}}, {0, 12}},
        KeyCase{"CtrlLeftStopsOnBreakBeforeWord", {0, 6}, {{Key::Left, false, true}}, {0, 3}},
        KeyCase{"CtrlLeftAtZeroStaysOnLine", {1, 0}, {{Key::Left, false, true}}, {1, 0}},
        KeyCase{"CtrlRightStopsOnBreakAfterWord", {0, 0}, {{Key::Right, false, true}}, {0, 3}},
        KeyCase{"CtrlRightToLastCharacter", {0, 9}, {{Key::Right, false, true}}, {0, 12}},
        KeyCase{"DownLimitsTheColumn", {0, 12}, {{Key::Down, false, false}}, {1, 8}},
        KeyCase{"UpAtTop", {0, 3}, {{Key::Up, false, false}}, {0, 3}},
        KeyCase{"HomeAndEnd", {2, 5}, {{Key::End, false, false}}, {2, 14}},
        KeyCase{"Home", {2, 5}, {{Key::Home, false, false}}, {2, 0}},
        KeyCase{"CtrlEnd", {0, 0}, {{Key::End, false, true}}, {4, 3}},
        KeyCase{"CtrlHome", {2, 4}, {{Key::Home, false, true}}, {0, 0}},
        KeyCase{"PageDownOnLastLine", {4, 1}, {{Key::PageDown, false, false}}, {4, 1}},
        KeyCase{"PageUpOnFirstLine", {0, 1}, {{Key::PageUp, false, false}}, {0, 1}}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

struct PageCase {
    const char* label;
    int startLine;
    Key key;
    int caretLine;
    int topLine;
};

class PageKeyTest : public ::testing::TestWithParam<PageCase> {};

// Ten lines of 16 in a client of 50: three visible lines. Page keys move the caret and the top
// line by that count, within the text.
TEST_P(PageKeyTest, PageKeysMoveByTheVisibleLineCount) {
    TopicFixture f;
    f.host.client = {400, 50};
    f.Load(Repeat("line\\R", 9) + "last");
    // 50 / 16 leaves three whole lines; the expected lines in the cases all rest on this count.
    ASSERT_EQ(f.view->VisibleLines(), 3);
    f.view->ScrollTo(std::max(0, GetParam().startLine - 1));
    f.view->PlaceCaret(GetParam().startLine, 0);
    f.view->KeyDown(GetParam().key, false, false);
    EXPECT_EQ(f.view->Caret().line, GetParam().caretLine);
    EXPECT_EQ(f.view->TopLine(), GetParam().topLine);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageKeyTest,
                         ::testing::Values(PageCase{"PageDownFromTheTop", 0, Key::PageDown, 3, 3},
                                           PageCase{"PageDownStopsAtTheLastLine", 8, Key::PageDown,
                                                    9, 7},
                                           PageCase{"PageUp", 7, Key::PageUp, 4, 3},
                                           PageCase{"PageUpStopsAtLineZero", 2, Key::PageUp, 0, 0}),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

// The selection starts at column 5. Two moves right take the caret to 7, three left bring it to 4,
// past the start, so the ends swap: the anchor is the earlier position, 4, and column 5 becomes
// the end.
TEST(TextCaretTest, ShiftMovesExtendThenMoveTheAnchor) {
    TopicFixture f;
    f.Load(kText);
    f.view->PlaceCaret(2, 5);
    f.view->KeyDown(Key::Right, true, false);
    f.view->KeyDown(Key::Right, true, false);
    EXPECT_EQ(f.view->SelectionAnchor(), (TextPosition{2, 5}));
    EXPECT_EQ(f.view->SelectionEnd(), (TextPosition{2, 7}));
    for (int i = 0; i < 3; ++i) {
        f.view->KeyDown(Key::Left, true, false);
    }
    EXPECT_EQ(f.view->SelectionAnchor(), (TextPosition{2, 4}));
    EXPECT_EQ(f.view->SelectionEnd(), (TextPosition{2, 5}));
    EXPECT_EQ(f.view->LineAt(2)->selectionStart, 4);
    EXPECT_EQ(f.view->LineAt(2)->selectionEnd, 5);
}

// A relayout to fewer lines keeps the caret's line number; word moves from there once read a
// line that no longer existed (found by the text_view fuzz target).
TEST(TextCaretTest, WordMovesFromACaretPastTheLastLineAfterARelayout) {
    // Five characters fit a line at width 40 and 250 at width 2000, so the 200 characters shrink
    // to far fewer lines.
    TopicFixture f(40);
    f.Load(Repeat("word ", 40));
    const int narrowLines = f.view->LineCount();
    f.view->PlaceCaret(narrowLines - 1, 2);
    ASSERT_TRUE(f.view->Layout(2000, nullptr));
    // Makes sure the caret's line number now lies past the last line, which is the state under
    // test.
    ASSERT_LT(f.view->LineCount(), narrowLines);
    // Both word moves are tried with and without Shift, as Shift also extends a selection from
    // that caret. The keys must still be taken.
    for (const bool shift : {false, true}) {
        EXPECT_TRUE(f.view->KeyDown(Key::Left, shift, true));
        EXPECT_TRUE(f.view->KeyDown(Key::Right, shift, true));
    }
}

TEST(TextCaretTest, PlainMoveAfterSelectionStartsAFreshOne) {
    TopicFixture f;
    f.Load(kText);
    f.view->KeyDown(Key::Right, true, false);
    f.view->KeyDown(Key::Down, false, false);
    EXPECT_TRUE(f.view->HasSelection()); // a plain move leaves the selection
    f.view->KeyDown(Key::Right, true, false);
    EXPECT_EQ(f.view->SelectionAnchor(), (TextPosition{1, 1}));
    EXPECT_EQ(f.view->LineAt(0)->selectionStart, -1);
}

// The mouse stays captured from press to release. The last text position under the pointer decides
// the selection, so a move below the text changes nothing.
TEST(TextCaretTest, MouseDragSelectsAndClickBelowTextDoesNothing) {
    TopicFixture f;
    f.Load(kText);
    f.view->MouseDown(f.At(0, 4));
    EXPECT_TRUE(f.host.captured);
    f.view->MouseMove(f.At(0, 4));
    f.view->MouseMove(f.At(1, 3));
    f.view->MouseMove({5, 1000}); // off the text: the last selection stays
    f.view->MouseUp(f.At(1, 3));
    EXPECT_FALSE(f.host.captured);
    EXPECT_EQ(f.view->Caret(), (TextPosition{1, 3}));
    f.view->CopySelection();
    // Copying takes "two three" from column 4 on and "four" through column 3; the \R between them
    // adds no character.
    EXPECT_EQ(f.host.clipboard, "two threefour");
    const TextPosition before = f.view->Caret();
    f.view->MouseDown({5, 1000});
    f.view->MouseUp({5, 1000});
    EXPECT_EQ(f.view->Caret(), before);
}

// The first position is the press, the moves follow in order, and copied is what the clipboard
// must hold after the release.
struct DragCase {
    const char* label;
    TextPosition press;
    std::vector<TextPosition> moves; // (-1, -1) is a point below the text
    std::string copied;
};

class DragTest : public ::testing::TestWithParam<DragCase> {};

// The selection runs from the character under the press to the one under the pointer.
TEST_P(DragTest, SelectsFromThePressToThePointer) {
    TopicFixture f;
    f.Load(kText);
    const auto at = [&](TextPosition p) {
        // An unset position becomes a point far below the five lines, which end at 80.
        return p.IsSet() ? f.At(p.line, p.column) : Point{5, 1000};
    };
    f.view->MouseDown(at(GetParam().press));
    for (const TextPosition& move : GetParam().moves) {
        f.view->MouseMove(at(move));
    }
    // The release happens at the last move, so a case must have at least one.
    f.view->MouseUp(at(GetParam().moves.back()));
    f.view->CopySelection();
    EXPECT_EQ(f.host.clipboard, GetParam().copied);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, DragTest,
    ::testing::Values(
        // Moves are merged: the first one may arrive far from the press.
        DragCase{"QuickDragKeepsWhatItPassedOver", {0, 4}, {{1, 3}}, "two threefour"},
        DragCase{"BackPastThePressSelectsBackwards", {1, 3}, {{1, 6}, {0, 4}}, "two threefour"},
        DragCase{"ReturningShrinksTheSelection", {0, 4}, {{1, 3}, {0, 6}}, "two"},
        DragCase{"PressBelowTheTextAnchorsAtTheFirstPointOverIt",
                 {-1, -1},
                 {{0, 4}, {1, 3}},
                 "two threefour"}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// The selecting flag set by a key must not be enough for a mouse move to select; there has to be a
// press first.
TEST(TextCaretTest, OnlyALeftPressInTheViewStartsAMouseSelection) {
    TopicFixture f;
    f.Load(kText);
    f.view->KeyDown(Key::Right, false, false); // a key move sets the selecting flag
    f.view->MouseMove(f.At(0, 8));             // moves with another button held
    f.view->MouseMove(f.At(0, 10));
    EXPECT_FALSE(f.view->HasSelection());
}

TEST(TextCaretTest, ClickRightOfTextGivesTheLineLength) {
    TopicFixture f;
    f.Load(kText);
    TextPosition hit;
    ASSERT_TRUE(f.view->HitTest({300, 20}, hit));
    EXPECT_EQ(hit, (TextPosition{1, 9}));
    ASSERT_TRUE(f.view->HitTest({0, 0}, hit));
    EXPECT_EQ(hit, (TextPosition{0, 0}));
}

TEST(TextCaretTest, DoubleClickOnBlankSelectsTheNextWord) {
    TopicFixture f;
    f.Load(kText);
    f.view->DoubleClick(f.At(0, 3));
    EXPECT_EQ(f.view->LineAt(0)->selectionStart, 4);
    EXPECT_EQ(f.view->LineAt(0)->selectionEnd, 6);
    f.view->DoubleClick(f.At(2, 6));
    EXPECT_EQ(f.view->LineAt(2)->selectionStart, 4);
    EXPECT_EQ(f.view->LineAt(0)->selectionStart, -1);
}

TEST(TextCaretTest, CopyingWrappedLinesJoinsThem) {
    TopicFixture f(200);
    f.Load("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo");
    ASSERT_EQ(f.view->LineCount(), 3);
    // 25 characters fit a line at width 200, five words with their blanks, so the third line holds
    // the last 24 and column 23 is its final character.
    f.view->MarkSelection({0, 0}, {2, 23});
    f.view->CopySelection();
    EXPECT_EQ(f.host.clipboard,
              "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo");
    // Copying also removes the selection.
    EXPECT_FALSE(f.view->HasSelection());
}

TEST(TextCaretTest, CaretStandsThreeBelowTheLineTop) {
    TopicFixture f;
    f.Load(kText);
    f.view->PlaceCaret(1, 2);
    EXPECT_TRUE(f.host.caretShown);
    EXPECT_EQ(f.host.caretAt, (Point{16, 16 + 3}));
    EXPECT_EQ(f.host.caretSize, (Size{1, 14}));
    EXPECT_EQ(f.host.caretLines.back(), 1);
    f.view->FocusLost();
    EXPECT_FALSE(f.host.caretShown);
}

TEST(TextCaretTest, EnterOnALastCharacterObjectDoesNothing) {
    TopicFixture f;
    // Raw offset 3 is the end of "abc", so the marker becomes the line's last character, at column
    // 3. The 'N' record holds the note's own text, closed by a zero byte.
    f.store.records[PersonalKey('D', TopicFixture::kTopic, 1)] = [] {
        CNoteAnchorTable table;
        table.Use(1, 3);
        return table.Serialise();
    }();
    f.store.records[PersonalKey('N', TopicFixture::kTopic, 1)] = {'h', 'i', 0};
    f.Load("abc");
    ASSERT_EQ(Shown(*f.view->LineAt(0)), "abc@");
    f.view->PlaceCaret(0, 3);
    f.view->KeyDown(Key::Enter, false, false);
    // Enter leaves the note shut on the line's last column, while a double-click at the same place
    // opens it; editorInputs records the text the editor was given.
    EXPECT_TRUE(f.host.editorInputs.empty());
    f.view->DoubleClick(f.At(0, 3));
    EXPECT_EQ(f.host.editorInputs, (std::vector<std::string>{"hi"}));
}

TEST(TextCaretTest, KeysDoNothingWithoutLines) {
    TopicFixture f;
    f.Load("");
    // The result tells whether the key is one the view handles, not whether the caret moved.
    EXPECT_TRUE(f.view->KeyDown(Key::Down, false, false));
    EXPECT_EQ(f.view->Caret(), (TextPosition{0, 0}));
    EXPECT_FALSE(f.view->KeyDown(Key::Other, false, false));
}

TEST(TextCaretTest, TabGoesToTheNextSectionOrSearchHit) {
    TopicFixture f;
    f.Load("top\\Rx\\S3three\\Ry\\Rz\\S9nine");
    f.view->KeyDown(Key::Tab, false, false);
    EXPECT_EQ(f.view->Caret().line, 1);
    f.view->KeyDown(Key::Tab, false, false);
    EXPECT_EQ(f.view->Caret().line, 3);
    f.view->KeyDown(Key::Tab, false, false);
    EXPECT_EQ(f.view->Caret().line, 0);

    TopicFixture g;
    g.Load("zero\\Rcold\\Rwarm\\Rcold", "cold");
    g.view->KeyDown(Key::Tab, false, false);
    EXPECT_EQ(g.view->Caret().line, 1);
    g.view->KeyDown(Key::Tab, false, false);
    EXPECT_EQ(g.view->Caret().line, 3);
    g.view->KeyDown(Key::Tab, false, false);
    EXPECT_EQ(g.view->Caret().line, 1);

    TopicFixture h;
    h.Load("zero\\Rcold\\Rwarm", "cold");
    h.view->PlaceCaret(1, 0);
    h.view->KeyDown(Key::Tab, false, false);
    EXPECT_EQ(h.view->Caret().line, 1); // no hit on any other line
}

// The list's length also sets how often Shift+Tab is pressed.
struct BackMarkCase {
    const char* label;
    const char* text;
    const char* terms;
    int startLine;
    std::vector<int> linesAfterEachShiftTab;
};

class ShiftTabTest : public ::testing::TestWithParam<BackMarkCase> {};

// Shift+Tab walks the marks Tab walks, backwards, wrapping from the first to the last.
TEST_P(ShiftTabTest, GoesToThePreviousSectionOrSearchHit) {
    const BackMarkCase& c = GetParam();
    TopicFixture f;
    f.Load(c.text, c.terms);
    f.view->PlaceCaret(c.startLine, 0);
    std::vector<int> lines;
    for (std::size_t i = 0; i < c.linesAfterEachShiftTab.size(); ++i) {
        f.view->KeyDown(Key::Tab, true, false);
        lines.push_back(f.view->Caret().line);
    }
    EXPECT_EQ(lines, c.linesAfterEachShiftTab);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, ShiftTabTest,
    ::testing::Values(
        BackMarkCase{"SectionsFromTheTop", "top\\Rx\\S3three\\Ry\\Rz\\S9nine", "", 0, {3, 1, 0}},
        BackMarkCase{"SectionsFromInsideOne", "top\\Rx\\S3three\\Ry\\Rz\\S9nine", "", 2, {0, 3}},
        BackMarkCase{"HitsWrapAtTheTop", "zero\\Rcold\\Rwarm\\Rcold", "cold", 0, {3, 1, 3}},
        BackMarkCase{"NoOtherHitStays", "zero\\Rcold\\Rwarm", "cold", 1, {1}}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

TEST(TextCaretTest, TabThenShiftTabComesBackToTheSameHit) {
    TopicFixture f;
    f.Load("a\\Rcold\\Rb\\Rc\\Rcold\\Rd\\Rcold", "cold");
    f.view->PlaceCaret(1, 0);
    f.view->KeyDown(Key::Tab, false, false);
    ASSERT_EQ(f.view->Caret().line, 4);
    const int top = f.view->TopLine();
    f.view->KeyDown(Key::Tab, true, false);
    EXPECT_EQ(f.view->Caret().line, 1);
    f.view->KeyDown(Key::Tab, false, false);
    EXPECT_EQ(f.view->Caret().line, 4);
    EXPECT_EQ(f.view->TopLine(), top);
}

// On an ordinary character Delete must not even bring up a message.
TEST(TextCaretTest, DeleteOnlyActsOnANoteMarker) {
    TopicFixture f;
    f.Load("abc def");
    f.view->PlaceCaret(0, 1);
    f.view->KeyDown(Key::Delete, false, false);
    EXPECT_TRUE(f.host.messages.shown.empty());
}

} // namespace
} // namespace qvr::test
