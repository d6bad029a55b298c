/*
 * Prints a book file in readable form, with the reader chosen by the file's name. The chapter
 * tree, the tips file and the paired record files each have a dump function that writes to out and
 * returns true, or writes one line to err and returns false when its input can't be read. A
 * damaged record doesn't count as such a failure: it is marked in the output and the dump goes on.
 */
#include "tools/qvrbook/BookDump.h"

#include "content/TipsFile.h"
#include "platform/AnsiText.h"
#include "tools/qvrbook/BookFiles.h"

#include <cstdio>
#include <ostream>

namespace qvr::book {
namespace {

// Shows a raw text on terminal lines: every line break escape starts a new output line, and
// bytes that are not printable ASCII appear as <XX>.
std::string Readable(std::string_view text) {
    std::string out = "    ";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The unsigned copy keeps bytes from 0x80 up positive on platforms with signed char, so
        // 0xE4 shows as <E4>.
        if (byte < 0x20 || byte >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", byte);
            out += hex;
        } else if (byte == '\\' && i + 1 < text.size() &&
                   (text[i + 1] == 'R' || text[i + 1] == 'r')) {
            // The escape itself stays visible at the end of its output line, and the next line
            // gets the same indent.
            out += text.substr(i, 2);
            out += "\n    ";
            ++i;
        } else if (byte == '\\' && i + 1 < text.size()) {
            out += text.substr(i, 2); // keeps "\\" whole so it is not read as an escape here
            ++i;
        } else {
            // A lone backslash at the very end of the text also lands here, as it has no second
            // character.
            out += static_cast<char>(byte);
        }
    }
    return out;
}

// The stem is the path without its extension. Any extensionCase other than "lower" means
// upper-case extensions, and both halves are read with the same case.
bool DumpPaired(const std::string& stem, const std::string& extensionCase, const FileSystem& files,
                std::ostream& out, std::ostream& err) {
    const bool lower = extensionCase == "lower";
    const std::string dataPath = stem + (lower ? ".med" : ".MED");
    const std::string indexPath = stem + (lower ? ".mdx" : ".MDX");
    auto data = ReadBytes(files, dataPath);
    auto index = ReadBytes(files, indexPath);
    if (!data || !index) {
        err << "qvrbook dump: cannot read " << (data ? indexPath : dataPath) << "\n";
        return false;
    }
    const PairedRecords records(std::move(*data), std::move(*index));
    out << dataPath << ": " << records.Count() << " records, " << records.DataSize()
        << " bytes of data\n";
    for (std::size_t n = 1; n <= records.Count(); ++n) {
        out << "record " << n << "  offset " << records.Offset(n);
        const auto length = records.LengthWord(n);
        const auto text = records.Text(n);
        // Skipping just this record keeps those behind it in the dump.
        if (!length || !text) {
            out << "  DAMAGED: outside the data or without a closing zero byte\n";
            continue;
        }
        out << "  length word " << *length << "  text " << text->size() << " bytes\n"
            << Readable(*text) << "\n";
    }
    return true;
}

bool DumpTree(const std::string& path, const FileSystem& files, std::ostream& out,
              std::ostream& err) {
    const auto bytes = ReadBytes(files, path);
    if (!bytes) {
        err << "qvrbook dump: cannot read " << path << "\n";
        return false;
    }
    // The division rounds down and the loop stops likewise, so 10 bytes show as 2 entries and the
    // last 2 bytes are left out.
    out << path << ": " << bytes->size() / 4 << " entries\n";
    for (std::size_t e = 0; e + 4 <= bytes->size(); e += 4) {
        const std::uint32_t value = static_cast<std::uint32_t>((*bytes)[e]) |
                                    static_cast<std::uint32_t>((*bytes)[e + 1]) << 8 |
                                    static_cast<std::uint32_t>((*bytes)[e + 2]) << 16 |
                                    static_cast<std::uint32_t>((*bytes)[e + 3]) << 24;
        const ChapterEntry entry = DecodeEntry(value);
        char line[160];
        // The raw value and its low 20 bits are printed beside the decoded fields, so the decoding
        // can be compared with the file: 0x00500123 has the key 291.
        std::snprintf(line, sizeof line,
                      "entry %zu  0x%08X  key %u  number %u  kind %u  icon %u  level %u  %s%s\n",
                      e / 4, value, value & 0xFFFFFu, entry.number, entry.kind, entry.icon,
                      entry.level, entry.listable ? "listable" : "not listable",
                      entry.iconVariant ? "  variant" : "");
        out << line;
    }
    return true;
}

bool DumpTips(const std::string& path, const FileSystem& files, std::ostream& out,
              std::ostream& err) {
    const TipsReadResult tips = ReadTipsFile(files, path);
    if (!tips.table) {
        err << "qvrbook dump: " << path << ":" << tips.line << ": " << tips.error << "\n";
        return false;
    }
    // The sentence entry is printed whole. The others are split after three characters, the topic
    // key; substr(3) would throw on a shorter text, so each must have at least those.
    for (int id = kTipSentenceEntry; id <= kLastTipEntry; ++id) {
        const std::string_view text = *tips.table->Entry(id);
        if (id == kTipSentenceEntry) {
            out << "string 50: " << text << "\n";
        } else {
            out << "string " << id << ": topic " << text.substr(0, 3) << ": " << text.substr(3)
                << "\n";
        }
    }
    return true;
}

} // namespace

bool DumpFile(const std::string& path, const FileSystem& files, std::ostream& out,
              std::ostream& err) {
    const std::size_t slash = path.find_last_of('/');
    // Upper-casing makes the choice below independent of how the name is written. Only a forward
    // slash ends the folder part.
    const std::string name = AsciiUpper(slash == std::string::npos ? path : path.substr(slash + 1));
    // Must come before the extension test, since ChptTree.MED also ends in .MED and would be taken
    // for half of a record pair.
    if (name == AsciiUpper(std::string(kChapterTreeFile))) {
        return DumpTree(path, files, out, err);
    }
    if (name == AsciiUpper(std::string(kTipsFileName))) {
        return DumpTips(path, files, out, err);
    }
    if (name.ends_with(".MED") || name.ends_with(".MDX")) {
        // Taken from the path as given, because name is already upper-cased. Mixed case such as
        // "Med" counts as upper, so the files ending in .MED and .MDX are opened.
        const std::string extension = path.substr(path.size() - 3);
        const bool lower = extension == "med" || extension == "mdx";
        // Cutting four characters removes the dot too, so naming either half of a pair dumps the
        // same records.
        return DumpPaired(path.substr(0, path.size() - 4), lower ? "lower" : "upper", files, out,
                          err);
    }
    err << "qvrbook dump: " << path
        << " is not a book file (.MED/.MDX, ChptTree.MED or TIPS.TXT)\n";
    return false;
}

} // namespace qvr::book
