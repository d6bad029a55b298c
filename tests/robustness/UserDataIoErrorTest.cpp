// The store on a failing disk. For each kind of change, each kind of file call and each mode
// (the call fails once, or from then on), the Nth such call fails for N = 1 upward until the
// change no longer reaches it. The session then goes on with the fault still in place — it
// renames or rewrites the same key and deletes another — and the file is reopened: every change
// that reported success must be there, every one that failed must show its old or its new
// state, no live duplicate may exist that the store does not track, and no file stays open.

#include "personal/UserDataCheck.h"
#include "personal/UserDataFile.h"

#include "tests/support/FaultyFiles.h"
#include "tests/support/UserDataBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace qvr {
namespace {

using test::FaultyFiles;
using test::FileOp;
using test::UserDataBuilder;

constexpr const char* kPath = "/data/USER.DAT";
constexpr std::string_view kSignature = "KBX FOR WINDOWS";

KeyView K(std::string_view key) {
    return KeyView(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
}

using State = std::map<std::string, std::string>;
using Value = std::optional<std::string>; // nothing: the key is absent

// What a key may hold: one value after a change that succeeded, several after one that
// failed, anything after a failed write that may have left part of its bytes in place.
struct Possible {
    bool any = false;
    std::set<Value> values;
    bool Allows(const Value& value) const { return any || values.count(value) != 0; }
};
// A rename whose key write failed part-way may leave the record under a key that mixes the
// old and the new one (an in-place write is not atomic on a failing disk): such a stray key may
// hold one of the renamed values.
struct Model {
    std::map<std::string, Possible> keys;
    Possible stray;
};

Model ModelOf(const State& state) {
    Model model;
    for (const auto& [key, value] : state) {
        model.keys[key].values = {value};
    }
    return model;
}

Possible& At(Model& model, const std::string& key) {
    auto [it, inserted] = model.keys.try_emplace(key);
    if (inserted) {
        it->second.values = {std::nullopt};
    }
    return it->second;
}

std::string Describe(const State& state) {
    std::string text;
    for (const auto& [key, value] : state) {
        text += key + "=" + value + " ";
    }
    return text;
}

bool Fits(Model model, const State& state, std::string& why) {
    for (const auto& [key, value] : state) {
        const bool stray = model.keys.count(key) == 0 && model.stray.Allows(value);
        if (!stray && !At(model, key).Allows(value)) {
            why = key + " holds \"" + value + "\"";
            return false;
        }
    }
    for (const auto& [key, possible] : model.keys) {
        if (state.count(key) == 0 && !possible.Allows(std::nullopt)) {
            why = key + " is missing";
            return false;
        }
    }
    return true;
}

// Every live key and value; nothing when a value could not be read.
std::optional<State> ReadAll(CUserDataFile& store) {
    State state;
    std::uint8_t key[8];
    for (bool more = store.First(key); more; more = store.Next(key)) {
        const std::string name(key, key + 8);
        std::vector<std::uint8_t> value(store.GetSize(K(name)));
        if (!store.Read(K(name), value)) {
            return std::nullopt;
        }
        state[name] = std::string(value.begin(), value.end());
    }
    return state;
}

struct Change {
    enum Kind { Write, Delete, Rename } kind;
    std::string key;
    std::string other; // the value, or the new key
};

bool Run(CUserDataFile& store, const Change& change) {
    switch (change.kind) {
    case Change::Write:
        return store.Write(K(change.key), K(change.other));
    case Change::Delete:
        return store.Delete(K(change.key));
    case Change::Rename:
        return store.Rename(K(change.key), K(change.other));
    }
    return false;
}

// What the model allows after the change returned ok.
void Expect(Model& model, const Change& change, bool ok, bool tornWrite) {
    Possible& key = At(model, change.key);
    switch (change.kind) {
    case Change::Write:
        if (ok) {
            key = Possible{false, {change.other}};
        } else {
            key.values.insert(change.other);
            key.any = key.any || tornWrite;
        }
        return;
    case Change::Delete:
        if (ok) {
            key = Possible{false, {std::nullopt}};
        } else {
            key.values.insert(std::nullopt);
        }
        return;
    case Change::Rename: {
        Possible moved = key;
        moved.values.erase(std::nullopt);
        Possible& target = At(model, change.other);
        if (ok) {
            target = moved;
            key = Possible{false, {std::nullopt}};
        } else {
            target.any = target.any || moved.any;
            target.values.insert(moved.values.begin(), moved.values.end());
            key.values.insert(std::nullopt);
            if (tornWrite) {
                model.stray.any = model.stray.any || moved.any;
                model.stray.values.insert(moved.values.begin(), moved.values.end());
            }
        }
        return;
    }
    }
}

// Earlier live duplicates that some record of the file has and the store does not track.
// Meaningful only for a file that scans sound.
std::optional<std::size_t> FileDuplicates(const FaultyFiles& files) {
    FaultyFiles copy;
    copy.Put(kPath, files.Bytes(kPath));
    auto file = copy.OpenExisting(kPath, FileAccess::ReadOnly);
    const FileCheck check = CheckUserDataFile(*file);
    if (!check.Sound()) {
        return std::nullopt;
    }
    return check.duplicates;
}

// Whether the file still has a live record of key holding value.
bool HoldsLive(const std::vector<std::uint8_t>& bytes, std::string_view key,
               std::string_view value) {
    FaultyFiles copy;
    copy.Put(kPath, bytes);
    auto file = copy.OpenExisting(kPath, FileAccess::ReadOnly);
    const std::size_t headerSize = RecordHeaderSize(8);
    for (const auto& record : CheckUserDataFile(*file).records) {
        const auto data = bytes.begin() + static_cast<long>(record.offset + headerSize);
        if (record.header.used == value.size() &&
            std::equal(key.begin(), key.end(), record.header.key.begin()) &&
            std::equal(value.begin(), value.end(), data)) {
            return true;
        }
    }
    return false;
}

bool OpenOrRepair(FaultyFiles& files, CUserDataFile& store) {
    if (!files.Exists(kPath)) {
        return store.Create(kPath, kSignature, 2, 8, 16);
    }
    if (store.Open(kPath, kSignature, 2, 8)) {
        return true;
    }
    return RepairUserDataFile(files, kPath).outcome == RepairOutcome::Repaired &&
           store.Open(kPath, kSignature, 2, 8);
}

// Keys: A same-length rewrite, B shorter (slack), C grows past its record, X has an earlier
// live duplicate, D is deleted, E renamed, F deleted by the sessions that go on.
constexpr const char* kA = "N0010001";
constexpr const char* kB = "N0010002";
constexpr const char* kC = "N0010003";
constexpr const char* kX = "N0010004";
constexpr const char* kD = "N0010005";
constexpr const char* kE = "N0010006";
constexpr const char* kF = "N0010007";
constexpr const char* kNew = "N0020001";
constexpr const char* kRenamed = "N0030001";
constexpr const char* kMoved = "N0040001";

std::vector<std::uint8_t> Baseline() {
    UserDataBuilder image;
    image.Live(kA, "alpha-value!")
        .Record(kB, 24, 16, "bravo-with-slack", 'z')
        .Live(kX, "x-earlier")
        .Live(kC, "charlie")
        .Record("N0019999", 6, 0, "freed!")
        .Live(kX, "x-current")
        .Live(kD, "delete-me")
        .Live(kE, "rename-me")
        .Live(kF, "foxtrot");
    return image.Bytes();
}

// The calls a scenario's change must make at least, by kind. A fault loop that runs out of
// calls early would otherwise pass a store that stopped syncing or writing.
using CallTable = std::map<FileOp, int>;

struct Scenario {
    const char* label;
    std::optional<Change> change; // none: Create or Open
    bool create = false;
    CallTable mustCall;
};

std::vector<Scenario> Scenarios() {
    using enum FileOp;
    const CallTable oneSyncedWrite{{Write, 1}, {Sync, 1}};
    const CallTable twoSyncedWrites{{Write, 2}, {Sync, 2}};
    return {
        {"in-place rewrite", Change{Change::Write, kA, "ALPHA-VALUE?"}, false, oneSyncedWrite},
        {"shorter reuse", Change{Change::Write, kB, "short"}, false, oneSyncedWrite},
        // the append, then the old record freed
        {"growing re-append", Change{Change::Write, kC, std::string(40, 'g')}, false,
         twoSyncedWrites},
        {"new key", Change{Change::Write, kNew, "brand new"}, false, oneSyncedWrite},
        // the duplicate freed, then the rewrite in place
        {"rewrite freeing a duplicate", Change{Change::Write, kX, "x-latest!"}, false,
         twoSyncedWrites},
        {"delete", Change{Change::Delete, kD, ""}, false, oneSyncedWrite},
        {"rename", Change{Change::Rename, kE, kRenamed}, false, oneSyncedWrite},
        {"create", std::nullopt, true, {{Create, 1}, {Write, 1}, {Sync, 1}, {FolderSync, 1}}},
        {"open", std::nullopt, false, {{Read, 2}, {Size, 1}}},
    };
}

struct Fault {
    FileOp op;
    std::size_t keepBytes;
    const char* label;
};

const Fault kFaults[] = {
    {FileOp::Write, 0, "write"},   {FileOp::Write, 5, "short write"},
    {FileOp::Sync, 0, "sync"},     {FileOp::Truncate, 0, "truncate"},
    {FileOp::Size, 0, "size"},     {FileOp::Read, 0, "read"},
    {FileOp::Create, 0, "create"}, {FileOp::FolderSync, 0, "folder sync"},
    {FileOp::Remove, 0, "remove"},
};

int CallsOf(const FaultyFiles& files, FileOp op) {
    int n = 0;
    for (const auto& call : files.Calls()) {
        n += call.op == op ? 1 : 0;
    }
    return n;
}

bool Changing(FileOp op) {
    return op != FileOp::Read && op != FileOp::Size;
}

struct Tally {
    int runs = 0;
    int failedChanges = 0;
};

// The key the change was about (for Create and Open, a key the sessions write).
std::string TargetOf(const Scenario& scenario) {
    return scenario.change ? scenario.change->key : kNew;
}

// The session after the fault: with `renameFirst` the failed key is renamed before anything
// else, which must keep its record live; otherwise it is rewritten and another key deleted.
std::vector<Change> GoingOn(const Scenario& scenario, bool renameFirst) {
    const std::string target = TargetOf(scenario);
    if (renameFirst) {
        return {{Change::Rename, target, kMoved}, {Change::Delete, kF, ""}};
    }
    return {{Change::Write, target, "again"},
            {Change::Delete, kF, ""},
            {Change::Write, target, "and again, now longer than any record it had"}};
}

// Runs the scenario with the fault armed; returns whether the fault was reached.
bool RunOnce(const Scenario& scenario, const Fault& fault, bool forever, int nth, bool renameFirst,
             Tally& tally) {
    const std::string where = std::string(scenario.label) + ", " + fault.label + " " +
                              std::to_string(nth) + (forever ? " onward" : " once") +
                              (renameFirst ? ", then rename" : ", then rewrite");
    SCOPED_TRACE(where);
    FaultyFiles files;
    const auto baseline = Baseline();
    CUserDataFile store(files);
    Model model;
    if (!scenario.create) {
        files.Put(kPath, baseline);
        CUserDataFile first(files);
        EXPECT_TRUE(first.Open(kPath, kSignature, 2, 8));
        model = ModelOf(*ReadAll(first));
        first.Close();
        if (scenario.change) {
            EXPECT_TRUE(store.Open(kPath, kSignature, 2, 8));
        }
    }
    files.ClearCalls();
    files.FailNth(fault.op, nth, forever, fault.keepBytes);

    bool ok = false;
    if (scenario.change) {
        ok = Run(store, *scenario.change);
        Expect(model, *scenario.change, ok, fault.keepBytes > 0);
    } else if (scenario.create) {
        ok = store.Create(kPath, kSignature, 2, 8, 16);
    } else {
        ok = store.Open(kPath, kSignature, 2, 8);
        bool wrote = false;
        for (const auto& call : files.Calls()) {
            wrote = wrote || Changing(call.op);
        }
        EXPECT_FALSE(wrote) << "opening wrote to the file";
        EXPECT_EQ(files.Bytes(kPath), baseline);
    }
    const bool reached = CallsOf(files, fault.op) >= nth;
    ++tally.runs;
    tally.failedChanges += ok ? 0 : 1;
    if (!reached) {
        EXPECT_TRUE(ok) << "failed without a fault";
        return false;
    }
    if (!ok) {
        EXPECT_FALSE(store.IsOpen() && (scenario.create || !scenario.change))
            << "a failed create or open left the store open";
    }
    if (!ok && scenario.change && scenario.change->key == kC) {
        EXPECT_TRUE(HoldsLive(files.Bytes(kPath), kC, "charlie"))
            << "a failed re-append freed the old record";
    }

    // What this session sees must already be a state the disk may hold.
    if (store.IsOpen()) {
        std::string why;
        const auto seen = ReadAll(store);
        if (seen) {
            EXPECT_TRUE(Fits(model, *seen, why)) << "in session: " << why << "\n"
                                                 << Describe(*seen);
        } else {
            EXPECT_EQ(fault.op, FileOp::Read) << "a value could not be read";
        }
    }
    for (const auto& change : GoingOn(scenario, renameFirst)) {
        const bool done = Run(store, change);
        Expect(model, change, done, fault.keepBytes > 0);
        EXPECT_TRUE(done || forever || !store.IsOpen() || store.WritesRefused() ||
                    change.kind == Change::Rename)
            << "a change failed after a fault that happened once";
    }
    if (store.IsOpen()) {
        if (const auto duplicates = FileDuplicates(files)) {
            EXPECT_LE(*duplicates, store.ShadowedCount()) << "an untracked live duplicate";
        }
    }
    store.Close();
    EXPECT_EQ(files.OpenHandles(), 0) << "a file was left open";

    // The next run of the program.
    files.Revive();
    CUserDataFile next(files);
    if (!OpenOrRepair(files, next)) {
        ADD_FAILURE() << "the file could not be opened again, even after a repair";
        return true;
    }
    const auto seen = ReadAll(next);
    if (!seen) {
        ADD_FAILURE() << "a value could not be read after reopening";
        return true;
    }
    std::string why;
    EXPECT_TRUE(Fits(model, *seen, why)) << "after reopening: " << why << "\n" << Describe(*seen);

    // Every key written once more, cleanly: no duplicate may be left behind.
    State final;
    for (const auto& [key, value] : *seen) {
        final[key] = value + "+";
        EXPECT_TRUE(next.Write(K(key), K(final[key]))) << key;
    }
    EXPECT_EQ(next.ShadowedCount(), 0u);
    next.Close();
    EXPECT_EQ(FileDuplicates(files), std::optional<std::size_t>(0));
    EXPECT_TRUE(next.Open(kPath, kSignature, 2, 8));
    EXPECT_EQ(Describe(ReadAll(next).value_or(State{})), Describe(final));
    return true;
}

TEST(UserDataIoErrorTest, EveryFailingCallLeavesCompletedChangesAndNoLeaks) {
    Tally tally;
    for (const auto& scenario : Scenarios()) {
        for (const auto& fault : kFaults) {
            for (const bool forever : {false, true}) {
                for (const bool renameFirst : {false, true}) {
                    int nth = 1;
                    while (RunOnce(scenario, fault, forever, nth, renameFirst, tally)) {
                        ASSERT_LT(++nth, 40) << scenario.label << ": the fault never stops";
                        if (HasFailure()) {
                            return;
                        }
                    }
                    const auto must = scenario.mustCall.find(fault.op);
                    if (must != scenario.mustCall.end()) {
                        EXPECT_GE(nth - 1, must->second) << scenario.label << " never reached "
                                                         << fault.label << " call " << nth;
                    }
                }
            }
        }
    }
    std::printf("%d faulty runs, %d of them with the change failing\n", tally.runs,
                tally.failedChanges);
}

} // namespace
} // namespace qvr
