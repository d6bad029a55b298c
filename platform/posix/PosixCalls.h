#pragma once
// The system calls through which the POSIX file classes change files, gathered in one table so
// a test can watch their order (a sync before each rename, before the next write) without
// touching the real ones. The program never replaces the table.

#include <sys/types.h>

namespace qvr {

struct PosixCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*openat)(int folder, const char* name, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, size_t size);
    ssize_t (*pwrite)(int fd, const void* data, size_t size, off_t offset);
    int (*fsync)(int fd);
    int (*fdatasync)(int fd);
    int (*ftruncate)(int fd, off_t size);
    int (*rename)(const char* from, const char* to);
    int (*renameat)(int fromFolder, const char* from, int toFolder, const char* to);
    int (*link)(const char* from, const char* to);
    int (*close)(int fd);
    // Whose files count as the user's own; a test may pretend to be another account.
    uid_t (*geteuid)();
};

// The table in use; starts as the real calls.
PosixCalls& ActivePosixCalls();

// The real calls, for a test's table to forward to.
const PosixCalls& RealPosixCalls();

// Opens an existing regular file for reading (O_RDONLY) or for reading and writing (O_RDWR).
// Anything else fails with EACCES without waiting: opening a FIFO for reading would otherwise
// block until some writer came, and a device is no file of ours.
int OpenRegularFile(const char* path, int access);

// A write past the file-size limit (RLIMIT_FSIZE) sends SIGXFSZ, whose default action ends the
// process in the middle of a write. Ignored, the write fails with EFBIG like any other error.
// Every program and tool that writes files calls this at start.
void IgnoreFileSizeSignal();

} // namespace qvr
