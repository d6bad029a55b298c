/*
 * Collects warnings, warning signs and "Hello, Doctor?" prose from the source files of a book,
 * going on after a problem instead of stopping at the first. All files are read and their titles
 * gathered before any is checked, since a text may point to a topic whose file comes later. Each
 * file is then split into blocks that remember their source lines, and the checks walk those
 * blocks and append to one shared LintFindings. Last, the real reader and layout run over the same
 * folder, and an error they throw is added unless a warning already stands at its place.
 */
#include "tools/qvrbook/BookLint.h"

#include "platform/AnsiText.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/TextLines.h"
#include "tools/qvrbook/BookFiles.h"
#include "tools/qvrbook/BookLayout.h"
#include "tools/qvrbook/BookSource.h"
#include "tools/qvrbook/SourceText.h"

#include <algorithm>
#include <optional>

namespace qvr::book {
namespace {

// None holds before the first section line and after an "@" line of any other name; text there
// makes no block.
enum class Section { None, Summary, Info, Hello, Extra };
// Paragraphs and items can run over several source lines; both kinds of heading end with their own
// line.
enum class BlockKind { Paragraph, Item, PartHeading, MinorHeading };

// A paragraph, list item or heading as the compiler joins it, with the line each piece came
// from so that a finding can name its line.
struct Block {
    BlockKind kind = BlockKind::Paragraph;
    Section section = Section::None;
    std::string text;
    // Starts with an entry for offset 0 and grows in ascending order; LineAt needs both, as it
    // reads the first entry unchecked and lets the last fitting one win.
    std::vector<std::pair<std::size_t, int>> lineStarts; // offset in text -> source line

    int LineAt(std::size_t offset) const {
        int line = lineStarts.front().second;
        for (const auto& [start, number] : lineStarts) {
            if (start <= offset) {
                line = number;
            }
        }
        return line;
    }
};

struct ParsedFile {
    std::vector<Block> blocks;
    // Line of the last "@hello" in the file; places the warning about a missing emergency level.
    std::optional<int> helloLine;
};

// Reads the text line by line with two pieces of state: the section the last "@" line set, and
// whether the newest block still takes further lines. Faulty lines become warnings and the reading
// goes on.
ParsedFile SplitIntoBlocks(std::string_view fileText, const std::string& fileName,
                           LintFindings& findings) {
    ParsedFile parsed;
    Section section = Section::None;
    bool open = false;
    int number = 0;
    while (!fileText.empty()) {
        // Counted before any line can be skipped, so that comments, markers and faulty lines keep
        // the numbers right.
        ++number;
        const std::string_view raw = TakeLine(fileText);
        std::string line;
        try {
            line = ToAscii(raw, {fileName, number});
        } catch (const BookError& error) {
            // The faulty line is dropped but an open block stays open, so the next line still
            // joins the text before it.
            findings.warnings.push_back({error.Place(), error.Message()});
            continue;
        }
        // Leaves the open block alone too: a comment in the middle of a paragraph does not split
        // it.
        if (line.starts_with("#")) {
            continue;
        }
        if (line.starts_with("@")) {
            open = false;
            // The name ends at the first blank, so anything written after it on the line has no
            // effect on the section chosen.
            const std::string name = line.substr(0, line.find(' '));
            section = name == "@summary" ? Section::Summary
                      : name == "@info"  ? Section::Info
                      : name == "@hello" ? Section::Hello
                      : name == "@extra" ? Section::Extra
                                         : Section::None;
            if (section == Section::Hello) {
                parsed.helloLine = number;
            }
            continue;
        }
        const std::string_view text = TrimBlanks(line);
        if (section == Section::None || text.empty()) {
            open = false;
            continue;
        }
        // Begins a block at the current line. The body is trimmed before it is stored, so offset 0
        // is its first visible character.
        auto start = [&](BlockKind kind, std::string_view body, bool takesMore) {
            parsed.blocks.push_back({kind, section, std::string(TrimBlanks(body)), {{0, number}}});
            open = takesMore;
        };
        if (text.starts_with("=== ")) {
            start(BlockKind::MinorHeading, text.substr(4), false);
        } else if (text.starts_with("== ") && section == Section::Info) {
            // Part headings exist in the Info section alone; elsewhere a "== " line falls through
            // and is joined to the open block or starts a paragraph.
            start(BlockKind::PartHeading, text.substr(3), false);
        } else if (text.starts_with("- ")) {
            start(BlockKind::Item, text.substr(2), true);
        } else if (open) {
            // There is a last block here, because open becomes true nowhere but in start, right
            // after a block is added.
            Block& block = parsed.blocks.back();
            block.text += ' ';
            // Recorded after the joining blank is added, so that the offset is that of the new
            // line's first character.
            block.lineStarts.emplace_back(block.text.size(), number);
            block.text += text;
        } else {
            start(BlockKind::Paragraph, text, true);
        }
    }
    return parsed;
}

// The text with the book's markup taken out: bold and italic marks, inline icons and escapes.
std::string WithoutMarkup(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '*') {
            continue;
        }
        if (c == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (!IsAsciiLetter(next)) {
                plain += next;
                ++i;
                continue;
            }
            i += 1;
            while (i + 1 < text.size() && IsAsciiDigit(text[i + 1])) {
                ++i;
            }
            continue;
        }
        if (text.substr(i, 5) == "[icon") {
            const std::size_t close = text.find(']', i);
            if (close != std::string_view::npos) {
                i = close;
                continue;
            }
        }
        plain += c;
    }
    return plain;
}

void Warn(LintFindings& findings, const std::string& file, int line, std::string message) {
    findings.warnings.push_back({{file, line}, std::move(message)});
}

// Works on the raw block text, where offsets still lead to source lines. An escape is first tested
// for a fault of its own; one that passes is then tested for standing inside a word.
void CheckEscapesAndIcons(const Block& block, const std::string& file, LintFindings& findings) {
    const std::string& text = block.text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (IsAsciiLetter(next)) {
                if (auto fault = EscapeFault(text, i)) {
                    Warn(findings, file, block.LineAt(i), *fault);
                } else if ((AsciiUpper(next) == 'R' || AsciiUpper(next) == 'W') && i > 0 &&
                           IsAsciiLetter(text[i - 1]) && i + 2 < text.size() &&
                           IsAsciiLetter(text[i + 2])) {
                    Warn(findings, file, block.LineAt(i),
                         "\\" + std::string(1, next) +
                             " inside a word is an escape (\\R ends the line, \\W stops "
                             "wrapping); write \\\\ for a backslash, or \"/\" between words");
                }
            }
            ++i; // the escaped character is never the start of anything
            continue;
        }
        // Equal in lower case but not as written, so "[Icon 3]" is reported and "[icon 3]" is not.
        if (text[i] == '[' && i + 5 <= text.size() && AsciiLower(text.substr(i, 5)) == "[icon" &&
            text.compare(i, 5, "[icon") != 0) {
            Warn(findings, file, block.LineAt(i),
                 "\"" + text.substr(i, std::min<std::size_t>(8, text.size() - i)) +
                     "\" is shown as it stands; write [icon N] in lower case for an icon");
        }
    }
}

// Closing brackets and quotes are taken off first, so that a word ending in a full stop and a
// quote still ends its sentence.
bool EndsSentence(std::string_view word) {
    while (!word.empty() && (word.back() == ')' || word.back() == '"' || word.back() == '\'')) {
        word.remove_suffix(1);
    }
    return !word.empty() && (word.back() == '.' || word.back() == '!' || word.back() == '?');
}

// One letter or digit is enough: "3-4" is a word, a dash standing alone is not.
bool IsWord(std::string_view token) {
    return std::any_of(token.begin(), token.end(),
                       [](char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); });
}

void CheckSentences(const Block& block, const std::string& file, LintFindings& findings) {
    // Tokens are taken from the block itself so that each keeps its offset (and so its line);
    // an inline icon is one token and no word.
    std::string text = block.text;
    for (std::size_t at = text.find("[icon"); at != std::string::npos;
         at = text.find("[icon", at + 1)) {
        for (std::size_t i = at; i < text.size() && text[i] != ']'; ++i) {
            // One character replaces one character, so the copy keeps the length of the block's
            // text and its offsets still suit LineAt.
            text[i] = text[i] == ' ' ? '_' : text[i];
        }
    }
    std::size_t words = 0;
    std::size_t sentenceStart = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view token = std::string_view(text).substr(at, end - at);
        const std::string plain = token.starts_with("[icon") ? "" : WithoutMarkup(token);
        // Moves along until a word has been counted, so the warning names the line of the
        // sentence's first word, not of a dash or icon before it.
        if (words == 0) {
            sentenceStart = at;
        }
        words += IsWord(plain) ? 1 : 0;
        // The end of the block closes a sentence too; otherwise a list item without a full stop
        // would go uncounted.
        if (EndsSentence(plain) || end == text.size()) {
            if (words > kMaxSentenceWords) {
                Warn(findings, file, block.LineAt(sentenceStart),
                     "a sentence of " + std::to_string(words) + " words; split it into " +
                         "sentences of at most " + std::to_string(kMaxSentenceWords) +
                         ", or make a list");
            }
            words = 0;
        }
        at = end;
    }
}

// Looks for the phrase in upper-cased text without markup, so neither case nor bold marks hide a
// pointer. The titles must be in upper case as well, as TitleOf gives them.
void CheckTopicPointers(const Block& block, const std::string& file,
                        const std::set<std::string>& titles, LintFindings& findings) {
    const std::string upper = AsciiUpper(WithoutMarkup(block.text));
    constexpr std::string_view phrase = "THE TOPIC ON ";
    for (std::size_t at = upper.find(phrase); at != std::string::npos;
         at = upper.find(phrase, at + 1)) {
        std::string_view rest = std::string_view(upper).substr(at + phrase.size());
        while (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) {
            rest.remove_prefix(1);
        }
        // The title must not run on into another letter: with the title "COLD", "the topic on
        // cold." is known and "the topic on colds" is not.
        const bool known = std::any_of(titles.begin(), titles.end(), [&](const std::string& t) {
            return rest.starts_with(t) &&
                   (rest.size() == t.size() || !IsAsciiLetter(rest[t.size()]));
        });
        if (!known) {
            const std::size_t stop = std::min(rest.find_first_of(".;,)\""), rest.size());
            const std::string plain = WithoutMarkup(block.text);
            // The rest is the tail of the upper-cased text, which has the same length as plain, so
            // the difference in sizes is where the same words begin in their original case.
            const std::size_t shown = plain.size() - rest.size();
            // The block's first line is named because positions in the stripped text cannot be
            // turned back into source lines.
            Warn(findings, file, block.LineAt(0),
                 "\"the topic on " + plain.substr(shown, stop) +
                     "\": no topic has that title; name a title of the book as it is written");
        }
    }
}

// The level a paragraph of a "Hello, Doctor?" section introduces, or nothing.
std::optional<Urgency> LevelOf(const Block& block) {
    if (block.kind != BlockKind::Paragraph) {
        return std::nullopt;
    }
    const std::string plain(TrimBlanks(WithoutMarkup(block.text)));
    for (std::size_t n = 0; n < std::size(kUrgencyLines); ++n) {
        if (plain == kUrgencyLines[n]) {
            return static_cast<Urgency>(n);
        }
    }
    return std::nullopt;
}

// True when a paragraph begins like a level line but says more (a run-on warning sentence).
bool LooksLikeLevel(const Block& block) {
    const std::string plain = AsciiLower(std::string(TrimBlanks(WithoutMarkup(block.text))));
    return plain.starts_with("call your emergency") || plain.starts_with("get medical help") ||
           plain.starts_with("see a doctor");
}

// A block of a "Hello, Doctor?" as a sentence of its own: capitalised, ending with a full stop
// where a list item ends with a semicolon or a level line with its colon.
std::string AsSentence(const Block& block) {
    std::string plain(TrimBlanks(WithoutMarkup(block.text)));
    if (plain.empty()) {
        return plain;
    }
    plain[0] = AsciiUpper(plain[0]);
    if (plain.back() == ';' || plain.back() == ':') {
        plain.back() = '.';
    }
    return plain;
}

// Adds at most one text per file, with its blocks parted by line breaks; a file without such a
// section adds none.
void GatherHelloProse(const ParsedFile& parsed, LintFindings& findings) {
    std::string prose;
    for (const Block& block : parsed.blocks) {
        if (block.section == Section::Hello) {
            prose += (prose.empty() ? "" : "\n") + AsSentence(block);
        }
    }
    if (!prose.empty()) {
        findings.helloProse.push_back(std::move(prose));
    }
}

// Walks the section's blocks in order. A level line opens a list, the items below it are stored as
// red flags of that level, and any other block closes it. A level line still without an item is
// held in waitingForList and reported when something else, or the end, comes first.
void CheckHello(const ParsedFile& parsed, const std::string& file, LintFindings& findings) {
    int level = -1; // the level whose list is being read, -1 outside any
    // Unlike level, this is not reset when a list ends, so a level repeated after a paragraph is
    // still noticed.
    int previous = -1;
    bool emergency = false;
    const Block* waitingForList = nullptr;
    for (const Block& block : parsed.blocks) {
        if (block.section != Section::Hello) {
            continue;
        }
        if (const auto found = LevelOf(block)) {
            if (waitingForList) {
                Warn(findings, file, waitingForList->LineAt(0),
                     "\"" + std::string(TrimBlanks(WithoutMarkup(waitingForList->text))) +
                         "\" needs a list below it, one sign a line starting with \"- \"");
            }
            // Covers both a repeat and a step back to something more urgent. From the start value
            // -1 any level may come first; after level 2, level 1 gives a warning.
            if (static_cast<int>(*found) <= previous) {
                Warn(findings, file, block.LineAt(0),
                     "the levels go most urgent first, each once: \"" +
                         std::string(kUrgencyLines[0]) + "\", then \"" +
                         std::string(kUrgencyLines[1]) + "\", then \"" +
                         std::string(kUrgencyLines[2]) + "\"");
            }
            previous = static_cast<int>(*found);
            emergency = emergency || *found == Urgency::Emergency;
            level = static_cast<int>(*found);
            waitingForList = &block;
            continue;
        }
        if (block.kind == BlockKind::Item && level >= 0) {
            findings.redFlags.push_back({static_cast<Urgency>(level),
                                         {file, block.LineAt(0)},
                                         std::string(TrimBlanks(WithoutMarkup(block.text)))});
            waitingForList = nullptr;
            continue;
        }
        if (waitingForList) {
            Warn(findings, file, waitingForList->LineAt(0),
                 "\"" + std::string(TrimBlanks(WithoutMarkup(waitingForList->text))) +
                     "\" needs a list below it, one sign a line starting with \"- \"");
            waitingForList = nullptr;
        }
        // Items after this point are ordinary list items and no red flags, until the next level
        // line.
        level = -1;
        if (LooksLikeLevel(block)) {
            Warn(findings, file, block.LineAt(0),
                 "write the level as a line of its own, exactly \"" +
                     std::string(kUrgencyLines[0]) + "\", \"" + std::string(kUrgencyLines[1]) +
                     "\" or \"" + std::string(kUrgencyLines[2]) + "\", with the signs as a list");
        }
    }
    if (waitingForList) {
        Warn(findings, file, waitingForList->LineAt(0),
             "\"" + std::string(TrimBlanks(WithoutMarkup(waitingForList->text))) +
                 "\" needs a list below it, one sign a line starting with \"- \"");
    }
    if (!emergency) {
        Warn(findings, file, parsed.helloLine.value_or(1),
             "the Hello, Doctor? section has no emergency level; begin it with \"" +
                 std::string(kUrgencyLines[0]) + "\" and a list of the signs");
    }
}

// A file that cannot be read counts as empty: it yields no blocks, and a topic then gets the
// warning about its missing emergency level.
std::string ReadText(const std::string& path, const FileSystem& files) {
    const auto bytes = ReadBytes(files, path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The title a topic file gives itself, in upper case; empty when it has none.
std::string TitleOf(std::string_view fileText) {
    for (std::size_t at = 0; at < fileText.size();) {
        const std::size_t end = std::min(fileText.find('\n', at), fileText.size());
        std::string_view line = fileText.substr(at, end - at);
        if (line.starts_with("@title ")) {
            return AsciiUpper(std::string(TrimBlanks(line.substr(7))));
        }
        at = end + 1;
    }
    return {};
}

} // namespace

// Blanks in a row give empty pieces, which are no words. Markup is not taken out here: "[icon 3]"
// counts as two words.
std::size_t CountWords(std::string_view sentence) {
    std::size_t words = 0;
    for (std::size_t at = 0; at < sentence.size();) {
        const std::size_t end = std::min(sentence.find(' ', at), sentence.size());
        words += IsWord(sentence.substr(at, end - at)) ? 1 : 0;
        at = end + 1;
    }
    return words;
}

// Checks one file and appends to findings, so one LintFindings can serve many files. The titles
// are those of the whole book, and topic is false for front matter, which needs no "Hello,
// Doctor?" levels.
void LintSourceFile(std::string_view fileText, const std::string& fileName, bool topic,
                    const std::set<std::string>& titles, LintFindings& findings) {
    const ParsedFile parsed = SplitIntoBlocks(fileText, fileName, findings);
    for (const Block& block : parsed.blocks) {
        CheckEscapesAndIcons(block, fileName, findings);
        if (block.kind == BlockKind::PartHeading) {
            const std::string plain(TrimBlanks(WithoutMarkup(block.text)));
            if (plain.size() > kMaxHeadingLength) {
                Warn(findings, fileName, block.LineAt(0),
                     "the heading \"" + plain + "\" has " + std::to_string(plain.size()) +
                         " characters; the Quick Find list shows " +
                         std::to_string(kMaxHeadingLength) + ", so shorten it");
            }
            // Part headings skip the sentence and pointer checks; minor headings go through them
            // like paragraphs.
            continue;
        }
        CheckSentences(block, fileName, findings);
        CheckTopicPointers(block, fileName, titles, findings);
    }
    if (topic) {
        CheckHello(parsed, fileName, findings);
        GatherHelloProse(parsed, findings);
    }
}

LintFindings LintBookSource(const std::string& folder, const FileSystem& files,
                            const Folders& folders) {
    const std::string root = folder.ends_with('/') ? folder : folder + "/";
    std::vector<std::pair<std::string, bool>> names; // shown name, is a topic
    for (const std::string_view front : kFrontMatterFiles) {
        names.emplace_back("front/" + std::string(front), false);
    }
    // Without a listing of the topics folder, the front matter is still checked. Sorting puts the
    // findings in name order, whatever order the listing has.
    if (auto topics = folders.ListFiles(root + "topics")) {
        std::sort(topics->begin(), topics->end());
        for (const std::string& name : *topics) {
            if (name.ends_with(".txt")) {
                names.emplace_back("topics/" + name, true);
            }
        }
    }
    // Runs parallel to names: texts[n] is the content of names[n].
    std::vector<std::string> texts;
    std::set<std::string> titles;
    for (const auto& [name, topic] : names) {
        texts.push_back(ReadText(root + name, files));
        if (topic) {
            titles.insert(TitleOf(texts.back()));
        }
    }
    LintFindings findings;
    for (std::size_t n = 0; n < names.size(); ++n) {
        LintSourceFile(texts[n], names[n].first, names[n].second, titles, findings);
    }
    try {
        // The laid-out book is thrown away; what matters is whether this throws. It finds faults
        // of the book as a whole, such as two topics with one title or a wrong number of tips, but
        // stops at the first, so it adds at most one warning.
        LayOutBook(ReadBookSource(folder, files, folders));
    } catch (const BookError& error) {
        // Compared by file and line alone, because the same fault may be worded differently by the
        // checks above.
        const bool known = std::any_of(
            findings.warnings.begin(), findings.warnings.end(), [&](const LintWarning& w) {
                return w.place.file == error.Place().file && w.place.line == error.Place().line;
            });
        if (!known) {
            findings.warnings.push_back({error.Place(), error.Message()});
        }
    }
    return findings;
}

} // namespace qvr::book
