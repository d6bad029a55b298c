// The real program file, started as a user starts it: from a folder whose name is not UTF-8,
// and with --ini options that name no settings file.

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/resource.h>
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

struct Session {
    bool started = false; // it created its notes file
    int status = -1;      // the wait status
};

// Starts the program on its own settings file, waits until it has opened (created) its notes
// file in its folder, then closes it with a TERM, as a logout does. With a file-size limit,
// no write of the process may pass that many bytes.
Session StartAndClose(const std::string& folder, const std::string& ini,
                      std::optional<rlim_t> sizeLimit = std::nullopt) {
    const std::string program = folder + "quillory";
    const pid_t child = ::fork();
    if (child == 0) {
        if (sizeLimit) {
            const struct rlimit cap { *sizeLimit, *sizeLimit };
            ::setrlimit(RLIMIT_FSIZE, &cap);
        }
        ::signal(SIGXFSZ, SIG_DFL);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        (void)::freopen("/dev/null", "w", stdout);
        (void)::freopen("/dev/null", "w", stderr);
        ::execl(program.c_str(), program.c_str(), "--ini", ini.c_str(),
                static_cast<char*>(nullptr));
        _exit(127);
    }
    Session session;
    for (int i = 0; i < 1000 && !session.started; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        session.started = fs::exists(folder + "USER.DAT");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(child, session.started ? SIGTERM : SIGKILL);
    ::waitpid(child, &session.status, 0);
    return session;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ProgramProcessTest, StartsFromAFolderWhoseNameIsNotUtf8) {
    test::TempFolder top;
    const std::string folder = top.Path() + "Quillory \xFF\xFE bytes/";
    LayOutProgram(folder);
    const std::string ini = folder + "QUILLORY.INI";
    const Session session = StartAndClose(folder, ini);
    ASSERT_TRUE(session.started) << "the program did not start from " << folder;
    EXPECT_TRUE(WIFEXITED(session.status) && WEXITSTATUS(session.status) == 0) << session.status;
    EXPECT_NE(ReadText(ini).find("[MAINWIN]"), std::string::npos) << ReadText(ini);
}

// A full quota makes the settings save at exit fail: the program ends normally and the file
// keeps what it held, instead of the file-size signal ending the program in mid-write.
TEST(ProgramProcessTest, AFullQuotaFailsTheSaveInsteadOfKillingTheProgram) {
    test::TempFolder folder;
    LayOutProgram(folder.Path());
    const std::string ini = folder.File("QUILLORY.INI");
    const std::string settings = "; " + std::string(3000, 'c') + "\n[OPTIONS]\nwelcome=0\n";
    folder.Write("QUILLORY.INI", settings);
    const Session session = StartAndClose(folder.Path(), ini, 2000);
    ASSERT_TRUE(session.started);
    ASSERT_FALSE(WIFSIGNALED(session.status)) << "killed by signal " << WTERMSIG(session.status);
    EXPECT_TRUE(WIFEXITED(session.status) && WEXITSTATUS(session.status) == 0) << session.status;
    EXPECT_EQ(ReadText(ini), settings);
}

// The names in a folder, for the single-copy socket the program keeps there.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// A start-up message box waits for its answer inside the start; a SIGTERM then still runs the
// closing, and the single-copy socket goes with the process.
TEST(ProgramProcessTest, SigtermWhileAStartUpMessageBoxWaitsRunsTheClosing) {
    for (const bool damaged : {true, false}) {
        SCOPED_TRACE(damaged ? "a damaged notes file" : "a notes file that cannot be made");
        test::TempFolder folder;
        LayOutProgram(folder.Path());
        const std::string runtime = folder.File("run");
        fs::create_directory(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        const std::string ini = folder.File("QUILLORY.INI");
        std::string settings = "[OPTIONS]\nwelcome=0\n";
        if (damaged) {
            folder.Write("USER.DAT", "damaged");
        } else {
            folder.Write("not-a-folder", "");
            settings += "[PATHS]\nuser_data=" + folder.File("not-a-folder/") + "\n";
        }
        folder.Write("QUILLORY.INI", settings);
        const std::string program = folder.File("quillory");
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            (void)::freopen("/dev/null", "w", stdout);
            (void)::freopen("/dev/null", "w", stderr);
            ::execl(program.c_str(), program.c_str(), "--ini", ini.c_str(),
                    static_cast<char*>(nullptr));
            _exit(127);
        }
        // The socket comes first; the box follows the main window within a moment and stays
        // until it is answered.
        bool guarded = false;
        for (int i = 0; i < 500 && !guarded; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            guarded = !Entries(runtime).empty();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ::kill(child, SIGTERM);
        int status = 0;
        for (int i = 0; i < 500 && ::waitpid(child, &status, WNOHANG) == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (::waitpid(child, &status, WNOHANG) == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ADD_FAILURE() << "the program did not end after SIGTERM";
        }
        ASSERT_TRUE(guarded) << "the program made no single-copy socket";
        ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_NE(ReadText(ini).find("[MAINWIN]"), std::string::npos) << "the closing ran";
        EXPECT_TRUE(Entries(runtime).empty()) << "the socket was left behind";
        if (damaged) {
            EXPECT_EQ(ReadText(folder.File("USER.DAT")), "damaged");
        }
    }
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
