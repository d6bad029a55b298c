/*
 * Hands the POSIX file access, system information and standard streams to RunQvrdat, whose result
 * becomes the exit status; the program name is dropped from the arguments beforehand.
 */
#include "platform/posix/PosixCalls.h"
#include "tools/qvrdat/Qvrdat.h"

#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixRandomAccessFile.h"
#include "platform/posix/PosixSystemInfo.h"

#include <iostream>

int main(int argc, char** argv) {
    qvr::IgnoreFileSizeSignal();
    std::vector<std::string> args(argv + 1, argv + argc);
    qvr::PosixRandomAccessFiles files;
    qvr::PosixFileSystem bookFiles;
    qvr::PosixSystemInfo system;
    const qvr::BookAccess book{bookFiles, system};
    return qvr::RunQvrdat(args, files, std::cout, std::cerr, &book);
}
