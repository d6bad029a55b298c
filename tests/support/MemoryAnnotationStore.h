#pragma once
// Personal data records in memory, with switches to make reads or writes fail.

#include "textengine/AnnotationStore.h"

#include <map>
#include <set>
#include <string>

namespace qvr::test {

class MemoryAnnotationStore : public AnnotationStore {
public:
    StoredRecord Read(std::string_view key) override {
        ++reads;
        const std::string k(key);
        if (unreadable.count(k) != 0) {
            return {RecordStatus::Unreadable, {}};
        }
        const auto it = records.find(k);
        if (it == records.end()) {
            return {RecordStatus::Absent, {}};
        }
        return {RecordStatus::Loaded, it->second};
    }
    bool Write(std::string_view key, std::span<const std::uint8_t> bytes) override {
        ++writes;
        if (failWrites) {
            return false;
        }
        records[std::string(key)] = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
        return true;
    }
    // As in the real store, an absent key counts as deleted.
    bool Delete(std::string_view key) override {
        ++deletes;
        records.erase(std::string(key));
        return true;
    }
    bool Has(const std::string& key) const { return records.count(key) != 0; }

    std::map<std::string, std::vector<std::uint8_t>> records;
    std::set<std::string> unreadable;
    bool failWrites = false;
    int reads = 0;
    int writes = 0;
    int deletes = 0;
};

} // namespace qvr::test
