#pragma once
// The list of topics that have notes, built from USER.DAT at start and kept up to date.

#include "personal/TitleLookup.h"
#include "personal/UserDataFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qvr {

class CNoteTopicList {
public:
    struct Entry {
        std::uint16_t count = 0;
        std::uint32_t key = 0; // the record number; high 16 bits 0
        std::string title;
    };

    // titles may be null (titles stay empty); it must outlive the list.
    explicit CNoteTopicList(const TitleLookup* titles) : titles_(titles) {}

    // One entry per topic whose 'D' 01 record holds notes, with the count the topic view will
    // find in it (its used slots, not the stored count field, which a damaged table may get
    // wrong). A table that cannot be read is listed as holding one note: its notes still exist.
    void Build(CUserDataFile& store);

    // count 0 means "one more note"; otherwise the topic's count becomes count.
    void NoteAdded(std::uint32_t topic, std::uint16_t count);
    // One note fewer; the entry goes when none is left. False when the topic is not listed.
    bool NoteRemoved(std::uint32_t topic);

    std::uint32_t Count() const { return static_cast<std::uint32_t>(entries_.size()); }
    // 1-based; key 0 and an empty title outside 1..Count.
    std::uint32_t GetKey(std::uint32_t index) const;
    std::string GetTitle(std::uint32_t index) const;
    std::uint16_t GetNoteCount(std::uint32_t index) const;

private:
    Entry* Find(std::uint32_t topic);

    const TitleLookup* titles_; // not owned
    std::vector<Entry> entries_;
};

} // namespace qvr
