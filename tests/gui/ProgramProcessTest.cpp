// The real program file, started as a user starts it: from a folder whose name is not UTF-8,
// and with --ini options that name no settings file.

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace qvr {
namespace {

namespace fs = std::filesystem;

struct Exit {
    bool exited = false;
    int status = -1;
    std::string err;
};

// Runs the program with arguments; kills it when it has not ended after `limit`.
Exit RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                std::chrono::seconds limit, const std::string& errFile) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        (void)::freopen("/dev/null", "w", stdout);
        (void)::freopen(errFile.c_str(), "w", stderr);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        _exit(127);
    }
    Exit result;
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    result.exited = WIFEXITED(status);
    result.status = result.exited ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    result.err.assign(std::istreambuf_iterator<char>(in), {});
    return result;
}

// A copy of the program, its control library and the book in a folder of its own.
std::string LayOutProgram(const std::string& folder) {
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(QVR_APP_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name == "quillory" || name == "libqxdrvlst.so" || name.ends_with(".MED") ||
            name.ends_with(".MDX") || name == "TIPS.TXT") {
            std::error_code linked;
            fs::create_hard_link(entry.path(), folder + name, linked);
            if (linked) {
                fs::copy_file(entry.path(), folder + name);
            }
        }
    }
    return folder + "quillory";
}

TEST(ProgramProcessTest, StartsFromAFolderWhoseNameIsNotUtf8) {
    test::TempFolder top;
    const std::string folder = top.Path() + "Quillory \xFF\xFE bytes/";
    const std::string program = LayOutProgram(folder);
    const std::string ini = folder + "QUILLORY.INI";
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        (void)::freopen("/dev/null", "w", stdout);
        (void)::freopen("/dev/null", "w", stderr);
        ::execl(program.c_str(), program.c_str(), "--ini", ini.c_str(),
                static_cast<char*>(nullptr));
        _exit(127);
    }
    // Started, it opens (creates) the notes file in its own folder; then a TERM closes it as a
    // logout does, and it saves its placement.
    bool created = false;
    for (int i = 0; i < 1000 && !created; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        created = fs::exists(folder + "USER.DAT");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(child, created ? SIGTERM : SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(created) << "the program did not start from " << folder;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::ifstream in(ini);
    const std::string settings(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(settings.find("[MAINWIN]"), std::string::npos) << settings;
}

TEST(ProgramProcessTest, AnIniOptionWithoutAFileIsRefusedWithAClearMessage) {
    test::TempFolder folder;
    const std::string program = QVR_APP_DIR "/quillory";
    const std::string err = folder.File("err");
    const Exit empty = RunProgram(program, {"--ini", ""}, std::chrono::seconds(20), err);
    EXPECT_TRUE(empty.exited);
    EXPECT_EQ(empty.status, 2);
    EXPECT_NE(empty.err.find("quillory: --ini needs the path of a settings file"),
              std::string::npos)
        << empty.err;
    const Exit dir = RunProgram(program, {"--ini", folder.Path()}, std::chrono::seconds(20), err);
    EXPECT_EQ(dir.status, 2);
    EXPECT_NE(dir.err.find("that is a folder"), std::string::npos) << dir.err;
    EXPECT_EQ(fs::directory_iterator(folder.Path())->path().filename(), "err");
}

} // namespace
} // namespace qvr
