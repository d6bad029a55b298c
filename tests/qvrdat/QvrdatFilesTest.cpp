// qvrdat and the store on the machine's own files: modes, and the file-size limit.

#include "personal/UserDataCheck.h"
#include "personal/UserDataFile.h"
#include "platform/posix/PosixRandomAccessFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserDataBuilder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qvr {
namespace {

using test::UserDataBuilder;

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::set<std::string> Names(const test::TempFolder& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(QvrdatFilesTest, ANewStoreIsPrivateAndABackupTakesTheOriginalsMode) {
    test::TempFolder folder;
    PosixRandomAccessFiles files;
    {
        CUserDataFile store(files);
        ASSERT_TRUE(store.Create(folder.File("USER.DAT"), "KBX FOR WINDOWS", 2, 8, 64));
    }
    EXPECT_EQ(ModeOf(folder.File("USER.DAT")), 0600u);

    for (const mode_t mode : {0600u, 0640u}) {
        SCOPED_TRACE(mode);
        test::TempFolder other;
        const std::string path = other.File("USER.DAT");
        other.Write("USER.DAT", UserDataBuilder().Live("N0000101", "a").Raw("\xCD\xAB").Bytes());
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        const RepairResult result = RepairUserDataFile(files, path);
        ASSERT_EQ(result.outcome, RepairOutcome::Repaired);
        EXPECT_EQ(ModeOf(result.backupPath), mode);
        EXPECT_EQ(ModeOf(path), mode);
        EXPECT_EQ(Names(other), (std::set<std::string>{"USER.DAT", "USER.DAT.bak"}));
    }
}

// Under a file-size limit a write fails instead of the signal ending the tool mid-write: the
// tool says the repair could not be written, and leaves the file and no partial backup.
TEST(QvrdatFilesTest, TheFileSizeLimitMakesAFailedWriteNotADeath) {
    test::TempFolder folder;
    const std::string path = folder.File("USER.DAT");
    UserDataBuilder image;
    for (int i = 1; i <= 40; ++i) {
        image.Live("N00001" + std::to_string(10 + i), std::string(40, 'n'));
    }
    const auto before = image.Raw("\xCD\xAB").Bytes();
    folder.Write("USER.DAT", before);
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_DFL);
        const struct rlimit cap { 1000, 1000 };
        ::setrlimit(RLIMIT_FSIZE, &cap);
        ::freopen("/dev/null", "w", stdout);
        ::freopen("/dev/null", "w", stderr);
        ::execl(QVR_QVRDAT, QVR_QVRDAT, "repair", path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(Names(folder), std::set<std::string>{"USER.DAT"});
}

// A FIFO given for USER.DAT: opening one for reading waits for a writer, so the reading
// commands hung until killed. Each command must refuse it at once.
TEST(QvrdatFilesTest, AFifoIsRefusedWithoutWaiting) {
    test::TempFolder folder;
    const std::string path = folder.File("USER.DAT");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const std::vector<std::vector<std::string>> commands = {
        {"check", path}, {"list", path}, {"export", path, "--format", "md"}, {"repair", path}};
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0]);
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(10); // kept across exec: a command that waits on the FIFO dies of it
            ::freopen("/dev/null", "w", stdout);
            ::freopen("/dev/null", "w", stderr);
            std::vector<char*> argv{const_cast<char*>(QVR_QVRDAT)};
            for (const auto& arg : args) {
                argv.push_back(const_cast<char*>(arg.c_str()));
            }
            argv.push_back(nullptr);
            ::execv(QVR_QVRDAT, argv.data());
            _exit(127);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "a FIFO is no USER.DAT";
    }
}

} // namespace
} // namespace qvr
