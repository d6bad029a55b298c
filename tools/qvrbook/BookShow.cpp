/*
 * Lays out one record of a compiled book and prints it, either as a table of line records or as
 * plain text. RunShow checks the arguments, opens the text file, fetches the raw text and picks a
 * surface: a cell surface for --cell and --plain, otherwise one from the maker, which has to be
 * set through SetDisplaySurfaceMaker beforehand. Both forms go through LayOutText, with ShowMarkup
 * supplying the fonts. Exit code 2 means a bad command line, 1 a book, record or surface that
 * could not be had.
 */
#include "tools/qvrbook/BookShow.h"

#include "content/RecordFile.h"
#include "platform/AnsiText.h"
#include "platform/posix/PosixSystemInfo.h"
#include "textengine/CellSurface.h"
#include "textengine/DisplayFont.h"
#include "textengine/TextLayoutPass.h"
#include "textengine/TextView.h"
#include "textengine/TopicMarkup.h"
#include "tools/qvrbook/BookLayout.h"
#include "tools/qvrbook/Commands.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>

namespace qvr::book {
namespace {

// A static inside a function is built at its first use, so the maker can be set even while other
// source files are still initializing. It starts out empty, which RunShow tests for.
DisplaySurfaceMaker& Maker() {
    static DisplaySurfaceMaker maker;
    return maker;
}

// The topic markup with the display font's variants: a cell surface's own, or the default
// display font made at the surface's resolution.
class ShowMarkup final : public TopicMarkup {
public:
    // A variant out of range falls back to 0, which also keeps the index into fonts_ valid.
    const Font* GetFont(int variant, Surface& surface) override {
        if (variant < 0 || variant >= kFontVariants) {
            variant = 0;
        }
        if (auto* cells = dynamic_cast<CellSurface*>(&surface)) {
            return cells->VariantFont(variant);
        }
        // Fonts are made at first use and kept by variant alone, not by surface, so one ShowMarkup
        // must serve only one display surface. fonts_ owns them: the returned pointer is good only
        // as long as this object lives.
        auto& slot = fonts_[static_cast<std::size_t>(variant)];
        if (!slot) {
            // A reported resolution of zero or less is replaced by 96 pixels per inch.
            const int ppi = surface.DeviceCaps(DeviceCap::PixelsPerInchY);
            slot = surface.MakeFont(CDisplayFont::VariantRecord(CDisplayFont::DefaultDescription(),
                                                                variant, ppi > 0 ? ppi : 96));
        }
        return slot.get();
    }

private:
    std::array<std::unique_ptr<Font>, kFontVariants> fonts_;
};

// The whole text has to be a number: "12x" stops short of the end and fails, as do an empty text
// and a number too large for int. A minus sign is accepted, so callers check the range themselves.
// value may have changed even when the result is false, as "12x" leaves 12 in it.
bool ReadNumber(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

} // namespace

void SetDisplaySurfaceMaker(DisplaySurfaceMaker maker) {
    Maker() = std::move(maker);
}

std::string EscapeDisplay(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // char may be signed; without the cast a byte from 128 up would be negative and print as
        // eight hex digits instead of two.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte > 126 || byte == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            shown += hex;
        } else {
            shown += c;
        }
    }
    return shown;
}

// The columns are the line number from 0, indent, rawStart, characterIndex, breakCount, height and
// the text. Escaping turns a tab or line feed inside the text into \x09 or \x0A, so each record
// stays one row of seven columns.
void WriteLayoutRows(std::string_view rawText, int width, Surface& surface, std::ostream& out) {
    ShowMarkup markup;
    const std::vector<LineRecord> lines = LayOutText(markup, surface, width, rawText);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const LineRecord& line = lines[n];
        out << n << '\t' << line.indent << '\t' << line.rawStart << '\t' << line.characterIndex
            << '\t' << line.breakCount << '\t' << line.height << '\t'
            << EscapeDisplay(std::string_view(reinterpret_cast<const char*>(line.text.data()),
                                              line.text.size()))
            << '\n';
    }
}

// For the two special bytes, words at the same index holds the value: the number to show for an
// icon, the count of blanks for a tab cell. Other bytes outside printable ASCII are left out.
std::string PlainLine(const LineRecord& line) {
    std::string shown;
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        const std::uint8_t byte = line.text[i];
        if (byte == kInlineIcon) {
            shown += "[" + std::to_string(line.words[i]) + "]";
        } else if (byte == kTabCell) {
            shown.append(line.words[i], ' ');
        } else if (byte >= 0x20 && byte < 0x7F) {
            shown += static_cast<char>(byte);
        }
    }
    while (!shown.empty() && shown.back() == ' ') {
        shown.pop_back();
    }
    return shown;
}

void WritePlainText(std::string_view rawText, std::ostream& out) {
    CellSurface surface(kPlainCell);
    ShowMarkup markup;
    // The width is 80 columns of 8 pixels, 640 in all; it matches the cell surface above because
    // both use kPlainCell.
    for (const LineRecord& line :
         LayOutText(markup, surface, kPlainColumns * kPlainCell, rawText)) {
        out << PlainLine(line) << '\n';
    }
}

namespace {

// The record titled title (compared without regard to case), or 0.
int RecordTitled(std::string_view title, const std::string& base, CommandContext& context) {
    PosixSystemInfo system;
    CRecordFile titles(context.files, system);
    // Record numbers start at 1, which leaves 0 free to mean that no title was found.
    if (!titles.OpenPaired(base + "CHTITLE.MED", base + "CHTITLE.MDX")) {
        return 0;
    }
    const std::string wanted = AsciiUpper(std::string(title));
    // The first match wins when two records carry the same title. Each title is compared only up
    // to its first null byte, so what follows that byte in the record does not matter.
    for (std::int32_t record = 1; record <= titles.RecordCount(); ++record) {
        const auto bytes = titles.Record(record);
        if (bytes && AsciiUpper(std::string(reinterpret_cast<const char*>(bytes->data()),
                                            strnlen(reinterpret_cast<const char*>(bytes->data()),
                                                    bytes->size()))) == wanted) {
            return record;
        }
    }
    return 0;
}

// Cuts the record at its first null byte, or at its end when it has none. The result borrows the
// record's bytes instead of copying them, and is empty when the record cannot be had.
std::string_view RecordText(const CRecordFile& texts, int record) {
    const auto bytes = texts.Record(record);
    if (!bytes) {
        return {};
    }
    const auto* data = reinterpret_cast<const char*>(bytes->data());
    return std::string_view(data, strnlen(data, bytes->size()));
}

} // namespace

int RunShow(std::span<const std::string> arguments, CommandContext& context) {
    constexpr const char* kUsage = "usage: qvrbook show DIR RECORD --width W [--cell]\n"
                                   "       qvrbook show DIR (RECORD | --title TITLE) --plain\n";
    int record = 0;
    int width = 0;
    bool cell = false;
    bool plain = false;
    bool widthGiven = false;
    std::string title;
    std::size_t next = 2;
    // The title form takes one argument more than the number form, so its options start at index 3
    // instead of 2.
    if (arguments.size() >= 3 && arguments[1] == "--title") {
        title = arguments[2];
        next = 3;
    } else if (arguments.size() < 3 || !ReadNumber(arguments[1], record)) {
        context.err << kUsage << "       (qvrbook show --help names the columns)\n";
        return 2;
    }
    for (std::size_t i = next; i < arguments.size(); ++i) {
        if (arguments[i] == "--cell") {
            cell = true;
        } else if (arguments[i] == "--plain") {
            plain = true;
        } else if (arguments[i] == "--width" && i + 1 < arguments.size() &&
                   ReadNumber(arguments[i + 1], width)) {
            widthGiven = true;
            ++i;
        } else {
            context.err << kUsage;
            return 2;
        }
    }
    // --plain brings its own width and surface and so excludes --width and --cell, while --title
    // works only with --plain. The table form needs at least four arguments: folder, record,
    // --width and its value.
    if ((plain && (widthGiven || cell)) || (!plain && (!title.empty() || arguments.size() < 4))) {
        context.err << kUsage;
        return 2;
    }
    if (!plain && (!widthGiven || width < CTextView::kMinLayoutWidth || width > 100000)) {
        context.err << "qvrbook show: the width must be " << CTextView::kMinLayoutWidth
                    << " to 100000\n";
        return 2;
    }
    PosixSystemInfo system;
    CRecordFile texts(context.files, system);
    const std::string base = arguments[0] + (arguments[0].ends_with('/') ? "" : "/");
    if (!texts.OpenPaired(base + "KBXLarge.MED", base + "KBXLarge.MDX")) {
        context.err << "qvrbook show: cannot read " << base << "KBXLarge.MED/.MDX\n";
        return 1;
    }
    if (!title.empty()) {
        record = RecordTitled(title, base, context);
        if (record == 0) {
            context.err << "qvrbook show: no record is titled \"" << title << "\"\n";
            return 1;
        }
    }
    // A number typed on the command line has had no range check until here; zero, negative numbers
    // and those past the end are refused.
    const auto bytes = texts.Record(record);
    if (record < 1 || !bytes) {
        context.err << "qvrbook show: no record " << record << " (the book has "
                    << texts.RecordCount() << ")\n";
        return 1;
    }
    const std::string_view raw = RecordText(texts, record);
    if (plain) {
        WritePlainText(raw, context.out);
        // A topic's Info text is followed by its two sections, as its window offers them; each
        // section's text begins with its own heading.
        if (record >= static_cast<int>(kFirstTopicKey) && record % 3 == 1) {
            // Topic records come in threes, with the Info text at remainder 1. For a topic record
            // 31, 31 % 3 is 1, so records 32 and 33 follow it; asking for 32 prints that section
            // alone.
            for (const int offset : {1, 2}) {
                context.out << "\n";
                WritePlainText(RecordText(texts, record + offset), context.out);
            }
        }
        return 0;
    }
    if (cell) {
        CellSurface surface(8);
        WriteLayoutRows(raw, width, surface, context.out);
        return 0;
    }
    // The test has to come before the call, because calling an empty std::function throws.
    if (!Maker()) {
        context.err << "qvrbook show: this qvrbook was built without Qt; use --cell\n";
        return 1;
    }
    const std::unique_ptr<Surface> surface = Maker()();
    if (!surface) {
        context.err << "qvrbook show: no display surface could be made; use --cell\n";
        return 1;
    }
    WriteLayoutRows(raw, width, *surface, context.out);
    return 0;
}

} // namespace qvr::book
