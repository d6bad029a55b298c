// Printing the frozen 65,638-byte first-aid topic (bench/data) with 20 notes, offscreen, through
// the same service the printing commands use:
// - the whole Print job to the PDF printer (layout at the printer's resolution, every page and
//   the notes, the file written), as a ratio to the 1 s goal; `versus.sh` runs it beside a build
//   of the print before the printout was its own object;
// - Print Preview up to its first page drawn (the printout into the preview's pages and the
//   preview widget painted), as a ratio to the 100 ms goal.

#include "bench/SampleBookTopic.h"
#include "platform/posix/PosixFileSystem.h"
#include "printing/ui/PrintPreviewDlg.h"
#include "printing/ui/PrintService.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/FakeTextViewHost.h"
#include "tests/support/MemoryAnnotationStore.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/TempFolder.h"
#include "textengine/DisplayFont.h"
#include "textengine/TopicAnnotationRecords.h"
#include "textengine/TopicTextView.h"

#include <QApplication>
#include <QDir>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The sample topic in a topic view with 20 notes, and a print service printing into a folder.
struct SampleTopic {
    static constexpr std::int32_t kTopic = 10;

    SampleTopic() : text(qvr::bench::SampleBookLongestTopic()) {
        QDir().mkpath(pdf);
        service.Printers().Choose(
            {}, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()), pdf);
        qvr::CNoteAnchorTable table;
        for (int n = 1; n <= 20; ++n) {
            table.Use(n, static_cast<std::int32_t>(text.size() / 21 * n));
            qvr::CTopicAnnotationRecords::ForTopic(store, kTopic)
                .WriteNote(n, "Note " + std::to_string(n) +
                                  ": ask the pharmacist about this before the next dose.\r\nAnd "
                                  "write down how the child slept.");
        }
        store.records[qvr::PersonalKey(qvr::kTableKind, kTopic, qvr::kAnchorTableSub)] =
            table.Serialise();
        view.SetLayoutWidth(600);
        view.SetTopic(kTopic);
        view.LoadText(text, {}, {});
    }

    std::string text;
    qvr::test::TempFolder folder;
    qvr::PosixFileSystem files;
    qvr::ProfileFile settings{files, folder.File("QUILLORY.INI")};
    qvr::test::RecordingMessageBoxes boxes;
    qvr::test::FakeSystemInfo system;
    qvr::qt::CPrintService service{settings, boxes, system, nullptr};
    QString pdf = QString::fromStdString(folder.File("pdf"));
    qvr::test::FakeTextViewHost host;
    qvr::test::MemoryAnnotationStore store;
    qvr::CTopicTextView view{host, host, store};
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_PrintSampleTopicWithNotesToPdf(benchmark::State& state) {
    SampleTopic topic;
    if (topic.text.empty()) {
        state.SkipWithError("the long-topic fixture cannot be read");
        return;
    }
    std::vector<double> seconds;
    int totalPages = 0; // text and notes, as pdfinfo counts them
    for (auto _ : state) {
        topic.boxes.shown.clear();
        const auto start = Clock::now();
        topic.service.PrintTopic(topic.view, "Sample topic",
                                 qvr::CDisplayFont::DefaultDescription());
        seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        if (topic.boxes.shown.size() != 1 || topic.boxes.shown[0].caption != "Print") {
            state.SkipWithError("the job did not write its file");
            return;
        }
        const QStringList written = QDir(topic.pdf).entryList(QDir::Files);
        if (totalPages == 0 && !written.isEmpty()) {
            QProcess info;
            info.start("pdfinfo", {QDir(topic.pdf).filePath(written.front())});
            info.waitForFinished(30000);
            static const QRegularExpression count(R"re(Pages:\s+(\d+))re");
            totalPages =
                count.match(QString::fromUtf8(info.readAllStandardOutput())).captured(1).toInt();
        }
        for (const QString& name : written) {
            QFile::remove(QDir(topic.pdf).filePath(name));
        }
    }
    const double median = Median(seconds);
    state.counters["bytes"] = static_cast<double>(topic.text.size());
    state.counters["notes"] = topic.view.NoteCount();
    state.counters["pages"] = totalPages;
    state.counters["median_s"] = median;
    state.counters["vs_1s_goal"] = median / 1.0; // goal < 1
}
BENCHMARK(BM_PrintSampleTopicWithNotesToPdf)->Iterations(11)->Unit(benchmark::kMillisecond);

// From the command to the preview's first page drawn: the service opens the preview, which lays
// the printout's pages out on its printer; the clock stops once the page widget has painted.
void BM_PreviewFirstPageOfTheSampleTopic(benchmark::State& state) {
    SampleTopic topic;
    if (topic.text.empty()) {
        state.SkipWithError("the long-topic fixture cannot be read");
        return;
    }
    std::vector<double> seconds;
    int pages = 0;
    for (auto _ : state) {
        Clock::time_point start;
        double elapsed = -1;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* preview =
                qobject_cast<qvr::qt::CPrintPreviewDlg*>(QApplication::activeModalWidget());
            if (preview == nullptr || elapsed >= 0 || preview->PageCount() == 0) {
                return;
            }
            (void)preview->Preview()->grab(); // the first page painted
            elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            pages = preview->PageCount();
            preview->reject();
        });
        watch.start(0);
        start = Clock::now();
        topic.service.PreviewTopic(topic.view, "Sample topic",
                                   qvr::CDisplayFont::DefaultDescription());
        watch.stop();
        if (elapsed < 0) {
            state.SkipWithError("the preview showed no page");
            return;
        }
        seconds.push_back(elapsed);
    }
    const double median = Median(seconds);
    state.counters["bytes"] = static_cast<double>(topic.text.size());
    state.counters["pages"] = pages;
    state.counters["median_s"] = median;
    state.counters["vs_100ms_goal"] = median / 0.1; // goal < 1
}
BENCHMARK(BM_PreviewFirstPageOfTheSampleTopic)->Iterations(11)->Unit(benchmark::kMillisecond);

} // namespace
