/*
 * Drives the qvrbook commands through RunTool and judges them by exit status and by the text on
 * the two output streams. The tests write a small source book to a temporary folder and build it
 * into a second one. They then check it, dump it, damage its files or spoil the source first. A
 * refusal must name the file and line at fault, and a failed build must leave the output folder as
 * it was. Where a test checks or dumps a book, the build comes first.
 */
#include "tools/qvrbook/Commands.h"

#include "shell/ProgramVersion.h"

#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixFolders.h"
#include "tests/tools/BookFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace qvr::book {
namespace {

using qvr::test::TempFolder;
using test::SmallBook;
using test::TopicSource;
using test::WriteSource;

using test::Outcome;
using test::RunTool;

TEST(CommandsTest, BuildWritesEveryFileAndCheckAcceptsIt) {
    TempFolder source;
    WriteSource(source, SmallBook());
    TempFolder out;
    const Outcome built = RunTool({"build", source.Path(), out.File("book")});
    ASSERT_EQ(built.status, 0) << built.err;
    // Nine front records and three records for each of the 3 topics make 9 + 3 * 3 = 18.
    EXPECT_NE(built.out.find("wrote 3 topics (18 records"), std::string::npos) << built.out;
    for (const char* name : {"CHTITLE.MED", "CHTITLE.MDX", "KBXSmall.MED", "KBXSmall.MDX",
                             "KBXLarge.MED", "KBXLarge.MDX", "ChptTree.MED", "TIPS.TXT"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(out.File("book/") + name)) << name;
    }
    // No temporary file is left behind beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.File("book")),
                            std::filesystem::directory_iterator()),
              8);
    // Reading the fresh book back ties the two commands together: what build lays out, check must
    // accept without a complaint.
    const Outcome checked = RunTool({"check", out.File("book")});
    EXPECT_EQ(checked.status, 0) << checked.err;
}

// Each case spoils one file of an otherwise good book, so the first error reported can come from
// that file alone.
TEST(CommandsTest, MalformedSourceIsReportedWithItsPlaceAndNothingIsWritten) {
    struct Case {
        const char* label;
        const char* file;
        std::string contents;
        const char* message;
    };
    // The cut-off cases are taken from this text. Dropping everything from "@hello" or "@extra" on
    // leaves the sections before it whole, so the missing one is the first fault met.
    const std::string good = TopicSource("Alpha", 3);
    const Case cases[] = {
        {"non-ASCII byte", "topics/a.txt",
         "@title Alpha\n@summary\nSum.\n@info\n== One\nCaf\xC3\xA9 au lait.\n== Two\nText.\n",
         "topics/a.txt:6: non-ASCII character U+00E9"},
        {"missing section", "topics/a.txt", good.substr(0, good.find("@hello")),
         "topics/a.txt:14: missing section @hello (Hello, Doctor?)"},
        {"missing extra", "topics/a.txt", good.substr(0, good.find("@extra")),
         "topics/a.txt:16: missing section @extra (Extra! Extra!)"},
        {"title not starting with a letter", "topics/a.txt", TopicSource("3-day fever"),
         "topics/a.txt:1: the title \"3-day fever\" must start with a letter A-Z"},
        {"tip naming no topic", "tips.txt", "@sentence More about %s.\nnowhere | A tip.\n",
         "tips.txt:2: the tip names no topic: \"nowhere\""},
        {"too few tips", "tips.txt", test::TipsSource("Alpha", 35),
         "tips.txt:37: the book needs exactly 36 tips; the tips file has 35"},
        {"sentence without %s", "tips.txt", "@sentence More about it.\n",
         "tips.txt:1: the @sentence needs exactly one %s"},
        {"duplicate title", "topics/c.txt", TopicSource("ALPHA"),
         "topics/c.txt:1: the title \"ALPHA\" is already used by topics/a.txt"},
        {"one part only", "topics/a.txt", TopicSource("Alpha", 1),
         "topics/a.txt:5: the Info text needs at least two parts"},
        {"too many parts", "topics/a.txt", TopicSource("Alpha", 46),
         "topics/a.txt:141: too many parts: a topic holds at most 45"},
        {"text before the first heading", "topics/a.txt",
         "@title Alpha\n@summary\nS.\n@info\nLoose text.\n== One\nA.\n",
         "topics/a.txt:5: text before the first part heading"},
        {"short section", "topics/a.txt",
         good.substr(0, good.find("@hello")) + "@hello\nSee a doctor.\n@extra\n" +
             std::string(80, 'x') + "\n",
         "topics/a.txt:15: the Hello, Doctor? section is too short (13 characters)"},
        {"icon out of range", "topics/a.txt", "@title Alpha\n@icon 9\n",
         "topics/a.txt:2: @icon takes a number from 1 to 6"},
        {"unknown directive", "topics/a.txt", "@title Alpha\n@helo\n",
         "topics/a.txt:2: unknown directive @helo"},
        {"section title in a title", "topics/a.txt", TopicSource("Flu - Hello, Doctor?"),
         "topics/a.txt:1: the title may not contain \"- Hello, Doctor?\""},
        {"missing front matter", "front/credits.txt", "",
         "front/credits.txt:1: the file has no @title"},
    };
    for (const Case& c : cases) {
        TempFolder source;
        auto files = SmallBook();
        // Replaces a file of the small book, or adds one when the name is new to it.
        files[c.file] = c.contents;
        WriteSource(source, files);
        TempFolder out;
        const Outcome built = RunTool({"build", source.Path(), out.File("book")});
        EXPECT_EQ(built.status, 1) << c.label;
        EXPECT_NE(built.err.find(c.message), std::string::npos) << c.label << ": got " << built.err;
        // The output folder must not even have been created, so the whole source has to be
        // accepted before anything is written.
        EXPECT_FALSE(std::filesystem::exists(out.File("book"))) << c.label;
    }
}

TEST(CommandsTest, FailedBuildLeavesTheOldBookAlone) {
    TempFolder source;
    WriteSource(source, SmallBook());
    TempFolder out;
    // This builds straight into an existing folder, so that the second build has an old book it
    // could harm.
    ASSERT_EQ(RunTool({"build", source.Path(), out.Path()}).status, 0);
    const std::string before = out.Read("KBXLarge.MED");
    // The bytes E2 82 AC decode to U+20AC, which has no ASCII form and stops the build at the
    // first line of the topic.
    source.Write("topics/b.txt", "@title \xE2\x82\xAC uro\n");
    const Outcome failed = RunTool({"build", source.Path(), out.Path()});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("topics/b.txt:1: non-ASCII character U+20AC"), std::string::npos)
        << failed.err;
    // The topic text file must be the same byte for byte, not merely still present.
    EXPECT_EQ(out.Read("KBXLarge.MED"), before);
}

// Status 2 goes with a wrong command line and prints usage or names the unknown command. Status 1
// is for a well-formed command that cannot be carried out.
TEST(CommandsTest, UsageAndBadArgumentsAreRefusedCalmly) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    };
    // "many" is not a number and gets the usage text, while 21843 is a number out of range and
    // gets status 1. The limit follows from the record count: 9 + 3 * 21842 = 65535, and one more
    // topic would need 65538. The synth and dump cases name places that do not exist, yet the
    // complaint is about the count or the kind of file, so those are judged first.
    const Case cases[] = {
        {{}, 2, "usage: qvrbook COMMAND"},
        {{"frobnicate"}, 2, "unknown command \"frobnicate\""},
        {{"build", "only-one"}, 2, "usage: qvrbook build SRC OUT"},
        {{"synth", "/tmp/x", "--topics", "many"}, 2, "usage: qvrbook synth"},
        {{"synth", "/nonexistent-qvr/x", "--topics", "21843"},
         1,
         "--topics must be from 1 to 21842"},
        {{"check", "/nonexistent-qvr"}, 1, "cannot read /nonexistent-qvr/CHTITLE.MED"},
        {{"dump", "/nonexistent-qvr/notes.doc"}, 1, "is not a book file"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = RunTool(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.message;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    }
}

TEST(CommandsTest, CheckFindsDamage) {
    TempFolder source;
    WriteSource(source, SmallBook());
    TempFolder out;
    ASSERT_EQ(RunTool({"build", source.Path(), out.Path()}).status, 0);
    std::string tree = out.Read("ChptTree.MED");
    tree[0] = 1; // entry 0 becomes listable-looking
    out.Write("ChptTree.MED", tree);
    std::string small = out.Read("KBXSmall.MDX");
    // Four bytes are one whole index entry, so the file still divides evenly and the fault shows
    // as a count that disagrees with the other files.
    small.resize(small.size() - 4); // one record short
    out.Write("KBXSmall.MDX", small);
    Outcome checked = RunTool({"check", out.Path()});
    EXPECT_EQ(checked.status, 1);
    EXPECT_NE(checked.err.find("record counts differ"), std::string::npos) << checked.err;

    // Building again repairs both files. The string still holds the damaged tree, which is put
    // back alone so that its own message can be seen without the count error.
    ASSERT_EQ(RunTool({"build", source.Path(), out.Path()}).status, 0);
    out.Write("ChptTree.MED", tree);
    checked = RunTool({"check", out.Path()});
    EXPECT_NE(checked.err.find("chapter tree entry 0 is not 0"), std::string::npos) << checked.err;
}

// One cut file could upset many records at once. The test holds check to a single line for it,
// followed by the total.
TEST(CommandsTest, CheckReportsACutFileOnceAndCountsItsProblems) {
    TempFolder source;
    WriteSource(source, SmallBook());
    TempFolder out;
    ASSERT_EQ(RunTool({"build", source.Path(), out.Path()}).status, 0);
    std::string large = out.Read("KBXLarge.MED");
    large.resize(large.size() / 3);
    out.Write("KBXLarge.MED", large);
    const Outcome checked = RunTool({"check", out.Path()});
    EXPECT_EQ(checked.status, 1);
    // Two line ends mean two lines: the problem itself and the closing count. A message for each
    // lost record would raise the number.
    EXPECT_EQ(std::count(checked.err.begin(), checked.err.end(), '\n'), 2) << checked.err;
    EXPECT_NE(checked.err.find("KBXLarge.MED: "), std::string::npos) << checked.err;
    EXPECT_NE(checked.err.find("the file may be cut short"), std::string::npos) << checked.err;
    // The line end after "problem" also pins the singular form for a count of one.
    EXPECT_NE(checked.err.find("qvrbook check: 1 problem\n"), std::string::npos) << checked.err;
}

TEST(CommandsTest, EachCommandsHelpGoesToStandardOutputAndShowNamesItsColumns) {
    for (const Command& command : Commands()) {
        // The help option must win over the check for missing arguments: "build" with one ordinary
        // argument gives status 2, but with --help it gives 0.
        const Outcome help = RunTool({std::string(command.name), "--help"});
        EXPECT_EQ(help.status, 0) << command.name;
        EXPECT_NE(help.out.find("usage: qvrbook " + std::string(command.name)), std::string::npos);
        EXPECT_TRUE(help.err.empty()) << help.err;
    }
    const Outcome show = RunTool({"show", "--help"});
    for (const char* column : {"line", "indent", "raw", "char", "breaks", "height", "text"}) {
        // The leading line end and two spaces make the match start a line of the column list, so
        // the word turning up in running text does not count.
        EXPECT_NE(show.out.find(std::string("\n  ") + column + " "), std::string::npos) << column;
    }
}

TEST(CommandsTest, VersionGoesToStandardOutput) {
    const Outcome version = RunTool({"--version"});
    EXPECT_EQ(version.status, 0);
    // The whole output is compared, so an extra line or a missing line end fails.
    EXPECT_EQ(version.out, "qvrbook (Quillory) " + std::string(kVersionNumber) + "\n");
    EXPECT_TRUE(version.err.empty()) << version.err;
    EXPECT_NE(RunTool({"--help"}).out.find("qvrbook --version"), std::string::npos);
}

TEST(CommandsTest, DumpPrintsEachKindOfFile) {
    TempFolder source;
    WriteSource(source, SmallBook());
    TempFolder out;
    ASSERT_EQ(RunTool({"build", source.Path(), out.Path()}).status, 0);
    const Outcome titles = RunTool({"dump", out.File("CHTITLE.MDX")});
    EXPECT_EQ(titles.status, 0);
    // Topics start at record 10. Record 11 is therefore the second record of the first topic, the
    // one titled "Alpha - Hello, Doctor?".
    EXPECT_NE(titles.out.find("record 11"), std::string::npos);
    EXPECT_NE(titles.out.find("Alpha - Hello, Doctor?"), std::string::npos);
    const Outcome tree = RunTool({"dump", out.File("ChptTree.MED")});
    // The key can be read off the value: 196618 is 3 * 65536 + 10, or 0x3000A, which are the low
    // five hex digits of 0x1023000A. It joins kind 3 to record number 10.
    EXPECT_NE(tree.out.find("entry 10  0x1023000A  key 196618  number 10  kind 3  icon 2  "
                            "level 0  listable"),
              std::string::npos)
        << tree.out;
    const Outcome tips = RunTool({"dump", out.File("TIPS.TXT")});
    // A tip begins with the record number of its topic in three digits, here 010 for the first
    // topic.
    EXPECT_NE(tips.out.find("string 51: topic 010: Tip number 1."), std::string::npos) << tips.out;
}

} // namespace
} // namespace qvr::book
