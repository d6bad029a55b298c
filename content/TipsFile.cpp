/*
 * Turns the text of a tips file into a table of strings, and writes that form back. ReadTipsFile
 * loads the bytes and passes them to ParseTipsFile, which checks one line at a time and stores it
 * by its entry number, so entries may come in any order. The first fault ends the parse through
 * Failure, and no partly filled table is handed out. Empty lines after the header are skipped but
 * still counted.
 */
#include "content/TipsFile.h"

#include "platform/AnsiText.h"
#include "platform/FileSystem.h"
#include "platform/TextLines.h"

#include <cstdio>
#include <vector>

namespace qvr {
namespace {

TipsReadResult Failure(int line, std::string error) {
    return {std::nullopt, line, std::move(error)};
}

bool IsPrintable(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) {
            return false;
        }
    }
    return true;
}

bool HasOnePlaceholder(std::string_view sentence) {
    // The first percent sign must begin "%s" and no other may follow it, so "100% of %s" fails at
    // its first sign.
    const std::size_t first = sentence.find('%');
    return first != std::string_view::npos && sentence.substr(first, 2) == "%s" &&
           sentence.find('%', first + 1) == std::string_view::npos;
}

// Reads "NN text"; nothing when the line is not of that form.
std::optional<std::pair<int, std::string_view>> SplitEntry(std::string_view line) {
    // The length is tested first to keep the three indexes in range. "51 " passes with an empty
    // text, which ParseTipsFile then refuses.
    if (line.size() < 3 || !IsAsciiDigit(line[0]) || !IsAsciiDigit(line[1]) || line[2] != ' ') {
        return std::nullopt;
    }
    return std::pair{(line[0] - '0') * 10 + (line[1] - '0'), line.substr(3)};
}

} // namespace

std::optional<std::string_view> TipsTable::Entry(int id) const {
    if (id == kTipSentenceEntry) {
        return sentence;
    }
    if (id >= kFirstTipEntry && id <= kLastTipEntry) {
        return tips[static_cast<std::size_t>(id - kFirstTipEntry)];
    }
    return std::nullopt;
}

TipsReadResult ParseTipsFile(std::string_view text) {
    TipsTable table;
    std::array<bool, kTipEntryCount + 1> seen{}; // [0] is entry 50
    int number = 0;
    while (!text.empty()) {
        ++number;
        const std::string_view line = TakeLine(text);
        if (number == 1) {
            if (line != kTipsFileHeader) {
                return Failure(1, "not a tips file (the first line must read \"" +
                                      std::string(kTipsFileHeader) + "\")");
            }
            continue;
        }
        if (line.empty()) {
            continue;
        }
        if (!IsPrintable(line)) {
            return Failure(number, "the line holds a byte that is not printable ASCII");
        }
        const auto entry = SplitEntry(line);
        // Two digits can say 00 to 99, so the range must be checked before the number serves as an
        // index into seen and tips.
        if (!entry || entry->first < kTipSentenceEntry || entry->first > kLastTipEntry) {
            return Failure(number, "expected an entry number from 50 to 86, a blank and a text");
        }
        const auto [id, value] = *entry;
        if (seen[static_cast<std::size_t>(id - kTipSentenceEntry)]) {
            return Failure(number, "entry " + std::to_string(id) + " appears twice");
        }
        seen[static_cast<std::size_t>(id - kTipSentenceEntry)] = true;
        if (id == kTipSentenceEntry) {
            if (!HasOnePlaceholder(value)) {
                return Failure(number, "entry 50 needs exactly one %s and no other %");
            }
            table.sentence = value;
            continue;
        }
        // Four characters are the least: the three key digits and one of text. The digits stay in
        // the stored string.
        if (value.size() < 4 || !IsAsciiDigit(value[0]) || !IsAsciiDigit(value[1]) ||
            !IsAsciiDigit(value[2])) {
            return Failure(number, "a tip starts with its topic's three-digit record key and "
                                   "a text");
        }
        table.tips[static_cast<std::size_t>(id - kFirstTipEntry)] = value;
    }
    // No line was taken at all, so even the header is absent.
    if (number == 0) {
        return Failure(0, "the tips file is empty");
    }
    // With entries in any order, a gap shows only after the last line. Index 3 still false means
    // entry 53 is missing.
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (!seen[i]) {
            return Failure(0, "entry " + std::to_string(kTipSentenceEntry + static_cast<int>(i)) +
                                  " is missing");
        }
    }
    return {std::move(table), 0, {}};
}

TipsReadResult ReadTipsFile(const FileSystem& files, const std::string& path) {
    const auto size = files.FileSize(path);
    std::vector<std::uint8_t> bytes;
    if (!size || !files.ReadWhole(path, *size, bytes)) {
        return Failure(0, "cannot read " + path);
    }
    return ParseTipsFile(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string FormatTipsFile(std::string_view sentence, std::span<const TipSource> tips) {
    std::string text(kTipsFileHeader);
    text += "\n50 ";
    text += sentence;
    text += '\n';
    int id = kFirstTipEntry;
    for (const TipSource& tip : tips) {
        char prefix[16];
        // The remainder keeps the key to three digits, as the parser expects. Key 7 on the first
        // tip gives "51 007", and the tip's text follows with no blank between.
        std::snprintf(prefix, sizeof prefix, "%02d %03u", id++,
                      static_cast<unsigned>(tip.key % 1000));
        text += prefix;
        text += tip.text;
        text += '\n';
    }
    return text;
}

} // namespace qvr
