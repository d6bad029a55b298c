/*
 * Decides what follows a closed search and builds the texts shown to the user. The last search is
 * stored only on the path that shows results.
 */
#include "search/SearchCommand.h"

namespace qvr {

SearchCommandStep FinishSearch(CQvrApp& app, const SearchRequest& request, SearchDialogEnd end,
                               const CSearchHits& hits) {
    // Tested before the hits, so matches collected before a cancel are not shown.
    if (end == SearchDialogEnd::Cancel) {
        return SearchCommandStep::End;
    }
    if (!hits.Found()) {
        return SearchCommandStep::NothingFound;
    }
    app.SetLastSearch(request.query, request.wordRule == WordRule::WholeWord);
    return SearchCommandStep::ShowResults;
}

std::string NoEntriesFoundText(std::string_view query) {
    return "No entries found for: " + std::string(query);
}

std::string SearchResultTitle(std::uint32_t count) {
    return "Search Result  - " + std::to_string(count) + " topics found";
}

} // namespace qvr
