/*
 * Lets the dialog process input and stop the search from within the engine's callbacks: Run
 * restarts the input timing, and a batch is passed or refused as a whole.
 */
#include "search/SearchProgress.h"

namespace qvr {

std::string SearchingLine(std::string_view query) {
    return "Searching for - " + std::string(query);
}

SearchResult CSearchProgress::Run(const CContentSet& book, const SearchRequest& request) {
    pumped_ = false;
    return RunSearch(book, request, *this);
}

bool CSearchProgress::BeforeRecord(std::int32_t) {
    const std::uint64_t now = clock_.MonotonicMilliseconds();
    if (!pumped_ || now - lastInputMs_ >= kInputIntervalMs) {
        pumped_ = true;
        lastInputMs_ = now;
        view_.ProcessPendingInput();
    }
    // Read after the input above is processed, so a Cancel found there refuses this very record.
    return !cancelled_;
}

std::size_t CSearchProgress::BeforeRecords(std::span<const std::int32_t> records) {
    if (records.empty()) {
        return 0;
    }
    return BeforeRecord(records.front()) ? records.size() : 0;
}

void CSearchProgress::IconChanged(int iconIndex) {
    iconIndex_ = iconIndex;
    view_.ShowIcon(iconIndex);
}

} // namespace qvr
