#pragma once
// The topics opened since the program started, oldest first; never stored.

#include <cstdint>
#include <string>
#include <vector>

namespace qvr {

class CTopicHistory {
public:
    static constexpr std::size_t kMaxEntries = 32;

    // The same record opened twice in a row is listed once; the 33rd entry pushes out the
    // oldest.
    void Add(std::uint32_t key, std::string title);

    std::uint32_t Count() const { return static_cast<std::uint32_t>(entries_.size()); }
    // 1-based; key 0 and an empty title outside 1..Count.
    std::uint32_t GetKey(std::uint32_t index) const;
    std::string GetTitle(std::uint32_t index) const;

private:
    struct Entry {
        std::uint32_t key;
        std::string title;
    };
    std::vector<Entry> entries_;
};

} // namespace qvr
