#pragma once
// The files a topic list writes for itself in the user data folder: the list filter file it
// reads back when its list pane is made, and the saved copy of its chapter tree entries that
// the desktop restores from.

#include "content/RecordFileSet.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

inline constexpr std::string_view kOrdinaryListFilterFileName = "NORMAL.QVR";
inline constexpr std::string_view kSearchListFilterFileName = "UNTITLED.QVR";

// Word 0 of a list filter file.
enum class ListKind : std::uint16_t {
    Ordinary = 0,
    SearchResult = 1,
};

// "Generic." followed by the desktop entry number.
std::string SavedListFileName(int desktopEntry);

// The image of a list filter file: words.size() little-endian 16-bit words, words[e] being the
// filter word of entry e, except word 0, where the list kind goes.
std::vector<std::uint8_t> EncodeListFilter(ListKind kind, std::span<const std::uint16_t> words);

// Writes the list filter file through an atomic replace. When that fails the file is removed,
// so a filter left from an earlier list can never be read back in its place.
bool WriteListFilter(FileSystem& files, const std::string& path, ListKind kind,
                     std::span<const std::uint16_t> words);

// Writes every chapter tree entry of entries, four bytes each, to path through an atomic
// replace. False when a record of the set is not four bytes or the write failed; the file is
// then removed.
bool WriteSavedList(FileSystem& files, const std::string& path, const CRecordFileSet& entries);

} // namespace qvr
