#pragma once
// What a search-result row's preview shows above the row's short text: up to three snippets of
// the row's section, each the sentence (or about 120 characters of it) around one of its first
// hits with the hits in the search colours, and "12 hits in this section" when the section holds
// more hits than the snippets show. The hits are the search engine's (CTextMatcher over the raw
// record, the same query and word rule), read back as the text the reader sees.
//
// Made for the row that becomes current only: one pass over the section's raw text, and the
// walk that turns it into shown text stops soon after the last hit a snippet needs.

#include "search/SearchRequest.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

inline constexpr std::size_t kMaxSnippets = 3;
inline constexpr std::size_t kSnippetLength = 120;

struct ResultSnippets {
    // Each snippet as shown, hits included; "..." where a sentence was cut.
    std::vector<std::string> texts;
    std::size_t hits = 0;      // hits of the query the reader can see in the section
    std::size_t hitsShown = 0; // of them inside the snippets
    // The snippets as topic markup for a text pane, each on a line of its own, the hits with the
    // search-hit background and text colour, then the count line when there are more hits, then
    // an empty line; empty when the section has no hit.
    std::string markup;
};

ResultSnippets MakeResultSnippets(std::string_view sectionRaw, std::string_view query,
                                  WordRule rule);

// "12 hits in this section" (and "1 hit in this section").
std::string HitCountLine(std::size_t hits);

} // namespace qvr
