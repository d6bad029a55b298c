/*
 * Checks the two forms of the show command: --cell prints the fields of each laid-out line,
 * --plain a readable topic wrapped at 80 columns. The fixture writes one hand-made record whose
 * layout can be worked out byte by byte; the plain test compiles the small book and looks a topic
 * up by title. A missing book, record or title gives status 1, wrong arguments give 2.
 */
#include "tools/qvrbook/BookShow.h"

#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixFolders.h"
#include "tests/support/BookFileBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/BookFixture.h"
#include "tools/qvrbook/Commands.h"

#include <gtest/gtest.h>
#include <sstream>

namespace qvr::book {
namespace {

using book::test::Outcome;

class BookShowTest : public ::testing::Test {
protected:
    void SetUp() override {
        qvr::test::ContentSetFiles book;
        book.titles.AddText("Record one");
        book.shortTexts.AddText("short");
        // The expected rows depend on these byte positions: \R occupies bytes 7 and 8, so the
        // second line starts at 9, and "five" starts at 33.
        book.topicTexts.AddText("Ab\\F8Cd\\R\\M2one two\\I1three four five\\N3\\T2w\\\\e\xE9");
        book.WriteTo(folder);
    }
    // Takes a copy so that it can put the command's name in front; callers list only what follows
    // it.
    Outcome Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "show");
        return book::test::RunTool(arguments);
    }
    qvr::test::TempFolder folder;
};

TEST_F(BookShowTest, CellLayoutPrintsOneRowPerLineRecord) {
    // The second line has 19 characters including its last space; "five" would make 23, past
    // twenty columns, so it moves down. The character indexes follow: 4 after "AbCd", then 4 + 19
    // = 23.
    const Outcome shown = Run({folder.Path(), "1", "--width", "100", "--cell"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    // line, indent, raw start, character index, break count, height, display text. The large
    // variant makes every line 20 high; \M2 indents only the lines started after it (shown as
    // two blank cells); twenty columns are filled whatever the width; the icon (\x84), the note
    // marker (\x83) and the tab cell (\x81) are one byte each.
    EXPECT_EQ(shown.out, "0\t0\t0\t0\t0\t20\tAbCd\n"
                         "1\t0\t9\t4\t1\t20\tone two\\x84three four \n"
                         "2\t2\t33\t23\t5\t20\t  five\\x83\\x81w\\x5Ce\\xE9\n");
}

TEST_F(BookShowTest, BadArgumentsAndMissingRecordsAreRefusedCalmly) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    };
    // The book has one record and numbering starts at 1, so 0 and 9 both miss.
    const Case cases[] = {
        {{folder.Path(), "1", "--cell"}, 2, "usage: qvrbook show"},
        {{folder.Path(), "1", "--cell", "--cell"}, 2, "the width must be"},
        {{folder.Path(), "1", "--width", "5", "--cell"}, 2, "the width must be"},
        {{folder.Path(), "x", "--width", "100"}, 2, "usage: qvrbook show"},
        {{folder.Path(), "1", "--width", "100", "--wide"}, 2, "usage: qvrbook show"},
        {{folder.Path(), "9", "--width", "100", "--cell"}, 1, "no record 9"},
        {{folder.Path(), "0", "--width", "100", "--cell"}, 1, "no record 0"},
        {{folder.File("nothing"), "1", "--width", "100", "--cell"}, 1, "cannot read"},
    };
    for (const Case& c : cases) {
        const Outcome shown = Run(c.arguments);
        // The second argument labels a failure, so a case needs at least two.
        EXPECT_EQ(shown.status, c.status) << c.arguments[1];
        EXPECT_NE(shown.err.find(c.message), std::string::npos) << shown.err;
        EXPECT_TRUE(shown.out.empty());
    }
}

TEST(BookShow, PlainTopicIsWrappedAtEightyColumnsWithItsSections) {
    qvr::test::TempFolder source;
    auto files = book::test::SmallBook();
    std::string& alpha = files["topics/a.txt"];
    std::string paragraph;
    // About 1,110 characters in one paragraph, enough for some 14 lines of 80, so wrapping has to
    // take place.
    for (int n = 0; n < 40; ++n) {
        paragraph += "Sentence number " + std::to_string(n) + " is here. ";
    }
    // The blank line at the end keeps the original text a paragraph of its own.
    alpha.insert(alpha.find("Some text for part 1."), paragraph + "[icon 3] After.\n\n");
    book::test::WriteSource(source, files);
    qvr::test::TempFolder out;
    ASSERT_EQ(book::test::RunTool({"build", source.Path(), out.Path()}).status, 0);

    const Outcome shown = book::test::RunTool({"show", out.Path(), "--title", "ALPHA", "--plain"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    std::istringstream lines(shown.out);
    std::string line;
    std::size_t count = 0;
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 80u) << line;
        // No raw escape, tab cell or icon cell may reach plain output; the icon appears as [3]
        // instead.
        EXPECT_EQ(line.find_first_of("\\\x81\x84"), std::string::npos) << line;
        ++count;
    }
    EXPECT_GT(count, 10u);
    // Position 0 means nothing is printed before the title. Asking for ALPHA found Alpha, so the
    // lookup ignores case.
    EXPECT_EQ(shown.out.find("Alpha\n\nPart 1 of Alpha\nSentence number 0 is here."), 0u)
        << shown.out;
    EXPECT_NE(shown.out.find("[3] After."), std::string::npos);
    EXPECT_NE(shown.out.find("\nHello, Doctor?\n\nSee a doctor"), std::string::npos);
    EXPECT_NE(shown.out.find("\nExtra! Extra!\n\nBackground for Alpha"), std::string::npos);

    const Outcome missing =
        book::test::RunTool({"show", out.Path(), "--title", "Omega", "--plain"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no record is titled \"Omega\""), std::string::npos);
    // In turn: --title without --plain, --plain together with --width, and --title without a
    // value.
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"show", out.Path(), "--title", "Alpha"},
          {"show", out.Path(), "10", "--plain", "--width", "100"},
          {"show", out.Path(), "--title"}}) {
        EXPECT_EQ(book::test::RunTool(wrong).status, 2) << wrong.back();
    }
}

TEST(BookShow, DisplayTextEscapesEverythingOutsidePrintableAscii) {
    // Space (0x20) and ~ (0x7E) are the ends of the range shown as it is; 0x1F and 0x7F lie just
    // outside. The backslash is escaped too, so one in the output can only start an escape.
    EXPECT_EQ(EscapeDisplay(std::string_view("a\\b\x1F\x7F ~\x80\xFF", 9)),
              "a\\x5Cb\\x1F\\x7F ~\\x80\\xFF");
    // The length is given because a view made from the literal alone would stop at the zero byte
    // and be empty.
    EXPECT_EQ(EscapeDisplay(std::string_view("\0x", 2)), "\\x00x");
}

} // namespace
} // namespace qvr::book
