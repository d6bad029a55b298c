#pragma once
// The number of allocations through operator new so far (AllocationCount.cpp).

#include <cstdint>

namespace qvr::test {
std::uint64_t AllocationsSoFar();
}
