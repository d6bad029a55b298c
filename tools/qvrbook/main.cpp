// qvrbook: the book compiler, inspector and synthetic-book writer.

#include "platform/posix/PosixCalls.h"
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
    qvr::IgnoreFileSizeSignal();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
#ifdef QVR_QVRBOOK_QT
    qvr::book::UseQtDisplaySurfaceModule();
#endif
    // The book files are meant to be read by everyone who runs the program.
    qvr::PosixFileSystem files(0644);
    qvr::PosixFolders folders;
    qvr::book::CommandContext context{files, folders, std::cout, std::cerr};
    return qvr::book::RunQvrbook(arguments, context);
}
