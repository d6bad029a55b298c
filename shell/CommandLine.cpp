/*
 * Answers the arguments that ask only for a text. FindInfoRequest picks the request out of the
 * argument list and InfoText turns it into the string to print; neither prints or ends the program
 * itself.
 */
#include "shell/CommandLine.h"

#include "shell/StringTable.h"

namespace qvr {
namespace {

constexpr std::string_view kUsage =
    "usage: quillory [--ini PATH]\n"
    "       quillory --help | --version\n"
    "Shows Quillory, a household health reference book: common complaints, their home\n"
    "treatments and when to see a doctor. In an emergency, call your local emergency number.\n"
    "\n"
    "  --ini PATH, --ini=PATH  use the settings file PATH instead of the usual one\n"
    "  -h, --help              show this help and end\n"
    "  --version               show the version and end\n"
    "\n"
    "Without --ini the settings file is $QUILLORY_INI, else\n"
    "$XDG_CONFIG_HOME/quillory/QUILLORY.INI (~/.config/quillory/QUILLORY.INI).\n"
    "One copy runs for each settings file: a second start brings the running copy to the front.\n";

} // namespace

// Arguments it does not know are passed over, including the one-word form --ini=PATH, which needs
// no skipping.
InfoRequest FindInfoRequest(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--ini") {
            // Steps over the path, so "--ini --help --version" gives Version: --help is the file
            // name there. When --ini comes last, the index runs past the end and the loop simply
            // stops.
            ++i;
        } else if (argument == "--help" || argument == "-h") {
            return InfoRequest::Help;
        } else if (argument == "--version") {
            return InfoRequest::Version;
        }
    }
    return InfoRequest::None;
}

std::string InfoText(InfoRequest request) {
    switch (request) {
    case InfoRequest::Help:
        return std::string(kUsage);
    case InfoRequest::Version:
        return std::string(strings::kProgramTitle) + " " + std::string(strings::kProgramVersion) +
               "\n";
    case InfoRequest::None:
        break;
    }
    // Reached for None, which has no text: the caller gets an empty string.
    return {};
}

} // namespace qvr
