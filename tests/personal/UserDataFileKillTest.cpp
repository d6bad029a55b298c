// A child process changes one USER.DAT at random and is killed with SIGKILL at random moments;
// after every kill the file must open (after a repair when the kill tore the last record) and
// hold the state after the last reported change or the one after it.
//
// QVR_KILLS sets the number of kills (200 by default), QVR_KILL_SEED the seed.

#include "personal/UserDataCheck.h"
#include "personal/UserDataFile.h"
#include "platform/posix/PosixRandomAccessFile.h"

#include "tests/support/KilledChild.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace qvr {
namespace {

using Model = std::map<std::string, std::string>;

KeyView K(const std::string& key) {
    return KeyView(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
}

int EnvInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text ? std::atoi(text) : fallback;
}

struct Op {
    enum Kind { Write, Delete, Rename } kind;
    std::string key;
    std::string other; // the value, or the new key
};

// The next change, chosen from the state so that child and parent choose alike.
Op NextOp(std::mt19937& random, const Model& model) {
    char key[9];
    std::snprintf(key, sizeof key, "N%05u01", static_cast<unsigned>(random() % 24));
    const unsigned roll = random() % 10;
    if (roll < 6) {
        std::string value(1 + random() % (roll < 2 ? 600 : 60), 'a');
        for (auto& c : value) {
            c = static_cast<char>('a' + random() % 26);
        }
        return {Op::Write, key, value};
    }
    if (roll < 8 || model.empty()) {
        return {Op::Delete, key, {}};
    }
    auto it = model.begin();
    std::advance(it, static_cast<long>(random() % model.size()));
    return {Op::Rename, it->first, key};
}

bool Apply(const Op& op, Model& model) {
    switch (op.kind) {
    case Op::Write:
        model[op.key] = op.other;
        return true;
    case Op::Delete:
        model.erase(op.key);
        return true;
    case Op::Rename:
        if (model.count(op.other) != 0 || model.count(op.key) == 0) {
            return false;
        }
        model[op.other] = model[op.key];
        model.erase(op.key);
        return true;
    }
    return false;
}

bool Apply(const Op& op, CUserDataFile& store) {
    switch (op.kind) {
    case Op::Write:
        return store.Write(K(op.key), K(op.other));
    case Op::Delete:
        return store.Delete(K(op.key));
    case Op::Rename:
        return store.Rename(K(op.key), K(op.other));
    }
    return false;
}

Model ReadAll(CUserDataFile& store) {
    Model model;
    std::uint8_t key[8];
    for (bool more = store.First(key); more; more = store.Next(key)) {
        const std::string name(key, key + 8);
        std::vector<std::uint8_t> value(store.GetSize(K(name)));
        if (store.Read(K(name), value)) {
            model[name] = std::string(value.begin(), value.end());
        }
    }
    return model;
}

bool OpenStore(CUserDataFile& store, const std::string& path) {
    return store.Open(path, "KBX FOR WINDOWS", 2, 8);
}

// The child: change the file until killed, reporting each finished change on the pipe.
[[noreturn]] void RunChild(const std::string& path, std::uint32_t seed, int reportFd) {
    PosixRandomAccessFiles files;
    CUserDataFile store(files);
    if (!OpenStore(store, path)) {
        _exit(3);
    }
    Model model = ReadAll(store);
    std::mt19937 random(seed);
    for (std::uint32_t n = 1;; ++n) {
        const Op op = NextOp(random, model);
        const bool expected = Apply(op, model);
        if (Apply(op, store) != expected) {
            _exit(4);
        }
        test::ReportProgress(reportFd, n);
    }
}

TEST(UserDataFileKillTest, EveryKillLeavesTheLastReportedStateOrTheNext) {
    const int kills = EnvInt("QVR_KILLS", 200);
    const auto seed = static_cast<std::uint32_t>(EnvInt("QVR_KILL_SEED", 77));
    std::printf("SIGKILL smoke test: %d kills, seed %u (QVR_KILLS, QVR_KILL_SEED)\n", kills, seed);
    test::TempFolder folder;
    const std::string path = folder.File("USER.DAT");
    PosixRandomAccessFiles files;
    {
        CUserDataFile store(files);
        ASSERT_TRUE(store.Create(path, "KBX FOR WINDOWS", 2, 8, 64));
    }
    Model state;
    std::mt19937 timing(seed);
    int repairs = 0;
    std::uint64_t changes = 0;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const std::uint32_t runSeed = seed * 7919u + static_cast<std::uint32_t>(kill);
        const test::KilledChild run = test::RunAndKill(
            [&](int reportFd) { RunChild(path, runSeed, reportFd); }, 200 + timing() % 4000);
        ASSERT_TRUE(run.forked);
        ASSERT_TRUE(run.killed) << "the child stopped by itself, status " << run.status;
        const std::uint32_t last = run.reported;
        changes += last;

        // The states after `last` and `last + 1` changes of this run.
        std::mt19937 random(runSeed);
        Model before = state;
        for (std::uint32_t n = 0; n < last; ++n) {
            Apply(NextOp(random, before), before);
        }
        Model after = before;
        Apply(NextOp(random, after), after);

        CUserDataFile store(files);
        if (!OpenStore(store, path)) {
            const RepairResult repair = RepairUserDataFile(files, path);
            ASSERT_EQ(repair.outcome, RepairOutcome::Repaired);
            files.Remove(repair.backupPath);
            ++repairs;
            ASSERT_TRUE(OpenStore(store, path));
        }
        state = ReadAll(store);
        ASSERT_TRUE(state == before || state == after) << "after " << last << " changes";
        // A delete and a rename on the recovered file must hold after reopening.
        if (!state.empty()) {
            const std::string victim = state.begin()->first;
            ASSERT_TRUE(store.Delete(K(victim)));
            state.erase(victim);
        }
        if (!state.empty() && state.count("N9999901") == 0) {
            const std::string moved = state.rbegin()->first;
            ASSERT_TRUE(store.Rename(K(moved), K("N9999901")));
            state["N9999901"] = state[moved];
            state.erase(moved);
        }
        store.Close();
        ASSERT_TRUE(OpenStore(store, path));
        ASSERT_EQ(ReadAll(store), state);
    }
    std::printf("%llu changes reported, %d repairs\n", static_cast<unsigned long long>(changes),
                repairs);
}

} // namespace
} // namespace qvr
