#include "navigation/RecordSources.h"

#include "content/RecordKey.h"

#include <algorithm>
#include <limits>

namespace qvr {

namespace {
std::int32_t RecordOf(std::uint32_t e) {
    return e < static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())
               ? static_cast<std::int32_t>(e) + 1
               : 0;
}
} // namespace

std::uint32_t RecordSetEntries::Count() const {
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

std::uint32_t RecordSetFilter::Count() const {
    return static_cast<std::uint32_t>(std::max(0, set_.RecordCount()));
}

std::uint16_t RecordSetFilter::Word(std::uint32_t e) const {
    const std::int32_t n = RecordOf(e);
    const auto bytes = n > 0 ? set_.Record(n) : std::nullopt;
    if (!bytes || bytes->size() < 2) {
        return 0;
    }
    return static_cast<std::uint16_t>((*bytes)[0] | ((*bytes)[1] << 8));
}

std::string RecordFileTitles::Title(std::uint32_t recordKey) const {
    return TitleOf(titles_, recordKey);
}

} // namespace qvr
