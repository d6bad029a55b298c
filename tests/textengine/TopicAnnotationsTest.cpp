/*
 * Search hits, highlights and notes are checked here from loading a topic to what ends up in the
 * store. Stored records are seeded before Load, which reads them; the test then acts on the view
 * and looks at its words, ranges and records. Highlights and hits are bits 2 and 4 of a word's
 * decoded background, and CollectRanges returns them as raw offsets with both ends included, so
 * they can be compared across layouts. Resetting f.view releases the topic, which is the last
 * moment at which the view may write.
 */
#include "tests/textengine/ViewFixture.h"

#include <gtest/gtest.h>

namespace qvr::test {
namespace {

// Columns of line n whose word carries search-hit flags.
std::string HitColumns(const CTopicTextView& view, int n) {
    std::string out;
    const LineRecord& line = *view.LineAt(n);
    for (int c = 0; c < line.Length(); ++c) {
        // Mask 4 picks the hits; the highlight is 2, the same values that CollectRanges and
        // MarkRanges take.
        out.push_back((view.DecodeBackground(line.words[static_cast<std::size_t>(c)]) & 4) ? '^'
                                                                                           : '.');
    }
    return out;
}

// Record 'D' 1 holds the note anchors, 'D' 2 the highlight ranges, and 'N' n the text of note n.
// This function hides the type of the same name in plain calls, but Key::Tab still finds the type,
// because lookup before :: ignores functions.
std::string Key(char kind, int sub) {
    return PersonalKey(kind, TopicFixture::kTopic, sub);
}

// Builds the stored form of an anchor table from pairs of note number and raw offset, in the
// format that Load reads back.
std::vector<std::uint8_t> TableWith(std::initializer_list<std::pair<int, std::int32_t>> notes) {
    CNoteAnchorTable table;
    for (const auto& [number, raw] : notes) {
        table.Use(number, raw);
    }
    return table.Serialise();
}

// Terms in words are separated by '|'. A hits string has '^' for a marked column and '.' for any
// other, one character per word of the line.
struct HitCase {
    const char* label;
    std::string raw;
    std::string words;
    bool wholeWord;
    std::vector<std::string> hits; // per line from line 1
};

class HitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTest, SearchTermsAreMarked) {
    TopicFixture f(200);
    f.Load(GetParam().raw, GetParam().words, {}, GetParam().wholeWord);
    std::vector<std::string> hits;
    for (int n = 1; n < f.view->LineCount(); ++n) {
        hits.push_back(HitColumns(*f.view, n));
    }
    EXPECT_EQ(hits, GetParam().hits);
}

INSTANTIATE_TEST_SUITE_P(
    Search, HitTest,
    ::testing::Values(
        HitCase{"LineZeroIsNotSearched", "cold\\Ra cold", "cold", false, {"..^^^^"}},
        HitCase{"CaseIgnored", "x\\RCold", "cOLD", false, {"^^^^"}},
        HitCase{"WholeWordStopsAtFirstFalseHit",
                "x\\Rscold and cold",
                "cold",
                true,
                {".............."}},
        HitCase{"WholeWordAcceptsWord", "x\\Rcold and cold", "cold", true, {"^^^^.....^^^^"}},
        HitCase{"SubstringWithoutWholeWord", "x\\Rscold", "cold", false, {".^^^^"}},
        HitCase{"SpansALineJoin",
                "x\\Raaaa bbbb cccc dddd eeee sneezing",
                "eeee sneez",
                false,
                {"....................^^^^^", "^^^^^..."}},
        // Line 1 ends in a hyphen: the blank put between it and line 2 is no character of the
        // text, so a hit found through the join starts one index earlier.
        HitCase{"HitAfterALineThatDoesNotEndInABlank",
                "x\\R" + Repeat("a", 20) + "-cold bbb",
                "cold",
                false,
                {".....................", "^^^^...."}},
        HitCase{"SecondTermSearched", "x\\Rcold and flu", "cold|flu", false, {"^^^^.....^^^"}},
        HitCase{
            "ThirdTermNotSearched", "x\\Rcold and flu", "cold|and|flu", false, {"^^^^.^^^...."}},
        // The search engine's rule: the query through the code page's table, the text in its
        // ASCII letters only. (Bytes from 0x82 up are objects to the view and take no marks.)
        HitCase{
            "QueryLoweredByTheCodePage", "x\\RCaf\xE9 au lait", "CAF\xC9", false, {"^^^........."}},
        HitCase{"TextLoweredInItsAsciiLettersOnly", "x\\Rcaf\xC9", "caf\xE9", false, {"...."}}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// A tab cell keeps its cell count in its word; counts whose bits look like the highlight (64) or
// the search-hit flags (128) must be read as neither.
struct TabCellCase {
    const char* label;
    std::string raw;
};

class TabCellTest : public ::testing::TestWithParam<TabCellCase> {};

TEST_P(TabCellTest, TabCellsCarryNoMarks) {
    TopicFixture f(392);
    // The term "zzz" occurs nowhere, so any hit found below could only come from a misread cell
    // count.
    f.Load(GetParam().raw, "zzz");
    EXPECT_TRUE(f.view->CollectRanges(2).empty());
    EXPECT_TRUE(f.view->CollectRanges(4).empty());
    f.view->KeyDown(Key::Tab, false, false); // no hit anywhere: the caret stays
    EXPECT_EQ(f.view->Caret(), (TextPosition{0, 0}));
    // Releasing the view would save a highlight if one had been read out of the tab cell, so the
    // absent record checks the saving path as well.
    f.view.reset();
    EXPECT_FALSE(f.store.Has(Key('D', 2)));
}

INSTANTIATE_TEST_SUITE_P(
    Tabs, TabCellTest,
    ::testing::Values(TabCellCase{"TabOf64IsNoHighlight", "x\\Rab\\T64cd\\Ref"},
                      TabCellCase{"TabOf128IsNoHitForTab", "x\\Rab\\T128cd\\Ref"}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// The line shows as "ab~cd ef" with the tab cell in column 2. That cell takes no mark, yet it must
// not split the highlight into 0 to 1 and 3 to 4.
TEST(TopicAnnotationsTest, HighlightAcrossATabCellIsOneRange) {
    TopicFixture f(392);
    f.Load("ab\\T64cd ef");
    f.view->MarkSelection({0, 0}, {0, 4});
    f.view->HighlightSelection();
    EXPECT_EQ(f.view->CollectRanges(2), (std::vector<CharRange>{{0, 4}}));
}

// The section list is matched to the terms by position. A 0 and a missing entry both become 45, so
// "b" and "c" end up with the same limit.
TEST(TopicAnnotationsTest, SearchTermsPairWithSections) {
    TopicFixture f;
    f.Load("x", "a|b|c", "2|0");
    ASSERT_EQ(f.view->SearchTerms().size(), 3u);
    EXPECT_EQ(f.view->SearchTerms()[0].section, 2);
    EXPECT_EQ(f.view->SearchTerms()[1].section, 45);
    EXPECT_EQ(f.view->SearchTerms()[2].section, 45);
}

TEST(TopicAnnotationsTest, TermIsSearchedOnlyInSectionsUpToItsNumber) {
    TopicFixture f;
    f.Load("x\\Rcold\\R\\S3cold", "cold", "2");
    EXPECT_EQ(HitColumns(*f.view, 1), "^^^^");
    EXPECT_EQ(HitColumns(*f.view, 2), "....");
}

// The text holds 700 occurrences of two characters each, so with 500 ranges at most 1000
// characters can be marked. The last line lies past the limit and must be bare.
TEST(TopicAnnotationsTest, HitsStopAtFiveHundred) {
    TopicFixture f;
    f.Load("x\\R" + Repeat("ab ", 700), "ab");
    const auto ranges = f.view->CollectRanges(4);
    std::int32_t marked = 0;
    for (const CharRange& r : ranges) {
        marked += r.last - r.first + 1;
    }
    EXPECT_LE(marked, 2 * 500);
    EXPECT_GT(marked, 0);
    // Occurrences past the 500th range are left unmarked.
    EXPECT_EQ(HitColumns(*f.view, f.view->LineCount() - 1).find('^'), std::string::npos);
}

TEST(TopicAnnotationsTest, HighlightAcrossALineEndIsOneRange) {
    TopicFixture f(200);
    f.Load("aaaa bbbb cccc dddd eeee ffff");
    f.view->MarkSelection({0, 20}, {1, 1});
    f.view->HighlightSelection();
    EXPECT_FALSE(f.view->HasSelection());
    const auto ranges = f.view->CollectRanges(2);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0], (CharRange{20, 26}));
    f.view.reset(); // release saves
    const auto stored = ParseRanges(f.store.records.at(Key('D', 2)));
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, ranges);
}

// Highlights once reached USER.DAT only when the view let the topic go, so a crash lost every
// highlight of the session.
TEST(TopicAnnotationsTest, EachHighlightCommandStoresTheTableAtOnce) {
    TopicFixture f(200);
    f.Load("aaaa bbbb cccc dddd");
    f.view->MarkSelection({0, 5}, {0, 8});
    f.view->HighlightSelection();
    auto stored = ParseRanges(f.store.records.at(Key('D', 2)));
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, (std::vector<CharRange>{{5, 8}}));

    // Highlighting clears the selection, so the same columns have to be selected again before the
    // highlight can be removed.
    f.view->MarkSelection({0, 5}, {0, 8});
    f.view->RemoveHighlight();
    EXPECT_EQ(f.store.records.count(Key('D', 2)), 0u) << "the last highlight gone, the record goes";
}

TEST(TopicAnnotationsTest, AnnotationsSurviveARelayout) {
    TopicFixture f(392);
    f.store.records[Key('D', 2)] = SerialiseRanges(std::vector<CharRange>{{30, 34}});
    f.store.records[Key('D', 1)] = TableWith({{4, 9}});
    f.Load("x\\R" + Repeat("cold feet ", 12), "feet");
    const auto highlights = f.view->CollectRanges(2);
    const auto hits = f.view->CollectRanges(4);
    const std::string before = AllLines(*f.view);
    // The anchor is read back instead of being compared with the stored 9: that offset lies inside
    // "feet", and loading moves a note to the end of its word.
    const std::int32_t anchor = f.view->Anchors().Anchor(4);
    f.view->Layout(200, nullptr);
    EXPECT_NE(AllLines(*f.view), before);
    EXPECT_EQ(f.view->CollectRanges(2), highlights);
    EXPECT_EQ(f.view->CollectRanges(4), hits);
    EXPECT_EQ(f.view->Anchors().Anchor(4), anchor);
    f.view->Layout(392, nullptr);
    EXPECT_EQ(AllLines(*f.view), before);
}

// The caret is on 'w', but the note goes to the end of the word, raw offset 7, just behind the
// highlight's last character at 6. The marker takes a column on the line but no raw offset, so the
// highlight range stays 4 to 6.
TEST(TopicAnnotationsTest, NoteInAHighlightedWordKeepsTheHighlight) {
    TopicFixture f;
    f.Load("one two three");
    f.view->MarkSelection({0, 4}, {0, 6});
    f.view->HighlightSelection();
    // The host calls this in place of a real editor. The text goes in and out through the
    // reference, and the return code decides what happens to the note.
    f.host.noteEditor = [](std::string& text) {
        text = "remember";
        return kNoteOk;
    };
    f.view->PlaceCaret(0, 5);
    f.view->AddNote();
    EXPECT_EQ(Shown(*f.view->LineAt(0)), "one two@ three");
    EXPECT_EQ(f.view->CollectRanges(2), (std::vector<CharRange>{{4, 6}}));
    EXPECT_EQ(f.view->Anchors().Anchor(1), 7);
    EXPECT_EQ(f.store.records.at(Key('N', 1)),
              (std::vector<std::uint8_t>{'r', 'e', 'm', 'e', 'm', 'b', 'e', 'r', 0}));
    EXPECT_TRUE(f.store.Has(Key('D', 1)));
    EXPECT_EQ(f.host.notesAdded, (std::vector<std::int32_t>{TopicFixture::kTopic}));
    EXPECT_FALSE(f.host.mainMessages.empty());
    f.view->Layout(200, nullptr);
    EXPECT_EQ(f.view->CollectRanges(2), (std::vector<CharRange>{{4, 6}}));
}

// Each marker takes a column, so anchors 3, 7 and 13 show up at columns 3, 8 and 15. Putting in
// the last one first keeps the columns of the earlier ones valid. All three are already at word
// ends, so nothing has to be written back.
TEST(TopicAnnotationsTest, NotesAreInsertedAtTheirAnchorsLatestFirst) {
    TopicFixture f;
    f.store.records[Key('D', 1)] = TableWith({{1, 3}, {2, 7}, {3, 13}});
    f.Load("one two three");
    EXPECT_EQ(Shown(*f.view->LineAt(0)), "one@ two@ three@");
    EXPECT_EQ(f.view->NoteCount(), 3);
    EXPECT_EQ(f.view->NextFreeNote(), 4);
    EXPECT_EQ(f.store.writes, 0); // nothing moved
}

// Offset 5 is inside "two", which ends at 7. The corrected table is in the store right after Load,
// without releasing the view.
TEST(TopicAnnotationsTest, NoteInsideAWordMovesToItsEndAndIsSaved) {
    TopicFixture f;
    f.store.records[Key('D', 1)] = TableWith({{1, 5}});
    f.Load("one two three");
    EXPECT_EQ(Shown(*f.view->LineAt(0)), "one two@ three");
    EXPECT_EQ(CNoteAnchorTable::Parse(f.store.records.at(Key('D', 1)))->Anchor(1), 7);
}

// The raw text is 7 + 2 + 5 = 14 bytes long, the line break escape included, so an anchor of 500
// is pulled back to 14.
TEST(TopicAnnotationsTest, NoteBeyondTheTextGoesToTheEnd) {
    TopicFixture f;
    f.store.records[Key('D', 1)] = TableWith({{1, 500}});
    f.Load("one two\\Rthree");
    EXPECT_EQ(Shown(*f.view->LineAt(1)), "three@");
    EXPECT_EQ(CNoteAnchorTable::Parse(f.store.records.at(Key('D', 1)))->Anchor(1), 14);
}

// One flipped bit (slot 16 holding -4097 instead of 16) makes no note; a topic that is only
// looked at is closed without a write, damaged bytes and all.
TEST(TopicAnnotationsTest, ADamagedSlotIsNoNoteAndLookingWritesNothing) {
    TopicFixture f;
    auto table = TableWith({{1, 3}, {16, 7}});
    const std::uint8_t minus4097[] = {0xFF, 0xEF, 0xFF, 0xFF};
    // A slot takes eight bytes, so slot 16 starts at byte 128. Its first four bytes now read as
    // -4097 in little-endian order; the offset 7 behind them stays intact and must still be
    // ignored.
    std::copy(std::begin(minus4097), std::end(minus4097), table.begin() + 8 * 16);
    f.store.records[Key('D', 1)] = table;
    f.store.records[Key('D', 2)] = SerialiseRanges(std::vector<CharRange>{{0, 2}});
    f.Load("one two three");
    EXPECT_EQ(Shown(*f.view->LineAt(0)), "one@ two three");
    EXPECT_EQ(f.view->NoteCount(), 1);
    f.view.reset();
    EXPECT_EQ(f.store.writes, 0);
    EXPECT_EQ(f.store.deletes, 0);
    EXPECT_EQ(f.store.records.at(Key('D', 1)), table);
}

// A slot may be free while its note's text is still stored (its slot was damaged); a new note
// takes the next number instead of overwriting that text.
TEST(TopicAnnotationsTest, ANewNoteNeverTakesTheNumberOfAStoredText) {
    TopicFixture f;
    f.store.records[Key('D', 1)] = TableWith({{1, 3}});
    const std::vector<std::uint8_t> kept{'k', 'e', 'p', 't', 0};
    f.store.records[Key('N', 2)] = kept;
    f.Load("one two three");
    EXPECT_EQ(f.view->NextFreeNote(), 3);
    f.host.noteEditor = [](std::string& text) {
        text = "new";
        return kNoteOk;
    };
    f.view->PlaceCaret(0, 5);
    f.view->AddNote();
    EXPECT_EQ(f.store.records.at(Key('N', 2)), kept);
    EXPECT_TRUE(f.store.Has(Key('N', 3)));
    EXPECT_TRUE(f.view->Anchors().IsUsed(3));
}

// The marker itself is at column 3, so the caret has to be there for Delete to reach the note. The
// answer is queued first because the question is asked during KeyDown. Table and text both go, and
// number 1 becomes free again.
TEST(TopicAnnotationsTest, DeletingTheLastNoteRemovesTheTable) {
    TopicFixture f;
    f.store.records[Key('D', 1)] = TableWith({{1, 3}});
    f.store.records[Key('N', 1)] = {'x', 0};
    f.Load("one two");
    f.view->PlaceCaret(0, 3);
    f.host.messages.answers.push_back(MessageResult::Yes);
    f.view->KeyDown(Key::Delete, false, false);
    EXPECT_EQ(f.host.messages.shown.at(0).text, "Are you sure you want\n\rto delete this note?");
    EXPECT_EQ(Shown(*f.view->LineAt(0)), "one two");
    EXPECT_FALSE(f.store.Has(Key('D', 1)));
    EXPECT_FALSE(f.store.Has(Key('N', 1)));
    EXPECT_EQ(f.host.notesRemoved.size(), 1u);
    EXPECT_EQ(f.view->NextFreeNote(), 1);
}

// The callback's return code chooses the path: kNoteOk replaces the stored text, while kNoteDelete
// removes the text and the note.
TEST(TopicAnnotationsTest, OpeningANoteEditsOrDeletesIt) {
    TopicFixture f;
    f.store.records[Key('D', 1)] = TableWith({{1, 3}});
    f.store.records[Key('N', 1)] = {'o', 'l', 'd', 0};
    f.Load("one two");
    f.host.noteEditor = [](std::string& text) {
        text = "new";
        return kNoteOk;
    };
    f.view->OpenNote(1);
    EXPECT_EQ(f.store.records.at(Key('N', 1)), (std::vector<std::uint8_t>{'n', 'e', 'w', 0}));
    f.host.noteEditor = [](std::string&) { return kNoteDelete; };
    f.view->OpenNote(1);
    EXPECT_FALSE(f.store.Has(Key('N', 1)));
    EXPECT_EQ(f.view->NoteCount(), 0);
}

// The first AddNote runs without an editor callback and counts as cancelled. The second one
// returns a text, but the write fails, so neither a marker nor a used number may remain.
TEST(TopicAnnotationsTest, CancelOrFailedWriteAddsNoNote) {
    TopicFixture f;
    f.Load("one two");
    f.view->AddNote();
    EXPECT_EQ(f.view->NoteCount(), 0);
    f.host.noteEditor = [](std::string& text) {
        text = "x";
        return kNoteOk;
    };
    f.store.failWrites = true;
    f.view->AddNote();
    EXPECT_EQ(f.view->NoteCount(), 0);
    EXPECT_EQ(Shown(*f.view->LineAt(0)), "one two");
}

// The two tables fail in different ways: the anchors cannot be read at all, and the highlights
// have a length that cannot be parsed. Both must block later saving, since a write would replace
// data that was never understood.
TEST(TopicAnnotationsTest, UnreadableTablesAreNeitherShownNorOverwritten) {
    TopicFixture f;
    f.store.unreadable.insert(Key('D', 1));
    f.store.records[Key('D', 2)] = {1, 2, 3}; // wrong length
    f.Load("one two");
    f.host.noteEditor = [](std::string& text) {
        text = "x";
        return kNoteOk;
    };
    f.view->AddNote();
    // The refusal comes before the editor opens, so the reader does not type a text that could not
    // be kept.
    EXPECT_TRUE(f.host.editorInputs.empty());
    f.view->MarkSelection({0, 0}, {0, 2});
    f.view->HighlightSelection();
    f.view.reset();
    EXPECT_EQ(f.store.writes, 0);
    EXPECT_EQ(f.store.deletes, 0);
    EXPECT_EQ(f.store.records.at(Key('D', 2)), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(TopicAnnotationsTest, MoreRangesThanARecordHoldsLeaveTheStoredOnes) {
    TopicFixture f;
    const auto stored = SerialiseRanges(std::vector<CharRange>{{0, 0}});
    f.store.records[Key('D', 2)] = stored;
    f.Load(Repeat("ab", 9000));
    std::vector<CharRange> many;
    // The bound is inclusive to get one range more than a record can hold. Marking only every
    // second character keeps the ranges apart; neighbours would merge into one, and the limit
    // would not be reached.
    for (std::int32_t i = 0; i <= static_cast<std::int32_t>(kMaxStoredRanges); ++i) {
        many.push_back({2 * i, 2 * i});
    }
    f.view->MarkRanges(many, 2);
    ASSERT_EQ(f.view->CollectRanges(2).size(), kMaxStoredRanges + 1);
    f.view.reset();
    EXPECT_EQ(f.store.records.at(Key('D', 2)), stored);
}

// An empty text has no lines and so yields no ranges. On release this must not be taken for a
// reader who removed the last highlight, which would delete the record.
TEST(TopicAnnotationsTest, EmptyViewKeepsStoredHighlights) {
    TopicFixture f;
    f.store.records[Key('D', 2)] = SerialiseRanges(std::vector<CharRange>{{0, 2}});
    f.Load("");
    f.view.reset();
    EXPECT_TRUE(f.store.Has(Key('D', 2)));
}

// The marker comes from \N5 in the text and has no anchor. Two relayouts must neither drop it nor
// double it, nor count it as note 5.
TEST(TopicAnnotationsTest, MarkersWrittenInTheTextBelongToNoNote) {
    TopicFixture f;
    f.Load("a\\N5b c");
    f.view->Layout(200, nullptr);
    f.view->Layout(392, nullptr);
    EXPECT_EQ(Shown(*f.view->LineAt(0)), "a@b c");
    EXPECT_EQ(f.view->NoteCount(), 0);
}

// A topic loaded without stored highlights, hits or notes skips the annotation sweeps on a
// relayout; a highlight the reader makes afterwards must still survive one.
TEST(TopicAnnotationsTest, NewHighlightInAnUnmarkedTopicSurvivesARelayout) {
    TopicFixture f(392);
    f.Load("aaaa bbbb cccc dddd eeee ffff");
    f.view->MarkSelection({0, 5}, {0, 8});
    f.view->HighlightSelection();
    // The narrow layout has to carry the new range over, and the second one has to find it again
    // in the rebuilt lines.
    f.view->Layout(120, nullptr);
    f.view->Layout(392, nullptr);
    EXPECT_EQ(f.view->CollectRanges(2), (std::vector<CharRange>{{5, 8}}));
}

} // namespace
} // namespace qvr::test
