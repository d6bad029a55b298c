// The Search command end to end, in the program offscreen over the 20,000-topic synthetic book:
// from Enter (OK) in the Search dialog to the search-result list window painted, the Searching
// dialog and its search in between, against the whole "qvrbook search --count" process on the
// same book and query. Each command run alternates with a qvrbook run; the ratio is taken pair
// by pair and the median printed, with the share of the command that making the result list
// took.
//
//   qvr_search_command_bench BOOK_DIR RUNS QVRBOOK [QUERY...]

#include "bench/search/ToolProcess.h"
#include "navigation/ui/NavigationFrames.h"
#include "navigation/ui/NavigationStartup.h"
#include "navigation/ui/NavigationWindows.h"
#include "search/ui/SearchCommandUi.h"
#include "search/ui/SearchDlg.h"
#include "search/ui/SearchProgressDlg.h"
#include "search/ui/SearchStartup.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ProgramRun.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace qvr {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kBookFiles[] = {"CHTITLE.MED",  "CHTITLE.MDX",  "KBXSmall.MED",
                                      "KBXSmall.MDX", "KBXLarge.MED", "KBXLarge.MDX",
                                      "ChptTree.MED"};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The wall time of one qvrbook search process over the Search dialog's default areas.
double QvrbookMs(const std::string& qvrbook, const std::string& book, const std::string& query) {
    return bench::ProcessMs({qvrbook, "search", book, query, "--count"});
}

struct CommandTimes {
    double total = 0;      // Enter to the result list painted
    double resultList = 0; // the Searching dialog closed to the result list painted
};

// One Search command: the query typed into the Search dialog, the clock started at Enter and
// stopped once the result list window has painted; the window is closed again afterwards.
CommandTimes RunCommand(ProgramRun& run, CSearchCommand& command, const QString& query) {
    Clock::time_point enter;
    Clock::time_point searched;
    command.OnSearchDialog([&](CSearchDlg& dialog) {
        QTimer::singleShot(0, &dialog, [&dialog, &enter, query] {
            QLineEdit* edit = dialog.Query()->lineEdit();
            edit->setText(query);
            enter = Clock::now();
            QTest::keyClick(edit, Qt::Key_Return);
        });
    });
    command.OnProgressDialog([&](CSearchProgressDlg& dialog) {
        QObject::connect(&dialog, &QDialog::finished, [&searched] { searched = Clock::now(); });
    });
    QMdiArea& area = *run.Frame()->MdiArea();
    command.Run();
    QMdiSubWindow* list = area.activeSubWindow();
    if (list == nullptr) {
        std::fprintf(stderr, "qvr_search_command_bench: no result list for %s\n",
                     query.toLocal8Bit().constData());
        std::exit(1);
    }
    list->repaint(); // what the next turn of the event loop would paint, now
    const auto painted = Clock::now();
    area.closeAllSubWindows();
    QApplication::processEvents();
    // Windows closed outside an event loop are deleted by the next loop to run, which would be
    // the next command's Search dialog: this command's window goes with this command.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return {Ms(painted - enter), Ms(painted - searched)};
}

} // namespace
} // namespace qvr

int main(int argc, char** argv) {
    using namespace qvr;
    if (argc < 4) {
        std::fprintf(stderr, "usage: qvr_search_command_bench BOOK_DIR RUNS QVRBOOK [QUERY...]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::string book = std::string(argv[1]) + "/";
    const int runs = std::max(1, std::atoi(argv[2]));
    const std::string qvrbook = argv[3];
    std::vector<std::string> queries(argv + 4, argv + argc);
    if (queries.empty()) {
        queries = {"fever", "warm water"};
    }
    test::TempFolder folder;
    for (const char* name : kBookFiles) {
        // A link where the folders share a file system: a copy would write the 163 MB book
        // again for every run.
        std::error_code notLinked;
        std::filesystem::create_hard_link(book + name, folder.File(name), notLinked);
        if (notLinked) {
            std::filesystem::copy_file(book + name, folder.File(name));
        }
    }
    std::filesystem::copy_file(QVR_APP_DIR "/libqxdrvlst.so", folder.File("libqxdrvlst.so"));
    test::RecordingMessageBoxes boxes;
    ProgramRun run(ProgramPaths{folder.Path(), folder.File("QUILLORY.INI"), folder.Path()}, boxes);
    std::uint64_t now = 0;
    run.SetStartupClock([&now] { return now += ProgramRun::kSplashMinimumMs; });
    run.SetWindowModule(InstallNavigationWindows);
    if (!run.Start()) {
        std::fprintf(stderr, "qvr_search_command_bench: the program did not start\n");
        return 1;
    }
    run.DeferredStartup();
    run.Frame()->MdiArea()->closeAllSubWindows();
    run.Frame()->resize(1200, 800);
    QApplication::processEvents();
    InstallSearchCommand(run);
    CSearchCommand& command = *SearchCommandOf(run.Frame());
    for (const std::string& query : queries) {
        const QString typed = QString::fromLatin1(query.c_str());
        (void)RunCommand(run, command, typed); // warm: the first window of its kind
        (void)QvrbookMs(qvrbook, book, query);
        std::vector<double> ours;
        std::vector<double> lists;
        std::vector<double> tools;
        std::vector<double> ratios;
        for (int i = 0; i < runs; ++i) {
            // Which goes first swaps from pair to pair: the second of a pair runs warmer.
            CommandTimes times;
            double tool = 0;
            if (i % 2 == 0) {
                times = RunCommand(run, command, typed);
                tool = QvrbookMs(qvrbook, book, query);
            } else {
                tool = QvrbookMs(qvrbook, book, query);
                times = RunCommand(run, command, typed);
            }
            ours.push_back(times.total);
            lists.push_back(times.resultList);
            tools.push_back(tool);
            ratios.push_back(times.total / tool);
        }
        const double ratio = Median(ratios);
        char figure[80];
        std::snprintf(figure, sizeof figure, "Search command, \"%s\"", query.c_str());
        char value[32];
        std::snprintf(value, sizeof value, "%.2f ms", Median(ours));
        char yardstick[48];
        std::snprintf(yardstick, sizeof yardstick, "qvrbook search %.2f ms", Median(tools));
        std::printf("  %-44s %12s  %-24s %7.2f  (goal <= 1.2: %s; result list %.2f ms)\n", figure,
                    value, yardstick, ratio, ratio <= 1.2 ? "met" : "NOT met", Median(lists));
    }
    run.Exit();
    return 0;
}
