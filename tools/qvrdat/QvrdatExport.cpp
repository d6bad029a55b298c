/*
 * Reads the notes and highlights of a personal data file and writes them to a stream as JSON or
 * Markdown. Collect gathers the usable records into one RecordData for each record number, AddBook
 * adds titles and passage texts when a book was opened, and WriteJson or WriteMarkdown prints the
 * result. The maps put the output in ascending order of record and note number. Text stays in
 * Latin-1 until a writer converts it. The checks in ExportUserData come before the first write to
 * the output stream, so a refused export leaves that stream untouched.
 */
#include "tools/qvrdat/QvrdatExport.h"

#include "content/ContentSet.h"
#include "personal/NoteStore.h"
#include "personal/PersonalData.h"
#include "personal/RecordKinds.h"
#include "personal/UserDataCheck.h"
#include "textengine/DisplayText.h"

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace qvr {
namespace {

struct Passage {
    HighlightRange range;
    std::optional<std::string> text; // only with the book, and when the text shows the range
};

struct RecordData {
    std::string title; // only with the book
    std::map<int, std::string> notes;
    std::vector<Passage> highlights;
    // Set when at least one highlight table of the record could not be read or parsed; ranges
    // taken from another table of the same record stay in highlights.
    bool highlightsUnreadable = false;
};

using Records = std::map<std::uint32_t, RecordData>;

// Book texts and note texts are single-byte Latin-1; Markdown and JSON readers want UTF-8.
std::string Utf8(std::string_view latin1) {
    std::string text;
    text.reserve(latin1.size());
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        // Latin-1 byte values equal the first 256 code points, so two UTF-8 bytes are enough. For
        // example 0xE9 gives 0xC0 | 3 = 0xC3 and then 0x80 | 0x29 = 0xA9.
        if (byte >= 0x80) {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        } else {
            text += c;
        }
    }
    return text;
}

// Returns the text with its surrounding quotes. The conversion to UTF-8 comes first, so bytes from
// 0x80 up are already parts of whole sequences and pass through unescaped.
std::string JsonText(std::string_view latin1) {
    std::string json = "\"";
    for (const char c : Utf8(latin1)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (c == '\n') {
            json += "\\n";
        } else if (c == '\r') {
            json += "\\r";
        } else if (c == '\t') {
            json += "\\t";
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

// A note typed in the editor ends its lines with CR LF; Markdown wants plain line ends. A line
// of the note that starts with '#' would read as a heading of the export (and could pose as
// another note), so it is escaped; other control bytes are shown as \xNN, never written raw.
std::string MarkdownText(std::string_view latin1) {
    std::string text;
    bool lineStart = true;
    for (std::size_t i = 0; i < latin1.size(); ++i) {
        const char c = latin1[i];
        // Only a CR directly before an LF is dropped. A lone CR falls through to the control byte
        // branch and shows as \x0D. Thus "a", CR, LF, "#b" becomes "a", LF, "\#b".
        if (c == '\r' && i + 1 < latin1.size() && latin1[i + 1] == '\n') {
            continue;
        }
        if (lineStart && c == '#') {
            text += '\\';
        }
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        } else {
            text += c;
        }
        lineStart = c == '\n';
    }
    // Converting last lets the loop treat one byte as one character; the escapes it added are
    // plain ASCII and pass through unchanged.
    return Utf8(text);
}

// Every record is read at the place the walk found it, under the key it has there, so a
// record number of any size (the program writes only 16-bit ones) belongs to its own key.
Records Collect(RandomAccessFile& file, const FileCheck& check) {
    Records records;
    for (const RecordInfo& record : check.records) {
        if (record.header.used == 0 || record.shadowed) {
            continue;
        }
        const std::span<const std::uint8_t> key(record.header.key.data(), kUserDataKeyLength);
        const auto parsed = ParseUserDataKey(key);
        if (!parsed) {
            continue;
        }
        const RecordKind kind = KindOf(key);
        if (kind != RecordKind::NoteText && kind != RecordKind::HighlightTable) {
            continue;
        }
        const auto value = ReadRecordValue(file, record);
        // This creates the entry even when the value could not be read, so the record still
        // appears in the export with its unreadable mark. A second note under the same number
        // would replace the first, whereas ranges are appended.
        RecordData& data = records[parsed->record];
        if (kind == RecordKind::NoteText) {
            data.notes[parsed->sub] = value ? NoteTextOf(*value) : "(unreadable)";
            continue;
        }
        const auto ranges = value ? ParseRanges(*value) : std::nullopt;
        if (!ranges) {
            data.highlightsUnreadable = true;
            continue;
        }
        for (const HighlightRange& range : *ranges) {
            data.highlights.push_back({range, std::nullopt});
        }
    }
    return records;
}

// Titles as the personal lists show them, and the passages as the topic view lays them out.
void AddBook(const CContentSet& content, Records& records) {
    const ContentTitles titles(content);
    for (auto& [record, data] : records) {
        // Keys carry a record's low 16 bits; a larger number was not written by the program.
        if (record > 0xFFFF) {
            continue;
        }
        // The title is set before the topic text is looked at, so a record that has only notes, or
        // no text in the book, still gets its heading.
        data.title = LookUpTitle(&titles, static_cast<std::uint16_t>(record));
        const auto raw = content.TopicText(record);
        if (!raw || data.highlights.empty()) {
            continue;
        }
        // Laid out once for each record and shared by its passages; records without highlights
        // have already been passed over.
        const CDisplayText display(*raw);
        for (Passage& passage : data.highlights) {
            std::string text = display.Passage(passage.range);
            // An empty result leaves the text unset. The writers rely on that: JSON leaves out the
            // "text" member and Markdown prints the character range instead.
            if (!text.empty()) {
                passage.text = std::move(text);
            }
        }
    }
}

// Separators go before an element rather than after it, so the last one leaves no trailing comma
// and an empty map still gives a valid empty array. With a book the title member is present even
// when it is empty; highlightsUnreadable appears only when true.
void WriteJson(const Records& records, bool withBook, std::ostream& out) {
    out << "{\"records\":[";
    bool firstRecord = true;
    for (const auto& [record, data] : records) {
        out << (firstRecord ? "" : ",") << "\n {\"record\":" << record;
        if (withBook) {
            out << ",\"title\":" << JsonText(data.title);
        }
        out << ",\"notes\":[";
        bool first = true;
        for (const auto& [number, text] : data.notes) {
            out << (first ? "" : ",") << "{\"number\":" << number << ",\"text\":" << JsonText(text)
                << "}";
            first = false;
        }
        out << "],\"highlights\":[";
        first = true;
        for (const Passage& passage : data.highlights) {
            out << (first ? "" : ",") << "{\"first\":" << passage.range.first
                << ",\"last\":" << passage.range.last;
            if (passage.text) {
                out << ",\"text\":" << JsonText(*passage.text);
            }
            out << "}";
            first = false;
        }
        out << "]";
        if (data.highlightsUnreadable) {
            out << ",\"highlightsUnreadable\":true";
        }
        out << "}";
        firstRecord = false;
    }
    out << "\n]}\n";
}

void WriteRanges(const RecordData& data, std::ostream& out) {
    out << "\nHighlighted character ranges:";
    for (const Passage& passage : data.highlights) {
        out << " " << passage.range.first << "–" << passage.range.last;
    }
    out << "\n";
}

void WritePassages(const RecordData& data, std::ostream& out) {
    out << "\n### Highlighted\n";
    for (const Passage& passage : data.highlights) {
        if (passage.text) {
            out << "\n> " << Utf8(*passage.text) << "\n";
        } else {
            out << "\n> (characters " << passage.range.first << "–" << passage.range.last
                << ", not in the book's text of this record)\n";
        }
    }
}

void WriteMarkdown(const Records& records, bool withBook, std::ostream& out) {
    out << "# Notes and highlights\n";
    for (const auto& [record, data] : records) {
        // A record without a title, such as one numbered above 0xFFFF, falls back to the plain
        // record heading even when a book is open.
        if (withBook && !data.title.empty()) {
            out << "\n## " << MarkdownText(data.title) << " (record " << record << ")\n";
        } else {
            out << "\n## Record " << record << "\n";
        }
        for (const auto& [number, text] : data.notes) {
            out << "\n### Note " << number << "\n\n" << MarkdownText(text) << "\n";
        }
        // The unreadable mark takes the place of the ranges here, while WriteJson prints both.
        if (data.highlightsUnreadable) {
            out << "\nHighlights: (unreadable)\n";
        } else if (!data.highlights.empty()) {
            withBook ? WritePassages(data, out) : WriteRanges(data, out);
        }
    }
}

std::string AsFolder(std::string folder) {
    // An empty folder stays empty, because adding a slash would turn it into the root directory;
    // "book" becomes "book/".
    if (!folder.empty() && folder.back() != '/') {
        folder.push_back('/');
    }
    return folder;
}

} // namespace

// Returns 0 after an export, 1 when the data file is damaged, and 2 when the book or the data file
// cannot be used at all. Messages go to err, so out carries nothing but the export.
int ExportUserData(const ExportRequest& request, RandomAccessFiles& files, const BookAccess* book,
                   std::ostream& out, std::ostream& err) {
    // Stays null unless a book folder was requested. Further down, a non-null pointer is what
    // tells the writers that titles and passages are available.
    std::unique_ptr<CContentSet> content;
    if (request.bookFolder) {
        if (book == nullptr) {
            err << "qvrdat: this build cannot read a book\n";
            return 2;
        }
        content =
            std::make_unique<CContentSet>(book->files, book->system, AsFolder(*request.bookFolder));
        if (!content->Open()) {
            err << "qvrdat: cannot read the book in " << *request.bookFolder
                << " (it needs CHTITLE, KBXSmall and KBXLarge, each .MED and .MDX)\n";
            return 2;
        }
    }
    // Export only reads, without taking the lock, so it works while the program runs.
    auto file = files.OpenExisting(request.path, FileAccess::ReadOnly);
    if (!file) {
        err << "qvrdat: cannot open " << request.path << "\n";
        return 2;
    }
    const FileCheck check = CheckUserDataFile(*file);
    if (!check.readable || check.headerShort || check.header != HeaderCheck::Sound) {
        err << "qvrdat: " << request.path
            << " is not a personal data file Quillory can read; run qvrdat check\n";
        return 2;
    }
    if (check.scan.damage != ScanDamage::None) {
        // A torn tail is accepted only while the program holds the file, since an unfinished last
        // record is then expected. HeldByProgram is not asked about other damage, which ends the
        // export with status 1.
        if (!check.tornTail || !HeldByProgram(files, request.path)) {
            err << "qvrdat: " << request.path << " is damaged at offset " << check.scan.offset
                << "; run qvrdat check\n";
            return 1;
        }
        err << "qvrdat: the running program is writing a record at offset " << check.scan.offset
            << "; exported what was complete before it\n";
    }
    Records records = Collect(*file, check);
    if (content) {
        AddBook(*content, records);
    }
    // Any format other than "json" is written as Markdown; the value is not validated here.
    if (request.format == "json") {
        WriteJson(records, content != nullptr, out);
    } else {
        WriteMarkdown(records, content != nullptr, out);
    }
    return 0;
}

} // namespace qvr
