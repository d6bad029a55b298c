#pragma once
// The memory floor: program objects are made only while enough memory is free, and a failed
// construction yields no object instead of an exception.

#include "platform/SystemInfo.h"

#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace qvr {

// Below this many free bytes no program object is created.
inline constexpr std::uint64_t kObjectMemoryFloor = 300000;

inline bool MemoryFloorAllows(const SystemInfo& system) {
    return system.FreeMemory() >= kObjectMemoryFloor;
}

// Makes a T, or nothing when memory is below the floor or the construction failed. Callers treat
// nothing as the failure of their step.
template <class T, class... Args>
std::unique_ptr<T> MakeProgramObject(const SystemInfo& system, Args&&... args) noexcept {
    if (!MemoryFloorAllows(system)) {
        return nullptr;
    }
    try {
        return std::make_unique<T>(std::forward<Args>(args)...);
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (...) {
        return nullptr;
    }
}

} // namespace qvr
