#include "platform/posix/PosixFileSystem.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace qvr {
namespace {

// A process number that was just in use and is now free.
pid_t GonePid() {
    const pid_t child = ::fork();
    if (child == 0) {
        _exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

std::set<std::string> Names(const test::TempFolder& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(PosixFileSystemTest, AReplaceClearsTemporariesOfWritersThatAreGone) {
    test::TempFolder folder;
    const std::string gone = "S.INI.tmp" + std::to_string(GonePid());
    const std::string running = "S.INI.tmp" + std::to_string(::getppid());
    const std::string otherFile = "T.INI.tmp" + std::to_string(GonePid());
    for (const std::string& name :
         {gone, running, otherFile, std::string("S.INI.tmpx"), std::string("S.INI.tmp12ab")}) {
        folder.Write(name, "half a settings file");
    }
    PosixFileSystem files;
    const std::string text = "[OPTIONS]\nwelcome=0\n";
    ASSERT_TRUE(files.ReplaceAtomically(
        folder.File("S.INI"),
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
    EXPECT_EQ(folder.Read("S.INI"), text);
    EXPECT_EQ(Names(folder),
              (std::set<std::string>{"S.INI", running, otherFile, "S.INI.tmpx", "S.INI.tmp12ab"}));
}

} // namespace
} // namespace qvr
