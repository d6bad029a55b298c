#pragma once
// The search over the book: which records are visited, which of them match.
//
// Records are numbered 1 to N, N being the titles file's record count; the texts are those of
// the topic text file. The front matter (records 1, 4, 7) is searched in parts of 30,000
// characters, each a text of its own, so that no match crosses a part's edge; topic sections
// (records 10 on) are searched whole. A text of 60 characters or fewer is never a hit.
//
// A book whose topic text file is larger than 8 MiB has its topic sections searched on several
// threads (SearchOptions); the hits are the same as those of one thread. The callback is always
// asked on the caller's thread: before every record visited, or, while workers search, once for
// each record they have counted, so that the step counter still advances once per record; it
// can stop the search there.

#include "content/ContentSet.h"
#include "content/RecordKey.h"
#include "search/ProgressAnimation.h"
#include "search/SearchHits.h"
#include "search/SearchRequest.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace qvr {

inline constexpr std::size_t kShortTextLimit = 60;     // texts this long or shorter are skipped
inline constexpr std::size_t kFrontMatterPart = 30000; // characters in one front-matter part

class SearchCallback {
public:
    virtual ~SearchCallback() = default;
    // Before record is read. False cancels: no further record is read.
    virtual bool BeforeRecord(std::int32_t record) = 0;
    // The same for records that workers have counted, in book order: how many of them were
    // let through before one was refused (all of them when none was). A callback that asks the
    // clock per record may ask once per batch instead.
    virtual std::size_t BeforeRecords(std::span<const std::int32_t> records) {
        std::size_t passed = 0;
        while (passed < records.size() && BeforeRecord(records[passed])) {
            ++passed;
        }
        return passed;
    }
    // The animation advanced for the record about to be read and its icon changed.
    virtual void IconChanged(int iconIndex) = 0;
};

enum class SearchOutcome { Completed, Cancelled };

inline constexpr int kMaxSearchThreads = 8;
// The processor count, at most kMaxSearchThreads.
int DefaultSearchThreads();

struct SearchOptions {
    int threads = 0; // 0: DefaultSearchThreads(); 1: the caller's thread only
    // Topic text files up to this size are searched on the caller's thread: below it, starting
    // threads costs more than it saves.
    std::uint64_t parallelFromBytes = 8u << 20;
    // Records a worker takes at a time (256 topics): small enough that the workers finish
    // together, large enough that handing out chunks costs nothing.
    std::int32_t chunkRecords = 3 * 256;
};

struct SearchResult {
    SearchOutcome outcome = SearchOutcome::Completed;
    // Sized to the titles file's record count + 1. On a cancelled search they hold what was
    // found before the stop; the caller shows nothing then.
    CSearchHits hits;
    CProgressAnimation animation; // as the last record visited left it
    // On a cancelled search: every record before this one that the areas select was searched,
    // and the hits are exactly theirs, as a search cancelled before this record gives.
    std::int32_t stoppedAt = 0;
};

// An empty query, no area, no topic text file or no flags (not enough memory) find nothing.
SearchResult RunSearch(const CContentSet& book, const SearchRequest& request,
                       SearchCallback& callback, const SearchOptions& options = {});

} // namespace qvr
