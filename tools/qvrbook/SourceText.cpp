/*
 * Compiles the hand-written text of the book into the engine's text with its backslash escapes.
 * ToAscii brings one line down to printable ASCII, and CompileBody cuts lines into paragraphs,
 * list items and headings, joins them with line breaks and passes the running text through
 * CompileInline for bold, italic, icons and escapes. Nothing is repaired silently: what the engine
 * would misread throws a BookError with its place. EscapeFault instead returns its message, so a
 * caller can decide what to do with it.
 */
#include "tools/qvrbook/SourceText.h"

#include "platform/AnsiText.h"
#include "platform/TextLines.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace qvr::book {
namespace {

// Pads with zeros to at least the given number of digits and never cuts: Hex(9, 2) gives "09" and
// Hex(0x1F600, 4) gives "1F600".
std::string Hex(unsigned value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
    return buffer;
}

// The ASCII stand-in for a typographic character, or nothing when there is none.
std::optional<std::string_view> AsciiFor(std::uint32_t codePoint) {
    // Only characters with an obvious ASCII form belong here; for all others the empty optional
    // makes ToAscii refuse the text, so an accented letter is reported and not dropped.
    switch (codePoint) {
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x201B:
    case 0x2032:
        return "'";
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x201F:
    case 0x2033:
        return "\"";
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
        return "-";
    case 0x2014:
    case 0x2015:
        return "--";
    case 0x2026:
        return "...";
    case 0xFEFF: // a byte-order mark some editors put at the start of a file
        return "";
    default:
        return std::nullopt;
    }
}

// Decodes one UTF-8 sequence starting at bytes[at]; its length goes to length. Nothing for a
// malformed sequence.
std::optional<std::uint32_t> DecodeUtf8(std::string_view bytes, std::size_t at,
                                        std::size_t& length) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    std::uint32_t value = 0;
    // The lead byte gives the length, and the mask keeps its payload bits. C0 and C1 could only
    // begin overlong forms, F5 and above would pass U+10FFFF, and 80 to BF are continuation bytes,
    // so none of these may lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
    } else {
        return std::nullopt;
    }
    // A sequence cut off by the end of the text is malformed; without this test the loop would
    // read past the view.
    if (at + length > bytes.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        if ((next & 0xC0u) != 0x80u) {
            return std::nullopt;
        }
        // Each continuation byte adds six bits. For E2 80 99 the value goes from 2 to 0x80 to
        // 0x2019, which AsciiFor turns into an apostrophe.
        value = (value << 6) | (next & 0x3Fu);
    }
    const std::uint32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    // Refuses values written in more bytes than they need (E0 80 80 would decode to 0, below
    // 0x800), values past the end of Unicode, and the surrogates D800 to DFFF, which are not
    // characters.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    return value;
}

// The font variant for a combination of bold and italic (the engine's variants 0, 1, 3, 5).
std::string_view FontFor(bool bold, bool italic) {
    // One code names the whole combination, so after every change of bold or italic the full state
    // is written anew, not just the part that changed.
    if (bold && italic) {
        return "\\F005";
    }
    if (bold) {
        return kBoldFont;
    }
    return italic ? "\\F003" : kPlainFont;
}

// Reads "[icon N]" at text[at]; returns the characters used, or 0 when the text there is not
// an icon at all.
std::size_t ReadIcon(std::string_view text, std::size_t at, const SourcePlace& place,
                     std::string& out) {
    constexpr std::string_view opening = "[icon";
    // Anything that does not begin with "[icon" is ordinary text. From here on the text is taken
    // as an icon and a mistake throws, so "[iconic]" is refused too; an author who wants the
    // bracket itself writes \[.
    if (text.substr(at, opening.size()) != opening) {
        return 0;
    }
    std::size_t pos = at + opening.size();
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
    int number = 0;
    std::size_t digits = 0;
    // Reading at most three digits keeps the number small; a fourth digit is then found where the
    // closing bracket should be and is refused.
    while (pos < text.size() && IsAsciiDigit(text[pos]) && digits < 3) {
        number = number * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    if (digits == 0 || pos >= text.size() || text[pos] != ']') {
        throw BookError(place, "an inline icon is written [icon N], N from 1 to 6");
    }
    if (number < kFirstIcon || number > kLastIcon) {
        throw BookError(place, "icon " + std::to_string(number) +
                                   " does not exist; the program has icons 1 to 6");
    }
    if (pos + 1 < text.size() && IsAsciiDigit(text[pos + 1])) {
        // The engine would read the digit as part of the icon's number.
        throw BookError(place, "[icon N] may not be followed directly by a digit");
    }
    out += "\\I" + std::to_string(number);
    // The length includes the closing bracket: for "[icon 3]" it is 8, and the caller goes on
    // right behind it.
    return pos + 1 - at;
}

enum class BlockKind { Paragraph, Item, Heading };

// The place is that of the block's first line, so a fault in a continuation line is also reported
// there.
struct Block {
    BlockKind kind = BlockKind::Paragraph;
    SourcePlace place;
    std::string text;
};

// An empty line, a heading or a new dash ends the current block; any other line is joined to an
// open item or paragraph. Headings and list markers are looked for after trimming, so an indented
// dash still begins an item.
std::vector<Block> SplitBlocks(std::span<const SourceLine> lines, const std::string& file) {
    std::vector<Block> blocks;
    bool open = false; // the last block takes continuation lines
    for (const SourceLine& line : lines) {
        const std::string_view text = TrimBlanks(line.text);
        const SourcePlace place{file, line.number};
        if (text.empty()) {
            open = false;
            continue;
        }
        if (text.starts_with("=== ")) {
            blocks.push_back({BlockKind::Heading, place, std::string(TrimBlanks(text.substr(4)))});
            // A heading is always a single line: closing it makes the next line start a paragraph
            // of its own instead of lengthening the heading.
            open = false;
        } else if (text.starts_with("- ")) {
            blocks.push_back({BlockKind::Item, place, std::string(TrimBlanks(text.substr(2)))});
            open = true;
        } else if (open) {
            // The line break of the source becomes one space, so the way an author wraps lines
            // does not show in the book.
            blocks.back().text += ' ';
            blocks.back().text += text;
        } else {
            blocks.push_back({BlockKind::Paragraph, place, std::string(text)});
            open = true;
        }
    }
    return blocks;
}

} // namespace

// Works on a single line without its line end, since a carriage return or line feed counts as a
// control character and throws. Tabs become one space each.
std::string ToAscii(std::string_view line, const SourcePlace& place) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size();) {
        // The cast matters where char is signed: a byte such as E2 would be negative and be taken
        // for a control character below 0x20.
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte == '\t') {
            out += ' ';
            ++i;
            continue;
        }
        if (byte < 0x20 || byte == 0x7F) {
            throw BookError(place, "control character 0x" + Hex(byte, 2) +
                                       " in the text; only printable ASCII is allowed");
        }
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++i;
            continue;
        }
        std::size_t length = 0;
        const auto codePoint = DecodeUtf8(line, i, length);
        if (!codePoint) {
            throw BookError(place, "byte 0x" + Hex(byte, 2) +
                                       " is not ASCII (nor part of valid UTF-8); the book's "
                                       "texts are plain ASCII");
        }
        const auto ascii = AsciiFor(*codePoint);
        if (!ascii) {
            throw BookError(place, "non-ASCII character U+" + Hex(*codePoint, 4) +
                                       "; the book's texts are plain ASCII (only typographic "
                                       "quotes, dashes and ellipses are converted)");
        }
        out += *ascii;
        // Skips the whole sequence in the source, whatever the length of its replacement: the
        // three bytes of U+2014 become two dashes.
        i += length;
    }
    return out;
}

// Walks the text once. Bold and italic are independent switches that each marker flips, and both
// must be off again at the end.
std::string CompileInline(std::string_view text, const SourcePlace& place) {
    std::string out;
    out.reserve(text.size() + 16);
    bool bold = false;
    bool italic = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\\') {
            if (i + 1 >= text.size()) {
                throw BookError(place, "a backslash ends the text; write \\\\ for a backslash");
            }
            const char next = text[i + 1];
            // A doubled backslash stays doubled, because the engine's text needs it that way too.
            // An escaped star or bracket loses its backslash, since those two are markup only in
            // the source.
            if (next == '\\') {
                out += "\\\\";
            } else if (next == '*' || next == '[') {
                out += next;
            } else if (IsAsciiLetter(next)) {
                // Tested before EscapeFault, which would otherwise report \N merely as an unknown
                // escape.
                if (AsciiUpper(next) == 'N') {
                    throw BookError(place, "note markers (\\N) come from the reader's own notes "
                                           "and cannot be written in the book");
                }
                // The check above for a backslash at the end guarantees the character after it,
                // which EscapeFault reads without a test.
                if (auto fault = EscapeFault(text, i)) {
                    throw BookError(place, *fault);
                }
                out += '\\';
                // Only the backslash and the letter, raised to upper case, are written here; the
                // argument follows as ordinary characters. So \f12 gives \F from this branch and
                // then 1 and 2 from later rounds.
                out += AsciiUpper(next);
            } else {
                throw BookError(place, "a backslash must begin an escape such as \\R or \\F1, "
                                       "or be doubled (\\\\)");
            }
            i += 2;
        } else if (c == '*') {
            // Two stars are tried before one, so three in a row are read as bold and then italic.
            // In "***x***" the first closing pair ends bold, leaving italic on, and the last star
            // returns to the plain font.
            const bool isBold = i + 1 < text.size() && text[i + 1] == '*';
            (isBold ? bold : italic) = !(isBold ? bold : italic);
            out += FontFor(bold, italic);
            i += isBold ? 2 : 1;
        } else if (c == '[') {
            const std::size_t used = ReadIcon(text, i, place, out);
            if (used == 0) {
                out += c;
                ++i;
            } else {
                i += used;
            }
        } else {
            out += c;
            ++i;
        }
    }
    // Each block is compiled separately, so a font left on would run into the blocks that follow.
    // When both are open, only bold is named.
    if (bold || italic) {
        throw BookError(place, bold ? "** (bold) is opened but not closed in this paragraph"
                                    : "* (italic) is opened but not closed in this paragraph");
    }
    return out;
}

// Separators are written before each block except the first, so the text neither begins nor ends
// with one, and no blocks give an empty string. "Call if:" with the items "fever" and "rash"
// becomes Call if:\R\M002- fever\M000\R\M002- rash\M000.
std::string CompileBody(std::span<const SourceLine> lines, const std::string& file) {
    const std::vector<Block> blocks = SplitBlocks(lines, file);
    std::string out;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const Block& block = blocks[b];
        if (b > 0) {
            // Items of one list follow each other line by line, and the first sits under the
            // line that introduces it with a colon; a heading sits directly above its text;
            // everything else is set off by an empty line.
            const Block& previous = blocks[b - 1];
            const std::string_view lead = previous.text;
            // Closing stars are ignored when looking for the colon, so a bold "**Call if:**"
            // introduces its list as well. A text of stars alone leaves nothing to test and does
            // not count.
            const bool introduced = previous.kind == BlockKind::Paragraph &&
                                    block.kind == BlockKind::Item &&
                                    lead.substr(0, lead.find_last_not_of('*') + 1).ends_with(':');
            const bool tight =
                (previous.kind == BlockKind::Item && block.kind == BlockKind::Item) ||
                previous.kind == BlockKind::Heading || introduced;
            out += tight ? "\\R" : "\\R\\R";
        }
        switch (block.kind) {
        case BlockKind::Heading:
            // A heading skips CompileInline, so backslashes and stars must be refused here or they
            // would reach the output uncompiled.
            RequirePlain(block.text, block.place, "a heading");
            out += kMinorHeadingFont;
            out += block.text;
            out += kPlainFont;
            break;
        case BlockKind::Item:
            // Wrapped lines of an item hang under its text, after the dash.
            out += "\\M002- ";
            out += CompileInline(block.text, block.place);
            // Sets the margin back, so that a paragraph after the list does not hang like an item.
            out += "\\M000";
            break;
        case BlockKind::Paragraph:
            out += CompileInline(block.text, block.place);
            break;
        }
    }
    return out;
}

// The index must point at a backslash that has a character after it. Returns nothing when the
// escape is well formed, otherwise the message. Only the first character of the argument is
// examined, and lower-case letters are judged like upper-case ones.
std::optional<std::string> EscapeFault(std::string_view text, std::size_t at) {
    const char letter = AsciiUpper(text[at + 1]);
    const std::string written = "\\" + std::string(1, text[at + 1]);
    // A zero byte stands for the end of the text; it is neither digit nor letter, so an escape
    // that needs an argument fails there as well.
    const char after = at + 2 < text.size() ? text[at + 2] : '\0';
    // Shows the author what would be lost: for \F followed by x the message says that x would be
    // swallowed. At the end of the text there is nothing to name.
    const std::string swallowed =
        after == '\0' ? "" : " (here it would swallow \"" + std::string(1, after) + "\")";
    switch (letter) {
    case 'R':
    case 'W':
        return std::nullopt;
    case 'B':
    case 'C':
        if (IsAsciiDigit(after)) {
            return std::nullopt;
        }
        return written + " needs one digit 0-9 after it" + swallowed +
               "; write \\\\ for a backslash";
    case 'F':
    case 'M':
    case 'T':
    case 'I':
        if (IsAsciiDigit(after)) {
            return std::nullopt;
        }
        return written + " needs a number after it" + swallowed + "; write \\\\ for a backslash";
    case 'S':
        if (IsAsciiDigit(after) || IsAsciiLetter(after)) {
            return std::nullopt;
        }
        return written + " needs a number or a letter after it; write \\\\ for a backslash";
    // Catches a backslash used as a slash: in "and\or" the letter o is no escape, and the message
    // suggests other ways to write it.
    default:
        return written + " is not an escape (it would show as \"" + std::string(1, text[at + 1]) +
               "\"); write \\\\ for a backslash, or a word "
               "such as \"or\" or \"/\" between words";
    }
}

// For texts shown without compiling. The caller's wording in "what" begins the message, as in "a
// heading is empty"; the first forbidden character found is the one reported.
void RequirePlain(std::string_view text, const SourcePlace& place, std::string_view what) {
    if (text.empty()) {
        throw BookError(place, std::string(what) + " is empty");
    }
    for (const char c : text) {
        if (c == '\\' || c == '*' || c == '|') {
            throw BookError(place, std::string(what) +
                                       " is shown as plain text and may not hold '" +
                                       std::string(1, c) + "'");
        }
    }
}

} // namespace qvr::book
