/*
 * Stores one byte per record, indexed by record number, with a running count of distinct hits.
 */
#include "search/SearchHits.h"

namespace qvr {

// Five records give six flags; zero or fewer give one, so RecordCount() is 0.
CSearchHits::CSearchHits(std::int32_t recordCount)
    : flags_(recordCount > 0 ? static_cast<std::size_t>(recordCount) + 1 : 1, 0) {}

std::uint8_t CSearchHits::Flag(std::int64_t record) const {
    if (record < 0 || static_cast<std::uint64_t>(record) >= flags_.size()) {
        return 0;
    }
    return flags_[static_cast<std::size_t>(record)];
}

void CSearchHits::Set(std::int32_t record) {
    if (record < 1 || static_cast<std::size_t>(record) >= flags_.size()) {
        return;
    }
    auto& flag = flags_[static_cast<std::size_t>(record)];
    // Setting a record again must not raise the count.
    if (flag == 0) {
        flag = 1;
        ++count_;
    }
}

} // namespace qvr
