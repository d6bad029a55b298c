// A bookmark toggle with 1,000 bookmarks on the real file system: the whole list goes to the
// settings file in one atomic replace (write a temporary, sync, rename). The one-key-at-a-time
// save it replaced is measured beside it on the same file.

#include "personal/BookmarkList.h"
#include "personal/ProfileSettings.h"
#include "platform/posix/PosixFileSystem.h"

#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace qvr {
namespace {

constexpr int kBookmarks = 1000;

struct SettingsOnDisk {
    test::TempFolder folder;
    PosixFileSystem files;
    ProfileFile profile{files, folder.File("QUILLORY.INI")};
    ProfileSettings settings{profile};
    CBookmarkList list{settings, nullptr};
    SettingsOnDisk() {
        for (int i = 0; i < kBookmarks; ++i) {
            list.Add(static_cast<std::uint32_t>(3 * i + 1), "Topic number " + std::to_string(i));
        }
        list.Store();
    }
};

void BM_ToggleWithThousandBookmarks(benchmark::State& state) {
    SettingsOnDisk disk;
    for (auto _ : state) {
        // Each iteration adds the bookmark or takes it away again: one toggle each.
        benchmark::DoNotOptimize(disk.list.Toggle(0x30000u | 60001u, "Late topic"));
    }
}
BENCHMARK(BM_ToggleWithThousandBookmarks)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a toggle cost when every key was its own rewrite of the file.
void BM_OneKeyAtATimeSaveOfThousand(benchmark::State& state) {
    SettingsOnDisk disk;
    for (auto _ : state) {
        bool written = true;
        for (int i = 1; i <= kBookmarks; ++i) {
            written = disk.profile.WriteText("Bookmarks", "book" + std::to_string(i),
                                             std::to_string(3 * i - 2) + ",Topic") &&
                      written;
        }
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(BM_OneKeyAtATimeSaveOfThousand)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

} // namespace
} // namespace qvr

BENCHMARK_MAIN();
