#pragma once
// What the Search command does once the Searching dialog has closed.

#include "search/SearchHits.h"
#include "search/SearchProgress.h"
#include "search/SearchRequest.h"
#include "search/SearchVocabulary.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qvr {

enum class SearchCommandStep {
    End,          // cancelled: no message, no window
    NothingFound, // show NoEntriesFoundText with the exclamation icon
    ShowResults,  // build the search-result list from the hits
};

// Where the program keeps its last search (the application object's SetLastSearch).
using KeepLastSearch = std::function<void(std::string_view query, bool wholeWord)>;

// Only a search that ran to its end and found something becomes the program's last search,
// handed to keep; any other leaves the previous one as it was.
SearchCommandStep FinishSearch(const KeepLastSearch& keep, const SearchRequest& request,
                               SearchDialogEnd end, const CSearchHits& hits);

// "No entries found for: " followed by the query.
std::string NoEntriesFoundText(std::string_view query);

// "No entries found for: fevr", then on a line of its own "Did you mean: fever?".
std::string DidYouMeanText(std::string_view query, std::string_view suggestion);

// After a search that ran to its end and found nothing: the word to offer instead. The
// vocabulary is read from the book on the first such miss and kept; a word is offered only when
// a search for it, with the same areas and word rule, finds something.
class CSuggestionFinder {
public:
    // Candidates tried, nearest first, before giving up.
    static constexpr std::size_t kCandidatesTried = 3;

    // book outlives the finder.
    explicit CSuggestionFinder(const CContentSet& book, unsigned threads);
    ~CSuggestionFinder();

    std::optional<std::string> After(const SearchRequest& request);
    // The vocabulary once the first miss has built it.
    const CSearchVocabulary* Vocabulary() const { return vocabulary_.get(); }

private:
    const CContentSet& book_;
    unsigned threads_;
    std::unique_ptr<CSearchVocabulary> vocabulary_;
};

// "Search Result  - " followed by the number of matching records and " topics found".
std::string SearchResultTitle(std::uint32_t count);

} // namespace qvr
