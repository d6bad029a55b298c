#pragma once
// Machine figures from the Linux kernel.

#include "platform/SystemInfo.h"

#include <optional>
#include <string_view>

namespace qvr {

class PosixSystemInfo final : public SystemInfo {
public:
    std::uint64_t FreeMemory() const override;
    int FreeUserResources() const override { return 100; }
    int FreeGdiResources() const override { return 100; }
    std::uint64_t MonotonicMilliseconds() const override;

    // The MemAvailable figure of a /proc/meminfo text, in bytes; nothing when it is absent.
    static std::optional<std::uint64_t> ParseMemAvailable(std::string_view meminfo);
};

} // namespace qvr
