// Start-up of the program on a book, offscreen, from the exec of the program file to the first
// window shown (and from the start of main, so that the time the dynamic loader takes before
// main shows apart), with the splash's minimum wait taken out by a clock that jumps (everything
// else runs as in the program: the book read, the frame, the control library, USER.DAT, the desktop
// with its topic list window over every topic of the book). One start per process, so each run pays
// what a real start pays; bench/shell/startup.sh runs it repeatedly and prints the medians beside
// their yardsticks. At the first window it also reports the resident memory: anonymous (RssAnon)
// and the peak (VmHWM).
//
// The exec is timed by the program itself: started without QVR_EXEC_NS, it notes the monotonic
// clock in it and executes itself again, so the second image's loading is all inside the figure.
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
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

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

// A "Name:   123 kB" line of /proc/self/status, in MiB; -1 when missing.
double StatusMiB(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name + ":", 0) == 0) {
            return std::strtod(line.c_str() + name.size() + 1, nullptr) / 1024.0;
        }
    }
    return -1;
}

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

} // namespace

int main(int argc, char** argv) {
    const Clock::time_point start = Clock::now();
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_bench BOOK_FOLDER\n");
        return 2;
    }
    const char* execNs = std::getenv("QVR_EXEC_NS");
    if (execNs == nullptr) {
        ::setenv("QVR_EXEC_NS", std::to_string(NowNs()).c_str(), 1);
        ::execv("/proc/self/exe", argv);
        std::perror("startup_bench: exec");
        return 1;
    }
    const double beforeMainMs =
        static_cast<double>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count() -
            std::strtoll(execNs, nullptr, 10)) /
        1e6;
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
    double rssAnon = 0;
    double peak = 0;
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
        rssAnon = StatusMiB("RssAnon");
        peak = StatusMiB("VmHWM");
        run.Exit();
    }
    std::filesystem::remove_all(settings);
    if (!shown) {
        std::fprintf(stderr, "startup_bench: no window was shown\n");
        return 1;
    }
    // total first: the script takes the first number
    std::printf("%.2f ms from exec to the first window (before main %.2f, QApplication %.2f, start "
                "sequence %.2f, deferred start-up %.2f) RssAnon %.1f MiB, peak %.1f MiB\n",
                beforeMainMs + shownMs, beforeMainMs, appMs, startMs - appMs, shownMs - startMs,
                rssAnon, peak);
    return 0;
}
