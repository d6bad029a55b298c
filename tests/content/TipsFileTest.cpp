/*
 * Builds a well-formed tips file in memory, then checks that parsing gives back what formatting
 * wrote and that damage is refused. GoodFile feeds both tests: the first parses its text as it is
 * and again with CRLF line ends, the second parses copies with one spot changed. A parse result
 * carries either a table or an error text with a line number, so the damage test looks at all
 * three.
 */
#include "content/TipsFile.h"

#include <gtest/gtest.h>
#include <vector>

namespace qvr {
namespace {

// Entry 50 holds the sentence with the placeholder and the tips follow from 51. Keys step by three
// from 10, so i = 0 gives 010 for entry 51 and i = 35 gives 115 for entry 86. All texts exist
// before the first tip is made, so no string moves while a tip might refer to it.
std::string GoodFile() {
    std::vector<std::string> texts;
    std::vector<TipSource> tips;
    texts.reserve(kTipEntryCount);
    for (std::size_t i = 0; i < kTipEntryCount; ++i) {
        texts.push_back("Tip " + std::to_string(i + 1) + ".");
    }
    for (std::size_t i = 0; i < kTipEntryCount; ++i) {
        tips.push_back({static_cast<std::uint32_t>(10 + 3 * i), texts[i]});
    }
    return FormatTipsFile("Goto Topic tells more about %s.", tips);
}

TEST(TipsFileTest, FormatAndParseRoundTrip) {
    const std::string file = GoodFile();
    EXPECT_TRUE(file.starts_with("QUILLORY TIPS 1\n50 Goto Topic tells more about %s.\n"
                                 "51 010Tip 1.\n52 013Tip 2.\n"));
    const TipsReadResult result = ParseTipsFile(file);
    ASSERT_TRUE(result.table) << result.error;
    EXPECT_EQ(result.table->Entry(50), "Goto Topic tells more about %s.");
    EXPECT_EQ(result.table->Entry(51), "010Tip 1.");
    EXPECT_EQ(result.table->Entry(86), "115Tip 36.");
    EXPECT_EQ(result.table->Entry(49), std::nullopt);
    EXPECT_EQ(result.table->Entry(87), std::nullopt);

    std::string crlf;
    for (const char c : file) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    EXPECT_TRUE(ParseTipsFile(crlf).table);
}

TEST(TipsFileTest, DamagedFilesAreRefusedWithTheirLine) {
    const std::string good = GoodFile();
    // Changes the first occurrence in a fresh copy, leaving the good text alone for the next case.
    // The searched text must occur, or std::string::replace throws on the npos position.
    auto replace = [&](std::string_view from, std::string_view to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* label;
        std::string text;
        // Counted from 1; 0 stands for a fault that belongs to no single line, such as an empty
        // file or a missing entry.
        int line;
        const char* error;
    };
    const Case cases[] = {
        {"empty", "", 0, "the tips file is empty"},
        {"wrong header", replace("QUILLORY TIPS 1", "TIPS"), 1, "not a tips file"},
        {"no placeholder", replace("about %s.", "about it."), 2, "exactly one %s"},
        {"two placeholders", replace("about %s.", "%s about %s."), 2, "exactly one %s"},
        {"entry out of range", replace("51 010", "87 010"), 3, "entry number from 50 to 86"},
        {"duplicate entry", replace("52 013", "51 013"), 4, "entry 51 appears twice"},
        {"key not digits", replace("51 010", "51 0x0"), 3, "three-digit record key"},
        {"key without text", replace("51 010Tip 1.", "51 010"), 3, "three-digit record key"},
        {"missing entry", replace("86 115Tip 36.\n", ""), 0, "entry 86 is missing"},
        {"non-ASCII", replace("Tip 1.", "Tip \xC3\xA9."), 3, "not printable ASCII"},
    };
    for (const Case& c : cases) {
        const TipsReadResult result = ParseTipsFile(c.text);
        EXPECT_FALSE(result.table) << c.label;
        EXPECT_EQ(result.line, c.line) << c.label;
        // Only a part of the message is compared, so its remaining wording can change freely.
        EXPECT_NE(result.error.find(c.error), std::string::npos) << c.label << ": " << result.error;
    }
}

} // namespace
} // namespace qvr
