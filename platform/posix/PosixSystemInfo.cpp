/*
 * Reports available memory and a millisecond clock. FreeMemory tries the kernel's text first, then
 * a page count, and last a value that stands for no limit.
 */
#include "platform/posix/PosixSystemInfo.h"

#include <charconv>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace qvr {

std::optional<std::uint64_t> PosixSystemInfo::ParseMemAvailable(std::string_view meminfo) {
    constexpr std::string_view kKey = "MemAvailable:";
    const auto at = meminfo.find(kKey);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    auto rest = meminfo.substr(at + kKey.size());
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) {
        rest.remove_prefix(1);
    }
    std::uint64_t kilobytes = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), kilobytes);
    // Fails when no digit follows the key or the number does not fit 64 bits.
    if (error != std::errc{} || end == rest.data()) {
        return std::nullopt;
    }
    // The kernel gives this figure in units of 1024 bytes: 2048 becomes 2097152.
    return kilobytes * 1024;
}

std::uint64_t PosixSystemInfo::FreeMemory() const {
    std::ifstream file("/proc/meminfo");
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    // An unreadable file leaves the text empty, so it also falls through to the estimate.
    if (const auto available = ParseMemAvailable(text)) {
        return *available;
    }
    // A kernel without the figure: estimate from the free pages.
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf returns -1 for an unknown figure, which must not reach the unsigned product.
    if (pages > 0 && pageSize > 0) {
        return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    }
    return UINT64_MAX; // no figure at all: never refuse on its account
}

std::uint64_t PosixSystemInfo::MonotonicMilliseconds() const {
    using namespace std::chrono;
    // steady_clock has an arbitrary start, so only differences between readings mean anything.
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace qvr
