// The search as the program runs it: the Searching dialog offscreen over a book held as the
// program holds it (mapped, with the fault guard), the progress pump included, against the whole
// "qvrbook search --count" process on the same book and query; and the time from a Cancel click
// posted while the search runs to the dialog having closed.
//
//   qvr_search_dialog_bench BOOK_DIR RUNS QVRBOOK
//
// Each run of the dialog alternates with a run of qvrbook; the ratio is taken pair by pair and
// the median printed. The Cancel click is posted from another thread at a random moment of
// the run, as the window system would deliver it, so its time includes the wait for the pump.

#include "bench/search/ToolProcess.h"
#include "content/ContentSet.h"
#include "platform/posix/BookFaultGuard.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixSystemInfo.h"
#include "search/ui/SearchProgressDlg.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace qvr {
namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;

SearchRequest RequestFor(const std::string& query) {
    SearchRequest request{query, WordRule::Anywhere, {}};
    request.areas = SearchAreas{true, true, true, true, true, true};
    return request;
}

// The wall time of one qvrbook search process, its output thrown away.
double QvrbookMs(const std::string& qvrbook, const std::string& book, const std::string& query) {
    return bench::ProcessMs({qvrbook, "search", book, query, "--areas",
                             "credits,advisors,foreword,topics,hello,extra", "--count"});
}

double DialogMs(const CContentSet& book, const SearchRequest& request, const SystemInfo& system,
                QWidget& main) {
    CSearchProgressDlg dialog(book, request, system, &main);
    const auto start = Clock::now();
    dialog.exec();
    return Ms(Clock::now() - start);
}

// From a click posted at a random moment of the run to exec's return; negative when the
// search ended before the click was posted.
double CancelMs(const CContentSet& book, const SearchRequest& request, const SystemInfo& system,
                QWidget& main, std::mt19937& random, double runMs) {
    CSearchProgressDlg dialog(book, request, system, &main);
    std::atomic<bool> posted{false};
    Clock::time_point clickAt;
    std::thread clicker;
    QTimer::singleShot(0, &dialog, [&] {
        const auto delay = std::chrono::duration<double, std::milli>(
            std::uniform_real_distribution<double>(0.2, 0.8)(random) * runMs);
        QPushButton* cancel = dialog.CancelButton();
        const QPointF at(cancel->width() / 2.0, cancel->height() / 2.0);
        const QPointF global = cancel->mapToGlobal(at);
        clicker = std::thread([&, cancel, at, global, delay] {
            std::this_thread::sleep_for(delay);
            clickAt = Clock::now();
            QCoreApplication::postEvent(cancel, new QMouseEvent(QEvent::MouseButtonPress, at,
                                                                global, Qt::LeftButton,
                                                                Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(cancel, new QMouseEvent(QEvent::MouseButtonRelease, at,
                                                                global, Qt::LeftButton,
                                                                Qt::NoButton, Qt::NoModifier));
            posted = true;
        });
    });
    dialog.exec();
    const auto closed = Clock::now();
    clicker.join();
    QCoreApplication::processEvents(); // a click that came too late goes to the closed dialog
    if (dialog.End() != SearchDialogEnd::Cancel) {
        return -1;
    }
    return Ms(closed - clickAt);
}

} // namespace
} // namespace qvr

int main(int argc, char** argv) {
    using namespace qvr;
    if (argc != 4) {
        std::fprintf(stderr, "usage: qvr_search_dialog_bench BOOK_DIR RUNS QVRBOOK\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::string folder = std::string(argv[1]) + "/";
    const int runs = std::max(1, std::atoi(argv[2]));
    const std::string qvrbook = argv[3];
    PosixFileSystem files;
    PosixSystemInfo system;
    CContentSet book(files, system, folder);
    if (InstallBookFaultHandler()) {
        book.SetImageMode(ImageMode::Map);
    }
    if (!book.Open()) {
        std::fprintf(stderr, "cannot open the book in %s\n", folder.c_str());
        return 1;
    }
    QWidget main;
    main.resize(800, 600);
    main.show();

    for (const char* query : {"noslumgultal", "fever"}) {
        const SearchRequest request = RequestFor(query);
        DialogMs(book, request, system, main);
        QvrbookMs(qvrbook, argv[1], query);
        std::vector<double> dialog, tool, ratios;
        for (int i = 0; i < runs; ++i) {
            dialog.push_back(DialogMs(book, request, system, main));
            tool.push_back(QvrbookMs(qvrbook, argv[1], query));
            ratios.push_back(dialog.back() / tool.back());
        }
        const double ratio = Median(ratios);
        std::printf("  %-44s %9.2f ms  %-24s %7.2f  (goal <= 1.2: %s)\n",
                    (std::string("Searching dialog, \"") + query + "\"").c_str(), Median(dialog),
                    ("qvrbook search " + std::to_string(Median(tool)).substr(0, 5) + " ms").c_str(),
                    ratio, ratio <= 1.2 ? "met" : "NOT met");
    }

    const SearchRequest request = RequestFor("noslumgultal");
    const double runMs = DialogMs(book, request, system, main);
    std::mt19937 random(7);
    std::vector<double> cancels;
    for (int i = 0; i < runs * 3 && static_cast<int>(cancels.size()) < runs; ++i) {
        const double ms = CancelMs(book, request, system, main, random, runMs);
        if (ms >= 0) {
            cancels.push_back(ms);
        }
    }
    if (cancels.empty()) {
        std::printf("  Cancel to closed: every search ended before its click\n");
        return 1;
    }
    const double cancel = Median(cancels);
    const double worst = *std::max_element(cancels.begin(), cancels.end());
    std::printf("  %-44s %9.2f ms  %-24s %7.2f  (goal < 1: %s; slowest %.2f ms)\n",
                "Cancel click to the dialog closed", cancel, "50 ms", cancel / 50,
                worst < 50 ? "met" : "NOT met", worst);
    return 0;
}
