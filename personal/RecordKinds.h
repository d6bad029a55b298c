#pragma once
// What the program keeps in USER.DAT, and how its keys are spelled.
//
// A key is eight printable characters: the kind letter, the topic text's record number as five
// decimal digits, and a two-digit sub-number ("D0041702"). No terminating zero is stored.

#include "content/RecordKey.h"
#include "textengine/AnnotationRecords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qvr {

inline constexpr std::string_view kUserDataSignature = "KBX FOR WINDOWS";
inline constexpr std::uint16_t kUserDataVersion = 2;
inline constexpr std::uint8_t kUserDataKeyLength = 8;
inline constexpr std::uint16_t kUserDataInitialCapacity = 64;
inline constexpr std::string_view kUserDataFileName = "USER.DAT";

// The record kinds ('D' 01 anchor table, 'D' 02 highlight table, 'N' note texts) and their
// stored forms are textengine/AnnotationRecords.h's.

using UserDataKey = std::array<std::uint8_t, kUserDataKeyLength>;

struct ParsedKey {
    char kind = 0;
    std::uint32_t record = 0; // 0 … 99999
    int sub = 0;              // 0 … 99
};

// The key for kind, record number and sub-number, spelled by PersonalKey; nothing for a record
// number past 16 bits (keys carry only the low 16) or a sub-number outside 0..99.
std::optional<UserDataKey> MakeUserDataKey(char kind, std::uint32_t record, int sub);

// The parts of a key of the program's scheme; nothing for any other bytes.
std::optional<ParsedKey> ParseUserDataKey(std::span<const std::uint8_t> key);

// The key as text, with bytes that are not printable shown as \xNN.
std::string KeyText(std::span<const std::uint8_t> key);

enum class RecordKind { AnchorTable, HighlightTable, NoteText, Other };
RecordKind KindOf(std::span<const std::uint8_t> key);
std::string_view KindName(RecordKind kind);

} // namespace qvr
