#pragma once
// The book's files as bytes: paired record files (.MED records of a 16-bit length and text, .MDX
// offsets), the chapter tree and the tips file; writing them into a folder and reading them
// back for the inspector.

#include "tools/qvrbook/BookLayout.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {
class FileSystem;
class Folders;
} // namespace qvr

namespace qvr::book {

inline constexpr std::string_view kTitlesFile = "CHTITLE";
inline constexpr std::string_view kShortTextFile = "KBXSmall";
inline constexpr std::string_view kTopicTextFile = "KBXLarge";
inline constexpr std::string_view kChapterTreeFile = "ChptTree.MED";

// A record's length word cannot say more; a longer text is read up to its zero byte.
inline constexpr std::uint16_t kLongRecordLength = 0xFFFF;

struct PairedBytes {
    std::vector<std::uint8_t> data;  // .MED
    std::vector<std::uint8_t> index; // .MDX
};

// Encodes text records (record n is element n - 1), each with its closing zero byte. Throws
// BookError when the data would outgrow the offsets' 31 bits.
PairedBytes EncodeRecords(std::span<const std::string> records, std::string_view fileName);
std::vector<std::uint8_t> EncodeChapterTree(std::span<const std::uint32_t> entries);

// Writes the seven book files and the tips file into folder, each to a temporary name that is
// then renamed over the old file, so that a program holding the old file never sees a mix.
void WriteBook(const BookImage& image, const std::string& folder, FileSystem& files,
               Folders& folders);

// A paired record file read back, checked record by record as it is asked for.
class PairedRecords {
public:
    PairedRecords(std::vector<std::uint8_t> data, std::vector<std::uint8_t> index);

    std::size_t Count() const { return index_.size() / 4; }
    std::size_t DataSize() const { return data_.size(); }
    // Offset of record n's length word (n from 1 to Count()).
    std::int32_t Offset(std::size_t n) const;
    // Nothing when the record's length word lies outside the data.
    std::optional<std::uint16_t> LengthWord(std::size_t n) const;
    // The record's text up to its first zero byte; nothing when the record lies outside the data
    // or has no zero byte before the end of the data.
    std::optional<std::string_view> Text(std::size_t n) const;

private:
    std::vector<std::uint8_t> data_;
    std::vector<std::uint8_t> index_;
};

// Reads path into bytes; nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadBytes(const FileSystem& files,
                                                   const std::string& path);

// Folder path with exactly one closing '/'.
std::string WithSlash(const std::string& folder);

} // namespace qvr::book
