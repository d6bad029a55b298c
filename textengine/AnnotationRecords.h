#pragma once
// The stored forms of a topic's annotations: the 800-byte note anchor table, range lists of
// character indexes, and the personal data keys they live under.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qvr {

inline constexpr int kMaxNotes = 99;
inline constexpr std::size_t kAnchorTableBytes = 800;

// First and last character index, both inclusive.
struct CharRange {
    std::int32_t first = 0;
    std::int32_t last = 0;
    friend bool operator==(const CharRange&, const CharRange&) = default;
};

struct NoteAnchor {
    std::int32_t rawOffset = -1;
    std::int32_t number = -1;
};

class CNoteAnchorTable {
public:
    CNoteAnchorTable() { Clear(); }
    void Clear();
    bool IsUsed(int number) const;
    std::int32_t Anchor(int number) const;
    void Use(int number, std::int32_t rawOffset);
    void Free(int number);
    int Count() const { return count_; }
    // The lowest free number, -1 when all 99 are used.
    int NextFree() const;

    std::vector<std::uint8_t> Serialise() const;
    // Nothing when the bytes are not a table (wrong length).
    static std::optional<CNoteAnchorTable> Parse(std::span<const std::uint8_t> bytes);

private:
    std::array<NoteAnchor, kMaxNotes + 1> entries_{}; // entry 0 unused
    int count_ = 0;
};

std::vector<std::uint8_t> SerialiseRanges(std::span<const CharRange> ranges);
// Nothing when the bytes are not a range list (length disagrees with the count).
std::optional<std::vector<CharRange>> ParseRanges(std::span<const std::uint8_t> bytes);

// "D0012301": kind letter, the topic's record number in five digits (its low 16 bits), a
// two-digit sub-number.
std::string PersonalKey(char kind, std::int32_t topic, int subNumber);

} // namespace qvr
