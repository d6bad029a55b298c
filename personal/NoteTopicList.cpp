/*
 * Keeps one entry per topic with its note count and title. Build walks the store once to collect
 * the keys of the anchor tables, then loads each table and enters it through NoteAdded, which also
 * serves later additions. Topics are matched by their 16-bit record number, and entries stay in
 * the order they were added. Callers reach them by 1-based index, which shifts when an earlier
 * entry is removed.
 */
#include "personal/NoteTopicList.h"

#include "personal/NoteStore.h"
#include "personal/RecordKinds.h"

#include <algorithm>

namespace qvr {

void CNoteTopicList::Build(CUserDataFile& store) {
    entries_.clear();
    // The keys first: reading a record moves the store's walk.
    std::vector<std::uint32_t> topics;
    UserDataKey key{};
    for (bool more = store.First(key); more; more = store.Next(key)) {
        if (KindOf(key) == RecordKind::AnchorTable) {
            topics.push_back(ParseUserDataKey(key)->record);
        }
    }
    const CNoteStore notes(&store);
    for (const std::uint32_t topic : topics) {
        const auto records = notes.RecordsOf(topic);
        if (!records) {
            continue;
        }
        const StoredAnchorTable table = records->LoadAnchorTable();
        if (table.origin == RecordStatus::Unreadable) {
            // Count 0 means one more note to NoteAdded, so an unreadable table enters a new topic
            // with count 1. A readable table without notes must not be passed on, since its 0
            // would be taken the same way.
            NoteAdded(topic, 0);
        } else if (table.count > 0) {
            NoteAdded(topic, static_cast<std::uint16_t>(table.count));
        }
    }
}

// The pointer leads into entries_, so it must not be used after an entry is added or erased.
CNoteTopicList::Entry* CNoteTopicList::Find(std::uint32_t topic) {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return RecordNumberOf(entry.key) == RecordNumberOf(topic);
    });
    return it == entries_.end() ? nullptr : &*it;
}

void CNoteTopicList::NoteAdded(std::uint32_t topic, std::uint16_t count) {
    if (Entry* entry = Find(topic)) {
        // A topic listed with 2 notes goes to 3 when count is 0, and to 5 when count is 5.
        entry->count = count != 0 ? count : static_cast<std::uint16_t>(entry->count + 1);
        return;
    }
    // The title is looked up once, when the topic is first listed, and kept in the entry.
    const std::uint16_t record = RecordNumberOf(topic);
    entries_.push_back(
        {count != 0 ? count : std::uint16_t{1}, record, LookUpTitle(titles_, record)});
}

bool CNoteTopicList::NoteRemoved(std::uint32_t topic) {
    Entry* entry = Find(topic);
    if (entry == nullptr) {
        return false;
    }
    // Testing for 1 or less also keeps a count of 0 from wrapping to 65535.
    if (entry->count <= 1) {
        entries_.erase(entries_.begin() + (entry - entries_.data()));
    } else {
        --entry->count;
    }
    return true;
}

std::uint32_t CNoteTopicList::GetKey(std::uint32_t index) const {
    return index >= 1 && index <= Count() ? entries_[index - 1].key : 0;
}

std::string CNoteTopicList::GetTitle(std::uint32_t index) const {
    return index >= 1 && index <= Count() ? entries_[index - 1].title : std::string();
}

std::uint16_t CNoteTopicList::GetNoteCount(std::uint32_t index) const {
    return index >= 1 && index <= Count() ? entries_[index - 1].count : 0;
}

} // namespace qvr
