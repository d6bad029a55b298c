#pragma once
// Record keys and the title look-up shared by the content set and the chapter tree.
//
// A record key carries a kind in bits 16 to 19 above the record number; every look-up in the
// book's files uses the number alone.

#include "content/RecordFile.h"

#include <cstdint>
#include <string>

namespace qvr {

constexpr std::uint16_t RecordNumberOf(std::uint32_t key) {
    return static_cast<std::uint16_t>(key & 0xFFFFu);
}

// The title of key in titles without its trailing blanks; empty when there is no titles file
// or no such record.
std::string TitleOf(const CRecordFile* titles, std::uint32_t key);

} // namespace qvr
