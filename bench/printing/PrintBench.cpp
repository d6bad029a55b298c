// Printing the frozen 65,638-byte first-aid topic (bench/data) with 20 notes to the PDF printer,
// offscreen, through the same service the Print command uses; the figure is the whole job
// (layout at the printer's resolution, every page and the notes, the file written) as a ratio
// to the 1 s goal.

#include "bench/SampleBookTopic.h"
#include "platform/posix/PosixFileSystem.h"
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
#include <QProcess>
#include <QRegularExpression>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

void BM_PrintSampleTopicWithNotesToPdf(benchmark::State& state) {
    const std::string text = qvr::bench::SampleBookLongestTopic();
    if (text.empty()) {
        state.SkipWithError("the long-topic fixture cannot be read");
        return;
    }
    constexpr std::int32_t kTopic = 10;
    qvr::test::TempFolder folder;
    qvr::PosixFileSystem files;
    qvr::ProfileFile settings(files, folder.File("QUILLORY.INI"));
    qvr::test::RecordingMessageBoxes boxes;
    qvr::test::FakeSystemInfo system;
    qvr::qt::CPrintService service(settings, boxes, system, nullptr);
    const QString pdf = QString::fromStdString(folder.File("pdf"));
    QDir().mkpath(pdf);
    service.Printers().Choose(
        {}, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()), pdf);

    qvr::test::FakeTextViewHost host;
    qvr::test::MemoryAnnotationStore store;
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
    qvr::CTopicTextView view(host, host, store);
    view.SetLayoutWidth(600);
    view.SetTopic(kTopic);
    view.LoadText(text, {}, {});

    std::vector<double> seconds;
    int totalPages = 0; // text and notes, as pdfinfo counts them
    for (auto _ : state) {
        boxes.shown.clear();
        const auto start = std::chrono::steady_clock::now();
        service.PrintTopic(view, "Sample topic", qvr::CDisplayFont::DefaultDescription());
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (boxes.shown.size() != 1 || boxes.shown[0].caption != "Print") {
            state.SkipWithError("the job did not write its file");
            return;
        }
        const QStringList written = QDir(pdf).entryList(QDir::Files);
        if (totalPages == 0 && !written.isEmpty()) {
            QProcess info;
            info.start("pdfinfo", {QDir(pdf).filePath(written.front())});
            info.waitForFinished(30000);
            static const QRegularExpression count(R"re(Pages:\s+(\d+))re");
            totalPages =
                count.match(QString::fromUtf8(info.readAllStandardOutput())).captured(1).toInt();
        }
        for (const QString& name : written) {
            QFile::remove(QDir(pdf).filePath(name));
        }
    }
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds[seconds.size() / 2];
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["notes"] = view.NoteCount();
    state.counters["pages"] = totalPages;
    state.counters["median_s"] = median;
    state.counters["vs_1s_goal"] = median / 1.0; // goal < 1
}
BENCHMARK(BM_PrintSampleTopicWithNotesToPdf)->Iterations(11)->Unit(benchmark::kMillisecond);

} // namespace
