/*
 * Supplies the replaceable table of system calls, plus a guarded open for regular files and the
 * switch that silences SIGXFSZ, both of which call the system directly.
 */
#include "platform/posix/PosixCalls.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvr {
namespace {

// open and openat are variadic, so their addresses don't fit the table's pointers; these wrappers
// give them fixed arguments.
int OpenFile(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

int OpenFileAt(int folder, const char* name, int flags, mode_t mode) {
    return ::openat(folder, name, flags, mode);
}

const PosixCalls kReal{OpenFile,    OpenFileAt, ::write,    ::pwrite, ::fsync, ::fdatasync,
                       ::ftruncate, ::rename,   ::renameat, ::link,   ::close, ::geteuid};

// A copy, so changing an entry here leaves kReal intact for forwarding.
PosixCalls active = kReal;

} // namespace

PosixCalls& ActivePosixCalls() {
    return active;
}

const PosixCalls& RealPosixCalls() {
    return kReal;
}

int OpenRegularFile(const char* path, int access) {
    // O_NONBLOCK only matters for what is refused here; it is cleared on the file kept.
    const int fd = ::open(path, access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        // Set after close, which may change errno itself.
        errno = EACCES;
        return -1;
    }
    return fd;
}

void IgnoreFileSizeSignal() {
    (void)std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace qvr
