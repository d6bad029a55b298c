#pragma once
// The search over the book: which records are visited, which of them match.
//
// Records are numbered 1 to N, N being the titles file's record count; the texts are those of
// the topic text file. The front matter (records 1, 4, 7) is searched in parts of 30,000
// characters, each a text of its own, so that no match crosses a part's edge; topic sections
// (records 10 on) are searched whole. A text of 60 characters or fewer is never a hit.
//
// Everything runs on the caller's thread. The callback is asked before every record visited
// and can stop the search there; the step counter advances once per record visited.

#include "content/ContentSet.h"
#include "content/RecordKey.h"
#include "search/ProgressAnimation.h"
#include "search/SearchHits.h"
#include "search/SearchRequest.h"

#include <cstddef>
#include <cstdint>

namespace qvr {

inline constexpr std::size_t kShortTextLimit = 60;     // texts this long or shorter are skipped
inline constexpr std::size_t kFrontMatterPart = 30000; // characters in one front-matter part

class SearchCallback {
public:
    virtual ~SearchCallback() = default;
    // Before record is read. False cancels: no further record is read.
    virtual bool BeforeRecord(std::int32_t record) = 0;
    // The animation advanced for the record about to be read and its icon changed.
    virtual void IconChanged(int iconIndex) = 0;
};

enum class SearchOutcome { Completed, Cancelled };

struct SearchResult {
    SearchOutcome outcome = SearchOutcome::Completed;
    // Sized to the titles file's record count + 1. On a cancelled search they hold what was
    // found before the stop; the caller shows nothing then.
    CSearchHits hits;
    CProgressAnimation animation; // as the last record visited left it
};

// An empty query, no area, no topic text file or no flags (not enough memory) find nothing.
SearchResult RunSearch(const CContentSet& book, const SearchRequest& request,
                       SearchCallback& callback);

} // namespace qvr
