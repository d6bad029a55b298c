#pragma once
// qvrbook search: the program's search engine over a folder of book files, for book authors
// and end-to-end checks.

#include "search/SearchRequest.h"

#include <optional>
#include <string_view>

namespace qvr::book {

// A comma-separated list of credits, advisors, foreword, topics, hello and extra; nothing when
// a name is unknown or the list is empty.
std::optional<SearchAreas> ParseSearchAreas(std::string_view list);

} // namespace qvr::book
