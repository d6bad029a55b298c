/*
 * Turns a chapter tree and an optional filter into the rows of a list. Attaching a source clears
 * the earlier state, then a walk over the entries fills rowMap_, through which the row queries
 * reach their entries; attaching or dropping a filter fills it again. Rows and file entries count
 * from 0, but a parameter k counts entries from 1, so entry k is file entry k - 1. The
 * first-letter table is apart from the rows: the first search with text builds it, from level-0
 * entries whether shown or not.
 */
#include "navigation/TopicListModel.h"

#include "navigation/RecordSources.h"
#include "platform/AnsiText.h"

#include <algorithm>
#include <array>
#include <new>
#include <span>

namespace qvr {

unsigned char UpperLetter(unsigned char c) {
    return AnsiUpper(c);
}

bool CTopicListModel::AttachSource(std::shared_ptr<const ChapterEntrySource> entries) {
    if (!TakeEntries(std::move(entries))) {
        return false;
    }
    BuildRowMap();
    return true;
}

bool CTopicListModel::AttachSource(std::shared_ptr<const ChapterEntrySource> entries,
                                   std::shared_ptr<const FilterSource> filter) {
    // AttachFilter builds the row map whether it takes the filter or drops it.
    return TakeEntries(std::move(entries)) && AttachFilter(std::move(filter));
}

// Everything is cleared first, so a null source or a failed allocation leaves an empty model, not
// one that mixes old rows with new entries. The row map gets one slot per entry here, the most
// rows there can be, so BuildRowMap never has to allocate.
bool CTopicListModel::TakeEntries(std::shared_ptr<const ChapterEntrySource> entries) {
    entries_.reset();
    filter_.reset();
    mask_ = 0;
    letters_.reset();
    lettersTried_ = false;
    rowMap_.clear();
    rows_ = 0;
    count_ = 0;
    if (!entries) {
        return false;
    }
    try {
        rowMap_.assign(entries->Count(), -1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    entries_ = std::move(entries);
    count_ = entries_->Count();
    return true;
}

bool CTopicListModel::AttachSource(const CRecordFileSet* entries) {
    return AttachSource(entries ? std::make_shared<RecordSetEntries>(*entries) : nullptr);
}

bool CTopicListModel::AttachFilter(const CRecordFileSet* filter) {
    return AttachFilter(filter ? std::make_shared<RecordSetFilter>(*filter) : nullptr);
}

// A refused filter also drops the one held before, and the rows go back to every listable entry.
// The letter table is kept in both cases, since it does not depend on the filter.
bool CTopicListModel::AttachFilter(std::shared_ptr<const FilterSource> filter) {
    if (!entries_ || !filter || filter->Count() != count_) {
        filter_.reset();
        mask_ = 0;
        BuildRowMap();
        return false;
    }
    filter_ = std::move(filter);
    mask_ = kTopicListFilterMask;
    BuildRowMap();
    return true;
}

// Without a filter every listable entry passes. The answer depends on filter_ and mask_, so both
// must be set before BuildRowMap runs.
bool CTopicListModel::Visible(std::uint32_t k, std::uint32_t entry) const {
    if (!ChapterTreeEntry(entry).Listable()) {
        return false;
    }
    return !filter_ || mask_ == 0 || (FilterOf(k) & mask_) != 0;
}

// The entries are read a block at a time, which the chapter tree file gives as one span,
// rather than asked for one by one.
template <typename Visit> void CTopicListModel::ForEachEntry(Visit visit) const {
    constexpr std::uint32_t kBlock = 4096;
    std::array<std::uint32_t, kBlock> block;
    for (std::uint32_t first = 0; first < count_; first += kBlock) {
        // The last block may be short: 10000 entries are read as 4096, 4096 and 1808.
        const std::uint32_t n = std::min(kBlock, count_ - first);
        entries_->CopyEntries(first, std::span(block.data(), n));
        for (std::uint32_t i = 0; i < n; ++i) {
            visit(first + i + 1, block[i]);
        }
    }
}

// Packs the visible entries at the front in ascending order, which RowOfEntry's search needs. If
// only entries k = 2 and k = 5 are visible, the map starts 1, 4 and the rest stays -1, with rows_
// at 2.
void CTopicListModel::BuildRowMap() {
    std::fill(rowMap_.begin(), rowMap_.end(), -1);
    std::int32_t next = 0;
    if (entries_) {
        ForEachEntry([&](std::uint32_t k, std::uint32_t entry) {
            if (Visible(k, entry)) {
                rowMap_[static_cast<std::size_t>(next++)] = static_cast<std::int32_t>(k - 1);
            }
        });
    }
    rows_ = next;
}

void CTopicListModel::EntryText(std::uint32_t k, std::string& out) const {
    TextOfEntry(ChapterTreeEntry(EntryOf(k)), out);
}

void CTopicListModel::TextOfEntry(ChapterTreeEntry entry, std::string& out) const {
    if (entry.IsPlaceholder()) {
        out = kPlaceholderText;
    } else if (titles_ != nullptr) {
        out = titles_->Title(entry.RecordKey());
    } else {
        out.clear();
    }
}

const std::array<std::int32_t, 256>* CTopicListModel::Letters() const {
    if (!lettersTried_) {
        // Set before the attempt, so a failed allocation is not tried again on each search; only
        // attaching a new source resets it.
        lettersTried_ = true;
        try {
            letters_ = std::make_unique<std::array<std::int32_t, 256>>();
            BuildLetterTable();
        } catch (const std::bad_alloc&) {
            letters_.reset(); // the first-letter search answers -1; the rest works
        }
    }
    return letters_.get();
}

void CTopicListModel::BuildLetterTable() const {
    letters_->fill(-1);
    std::string title;
    ForEachEntry([&](std::uint32_t k, std::uint32_t entry) {
        if (ChapterTreeEntry(entry).Level() != 0) {
            return;
        }
        TextOfEntry(ChapterTreeEntry(entry), title);
        if (title.empty()) {
            return;
        }
        auto& slot = (*letters_)[UpperLetter(static_cast<unsigned char>(title[0]))];
        // Only the first entry of a letter is kept, so a search lands at the start of that
        // letter's run.
        if (slot == -1) {
            slot = static_cast<std::int32_t>(k);
        }
    });
}

std::int32_t CTopicListModel::RowCount() const {
    return rows_;
}

std::int32_t CTopicListModel::EntryOfRow(std::int32_t row) const {
    if (row < 0 || row >= rows_) {
        return -1;
    }
    return rowMap_[static_cast<std::size_t>(row)];
}

std::uint32_t CTopicListModel::RowKey(std::int32_t row) const {
    const std::int32_t e = EntryOfRow(row);
    return e < 0 ? 0 : ChapterTreeEntry(entries_->Entry(static_cast<std::uint32_t>(e))).RecordKey();
}

std::uint32_t CTopicListModel::RowEntry(std::int32_t row, std::uint32_t offset) const {
    const std::int32_t e = EntryOfRow(row);
    if (e < 0) {
        return 0;
    }
    // Added in 64 bits, so a large offset cannot wrap round to a small index and pass the test
    // against count_.
    const std::uint64_t at = static_cast<std::uint64_t>(e) + offset;
    return at < count_ ? entries_->Entry(static_cast<std::uint32_t>(at)) : 0;
}

void CTopicListModel::TextOfRow(std::int32_t row, std::string& out) const {
    const std::int32_t e = EntryOfRow(row);
    if (e < 0) {
        out.clear();
        return;
    }
    EntryText(static_cast<std::uint32_t>(e) + 1, out);
}

// Walks back over the visible rows to the nearest one exactly one level up. With levels 0, 1, 2, 2
// in rows 0 to 3, row 3 passes its sibling in row 2 and answers 1.
std::int32_t CTopicListModel::ParentRow(std::int32_t row) const {
    const std::int32_t e = EntryOfRow(row);
    if (e < 0 || row == 0) {
        return -1;
    }
    const int level = ChapterTreeEntry(entries_->Entry(static_cast<std::uint32_t>(e))).Level();
    if (level == 0) {
        return -1;
    }
    for (std::int32_t earlier = row - 1; earlier >= 0; --earlier) {
        const auto entry = entries_->Entry(static_cast<std::uint32_t>(EntryOfRow(earlier)));
        if (ChapterTreeEntry(entry).Level() == level - 1) {
            return earlier;
        }
    }
    return -1;
}

int CTopicListModel::IconOfRow(std::int32_t row) const {
    const std::int32_t e = EntryOfRow(row);
    if (e < 0) {
        return -1;
    }
    const int icon =
        ChapterTreeEntry(entries_->Entry(static_cast<std::uint32_t>(e))).IconTableIndex();
    // Indexes outside 0 to 32 become -1, so callers never get one beyond the icon table.
    return icon >= 0 && icon < kIconTableSize ? icon : -1;
}

int CTopicListModel::WidthInPixels(int mainWindowWidth) const {
    return std::max(mainWindowWidth, 400);
}

std::int32_t CTopicListModel::TopLevelCount() const {
    std::int32_t count = 0;
    for (std::uint32_t k = 1; k <= count_; ++k) {
        count += ChapterTreeEntry(EntryOf(k)).Level() == 0 ? 1 : 0;
    }
    return count;
}

std::int32_t CTopicListModel::RowOfEntry(std::uint32_t k) const {
    const auto e = static_cast<std::int32_t>(k - 1);
    // Rows keep the entries' order, so the row of an entry is found by halving.
    const auto begin = rowMap_.begin();
    // The search stops at rows_ because the unused slots after it hold -1 and would break the
    // ascending order.
    const auto end = begin + rows_;
    const auto it = std::lower_bound(begin, end, e);
    return it != end && *it == e ? static_cast<std::int32_t>(it - begin) : -1;
}

// Finds the row of the first level-0 entry that starts with the text's first letter; later
// characters are not looked at. That first character is changed to upper case in the caller's
// string even when nothing is found.
std::int32_t CTopicListModel::FindRow(std::string& text) const {
    const std::array<std::int32_t, 256>* letters = text.empty() ? nullptr : Letters();
    if (letters == nullptr) {
        return -1;
    }
    const unsigned char letter = UpperLetter(static_cast<unsigned char>(text[0]));
    text[0] = static_cast<char>(letter);
    const std::int32_t first = (*letters)[letter];
    if (first == -1) {
        return -1;
    }
    auto found = static_cast<std::uint32_t>(first);
    if (filter_ && FilterOf(found) == 0) {
        // Look on among this letter's entries, no further than the next letter's first entry.
        std::uint32_t bound = count_;
        // The nearest later letter that has an entry ends the search, which counts on titles
        // standing in letter order. If B starts at entry 10, C has none and D starts at 40,
        // entries 11 to 40 are tried for B; the title check below turns down entry 40 itself.
        for (unsigned next = letter + 1u; next <= 254; ++next) {
            if ((*letters)[next] != -1) {
                bound = static_cast<std::uint32_t>((*letters)[next]);
                break;
            }
        }
        found = 0;
        std::string title;
        for (std::uint32_t k = static_cast<std::uint32_t>(first) + 1; k <= bound && k <= count_;
             ++k) {
            if (ChapterTreeEntry(EntryOf(k)).Level() != 0 || FilterOf(k) == 0) {
                continue;
            }
            EntryText(k, title);
            if (!title.empty() && static_cast<unsigned char>(title[0]) == letter) {
                found = k;
                break;
            }
        }
        if (found == 0) {
            return -1;
        }
    }
    // Still -1 when the entry found has no row, for instance because it is not listable.
    return RowOfEntry(found);
}

// The whole image is built in memory first, so running out of memory is noticed before the file is
// touched. Shifting out the low byte first fixes the byte order on any machine: 0x01020304 is
// written as 04 03 02 01.
bool CTopicListModel::SaveEntries(FileSystem& files, const std::string& path) const {
    if (!entries_) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(count_) * 4);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::uint32_t e = 0; e < count_; ++e) {
        const std::uint32_t v = entries_->Entry(e);
        for (int b = 0; b < 4; ++b) {
            bytes[static_cast<std::size_t>(e) * 4 + static_cast<std::size_t>(b)] =
                static_cast<std::uint8_t>(v >> (8 * b));
        }
    }
    if (files.ReplaceAtomically(path, bytes)) {
        return true;
    }
    (void)files.Remove(path);
    return false;
}

} // namespace qvr
