// USER.DAT store figures on the real file system: opening 100,000 records, look-ups, and
// write and rewrite latency with and without the data sync (the sync-free figures come from
// the in-memory files, which stand for a disk that never waits).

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

constexpr int kRecords = 100000;

std::string KeyOf(int i) {
    char key[9];
    std::snprintf(key, sizeof key, "N%05d%02d", i / 99, 1 + i % 99);
    return key;
}

KeyView K(const std::string& key) {
    return KeyView(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
}

const std::vector<std::uint8_t>& BigImage() {
    static const std::vector<std::uint8_t> image = [] {
        test::UserDataBuilder builder;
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

template <bool OnDisk> void Change(benchmark::State& state, bool rewrite) {
    DiskStore disk;
    test::FaultyFiles memory;
    RandomAccessFiles* files = &memory;
    std::string path = "/mem/USER.DAT";
    if (OnDisk) {
        files = &disk.files;
        path = disk.path;
    } else {
        memory.Put(path, BigImage());
    }
    CUserDataFile store(*files);
    store.Open(path, "KBX FOR WINDOWS", 2, 8);
    const std::string value(40, 'v');
    int n = 0;
    for (auto _ : state) {
        const std::string key =
            rewrite ? KeyOf(n % kRecords) : "Z" + std::to_string(1000000 + n).substr(0, 7);
        if (!store.Write(K(key), K(value))) {
            state.SkipWithError("write failed");
        }
        ++n;
        if (!OnDisk) {
            memory.ClearCalls();
        }
    }
}

void BM_AppendSynced(benchmark::State& state) {
    Change<true>(state, false);
}
void BM_RewriteSynced(benchmark::State& state) {
    Change<true>(state, true);
}
void BM_AppendUnsynced(benchmark::State& state) {
    Change<false>(state, false);
}
void BM_RewriteUnsynced(benchmark::State& state) {
    Change<false>(state, true);
}
BENCHMARK(BM_AppendSynced)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_RewriteSynced)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_AppendUnsynced)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RewriteUnsynced)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace qvr

int main(int argc, char** argv) {
    qvr::test::TempFolder probe;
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
