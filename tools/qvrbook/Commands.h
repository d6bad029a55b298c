#pragma once
// The qvrbook command line: one table of subcommands, each a function of its arguments.

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace qvr {
class FileSystem;
class Folders;
} // namespace qvr

namespace qvr::book {

// What a subcommand may use; the program's main hands in the real machine.
struct CommandContext {
    FileSystem& files;
    Folders& folders;
    std::ostream& out;
    std::ostream& err;
};

struct Command {
    std::string_view name;
    std::string_view usage; // the arguments, for the help text
    std::string_view summary;
    int (*run)(std::span<const std::string> arguments, CommandContext& context);
    std::string_view details = {}; // more for "qvrbook COMMAND --help", such as output columns
};

// Every subcommand qvrbook knows; new ones are added to the table in Commands.cpp.
std::span<const Command> Commands();

// Runs "qvrbook ARGS..." (arguments without the program name); returns the exit status.
int RunQvrbook(std::span<const std::string> arguments, CommandContext& context);

int RunBuild(std::span<const std::string> arguments, CommandContext& context);
int RunDump(std::span<const std::string> arguments, CommandContext& context);
int RunCheck(std::span<const std::string> arguments, CommandContext& context);
int RunSynth(std::span<const std::string> arguments, CommandContext& context);
int RunSearch(std::span<const std::string> arguments, CommandContext& context); // BookSearch.cpp
int RunShow(std::span<const std::string> arguments, CommandContext& context);
int RunLint(std::span<const std::string> arguments, CommandContext& context);

} // namespace qvr::book
