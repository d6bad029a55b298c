#pragma once
// The personal data records a topic view keeps its notes and highlights in, keyed by eight
// characters ("D0012301"). The real store is the personal data file; tests use one in memory.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qvr {

enum class RecordStatus { Absent, Loaded, Unreadable };

struct StoredRecord {
    RecordStatus status = RecordStatus::Absent;
    std::vector<std::uint8_t> bytes; // only when Loaded
};

class AnnotationStore {
public:
    virtual ~AnnotationStore() = default;
    virtual StoredRecord Read(std::string_view key) = 0;
    // Both false when the change did not reach the store.
    virtual bool Write(std::string_view key, std::span<const std::uint8_t> bytes) = 0;
    virtual bool Delete(std::string_view key) = 0;
};

} // namespace qvr
