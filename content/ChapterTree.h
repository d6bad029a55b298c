#pragma once
// The chapter tree: the book's table of contents, one 32-bit little-endian entry per content
// record, read through a record file set of 4-byte records. A list filter (one 16-bit word per
// entry, read through a set of 2-byte records) narrows which entries a list shows.

#include "content/RecordFile.h"
#include "content/RecordFileSet.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

inline constexpr std::string_view kChapterTreeFileName = "ChptTree.MED";
inline constexpr std::uint16_t kChapterTreeEntrySize = 4;
inline constexpr std::uint16_t kListFilterWordSize = 2;
// The filter mask of every topic list.
inline constexpr std::uint16_t kTopicListFilterMask = 1;
// The text of an entry whose kind marks it as a placeholder.
inline constexpr std::string_view kPlaceholderText = "No items in list.";
// No entry: the answer of Parent for an entry without one.
inline constexpr std::int32_t kNoEntry = -1;

// One decoded chapter tree entry.
//   bits 0-15 number, 16-19 kind (with the number: the record key), 20-24 icon,
//   25-27 level, 28 listable, 29-30 unused, 31 icon variant.
class ChapterTreeEntry {
public:
    struct Fields {
        std::uint32_t recordKey = 0; // 20 bits: kind * 65536 + number
        std::uint8_t icon = 0;       // 0 to 31
        std::uint8_t level = 0;      // 0 to 7
        bool listable = false;
        bool iconVariant = false;
    };

    constexpr ChapterTreeEntry() = default;
    constexpr explicit ChapterTreeEntry(std::uint32_t value) : value_(value) {}

    // Builds the entry value; each field is cut to its width.
    static constexpr ChapterTreeEntry Compose(const Fields& fields) {
        return ChapterTreeEntry(
            (fields.recordKey & kKeyMask) | ((std::uint32_t{fields.icon} & 0x1Fu) << 20) |
            ((std::uint32_t{fields.level} & 0x7u) << 25) | (fields.listable ? kListableBit : 0u) |
            (fields.iconVariant ? kIconVariantBit : 0u));
    }
    // The entry in the first four bytes, little-endian; nothing when there are fewer.
    static std::optional<ChapterTreeEntry> FromBytes(std::span<const std::uint8_t> bytes);

    constexpr std::uint32_t Value() const { return value_; }
    constexpr std::uint16_t Number() const { return static_cast<std::uint16_t>(value_ & 0xFFFFu); }
    constexpr int Kind() const { return static_cast<int>((value_ >> 16) & 0xFu); }
    constexpr std::uint32_t RecordKey() const { return value_ & kKeyMask; }
    constexpr int Icon() const { return static_cast<int>((value_ >> 20) & 0x1Fu); }
    constexpr int Level() const { return static_cast<int>((value_ >> 25) & 0x7u); }
    constexpr bool Listable() const { return (value_ & kListableBit) != 0; }
    constexpr bool IconVariant() const { return (value_ & kIconVariantBit) != 0; }
    constexpr bool IsPlaceholder() const { return Kind() >= 5; }
    constexpr bool IsBookmarkable() const { return Kind() == 3 || Kind() == 4; }
    // Index into the application's icon table: icon - 1, or icon itself with the variant bit;
    // -1 means no icon.
    constexpr int IconTableIndex() const { return IconVariant() ? Icon() : Icon() - 1; }

    friend constexpr bool operator==(ChapterTreeEntry, ChapterTreeEntry) = default;

private:
    static constexpr std::uint32_t kKeyMask = 0xFFFFFu;
    static constexpr std::uint32_t kListableBit = 1u << 28;
    static constexpr std::uint32_t kIconVariantBit = 1u << 31;

    std::uint32_t value_ = 0;
};

std::ostream& operator<<(std::ostream& out, ChapterTreeEntry entry);

// Reads entries by number: entry k is record k of the chapter tree set, that is file entry
// k - 1. Numbers below 1 or past the count, or a missing tree, give the defaults: key 0, icon 0,
// level -1, no variant, not shown, and the text of record key 0.
class CChapterTree {
public:
    // entries (4-byte records) and titles may be null; neither is owned, and both must outlive
    // this object.
    explicit CChapterTree(const CRecordFileSet* entries, const CRecordFile* titles = nullptr);

    std::int32_t EntryCount() const;

    // Attaches a list filter read as 2-byte records. A filter whose word count differs from the
    // entry count, or a null one, is refused: false, and the list is left without a filter.
    // A mask of 0 filters nothing out.
    bool SetFilter(const CRecordFileSet* filter, std::uint16_t mask = kTopicListFilterMask);
    void ClearFilter();
    bool HasFilter() const { return filter_ != nullptr; }

    std::optional<ChapterTreeEntry> Entry(std::int32_t entry) const;
    std::uint32_t RecordKey(std::int32_t entry) const;
    int Icon(std::int32_t entry) const;
    int Level(std::int32_t entry) const;
    bool IconVariant(std::int32_t entry) const;
    // The listable bit, narrowed by the filter word AND the mask when a filter is attached.
    bool Shown(std::int32_t entry) const;
    std::optional<std::uint16_t> FilterWord(std::int32_t entry) const;

    // The entry's title without trailing blanks, or the placeholder text for kind 5 and above;
    // empty without a titles file or when the key is past its records.
    std::string Text(std::int32_t entry) const;
    // The text cut to the buffer and zero-terminated when the buffer holds at least one byte;
    // answers the number of characters written before the zero.
    std::size_t CopyText(std::int32_t entry, std::span<char> buffer) const;

    // The nearest earlier entry one level up; kNoEntry for level 0, for numbers outside the
    // tree, and when an entry two or more levels up comes first (the tree is then broken there,
    // and going on would pick a parent from another branch).
    std::int32_t Parent(std::int32_t entry) const;
    // The entries one level down that follow, up to the next entry of the same level or higher.
    std::vector<std::int32_t> Children(std::int32_t entry) const;

private:
    const CRecordFileSet* entries_;          // not owned
    const CRecordFile* titles_;              // not owned
    const CRecordFileSet* filter_ = nullptr; // not owned
    std::uint16_t filterMask_ = 0;
};

} // namespace qvr
