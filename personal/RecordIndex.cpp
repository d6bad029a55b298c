/*
 * Holds entries in a vector sorted by key and walks them with a 1-based cursor, where 0 stands
 * before the first entry. Find is the binary search under Insert and SeekAtOrAfter; a hit moves
 * the cursor and a miss leaves it. Because lookups, inserts and removals share that cursor with
 * First and Next, they can change where a walk continues.
 */
#include "personal/RecordIndex.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace qvr {

// Bytes compare as unsigned values, and only the first keyLength_ of them count; b must hold at
// least that many.
int CRecordIndex::Compare(const StoreKey& a, std::span<const std::uint8_t> b) const {
    return std::memcmp(a.data(), b.data(), keyLength_);
}

bool CRecordIndex::Reserve(std::uint64_t capacity) {
    constexpr std::uint64_t kStep = 16;
    // Rounds up to a multiple of 16: 16 stays 16 and 17 becomes 32. The limit below keeps
    // positions within 32 bits.
    const std::uint64_t rounded = (capacity + kStep - 1) / kStep * kStep;
    if (rounded > 0xFFFFFFFFull) {
        return false;
    }
    if (rounded <= entries_.capacity()) {
        return true;
    }
    try {
        // Geometric growth keeps a long run of inserts linear.
        entries_.reserve(static_cast<std::size_t>(
            std::max<std::uint64_t>(rounded, std::uint64_t{entries_.capacity()} * 2)));
    } catch (const std::bad_alloc&) {
        try {
            // When doubling does not fit in memory, the smaller size may. A failed reserve leaves
            // the entries as they were.
            entries_.reserve(static_cast<std::size_t>(rounded));
        } catch (const std::bad_alloc&) {
            return false;
        }
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

CRecordIndex::Search CRecordIndex::Find(std::span<const std::uint8_t> key) {
    std::uint32_t lo = 0;
    std::uint32_t hi = Count();
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        const int order = Compare(entries_[mid].key, key);
        if (order == 0) {
            cursor_ = mid + 1;
            return {true, mid + 1};
        }
        if (order < 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    // lo is now the first entry with a greater key, or Count(). With keys B and D, C gives
    // position 2 and E gives 3, one past the end.
    return {false, lo + 1};
}

bool CRecordIndex::Insert(const Entry& entry) {
    const Search search = Find(std::span(entry.key).first(keyLength_));
    if (search.found) {
        entries_[search.position - 1] = entry;
        return true;
    }
    // Room is secured before the insert, so running out of memory returns false with entries and
    // cursor unchanged.
    if (entries_.size() == entries_.capacity() && !Reserve(std::uint64_t{Count()} + 1)) {
        return false;
    }
    entries_.insert(entries_.begin() + (search.position - 1), entry);
    cursor_ = search.position;
    return true;
}

void CRecordIndex::RemoveAtCursor() {
    if (cursor_ == 0 || cursor_ > Count()) {
        return;
    }
    entries_.erase(entries_.begin() + (cursor_ - 1));
    // Stepping back lets Next return the entry that followed the removed one; after removing the
    // first, the cursor is 0.
    --cursor_;
}

const CRecordIndex::Entry* CRecordIndex::First() {
    if (entries_.empty()) {
        return nullptr;
    }
    cursor_ = 1;
    return &entries_.front();
}

const CRecordIndex::Entry* CRecordIndex::Next() {
    // At the end the cursor stays on the last entry, so further calls keep returning null.
    if (cursor_ >= Count()) {
        return nullptr;
    }
    ++cursor_;
    return &entries_[cursor_ - 1];
}

const CRecordIndex::Entry* CRecordIndex::SeekAtOrAfter(std::span<const std::uint8_t> key) {
    const Search search = Find(key);
    // When all keys are smaller, the cursor stays where it was.
    if (search.position > Count()) {
        return nullptr;
    }
    cursor_ = search.position;
    return &entries_[cursor_ - 1];
}

// The entries must already be in Compare order: nothing checks it here, and Find relies on it.
// Earlier entry pointers become invalid.
void CRecordIndex::Assign(std::vector<Entry> sorted) {
    entries_ = std::move(sorted);
    cursor_ = 0;
}

} // namespace qvr
