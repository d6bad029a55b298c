#pragma once
// The search done the plain way, record by record: a lower-cased copy of each text (of each
// 30,000-character part of the front matter) and a substring search in it. Slow on purpose and
// written apart from the engine, as the yardstick the engine is checked and timed against.

#include "content/ContentSet.h"
#include "search/SearchRequest.h"

#include <cstdint>
#include <vector>

namespace qvr {

// Flags for records 0 to N (N the titles file's record count), 1 for each match.
std::vector<std::uint8_t> ReferenceSearch(const CContentSet& book, const SearchRequest& request);

} // namespace qvr
