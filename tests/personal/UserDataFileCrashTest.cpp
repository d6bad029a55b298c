// The store "dies" after every changing file call of an operation (and, for appends, after
// every byte of the record) and is reopened: every completed change must be there, and the one
// in flight must show its old or its new state, also after further changes and reopening.

#include "personal/UserDataCheck.h"
#include "personal/UserDataFile.h"

#include "tests/support/FaultyFiles.h"
#include "tests/support/UserDataBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>

namespace qvr {
namespace {

using test::FaultyFiles;
using test::FileOp;
using test::UserDataBuilder;

using Model = std::map<std::string, std::string>;

// Kills a simulated process inside store operations and checks what a fresh store finds
// afterwards. MakeBaseline builds a file image with known contents, and the test derives
// operations from it, each with the state expected once it is complete. RunAtEveryCrashPoint runs
// an operation once undisturbed to list its changing calls, then repeats it on fresh copies that
// die after call k. Each repeat ends in CheckRecovery, which reopens the file and goes on using
// it. The two counters add up over the whole run, so the test can insist that repair was needed at
// least once.
int gCrashPoints = 0;
int gRepairs = 0;

constexpr const char* kPath = "/data/USER.DAT";
constexpr const char* kFillerKey = "N0099901";
constexpr const char* kAcrossKey = "N0099902";

// The view points into the string, so a temporary such as K("N0000101") is good only until the end
// of the call it is passed to.
KeyView K(const std::string& key) {
    return KeyView(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
}

// The fixed default makes every plain run repeat the same cases; text that is no number gives seed
// 0.
std::uint32_t Seed() {
    if (const char* text = std::getenv("QVR_CRASH_SEED")) {
        return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
    }
    return 20240611u;
}

std::string RandomText(std::mt19937& random, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += static_cast<char>('a' + random() % 26);
    }
    return text;
}

std::string NoteKey(int n) {
    // The numbers stay within their digits for the few hundred notes a test makes.
    const unsigned record = static_cast<unsigned>(100 + n / 99) % 100000u;
    // The last two digits run from 01 to 99 and then carry: n = 98 gives N0010099, n = 99 gives
    // N0010101.
    const unsigned sub = static_cast<unsigned>(1 + n % 99) % 100u;
    char key[16];
    std::snprintf(key, sizeof key, "N%05u%02u", record, sub);
    return std::string(key, 8);
}

// A store image with slack, free records and earlier live duplicates (what an earlier crash
// leaves), and the values it holds.
struct Baseline {
    std::vector<std::uint8_t> bytes;
    Model model;
    std::map<std::string, std::uint16_t> allocated;
};

Baseline MakeBaseline(std::mt19937& random) {
    UserDataBuilder image;
    Baseline baseline;
    for (int i = 0; i < 12; ++i) {
        const std::string key = NoteKey(i);
        const std::string value = RandomText(random, 3 + random() % 40);
        const auto used = static_cast<std::uint16_t>(value.size());
        // Every third record may get up to 7 bytes of slack, so its allocated length can exceed
        // its used length.
        const auto slack = static_cast<std::uint16_t>(i % 3 == 0 ? random() % 8 : 0);
        if (i % 4 == 1) {
            image.Live(key, RandomText(random, 1 + random() % 50)); // shadowed by the later one
        }
        if (i % 5 == 2) {
            image.Record(NoteKey(50 + i), 6, 0, "freed!");
        }
        image.Record(key, static_cast<std::uint16_t>(used + slack), used, value, 'x');
        baseline.model[key] = value;
        baseline.allocated[key] = static_cast<std::uint16_t>(used + slack);
    }
    // A filler, then a record that crosses from the first 4 KB page into the second.
    const std::size_t fillerStart = image.Bytes().size();
    // The filler's 16-byte header and value end at 4066, 30 bytes before the page edge. The next
    // record's value then starts at 4082, with 14 of its 60 bytes on the first page and 46 on the
    // second.
    const auto filler = static_cast<std::uint16_t>(4096 - 30 - fillerStart - 16);
    image.Live(kFillerKey, std::string(filler, 'f'));
    baseline.model[kFillerKey] = std::string(filler, 'f');
    baseline.allocated[kFillerKey] = filler;
    const std::string across = RandomText(random, 60);
    image.Live(kAcrossKey, across);
    baseline.model[kAcrossKey] = across;
    baseline.allocated[kAcrossKey] = 60;
    baseline.bytes = image.Bytes();
    return baseline;
}

// A create that died early may leave no file at all, and creating it again then counts as
// recovery. Repair is tried only after a plain open fails, and the store must open normally after
// it.
bool OpenOrRepair(FaultyFiles& files, CUserDataFile& store, bool& repaired) {
    repaired = false;
    if (!files.Exists(kPath)) {
        return store.Create(kPath, "KBX FOR WINDOWS", 2, 8, 64);
    }
    if (store.Open(kPath, "KBX FOR WINDOWS", 2, 8)) {
        return true;
    }
    const auto result = RepairUserDataFile(files, kPath);
    repaired = result.outcome == RepairOutcome::Repaired;
    return repaired && store.Open(kPath, "KBX FOR WINDOWS", 2, 8);
}

Model ReadAll(CUserDataFile& store) {
    Model model;
    std::uint8_t key[8];
    for (bool more = store.First(key); more; more = store.Next(key)) {
        const std::string name(key, key + 8);
        std::vector<std::uint8_t> value(store.GetSize(K(name)));
        EXPECT_TRUE(store.Read(K(name), value)) << name;
        model[name] = std::string(value.begin(), value.end());
    }
    return model;
}

std::string Describe(const Model& model) {
    std::string text;
    for (const auto& [key, value] : model) {
        text += key + "=" + value + " ";
    }
    return text;
}

// The function is run once cleanly and once for each crash point, on a new store each time, so it
// must own its key and value and keep no state between runs.
struct Operation {
    const char* label;
    std::function<bool(CUserDataFile&)> run;
    Model after; // the state once it completed
};

// Reopens after the crash; checks the state is the old or the new one; then deletes one key
// and renames another and checks that this holds after reopening too.
void CheckRecovery(FaultyFiles& files, const Model& before, const Operation& op,
                   const std::string& where) {
    SCOPED_TRACE(where);
    files.Revive();
    CUserDataFile store(files);
    bool repaired = false;
    ASSERT_TRUE(OpenOrRepair(files, store, repaired));
    ++gCrashPoints;
    gRepairs += repaired ? 1 : 0;
    Model seen = ReadAll(store);
    // A mixture fails here, such as a value half old and half new, or a rename that shows both
    // keys.
    ASSERT_TRUE(seen == before || seen == op.after)
        << "seen: " << Describe(seen) << "\nold: " << Describe(before)
        << "\nnew: " << Describe(op.after);
    // Only a recovered create is empty; it gets one record so that there is something to delete.
    // With a single key the rename below is skipped.
    if (seen.empty()) {
        ASSERT_TRUE(store.Write(K("N0000101"), K("first")));
        seen["N0000101"] = "first";
    }
    const std::string victim = seen.begin()->first;
    const std::string moved = seen.rbegin()->first;
    // A crash between append and free leaves two live records of one key. A delete that freed only
    // the later one would let the older value return at the reopening below.
    ASSERT_TRUE(store.Delete(K(victim)));
    seen.erase(victim);
    if (moved != victim) {
        ASSERT_TRUE(store.Rename(K(moved), K("N9999999")));
        seen["N9999999"] = seen[moved];
        seen.erase(moved);
    }
    store.Close();
    // Repair is not allowed this time: changes made after recovery must leave a file that opens by
    // itself.
    ASSERT_TRUE(store.Open(kPath, "KBX FOR WINDOWS", 2, 8));
    EXPECT_EQ(Describe(ReadAll(store)), Describe(seen));
}

// Where the write after call k may be cut when the process dies: an append at any byte (it
// runs past the old end), a write over existing bytes only where it crosses into the next
// 4 KB page, as the kernel stops a killed writer between pages and never inside one.
std::vector<std::size_t> TearPoints(const std::vector<FaultyFiles::Call>& changing, std::size_t k,
                                    std::uint64_t oldEnd) {
    // Zero stands for a death between two calls, with nothing of the next write in the file.
    std::vector<std::size_t> points{0};
    if (k >= changing.size() || changing[k].op != FileOp::Write) {
        return points;
    }
    const FaultyFiles::Call& write = changing[k];
    // The full size is left out because a complete write is the same as dying after call k + 1
    // with nothing torn.
    for (std::size_t torn = 1; torn < write.size; ++torn) {
        // A 60-byte write at 4082 inside the old file can be cut only after 14 bytes, at 4096. A
        // 19-byte append can be cut after any of 1 to 18. For a create the old end is 0, so its
        // header counts as an append.
        if (write.offset >= oldEnd || (write.offset + torn) % 4096 == 0) {
            points.push_back(torn);
        }
    }
    return points;
}

// A null baseline means that the file does not exist yet, as for a create.
void RunAtEveryCrashPoint(const std::vector<std::uint8_t>* baseline, const Model& before,
                          const Operation& op) {
    SCOPED_TRACE(op.label);
    // A clean run tells which calls the operation makes.
    FaultyFiles files;
    if (baseline) {
        files.Put(kPath, *baseline);
    }
    std::uint64_t oldEnd = baseline ? baseline->size() : 0;
    {
        CUserDataFile store(files);
        bool repaired = false;
        if (baseline) {
            ASSERT_TRUE(OpenOrRepair(files, store, repaired));
        }
        files.ClearCalls();
        ASSERT_TRUE(op.run(store));
    }
    std::vector<FaultyFiles::Call> changing;
    for (const auto& call : files.Calls()) {
        if (call.op != FileOp::Read && call.op != FileOp::Size) {
            changing.push_back(call);
        }
    }
    ASSERT_FALSE(changing.empty());
    // k = 0 dies before the first change; k equal to the number of calls dies after the last one.
    for (std::size_t k = 0; k <= changing.size(); ++k) {
        for (const std::size_t torn : TearPoints(changing, k, oldEnd)) {
            FaultyFiles crashed;
            if (baseline) {
                crashed.Put(kPath, *baseline);
            }
            {
                CUserDataFile store(crashed);
                bool repaired = false;
                if (baseline) {
                    ASSERT_TRUE(OpenOrRepair(crashed, store, repaired));
                }
                // Set after the open, so that the crash falls within the operation itself.
                crashed.CrashAfter(static_cast<int>(k), torn);
                // The result is ignored, since an operation cut short may well report failure. The
                // block then destroys the store before the file is opened again.
                op.run(store);
            }
            CheckRecovery(crashed, before, op,
                          "after call " + std::to_string(k) + ", torn at " + std::to_string(torn));
            // A failed ASSERT leaves only the function it stands in, so the loops have to be
            // stopped here.
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }
}

TEST(UserDataFileCrashTest, EveryCrashPointLeavesTheOldOrTheNewState) {
    const std::uint32_t seed = Seed();
    std::printf("crash-point seed %u (set QVR_CRASH_SEED to repeat another)\n", seed);
    std::mt19937 random(seed);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
        const Baseline base = MakeBaseline(random);
        // The filler is swapped for the other record because growing it would mean an append of
        // thousands of bytes, torn at each one.
        const auto pick = [&] {
            auto it = base.model.begin();
            std::advance(it, static_cast<long>(random() % base.model.size()));
            return it->first == kFillerKey ? std::string(kAcrossKey) : it->first;
        };
        std::vector<Operation> ops;
        {
            const std::string key = pick();
            const std::string value = RandomText(random, base.model.at(key).size());
            Model after = base.model;
            after[key] = value;
            ops.push_back({"in-place rewrite",
                           [=](CUserDataFile& s) { return s.Write(K(key), K(value)); }, after});
        }
        // Overwriting 60 bytes in place and dying at the page edge would leave 14 new bytes before
        // 46 old ones, which is neither state. The length 45 also changes the used length in the
        // record's header.
        for (const std::size_t length : {std::size_t{60}, std::size_t{45}}) {
            const std::string value = RandomText(random, length);
            Model after = base.model;
            after[kAcrossKey] = value;
            ops.push_back({"rewrite of a record across a page",
                           [=](CUserDataFile& s) { return s.Write(K(kAcrossKey), K(value)); },
                           after});
        }
        {
            std::string key = pick();
            while (base.model.at(key).size() < 2) {
                key = pick();
            }
            const std::string value = RandomText(random, base.model.at(key).size() - 1);
            Model after = base.model;
            after[key] = value;
            ops.push_back({"shorter reuse",
                           [=](CUserDataFile& s) { return s.Write(K(key), K(value)); }, after});
        }
        {
            const std::string key = pick();
            // Measured from the allocated length, since slack could absorb a smaller growth: with
            // 10 bytes used and 15 allocated, the new value has 16 to 45 bytes and cannot fit.
            const std::string value =
                RandomText(random, base.allocated.at(key) + 1 + random() % 30);
            Model after = base.model;
            after[key] = value;
            ops.push_back({"growing re-append",
                           [=](CUserDataFile& s) { return s.Write(K(key), K(value)); }, after});
        }
        {
            const std::string value = RandomText(random, 1 + random() % 30);
            Model after = base.model;
            after["N0800001"] = value;
            ops.push_back({"new key",
                           [=](CUserDataFile& s) { return s.Write(K("N0800001"), K(value)); },
                           after});
        }
        {
            // The key may have an older live record in the image. If that were freed after the
            // newer one, a crash between the two would bring back a value that is in neither
            // state.
            const std::string key = pick();
            Model after = base.model;
            after.erase(key);
            ops.push_back({"delete", [=](CUserDataFile& s) { return s.Delete(K(key)); }, after});
        }
        {
            const std::string key = pick();
            Model after = base.model;
            after["N0700001"] = after[key];
            after.erase(key);
            ops.push_back({"rename",
                           [=](CUserDataFile& s) { return s.Rename(K(key), K("N0700001")); },
                           after});
        }
        for (const auto& op : ops) {
            RunAtEveryCrashPoint(&base.bytes, base.model, op);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
    // Old and new state are both empty here, so what counts is that the store can be opened or
    // created again and then used.
    const Operation create{
        "create", [](CUserDataFile& s) { return s.Create(kPath, "KBX FOR WINDOWS", 2, 8, 64); },
        Model{}};
    RunAtEveryCrashPoint(nullptr, Model{}, create);
    std::printf("%d crash points, %d of them mended by repair\n", gCrashPoints, gRepairs);
    // Without a single repair the torn appends would not have been exercised.
    EXPECT_GT(gRepairs, 0);
}

} // namespace
} // namespace qvr
