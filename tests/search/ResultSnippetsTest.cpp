/*
 * Checks which sentences are picked to show for a search hit, and the markup built from them. A
 * table of cases runs through one parameterised test that compares the snippet texts and the hit
 * count. Two further tests cover what the table can't: cutting an overlong sentence, and laying
 * the markup out with the text engine to see which characters get marked.
 */
#include "search/ResultSnippets.h"

#include "tests/textengine/ViewFixture.h"

#include <gtest/gtest.h>

namespace qvr::test {
namespace {

struct SnippetCase {
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* label;
    std::string raw;
    std::string query;
    WordRule rule;
    std::vector<std::string> texts;
    // Counts every hit in the section, not the snippets: five hits with three texts in
    // AtMostThree, three hits with two texts when a sentence holds two.
    std::size_t hits;
};

class SnippetTest : public ::testing::TestWithParam<SnippetCase> {};

TEST_P(SnippetTest, SentencesAroundTheFirstHits) {
    const SnippetCase& c = GetParam();
    const ResultSnippets snippets = MakeResultSnippets(c.raw, c.query, c.rule);
    EXPECT_EQ(snippets.texts, c.texts);
    EXPECT_EQ(snippets.hits, c.hits);
    // Markup must be empty exactly when nothing was hit.
    EXPECT_EQ(snippets.markup.empty(), c.hits == 0);
}

// One sentence with its only full stop at the end, and filler on both sides of the hit, so both
// ends have to be cut.
const std::string kLong = "This sentence runs on " + Repeat("and on ", 20) +
                          "until a fever shows up " + Repeat("and goes on ", 20) + "to the end.";

// In the raw text \R ends a sentence even without a full stop, so "Fever" stands alone; \T2 reads
// as a blank, and a doubled backslash as one. The query "f1" occurs only inside a markup code and
// must not count.
INSTANTIATE_TEST_SUITE_P(
    Section, SnippetTest,
    ::testing::Values(
        SnippetCase{"OneSentenceEach",
                    "Fever\\RA fever is common. Give fluids if it lasts. See a doctor if a fever "
                    "passes 40 degrees!",
                    "fever",
                    WordRule::Anywhere,
                    {"Fever", "A fever is common.", "See a doctor if a fever passes 40 degrees!"},
                    3},
        SnippetCase{"HitsInOneSentenceShareIt",
                    "A cold and a cold again. Cold.",
                    "cold",
                    WordRule::Anywhere,
                    {"A cold and a cold again.", "Cold."},
                    3},
        SnippetCase{"AtMostThree",
                    "One cold. Two colds. Three colds. Four colds. Five colds.",
                    "cold",
                    WordRule::Anywhere,
                    {"One cold.", "Two colds.", "Three colds."},
                    5},
        SnippetCase{"MarkupIsShownAsText",
                    "\\F1Fever\\F0 and \\B2chills\\B0\\T2more\\I3 a\\\\b.",
                    "chills",
                    WordRule::Anywhere,
                    {"Fever and chills more a\\b."},
                    1},
        SnippetCase{
            "WholeWord", "Feverish. A fever.", "fever", WordRule::WholeWord, {"A fever."}, 1},
        SnippetCase{"MarkupOnlyIsNoHit", "\\F1x and more text", "f1", WordRule::Anywhere, {}, 0},
        SnippetCase{"NoHit", "Nothing here.", "fever", WordRule::Anywhere, {}, 0}),
    [](const auto& tested) { return std::string(tested.param.label); });

TEST(ResultSnippetsTest, LongSentenceIsCutAroundTheHitAtBlanks) {
    const ResultSnippets snippets = MakeResultSnippets(kLong, "fever", WordRule::Anywhere);
    ASSERT_EQ(snippets.texts.size(), 1u);
    const std::string& text = snippets.texts[0];
    // The 6 allows for the three dots at each end.
    EXPECT_LE(text.size(), kSnippetLength + 6);
    EXPECT_GE(text.size(), kSnippetLength - 20);
    EXPECT_EQ(text.substr(0, 3), "...");
    EXPECT_EQ(text.substr(text.size() - 3), "...");
    EXPECT_NE(text.find(" until a fever shows up "), std::string::npos);
    // In the filler before the hit, "a" occurs only as the start of "and", so a cut inside a word
    // would show another letter here.
    EXPECT_EQ(text[3], 'a') << "cut at a blank: " << text;
}

// The markup, laid out by the text engine, shows the snippets with exactly the hits in the
// search colours, then the count line when there are more hits than shown.
TEST(ResultSnippetsTest, MarkupMarksTheHitsForTheTextPane) {
    const ResultSnippets snippets = MakeResultSnippets(
        "Title\\RA cold. B \\\\ cold. C cold. D cold. E cold.", "cold", WordRule::Anywhere);
    TopicFixture f;
    // The appended text shows that the markup closes itself off: what follows starts after an
    // empty line.
    f.Load(snippets.markup + "Short text");
    EXPECT_EQ(AllLines(*f.view), "A cold.|B \\ cold.|C cold.|5 hits in this section||Short text");
    std::string marks;
    // Only the three snippet lines are scanned, not the count line.
    for (int n = 0; n < 3; ++n) {
        const LineRecord& line = *f.view->LineAt(n);
        for (int c = 0; c < line.Length(); ++c) {
            marks.push_back(
                (f.view->DecodeBackground(line.words[static_cast<std::size_t>(c)]) & 4) != 0 ? '^'
                                                                                             : '.');
        }
        marks.push_back('|');
    }
    EXPECT_EQ(marks, "..^^^^.|....^^^^.|..^^^^.|");
    EXPECT_EQ(HitCountLine(1), "1 hit in this section");
}

} // namespace
} // namespace qvr::test
