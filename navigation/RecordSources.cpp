/*
 * Lets the list model read record files through its entry, filter and title interfaces. The model
 * counts entries from 0 and the files count records from 1, so both set readers pass an index
 * through RecordOf before they ask for bytes. A record that cannot be read becomes the value 0
 * instead of an error.
 */
#include "navigation/RecordSources.h"

#include "content/RecordKey.h"

#include <algorithm>
#include <limits>

namespace qvr {

namespace {
// Gives 0, which callers take as no record, once e + 1 would no longer fit a signed 32-bit number.
std::int32_t RecordOf(std::uint32_t e) {
    return e < static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())
               ? static_cast<std::int32_t>(e) + 1
               : 0;
}
} // namespace

std::uint32_t RecordSetEntries::Count() const {
    // A negative count becomes 0; converted directly it would be a huge unsigned number.
    return static_cast<std::uint32_t>(std::max(0, set_.RecordCount()));
}

std::uint32_t RecordSetEntries::Entry(std::uint32_t e) const {
    const std::int32_t n = RecordOf(e);
    const auto bytes = n > 0 ? set_.Record(n) : std::nullopt;
    if (!bytes) {
        return 0;
    }
    const auto entry = ChapterTreeEntry::FromBytes(*bytes);
    return entry ? entry->Value() : 0;
}

void RecordSetEntries::CopyEntries(std::uint32_t first, std::span<std::uint32_t> out) const {
    const std::int32_t n = RecordOf(first);
    // The size is tested before the cast, so the length passed to RecordRun cannot turn negative.
    const auto run =
        n > 0 && out.size() <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())
            ? set_.RecordRun(n, static_cast<std::int32_t>(out.size()))
            : std::nullopt;
    // A file of other record sizes is read entry by entry, as Entry reads it.
    if (!run || run->size() != out.size() * kChapterTreeEntrySize) {
        ChapterEntrySource::CopyEntries(first, out);
        return;
    }
    const std::uint8_t* bytes = run->data();
    for (std::size_t i = 0; i < out.size(); ++i, bytes += kChapterTreeEntrySize) {
        // Assembled low byte first, whatever the machine's byte order: 34 12 00 80 gives
        // 0x80001234.
        out[i] = static_cast<std::uint32_t>(bytes[0]) |
                 (static_cast<std::uint32_t>(bytes[1]) << 8) |
                 (static_cast<std::uint32_t>(bytes[2]) << 16) |
                 (static_cast<std::uint32_t>(bytes[3]) << 24);
    }
}

std::uint32_t RecordSetFilter::Count() const {
    return static_cast<std::uint32_t>(std::max(0, set_.RecordCount()));
}

std::uint16_t RecordSetFilter::Word(std::uint32_t e) const {
    const std::int32_t n = RecordOf(e);
    const auto bytes = n > 0 ? set_.Record(n) : std::nullopt;
    // A missing or short record reads as 0, a word that shares no bit with a mask.
    if (!bytes || bytes->size() < 2) {
        return 0;
    }
    return static_cast<std::uint16_t>((*bytes)[0] | ((*bytes)[1] << 8));
}

std::string RecordFileTitles::Title(std::uint32_t recordKey) const {
    return TitleOf(titles_, recordKey);
}

} // namespace qvr
