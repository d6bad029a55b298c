#pragma once
// The sorted in-memory index of a personal data file: one entry per live record.
//
// Keys are unique and ordered by unsigned byte-wise comparison. Count, capacity and cursor are
// 32-bit: the index holds as many entries as memory allows. Positions are 1-based; cursor 0
// stands before the first entry.

#include "personal/UserDataLayout.h"

#include <cstdint>
#include <span>
#include <vector>

namespace qvr {

class CRecordIndex {
public:
    struct Entry {
        std::uint32_t offset = 0;    // of the record header in the file
        std::uint16_t used = 0;      // the value's length
        std::uint16_t allocated = 0; // data bytes reserved behind the header
        // The last change to this record may or may not have reached the file, so it is not
        // changed in place again: its next write re-appends it.
        bool uncertain = false;
        StoreKey key{};
    };

    struct Search {
        bool found = false;
        std::uint32_t position = 0; // the entry found, or where the key would be inserted
    };

    explicit CRecordIndex(std::uint8_t keyLength) : keyLength_(keyLength) {}

    std::uint8_t KeyLength() const { return keyLength_; }
    std::uint32_t Count() const { return static_cast<std::uint32_t>(entries_.size()); }
    std::uint32_t Capacity() const { return static_cast<std::uint32_t>(entries_.capacity()); }
    std::uint32_t Cursor() const { return cursor_; }

    // Makes room for capacity entries (rounded up to a multiple of 16); false without memory.
    bool Reserve(std::uint64_t capacity);

    // Binary search; a found entry becomes the cursor.
    Search Find(std::span<const std::uint8_t> key);

    // Adds the entry, or replaces the one with its key; the entry becomes the cursor. False
    // when no memory could be had (the index is then unchanged).
    bool Insert(const Entry& entry);

    // Removes the entry at the cursor; the cursor then stands on the entry before it, so an
    // enumeration continues with the entry that followed.
    void RemoveAtCursor();

    Entry& At(std::uint32_t position) { return entries_[position - 1]; }
    const Entry& At(std::uint32_t position) const { return entries_[position - 1]; }

    // Cursor movement for First, Next and Seek; each returns the entry or nothing.
    const Entry* First();
    const Entry* Next();
    const Entry* SeekAtOrAfter(std::span<const std::uint8_t> key);

    // Replaces everything with entries already sorted and unique (the scan at open).
    void Assign(std::vector<Entry> sorted);

    int Compare(const StoreKey& a, std::span<const std::uint8_t> b) const;

private:
    std::uint8_t keyLength_;
    std::uint32_t cursor_ = 0;
    std::vector<Entry> entries_;
};

} // namespace qvr
