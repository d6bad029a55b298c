#include "tools/qvrdat/Qvrdat.h"

#include "platform/posix/PosixRandomAccessFile.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    qvr::PosixRandomAccessFiles files;
    return qvr::RunQvrdat(args, files, std::cout, std::cerr);
}
