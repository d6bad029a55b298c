/*
 * Checks how the settings file and the user data folder are chosen from the command line and a set
 * of known folders. Arguments, folders and the folder check are all handed in as values, so the
 * expected paths are fixed text. IniArgument extracts the path, SettingsFilePath and the two user
 * data functions turn it and the folders into a location, and IniArgumentProblem gives the message
 * for an option that can't be used. Most tests walk a table and print the label of the row that
 * fails.
 */
#include "shell/SettingsLocation.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

// The value may follow as its own argument or after an equals sign. "--initial" shares the first
// five characters but must not match, so a bare prefix test would not do.
TEST(SettingsLocationTest, IniArgumentTakesBothSpellingsAndTheLastWins) {
    EXPECT_EQ(IniArgument({}), "");
    EXPECT_EQ(IniArgument({"--ini", "/a.ini"}), "/a.ini");
    EXPECT_EQ(IniArgument({"--ini=/b.ini"}), "/b.ini");
    EXPECT_EQ(IniArgument({"--ini", "/a.ini", "--ini=/b.ini"}), "/b.ini");
    EXPECT_EQ(IniArgument({"--ini"}), ""); // a dangling option names nothing
    EXPECT_EQ(IniArgument({"--initial"}), "");
}

TEST(SettingsLocationTest, SettingsFileFollowsArgumentThenVariableThenXdg) {
    struct Case {
        const char* label;
        std::string_view argument;
        UserFolders folders;
        std::string expected;
    };
    // The four folder texts are, in order, the variable's settings file, the XDG configuration
    // folder, the XDG data folder and the home folder. An empty text means not known, so each
    // later row blanks one more source to expose the next.
    const Case cases[] = {
        {"argument wins", "/x/my.ini", {"/env.ini", "/cfg", "", "/home/u"}, "/x/my.ini"},
        {"variable next", "", {"/env.ini", "/cfg", "", "/home/u"}, "/env.ini"},
        {"xdg folder", "", {"", "/cfg", "", "/home/u"}, "/cfg/quillory/QUILLORY.INI"},
        {"xdg with slash", "", {"", "/cfg/", "", "/home/u"}, "/cfg/quillory/QUILLORY.INI"},
        {"relative xdg ignored",
         "",
         {"", "cfg", "", "/home/u"},
         "/home/u/.config/quillory/QUILLORY.INI"},
        {"home default", "", {"", "", "", "/home/u"}, "/home/u/.config/quillory/QUILLORY.INI"},
        {"nothing known", "", {"", "", "", ""}, "QUILLORY.INI"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingsFilePath(c.argument, c.folders), c.expected) << c.label;
    }
}

// With neither a data folder nor a home folder the answer is empty, not a lone slash.
TEST(SettingsLocationTest, FallbackUserDataFolderEndsWithSlash) {
    EXPECT_EQ(FallbackUserDataFolder({"", "", "/data", "/home/u"}), "/data/quillory/");
    EXPECT_EQ(FallbackUserDataFolder({"", "", "", "/home/u"}), "/home/u/.local/share/quillory/");
    EXPECT_EQ(FallbackUserDataFolder({"", "", "", ""}), "");
}

// The program folder is used when it is writable and carries no installed marker; either condition
// failing moves the data to the user's folder.
TEST(SettingsLocationTest, InstalledCopiesKeepUserDataInTheXdgFolder) {
    const UserFolders folders{"", "", "/data", "/home/u"};
    struct Case {
        const char* label;
        bool writable, installed;
        const char* expected;
    };
    const Case cases[] = {
        {"build folder", true, false, "/prog/"},
        {"installed in a writable prefix", true, true, "/data/quillory/"},
        {"installed in a read-only prefix", false, true, "/data/quillory/"},
        {"read-only folder without marker", false, false, "/data/quillory/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DefaultUserDataFolder("/prog/", c.writable, c.installed, folders), c.expected)
            << c.label;
    }
    // Empty folders leave nothing to move to, so even an installed copy falls back to the program
    // folder.
    EXPECT_EQ(DefaultUserDataFolder("/prog/", true, true, {}), "/prog/") << "no user folder known";
}

TEST(SettingsLocationTest, AnIniOptionWithoutAFileIsRefused) {
    // Stands in for the disk: just this one path counts as a folder.
    const auto isFolder = [](const std::string& path) { return path == "/home/me"; };
    struct Case {
        std::vector<std::string> arguments;
        // A fragment is enough, because the check below searches for it inside the whole message.
        const char* problem; // nullptr: none
    };
    const Case cases[] = {
        {{}, nullptr},
        {{"--ini", "/home/me/a.ini"}, nullptr},
        {{"--ini", ""}, "given an empty one"},
        {{"--ini="}, "given an empty one"},
        {{"--ini"}, "--ini needs the path of a settings file"},
        {{"--ini", "/home/me"},
         "--ini /home/me: that is a folder; give the path of a settings "
         "file, such as /home/me/QUILLORY.INI"},
        {{"--ini=/home/me"}, "that is a folder"},
        {{"--ini", "", "--ini", "/home/me/a.ini"}, nullptr}, // the last one wins
        {{"--ini", "/home/me/a.ini", "--ini", ""}, "given an empty one"},
    };
    for (const Case& c : cases) {
        const auto problem = IniArgumentProblem(c.arguments, isFolder);
        if (c.problem == nullptr) {
            // The message is dereferenced only when the expectation fails, which is when a problem
            // exists.
            EXPECT_FALSE(problem) << *problem;
        } else {
            // Must be an ASSERT: it leaves the test before the next line dereferences an empty
            // result.
            ASSERT_TRUE(problem) << c.problem;
            EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
        }
    }
}

} // namespace
} // namespace qvr
