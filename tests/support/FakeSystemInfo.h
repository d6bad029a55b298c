/*
 * Each query returns the current value of a public field, so a change shows at the next call and
 * the clock stands still until a test moves it.
 */
#pragma once
// A system-info whose figures the test sets.

#include "platform/SystemInfo.h"

namespace qvr::test {

class FakeSystemInfo final : public SystemInfo {
public:
    // In bytes: 64 MiB, or 67108864.
    std::uint64_t freeMemory = 64ull * 1024 * 1024;
    int freeUserResources = 100;
    int freeGdiResources = 100;
    std::uint64_t milliseconds = 0;

    std::uint64_t FreeMemory() const override { return freeMemory; }
    int FreeUserResources() const override { return freeUserResources; }
    int FreeGdiResources() const override { return freeGdiResources; }
    std::uint64_t MonotonicMilliseconds() const override { return milliseconds; }
};

} // namespace qvr::test
