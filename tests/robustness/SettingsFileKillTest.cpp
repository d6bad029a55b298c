// The settings file under SIGKILL and a full disk.
//
// A child process writes, rewrites and deletes keys of one settings file through the profile
// engine on the real file system, as the program's saves do, reporting each finished write on a
// pipe, and is killed at a random moment. Afterwards the file must be byte for byte the file
// after the last reported write or the one after it, replayed in memory. Temporaries that
// killed children leave behind must not pile up.
//
// This is a smoke test of write ordering: a killed process cannot tear a write the kernel has
// taken, and its page cache survives, so a missing sync passes here. PosixSyncOrderTest checks
// at the system-call seam that every rename and every next write comes after a sync.
//
// QVR_SETTINGS_KILLS sets the number of kills (200 by default), QVR_SETTINGS_KILL_SEED the seed.

#include "platform/Profile.h"
#include "platform/posix/PosixFileSystem.h"

#include "tests/support/KilledChild.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qvr {
namespace {

constexpr const char* kName = "QUILLORY.INI";

int EnvInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text ? std::atoi(text) : fallback;
}

struct Write {
    std::string section;
    std::string key;
    std::optional<std::string> value; // nothing deletes the key
};

// The nth write of a run, the same in child and parent: mostly short values of the window
// and option keys, now and then a long one, now and then a delete.
Write NextWrite(std::mt19937& random) {
    static const char* const kSections[] = {"OPTIONS", "MAINWIN", "DESKTOP", "SEARCH"};
    Write write;
    write.section = kSections[random() % 4];
    write.key = "key" + std::to_string(random() % 12);
    const unsigned roll = random() % 10;
    if (roll == 0) {
        return write;
    }
    const std::size_t length = roll == 1 ? 100 + random() % 400 : random() % 12;
    std::string value;
    for (std::size_t i = 0; i < length; ++i) {
        value += static_cast<char>('a' + random() % 26);
    }
    write.value = roll < 5 ? std::to_string(static_cast<std::int32_t>(random())) : value;
    return write;
}

bool Apply(ProfileFile& profile, const Write& write) {
    return profile.WriteText(write.section, write.key, write.value);
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Files in the folder other than the settings file itself.
std::vector<std::string> Strays(const test::TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        if (entry.path().filename() != kName) {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

[[noreturn]] void RunWriter(const std::string& path, std::uint32_t seed, int reportFd) {
    PosixFileSystem files;
    ProfileFile profile(files, path);
    std::mt19937 random(seed);
    for (std::uint32_t n = 1;; ++n) {
        if (!Apply(profile, NextWrite(random))) {
            _exit(4);
        }
        test::ReportProgress(reportFd, n);
    }
}

// The file (or its absence) after `count` writes of the run, starting from `start`.
std::optional<std::vector<std::uint8_t>>
Replay(const std::optional<std::vector<std::uint8_t>>& start, std::uint32_t runSeed,
       std::uint32_t count) {
    test::MemoryFileSystem memory;
    if (start) {
        memory.files[kName] = *start;
    }
    ProfileFile profile(memory, kName);
    std::mt19937 random(runSeed);
    for (std::uint32_t n = 0; n < count; ++n) {
        EXPECT_TRUE(Apply(profile, NextWrite(random)));
    }
    if (!memory.Exists(kName)) {
        return std::nullopt;
    }
    return memory.files[kName];
}

TEST(SettingsFileKillTest, EveryKillLeavesTheFileAfterAPrefixOfTheWrites) {
    const int kills = EnvInt("QVR_SETTINGS_KILLS", 200);
    const auto seed = static_cast<std::uint32_t>(EnvInt("QVR_SETTINGS_KILL_SEED", 4111));
    std::printf("settings kill test: %d kills, seed %u (QVR_SETTINGS_KILLS, "
                "QVR_SETTINGS_KILL_SEED)\n",
                kills, seed);
    test::TempFolder folder;
    const std::string path = folder.File(kName);
    std::optional<std::vector<std::uint8_t>> state; // no file yet
    std::mt19937 timing(seed);
    std::uint64_t writes = 0;
    int midWrite = 0; // kills that found the write after the last reported one on disk
    std::size_t mostStrays = 0;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill) + ", seed " + std::to_string(seed));
        const std::uint32_t runSeed = seed * 7919u + static_cast<std::uint32_t>(kill);
        const test::KilledChild run = test::RunAndKill(
            [&](int reportFd) { RunWriter(path, runSeed, reportFd); }, 200 + timing() % 12000);
        ASSERT_TRUE(run.forked);
        ASSERT_TRUE(run.killed) << "the writer stopped by itself, status " << run.status;
        const std::uint32_t last = run.reported;
        writes += last;

        const auto disk = ReadFile(path);
        const auto before = Replay(state, runSeed, last);
        const auto after = Replay(state, runSeed, last + 1);
        ASSERT_TRUE(disk == before || disk == after)
            << "after " << last << " reported writes the file is neither state";
        midWrite += disk != before ? 1 : 0;
        state = disk;

        // The file parses: a key the last write touched reads back as written.
        if (disk) {
            PosixFileSystem files;
            ProfileFile profile(files, path);
            test::MemoryFileSystem memory;
            memory.files[kName] = *disk;
            ProfileFile replayed(memory, kName);
            for (const char* section : {"OPTIONS", "MAINWIN", "DESKTOP", "SEARCH"}) {
                EXPECT_EQ(profile.ReadFullText(section, "key0"),
                          replayed.ReadFullText(section, "key0"));
            }
        }
        mostStrays = std::max(mostStrays, Strays(folder).size());
    }
    std::printf("%llu writes reported, %d kills found the next write done, at most %zu stale "
                "temporary files at once\n",
                static_cast<unsigned long long>(writes), midWrite, mostStrays);
    // Each writer clears what earlier, killed writers left; only the last one's may remain.
    EXPECT_LE(Strays(folder).size(), 1u);
    EXPECT_LE(mostStrays, 1u);
}

// The outcome of one write in a child whose files may not pass `limit` bytes.
struct LimitedWrite {
    bool exited = false;
    int status = -1; // 0 written, 1 refused, other: the child went wrong
};

LimitedWrite WriteUnderLimit(const std::string& path, rlim_t limit, const Write& write) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN); // so a write past the limit fails with EFBIG
        const struct rlimit cap { limit, limit };
        if (::setrlimit(RLIMIT_FSIZE, &cap) != 0) {
            _exit(3);
        }
        PosixFileSystem files;
        ProfileFile profile(files, path);
        _exit(Apply(profile, write) ? 0 : 1);
    }
    LimitedWrite result;
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        result.exited = true;
        result.status = WEXITSTATUS(status);
    }
    return result;
}

TEST(SettingsFileKillTest, AFullDiskLeavesTheOldFileByteForByte) {
    test::TempFolder folder;
    const std::string path = folder.File(kName);
    folder.Write(kName, "; the user's own comment\n[OPTIONS]\nwelcome=1\nfont=Serif\n"
                        "[MAINWIN]\ntop=10\nleft=20\n");
    const auto old = ReadFile(path);
    const Write grow{"DESKTOP", "window1", std::string(300, 'w')};
    const std::size_t newSize = old->size() + std::string("[DESKTOP]\nwindow1=\n").size() + 300;
    struct Case {
        rlim_t limit;
        bool fits;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{old->size(), false},
                         Case{newSize - 1, false}, Case{newSize, true}}) {
        SCOPED_TRACE("limit " + std::to_string(c.limit));
        const LimitedWrite result = WriteUnderLimit(path, c.limit, grow);
        ASSERT_TRUE(result.exited);
        EXPECT_EQ(result.status, c.fits ? 0 : 1);
        if (!c.fits) {
            EXPECT_EQ(ReadFile(path), old);
        }
        EXPECT_TRUE(Strays(folder).empty()) << Strays(folder).front();
    }
    PosixFileSystem files;
    EXPECT_EQ(ProfileFile(files, path).ReadFullText("DESKTOP", "window1"), std::string(300, 'w'));
}

} // namespace
} // namespace qvr
