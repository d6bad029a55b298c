#pragma once
// Turns the hand-written text of a book source into the raw text the reader's engine lays out:
// plain ASCII with backslash escapes. Light markup (paragraphs, lists, **bold**, *italic*,
// [icon N], === headings) becomes escapes; escapes written directly pass through.

#include "tools/qvrbook/BookError.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qvr::book {

// One line of a source file, already turned into ASCII.
struct SourceLine {
    int number = 0;
    std::string text;
};

// Icons the program's icon table holds; inline icons and list icons use these numbers.
inline constexpr int kFirstIcon = 1;
inline constexpr int kLastIcon = 6;

// Turns one line of UTF-8 into ASCII: typographic quotes, dashes and ellipses become their
// ASCII forms, a tab becomes a blank; any other byte from 0x80 up, or a control character, is
// refused. (The engine treats bytes from 0x80 up as objects, so they would vanish from the
// page.)
std::string ToAscii(std::string_view line, const SourcePlace& place);

// Converts the inline markup of one paragraph's text. Escape letters come out in upper case so
// that no compiled text holds a lower-case "\r" or "\m", which the outline reader treats as its
// own separators.
std::string CompileInline(std::string_view text, const SourcePlace& place);

// Compiles body lines into raw text: blank lines separate paragraphs, "- " starts a list item,
// "=== " a minor heading; lines of one paragraph are joined with a blank.
std::string CompileBody(std::span<const SourceLine> lines, const std::string& file);

// What is wrong with the raw escape at text[at] (a backslash followed by a letter): a letter the
// engine does not know, or an escape without its argument, which would swallow the next
// character. Nothing when the escape is sound.
std::optional<std::string> EscapeFault(std::string_view text, std::size_t at);

// Refuses text that a list or a window caption would show literally: escapes and markup.
void RequirePlain(std::string_view text, const SourcePlace& place, std::string_view what);

// The engine's font variants the compiler writes, always with three digits so that a digit in
// the text after them is never read as part of the number. Bold is kept for warnings and
// italic for points to note, so titles and headings use the large and underlined variants.
inline constexpr std::string_view kTitleFont = "\\F010";        // large, underlined
inline constexpr std::string_view kPartHeadingFont = "\\F008";  // large
inline constexpr std::string_view kMinorHeadingFont = "\\F002"; // underlined
inline constexpr std::string_view kBoldFont = "\\F001";
inline constexpr std::string_view kPlainFont = "\\F000";

} // namespace qvr::book
