#pragma once
// Tests one text for the query, in place: no copy of the text and no lowering of it.
//
// A text byte matches a query byte when the text byte, lowered in its ASCII letters, equals the
// query byte lowered with the code page's table. For a lowered query letter that is one OR with
// 0x20 away from the text byte; for any other query byte it is plain equality. Occurrences are
// found through the query's rarest bytes, by a fixed table of how often each byte turns up in
// the book's English text and markup: two of them, or up to four when two are common enough to
// meet often side by side (a query such as "e e e"), tested 16, 32 or 64 text positions at a time.
//
// A text ends at its first zero byte or at the end of the span given, whichever comes first, so
// a record can be searched from its first byte without measuring it beforehand: a record that
// matches early is never read to its end. Nothing before the first byte and nothing after the
// end takes part in the whole-word test.

#include "search/SearchRequest.h"

#include <array>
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
    static constexpr std::size_t kMaxProbes = 4;

    // query is cut at its first zero byte and lowered here. An empty query matches nothing.
    CTextMatcher(std::string_view query, WordRule rule);

    // Without the whole-word rule, any occurrence. With it, the first occurrence that is a whole
    // word, the next one searched from just after each rejected one, so none overlap.
    bool Matches(Text text) const { return FirstMatch(text).has_value(); }
    // Where the occurrence that makes Matches true starts.
    std::optional<std::size_t> FirstMatch(Text text) const;

    // The first occurrence starting at or after from, before the text's end.
    std::optional<std::size_t> Find(Text text, std::size_t from) const;
    // The first occurrence starting at or after from inside span, whose zero bytes do not end
    // it. A zero byte never equals a query byte, so no occurrence reaches across one: texts
    // laid end to end can be searched in one pass and each occurrence given to its text.
    std::optional<std::size_t> FindAcross(Text span, std::size_t from) const;
    // Whether the occurrence at `at` counts under the word rule; text holds at least the byte
    // after it unless the text ends there.
    bool Accepts(Text text, std::size_t at) const {
        return rule_ == WordRule::Anywhere || IsWholeWordAt(text, at);
    }

    std::size_t Length() const { return query_.size(); }

    // The widest blocks any matcher may test, 64, 32 or 16, where the processor has them:
    // lets a test run the narrower code on a processor that has the wider.
    static void LimitBlockWidth(std::size_t width);
    // The query positions the pre-filter tests, rarest first.
    std::span<const std::size_t> Probes() const { return {probes_.data(), probeCount_}; }

private:
    bool IsAt(const std::uint8_t* start) const;
    bool IsWholeWordAt(Text text, std::size_t at) const;
    template <bool kStopsAtZero>
    std::optional<std::size_t> FindFrom(Text text, std::size_t from) const;
    // Whole blocks of starts from start on, as wide as the processor allows; start is left at
    // the first start no block tested. ended is set when a block held the text's end, which
    // only a zero byte marks when kStopsAtZero.
    template <bool kStopsAtZero>
    std::optional<std::size_t> FindInBlocks(Text text, std::size_t& start, std::size_t last,
                                            bool& ended) const;
    template <std::size_t K, bool kStopsAtZero>
    std::optional<std::size_t> FindInBlocks16(Text text, std::size_t& start, std::size_t last,
                                              bool& ended) const;
    template <std::size_t K, bool kStopsAtZero>
    std::optional<std::size_t> FindInBlocks64(Text text, std::size_t& start, std::size_t last,
                                              bool& ended) const;
    template <std::size_t K, bool kStopsAtZero>
    std::optional<std::size_t> FindInBlocks32(Text text, std::size_t& start, std::size_t last,
                                              bool& ended) const;
    // The candidates of one block in order, up to the text's end when the block holds it. True
    // when the search is over: found holds an occurrence, or ended is set.
    bool SettleBlock(Text text, std::size_t start, std::size_t last, std::uint64_t hitBits,
                     std::uint64_t zeroBits, std::optional<std::size_t>& found, bool& ended) const;
    template <bool kStopsAtZero>
    std::optional<std::size_t> FindScalar(Text text, std::size_t from, std::size_t last) const;
    void ChooseProbes();

    std::vector<std::uint8_t> query_;    // lowered
    std::vector<std::uint8_t> foldMask_; // 0x20 under each lowered letter, else 0
    WordRule rule_;
    std::array<std::size_t, kMaxProbes> probes_{}; // query positions, rarest first
    std::size_t probeCount_ = 0;
    std::size_t reach_ = 0; // the farthest probe position + 1
};

} // namespace qvr
