#pragma once
// One hit flag per record of the book, sized to the titles file's record count + 1.

#include <cstdint>
#include <vector>

namespace qvr {

class CSearchHits {
public:
    CSearchHits() = default;
    // Flags for records 0 to recordCount, all clear. Throws std::bad_alloc when they do not fit.
    explicit CSearchHits(std::int32_t recordCount);

    // 1 when record matched; 0 for every record outside 0 .. RecordCount(), so a reader that
    // walks a longer list (the chapter tree's) needs no bound of its own.
    std::uint8_t Flag(std::int64_t record) const;
    bool IsHit(std::int64_t record) const { return Flag(record) != 0; }

    // Records 1 .. record count only; record 0 is never set.
    void Set(std::int32_t record);

    std::int32_t RecordCount() const {
        return flags_.empty() ? 0 : static_cast<std::int32_t>(flags_.size() - 1);
    }
    std::uint32_t Count() const { return count_; }
    bool Found() const { return count_ != 0; }

private:
    std::vector<std::uint8_t> flags_;
    std::uint32_t count_ = 0;
};

} // namespace qvr
