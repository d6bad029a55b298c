#pragma once
// Machine figures the program consults before it creates objects or starts.

#include <cstdint>

namespace qvr {

class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    // Bytes of memory the program could still obtain.
    virtual std::uint64_t FreeMemory() const = 0;
    // Free window-system resources in percent. Linux has no such limit, so the real
    // implementation always answers 100.
    virtual int FreeUserResources() const = 0;
    virtual int FreeGdiResources() const = 0;
    // Milliseconds from an arbitrary fixed point; never goes backwards.
    virtual std::uint64_t MonotonicMilliseconds() const = 0;
};

} // namespace qvr
