// Start-up of the program on a book, offscreen, from the start of main to the first window
// shown, with the splash's minimum wait taken out by a clock that jumps (everything else runs as
// in the program: the book read, the frame, the control library, USER.DAT, the desktop with its
// topic list window over every topic of the book). One
// start per process, so each run pays what a real start pays; bench/shell/startup.sh runs it
// repeatedly and prints the median beside the 150 ms goal.
//
//   build/bench/startup_bench BOOK_FOLDER     (the folder needs libqxdrvlst.so beside the book)

#include "navigation/ui/NavigationStartup.h"
#include "navigation/ui/NavigationWindows.h"
#include "platform/qt/QtMessageBoxes.h"
#include "shell/ui/ProgramRun.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool FirstWindowShown(qvr::CMainFrame& frame) {
    const QList<QMdiSubWindow*> windows = frame.MdiArea()->subWindowList();
    return frame.windowHandle() != nullptr && frame.windowHandle()->isExposed() &&
           !windows.isEmpty() && windows.front()->isVisible();
}

} // namespace

int main(int argc, char** argv) {
    const Clock::time_point start = Clock::now();
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_bench BOOK_FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const double appMs = MsSince(start);
    std::string folder = std::filesystem::absolute(argv[1]).string();
    if (folder.back() != '/') {
        folder += '/';
    }
    const std::filesystem::path settings =
        std::filesystem::temp_directory_path() / ("quillory-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(settings);
    qvr::ProgramPaths paths{folder, (settings / "QUILLORY.INI").string(), settings.string() + "/"};
    qvr::qt::QtMessageBoxes boxes;
    double startMs = 0;
    double shownMs = 0;
    bool shown = false;
    {
        qvr::ProgramRun run(paths, boxes);
        run.SetWindowModule(qvr::InstallNavigationWindows); // the first window: the topic list
        std::uint64_t fake = 0;
        run.SetStartupClock([&fake] { return fake += qvr::ProgramRun::kSplashMinimumMs; });
        if (!run.Start()) {
            std::fprintf(stderr, "startup_bench: the program did not start on %s\n", argv[1]);
            return 1;
        }
        startMs = MsSince(start);
        run.DeferredStartup();
        for (int i = 0; i < 1000 && !(shown = FirstWindowShown(*run.Frame())); ++i) {
            QApplication::processEvents();
        }
        shownMs = MsSince(start);
        run.Exit();
    }
    std::filesystem::remove_all(settings);
    if (!shown) {
        std::fprintf(stderr, "startup_bench: no window was shown\n");
        return 1;
    }
    // total first: the script takes the first number
    std::printf("%.2f ms to the first window (QApplication %.2f, start sequence %.2f, deferred "
                "start-up %.2f)\n",
                shownMs, appMs, startMs - appMs, shownMs - startMs);
    return 0;
}
