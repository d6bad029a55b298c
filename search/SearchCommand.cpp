/*
 * Decides what follows a finished search and words the messages for it. FinishSearch reduces the
 * outcome to one step. After a miss, CSuggestionFinder takes near words from its vocabulary and
 * searches for them in turn, returning the first that has hits.
 */
#include "search/SearchCommand.h"

#include "search/SearchEngine.h"

namespace qvr {

SearchCommandStep FinishSearch(const KeepLastSearch& keep, const SearchRequest& request,
                               SearchDialogEnd end, const CSearchHits& hits) {
    // Cancel is checked before the hits, because a stopped search can still hold those found
    // before the stop.
    if (end == SearchDialogEnd::Cancel) {
        return SearchCommandStep::End;
    }
    if (!hits.Found()) {
        return SearchCommandStep::NothingFound;
    }
    keep(request.query, request.wordRule == WordRule::WholeWord);
    return SearchCommandStep::ShowResults;
}

std::string NoEntriesFoundText(std::string_view query) {
    return "No entries found for: " + std::string(query);
}

std::string DidYouMeanText(std::string_view query, std::string_view suggestion) {
    return NoEntriesFoundText(query) + "\rDid you mean: " + std::string(suggestion) + "?";
}

namespace {

// A search that nothing stops.
class UninterruptedSearch final : public SearchCallback {
public:
    bool BeforeRecord(std::int32_t) override { return true; }
    void IconChanged(int) override {}
};

} // namespace

CSuggestionFinder::CSuggestionFinder(const CContentSet& book, unsigned threads)
    : book_(book), threads_(threads) {}

CSuggestionFinder::~CSuggestionFinder() = default;

std::optional<std::string> CSuggestionFinder::After(const SearchRequest& request) {
    if (!IsSingleWord(request.query)) {
        return std::nullopt;
    }
    // Building reads the book, so it waits for the first single-word miss, and later calls reuse
    // the result.
    if (!vocabulary_) {
        vocabulary_ =
            std::make_unique<CSearchVocabulary>(CSearchVocabulary::Build(book_, threads_));
    }
    for (const std::string& word :
         vocabulary_->Nearest(request.query, request.areas, kCandidatesTried)) {
        SearchRequest again = request;
        again.query = word;
        UninterruptedSearch callback;
        // Each try is a search of its own that cannot be cancelled, so one call may run several
        // before it returns.
        if (RunSearch(book_, again, callback).hits.Found()) {
            return word;
        }
    }
    return std::nullopt;
}

std::string SearchResultTitle(std::uint32_t count) {
    return "Search Result  - " + std::to_string(count) + " topics found";
}

} // namespace qvr
