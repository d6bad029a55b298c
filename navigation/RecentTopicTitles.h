#pragma once
// The book's side of the recent-topics check: a stored entry still stands when its topic's
// record carries the same title today, whatever section suffix the window's caption added.

#include "personal/RecentTopics.h"
#include "personal/TitleLookup.h"

namespace qvr {

class BookRecentTitles final : public RecentTitles {
public:
    // titles outlives this object.
    explicit BookRecentTitles(const TitleLookup& titles) : titles_(titles) {}
    bool StillNamed(std::uint32_t key, std::string_view title) const override;

private:
    const TitleLookup& titles_;
};

} // namespace qvr
