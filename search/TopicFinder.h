#pragma once
// Find in the shown topic: every occurrence of a word or phrase in a text view's raw text, by
// the search engine's own rule (CTextMatcher: the query lowered through the code page's table,
// the text in its ASCII letters, the whole-word test, no overlaps), turned into the character
// ranges the view marks as search hits. It also keeps which match the reader is at, and says
// the count the find bar shows.
//
// The ranges follow the view's marking of hits: nothing is taken from line 0, and at most
// kMaxSearchRanges are kept; the finder says when the text holds more.

#include "search/SearchRequest.h"
#include "textengine/AnnotationRecords.h"
#include "textengine/LineRecord.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

class CTextView;

class CTopicFinder {
public:
    // Looks for query in view's text; an empty query finds nothing. The current match is none.
    void Find(const CTextView& view, std::string_view query, WordRule rule);

    std::span<const CharRange> Matches() const { return matches_; }
    std::size_t Count() const { return matches_.size(); }
    // The text holds more matches than are kept.
    bool Capped() const { return capped_; }
    const std::string& Query() const { return query_; }

    // Index into Matches of the match the reader is at; -1 when none.
    int Current() const { return current_; }
    // The first match that starts at or after characterIndex, else the first one.
    int GoAtOrAfter(std::int32_t characterIndex);
    // The next and the previous match, round the end of the text.
    int GoNext();
    int GoPrevious();

    // "3 of 12", "No matches", "500+ matches" at the cap; empty while the query is.
    std::string CountText() const;

private:
    std::string query_;
    std::vector<CharRange> matches_;
    bool capped_ = false;
    int current_ = -1;
};

// The character index (which ignores indent cells and inserted note markers) of a line and
// column of view, and the line and column of a character index; (-1, -1) when the text has none.
std::int32_t CharacterIndexAt(const CTextView& view, TextPosition position);
TextPosition PositionOfCharacter(const CTextView& view, std::int32_t index);

} // namespace qvr
