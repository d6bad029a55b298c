/*
 * Checks how the available memory is read out of text laid out like Linux's /proc/meminfo, and
 * what a real system object reports.
 */
#include "platform/posix/PosixSystemInfo.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

TEST(PosixSystemInfoTest, ParseMemAvailable) {
    struct Case {
        const char* label;
        std::string_view meminfo;
        std::optional<std::uint64_t> expected;
    };
    // The figure is in units of 1024 bytes, so 12 kB gives 12288. A stated zero is a result,
    // unlike an absent line or number, and a figure too large for 64 bits gives nothing instead of
    // wrapping round.
    const Case cases[] = {
        {"typical",
         "MemTotal:       16318440 kB\nMemFree:         1234 kB\n"
         "MemAvailable:   8000000 kB\nBuffers: 1 kB\n",
         8000000ull * 1024},
        {"tab and first line", "MemAvailable:\t12 kB\n", 12ull * 1024},
        {"zero", "MemAvailable: 0 kB\n", 0},
        {"absent", "MemTotal: 100 kB\nMemFree: 50 kB\n", std::nullopt},
        {"no number", "MemAvailable:  kB\n", std::nullopt},
        {"empty", "", std::nullopt},
        {"figure beyond 64 bits", "MemAvailable: 99999999999999999999999 kB\n", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PosixSystemInfo::ParseMemAvailable(c.meminfo), c.expected) << c.label;
    }
}

TEST(PosixSystemInfoTest, ResourcesAlwaysPassAndTheClockNeverGoesBack) {
    const PosixSystemInfo system;
    EXPECT_EQ(system.FreeUserResources(), 100);
    EXPECT_EQ(system.FreeGdiResources(), 100);
    const std::uint64_t first = system.MonotonicMilliseconds();
    // Both readings can fall within the same millisecond, so equal values must pass.
    EXPECT_GE(system.MonotonicMilliseconds(), first);
    EXPECT_GT(system.FreeMemory(), 0u);
}

} // namespace
} // namespace qvr
