/*
 * Checks finding text inside the topic on display, from the matches to their marks and the caret.
 * CTopicFinder searches a view's text, holds the matches and a current one, and steps round them;
 * the view shows them once they are handed over with ReplaceSearch. CTopicFindSession joins the
 * two for a find bar: each change of query moves the caret and the marks, and the end of the
 * session gives the view its own search back. Most tests compare marks column by column, because
 * escapes, icons and note markers make shown columns differ from raw text.
 */
#include "search/TopicFinder.h"

#include "search/TopicFindSession.h"

#include "tests/textengine/ViewFixture.h"

#include <gtest/gtest.h>

namespace qvr::test {
namespace {

// Every line from line 1 with the marked columns as '^', after the finder's matches are put in
// the view as its search.
std::vector<std::string> MarkedLines(CTopicTextView& view, const CTopicFinder& finder) {
    // Overwrites the search the view had, so a test that needs the earlier terms and marks must
    // copy them before calling this.
    view.ReplaceSearch({SearchTerm{finder.Query()}}, finder.Matches());
    std::vector<std::string> lines;
    for (int n = 1; n < view.LineCount(); ++n) {
        const LineRecord& line = *view.LineAt(n);
        std::string marks;
        for (int c = 0; c < line.Length(); ++c) {
            // Bit 4 of the decoded background is the search mark, the same bit that
            // CollectRanges(4) gathers.
            marks.push_back(
                (view.DecodeBackground(line.words[static_cast<std::size_t>(c)]) & 4) ? '^' : '.');
        }
        lines.push_back(marks);
    }
    return lines;
}

struct FindCase {
    // Also becomes the test's name, so it must be unique and made of letters and digits.
    const char* label;
    std::string raw;
    std::string query;
    WordRule rule;
    // 392 keeps the sample lines whole, while 200 is narrow enough to break "sore throat" over two
    // lines.
    int width;
    std::vector<std::string> marks; // per line from line 1
};

class FindInTopicTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindInTopicTest, MatchesAreMarkedOnTheCharactersShown) {
    const FindCase& c = GetParam();
    TopicFixture f(c.width);
    f.Load(c.raw);
    CTopicFinder finder;
    finder.Find(*f.view, c.query, c.rule);
    EXPECT_EQ(MarkedLines(*f.view, finder), c.marks) << AllLines(*f.view);
}

INSTANTIATE_TEST_SUITE_P(
    Topic, FindInTopicTest,
    ::testing::Values(
        // A font change earlier in the line does not move the marks one character on.
        FindCase{"AfterAFontEscape",
                 "T\\R\\F1Fever\\F0 and fever",
                 "fever",
                 WordRule::Anywhere,
                 392,
                 {"^^^^^.....^^^^^"}},
        FindCase{"AcrossAWrappedLine",
                 "T\\Raaaa bbbb cccc dddd sore throat",
                 "sore throat",
                 WordRule::Anywhere,
                 200,
                 {"....................^^^^^", "^^^^^^"}},
        FindCase{"BesideAnIcon", "T\\Rsee\\I3cold", "cold", WordRule::Anywhere, 392, {"....^^^^"}},
        FindCase{"LineZeroTakesNone", "cold\\Rcold", "cold", WordRule::Anywhere, 392, {"^^^^"}},
        FindCase{"NoMatch", "T\\Rwarm", "cold", WordRule::Anywhere, 392, {"...."}},
        // The engine's whole-word rule goes on past a false hit, and a word straight after an
        // escape such as \R is a word.
        FindCase{"WholeWordGoesOnPastAFalseHit",
                 "T\\Rscold cold\\Rcold",
                 "cold",
                 WordRule::WholeWord,
                 392,
                 {"......^^^^", "^^^^"}},
        // The query through the code page's table, the text in its ASCII letters only. (Bytes
        // from 0x82 up are objects to the view and take no marks.)
        FindCase{"CodePageRule",
                 "T\\Rcaf\xE9 CAF\xC9",
                 "CAF\xC9",
                 WordRule::Anywhere,
                 392,
                 {"^^^......"}},
        FindCase{"MarkupOnlyIsNoMatch", "T\\R\\F1x", "f1", WordRule::Anywhere, 392, {"."}}),
    [](const auto& tested) { return std::string(tested.param.label); });

TEST(TopicFinderTest, MatchesBesideANoteMarkerKeepTheirCharacters) {
    TopicFixture f;
    CNoteAnchorTable table;
    table.Use(1, 6); // after "T\Rcold"
    // Stored before Load, so that the marker is already in the line when the text is laid out.
    f.store.records[PersonalKey('D', TopicFixture::kTopic, 1)] = table.Serialise();
    f.Load("T\\Rcold cold");
    ASSERT_EQ(Shown(*f.view->LineAt(1)), "cold@ cold");
    CTopicFinder finder;
    finder.Find(*f.view, "cold", WordRule::Anywhere);
    // The marker at column 4 and the blank at column 5 stay plain, which puts the second match at
    // column 6 and not 5.
    EXPECT_EQ(MarkedLines(*f.view, finder), (std::vector<std::string>{"^^^^..^^^^"}));
    // The two conversions must undo each other even with a marker earlier in the line; otherwise
    // the caret would land beside the match.
    EXPECT_EQ(PositionOfCharacter(*f.view, finder.Matches()[1].first), (TextPosition{1, 6}));
    EXPECT_EQ(CharacterIndexAt(*f.view, {1, 6}), finder.Matches()[1].first);
}

TEST(TopicFinderTest, CountAndStepsGoRoundTheText) {
    TopicFixture f;
    f.Load("T\\Ra cold, a cold, a cold");
    CTopicFinder finder;
    EXPECT_EQ(finder.CountText(), "");
    finder.Find(*f.view, "cold", WordRule::Anywhere);
    ASSERT_EQ(finder.Count(), 3u);
    // Find alone selects no match, hence 0; the number shown is the current index plus one, so
    // index 1 reads "2 of 3" below.
    EXPECT_EQ(finder.CountText(), "0 of 3");
    EXPECT_EQ(finder.GoAtOrAfter(finder.Matches()[1].first), 1);
    EXPECT_EQ(finder.CountText(), "2 of 3");
    EXPECT_EQ(finder.GoNext(), 2);
    EXPECT_EQ(finder.GoNext(), 0);
    EXPECT_EQ(finder.GoPrevious(), 2);
    EXPECT_EQ(finder.GoAtOrAfter(finder.Matches()[2].last + 1), 0); // past the last: the first
    finder.Find(*f.view, "warm", WordRule::Anywhere);
    EXPECT_EQ(finder.CountText(), "No matches");
    // With no matches there is no index to return, and stepping gives -1.
    EXPECT_EQ(finder.GoNext(), -1);
}

TEST(TopicFinderTest, StopsAtTheCapOfMarkedRanges) {
    TopicFixture f;
    // Twenty more occurrences than the cap, so the search must stop early and the count text gets
    // its plus sign.
    f.Load("T\\R" + Repeat("ab ", kMaxSearchRanges + 20));
    CTopicFinder finder;
    finder.Find(*f.view, "ab", WordRule::Anywhere);
    EXPECT_EQ(finder.Count(), static_cast<std::size_t>(kMaxSearchRanges));
    EXPECT_TRUE(finder.Capped());
    EXPECT_EQ(finder.CountText(), "500+ matches");
    // Exactly as many as the cap: all of them fit, so Capped must be false. The same finder is
    // used again, which also shows that Find clears the earlier state.
    f.Load("T\\R" + Repeat("ab ", kMaxSearchRanges));
    finder.Find(*f.view, "ab", WordRule::Anywhere);
    EXPECT_FALSE(finder.Capped());
}

TEST(TopicFinderTest, GivingTheSearchBackRestoresTermsAndMarks) {
    TopicFixture f;
    f.Load("T\\Rcold and flu", "flu");
    // Terms and ranges are copied here because MarkedLines below replaces both in the view.
    const std::vector<SearchTerm> terms = f.view->SearchTerms();
    const std::vector<CharRange> hits = f.view->CollectRanges(4);
    CTopicFinder finder;
    finder.Find(*f.view, "cold", WordRule::Anywhere);
    EXPECT_EQ(MarkedLines(*f.view, finder), (std::vector<std::string>{"^^^^........"}));
    f.view->ReplaceSearch(terms, hits);
    EXPECT_EQ(f.view->CollectRanges(4), hits);
    ASSERT_EQ(f.view->SearchTerms().size(), 1u);
    EXPECT_EQ(f.view->SearchTerms()[0].text, "flu");
}

TEST(TopicFindSessionTest, TypingMovesToMatchesAndClosingGivesTheSearchBack) {
    TopicFixture f;
    f.Load("T\\Ra cold\\Rflu\\Rcold again\\Rcold", "flu");
    const std::vector<CharRange> ownHits = f.view->CollectRanges(4);
    {
        // Lives in its own block so that its destructor runs before the last two checks, while the
        // view still exists.
        CTopicFindSession session(*f.view);
        f.view->PlaceCaret(2, 0); // on "flu": the first match at or after it is line 3's
        session.SetQuery("c", WordRule::Anywhere);
        EXPECT_EQ(f.view->Caret(), (TextPosition{3, 0}));
        session.SetQuery("cold", WordRule::Anywhere);
        EXPECT_EQ(f.view->Caret(), (TextPosition{3, 0})) << "a longer text stays on its match";
        EXPECT_EQ(session.CountText(), "2 of 3");
        ASSERT_EQ(f.view->SearchTerms().size(), 1u);
        EXPECT_EQ(f.view->SearchTerms()[0].text, "cold");
        session.Next();
        EXPECT_EQ(f.view->Caret(), (TextPosition{4, 0}));
        session.Next();
        EXPECT_EQ(f.view->Caret(), (TextPosition{1, 2})) << "round the end";
        session.Previous();
        EXPECT_EQ(session.CountText(), "3 of 3");
        f.view->PlaceCaret(1, 0);
        f.view->NextMark(); // Tab goes to the bar's hits, not the window's own
        EXPECT_EQ(f.view->Caret().line, 3);
        session.SetQuery("cold again", WordRule::WholeWord);
        EXPECT_EQ(session.CountText(), "1 of 1");
        session.SetQuery("", WordRule::Anywhere);
        EXPECT_EQ(f.view->CollectRanges(4), ownHits) << "an empty text shows the own search";
        // Leaves the view without any marks when the session ends, so the check after the block
        // can pass only if closing really puts the old ones back.
        session.SetQuery("zzz", WordRule::Anywhere);
        EXPECT_EQ(session.CountText(), "No matches");
        EXPECT_TRUE(f.view->CollectRanges(4).empty());
    }
    EXPECT_EQ(f.view->CollectRanges(4), ownHits);
    EXPECT_EQ(f.view->SearchTerms().at(0).text, "flu");
}

} // namespace
} // namespace qvr::test
