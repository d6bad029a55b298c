// USER.DAT store figures on the real file system: opening 100,000 records, look-ups, and
// write and rewrite latency with and without the data sync (the same file, its syncs skipped),
// and in memory (the store's own cost, a disk that never waits).

#include "personal/UserDataFile.h"
#include "platform/posix/PosixRandomAccessFile.h"

#include "tests/support/FaultyFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserDataBuilder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <sys/vfs.h>

namespace qvr {
namespace {

// Times a CUserDataFile holding 100,000 records as it opens, looks up and writes. BigImage()
// builds the file's bytes once, and DiskStore writes them to a new folder for each benchmark call,
// so changes made in one do not reach another. Change() is the shared body of the six write
// benchmarks: it picks the file layer and whether keys are new or existing. The NoSync classes
// wrap the real file layer and answer sync requests with success.
constexpr int kRecords = 100000;

// Gives a distinct eight-character key for each i below kRecords: five digits for i / 99, then two
// for a number from 1 to 99. So 98 gives N0000099, 99 gives N0000101 and 99,999 gives N0101010.
std::string KeyOf(int i) {
    char key[9];
    std::snprintf(key, sizeof key, "N%05d%02d", i / 99, 1 + i % 99);
    return key;
}

// Views the string's bytes without copying, so the string must outlive the use of the view.
KeyView K(const std::string& key) {
    return KeyView(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
}

const std::vector<std::uint8_t>& BigImage() {
    static const std::vector<std::uint8_t> image = [] {
        test::UserDataBuilder builder;
        // 7919 shares no factor with 100,000, so the loop reaches each key once: 0, 7919, 15838
        // and so on, wrapping at 100,000. The largest product, 791,892,081, still fits in a 32-bit
        // int.
        for (int i = 0; i < kRecords; ++i) {
            // File order differs from key order, as after years of use.
            builder.Live(KeyOf((i * 7919) % kRecords), "a note of about forty bytes, give or take");
        }
        return builder.Bytes();
    }();
    return image;
}

struct DiskStore {
    test::TempFolder folder;
    PosixRandomAccessFiles files;
    std::string path = folder.File("USER.DAT");
    DiskStore() {
        const auto& image = BigImage();
        folder.Write("USER.DAT", image);
    }
};

void BM_Open100k(benchmark::State& state) {
    DiskStore disk;
    for (auto _ : state) {
        CUserDataFile store(disk.files);
        if (!store.Open(disk.path, "KBX FOR WINDOWS", 2, 8)) {
            state.SkipWithError("open failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_Open100k)->Unit(benchmark::kMillisecond);

void BM_Lookup(benchmark::State& state) {
    DiskStore disk;
    CUserDataFile store(disk.files);
    store.Open(disk.path, "KBX FOR WINDOWS", 2, 8);
    std::vector<std::string> keys;
    // Keys are formatted before timing starts. The stride shares no factor with kRecords, so all
    // 4,096 differ, and each is in the file. The count is a power of two because the loop below
    // masks with 4095.
    for (int i = 0; i < 4096; ++i) {
        keys.push_back(KeyOf((i * 104729) % kRecords));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetSize(K(keys[i++ & 4095])));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Lookup);

// The machine's files with the data sync skipped: what a write costs before it must reach
// the disk.
class NoSyncFile final : public RandomAccessFile {
public:
    explicit NoSyncFile(std::unique_ptr<RandomAccessFile> file) : file_(std::move(file)) {}
    std::optional<std::size_t> ReadAt(std::uint64_t offset,
                                      std::span<std::uint8_t> buffer) override {
        return file_->ReadAt(offset, buffer);
    }
    bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        return file_->WriteAt(offset, bytes);
    }
    std::optional<std::uint64_t> Size() override { return file_->Size(); }
    // Claims success without syncing, so the caller carries on as after a real sync.
    bool Sync() override { return true; }
    bool Truncate(std::uint64_t size) override { return file_->Truncate(size); }
    bool TryLock() override { return file_->TryLock(); }

private:
    std::unique_ptr<RandomAccessFile> file_;
};

class NoSyncFiles final : public RandomAccessFiles {
public:
    std::unique_ptr<RandomAccessFile> OpenExisting(const std::string& path,
                                                   FileAccess access) override {
        auto file = files_.OpenExisting(path, access);
        // A failed open stays null rather than being hidden in a wrapper.
        return file ? std::make_unique<NoSyncFile>(std::move(file)) : nullptr;
    }
    std::unique_ptr<RandomAccessFile> CreateExclusive(const std::string& path) override {
        auto file = files_.CreateExclusive(path);
        return file ? std::make_unique<NoSyncFile>(std::move(file)) : nullptr;
    }
    std::unique_ptr<RandomAccessFile> CreateTemporary(const std::string& path,
                                                      std::string& created) override {
        auto file = files_.CreateTemporary(path, created);
        return file ? std::make_unique<NoSyncFile>(std::move(file)) : nullptr;
    }
    bool RenameNoReplace(const std::string& from, const std::string& to) override {
        return files_.RenameNoReplace(from, to);
    }
    // The folder's sync is skipped too, or a caller that asks for one would still wait for the
    // disk.
    bool SyncFolderOf(const std::string&) override { return true; }
    bool Exists(const std::string& path) override { return files_.Exists(path); }
    bool Remove(const std::string& path) override { return files_.Remove(path); }

private:
    PosixRandomAccessFiles files_;
};

enum class Where { DiskSynced, DiskUnsynced, Memory };

void Change(benchmark::State& state, Where where, bool rewrite) {
    DiskStore disk;
    NoSyncFiles unsynced;
    test::FaultyFiles memory;
    RandomAccessFiles* files = &disk.files;
    std::string path = disk.path;
    if (where == Where::DiskUnsynced) {
        files = &unsynced;
    } else if (where == Where::Memory) {
        path = "/mem/USER.DAT";
        memory.Put(path, BigImage());
        files = &memory;
    }
    // Declared after the file layers, so the store is destroyed before the one it uses.
    CUserDataFile store(*files);
    store.Open(path, "KBX FOR WINDOWS", 2, 8);
    const std::string value(40, 'v');
    int n = 0;
    for (auto _ : state) {
        // Rewrites walk through the existing keys and wrap after 100,000. New keys begin with Z,
        // which no key in the image does: Z1000000, Z1000001 and so on. They stay distinct through
        // n = 8,999,999; past that, substr would cut off an eighth digit.
        const std::string key =
            rewrite ? KeyOf(n % kRecords) : "Z" + std::to_string(1000000 + n).substr(0, 7);
        if (!store.Write(K(key), K(value))) {
            state.SkipWithError("write failed");
        }
        ++n;
        if (where == Where::Memory) {
            // Runs inside the timed loop, so its cost is part of the in-memory figures.
            memory.ClearCalls();
        }
    }
}

void BM_AppendSynced(benchmark::State& state) {
    Change(state, Where::DiskSynced, false);
}
void BM_RewriteSynced(benchmark::State& state) {
    Change(state, Where::DiskSynced, true);
}
void BM_AppendUnsynced(benchmark::State& state) {
    Change(state, Where::DiskUnsynced, false);
}
void BM_RewriteUnsynced(benchmark::State& state) {
    Change(state, Where::DiskUnsynced, true);
}
void BM_AppendInMemory(benchmark::State& state) {
    Change(state, Where::Memory, false);
}
void BM_RewriteInMemory(benchmark::State& state) {
    Change(state, Where::Memory, true);
}
BENCHMARK(BM_AppendSynced)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_RewriteSynced)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_AppendUnsynced)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RewriteUnsynced)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendInMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RewriteInMemory)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace qvr

int main(int argc, char** argv) {
    // The benchmarks put their files in folders of this same kind, so the file system printed here
    // is the one behind the disk figures.
    qvr::test::TempFolder probe;
    // The struct keyword is needed because statfs also names the function called below.
    struct statfs info {};
    if (::statfs(probe.Path().c_str(), &info) == 0) {
        std::printf("temporary folder %s, file system magic 0x%lx (0xef53 ext4, 0x9123683e btrfs, "
                    "0x58465342 xfs, 0x1021994 tmpfs)\n",
                    probe.Path().c_str(), static_cast<unsigned long>(info.f_type));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
