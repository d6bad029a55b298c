// qvrbook: the book compiler, inspector and synthetic-book writer.

#include "platform/posix/PosixCalls.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixFolders.h"
#include "tools/qvrbook/BookShow.h"
#include "tools/qvrbook/Commands.h"

#ifdef QVR_QVRBOOK_QT
#include "platform/qt/QtSurface.h"

#include <QGuiApplication>
#endif

#include <iostream>
#include <string>
#include <vector>

#ifdef QVR_QVRBOOK_QT
namespace {

// The program's own surface, offscreen at 96 pixels per inch, so the figures are those of its
// windows on a common screen. The application is made only when show first asks.
std::unique_ptr<qvr::Surface> MakeQtMeasuringSurface() {
    static int argc = 1;
    static char name[] = "qvrbook";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication application(argc, argv);
    }
    return qvr::qt::QtSurface::Measuring(96);
}

} // namespace
#endif

int main(int argc, char** argv) {
    qvr::IgnoreFileSizeSignal();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
#ifdef QVR_QVRBOOK_QT
    qvr::book::SetDisplaySurfaceMaker(&MakeQtMeasuringSurface);
#endif
    // The book files are meant to be read by everyone who runs the program.
    qvr::PosixFileSystem files(0644);
    qvr::PosixFolders folders;
    qvr::book::CommandContext context{files, folders, std::cout, std::cerr};
    return qvr::book::RunQvrbook(arguments, context);
}
