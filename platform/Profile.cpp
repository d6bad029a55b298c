#include "platform/Profile.h"

#include "platform/AnsiText.h"
#include "platform/TextLines.h"

#include <algorithm>
#include <vector>

namespace qvr {
namespace {

// One line of the file: its text without the line end, and the line end it had ("", "\n" or
// "\r\n"). Keeping the end apart lets a rewritten line keep the style of the one it replaces.
struct Line {
    std::string text;
    std::string end;
};

// The file as lines, and the line end new lines are given.
struct Document {
    std::vector<Line> lines;
    std::string newline = "\n";
};

// The name of a "[name]" line; nothing for any other line. A header without its closing bracket
// still opens a section, named by the rest of the line.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = TrimBlanks(line);
    if (line.empty() || line.front() != '[') {
        return std::nullopt;
    }
    line.remove_prefix(1);
    const auto close = line.find(']');
    return TrimBlanks(line.substr(0, close));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// Key and value of a "key=value" line. Comments and lines without '=' are no key lines.
std::optional<KeyLine> ParseKeyLine(std::string_view line) {
    const std::string_view trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') {
        return std::nullopt;
    }
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    return KeyLine{TrimBlanks(line.substr(0, equals)), TrimBlanks(line.substr(equals + 1))};
}

Document Parse(std::string_view bytes) {
    Document document;
    bool styleKnown = false;
    while (!bytes.empty()) {
        const auto lf = bytes.find('\n');
        Line line;
        if (lf == std::string_view::npos) {
            line.text = std::string(bytes);
            bytes = {};
        } else {
            const bool crlf = lf > 0 && bytes[lf - 1] == '\r';
            line.text = std::string(bytes.substr(0, crlf ? lf - 1 : lf));
            line.end = crlf ? "\r\n" : "\n";
            bytes.remove_prefix(lf + 1);
            if (!styleKnown) {
                document.newline = line.end;
                styleKnown = true;
            }
        }
        document.lines.push_back(std::move(line));
    }
    return document;
}

std::vector<std::uint8_t> Serialise(const Document& document) {
    std::vector<std::uint8_t> bytes;
    for (const Line& line : document.lines) {
        bytes.insert(bytes.end(), line.text.begin(), line.text.end());
        bytes.insert(bytes.end(), line.end.begin(), line.end.end());
    }
    return bytes;
}

// The lines of one section: the header and the half-open range of lines up to the next header.
struct SectionRange {
    std::size_t header = 0;
    std::size_t end = 0;
};

std::optional<SectionRange> FindSection(const Document& document, std::string_view section) {
    const auto& lines = document.lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = SectionName(lines[i].text);
        if (!name || !EqualIgnoringAsciiCase(*name, section)) {
            continue;
        }
        std::size_t end = i + 1;
        while (end < lines.size() && !SectionName(lines[end].text)) {
            ++end;
        }
        return SectionRange{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> FindKey(const Document& document, SectionRange range,
                                   std::string_view key) {
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const auto parsed = ParseKeyLine(document.lines[i].text);
        if (parsed && EqualIgnoringAsciiCase(parsed->key, key)) {
            return i;
        }
    }
    return std::nullopt;
}

// Section and key names come from the program, but one holding a line break or the separator
// would write a line that reads back as something else.
bool IsWritableName(std::string_view name, char forbidden) {
    if (TrimBlanks(name).empty()) {
        return false;
    }
    for (const char c : name) {
        if (c == '\r' || c == '\n' || c == forbidden) {
            return false;
        }
    }
    return true;
}

// A value is one line: a line break in it would start a line that reads as another key or
// section, so each one becomes a blank.
std::string SingleLine(std::string_view value) {
    std::string result(value);
    for (char& c : result) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return result;
}

void InsertLine(Document& document, std::size_t at, std::string text) {
    // The line before a new one must end, even if it was the file's unterminated last line.
    if (at > 0 && document.lines[at - 1].end.empty()) {
        document.lines[at - 1].end = document.newline;
    }
    document.lines.insert(document.lines.begin() + static_cast<std::ptrdiff_t>(at),
                          Line{std::move(text), document.newline});
}

// Removes every line of the key in the section, so that no later duplicate shows through once
// the first is gone; one pass, however many duplicates a damaged file holds. True when something
// was removed.
bool RemoveKey(Document& document, SectionRange range, std::string_view key) {
    auto& lines = document.lines;
    const auto first = lines.begin() + static_cast<std::ptrdiff_t>(range.header + 1);
    const auto last = lines.begin() + static_cast<std::ptrdiff_t>(range.end);
    const auto kept = std::remove_if(first, last, [key](const Line& line) {
        const auto parsed = ParseKeyLine(line.text);
        return parsed && EqualIgnoringAsciiCase(parsed->key, key);
    });
    if (kept == last) {
        return false;
    }
    lines.erase(kept, last);
    return true;
}

void SetKey(Document& document, std::string_view section, std::string_view key,
            std::string_view value) {
    const auto range = FindSection(document, section);
    if (!range) {
        InsertLine(document, document.lines.size(), "[" + std::string(section) + "]");
        InsertLine(document, document.lines.size(), std::string(key) + "=" + std::string(value));
        return;
    }
    if (const auto at = FindKey(document, *range, key)) {
        // Keep the key as the file spells it; only the value changes.
        std::string& text = document.lines[*at].text;
        text = text.substr(0, text.find('=') + 1) + std::string(value);
        return;
    }
    std::size_t after = range->header;
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        if (ParseKeyLine(document.lines[i].text)) {
            after = i;
        }
    }
    InsertLine(document, after + 1, std::string(key) + "=" + std::string(value));
}

// Each line of the file's bytes, scanned in place, without its line end; visit answers false to
// stop.
template <class Visit> void ForEachLine(std::string_view bytes, Visit visit) {
    while (!bytes.empty()) {
        if (!visit(TakeLine(bytes))) {
            return;
        }
    }
}

// The same over a parsed document (the pending changes of a batch).
template <class Visit> void ForEachLine(const Document& document, Visit visit) {
    for (const Line& line : document.lines) {
        if (!visit(std::string_view(line.text))) {
            return;
        }
    }
}

// Reads need no copy of the file: the lines are walked in place, up to the end of the first
// matching section. visit is called with each key line of that section and stops the walk by
// answering false.
template <class Source, class Visit>
void ForEachKeyLine(const Source& source, std::string_view section, Visit visit) {
    bool inSection = false;
    ForEachLine(source, [&](std::string_view line) {
        if (const auto name = SectionName(line)) {
            if (inSection) {
                return false;
            }
            inSection = EqualIgnoringAsciiCase(*name, section);
            return true;
        }
        if (!inSection) {
            return true;
        }
        const auto parsed = ParseKeyLine(line);
        return !parsed || visit(*parsed);
    });
}

template <class Source>
std::optional<std::string_view> FindValue(const Source& source, std::string_view section,
                                          std::string_view key) {
    std::optional<std::string_view> value;
    ForEachKeyLine(source, section, [&](const auto& parsed) {
        if (!EqualIgnoringAsciiCase(parsed.key, key)) {
            return true;
        }
        value = parsed.value;
        return false;
    });
    return value;
}

template <class Source>
std::vector<std::string> KeyNamesIn(const Source& source, std::string_view section) {
    std::vector<std::string> names;
    ForEachKeyLine(source, section, [&](const auto& parsed) {
        names.emplace_back(parsed.key);
        return true;
    });
    return names;
}

} // namespace

// The file as it will be written at the end of a batch.
struct ProfileFile::Pending {
    Document document;
    std::string original; // the file as it was read, so that a commit of no change writes nothing
    int depth = 1;        // batches opened inside this one end with it
};

ProfileFile::ProfileFile(FileSystem& files, std::string path)
    : files_(files), path_(std::move(path)) {}

ProfileFile::~ProfileFile() = default;

bool ProfileFile::BeginBatch() {
    if (pending_) {
        ++pending_->depth;
        return true;
    }
    auto bytes = Load();
    if (!bytes) {
        return false; // writes go on failing one by one, as without a batch
    }
    pending_ = std::make_unique<Pending>();
    pending_->document = Parse(*bytes);
    pending_->original = std::move(*bytes);
    return true;
}

bool ProfileFile::CommitBatch() {
    if (!pending_) {
        return true;
    }
    if (--pending_->depth > 0) {
        return true;
    }
    const std::unique_ptr<Pending> pending = std::move(pending_);
    const std::vector<std::uint8_t> image = Serialise(pending->document);
    if (std::string_view(reinterpret_cast<const char*>(image.data()), image.size()) ==
        pending->original) {
        return true;
    }
    return files_.ReplaceAtomically(path_, image);
}

template <class Read>
auto ProfileFile::WithContents(Read read) const -> decltype(read(std::string_view())) {
    if (pending_) {
        return read(pending_->document);
    }
    const auto bytes = Load();
    if (!bytes) {
        return decltype(read(std::string_view()))();
    }
    return read(std::string_view(*bytes));
}

template <class Change> bool ProfileFile::Modify(Change change) {
    if (pending_) {
        (void)change(pending_->document);
        return true;
    }
    // A file that cannot be read whole is never replaced: that would destroy what it holds.
    const auto bytes = Load();
    if (!bytes) {
        return false;
    }
    Document document = Parse(*bytes);
    if (!change(document)) {
        return true; // nothing to change: the file already says what was asked
    }
    return files_.ReplaceAtomically(path_, Serialise(document));
}

std::optional<std::string> ProfileFile::Load() const {
    const auto size = files_.FileSize(path_);
    if (!size) {
        return std::string();
    }
    if (*size > kMaxFileSize) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    if (!files_.ReadWhole(path_, *size, bytes)) {
        return std::nullopt;
    }
    return std::string(bytes.begin(), bytes.end());
}

std::optional<std::string> ProfileFile::Find(std::string_view section, std::string_view key) const {
    return WithContents([&](const auto& source) -> std::optional<std::string> {
        const auto value = FindValue(source, section, key);
        if (!value) {
            return std::nullopt;
        }
        return std::string(*value);
    });
}

std::vector<std::string> ProfileFile::KeyNames(std::string_view section) const {
    return WithContents([&](const auto& source) { return KeyNamesIn(source, section); });
}

std::vector<ProfileFile::KeyValue> ProfileFile::ReadSection(std::string_view section) const {
    return WithContents([&](const auto& source) {
        std::vector<KeyValue> lines;
        ForEachKeyLine(source, section, [&](const auto& parsed) {
            lines.push_back(
                {std::string(parsed.key), std::string(parsed.value.substr(0, kMaxTextLength))});
            return true;
        });
        return lines;
    });
}

std::int32_t ProfileFile::ReadInt(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
    const auto value = Find(section, key);
    return value ? ParseLeadingInt(*value) : defaultValue;
}

std::string ProfileFile::ReadText(std::string_view section, std::string_view key,
                                  std::string_view defaultValue) const {
    const auto value = Find(section, key);
    const std::string_view text = value ? std::string_view(*value) : defaultValue;
    return std::string(text.substr(0, kMaxTextLength));
}

std::optional<std::string> ProfileFile::ReadFullText(std::string_view section,
                                                     std::string_view key) const {
    const auto value = Find(section, key);
    if (!value) {
        return std::nullopt;
    }
    return std::string(*value);
}

bool ProfileFile::WriteText(std::string_view section, std::string_view key,
                            std::optional<std::string_view> value) {
    if (!IsWritableName(section, ']') || !IsWritableName(key, '=')) {
        return false;
    }
    return Modify([&](Document& document) {
        if (value) {
            SetKey(document, section, key, SingleLine(*value));
            return true;
        }
        const auto range = FindSection(document, section);
        return range && RemoveKey(document, *range, key);
    });
}

bool ProfileFile::ReplaceSection(std::string_view section, const std::vector<KeyValue>& keys) {
    if (!IsWritableName(section, ']')) {
        return false;
    }
    for (const KeyValue& entry : keys) {
        if (!IsWritableName(entry.key, '=')) {
            return false;
        }
    }
    return Modify([&](Document& document) {
        auto range = FindSection(document, section);
        if (!range) {
            InsertLine(document, document.lines.size(), "[" + std::string(section) + "]");
            range = SectionRange{document.lines.size() - 1, document.lines.size()};
        }
        // The new keys go where the section's first key line was, or after its header; only
        // non-key lines come before that place, so removing the key lines leaves it where it is.
        auto& lines = document.lines;
        std::size_t at = range->header + 1;
        while (at < range->end && !ParseKeyLine(lines[at].text)) {
            ++at;
        }
        if (at == range->end) {
            at = range->header + 1;
        }
        const auto first = lines.begin() + static_cast<std::ptrdiff_t>(range->header + 1);
        const auto last = lines.begin() + static_cast<std::ptrdiff_t>(range->end);
        lines.erase(
            std::remove_if(first, last, [](const Line& line) { return ParseKeyLine(line.text); }),
            last);
        for (const KeyValue& entry : keys) {
            InsertLine(document, at++, entry.key + "=" + SingleLine(entry.value));
        }
        return true;
    });
}

bool ProfileFile::WriteInt(std::string_view section, std::string_view key, std::int32_t value) {
    return WriteText(section, key, std::to_string(value));
}

bool ProfileFile::DeleteKey(std::string_view section, std::string_view key) {
    return WriteText(section, key, std::nullopt);
}

std::int32_t ProfileFile::ParseLeadingInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsAsciiBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Unsigned arithmetic wraps by definition, so a number of any length gives its value
    // modulo 2^32 instead of overflowing.
    std::uint32_t magnitude = 0;
    for (; i < text.size() && IsAsciiDigit(text[i]); ++i) {
        magnitude = magnitude * 10u + static_cast<std::uint32_t>(text[i] - '0');
    }
    const std::uint32_t bits = negative ? 0u - magnitude : magnitude;
    return static_cast<std::int32_t>(bits);
}

} // namespace qvr
