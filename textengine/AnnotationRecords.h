#pragma once
// The stored forms of a topic's annotations, in one place for the text engine, the personal data
// store and the tools: the 800-byte note anchor table, range lists of character indexes (the
// highlight table), note texts, and the personal data keys they live under.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

inline constexpr int kMaxNotes = 99;
inline constexpr std::size_t kAnchorTableBytes = 800;
// A note's text holds at most this many characters; its record adds one zero byte.
inline constexpr std::size_t kMaxNoteLength = 4096;
// The most ranges one range list holds: 4 + 8n bytes must fit a record's 16-bit length.
inline constexpr std::size_t kMaxStoredRanges = (0xFFFF - 4) / 8;

// The record kinds and sub-numbers of the key scheme.
inline constexpr char kTableKind = 'D';
inline constexpr char kNoteKind = 'N';
inline constexpr int kAnchorTableSub = 1;    // 'D' 01: the note anchor table
inline constexpr int kHighlightTableSub = 2; // 'D' 02: the highlight table
// 'N' 01..99: a note's text with its zero byte.

// First and last character index, both inclusive.
struct CharRange {
    std::int32_t first = 0;
    std::int32_t last = 0;
    friend bool operator==(const CharRange&, const CharRange&) = default;
};

// The anchor table field by field: a count, then for note k (1..99) its anchor (a raw text
// offset) and the number k itself; both −1 for a free number.
struct AnchorTableFields {
    std::int32_t count = 0;
    std::array<std::int32_t, kMaxNotes + 1> anchor; // index 1..99
    std::array<std::int32_t, kMaxNotes + 1> number; // index 1..99

    AnchorTableFields() {
        anchor.fill(-1);
        number.fill(-1);
    }
    // A slot is found by its position. It is used only when it holds its own number and an
    // anchor that is not negative: a slot damaged in either field is no note, so one flipped
    // bit cannot make a note appear (a new note still never takes the number of a stored note
    // text, see CTopicAnnotationRecords::NextFreeNote).
    bool Used(int k) const {
        return k >= 1 && k <= kMaxNotes && number[static_cast<std::size_t>(k)] == k &&
               anchor[static_cast<std::size_t>(k)] >= 0;
    }
    // Slot k holds rawOffset; numbers outside 1..99 and negative offsets change nothing.
    void Use(int k, std::int32_t rawOffset);
    void Free(int k);
};

// The 800 bytes: count at 0, note k's anchor at 8k − 4 and its number at 8k, −1 at 796.
std::array<std::uint8_t, kAnchorTableBytes> EncodeAnchorTable(const AnchorTableFields& fields);
// Nothing when the bytes are not a table (wrong length). Used slots come back as they were and
// every other one with −1 in both fields; the count is recounted from the slots, since a stored
// count that disagrees with them would, written back as it was, delete a table that still holds
// notes, or keep one that holds none.
std::optional<AnchorTableFields> DecodeAnchorTable(std::span<const std::uint8_t> bytes);
// The fields exactly as stored, damaged slots and count included, for tools that report what
// the decoder leaves out; nothing when the bytes are not a table.
std::optional<AnchorTableFields> StoredAnchorFields(std::span<const std::uint8_t> bytes);

// The text engine's view of a table: slots by note number.
class CNoteAnchorTable {
public:
    CNoteAnchorTable() = default;
    explicit CNoteAnchorTable(const AnchorTableFields& fields) : fields_(fields) {}
    void Clear() { fields_ = AnchorTableFields{}; }
    bool IsUsed(int number) const { return fields_.Used(number); }
    std::int32_t Anchor(int number) const;
    void Use(int number, std::int32_t rawOffset);
    void Free(int number);
    int Count() const { return fields_.count; }
    // The lowest free number, -1 when all 99 are used.
    int NextFree() const;
    const AnchorTableFields& Fields() const { return fields_; }

    std::vector<std::uint8_t> Serialise() const;
    // Nothing when the bytes are not a table (wrong length).
    static std::optional<CNoteAnchorTable> Parse(std::span<const std::uint8_t> bytes);

private:
    AnchorTableFields fields_;
};

// The lowest free note number of a table, -1 when all 99 are used.
int FirstFreeNote(const AnchorTableFields& fields);

// A 32-bit count, then first and last of each range.
std::vector<std::uint8_t> SerialiseRanges(std::span<const CharRange> ranges);
// Nothing when the bytes are not a range list (length disagrees with the count).
std::optional<std::vector<CharRange>> ParseRanges(std::span<const std::uint8_t> bytes);

// A note's record: the text cut to kMaxNoteLength characters, and its zero byte.
std::vector<std::uint8_t> NoteTextRecord(std::string_view text);
// The text of a note's record: up to its zero byte (a damaged record may lack one) and at most
// kMaxNoteLength characters.
std::string NoteTextOf(std::span<const std::uint8_t> record);

// "D0012301": kind letter, the topic's record number in five digits (its low 16 bits), a
// two-digit sub-number.
std::string PersonalKey(char kind, std::int32_t topic, int subNumber);
// The same spelling for any five digits a stored key may carry (record below 100,000).
std::string RecordKey(char kind, std::uint32_t record, int subNumber);

} // namespace qvr
