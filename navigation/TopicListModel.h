#pragma once
// The rows of a topic list over the chapter tree: which entries are rows (listable and passing the
// list filter), the row map from rows to entries, the first-letter table and its search, and the
// text and icon of each row.

#include "content/RecordFileSet.h"
#include "navigation/EntrySources.h"
#include "navigation/ListModel.h"
#include "platform/FileSystem.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qvr {

inline constexpr int kIconTableSize = 33;

class CTopicListModel final : public CListModel {
public:
    // titles is not owned and may be none (texts are then empty); it outlives the model.
    explicit CTopicListModel(const TitleSource* titles) : titles_(titles) {}

    // Builds the row map over entries; false (and an empty model) when the row map cannot be
    // had. The letter table is built on the first FindRow after it.
    bool AttachSource(std::shared_ptr<const ChapterEntrySource> entries);
    // AttachSource and then AttachFilter, answering false when either would, with the row map
    // built once.
    bool AttachSource(std::shared_ptr<const ChapterEntrySource> entries,
                      std::shared_ptr<const FilterSource> filter);
    // The filter must have a word for every entry, else it is dropped and the attach fails.
    bool AttachFilter(std::shared_ptr<const FilterSource> filter);
    // The same over the content store's sets (4-byte and 2-byte records), which are not owned
    // and must outlive the model.
    bool AttachSource(const CRecordFileSet* entries);
    bool AttachFilter(const CRecordFileSet* filter);

    std::int32_t RowCount() const override;
    void TextOfRow(std::int32_t row, std::string& out) const override;
    std::int32_t ParentRow(std::int32_t row) const override;
    std::int32_t ItemData(std::int32_t row) const override { return row; }
    int IconHeight() const override { return 18; }
    int IconWidth() const override { return 18; }
    int IconOfRow(std::int32_t row) const override;
    int WidthInPixels(int mainWindowWidth) const override;
    std::int32_t FindRow(std::string& text) const override;

    // The record key of a row's entry; 0 for no such row.
    std::uint32_t RowKey(std::int32_t row) const;
    // The whole 32-bit chapter tree entry offset entries after the entry of row (the next
    // entry for offset 1); 0 for no such row or entry.
    std::uint32_t RowEntry(std::int32_t row, std::uint32_t offset) const;
    // The row that shows entry e (record e), found in the row map; -1 when no row does.
    std::int32_t RowOfRecord(std::uint32_t e) const { return e < count_ ? RowOfEntry(e + 1) : -1; }
    // Number of level-0 entries, shown or not.
    std::int32_t TopLevelCount() const;
    // Writes every entry, 4 bytes each, little-endian, to path through an atomic replace (the
    // desktop's saved list); a failed write leaves no file behind.
    bool SaveEntries(FileSystem& files, const std::string& path) const;

    std::uint32_t EntryCount() const { return count_; }
    bool HasFilter() const { return filter_ != nullptr; }

private:
    // Entries by their 1-based number k (entry k is file entry k - 1).
    std::uint32_t EntryOf(std::uint32_t k) const { return entries_->Entry(k - 1); }
    std::uint16_t FilterOf(std::uint32_t k) const { return filter_->Word(k - 1); }
    bool Visible(std::uint32_t k, std::uint32_t entry) const;
    template <typename Visit> void ForEachEntry(Visit visit) const;
    void EntryText(std::uint32_t k, std::string& out) const;
    void TextOfEntry(ChapterTreeEntry entry, std::string& out) const;
    // Everything of AttachSource but the row map.
    bool TakeEntries(std::shared_ptr<const ChapterEntrySource> entries);
    void BuildRowMap();
    // The table FindRow reads, made when first asked for; null when it cannot be made.
    const std::array<std::int32_t, 256>* Letters() const;
    void BuildLetterTable() const;
    std::int32_t RowOfEntry(std::uint32_t k) const;
    std::int32_t EntryOfRow(std::int32_t row) const;

    const TitleSource* titles_;
    std::shared_ptr<const ChapterEntrySource> entries_;
    std::shared_ptr<const FilterSource> filter_;
    std::uint16_t mask_ = 0;
    std::uint32_t count_ = 0;
    std::vector<std::int32_t> rowMap_; // 0-based entry index per row; -1 in empty slots
    std::int32_t rows_ = 0;
    // 1-based entry per letter; -1 none. Reading every top-level title for it costs more than
    // the row map, and only typing into the list needs it.
    mutable std::unique_ptr<std::array<std::int32_t, 256>> letters_;
    mutable bool lettersTried_ = false; // Letters() has made the table, or failed to
};

// Upper case as the book's single-byte texts have it (Latin-1 letters included).
unsigned char UpperLetter(unsigned char c);

} // namespace qvr
