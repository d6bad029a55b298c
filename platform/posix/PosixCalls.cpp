#include "platform/posix/PosixCalls.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace qvr {
namespace {

int OpenFile(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

const PosixCalls kReal{OpenFile,    ::write,  ::pwrite, ::fsync, ::fdatasync,
                       ::ftruncate, ::rename, ::link,   ::close};

PosixCalls active = kReal;

} // namespace

PosixCalls& ActivePosixCalls() {
    return active;
}

const PosixCalls& RealPosixCalls() {
    return kReal;
}

void IgnoreFileSizeSignal() {
    (void)std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace qvr
