/*
 * Turns the words of a qvrbook command line into a call of one subcommand and an exit status. A
 * single table drives the dispatch, the general help and the usage lines of the fixed-count
 * commands, so a command's name must read the same there and in the calls to WrongCount. Status 0
 * means success, 1 means the book or its source was found at fault or an operation failed, and 2
 * means the command line itself was wrong. Subcommands report faults in the book by throwing
 * BookError, which RunQvrbook turns into a message and status 1.
 */
#include "tools/qvrbook/Commands.h"

#include "tools/qvrbook/BookCheck.h"
#include "tools/qvrbook/BookDump.h"
#include "tools/qvrbook/BookFiles.h"
#include "tools/qvrbook/BookLint.h"
#include "tools/qvrbook/RedFlagReport.h"
#include "tools/qvrbook/SynthBook.h"

#include "shell/ProgramVersion.h"

#include <charconv>
#include <ostream>

namespace qvr::book {
namespace {

// The order here is the order in which the help lists the commands. An entry that stops after its
// function gets the empty default for details, so its own help ends with the summary. RunLint and
// RunSynth also write their usage text out by hand, so a change to their arguments has to be made
// in both places.
constexpr Command kCommands[] = {
    {"build", "SRC OUT", "compile the book source in SRC into the book files in OUT", RunBuild},
    {"dump", "PATH", "print a book file record by record", RunDump},
    {"check", "DIR", "verify the book files in DIR", RunCheck},
    {"synth", "OUT [--topics N] [--seed S]", "write a large synthetic book into OUT", RunSynth},
    {"search", "DIR QUERY [--whole-word] [--areas LIST] [--count]",
     "print the records of the book in DIR that match QUERY, then their count; with --count, "
     "only the count",
     RunSearch},
    {"lint", "SRC [--red-flags | --hello-prose]",
     "warn about what in the book source in SRC compiles but reads wrongly (exit 1 when "
     "anything is found); with --red-flags, also list every warning sign by sign and level; "
     "with --hello-prose, print only the Hello, Doctor? sections as plain sentences (for "
     "scripts/reading-level)",
     RunLint},
    {"show", "DIR RECORD --width W [--cell] | DIR (RECORD | --title TITLE) --plain",
     "lay out a topic text record of the book in DIR and print its line records", RunShow,
     "One row per laid-out line, its fields separated by tabs:\n"
     "  line     the line's number, from 0\n"
     "  indent   the line's left indent in pixels\n"
     "  raw      the offset in the record's raw text where the line starts\n"
     "  char     the number of display and break characters on all earlier lines\n"
     "  breaks   the number of break characters on all earlier lines\n"
     "  height   the line's height in pixels\n"
     "  text     the line's display bytes; bytes outside printable ASCII, and the\n"
     "           backslash, as \\xNN\n"
     "W is the layout width in pixels; --cell lays out in a fixed cell font instead of the\n"
     "display font. With --plain the topic is printed as a reader sees it instead: its text,\n"
     "then its Hello, Doctor? and Extra! Extra! sections, wrapped at 80 columns of the cell\n"
     "font (an inline icon shows as [N]). --title picks the topic by its title, in any case.\n"},
};

// Adds a plain "s" for every count but one, so 0 gives "0 problems" and 1 gives "1 problem". It
// suits only words with a regular plural.
std::string Plural(std::size_t count, std::string_view word) {
    return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

// The caller picks the stream: standard output when help was asked for, the error stream when the
// command line was wrong.
void PrintUsage(std::ostream& out) {
    out << "usage: qvrbook COMMAND ARGUMENTS\n";
    for (const Command& command : Commands()) {
        out << "  qvrbook " << command.name << " " << command.usage << "\n      " << command.summary
            << "\n";
    }
    out << "  qvrbook COMMAND --help\n      the command's own help\n"
           "  qvrbook --version\n      the version of Quillory this compiler belongs to\n";
}

// Returns true when the count is wrong, after printing the usage line, so callers simply return 2.
// The line is looked up by name in the table; a name that is not there still returns true but
// prints nothing.
bool WrongCount(std::span<const std::string> arguments, std::size_t count, std::string_view name,
                CommandContext& context) {
    if (arguments.size() == count) {
        return false;
    }
    for (const Command& command : Commands()) {
        if (command.name == name) {
            context.err << "usage: qvrbook " << command.name << " " << command.usage << "\n";
        }
    }
    return true;
}

// Accepts decimal digits only. A sign, a leading blank, an empty text or a number too large for
// size_t makes from_chars fail, and the comparison with the end refuses trailing characters: "12x"
// parses as 12 but stops one short of the end.
bool ReadCount(std::string_view text, std::size_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

// Sums up a book that has already been written, so it must come after WriteBook. Each topic text
// counts one byte more than its length.
void ReportBook(const BookImage& image, const std::string& folder, CommandContext& context) {
    std::size_t topicBytes = 0;
    for (const std::string& text : image.topicTexts) {
        topicBytes += text.size() + 1;
    }
    // Behind the front records the titles come three to a topic: with kFrontRecords + 30 titles
    // this prints 10 topics. The subtraction is unsigned, so the image must hold at least
    // kFrontRecords titles.
    context.out << "qvrbook: wrote " << (image.titles.size() - kFrontRecords) / 3 << " topics ("
                << image.titles.size() << " records, " << topicBytes << " bytes of topic text) to "
                << folder << "\n";
}

} // namespace

std::span<const Command> Commands() {
    return kCommands;
}

// Tries the program-wide options first, then the table. The command's name is compared exactly,
// including case.
int RunQvrbook(std::span<const std::string> arguments, CommandContext& context) {
    if (arguments.size() == 1 && arguments[0] == "--version") {
        context.out << ToolVersionLine("qvrbook");
        return 0;
    }
    // Having no arguments is an error (status 2, usage on the error stream), while asking for help
    // is a success (status 0, usage on standard output), so that help can be piped.
    if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h") {
        PrintUsage(arguments.empty() ? context.err : context.out);
        return arguments.empty() ? 2 : 0;
    }
    for (const Command& command : Commands()) {
        // Checked before the command runs, or "build --help" would take "--help" for a source
        // folder. Only the word directly after the command counts; further along, it is left to
        // the command.
        if (command.name == arguments[0] && arguments.size() >= 2 &&
            (arguments[1] == "--help" || arguments[1] == "-h")) {
            context.out << "usage: qvrbook " << command.name << " " << command.usage << "\n  "
                        << command.summary << "\n"
                        << command.details;
            return 0;
        }
        if (command.name == arguments[0]) {
            try {
                // The command's name is cut off here, so in each Run function arguments[0] is the
                // command's own first argument.
                return command.run(arguments.subspan(1), context);
            } catch (const BookError& error) {
                // These two handlers cover the whole run of a command, which lets the Run
                // functions leave faults in the book uncaught. Other kinds of exception pass
                // through.
                context.err << "qvrbook " << command.name << ": " << error.what() << "\n";
                return 1;
            } catch (const std::bad_alloc&) {
                context.err << "qvrbook " << command.name << ": not enough memory\n";
                return 1;
            }
        }
    }
    context.err << "qvrbook: unknown command \"" << arguments[0] << "\"\n";
    PrintUsage(context.err);
    return 2;
}

// Reads, lays out, writes and reports, in that order. A fault in the source throws out of the
// first two steps, before WriteBook is reached.
int RunBuild(std::span<const std::string> arguments, CommandContext& context) {
    if (WrongCount(arguments, 2, "build", context)) {
        return 2;
    }
    // Nothing is written unless the whole source compiles.
    const BookImage image =
        LayOutBook(ReadBookSource(arguments[0], context.files, context.folders));
    WriteBook(image, arguments[1], context.files, context.folders);
    ReportBook(image, arguments[1], context);
    return 0;
}

int RunDump(std::span<const std::string> arguments, CommandContext& context) {
    if (WrongCount(arguments, 1, "dump", context)) {
        return 2;
    }
    // DumpFile gets both streams and prints its own messages, so only its result is turned into a
    // status here.
    return DumpFile(arguments[0], context.files, context.out, context.err) ? 0 : 1;
}

int RunCheck(std::span<const std::string> arguments, CommandContext& context) {
    if (WrongCount(arguments, 1, "check", context)) {
        return 2;
    }
    // Problems come back as a list instead of an exception, so one run can show several of them,
    // each with the folder's name in front.
    const std::vector<std::string> problems = CheckBook(arguments[0], context.files);
    for (const std::string& problem : problems) {
        context.err << arguments[0] << ": " << problem << "\n";
    }
    if (!problems.empty()) {
        context.err << "qvrbook check: " << Plural(problems.size(), "problem") << "\n";
        return 1;
    }
    context.out << "qvrbook check: " << arguments[0] << " is a sound book\n";
    return 0;
}

// Builds a book source in memory and sends it through the same layout and writing steps as
// RunBuild.
int RunSynth(std::span<const std::string> arguments, CommandContext& context) {
    if (arguments.empty()) {
        // Zero arguments never equal the one asked for, so WrongCount prints the usage and the
        // result is 2.
        return WrongCount(arguments, 1, "synth", context) ? 2 : 0;
    }
    SynthOptions options;
    // Options come in pairs after the folder: in "OUT --topics 5" the name is at index 1 and the
    // value at 2. When an option is repeated, the last one wins.
    for (std::size_t i = 1; i < arguments.size(); i += 2) {
        std::size_t value = 0;
        // The bounds test must stay first, since it keeps arguments[i + 1] from being read when
        // the last option has no value. Options are all parsed before anything is written.
        if (i + 1 >= arguments.size() || !ReadCount(arguments[i + 1], value) ||
            (arguments[i] != "--topics" && arguments[i] != "--seed")) {
            context.err << "usage: qvrbook synth OUT [--topics N] [--seed S]\n";
            return 2;
        }
        if (arguments[i] == "--topics") {
            options.topics = value;
        } else {
            // Only the low 32 bits are kept, so 4294967297 gives the same seed as 1.
            options.seed = static_cast<std::uint32_t>(value);
        }
    }
    const BookImage image = LayOutBook(SynthesizeBook(options));
    WriteBook(image, arguments[0], context.files, context.folders);
    ReportBook(image, arguments[0], context);
    return 0;
}

// Takes the source folder and at most one of the two options, placed after it; giving both makes
// three arguments and is refused.
int RunLint(std::span<const std::string> arguments, CommandContext& context) {
    const bool redFlags = arguments.size() == 2 && arguments[1] == "--red-flags";
    const bool prose = arguments.size() == 2 && arguments[1] == "--hello-prose";
    if (arguments.empty() || arguments.size() > 2 ||
        (arguments.size() == 2 && !redFlags && !prose)) {
        context.err << "usage: qvrbook lint SRC [--red-flags | --hello-prose]\n";
        return 2;
    }
    const LintFindings findings = LintBookSource(arguments[0], context.files, context.folders);
    if (prose) {
        // Only the text, so that it can be piped into a readability tool; warnings still set
        // the exit status.
        for (const std::string& paragraph : findings.helloProse) {
            context.out << paragraph << "\n\n";
        }
        return findings.warnings.empty() ? 0 : 1;
    }
    for (const LintWarning& warning : findings.warnings) {
        // The BookError is built only for its text and not thrown, so a warning shows its place in
        // the same form as a compile error.
        context.out << BookError(warning.place, warning.message).what() << "\n";
    }
    if (redFlags) {
        // The report follows the warnings and does not change the exit status, which depends on
        // the warnings alone.
        WriteRedFlagReport(findings.redFlags, context.out);
    }
    if (!findings.warnings.empty()) {
        // The count goes to the error stream, which leaves only the findings on standard output.
        context.err << "qvrbook lint: " << Plural(findings.warnings.size(), "warning") << "\n";
        return 1;
    }
    context.out << "qvrbook lint: " << arguments[0] << " is clean\n";
    return 0;
}

} // namespace qvr::book
