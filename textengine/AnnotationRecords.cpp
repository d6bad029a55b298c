/*
 * Converts note anchor tables, range lists, note texts and record keys to their stored form, and
 * all but the keys back again. Every 32-bit number passes through PutInt32 or GetInt32, which
 * index without checking, so the decoders test the length first. CNoteAnchorTable::Parse feeds
 * each slot through AnchorTableFields::Use, which keeps count in step with the used slots, while
 * StoredAnchorFields copies the slots past that rule.
 */
#include "textengine/AnnotationRecords.h"

#include <algorithm>
#include <cstdio>

namespace qvr {

namespace {

// The low byte goes first whatever the host's byte order: 300 becomes 2C 01 00 00 and -1 becomes
// four FF bytes. The caller provides at + 4 bytes.
void PutInt32(std::span<std::uint8_t> out, std::size_t at, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) {
        out[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

std::int32_t GetInt32(std::span<const std::uint8_t> in, std::size_t at) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Each byte is widened to unsigned before the shift; left alone it would be promoted to a
        // signed int, and the top byte would be shifted into the sign bit.
        bits |= static_cast<std::uint32_t>(in[at + i]) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

// Slots follow the count directly: note 1 lies at 4 and 8, note 99 at 788 and 792, which leaves
// 796 for the closing -1.
std::size_t AnchorAt(int k) {
    return static_cast<std::size_t>(8 * k - 4);
}
std::size_t NumberAt(int k) {
    return static_cast<std::size_t>(8 * k);
}

} // namespace

std::array<std::uint8_t, kAnchorTableBytes> EncodeAnchorTable(const AnchorTableFields& fields) {
    std::array<std::uint8_t, kAnchorTableBytes> bytes{};
    PutInt32(bytes, 0, fields.count);
    for (int k = 1; k <= kMaxNotes; ++k) {
        PutInt32(bytes, AnchorAt(k), fields.anchor[static_cast<std::size_t>(k)]);
        PutInt32(bytes, NumberAt(k), fields.number[static_cast<std::size_t>(k)]);
    }
    PutInt32(bytes, 796, -1);
    return bytes;
}

std::optional<AnchorTableFields> DecodeAnchorTable(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != kAnchorTableBytes) {
        return std::nullopt;
    }
    AnchorTableFields fields;
    for (int k = 1; k <= kMaxNotes; ++k) {
        // A slot holding another number is dropped: 7 found in slot 5 leaves note 5 free. Use then
        // drops negative anchors.
        if (GetInt32(bytes, NumberAt(k)) == k) {
            fields.Use(k, GetInt32(bytes, AnchorAt(k)));
        }
    }
    return fields;
}

std::optional<AnchorTableFields> StoredAnchorFields(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != kAnchorTableBytes) {
        return std::nullopt;
    }
    AnchorTableFields fields;
    fields.count = GetInt32(bytes, 0);
    for (int k = 1; k <= kMaxNotes; ++k) {
        fields.anchor[static_cast<std::size_t>(k)] = GetInt32(bytes, AnchorAt(k));
        fields.number[static_cast<std::size_t>(k)] = GetInt32(bytes, NumberAt(k));
    }
    return fields;
}

void AnchorTableFields::Use(int k, std::int32_t rawOffset) {
    if (k < 1 || k > kMaxNotes || rawOffset < 0) {
        return;
    }
    // Used reads both fields, so this test has to come before they are written. Moving the anchor
    // of a used note leaves count alone.
    if (!Used(k)) {
        ++count;
    }
    anchor[static_cast<std::size_t>(k)] = rawOffset;
    number[static_cast<std::size_t>(k)] = k;
}

void AnchorTableFields::Free(int k) {
    // Freeing a free or out-of-range number does nothing, so count cannot drop twice for one note.
    if (Used(k)) {
        anchor[static_cast<std::size_t>(k)] = -1;
        number[static_cast<std::size_t>(k)] = -1;
        --count;
    }
}

std::int32_t CNoteAnchorTable::Anchor(int number) const {
    return IsUsed(number) ? fields_.anchor[static_cast<std::size_t>(number)] : -1;
}

void CNoteAnchorTable::Use(int number, std::int32_t rawOffset) {
    fields_.Use(number, rawOffset);
}

void CNoteAnchorTable::Free(int number) {
    fields_.Free(number);
}

int CNoteAnchorTable::NextFree() const {
    return FirstFreeNote(fields_);
}

std::vector<std::uint8_t> CNoteAnchorTable::Serialise() const {
    const auto bytes = EncodeAnchorTable(fields_);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::optional<CNoteAnchorTable> CNoteAnchorTable::Parse(std::span<const std::uint8_t> bytes) {
    auto fields = DecodeAnchorTable(bytes);
    if (!fields) {
        return std::nullopt;
    }
    return CNoteAnchorTable(*fields);
}

int FirstFreeNote(const AnchorTableFields& fields) {
    for (int k = 1; k <= kMaxNotes; ++k) {
        if (!fields.Used(k)) {
            return k;
        }
    }
    return -1;
}

std::vector<std::uint8_t> SerialiseRanges(std::span<const CharRange> ranges) {
    // Range i lies at 4 + 8i and 8 + 8i, so two ranges take 20 bytes. The list is not cut to
    // kMaxStoredRanges here.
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
    // Checking the count against the length before allocating keeps a damaged count from sizing
    // the vector. With 20 bytes only a count of 2 passes; 21 bytes fail on the remainder.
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

std::vector<std::uint8_t> NoteTextRecord(std::string_view text) {
    text = text.substr(0, kMaxNoteLength);
    // A zero byte inside the text is stored too, but NoteTextOf stops at the first one when
    // reading back.
    std::vector<std::uint8_t> record(text.begin(), text.end());
    record.push_back(0);
    return record;
}

std::string NoteTextOf(std::span<const std::uint8_t> record) {
    const auto end = std::find(record.begin(), record.end(), std::uint8_t{0});
    const auto length =
        std::min<std::size_t>(static_cast<std::size_t>(end - record.begin()), kMaxNoteLength);
    return std::string(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(length));
}

std::string PersonalKey(char kind, std::int32_t topic, int subNumber) {
    // Topic 123 with sub-number 1 and kind 'D' gives "D0012301"; topic -1 becomes 65535.
    return RecordKey(kind, static_cast<std::uint32_t>(topic) & 0xFFFFu, subNumber);
}

std::string RecordKey(char kind, std::uint32_t record, int subNumber) {
    char key[16];
    // The remainders hold the number fields to their widths, so record 123456 is spelled 23456.
    std::snprintf(key, sizeof key, "%c%05u%02d", kind, static_cast<unsigned>(record % 100000u),
                  subNumber % 100);
    return key;
}

} // namespace qvr
