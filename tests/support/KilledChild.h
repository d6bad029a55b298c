#pragma once
// Runs a function in a forked child and kills it with SIGKILL after a delay: the crash of a
// writer at a random moment. The child reports its progress as 32-bit counts on a pipe; the
// parent learns the last count that got through before the kill.

#include <cstdint>
#include <functional>

namespace qvr::test {

struct KilledChild {
    bool forked = false;        // false: no pipe or no fork, nothing ran
    bool killed = false;        // the child died of the signal, not of its own accord
    int status = 0;             // its wait status
    std::uint32_t reported = 0; // the last count it wrote before it died
};

// child gets the pipe's writing end and must not return (it ends with _exit or is killed).
KilledChild RunAndKill(const std::function<void(int reportFd)>& child, unsigned delayMicroseconds);

// In the child: one progress count on the pipe; the child ends when the pipe is gone.
void ReportProgress(int reportFd, std::uint32_t count);

} // namespace qvr::test
