#pragma once
// Tests one text for the query, in place: no copy of the text and no lowering of it.
//
// A text byte matches a query byte when the text byte, lowered in its ASCII letters, equals the
// query byte lowered with the code page's table. For a lowered query letter that is one OR with
// 0x20 away from the text byte; for any other query byte it is plain equality. Occurrences are
// found through the two rarest bytes of the query, 16 or 32 text positions at a time.
//
// The text given is a text of its own: nothing before its first byte and nothing after its
// last takes part in the whole-word test.

#include "search/SearchRequest.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace qvr {

class CTextMatcher {
public:
    using Text = std::span<const std::uint8_t>;

    // query is cut at its first zero byte and lowered here. An empty query matches nothing.
    CTextMatcher(std::string_view query, WordRule rule);

    // Without the whole-word rule, any occurrence. With it, the first occurrence that is a whole
    // word, the next one searched from just after each rejected one, so none overlap.
    bool Matches(Text text) const;

    // The first occurrence starting at or after from.
    std::optional<std::size_t> Find(Text text, std::size_t from) const;

    std::size_t Length() const { return query_.size(); }

private:
    bool IsAt(const std::uint8_t* start) const;
    bool IsWholeWordAt(Text text, std::size_t at) const;
    // Whole blocks of starts from start on, as wide as the processor allows; start is left at
    // the first start no block tested.
    std::optional<std::size_t> FindInBlocks(Text text, std::size_t& start, std::size_t last) const;
    std::optional<std::size_t> FindInBlocks16(Text text, std::size_t& start,
                                              std::size_t last) const;
    std::optional<std::size_t> FindInBlocks32(Text text, std::size_t& start,
                                              std::size_t last) const;
    std::optional<std::size_t> FindScalar(Text text, std::size_t from, std::size_t last) const;

    std::vector<std::uint8_t> query_;    // lowered
    std::vector<std::uint8_t> foldMask_; // 0x20 under each lowered letter, else 0
    WordRule rule_;
    std::size_t first_ = 0;  // the rarest byte of the query
    std::size_t second_ = 0; // the next rarest; first_ again for a one-byte query
};

} // namespace qvr
