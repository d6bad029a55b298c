/*
 * Turns the text files of a book's source folder into checked data. ReadBookSource reads the front
 * matter, the topics and the tips in that order, and passes each text to ParseTopic or ParseTips.
 * In a topic file ReadLines numbers the lines, SplitDirectives sorts them into sections, and the
 * Checked functions and SplitParts then test the sections and compile their bodies. The line
 * numbers travel along so that a BookError can name the place. The first error ends the reading by
 * exception, so no partly read book is returned.
 */
#include "tools/qvrbook/BookSource.h"

#include "platform/AnsiText.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/TextLines.h"
#include "tools/qvrbook/SourceText.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace qvr::book {
namespace {

// Splits a file into ASCII lines, numbered from 1.
std::vector<SourceLine> ReadLines(std::string_view text, const std::string& file) {
    // TakeLine cuts the line it returns off the front of text, which is what ends the loop. An
    // empty file gives no lines at all.
    std::vector<SourceLine> lines;
    int number = 0;
    while (!text.empty()) {
        ++number;
        lines.push_back({number, ToAscii(TakeLine(text), {file, number})});
    }
    return lines;
}

// The parts of a topic file while it is read.
struct RawTopic {
    // An unset slot means that the directive was absent, a set but empty one that it stood there
    // without text; the checks later tell the two apart.
    std::optional<SourceLine> title;
    std::optional<SourceLine> icon;
    std::optional<std::vector<SourceLine>> summary;
    std::optional<std::vector<SourceLine>> info;
    std::optional<std::vector<SourceLine>> hello;
    std::optional<std::vector<SourceLine>> extra;
    // Errors about something absent point to this line. It starts at 1 so that they name a valid
    // line even for an empty file.
    int lastLine = 1;
};

// Sorts the lines in one pass. block points to the section being filled, inside raw, and is null
// while no section is open.
RawTopic SplitDirectives(const std::vector<SourceLine>& lines, const std::string& file) {
    RawTopic raw;
    std::vector<SourceLine>* block = nullptr;
    for (const SourceLine& line : lines) {
        raw.lastLine = line.number;
        const SourcePlace place{file, line.number};
        // Both # and @ count only in the first column, inside sections too; with a blank before
        // them they are ordinary text.
        if (line.text.starts_with("#")) {
            continue;
        }
        if (!line.text.starts_with("@")) {
            // Outside a section, which includes the lines after @title or @icon, blank lines are
            // skipped and other text is an error.
            if (block) {
                block->push_back(line);
            } else if (!TrimBlanks(line.text).empty()) {
                throw BookError(place, "text outside any section; start with @title");
            }
            continue;
        }
        // "@icon 3" splits into "@icon" and "3". Without a blank, find gives npos and substr takes
        // the whole line as the name.
        const std::size_t space = line.text.find(' ');
        const std::string name = line.text.substr(0, space);
        const std::string argument =
            space == std::string::npos ? "" : std::string(TrimBlanks(line.text.substr(space + 1)));
        // The parameter is generic because the slots have two types, a single line and a block of
        // lines.
        auto once = [&](auto& slot) {
            if (slot) {
                throw BookError(place, name + " appears twice");
            }
        };
        // Every directive closes the open section, so text after a later @title cannot slip into
        // the section above it.
        block = nullptr;
        if (name == "@title" || name == "@icon") {
            auto& slot = name == "@title" ? raw.title : raw.icon;
            once(slot);
            slot = SourceLine{line.number, argument};
            continue;
        }
        std::optional<std::vector<SourceLine>>* slot = name == "@summary" ? &raw.summary
                                                       : name == "@info"  ? &raw.info
                                                       : name == "@hello" ? &raw.hello
                                                       : name == "@extra" ? &raw.extra
                                                                          : nullptr;
        if (!slot) {
            throw BookError(place, "unknown directive " + name +
                                       " (known: @title, @icon, @summary, @info, @hello, @extra)");
        }
        once(*slot);
        if (!argument.empty()) {
            throw BookError(place, name + " starts a section; its text goes on the next lines");
        }
        *slot = std::vector<SourceLine>{};
        // The pointer stays valid while lines are added, since it points to the vector itself and
        // not to its elements, and once() keeps the slot from being assigned again.
        block = &**slot;
    }
    return raw;
}

std::string CheckedTitle(const RawTopic& raw, const std::string& file) {
    if (!raw.title) {
        throw BookError({file, 1}, "the file has no @title");
    }
    const SourcePlace place{file, raw.title->number};
    const std::string& title = raw.title->text;
    RequirePlain(title, place, "the title");
    if (!IsAsciiLetter(title.front())) {
        throw BookError(place, "the title \"" + title +
                                   "\" must start with a letter A-Z (the list's letter keys "
                                   "jump by it)");
    }
    // The suffixes are refused anywhere in the title, not only at its end.
    for (const std::string_view suffix : {"- Hello, Doctor?", "- Extra! Extra!"}) {
        if (title.find(suffix) != std::string::npos) {
            throw BookError(place, "the title may not contain \"" + std::string(suffix) +
                                       "\"; section titles are made from it");
        }
    }
    return title;
}

// Without @icon the topic gets the first icon. The number must fill the whole argument, so "3a"
// fails, and so does @icon with nothing after it.
int CheckedIcon(const RawTopic& raw, const std::string& file) {
    if (!raw.icon) {
        return kFirstIcon;
    }
    const std::string& text = raw.icon->text;
    int icon = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), icon);
    if (error != std::errc{} || end != text.data() + text.size() || icon < kFirstIcon ||
        icon > kLastIcon) {
        // The message spells the bounds out, so it has to change along with kFirstIcon and
        // kLastIcon.
        throw BookError({file, raw.icon->number}, "@icon takes a number from 1 to 6");
    }
    return icon;
}

// Collects body lines until the next heading or the end of the text, when finish compiles them
// into the part pushed last. infoLine is the place reported when there are too few parts.
std::vector<SourcePart> SplitParts(const std::vector<SourceLine>& lines, const std::string& file,
                                   int infoLine) {
    std::vector<SourcePart> parts;
    std::vector<SourceLine> body;
    auto finish = [&] {
        // At the first heading there is no part yet, and only blank lines can have gathered in
        // body; they are dropped.
        if (!parts.empty()) {
            parts.back().body = CompileBody(body, file);
            if (parts.back().body.empty()) {
                throw BookError(parts.back().place,
                                "the part \"" + parts.back().heading + "\" has no text");
            }
        }
        body.clear();
    };
    for (const SourceLine& line : lines) {
        const std::string_view text = TrimBlanks(line.text);
        // The test uses the trimmed line, so an indented heading counts, while a bare "==" without
        // a heading does not match and is treated as text.
        if (text.starts_with("== ")) {
            // The part before must be finished before the new one is pushed, or its body would end
            // up under the new heading.
            finish();
            const SourcePlace place{file, line.number};
            const std::string heading(TrimBlanks(text.substr(3)));
            RequirePlain(heading, place, "a part heading");
            parts.push_back({heading, "", place});
        } else if (parts.empty() && !text.empty()) {
            throw BookError({file, line.number},
                            "text before the first part heading; the Info text starts with "
                            "\"== Heading\"");
        } else {
            body.push_back(line);
        }
    }
    finish();
    if (parts.size() < kMinParts) {
        throw BookError({file, infoLine}, "the Info text needs at least two parts (== headings), "
                                          "so that its outline lists them");
    }
    if (parts.size() > kMaxParts) {
        // Indexing from 0, this is the first part over the limit: with 45 allowed, index 45 is the
        // 46th heading.
        throw BookError(parts[kMaxParts].place,
                        "too many parts: a topic holds at most 45 (== headings)");
    }
    return parts;
}

std::string CheckedSection(const std::optional<std::vector<SourceLine>>& lines,
                           const std::string& file, int lastLine, std::string_view directive,
                           std::string_view name) {
    if (!lines) {
        throw BookError({file, lastLine}, "missing section " + std::string(directive) + " (" +
                                              std::string(name) + ")");
    }
    std::string text = CompileBody(*lines, file);
    // The length measured is that of the compiled text, not of the source lines.
    if (text.size() < kMinSectionLength) {
        // The line above the section's first line is the directive itself, unless # lines stand
        // between, since those never enter the block. With a first line of 12 the error names 11.
        const int line = lines->empty() ? lastLine : lines->front().number - 1;
        throw BookError({file, line}, "the " + std::string(name) + " section is too short (" +
                                          std::to_string(text.size()) +
                                          " characters); the program offers it only above 65");
    }
    return text;
}

// Drops the folder and a final ".txt": "topics/colds.txt" gives "colds".
std::string NameOf(const std::string& fileName) {
    const std::size_t slash = fileName.find_last_of('/');
    std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    if (name.ends_with(".txt")) {
        name.resize(name.size() - 4);
    }
    return name;
}

std::string ReadFile(const std::string& path, const std::string& shownName,
                     const FileSystem& files) {
    const auto size = files.FileSize(path);
    std::vector<std::uint8_t> bytes;
    // The order of the tests matters: *size may be read only once a missing size has been ruled
    // out.
    if (!size || !files.ReadWhole(path, *size, bytes)) {
        throw BookError({shownName, 0}, "cannot read the file");
    }
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

SourceTopic ParseTopic(std::string_view fileText, const std::string& fileName, SourceKind kind) {
    const RawTopic raw = SplitDirectives(ReadLines(fileText, fileName), fileName);
    SourceTopic topic;
    topic.name = NameOf(fileName);
    topic.title = CheckedTitle(raw, fileName);
    // raw.title is certain to be set here, because CheckedTitle throws when it is not.
    topic.place = {fileName, raw.title->number};
    topic.icon = CheckedIcon(raw, fileName);
    if (!raw.summary) {
        throw BookError({fileName, raw.lastLine}, "missing section @summary (the preview)");
    }
    topic.summary = CompileBody(*raw.summary, fileName);
    if (topic.summary.empty()) {
        throw BookError({fileName, raw.lastLine}, "the @summary is empty");
    }
    if (!raw.info) {
        throw BookError({fileName, raw.lastLine}, "missing section @info (the topic's text)");
    }
    const int infoLine = raw.info->empty() ? raw.lastLine : raw.info->front().number - 1;
    topic.parts = SplitParts(*raw.info, fileName, infoLine);
    // Front matter ends here with hello and extra left empty. Even an empty @hello or @extra is an
    // error in it, since the test asks whether the directive was there, not whether it had text.
    if (kind == SourceKind::FrontMatter) {
        if (raw.hello || raw.extra) {
            throw BookError({fileName, raw.lastLine},
                            "front matter has no Hello, Doctor? or Extra! Extra! section");
        }
        return topic;
    }
    topic.hello = CheckedSection(raw.hello, fileName, raw.lastLine, "@hello", "Hello, Doctor?");
    topic.extra = CheckedSection(raw.extra, fileName, raw.lastLine, "@extra", "Extra! Extra!");
    return topic;
}

SourceTips ParseTips(std::string_view fileText, const std::string& fileName) {
    SourceTips tips;
    for (const SourceLine& line : ReadLines(fileText, fileName)) {
        const SourcePlace place{fileName, line.number};
        const std::string_view text = TrimBlanks(line.text);
        // Lines are trimmed first, so unlike in a topic file a # may be indented here.
        if (text.empty() || text.starts_with("#")) {
            continue;
        }
        if (text.starts_with("@sentence")) {
            // An accepted sentence is never empty, because it must hold %s, so an empty one means
            // that none has been read yet.
            if (!tips.sentence.empty()) {
                throw BookError(place, "@sentence appears twice");
            }
            tips.sentence = std::string(TrimBlanks(text.substr(9)));
            tips.sentencePlace = place;
            const std::size_t first = tips.sentence.find('%');
            // The first % must begin %s and no other may follow: "More on %s" passes, "50% of %s"
            // fails at its first %, and "%s or %s" at its second. The npos test has to come first,
            // as compare throws for a position past the end.
            if (first == std::string::npos || tips.sentence.compare(first, 2, "%s") != 0 ||
                tips.sentence.find('%', first + 1) != std::string::npos) {
                throw BookError(place, "the @sentence needs exactly one %s (the topic's title) "
                                       "and no other %");
            }
            continue;
        }
        // The line is split at its first bar, so the text may hold more of them: "Colds | Rest |
        // drink" gives the topic "Colds" and the text "Rest | drink".
        const std::size_t bar = text.find('|');
        if (bar == std::string_view::npos) {
            throw BookError(place, "a tip is written \"topic | text\"");
        }
        SourceTip tip{std::string(TrimBlanks(text.substr(0, bar))),
                      std::string(TrimBlanks(text.substr(bar + 1))), place};
        if (tip.topic.empty() || tip.text.empty()) {
            throw BookError(place, "a tip needs both a topic and a text");
        }
        if (tip.text.size() > kMaxTipLength) {
            throw BookError(place, "the tip is " + std::to_string(tip.text.size()) +
                                       " characters long; the welcome window fits " +
                                       std::to_string(kMaxTipLength));
        }
        if (tip.text.find('\\') != std::string::npos) {
            throw BookError(place, "a tip is shown as plain text and may not hold a backslash");
        }
        tips.tips.push_back(std::move(tip));
    }
    // @sentence may stand anywhere among the tips, so its absence shows only after the last line.
    if (tips.sentence.empty()) {
        throw BookError({fileName, 1}, "the tips file has no @sentence line (string 50)");
    }
    return tips;
}

BookSource ReadBookSource(const std::string& folder, const FileSystem& files,
                          const Folders& folders) {
    const std::string root = folder.ends_with('/') ? folder : folder + "/";
    BookSource source;
    for (std::size_t i = 0; i < kFrontMatterFiles.size(); ++i) {
        const std::string shown = "front/" + std::string(kFrontMatterFiles[i]);
        // The index ties each entry to its file in kFrontMatterFiles, so the order of that list
        // decides which slot a text lands in.
        source.front[i] =
            ParseTopic(ReadFile(root + shown, shown, files), shown, SourceKind::FrontMatter);
    }
    // Only a folder that cannot be listed is an error here; one without .txt files gives a book
    // with no topics. Topics keep the order in which ListFiles names them.
    const auto names = folders.ListFiles(root + "topics");
    if (!names) {
        throw BookError({"topics", 0}, "cannot read the topics folder");
    }
    for (const std::string& name : *names) {
        if (!name.ends_with(".txt")) {
            continue;
        }
        const std::string shown = "topics/" + name;
        source.topics.push_back(
            ParseTopic(ReadFile(root + shown, shown, files), shown, SourceKind::Topic));
    }
    source.tips = ParseTips(ReadFile(root + "tips.txt", "tips.txt", files), "tips.txt");
    return source;
}

} // namespace qvr::book
