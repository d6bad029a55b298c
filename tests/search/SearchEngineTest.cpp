/*
 * Runs RunSearch over small test books and checks which records it visits, which it marks as hits
 * and how the search ends. A test lists the record texts in order, wraps them in a SearchTestBook,
 * passes its Set() with a query, a word rule and the chosen areas, then compares the result with
 * what the callback recorded. Records count from 1, so a text at vector index 9 is record 10. The
 * front matter sits at records 1, 4 and 7, and from record 10 on the topic, hello and extra
 * sections take turns, so one area is met at every third record.
 */
#include "search/SearchEngine.h"

#include "tests/support/SearchTestBook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvr {
namespace {

using test::RecordingSearchCallback;
using test::SearchTestBook;

// Sixty-one is the shortest length that is read, as the rows for 61 and 60 characters in
// MatchingRules show. Dots are not letters, so a word placed directly against the padding still
// ends at a word boundary.
const std::string kPad(61, '.'); // makes any text long enough to be read
const std::string kQuiet = kPad; // a text that never matches the test queries

// With the other areas off, record 10 is the first one visited and the front matter cannot add
// hits of its own.
SearchAreas OnlyTopics() {
    SearchAreas areas;
    areas.topics = true;
    return areas;
}

// In member order the flags select record 1, record 4, record 7, the topics from 10, the hello
// sections from 11 and the extra sections from 12. The brace lists in the tables below depend on
// this order.
SearchAreas AllAreas() {
    return SearchAreas{true, true, true, true, true, true};
}

// Searches record 10, the first topic, holding text.
bool TopicMatches(const std::string& text, const std::string& query, WordRule rule) {
    // Nine quiet texts take up records 1 to 9. Without them the text under test would land in the
    // front matter, which the topics area does not visit.
    auto texts = test::FillerTexts(9, kQuiet);
    texts.push_back(text);
    const SearchTestBook book(texts);
    RecordingSearchCallback callback;
    const auto result = RunSearch(book.Set(), {query, rule, OnlyTopics()}, callback);
    return result.hits.IsHit(10);
}

// Pins how a text is compared with a query. In the text only ASCII capitals are lowered, while the
// query is lowered outside ASCII too: the query "CAF\xC9" becomes "caf\xE9" and finds that
// spelling, but a text holding "CAF\xC9" keeps its last byte and is not found by "caf\xE9". Both
// sides end at their first zero byte, and the length limit counts only the characters before it,
// so 60 characters, a zero and more padding are still too short.
TEST(SearchEngineTest, MatchingRules) {
    struct Case {
        const char* label;
        // Held as std::string with an explicit length where needed, because a row built from a
        // plain literal would lose everything after an embedded zero byte.
        std::string text;
        std::string query;
        WordRule rule;
        bool hit;
    };
    const auto W = WordRule::WholeWord;
    const auto A = WordRule::Anywhere;
    // For a whole word, the byte before and the byte after must not be letters, except that a
    // letter directly after a backslash counts as part of an escape. In "\RicED" the R follows the
    // backslash, so the word is accepted; in "\Fxiced" the x follows F, so it is rejected. After a
    // rejection the search resumes behind the whole occurrence: in "x---" the query "--" is
    // rejected at position 1 because of the x, and the next try starts at position 3, which skips
    // the occurrence at 2 that would have passed.
    const Case cases[] = {
        {"capitals in the text match", "Keep the ICED cloth on" + kPad, "iced", A, true},
        {"capitals in the query match", "keep the iced cloth on" + kPad, "IcEd", A, true},
        {"inside a longer word, anywhere", "the deiced road" + kPad, "iced", A, true},
        {"inside a longer word, whole word", "the deiced road" + kPad, "iced", W, false},
        {"letter after, whole word", "the icedx road" + kPad, "iced", W, false},
        {"full stop after, whole word", "it was iced." + kPad, "iced", W, true},
        {"comma after, whole word", "iced, then" + kPad, "iced", W, true},
        {"right after the \\R escape", "first line\\RicED water" + kPad, "iced", W, true},
        {"after an escape's argument letter", "\\Fxiced" + kPad, "iced", W, false},
        {"after a digit", "\\F3iced" + kPad, "iced", W, true},
        {"after a letter escape", "\\biced water" + kPad, "iced", W, true},
        {"letter before, no backslash", "a\\xRiced" + kPad, "iced", W, false},
        {"at the start of the text", "iced water" + kPad, "iced", W, true},
        {"at position 1 after a letter", "xiced water" + kPad, "iced", W, false},
        {"at the end of the text", kPad + " iced", "iced", W, true},
        {"a later occurrence is a whole word", "deiced and iced" + kPad, "iced", W, true},
        {"non-letters around are not letters", kPad + "9iced\x80", "iced", W, true},
        {"text capitals outside ASCII stay", "CAF\xC9 noir" + kPad, "caf\xE9", A, false},
        {"query capitals outside ASCII are lowered", "caf\xE9 noir" + kPad, "CAF\xC9", A, true},
        {"text ASCII capitals before a lower accent", "CAF\xE9 noir" + kPad, "caf\xE9", A, true},
        {"rejected occurrences do not overlap", "x--- " + kPad, "--", W, false},
        {"overlapping occurrences, anywhere", "x--- " + kPad, "--", A, true},
        {"self-overlapping query", "ba-a-a " + kPad, "a-a", W, false},
        {"text ends at its zero byte", kPad + std::string("\0iced", 5), "iced", A, false},
        {"query ends at its zero byte", "iced" + kPad, std::string("iced\0zz", 7), A, true},
        {"empty query finds nothing", "iced" + kPad, "", A, false},
        {"empty query finds nothing, whole word", "iced" + kPad, "", W, false},
        {"61 characters are read", "iced" + std::string(57, ' '), "iced", A, true},
        {"60 characters are not", "iced" + std::string(56, ' '), "iced", A, false},
        {"60 characters before a zero byte", "iced" + std::string(56, ' ') + '\0' + kPad, "iced", A,
         false},
    };
    for (const auto& c : cases) {
        // The label names the failing row, as the rows share one assertion.
        EXPECT_EQ(TopicMatches(c.text, c.query, c.rule), c.hit) << c.label;
    }
}

// The foreword (record 7) holds a long text of blanks with "iced" put at a position, between
// the characters before and after.
bool ForewordMatchesAt(std::size_t position, std::size_t length, WordRule rule, char before,
                       char after) {
    std::string foreword(length, ' ');
    // Four blanks are replaced by four letters, so the length stays as given and the offsets in
    // the table remain exact.
    foreword.replace(position, 4, "iced");
    // A word at position 0 has no byte before it, and one that ends the text has none after it, as
    // at 30,000 in a text of 30,004. The guards keep the writes inside the string, and before or
    // after is then ignored.
    if (position > 0) {
        foreword[position - 1] = before;
    }
    if (position + 4 < length) {
        foreword[position + 4] = after;
    }
    auto texts = test::FillerTexts(12, kQuiet);
    // Index 6 is record 7. The other texts are quiet and their areas are off, so a hit can come
    // only from the foreword.
    texts[6] = foreword;
    const SearchTestBook book(texts);
    RecordingSearchCallback callback;
    SearchAreas areas;
    areas.foreword = true;
    return RunSearch(book.Set(), {"iced", rule, areas}, callback).hits.IsHit(7);
}

// The foreword is cut at multiples of 30,000 and each part is searched on its own. A word that
// straddles a cut is lost: at 29,997 its four bytes end at 30,000, so neither part holds all of
// it. A cut also acts as a word boundary, so an x at 29,999 does not spoil a whole word that
// starts at 30,000. The last part may be short, since four characters left over are still
// searched.
TEST(SearchEngineTest, FrontMatterIsSearchedInPartsOf30000) {
    struct Case {
        const char* label;
        std::size_t position;
        std::size_t length;
        WordRule rule;
        char before;
        char after;
        bool hit;
    };
    const auto W = WordRule::WholeWord;
    const auto A = WordRule::Anywhere;
    // The rows at 40,000 are the counterpart of those beside a cut: inside a part the neighbouring
    // letters do count, so the same x that is ignored at a cut makes the whole word rule reject
    // the occurrence.
    const Case cases[] = {
        {"at 0", 0, 90000, A, ' ', ' ', true},
        {"ending at 29,999", 29996, 90000, A, ' ', ' ', true},
        {"across 30,000", 29997, 90000, A, ' ', ' ', false},
        {"across 30,000, last byte", 29999, 90000, A, ' ', ' ', false},
        {"at 30,000", 30000, 90000, A, ' ', ' ', true},
        {"at 30,000 in a text of 30,004", 30000, 30004, A, ' ', ' ', true},
        {"across 60,000", 59998, 90000, A, ' ', ' ', false},
        {"at 60,000, a further part", 60000, 90000, A, ' ', ' ', true},
        {"at the very end of a further part", 89996, 90000, A, ' ', ' ', true},
        {"at 30,000 after a letter: the part starts there", 30000, 90000, W, 'x', ' ', true},
        {"ending at 29,999 before a letter: the part ends there", 29996, 90000, W, ' ', 'x', true},
        {"inside the second part after a letter", 40000, 90000, W, 'x', ' ', false},
        {"inside the second part before a letter", 40000, 90000, W, ' ', 'x', false},
        {"inside the second part between blanks", 40000, 90000, W, ' ', ' ', true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ForewordMatchesAt(c.position, c.length, c.rule, c.before, c.after), c.hit)
            << c.label;
    }
}

// Checks the visiting order and the limits of each area. Records 2, 3, 5, 6, 8 and 9 are visited
// by none of the rows, even with every area on. A book that ends early just shortens the list:
// with 5 records the front matter gives 1 and 4, and with 9 records there are no topics. An empty
// selection or list still ends as Completed, not Cancelled.
TEST(SearchEngineTest, OnlyTheChosenAreasAreVisited) {
    struct Case {
        const char* label;
        SearchAreas areas;
        std::int32_t records;
        std::vector<std::int32_t> visited;
    };
    const Case cases[] = {
        {"extra only", {false, false, false, false, false, true}, 20, {12, 15, 18}},
        {"hello only", {false, false, false, false, true, false}, 20, {11, 14, 17, 20}},
        {"topics only", {false, false, false, true, false, false}, 20, {10, 13, 16, 19}},
        {"front matter only", {true, true, true, false, false, false}, 20, {1, 4, 7}},
        {"credits and foreword", {true, false, true, false, false, false}, 20, {1, 7}},
        {"all", AllAreas(), 13, {1, 4, 7, 10, 11, 12, 13}},
        {"front matter beyond the book", {true, true, true, true, true, true}, 5, {1, 4}},
        {"topics beyond the book", OnlyTopics(), 9, {}},
        {"no area", {}, 20, {}},
    };
    for (const auto& c : cases) {
        // Every text contains the query, so the hits must be exactly the visited records. That
        // lets one list check both the callback and the flags.
        const SearchTestBook book(test::FillerTexts(c.records, "iced" + kPad));
        RecordingSearchCallback callback;
        const auto result = RunSearch(book.Set(), {"iced", WordRule::Anywhere, c.areas}, callback);
        EXPECT_EQ(callback.records, c.visited) << c.label;
        EXPECT_EQ(result.hits.Count(), c.visited.size()) << c.label;
        for (const auto record : c.visited) {
            EXPECT_TRUE(result.hits.IsHit(record)) << c.label << " record " << record;
        }
        EXPECT_EQ(result.outcome, SearchOutcome::Completed) << c.label;
    }
}

// The callback is asked before a record is read, so the record at which it cancels appears in
// callback.records but is neither searched nor counted by the animation. With cancelAt n there are
// n visits, n - 1 possible hits and n - 1 steps. Hits found up to then stay in the result.
TEST(SearchEngineTest, CancelStopsBeforeTheRecord) {
    const SearchTestBook book(test::FillerTexts(30, "iced" + kPad));
    {
        RecordingSearchCallback callback;
        callback.cancelAt = 1;
        const auto result =
            RunSearch(book.Set(), {"iced", WordRule::Anywhere, AllAreas()}, callback);
        EXPECT_EQ(result.outcome, SearchOutcome::Cancelled);
        EXPECT_EQ(callback.records, (std::vector<std::int32_t>{1}));
        EXPECT_FALSE(result.hits.Found());
        EXPECT_EQ(result.animation.StepCounter(), 0);
    }
    {
        // The visits are 1, 4, 7, 10 and 11, so the fifth is record 11 and four records have been
        // searched.
        RecordingSearchCallback callback;
        callback.cancelAt = 5; // before record 11
        const auto result =
            RunSearch(book.Set(), {"iced", WordRule::Anywhere, AllAreas()}, callback);
        EXPECT_EQ(result.outcome, SearchOutcome::Cancelled);
        EXPECT_EQ(callback.records, (std::vector<std::int32_t>{1, 4, 7, 10, 11}));
        EXPECT_EQ(result.hits.Count(), 4u);
        EXPECT_TRUE(result.hits.IsHit(10));
        EXPECT_FALSE(result.hits.IsHit(11));
        EXPECT_EQ(result.animation.StepCounter(), 4);
    }
    {
        // Three front matter visits and the sixteen records 10 to 25 make 19, so the twentieth
        // visit is record 26.
        RecordingSearchCallback callback;
        callback.cancelAt = 20; // before record 26, the sections before it searched
        const auto result =
            RunSearch(book.Set(), {"iced", WordRule::Anywhere, AllAreas()}, callback);
        EXPECT_EQ(callback.records.back(), 26);
        EXPECT_EQ(result.hits.Count(), 19u);
        EXPECT_TRUE(result.hits.IsHit(25));
        EXPECT_FALSE(result.hits.IsHit(26));
    }
    {
        // Past the first thousand sections, where a search that hits nearly everywhere goes
        // one section at a time.
        const SearchTestBook longBook(test::FillerTexts(3000, "iced" + kPad));
        RecordingSearchCallback callback;
        // After the three front matter visits, visit 2000 is the 1997th section, and 10 + 1996 is
        // 2006.
        callback.cancelAt = 2000; // before record 2006
        const auto result =
            RunSearch(longBook.Set(), {"iced", WordRule::Anywhere, AllAreas()}, callback);
        EXPECT_EQ(result.outcome, SearchOutcome::Cancelled);
        // The callback must still see the exact record of the cancel, and no hit may be reported
        // from beyond it, however many sections the search takes at a time.
        EXPECT_EQ(callback.records.back(), 2006);
        EXPECT_EQ(result.hits.Count(), 1999u);
        EXPECT_FALSE(result.hits.IsHit(2006));
    }
    {
        RecordingSearchCallback callback;
        callback.cancelAt = 2; // between the front matter and the topics
        // With only the credits and the topics chosen, the visits jump from record 1 to record 10.
        // A cancel on the second visit therefore has to keep the hit from the front matter.
        SearchAreas areas = OnlyTopics();
        areas.credits = true;
        const auto result = RunSearch(book.Set(), {"iced", WordRule::Anywhere, areas}, callback);
        EXPECT_EQ(callback.records, (std::vector<std::int32_t>{1, 10}));
        EXPECT_EQ(result.hits.Count(), 1u);
    }
}

// Record 10 has no closing zero, so its text runs on through record 11's length word into
// record 11's text, where an occurrence of record 10 that the word rule rejects overlaps one of
// record 11 that it accepts. Each record is judged by its own text.
TEST(SearchEngineTest, AnOccurrenceRunningIntoTheNextRecordHidesNoneOfIt) {
    // The records are built by hand because the case depends on the exact bytes between them.
    // Across the border they read "zb", "bb", "bbbb ". An occurrence starting after the z takes
    // one b of record 10, the two of the length word and the first b of record 11. Resuming behind
    // it would leave only "bbb", so the word at the start of record 11 would be missed.
    test::PairedFileBuilder texts;
    for (int r = 1; r <= 9; ++r) {
        texts.AddText(kQuiet);
    }
    texts.AddRaw(0x6262, kQuiet + "zb"); // record 10; record 11's length word reads "bb"
    // The closing zero is appended as a one-character string, since a zero inside the literal
    // would end it without being copied.
    texts.AddRaw(0x6262, "bbbb " + kPad + std::string(1, '\0'));
    texts.AddText(kQuiet);
    const SearchTestBook book(texts, 12);
    RecordingSearchCallback callback;
    const auto result = RunSearch(book.Set(), {"bbbb", WordRule::WholeWord, AllAreas()}, callback);
    // Record 10's own text holds a single b. Any hit here would have been made from bytes that
    // belong to record 11.
    EXPECT_FALSE(result.hits.IsHit(10));
    EXPECT_TRUE(result.hits.IsHit(11));
}

TEST(SearchEngineTest, IconChangesEvery128RecordsAndRepeatsEvery512) {
    // Records 10 .. 609 with every topic section: 600 visits.
    const SearchTestBook book(test::FillerTexts(609, kQuiet));
    RecordingSearchCallback callback;
    const auto result = RunSearch(book.Set(), {"iced", WordRule::Anywhere, AllAreas()}, callback);
    // The three front matter records come on top of the 600 sections.
    EXPECT_EQ(callback.records.size(), 603u);
    // The icon moves on at visits 128, 256, 384 and 512, and the last of these wraps it from 3 to
    // 0. The counter wraps at 512 as well: 603 leaves 91, which is below 128, so the index is 0.
    EXPECT_EQ(callback.icons, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(result.animation.StepCounter(), 603 % 512);
    EXPECT_EQ(result.animation.IconIndex(), 0);
}

// The flag table takes its size from the titles file, and record numbers outside it read as 0
// instead of failing. That holds for 0 and negative numbers, for the first number past the end and
// for 70000, which does not fit in 16 bits.
TEST(SearchEngineTest, HitFlagsCoverEveryRecordOfTheTitlesFile) {
    auto texts = test::FillerTexts(1000, kQuiet);
    texts[999] = "iced" + kPad; // record 1000, far beyond a table of 415
    texts[414] = "iced" + kPad;
    const SearchTestBook book(texts);
    RecordingSearchCallback callback;
    const auto result = RunSearch(book.Set(), {"iced", WordRule::Anywhere, AllAreas()}, callback);
    EXPECT_EQ(result.hits.RecordCount(), 1000);
    EXPECT_EQ(result.hits.Count(), 2u);
    EXPECT_EQ(result.hits.Flag(415), 1);
    EXPECT_EQ(result.hits.Flag(1000), 1);
    EXPECT_EQ(result.hits.Flag(1001), 0);
    EXPECT_EQ(result.hits.Flag(70000), 0);
    EXPECT_EQ(result.hits.Flag(-1), 0);
    EXPECT_EQ(result.hits.Flag(0), 0);
}

// The titles file decides how many records exist, whichever file is longer. With 12 titles the
// texts at 13 and 16 are out of reach. With 20 titles record 19 is visited although it has no
// text, and it simply gives no hit.
TEST(SearchEngineTest, TheTitlesFileBoundsTheRecords) {
    const auto texts = test::FillerTexts(16, "iced" + kPad);
    {
        const SearchTestBook book(texts, 12); // topic texts beyond the titles are not searched
        RecordingSearchCallback callback;
        const auto result =
            RunSearch(book.Set(), {"iced", WordRule::Anywhere, OnlyTopics()}, callback);
        EXPECT_EQ(callback.records, (std::vector<std::int32_t>{10}));
        EXPECT_EQ(result.hits.RecordCount(), 12);
    }
    {
        const SearchTestBook book(texts, 20); // missing texts count as empty
        RecordingSearchCallback callback;
        const auto result =
            RunSearch(book.Set(), {"iced", WordRule::Anywhere, OnlyTopics()}, callback);
        EXPECT_EQ(callback.records, (std::vector<std::int32_t>{10, 13, 16, 19}));
        EXPECT_EQ(result.hits.Count(), 3u);
        EXPECT_TRUE(result.hits.IsHit(16));
        EXPECT_FALSE(result.hits.IsHit(19));
    }
}

TEST(SearchEngineTest, NothingIsSearchedWithoutTheTopicTextFile) {
    // The last argument leaves out the topic text file, while the titles file is still present.
    // The assertions confirm that state first, because the test would prove nothing with a book
    // that had opened.
    const SearchTestBook book(test::FillerTexts(20, "iced" + kPad), -1, false);
    ASSERT_FALSE(book.Opened());
    ASSERT_NE(book.Set().TitlesFile(), nullptr);
    RecordingSearchCallback callback;
    const auto result = RunSearch(book.Set(), {"iced", WordRule::Anywhere, AllAreas()}, callback);
    EXPECT_TRUE(callback.records.empty());
    EXPECT_FALSE(result.hits.Found());
    // The hit table is still sized from the titles, so callers can ask for flags even though
    // nothing was searched.
    EXPECT_EQ(result.hits.RecordCount(), 20);
}

} // namespace
} // namespace qvr
