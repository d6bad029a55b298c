#include "platform/posix/BookFaultGuard.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace qvr {
namespace {

// The book's seven files, the tools' own and a test's; a fixed table because the handler may
// neither allocate nor take a lock.
constexpr std::size_t kGuardSlots = 32;

struct GuardSlot {
    std::atomic<std::uintptr_t> start{0}; // 0: free
    std::atomic<std::size_t> length{0};
};

std::array<GuardSlot, kGuardSlots> slots;
std::mutex slotsMutex; // orders writers; the handler only reads
std::atomic<bool> faultSeen{false};
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free);
static_assert(std::atomic<std::size_t>::is_always_lock_free);

std::uintptr_t pageSize = 4096;
struct sigaction previousAction {};
std::once_flag installOnce;
bool installed = false;

void PassOn(int signal, siginfo_t* info, void* context) {
    if ((previousAction.sa_flags & SA_SIGINFO) != 0 && previousAction.sa_sigaction != nullptr) {
        previousAction.sa_sigaction(signal, info, context);
        return;
    }
    if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN &&
        previousAction.sa_handler != nullptr) {
        previousAction.sa_handler(signal);
        return;
    }
    // The default action (an ignored SIGBUS from a fault is not ignorable either): returning
    // re-runs the faulting access, which now ends the process as if no handler had been here.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(SIGBUS, &fallback, nullptr);
    if (info->si_code <= 0) {
        // Sent, not raised by an access: nothing runs again, so send it again; it arrives once
        // this handler returns.
        ::raise(SIGBUS);
    }
}

void OnBusError(int signal, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (GuardSlot& slot : slots) {
        const std::uintptr_t start = slot.start.load(std::memory_order_acquire);
        const std::size_t length = slot.length.load(std::memory_order_acquire);
        if (start == 0 || address < start || address - start >= length) {
            continue;
        }
        const std::uintptr_t page = address & ~(pageSize - 1);
        const std::uintptr_t end = start + length;
        // Zero pages from the fault to the end of the mapping: the file's bytes that remain stay
        // mapped, and every later read of the missing part sees zeros instead of faulting again.
        void* zeros = ::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                             MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (zeros == MAP_FAILED) {
            break; // nothing can be read here: the fault is not ours to survive
        }
        faultSeen.store(true, std::memory_order_release);
        return;
    }
    PassOn(signal, info, context);
}

} // namespace

bool InstallBookFaultHandler() {
    std::call_once(installOnce, [] {
        const long size = ::sysconf(_SC_PAGESIZE);
        if (size > 0) {
            pageSize = static_cast<std::uintptr_t>(size);
        }
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        installed = ::sigaction(SIGBUS, &action, &previousAction) == 0;
    });
    return installed;
}

bool GuardMapping(const void* address, std::size_t length) {
    if (address == nullptr || length == 0) {
        return false;
    }
    const std::lock_guard lock(slotsMutex);
    for (GuardSlot& slot : slots) {
        if (slot.start.load(std::memory_order_relaxed) == 0) {
            // The length first: the handler takes a slot as used once its start is set.
            slot.length.store(length, std::memory_order_release);
            slot.start.store(reinterpret_cast<std::uintptr_t>(address), std::memory_order_release);
            return true;
        }
    }
    return false;
}

void UnguardMapping(const void* address) {
    const std::lock_guard lock(slotsMutex);
    for (GuardSlot& slot : slots) {
        if (slot.start.load(std::memory_order_relaxed) ==
            reinterpret_cast<std::uintptr_t>(address)) {
            slot.start.store(0, std::memory_order_release);
            slot.length.store(0, std::memory_order_release);
        }
    }
}

bool BookFaultSeen() {
    return faultSeen.load(std::memory_order_acquire);
}

void ResetBookFault() {
    faultSeen.store(false, std::memory_order_release);
}

} // namespace qvr
