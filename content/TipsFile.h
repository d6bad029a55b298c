#pragma once
// The welcome window's strings that come with the book: entry 50, the sentence that names the
// tip's topic through its one %s, and entries 51 to 86, the 36 tips, each the three-digit
// record key of its topic followed by the tip.
//
// The file (TIPS.TXT beside the book's files) is plain ASCII, one entry a line:
//
//   QUILLORY TIPS 1
//   50 Choose Goto Topic to read more about %s.
//   51 010Rest and fluids help a cold run its course.
//   ...
//   86 ...
//
// Each line is the entry number, one blank and the entry's text to the end of the line.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qvr {

class FileSystem;

inline constexpr std::string_view kTipsFileName = "TIPS.TXT";
inline constexpr std::string_view kTipsFileHeader = "QUILLORY TIPS 1";
inline constexpr int kTipSentenceEntry = 50;
inline constexpr int kFirstTipEntry = 51;
inline constexpr int kLastTipEntry = 86;
inline constexpr std::size_t kTipEntryCount = kLastTipEntry - kFirstTipEntry + 1;

struct TipsTable {
    std::string sentence;                         // entry 50
    std::array<std::string, kTipEntryCount> tips; // entries 51 to 86, key digits included

    // The text of string entry id (50 to 86), or nothing for any other id.
    std::optional<std::string_view> Entry(int id) const;
};

struct TipsReadResult {
    std::optional<TipsTable> table;
    int line = 0;      // where the file went wrong (0: the file as a whole)
    std::string error; // empty on success
};

// Parses a tips file; a damaged file gives no table and says which line is wrong.
TipsReadResult ParseTipsFile(std::string_view text);

// Reads and parses the tips file at path.
TipsReadResult ReadTipsFile(const FileSystem& files, const std::string& path);

struct TipSource {
    std::uint32_t key = 0; // 1 to 999
    std::string_view text;
};

// Writes a tips file that ParseTipsFile reads back. The caller supplies 36 tips with keys of
// at most three digits and texts on one line each.
std::string FormatTipsFile(std::string_view sentence, std::span<const TipSource> tips);

} // namespace qvr
