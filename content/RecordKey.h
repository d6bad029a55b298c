#pragma once
// Record keys and the title look-up shared by the content set and the chapter tree.
//
// A record key carries a kind in bits 16 to 19 above the record number; every look-up in the
// book's files uses the number alone.

#include "content/RecordFile.h"

#include <cstdint>
#include <string>

namespace qvr {

// Where the book keeps its front matter, and where the topics begin (three records each).
inline constexpr std::int32_t kCreditsRecord = 1;
inline constexpr std::int32_t kAdvisorsRecord = 4;
inline constexpr std::int32_t kForewordRecord = 7;
inline constexpr std::int32_t kFirstTopicRecord = 10;

constexpr std::uint16_t RecordNumberOf(std::uint32_t key) {
    return static_cast<std::uint16_t>(key & 0xFFFFu);
}

// The title of key in titles without its trailing blanks; empty when there is no titles file
// or no such record.
std::string TitleOf(const CRecordFile* titles, std::uint32_t key);

} // namespace qvr
