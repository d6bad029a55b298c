#include "textengine/LineRecordPool.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace qvr {

CLineRecordPool& CLineRecordPool::Shared() {
    static CLineRecordPool pool;
    return pool;
}

void CLineRecordPool::Give(std::vector<LineRecord>& records) {
    {
        const std::lock_guard lock(mutex_);
        const std::size_t room = kMaxRecords - std::min(kMaxRecords, records_.size());
        const std::size_t kept = std::min(room, records.size());
        try {
            records_.reserve(records_.size() + kept);
            // Last first, so that the top of the pool is the first line: a taker lays its
            // first lines into the buffers sized for first lines.
            const auto first = records.rend() - static_cast<std::ptrdiff_t>(kept);
            std::move(first, records.rend(), std::back_inserter(records_));
        } catch (const std::bad_alloc&) {
            // Keeping records is worth it only when it costs nothing; they are freed below.
        }
    }
    records.clear();
}

void CLineRecordPool::Take(std::size_t count, std::vector<LineRecord>& into) {
    const std::lock_guard lock(mutex_);
    const std::size_t taken = std::min(count, records_.size());
    const auto first = records_.end() - static_cast<std::ptrdiff_t>(taken);
    into.insert(into.end(), std::make_move_iterator(first),
                std::make_move_iterator(records_.end()));
    records_.erase(first, records_.end());
}

std::size_t CLineRecordPool::Size() const {
    const std::lock_guard lock(mutex_);
    return records_.size();
}

void CLineRecordPool::Clear() {
    std::vector<LineRecord> freed;
    {
        const std::lock_guard lock(mutex_);
        freed.swap(records_);
    }
}

} // namespace qvr
