#include "personal/TopicHistory.h"

namespace qvr {

void CTopicHistory::Add(std::uint32_t key, std::string title) {
    // Records are told apart by their record number, the low 16 bits of the key.
    if (!entries_.empty() && (entries_.back().key & 0xFFFF) == (key & 0xFFFF)) {
        return;
    }
    if (entries_.size() == kMaxEntries) {
        entries_.erase(entries_.begin());
    }
    entries_.push_back({key, std::move(title)});
}

std::uint32_t CTopicHistory::GetKey(std::uint32_t index) const {
    return index >= 1 && index <= Count() ? entries_[index - 1].key : 0;
}

std::string CTopicHistory::GetTitle(std::uint32_t index) const {
    return index >= 1 && index <= Count() ? entries_[index - 1].title : std::string();
}

} // namespace qvr
