/*
 * Checks how source text turns into the book's own form: characters to ASCII, inline marks to
 * escapes, and source lines to one body text. Most cases are table rows with the input and the
 * exact result. Bad input must raise a BookError whose text starts with the file and line, and
 * ErrorOf turns that error into a string to compare.
 */
#include "tools/qvrbook/SourceText.h"

#include <gtest/gtest.h>

namespace qvr::book {
namespace {

// One fixed place is used throughout, so the expected messages all begin with "t.txt:7:".
const SourcePlace kPlace{"t.txt", 7};

// Runs the call and returns the error's text, or an empty string when nothing was thrown. An empty
// string cannot start with an expected message, so a missing error fails the test. Other exception
// types pass through.
std::string ErrorOf(auto&& call) {
    try {
        call();
    } catch (const BookError& error) {
        return error.what();
    }
    return "";
}

TEST(SourceTextTest, TypographicCharactersBecomeAsciiAndOthersAreRefused) {
    EXPECT_EQ(ToAscii("\xE2\x80\x9CHi\xE2\x80\x9D \xE2\x80\x98x\xE2\x80\x99", kPlace),
              "\"Hi\" 'x'");
    // The literal is split because a hex escape takes in all hex digits after it: written in one
    // piece, the b would become part of the byte. An en dash gives one hyphen, an em dash two and
    // an ellipsis three dots.
    EXPECT_EQ(ToAscii("a\xE2\x80\x93"
                      "b\xE2\x80\x94"
                      "c\xE2\x80\xA6",
                      kPlace),
              "a-b--c...");
    // The byte order mark is dropped and the tab becomes a single space.
    EXPECT_EQ(ToAscii("\xEF\xBB\xBFtab\there", kPlace), "tab here");

    struct Case {
        const char* label;
        std::string line;
        const char* message;
    };
    // A well-formed character is reported by its code point, but broken UTF-8 by its first bad
    // byte. E2 80 lacks its third byte, so E2 is named.
    const Case cases[] = {
        {"accented letter", "caf\xC3\xA9", "t.txt:7: non-ASCII character U+00E9"},
        {"no-break space",
         "a\xC2\xA0"
         "b",
         "t.txt:7: non-ASCII character U+00A0"},
        {"stray byte", "a\x80", "t.txt:7: byte 0x80 is not ASCII"},
        {"overlong form", "\xC0\xAF", "t.txt:7: byte 0xC0 is not ASCII"},
        {"cut sequence", "\xE2\x80", "t.txt:7: byte 0xE2 is not ASCII"},
        {"control character", "a\x01", "t.txt:7: control character 0x01"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ErrorOf([&] { ToAscii(c.line, kPlace); }).starts_with(c.message))
            << c.label << ": " << ErrorOf([&] { ToAscii(c.line, kPlace); });
    }
}

TEST(SourceTextTest, InlineMarkupBecomesEscapesAndRawEscapesPassThrough) {
    struct Case {
        const char* label;
        const char* source;
        const char* raw;
    };
    // Fonts are written with three digits, so in "F0013" the font is 001 and the 3 is text.
    // Closing a mark returns to the font around it: italics inside bold go from 005 back to 001,
    // and only the outer close gives 000. A doubled backslash stays doubled, since a single one
    // would begin an escape.
    const Case cases[] = {
        {"plain", "plain text", "plain text"},
        {"bold", "a **b** c", "a \\F001b\\F000 c"},
        {"italic", "*i*", "\\F003i\\F000"},
        {"bold italic", "**b *bi* b**", "\\F001b \\F005bi\\F001 b\\F000"},
        {"digit after font", "**3** pills", "\\F0013\\F000 pills"},
        {"icon", "[icon 4] note", "\\I4 note"},
        {"bracket text", "[see below]", "[see below]"},
        {"literal star and bracket", "\\* and \\[icon 2]", "* and [icon 2]"},
        {"backslash", "a\\\\b", "a\\\\b"},
        {"raw escapes, letters upper-cased", "x\\r\\f2y\\m0\\Sb", "x\\R\\F2y\\M0\\Sb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompileInline(c.source, kPlace), c.raw) << c.label;
    }
}

TEST(SourceTextTest, BadMarkupNamesItsLine) {
    struct Case {
        const char* source;
        const char* message;
    };
    // The icon followed by 5 is refused because it would compile to I25, which no longer says icon
    // 2. Errors about raw escapes quote the letter as it was typed.
    const Case cases[] = {
        {"end\\", "t.txt:7: a backslash ends the text"},
        {"\\1", "t.txt:7: a backslash must begin an escape"},
        {"\\N3", "t.txt:7: note markers (\\N)"},
        {"**open", "t.txt:7: ** (bold) is opened but not closed"},
        {"*open", "t.txt:7: * (italic) is opened but not closed"},
        {"[icon 7]", "t.txt:7: icon 7 does not exist"},
        {"[icon x]", "t.txt:7: an inline icon is written [icon N]"},
        {"[icon 2]5", "t.txt:7: [icon N] may not be followed directly by a digit"},
        // Escapes that would swallow or hide text compile to nothing sensible, so they fail.
        {"this and\\or that", "t.txt:7: \\o is not an escape (it would show as \"o\")"},
        {"\\Back", "t.txt:7: \\B needs one digit 0-9 after it (here it would swallow \"a\")"},
        {"size \\f", "t.txt:7: \\f needs a number after it"},
        {"mark \\S.", "t.txt:7: \\S needs a number or a letter after it"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf([&] { CompileInline(c.source, kPlace); });
        // Comparing just the start lets a message go on with advice without breaking the test.
        EXPECT_TRUE(error.starts_with(c.message)) << c.source << ": " << error;
    }
}

TEST(SourceTextTest, BodyJoinsParagraphsListsAndHeadings) {
    // The blank lines matter: they end paragraphs and lists. The last list follows its heading
    // line directly, with no blank between them.
    const SourceLine lines[] = {
        {1, "First line"},  {2, "  continues."}, {3, ""}, {4, "=== Steps"}, {5, "- one"},
        {6, "  more"},      {7, "- two"},        {8, ""}, {9, "Last."},     {10, ""},
        {11, "**Signs:**"}, {12, "- three"}};
    EXPECT_EQ(CompileBody(lines, "t.txt"), "First line continues.\\R\\R"
                                           "\\F002Steps\\F000\\R"
                                           "\\M002- one more\\M000\\R"
                                           "\\M002- two\\M000\\R\\R"
                                           "Last.\\R\\R"
                                           "\\F001Signs:\\F000\\R"
                                           "\\M002- three\\M000");
}

} // namespace
} // namespace qvr::book
