// qvrbook: the book compiler, inspector and synthetic-book writer.

#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixFolders.h"
#include "tools/qvrbook/BookShow.h"
#include "tools/qvrbook/Commands.h"
#ifdef QVR_QVRBOOK_QT
#include "tools/qvrbook/QtSurfaceLoader.h"
#endif

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
#ifdef QVR_QVRBOOK_QT
    qvr::book::UseQtDisplaySurfaceModule();
#endif
    qvr::PosixFileSystem files;
    qvr::PosixFolders folders;
    qvr::book::CommandContext context{files, folders, std::cout, std::cerr};
    return qvr::book::RunQvrbook(arguments, context);
}
