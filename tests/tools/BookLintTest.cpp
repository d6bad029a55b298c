/*
 * Checks the source linter on text held in memory, and the lint command on a small book in a
 * temporary folder. CleanTopic builds a topic without warnings in which a test swaps the info line
 * or the Hello section, so a warning can be traced to that change and its line. Findings hold
 * warnings, red flags and Hello prose; a separate report groups red flags that name the same sign.
 * The command answers 0 for a clean book, 1 for any warning and 2 for wrong arguments.
 */
#include "tools/qvrbook/BookLint.h"

#include "tests/tools/BookFixture.h"
#include "tools/qvrbook/RedFlagReport.h"

#include <gtest/gtest.h>
#include <sstream>

namespace qvr::book {
namespace {

using qvr::test::TempFolder;
using test::Outcome;
using test::RunTool;
using test::SmallBook;
using test::WriteSource;

// Stored in upper case, while the texts below say "Alpha" and "Burns, first aid": pointers match
// regardless of case.
const std::set<std::string> kTitles = {"ALPHA", "BURNS, FIRST AID"};

// A topic that passes every check; cases below change one line of it.
std::string CleanTopic(const std::string& infoLine = "Plain text.",
                       const std::string& hello = "Call your emergency number now if:\n"
                                                  "- there is chest pain.\n"
                                                  "\n"
                                                  "See a doctor if:\n"
                                                  "- it lasts a week.\n") {
    return "@title Alpha\n"    // 1
           "@summary\n"        // 2
           "A summary.\n"      // 3
           "@info\n"           // 4
           "== Introduction\n" // 5
           + infoLine + "\n" + // 6
           "== Second part\n"  // 7
           "More text.\n"      // 8
           "@hello\n" +        // 9
           hello +             // 10...
           "@extra\nBackground.\n";
}

// Starts with empty findings for each text, so nothing carries over from one case to the next.
LintFindings Lint(const std::string& text) {
    LintFindings findings;
    LintSourceFile(text, "topics/a.txt", true, kTitles, findings);
    return findings;
}

// Only the first word has a capital and only the end a full stop, so the result is one sentence of
// exactly this length: Words(3) gives "Word word word."
std::string Words(int count) {
    std::string text;
    for (int n = 0; n < count; ++n) {
        text += (n ? " word" : "Word");
    }
    return text + ".";
}

TEST(BookLintTest, ACleanTopicHasNoWarningsAndItsSignsAreGathered) {
    // A sentence of 30 words passes, while the next test expects a warning at 31. The short
    // sentence in front must not be added to the count.
    const LintFindings findings = Lint(CleanTopic("Thirty words pass. " + Words(30)));
    EXPECT_TRUE(findings.warnings.empty())
        << findings.warnings.front().place.line << ": " << findings.warnings.front().message;
    ASSERT_EQ(findings.redFlags.size(), 2u);
    EXPECT_EQ(findings.redFlags[0].level, Urgency::Emergency);
    EXPECT_EQ(findings.redFlags[0].text, "there is chest pain.");
    EXPECT_EQ(findings.redFlags[0].place.line, 11);
    EXPECT_EQ(findings.redFlags[1].level, Urgency::Doctor);
}

TEST(BookLintTest, EachFaultIsNamedAtItsLineWithWhatToWriteInstead) {
    struct Case {
        const char* label;
        std::string text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"unknown escape", CleanTopic("this and\\or that"), 6, "\\o is not an escape"},
        {"escape inside a word", CleanTopic("sitting\\rest"), 6, "\\r inside a word"},
        {"escape without its digit", CleanTopic("\\Back pain"), 6,
         "\\B needs one digit 0-9 after it (here it would swallow \"a\")"},
        {"font without its number", CleanTopic("a \\Fever"), 6, "\\F needs a number"},
        {"capital icon", CleanTopic("a [Icon 5] here"), 6, "\"[Icon 5]\" is shown as it stands"},
        {"long sentence", CleanTopic("Short one. " + Words(31)), 6, "a sentence of 31 words"},
        {"long sentence over two lines", CleanTopic("Short one.\n" + Words(31)), 7,
         "a sentence of 31 words"},
        {"pointer to no topic", CleanTopic("See the topic on Sprains."), 6,
         "\"the topic on Sprains\": no topic has that title"},
        {"long heading", CleanTopic("x\n== Twenty-seven characters: ab"), 7,
         "the heading \"Twenty-seven characters: ab\" has 27 characters"},
        {"no emergency level", CleanTopic("x", "See a doctor if:\n- it lasts a week.\n"), 9,
         "has no emergency level"},
        {"level without a list",
         CleanTopic("x", "Call your emergency number now if:\n\nThere is chest pain.\n"), 10,
         "needs a list below it"},
        {"levels out of order",
         CleanTopic("x",
                    "See a doctor if:\n- one.\n\nCall your emergency number now if:\n- two.\n"),
         13, "most urgent first"},
        {"run-on warning",
         CleanTopic("x", "**Call your emergency number** if there is chest pain, breathlessness "
                         "or sweating.\n"),
         10, "write the level as a line of its own"},
    };
    for (const Case& c : cases) {
        const LintFindings findings = Lint(c.text);
        const auto found = std::find_if(
            findings.warnings.begin(), findings.warnings.end(),
            [&](const LintWarning& w) { return w.message.find(c.message) != std::string::npos; });
        // Must be fatal, because found is dereferenced below.
        ASSERT_NE(found, findings.warnings.end())
            << c.label << ": "
            << (findings.warnings.empty() ? "no warning" : findings.warnings.front().message);
        EXPECT_EQ(found->place.line, c.line) << c.label;
        EXPECT_EQ(found->place.file, "topics/a.txt") << c.label;
    }
}

TEST(BookLintTest, SoundTextIsLeftAlone) {
    // In the first line more words follow the title, so the linter cannot take everything up to
    // the full stop as the title.
    const char* lines[] = {
        "See the topic on Alpha for more.",         // a title that exists
        "See the topic on \"Burns, first aid\".",   // a title with a comma, quoted
        "A literal \\* star, \\[icon 2] and \\\\.", // escaped markup
        "Line end.\\RNext and \\F008large\\F000 [icon 2] text.",
        "Numbers 1, 2 and 3 - dashes -- and (brackets) are not words: - -- ().",
    };
    for (const char* line : lines) {
        const LintFindings findings = Lint(CleanTopic(line));
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(findings.warnings.empty()) << line << ": " << findings.warnings.front().message;
    }
    // Counted are Three, words, here, (and) and 4; the lone dash is not.
    EXPECT_EQ(CountWords("Three words here - (and) 4."), 5u);
}

TEST(BookLintTest, HelloProseIsOneCapitalisedSentenceALine) {
    const LintFindings findings = Lint(CleanTopic(
        "x", "[icon 2] **Call your emergency number now if:**\n- there is *chest* pain;\n"
             "- you faint.\n\nSee a doctor if:\n- it lasts a week.\n"));
    // The whole section becomes one string: icon and star markup go, blank lines vanish, and a
    // closing colon or semicolon turns into a full stop.
    ASSERT_EQ(findings.helloProse.size(), 1u);
    EXPECT_EQ(findings.helloProse[0], "Call your emergency number now if.\nThere is chest pain.\n"
                                      "You faint.\nSee a doctor if.\nIt lasts a week.");
}

TEST(BookLintTest, RedFlagReportGroupsSignsByLevelAndMarksDisagreement) {
    // The doctor line comes before the emergency line to show that a group is ordered by urgency
    // and not by input. The two wordings about stools must fall under one name.
    const RedFlagLine lines[] = {
        {Urgency::Doctor, {"topics/b.txt", 20}, "black, tarry stools"},
        {Urgency::Emergency, {"topics/a.txt", 12}, "black or tarry stools"},
        {Urgency::Today, {"topics/c.txt", 3}, "a stiff neck"},
        {Urgency::Today, {"topics/d.txt", 4}, "a stiff neck with a rash"},
        {Urgency::Doctor, {"topics/e.txt", 5}, "it lasts a week"},
    };
    std::ostringstream out;
    WriteRedFlagReport(lines, out);
    const std::string report = out.str();
    const std::size_t tarry = report.find("\nblack or tarry stools  (levels differ)\n"
                                          "  emergency\ttopics/a.txt:12\tblack or tarry stools\n"
                                          "  doctor\ttopics/b.txt:20\tblack, tarry stools\n");
    EXPECT_NE(tarry, std::string::npos) << report;
    // The heading ends right after the name, without the note on differing levels, as both lines
    // about a stiff neck say Today.
    EXPECT_NE(report.find("\nstiff neck\n  today\ttopics/c.txt:3"), std::string::npos) << report;
    EXPECT_NE(report.find("5 signs listed; 1 name none"), std::string::npos) << report;
}

TEST(BookLintTest, TheCommandPrintsFileAndLineAndFailsOnAnyWarning) {
    TempFolder source;
    auto files = SmallBook();
    WriteSource(source, files);
    // The small book's sections have no levels and run on: each topic is warned about twice.
    const Outcome warned = RunTool({"lint", source.Path()});
    EXPECT_EQ(warned.status, 1);
    EXPECT_NE(warned.out.find("topics/a.txt:"), std::string::npos) << warned.out;
    // Three topics with two warnings each make 6, so the front matter and the tips add none.
    EXPECT_NE(warned.err.find("qvrbook lint: 6 warnings"), std::string::npos) << warned.err;

    for (const char* name : {"topics/a.txt", "topics/b.txt", "topics/c.txt"}) {
        std::string& text = files[name];
        // 7 is the length of "@hello" and its line break, so the marker stays and everything after
        // it goes. That includes the old Extra section, which is why the new text brings its own.
        text.replace(text.find("@hello\n") + 7, std::string::npos,
                     "Call your emergency number now if:\n- you faint.\n\nSee a doctor if:\n- "
                     "it lasts a week or more, or comes back.\n@extra\nBackground that is long "
                     "enough for the program to offer its button.\n");
    }
    WriteSource(source, files);
    const Outcome clean = RunTool({"lint", source.Path(), "--red-flags"});
    EXPECT_EQ(clean.status, 0) << clean.out << clean.err;
    // The report files the sign under its own name for it, not under the source's words "you
    // faint".
    EXPECT_NE(clean.out.find("fainting or collapse\n  emergency\ttopics/a.txt:"), std::string::npos)
        << clean.out;
    EXPECT_NE(clean.out.find("is clean"), std::string::npos);

    // What the compiler refuses is a warning too.
    source.Write("tips.txt", "no sentence here\n");
    const Outcome broken = RunTool({"lint", source.Path()});
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.out.find("tips.txt:1:"), std::string::npos) << broken.out;

    // Wrong arguments give 2 even though the broken tips file, which alone would give 1, is still
    // in the folder.
    EXPECT_EQ(RunTool({"lint"}).status, 2);
    EXPECT_EQ(RunTool({"lint", source.Path(), "--loud"}).status, 2);
}

} // namespace
} // namespace qvr::book
