/*
 * Checks the word list built from a book and the spelling suggestions drawn from it. Build counts
 * the words of the searched records per area, Nearest picks words a few edits away from a query
 * that occur in the chosen areas, and CSuggestionFinder offers such a word only if a search for it
 * would succeed. Nearly all tests share one small book, whose word counts and word order decide
 * the expected answers.
 */
#include "search/SearchVocabulary.h"

#include "search/SearchCommand.h"
#include "tests/support/SearchTestBook.h"

#include <gtest/gtest.h>

namespace qvr::test {
namespace {

// Texts of more than 60 characters, so the search and the vocabulary read them.
std::string Long(const std::string& text) {
    // The blank ends the last word of the text before the padding. Even an empty text comes to 62
    // characters.
    return text + " " + std::string(61, '.');
}

SearchAreas AllAreas() {
    return {true, true, true, true, true, true};
}

// Records 1 credits, 4 advisors, 7 foreword; 10 Info, 11 Hello, 12 Extra, 13 Info ...; records
// 2, 3, 5, 6, 8 and 9 belong to no area.
std::vector<std::string> Book() {
    // Index i holds record i + 1, so texts[9] is record 10, the first topic section.
    std::vector<std::string> texts(15, Long("filler"));
    texts[0] = Long("Credits: Bolt and boat.");
    texts[1] = Long("unsearched");
    // Holds "fever" and "cold" three times each and "calm" once; the suggestion order for "cald"
    // rests on these counts.
    texts[9] = Long("\\F1Fever\\F0 fever\\Rfever, cold cold cold calm headaches");
    // Left without padding on purpose: at 12 characters the record is too short to be read, so
    // "fevers" must stay unknown.
    texts[10] = "short fevers";
    texts[11] = Long("Extra only: zebra. CAF\xC9S");
    texts[12] = Long(std::string(70, 'x') + " strep");
    return texts;
}

TEST(SearchVocabularyTest, CountsWordsAsShownPerArea) {
    const SearchTestBook book(Book());
    ASSERT_TRUE(book.Opened());
    const CSearchVocabulary vocabulary = CSearchVocabulary::Build(book.Set(), 1);
    const auto* fever = vocabulary.Find("fever");
    ASSERT_NE(fever, nullptr) << "markup ends words and takes no part in them";
    // The three are "Fever" after \F1, "fever" after \F0 and its blank, and "fever" after \R.
    EXPECT_EQ(fever->counts[CSearchVocabulary::kTopics], 3u);
    EXPECT_EQ(vocabulary.Find("f1fever"), nullptr);
    EXPECT_EQ(vocabulary.Find("rfever"), nullptr);
    EXPECT_EQ(vocabulary.Find("fevers"), nullptr) << "a text of 60 characters or fewer";
    EXPECT_EQ(vocabulary.Find("unsearched"), nullptr) << "record 2 is in no area";
    EXPECT_EQ(vocabulary.Find(std::string(70, 'x')), nullptr) << "longer than a word";
    // The word follows the 70 letters in the same text, so an overlong word is dropped without
    // losing the rest of the record.
    ASSERT_NE(vocabulary.Find("strep"), nullptr);
    EXPECT_EQ(vocabulary.Find("bolt")->counts[CSearchVocabulary::kCredits], 1u);
    EXPECT_EQ(vocabulary.Find("zebra")->counts[CSearchVocabulary::kExtra], 1u);
    EXPECT_NE(vocabulary.Find("caf\xE9s"), nullptr) << "lowered through the code page";
}

TEST(SearchVocabularyTest, ThreadsMakeTheSameVocabulary) {
    std::vector<std::string> texts = Book();
    // Gives 400 different words, since the two letters allow 676 pairs. "wordab" comes from i = 26
    // and "wordpo" from i = 14 * 26 + 15 = 379, near the end of the book.
    for (int i = 0; i < 400; ++i) {
        texts.push_back(Long("word" + std::string(1, static_cast<char>('a' + i % 26)) +
                             std::string(1, static_cast<char>('a' + i / 26 % 26))));
    }
    const SearchTestBook book(texts);
    const CSearchVocabulary one = CSearchVocabulary::Build(book.Set(), 1);
    const CSearchVocabulary four = CSearchVocabulary::Build(book.Set(), 4);
    ASSERT_EQ(one.WordCount(), four.WordCount());
    for (const char* word : {"fever", "filler", "cold", "wordab", "wordpo"}) {
        SCOPED_TRACE(word);
        ASSERT_NE(four.Find(word), nullptr);
        EXPECT_EQ(one.Find(word)->counts, four.Find(word)->counts);
        // The place of first appearance must come from the book's order and not from which worker
        // finishes first.
        EXPECT_EQ(one.Find(word)->firstSeen, four.Find(word)->firstSeen);
    }
}

TEST(SearchVocabularyTest, NearestWordsInReach) {
    const SearchTestBook book(Book());
    const CSearchVocabulary vocabulary = CSearchVocabulary::Build(book.Set(), 2);
    SearchAreas topicsOnly;
    topicsOnly.topics = true;
    struct Case {
        const char* query;
        SearchAreas areas;
        std::vector<std::string> nearest;
    };
    // The limit of 5 passed below exceeds the longest expected list, so words are missing here
    // because they do not qualify and not because the list was cut.
    const Case cases[] = {
        {"fevr", AllAreas(), {"fever"}},
        {"FVEER", AllAreas(), {"fever"}},         // a transposition is one edit
        {"cald", AllAreas(), {"cold", "calm"}},   // the more frequent first
        {"boot", AllAreas(), {"bolt", "boat"}},   // then book order
        {"headahces", AllAreas(), {"headaches"}}, // 9 letters: two edits
        {"hedaches", AllAreas(), {"headaches"}},
        {"fver", AllAreas(), {"fever"}},
        {"fevre", AllAreas(), {"fever"}},
        {"zebar", topicsOnly, {}}, // only in "Extra! Extra!"
        {"zebar", AllAreas(), {"zebra"}},
        {"fever", AllAreas(), {}},     // never the query itself
        {"fev", AllAreas(), {}},       // under four letters
        {"sore fevr", AllAreas(), {}}, // a phrase
        {"fe3r", AllAreas(), {}},
        {"xxxx", AllAreas(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(vocabulary.Nearest(c.query, c.areas, 5), c.nearest);
    }
}

TEST(SuggestionFinderTest, OffersOnlyAWordTheSearchFinds) {
    const SearchTestBook book(Book());
    CSuggestionFinder finder(book.Set(), 2);
    SearchRequest request{"fevr", WordRule::WholeWord, AllAreas()};
    // Two conditions meet here: "fever" is one inserted letter away, and it stands in the book as
    // a whole word.
    EXPECT_EQ(finder.After(request), "fever");
    ASSERT_NE(finder.Vocabulary(), nullptr);
    const CSearchVocabulary* built = finder.Vocabulary();
    // "CAFÉS" lowers to "cafés" in the vocabulary, but the search lowers only the text's ASCII
    // letters, so "cafés" finds nothing there and is not offered.
    request.query = "cafes";
    EXPECT_EQ(finder.After(request), std::nullopt);
    // The same pointer shows that the second request used the vocabulary already built; building
    // one means reading the whole book.
    EXPECT_EQ(finder.Vocabulary(), built) << "kept for the run";
    request.query = "sore fevr";
    EXPECT_EQ(finder.After(request), std::nullopt);
    EXPECT_EQ(DidYouMeanText("fevr", "fever"), "No entries found for: fevr\rDid you mean: fever?");
}

} // namespace
} // namespace qvr::test
