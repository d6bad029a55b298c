/*
 * Checks how a list of program arguments is reduced to one information request, and what text each
 * request yields. The first test runs a table of argument lists through FindInfoRequest, and the
 * second inspects the strings that InfoText returns.
 */
#include "shell/CommandLine.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

TEST(CommandLineTest, FindsTheFirstRequestOutsideTheIniPath) {
    struct Case {
        std::vector<std::string> arguments;
        InfoRequest expected;
    };
    // The word after "--ini" is skipped as its path, so "--ini --help --version" passes over
    // "--help" and finds Version. Only whole words match, which is why "--helpful" and "-version"
    // give None.
    const Case cases[] = {
        {{}, InfoRequest::None},
        {{"--ini", "/tmp/q.ini"}, InfoRequest::None},
        {{"--help"}, InfoRequest::Help},
        {{"-h"}, InfoRequest::Help},
        {{"--version"}, InfoRequest::Version},
        // Qt's own options come before the application object takes them out.
        {{"-platform", "offscreen", "--version"}, InfoRequest::Version},
        {{"--ini=/tmp/q.ini", "--help"}, InfoRequest::Help},
        {{"--version", "--help"}, InfoRequest::Version},
        // A settings file may be called anything, even "--help".
        {{"--ini", "--help"}, InfoRequest::None},
        {{"--ini", "--help", "--version"}, InfoRequest::Version},
        {{"--helpful", "-version", "--versions", "--ini=--help"}, InfoRequest::None},
        {{"--ini"}, InfoRequest::None},
    };
    for (const Case& c : cases) {
        // The rows carry no label, so the quoted arguments are what tells a failing row from the
        // others.
        std::string shown;
        for (const auto& a : c.arguments) {
            shown += "'" + a + "' ";
        }
        EXPECT_EQ(FindInfoRequest(c.arguments), c.expected) << shown;
    }
}

TEST(CommandLineTest, TextsNameTheOptionsAndTheVersion) {
    const std::string help = InfoText(InfoRequest::Help);
    for (const char* option : {"--ini PATH", "--help", "--version", "QUILLORY_INI"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(help.back(), '\n');
    const std::string version = InfoText(InfoRequest::Version);
    EXPECT_TRUE(version.starts_with("Quillory ")) << version;
    EXPECT_EQ(version.back(), '\n');
    EXPECT_EQ(InfoText(InfoRequest::None), "");
}

} // namespace
} // namespace qvr
