/*
 * Lays out short raw texts in a TopicFixture view, builds a CAccessibleText from that view, and
 * compares the words a screen reader would get with what the layout shows. The reader works from
 * the laid-out lines, so each test loads the view before it calls Build. Further tests take
 * offsets to line and column and back, cut the text into units, and ask when the built text no
 * longer matches its view. Reader's notes come from a record put in the fixture's store before the
 * topic is loaded.
 */
#include "textengine/AccessibleText.h"

#include "tests/textengine/ViewFixture.h"

#include <gtest/gtest.h>

namespace qvr::test {
namespace {

// Each pair is a note's number and the raw offset its marker stands at. The result has the
// serialised form of the table, ready to be stored as the topic's 'D' record.
std::vector<std::uint8_t> NotesAt(std::initializer_list<std::pair<int, std::int32_t>> notes) {
    CNoteAnchorTable table;
    for (const auto& [number, raw] : notes) {
        table.Use(number, raw);
    }
    return table.Serialise();
}

// A topic fixture with the reader's text built.
struct ReaderFixture : TopicFixture {
    // The base class is constructed first, so the view exists here. Build has to follow Load,
    // since it reads the lines that Load laid out.
    explicit ReaderFixture(std::string_view raw, int width = 392) : TopicFixture(width) {
        Load(raw);
        reader.Build(*view);
    }
    std::string Unit(int offset, TextUnit unit) const {
        const OffsetSpan span = reader.UnitAt(offset, unit);
        return std::string(reader.Text().substr(static_cast<std::size_t>(span.start),
                                                static_cast<std::size_t>(span.Length())));
    }
    CAccessibleText reader;
};

// The raw text holds escapes such as \R; heard is the whole text expected from the reader, with
// real newlines and objects spelled out.
struct ReadingCase {
    const char* label;
    const char* raw;
    const char* heard;
};

class ReadingTest : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(ReadingTest, TextReadsAsShownWithObjectsInWords) {
    ReaderFixture f(GetParam().raw);
    EXPECT_EQ(f.reader.Text(), GetParam().heard);
}

// Each escape is tried alone. An indent adds no blanks to what is read, while a tab cell gives one
// tab character whatever its number. An object is either replaced by bracketed words or, like icon
// 99, which has no picture, leaves no trace.
INSTANTIATE_TEST_SUITE_P(
    Reader, ReadingTest,
    ::testing::Values(
        ReadingCase{"Plain", "Rest and fluids.", "Rest and fluids."},
        ReadingCase{"LineEndsBecomeNewlines", "Fever\\RRest.\\R\\RCall.", "Fever\nRest.\n\nCall."},
        ReadingCase{"IndentCellsAreNotRead", "Steps\\M3\\Rone\\Rtwo", "Steps\none\ntwo"},
        ReadingCase{"TabCellIsATab", "a\\T4b", "a\tb"},
        ReadingCase{"IconReadsItsSubject", "\\I2 Burns", "[icon: first aid] Burns"},
        ReadingCase{"IconWithoutPictureReadsNothing", "x\\I99y", "xy"},
        ReadingCase{"BooksOwnMarkerIsNoReadersNote", "see\\N5 here", "see[Note] here"},
        ReadingCase{"FormattingIsNotRead", "\\F1Bold\\F0 and \\B4hit\\B0.", "Bold and hit."}),
    [](const auto& c) { return std::string(c.param.label); });

// A marker is read just before the raw byte at its offset. In "one two three", 3 is the blank
// after "one" and 13 is the text's length, so the second marker follows the last word. Number 2 is
// skipped to show that the stored numbers are read, not a running count.
TEST(AccessibleTextTest, ReadersNotesReadWithTheirNumbers) {
    TopicFixture f;
    f.store.records[PersonalKey('D', TopicFixture::kTopic, 1)] = NotesAt({{1, 3}, {3, 13}});
    f.Load("one two three");
    CAccessibleText reader;
    reader.Build(*f.view);
    EXPECT_EQ(reader.Text(), "one[Note 1] two three[Note 3]");
}

TEST(AccessibleTextTest, WrappedLinesJoinAsCopyingJoinsThem) {
    // 10 characters fit a line 80 units wide.
    const std::string raw = "Drink plenty of water every day\\Rand rest.";
    ReaderFixture narrow(raw, 80);
    ReaderFixture wide(raw, 392);
    // The one \R alone would give two lines; more than two proves that the narrow view really
    // wrapped.
    ASSERT_GT(narrow.view->LineCount(), 2);
    EXPECT_EQ(narrow.reader.Text(), "Drink plenty of water every day\nand rest.");
    EXPECT_EQ(narrow.reader.Text(), wide.reader.Text()) << "the width changes no word";
    // Joining the line spans in order must give the text back, which holds only if each span
    // starts where the last one ended, with the newline or wrapping blank counted in one of them.
    std::string joined;
    for (int n = 0; n < narrow.reader.LineCount(); ++n) {
        const OffsetSpan line = narrow.reader.LineSpan(n);
        joined += narrow.reader.Text().substr(static_cast<std::size_t>(line.start),
                                              static_cast<std::size_t>(line.Length()));
        EXPECT_EQ(narrow.reader.LineOf(line.start), n);
    }
    EXPECT_EQ(joined, narrow.reader.Text()) << "lines tile the text";
}

TEST(AccessibleTextTest, EveryCaretPositionRoundTrips) {
    TopicFixture f(120);
    f.store.records[PersonalKey('D', TopicFixture::kTopic, 1)] = NotesAt({{2, 30}});
    f.Load("Cuts\\M2\\R\\I2 Press on the cut, with a clean\\T3cloth, for ten minutes.\\RThen "
           "rest.");
    CAccessibleText reader;
    reader.Build(*f.view);
    // Both objects must be present, or the loop below would pass without meeting a column that
    // reads as several characters.
    ASSERT_NE(reader.Text().find("[Note 2]"), std::string_view::npos);
    ASSERT_NE(reader.Text().find("[icon: first aid]"), std::string_view::npos);
    int previous = -1;
    for (int n = 0; n < f.view->LineCount(); ++n) {
        const LineRecord& line = *f.view->LineAt(n);
        // The walk starts at the indent because indent columns have no offset of their own and
        // could not round-trip.
        for (int c = line.indent; c < line.Length(); ++c) {
            const int offset = reader.OffsetOf({n, c});
            EXPECT_EQ(reader.PositionOf(offset), (TextPosition{n, c})) << "offset " << offset;
            // Rising strictly means that no two columns share an offset. Starting previous at -1
            // lets the first offset be 0.
            EXPECT_GT(offset, previous) << "offsets rise with the text";
            previous = offset;
        }
    }
    // Every offset inside an object's words names the object's column.
    const int note = static_cast<int>(reader.Text().find("[Note 2]"));
    const TextPosition marker = reader.PositionOf(note);
    // "[Note 2]" is 8 characters long, yet all 8 offsets belong to the marker's single column.
    for (int o = note; o < note + 8; ++o) {
        EXPECT_EQ(reader.PositionOf(o), marker);
    }
    EXPECT_EQ(f.view->LineAt(marker.line)->ByteAt(marker.column), kNoteMarker);
}

TEST(AccessibleTextTest, PositionsOutsideTheTextAreClamped) {
    ReaderFixture f("ab\\M2\\Rcd");
    EXPECT_EQ(f.reader.Text(), "ab\ncd");
    EXPECT_EQ(f.reader.OffsetOf({1, 0}), 3) << "a column in the indent is the line's start";
    EXPECT_EQ(f.reader.OffsetOf({1, 40}), 5);
    EXPECT_EQ(f.reader.OffsetOf({0, 7}), 2) << "past the end of a line, before its newline";
    EXPECT_EQ(f.reader.OffsetOf({}), -1);
    EXPECT_EQ(f.reader.OffsetOf({9, 0}), -1);
    EXPECT_EQ(f.reader.PositionOf(2), (TextPosition{0, 2})) << "the newline is the line's end";
    EXPECT_EQ(f.reader.PositionOf(99), (TextPosition{1, 4}));
    EXPECT_EQ(f.reader.PositionOf(-5), (TextPosition{0, 0}));
}

// Without lines there is nothing to clamp to, so lookups return -1 or an unset value.
TEST(AccessibleTextTest, AnEmptyViewHasNoText) {
    TopicFixture f;
    f.Load("");
    CAccessibleText reader;
    reader.Build(*f.view);
    EXPECT_EQ(reader.Length(), 0);
    EXPECT_EQ(reader.LineOf(0), -1);
    EXPECT_EQ(reader.PositionOf(0), TextPosition{});
    EXPECT_EQ(reader.UnitAt(0, TextUnit::Word), OffsetSpan{});
    EXPECT_EQ(reader.UnitAfter(0, TextUnit::Line), OffsetSpan{});
}

struct UnitCase {
    const char* label;
    TextUnit unit;
    int offset;
    const char* at;
};

class UnitTest : public ::testing::TestWithParam<UnitCase> {};

// "Rest well. Drink water (a lot)! See a doctor\nif it lasts 2.5 days."
TEST_P(UnitTest, UnitHoldsTheOffset) {
    ReaderFixture f("Rest well. Drink water (a lot)! See a doctor\\Rif it lasts 2.5 days.");
    EXPECT_EQ(f.Unit(GetParam().offset, GetParam().unit), GetParam().at);
}

// The offsets count the newline, which is at 44, and 66 is the text's length, one past its last
// character. The point in "2.5" at 58 ends the word "2" but not the sentence, while a line end
// closes a sentence without any mark.
INSTANTIATE_TEST_SUITE_P(
    Reader, UnitTest,
    ::testing::Values(
        UnitCase{"Character", TextUnit::Character, 5, "w"},
        UnitCase{"WordFromItsMiddle", TextUnit::Word, 7, "well"},
        UnitCase{"SpacesAreAUnit", TextUnit::Word, 4, " "},
        UnitCase{"MarkIsAUnit", TextUnit::Word, 9, "."},
        UnitCase{"DigitsAreWordCharacters", TextUnit::Word, 57, "2"},
        UnitCase{"SentenceWithItsBlanks", TextUnit::Sentence, 0, "Rest well. "},
        UnitCase{"SentenceAfterBrackets", TextUnit::Sentence, 14, "Drink water (a lot)! "},
        UnitCase{"LineEndClosesASentence", TextUnit::Sentence, 33, "See a doctor\n"},
        UnitCase{"DecimalPointDoesNot", TextUnit::Sentence, 50, "if it lasts 2.5 days."},
        UnitCase{"EndOfTextIsTheLastUnit", TextUnit::Sentence, 66, "if it lasts 2.5 days."},
        UnitCase{"Paragraph", TextUnit::Paragraph, 3,
                 "Rest well. Drink water (a lot)! See a "
                 "doctor\n"},
        UnitCase{"Line", TextUnit::Line, 46, "if it lasts 2.5 days."},
        UnitCase{"Whole", TextUnit::Whole, 10,
                 "Rest well. Drink water (a lot)! See a doctor\n"
                 "if it lasts 2.5 days."}),
    [](const auto& c) { return std::string(c.param.label); });

// The sentences span 0 to 5, 5 to 10 and 10 to 16. The two ends differ: before the first unit the
// answer is an unset span, after the last an empty one at the text's end.
TEST(AccessibleTextTest, UnitsBeforeAndAfterStopAtTheEnds) {
    ReaderFixture f("One. Two. Three.");
    EXPECT_EQ(f.reader.UnitBefore(6, TextUnit::Sentence), (OffsetSpan{0, 5}));
    EXPECT_EQ(f.reader.UnitAfter(6, TextUnit::Sentence), (OffsetSpan{10, 16}));
    EXPECT_EQ(f.reader.UnitBefore(2, TextUnit::Sentence), OffsetSpan{});
    EXPECT_EQ(f.reader.UnitAfter(12, TextUnit::Sentence), (OffsetSpan{16, 16}));
    EXPECT_EQ(f.reader.UnitAfter(0, TextUnit::Word), (OffsetSpan{3, 4}));
}

// A run ends where the formatting changes and at both sides of an object. "bold" stops at 10
// because \F0 stands ahead of the blank, and the icon's 22 characters from 11 to 33 form one run.
TEST(AccessibleTextTest, AttributeRunsFollowTheWordsAndObjects) {
    ReaderFixture f("plain \\F1bold\\F0 \\I1x");
    ASSERT_EQ(f.reader.Text(), "plain bold [icon: general health]x");
    EXPECT_EQ(f.reader.AttributeRun(*f.view, 7), (OffsetSpan{6, 10}));
    EXPECT_EQ(f.reader.AttributeRun(*f.view, 2), (OffsetSpan{0, 6}));
    EXPECT_EQ(f.reader.AttributeRun(*f.view, 15), (OffsetSpan{11, 33})) << "the icon's words";
    EXPECT_EQ(f.reader.AttributeRun(*f.view, 33), (OffsetSpan{33, 34}));
}

TEST(AccessibleTextTest, ANewLayoutOrNoteMakesTheTextStale) {
    ReaderFixture f("one two three");
    EXPECT_TRUE(f.reader.IsCurrent(*f.view));
    // At 10 characters to 80 units the 13 characters still fit on one line, so the text goes stale
    // through the new layout alone, without a changed word.
    f.view->Layout(120, nullptr);
    EXPECT_FALSE(f.reader.IsCurrent(*f.view));
    f.reader.Build(*f.view);
    // Stands in for the note dialog: it fills in the note's text through the reference and reports
    // that it was accepted.
    f.host.noteEditor = [](std::string& text) {
        text = "a note";
        return kNoteOk;
    };
    // The caret is inside "one", yet the marker lands behind the word, as the text read afterwards
    // shows.
    f.view->PlaceCaret(0, 1);
    f.view->AddNote();
    EXPECT_FALSE(f.reader.IsCurrent(*f.view));
    f.reader.Build(*f.view);
    EXPECT_EQ(f.reader.Text(), "one[Note 1] two three");
    f.view->ReleaseContents();
    EXPECT_FALSE(f.reader.IsCurrent(*f.view));
}

} // namespace
} // namespace qvr::test
