#include "textengine/AnnotationRecords.h"

#include <cstdio>

namespace qvr {

namespace {

void PutInt32(std::vector<std::uint8_t>& out, std::size_t at, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

std::int32_t GetInt32(std::span<const std::uint8_t> in, std::size_t at) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        bits |= static_cast<std::uint32_t>(in[at + static_cast<std::size_t>(i)]) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

} // namespace

void CNoteAnchorTable::Clear() {
    entries_.fill(NoteAnchor{});
    count_ = 0;
}

bool CNoteAnchorTable::IsUsed(int number) const {
    return number >= 1 && number <= kMaxNotes &&
           entries_[static_cast<std::size_t>(number)].number == number;
}

std::int32_t CNoteAnchorTable::Anchor(int number) const {
    return IsUsed(number) ? entries_[static_cast<std::size_t>(number)].rawOffset : -1;
}

void CNoteAnchorTable::Use(int number, std::int32_t rawOffset) {
    if (number < 1 || number > kMaxNotes) {
        return;
    }
    if (!IsUsed(number)) {
        ++count_;
    }
    entries_[static_cast<std::size_t>(number)] = NoteAnchor{rawOffset, number};
}

void CNoteAnchorTable::Free(int number) {
    if (IsUsed(number)) {
        entries_[static_cast<std::size_t>(number)] = NoteAnchor{};
        --count_;
    }
}

int CNoteAnchorTable::NextFree() const {
    for (int n = 1; n <= kMaxNotes; ++n) {
        if (!IsUsed(n)) {
            return n;
        }
    }
    return -1;
}

std::vector<std::uint8_t> CNoteAnchorTable::Serialise() const {
    std::vector<std::uint8_t> out(kAnchorTableBytes, 0xFF);
    PutInt32(out, 0, count_);
    for (int n = 1; n <= kMaxNotes; ++n) {
        const NoteAnchor& entry = entries_[static_cast<std::size_t>(n)];
        PutInt32(out, static_cast<std::size_t>(8 * n - 4), entry.rawOffset);
        PutInt32(out, static_cast<std::size_t>(8 * n), entry.number);
    }
    return out;
}

std::optional<CNoteAnchorTable> CNoteAnchorTable::Parse(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != kAnchorTableBytes) {
        return std::nullopt;
    }
    CNoteAnchorTable table;
    // An entry counts when its number field names it; the stored count is only a summary and
    // is recomputed so that it always agrees with the entries.
    for (int n = 1; n <= kMaxNotes; ++n) {
        const std::int32_t raw = GetInt32(bytes, static_cast<std::size_t>(8 * n - 4));
        const std::int32_t number = GetInt32(bytes, static_cast<std::size_t>(8 * n));
        if (number == n && raw >= 0) {
            table.Use(n, raw);
        }
    }
    return table;
}

std::vector<std::uint8_t> SerialiseRanges(std::span<const CharRange> ranges) {
    std::vector<std::uint8_t> out(4 + 8 * ranges.size());
    PutInt32(out, 0, static_cast<std::int32_t>(ranges.size()));
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        PutInt32(out, 4 + 8 * i, ranges[i].first);
        PutInt32(out, 8 + 8 * i, ranges[i].last);
    }
    return out;
}

std::optional<std::vector<CharRange>> ParseRanges(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4) {
        return std::nullopt;
    }
    const std::int32_t count = GetInt32(bytes, 0);
    if (count < 0 || (bytes.size() - 4) / 8 != static_cast<std::size_t>(count) ||
        (bytes.size() - 4) % 8 != 0) {
        return std::nullopt;
    }
    std::vector<CharRange> ranges(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        ranges[i] = CharRange{GetInt32(bytes, 4 + 8 * i), GetInt32(bytes, 8 + 8 * i)};
    }
    return ranges;
}

std::string PersonalKey(char kind, std::int32_t topic, int subNumber) {
    char key[16];
    std::snprintf(key, sizeof key, "%c%05u%02d", kind,
                  static_cast<unsigned>(static_cast<std::uint32_t>(topic) & 0xFFFFu),
                  subNumber % 100);
    return key;
}

} // namespace qvr
