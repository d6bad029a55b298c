#pragma once
// What the Search command does once the Searching dialog has closed.

#include "search/SearchHits.h"
#include "search/SearchProgress.h"
#include "search/SearchRequest.h"
#include "shell/QvrApp.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qvr {

enum class SearchCommandStep {
    End,          // cancelled: no message, no window
    NothingFound, // show NoEntriesFoundText with the exclamation icon
    ShowResults,  // build the search-result list from the hits
};

// Only a search that ran to its end and found something becomes the application's last search;
// any other leaves the previous one as it was.
SearchCommandStep FinishSearch(CQvrApp& app, const SearchRequest& request, SearchDialogEnd end,
                               const CSearchHits& hits);

// "No entries found for: " followed by the query.
std::string NoEntriesFoundText(std::string_view query);

// "Search Result  - " followed by the number of matching records and " topics found".
std::string SearchResultTitle(std::uint32_t count);

} // namespace qvr
