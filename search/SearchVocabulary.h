#pragma once
// The words of the texts a search reads, each with how often it occurs in each of the six search
// areas, and the words nearest to a query that found nothing: "fevr" is near "fever".
//
// A word is a run of the code page's letters as the reader sees the text: markup escapes end a
// word and take no part in one (the search engine would not find a word split by one either),
// and words are compared lowered through the code page's table. The texts read are those the
// search reads: records 1, 4 and 7, and the topic sections from record 10 up to the titles file's
// record count, none of 60 characters or fewer.
//
// Built once, on several threads; a look-up reads only the words of lengths near the query's,
// sifted by the set of letters each holds before their edit distance is counted.

#include "content/ContentSet.h"
#include "search/SearchRequest.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

inline constexpr std::size_t kMinSuggestedLength = 4;
inline constexpr std::size_t kLongestWord = 64; // longer runs of letters are no words here

class CSearchVocabulary {
public:
    enum Area { kCredits, kAdvisors, kForeword, kTopics, kHello, kExtra, kAreaCount };

    struct Word {
        std::string text; // lowered
        std::array<std::uint32_t, kAreaCount> counts{};
        std::uint64_t firstSeen = 0; // record << 32 | offset of its first occurrence
    };

    // Reads the book on up to threads threads (at least one).
    static CSearchVocabulary Build(const CContentSet& book, unsigned threads);
    // From texts given as (record, text) pairs, for tests and benchmarks.
    static CSearchVocabulary
    FromTexts(const std::vector<std::pair<std::uint32_t, std::string_view>>& texts);

    std::size_t WordCount() const { return words_.size(); }
    const Word* Find(std::string_view lowered) const;

    // Words within reach of query (edit distance 1 for 4 to 7 letters, 2 for longer; an adjacent
    // transposition is one edit) that occur in the areas, nearest first, then the most frequent
    // in those areas, then the one met first in the book; at most limit of them. None for a
    // query that is no single word of at least four letters, and never the query itself.
    std::vector<std::string> Nearest(std::string_view query, const SearchAreas& areas,
                                     std::size_t limit) const;

    // The area a record's text belongs to; kAreaCount for a record no area searches.
    static Area AreaOf(std::uint32_t record);

private:
    void Index();

    std::vector<Word> words_;
    std::vector<std::uint32_t> letterSets_; // per word: bit (letter - 'a'), bit 26 for others
    // Per length: the words of that length, in book order.
    std::array<std::vector<std::uint32_t>, kLongestWord + 1> byLength_;
    std::vector<std::uint32_t> hashSlots_; // open addressing over words_, index + 1, 0 free
};

// A query the vocabulary may answer: one word of at least four of the code page's letters.
bool IsSingleWord(std::string_view query);

} // namespace qvr
