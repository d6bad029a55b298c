/*
 * Checks the search command and its area list against a book compiled for the purpose. Before each
 * fixture test the small source tree is written and built, then searched through the same command
 * entry point. The topics sort as Alpha, beta and Gamma from record 10 on, three records each,
 * which fixes the expected numbers: Hello sections are 11, 14 and 17, Extra sections 12, 15 and
 * 18.
 */
#include "tools/qvrbook/BookSearch.h"

#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixFolders.h"
#include "tests/tools/BookFixture.h"
#include "tools/qvrbook/Commands.h"

#include <gtest/gtest.h>
#include <sstream>

namespace qvr::book {
namespace {

using qvr::test::TempFolder;

using test::Outcome;
using test::RunTool;

class BookSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteSource(source, test::SmallBook());
        // A fatal failure in SetUp keeps the test body from running without a book.
        ASSERT_EQ(RunTool({"build", source.Path(), out.File("book")}).status, 0);
    }
    std::string Book() const { return out.File("book"); }

    TempFolder source;
    TempFolder out;
};

TEST_F(BookSearchTest, PrintsEachMatchingRecordAndTheCount) {
    struct Case {
        const char* label;
        std::vector<std::string> options;
        const char* query;
        std::string printed;
    };
    // The Hello records hold "doctor" and the Extra records do not; with "background" it is the
    // other way round. DOCTOR shows that case is ignored. Finding nothing is still a success with
    // status 0.
    const Case cases[] = {
        {"default areas",
         {},
         "DOCTOR",
         "11\tAlpha - Hello, Doctor?\n14\tbeta - Hello, Doctor?\n17\tGamma - Hello, Doctor?\n3 "
         "records found\n"},
        {"one area", {"--areas", "extra"}, "doctor", "0 records found\n"},
        {"extra only",
         {"--areas", "extra"},
         "background",
         "12\tAlpha - Extra! Extra!\n15\tbeta - Extra! Extra!\n18\tGamma - Extra! Extra!\n"
         "3 records found\n"},
        {"whole word rejects a part", {"--whole-word"}, "doct", "0 records found\n"},
        {"whole word",
         {"--whole-word", "--areas", "hello,topics"},
         "doctor",
         "11\tAlpha - Hello, Doctor?\n14\tbeta - Hello, Doctor?\n17\tGamma - Hello, Doctor?\n3 "
         "records found\n"},
        {"count only", {"--count"}, "DOCTOR", "3\n"},
        {"count of nothing", {"--areas", "extra", "--count"}, "doctor", "0\n"},
        {"on one thread", {"--count", "--threads", "1"}, "DOCTOR", "3\n"},
        {"on eight threads (a book this small runs on one)",
         {"--threads", "8", "--count"},
         "DOCTOR",
         "3\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"search", Book(), c.query};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Outcome outcome = RunTool(arguments);
        EXPECT_EQ(outcome.status, 0) << c.label << ": " << outcome.err;
        EXPECT_EQ(outcome.out, c.printed) << c.label;
    }
}

TEST_F(BookSearchTest, BadArgumentsAndMissingBooks) {
    EXPECT_EQ(RunTool({"search", Book()}).status, 2);
    EXPECT_EQ(RunTool({"search", Book(), "doctor", "--areas", "topics,index"}).status, 2);
    EXPECT_EQ(RunTool({"search", Book(), "doctor", "--areas"}).status, 2);
    EXPECT_EQ(RunTool({"search", Book(), "doctor", "--fast"}).status, 2);
    // 1 and 8 are accepted above, so 0 and 9 lie just outside the range. 12 makes sure that more
    // than the first digit is read.
    for (const char* threads : {"0", "9", "12", "x", ""}) {
        EXPECT_EQ(RunTool({"search", Book(), "doctor", "--threads", threads}).status, 2) << threads;
    }
    EXPECT_EQ(RunTool({"search", Book(), "doctor", "--threads"}).status, 2);
    const Outcome missing = RunTool({"search", out.File("nothing"), "doctor"});
    // The arguments are well formed here, so the answer is 1 and not the 2 for wrong usage.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot open the book files"), std::string::npos);
}

TEST(ParseSearchAreasTest, Names) {
    const auto all = ParseSearchAreas("credits,advisors,foreword,topics,hello,extra");
    // Fatal, because reading through an empty optional is undefined.
    ASSERT_TRUE(all.has_value());
    EXPECT_TRUE(all->credits && all->advisors && all->foreword && all->topics && all->hello &&
                all->extra);
    const auto two = ParseSearchAreas("foreword,hello");
    ASSERT_TRUE(two.has_value());
    EXPECT_TRUE(two->foreword && two->hello);
    EXPECT_FALSE(two->credits || two->advisors || two->topics || two->extra);
    // An empty list, an empty name after the last comma and a capital letter each make the whole
    // list invalid.
    EXPECT_FALSE(ParseSearchAreas("").has_value());
    EXPECT_FALSE(ParseSearchAreas("topics,").has_value());
    EXPECT_FALSE(ParseSearchAreas("Topics").has_value());
}

} // namespace
} // namespace qvr::book
