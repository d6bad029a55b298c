/*
 * Decodes table-of-contents entries and answers questions about them by entry number, counted from
 * 1. The lookups go through Entry, which fetches and decodes one record or gives nothing, and each
 * caller turns that nothing into its own default. An attached filter changes only what Shown
 * answers. Entries hold no links to each other, so Parent and Children work out the hierarchy by
 * scanning neighbouring levels, and their cost grows with the distance scanned.
 */
#include "content/ChapterTree.h"

#include "content/RecordKey.h"

#include <algorithm>

namespace qvr {

std::optional<ChapterTreeEntry> ChapterTreeEntry::FromBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kChapterTreeEntrySize) {
        return std::nullopt;
    }
    // Bytes 02 00 31 12 give 0x12310002: record key 0x10002 (kind 1, number 2), icon 3, level 1,
    // listable.
    return ChapterTreeEntry(static_cast<std::uint32_t>(bytes[0]) |
                            (static_cast<std::uint32_t>(bytes[1]) << 8) |
                            (static_cast<std::uint32_t>(bytes[2]) << 16) |
                            (static_cast<std::uint32_t>(bytes[3]) << 24));
}

std::ostream& operator<<(std::ostream& out, ChapterTreeEntry entry) {
    return out << "ChapterTreeEntry{key=" << entry.RecordKey() << " icon=" << entry.Icon()
               << " level=" << entry.Level() << " listable=" << entry.Listable()
               << " variant=" << entry.IconVariant() << "}";
}

CChapterTree::CChapterTree(const CRecordFileSet* entries, const CRecordFile* titles)
    : entries_(entries), titles_(titles) {}

std::int32_t CChapterTree::EntryCount() const {
    return entries_ ? entries_->RecordCount() : 0;
}

bool CChapterTree::SetFilter(const CRecordFileSet* filter, std::uint16_t mask) {
    ClearFilter();
    // Word k of the filter belongs to entry k, so the counts must agree. A refusal also drops any
    // filter attached earlier, because it was cleared first.
    if (filter == nullptr || filter->RecordCount() != EntryCount()) {
        return false;
    }
    filter_ = filter;
    filterMask_ = mask;
    return true;
}

void CChapterTree::ClearFilter() {
    filter_ = nullptr;
    filterMask_ = 0;
}

std::optional<ChapterTreeEntry> CChapterTree::Entry(std::int32_t entry) const {
    if (entries_ == nullptr || entry < 1) {
        return std::nullopt;
    }
    const auto bytes = entries_->Record(entry);
    return bytes ? ChapterTreeEntry::FromBytes(*bytes) : std::nullopt;
}

std::uint32_t CChapterTree::RecordKey(std::int32_t entry) const {
    const auto value = Entry(entry);
    return value ? value->RecordKey() : 0;
}

int CChapterTree::Icon(std::int32_t entry) const {
    const auto value = Entry(entry);
    return value ? value->Icon() : 0;
}

int CChapterTree::Level(std::int32_t entry) const {
    const auto value = Entry(entry);
    // The default is -1 because 0 is a real level; it also ends the scans in Parent and Children
    // at an unreadable entry.
    return value ? value->Level() : -1;
}

bool CChapterTree::IconVariant(std::int32_t entry) const {
    const auto value = Entry(entry);
    return value && value->IconVariant();
}

std::optional<std::uint16_t> CChapterTree::FilterWord(std::int32_t entry) const {
    if (filter_ == nullptr || entry < 1) {
        return std::nullopt;
    }
    const auto bytes = filter_->Record(entry);
    if (!bytes || bytes->size() < kListFilterWordSize) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>((*bytes)[0] | ((*bytes)[1] << 8));
}

bool CChapterTree::Shown(std::int32_t entry) const {
    const auto value = Entry(entry);
    if (!value || !value->Listable()) {
        return false;
    }
    if (filter_ == nullptr || filterMask_ == 0) {
        return true;
    }
    // A word that cannot be read hides the entry. With mask 1, word 3 shows it and word 2 hides
    // it.
    const auto word = FilterWord(entry);
    return word && (*word & filterMask_) != 0;
}

std::string CChapterTree::Text(std::int32_t entry) const {
    const auto value = Entry(entry);
    if (!value) {
        return TitleOf(titles_, 0);
    }
    if (value->IsPlaceholder()) {
        return std::string(kPlaceholderText);
    }
    return TitleOf(titles_, value->RecordKey());
}

std::size_t CChapterTree::CopyText(std::int32_t entry, std::span<char> buffer) const {
    if (buffer.empty()) {
        return 0;
    }
    const std::string text = Text(entry);
    // One byte is kept for the zero: "Index" in a buffer of 4 becomes "Ind" and the answer is 3.
    // The check for an empty buffer above keeps this subtraction from wrapping.
    const std::size_t count = std::min(text.size(), buffer.size() - 1);
    std::copy_n(text.begin(), count, buffer.begin());
    buffer[count] = '\0';
    return count;
}

std::int32_t CChapterTree::Parent(std::int32_t entry) const {
    const int level = Level(entry);
    if (level <= 0) {
        return kNoEntry;
    }
    // With levels 0, 1, 2, 2 the parent of entry 4 is entry 2, since entry 3 is a sibling and is
    // passed over. With levels 0, 2 entry 2 has none.
    for (std::int32_t k = entry - 1; k >= 1; --k) {
        const int candidate = Level(k);
        if (candidate == level - 1) {
            return k;
        }
        if (candidate < level - 1) {
            return kNoEntry;
        }
    }
    return kNoEntry;
}

std::vector<std::int32_t> CChapterTree::Children(std::int32_t entry) const {
    std::vector<std::int32_t> children;
    const int level = Level(entry);
    if (level < 0) {
        return children;
    }
    const std::int32_t count = EntryCount();
    // With levels 0, 1, 2, 1, 0 the children of entry 1 are 2 and 4: entry 3 is deeper and
    // skipped, and entry 5 ends the scan.
    for (std::int32_t k = entry + 1; k <= count; ++k) {
        const int candidate = Level(k);
        if (candidate <= level) {
            break;
        }
        if (candidate == level + 1) {
            children.push_back(k);
        }
    }
    return children;
}

} // namespace qvr
