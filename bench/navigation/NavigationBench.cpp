// The navigation windows' figures, offscreen, in the program itself:
// - opening a topic list window over the 20,000-topic synthetic book (model, filter, list
//   window, first paint), against the 100 ms goal;
// - Find in List from the first topic to the last one over the same book, against 5 ms;
// - opening the sample book's longest topic (over 64 KB) to its first paint, against 20 ms;
// - Back to that topic after its window was closed (reopened at the reader's place and
//   painted), against 20 ms and beside the plain open;
// - one zoom step with five topic windows open, beside the plain open.
// The synthetic book comes from QVR_BENCH_BOOK (bench/run makes it with qvrbook synth); each
// book is copied to a fresh folder with the control library, so the program's settings and
// USER.DAT go there.

#include "navigation/FindInList.h"
#include "navigation/RecordSources.h"
#include "navigation/TopicListModel.h"
#include "navigation/TopicListSetup.h"
#include "navigation/ui/NavigationFrames.h"
#include "navigation/ui/NavigationStartup.h"
#include "navigation/ui/NavigationWindows.h"
#include "navigation/ui/ReadingCommands.h"
#include "navigation/ui/TopicViewWnd.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ProgramRun.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/TempFolder.h"
#include "textengine/ui/TextPane.h"

#include <QApplication>
#include <QMdiArea>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

namespace qvr {
namespace {

// Drives real windows and a real list model over whole books, and reports each time together with
// its ratio to the goal. The two window benchmarks start a RunningProgram, open a window, paint it
// with grab(), and stop the clock before Close() clears the way for the next iteration. The search
// benchmark needs no window: it builds the model straight from the book's files. All three pass
// their own times to SetIterationTime, so that set-up and clean-up stay out of the figures.
constexpr const char* kBookFiles[] = {"CHTITLE.MED",  "CHTITLE.MDX",  "KBXSmall.MED",
                                      "KBXSmall.MDX", "KBXLarge.MED", "KBXLarge.MDX",
                                      "ChptTree.MED"};

// Empty when the variable is not set, which the callers take as no book; otherwise the path with a
// slash, so that file names can be appended.
std::string SynthBook() {
    const char* book = std::getenv("QVR_BENCH_BOOK");
    return book ? std::string(book) + "/" : std::string();
}

// The program over a copy of the book in folder.
struct RunningProgram {
    test::TempFolder folder;
    test::RecordingMessageBoxes boxes;
    // Declared last, so it is destroyed before the folder and the message boxes it was started
    // with.
    std::unique_ptr<ProgramRun> run;

    explicit RunningProgram(const std::string& book) {
        for (const char* name : kBookFiles) {
            std::filesystem::copy_file(book + name, folder.File(name));
        }
        std::filesystem::copy_file(QVR_APP_DIR "/libqxdrvlst.so", folder.File("libqxdrvlst.so"));
        run = std::make_unique<ProgramRun>(
            ProgramPaths{folder.Path(), folder.File("QUILLORY.INI"), folder.Path()}, boxes);
        // The start-up clock jumps a whole splash minimum at each reading, so two readings differ
        // by at least that much however little real time has passed. It is static so that the
        // lambda needs no capture.
        static std::uint64_t now = 0;
        run->SetStartupClock([] { return now += ProgramRun::kSplashMinimumMs; });
        run->SetWindowModule(InstallNavigationWindows);
        if (!run->Start()) {
            // A null run tells the benchmarks that the start failed; the destructor then has
            // nothing to exit.
            run.reset();
            return;
        }
        run->DeferredStartup();
        // Closes whatever windows start-up opened, so that a benchmark begins with an empty
        // workspace.
        Close();
        run->Frame()->resize(1200, 800);
    }
    ~RunningProgram() {
        if (run) {
            run->Exit();
        }
    }
    void Close() {
        // Needs a started run. processEvents handles what the closing posted, so that this work
        // does not fall into the next timed span.
        run->Frame()->MdiArea()->closeAllSubWindows();
        QApplication::processEvents();
    }
};

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_OpenTopicListWindow(benchmark::State& state) {
    if (SynthBook().empty()) {
        state.SkipWithError("QVR_BENCH_BOOK names no synthetic book");
        return;
    }
    RunningProgram program(SynthBook());
    if (!program.run) {
        state.SkipWithError("the program did not start on the book");
        return;
    }
    CNavigationWindows& navigation = *CNavigationWindows::Of(program.run->Frame());
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CTopicListFrame* list = navigation.OpenTopicList();
        if (!list) {
            state.SkipWithError("the list did not open");
            return;
        }
        benchmark::DoNotOptimize(list->grab()); // the first paint
        state.SetIterationTime(Milliseconds(std::chrono::steady_clock::now() - start) / 1000.0);
        state.counters["vs_100ms_goal"] =
            Milliseconds(std::chrono::steady_clock::now() - start) / 100.0;
        program.Close();
    }
}
BENCHMARK(BM_OpenTopicListWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FindInListFirstToLast(benchmark::State& state) {
    const std::string book = SynthBook();
    if (book.empty()) {
        state.SkipWithError("QVR_BENCH_BOOK names no synthetic book");
        return;
    }
    PosixFileSystem files;
    PosixSystemInfo system;
    CContentSet content(files, system, book);
    const auto tree = CRecordFileSet::Create(files, system);
    if (!content.Open() || !tree->AddFile(book + "ChptTree.MED", 4)) {
        state.SkipWithError("the book did not open");
        return;
    }
    const RecordFileTitles titles(content.TitlesFile());
    CTopicListModel model(&titles);
    model.AttachSource(tree.get());
    AttachListFilter(model, OrdinaryList(static_cast<std::uint32_t>(tree->RecordCount())));
    // Read after the filter is attached, so that last is a row of the filtered list.
    const std::int32_t last = model.RowCount() - 1;
    const std::string target = titles.Title(model.RowKey(last));
    test::RecordingMessageBoxes boxes;
    const auto count = static_cast<std::uint32_t>(content.TitlesFile()->RecordCount());
    for (auto _ : state) {
        CListFinder finder;
        const auto start = std::chrono::steady_clock::now();
        const auto found = finder.Find(target, 0, model, titles, count, boxes);
        const double ms = Milliseconds(std::chrono::steady_clock::now() - start);
        state.SetIterationTime(ms / 1000.0);
        state.counters["vs_5ms_goal"] = ms / 5.0;
        // Also catches an earlier row that matches the target, which would make the search shorter
        // than the one being measured.
        if (found.row != last) {
            state.SkipWithError("the last topic was not found");
            return;
        }
    }
}
BENCHMARK(BM_FindInListFirstToLast)->UseManualTime()->Unit(benchmark::kMillisecond);

// The sample book's longest topic (an Info record) and its size.
std::pair<std::uint32_t, std::size_t> LongestTopic(CContentSet& content) {
    std::uint32_t longest = 0;
    std::size_t size = 0;
    for (std::int32_t r = 1; r <= content.TopicTextFile()->RecordCount(); ++r) {
        const auto text = content.TopicText(static_cast<std::uint32_t>(r));
        if (text && text->size() > size && r % 3 == 1) {
            size = text->size();
            longest = static_cast<std::uint32_t>(r);
        }
    }
    return {longest, size};
}

CFullTopicFrame* OpenRecord(RunningProgram& program, std::uint32_t record) {
    auto request = std::make_unique<CTopicRequest>();
    request->topicKey = static_cast<std::int32_t>(record);
    request->title = program.run->Content().Title(record);
    (void)program.run->Frame()->HandleMessage(WM_QVR_OPENTOPIC, kSectionInfo,
                                              reinterpret_cast<LParam>(request.release()));
    return qobject_cast<CFullTopicFrame*>(program.run->Frame()->MdiArea()->activeSubWindow());
}

void BM_OpenLongestSampleTopic(benchmark::State& state) {
    RunningProgram program(QVR_APP_DIR "/");
    if (!program.run) {
        state.SkipWithError("the sample book is not built");
        return;
    }
    const auto [longest, size] = LongestTopic(program.run->Content());
    state.counters["topic_bytes"] = static_cast<double>(size);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CFullTopicFrame* topic = OpenRecord(program, longest);
        if (!topic) {
            state.SkipWithError("the topic did not open");
            return;
        }
        benchmark::DoNotOptimize(topic->grab()); // the first paint
        const double ms = Milliseconds(std::chrono::steady_clock::now() - start);
        state.SetIterationTime(ms / 1000.0);
        state.counters["vs_20ms_goal"] = ms / 20.0;
        program.Close();
    }
}
BENCHMARK(BM_OpenLongestSampleTopic)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

CReadingCommands* ReadingOf(RunningProgram& program) {
    return program.run->Frame()->MdiArea()->findChild<CReadingCommands*>(
        QStringLiteral("readingCommands"), Qt::FindDirectChildrenOnly);
}

// The program on the sample book with its reading commands, and the book's longest topic
// (counted in the benchmark's figures); nothing, the benchmark skipped, without them.
struct ReadingRun {
    std::unique_ptr<RunningProgram> program;
    std::uint32_t longest = 0;
};
std::optional<ReadingRun> StartWithReading(benchmark::State& state) {
    ReadingRun started{std::make_unique<RunningProgram>(QVR_APP_DIR "/")};
    if (!started.program->run || !ReadingOf(*started.program)) {
        state.SkipWithError("the sample book is not built");
        return std::nullopt;
    }
    const auto [longest, size] = LongestTopic(started.program->run->Content());
    started.longest = longest;
    state.counters["topic_bytes"] = static_cast<double>(size);
    return started;
}

// Back to the longest topic after its window was closed: reopened, put back at the reader's
// place half way down, and painted.
void BM_BackToClosedLongestTopic(benchmark::State& state) {
    const auto started = StartWithReading(state);
    if (!started) {
        return;
    }
    RunningProgram& program = *started->program;
    const std::uint32_t longest = started->longest;
    for (auto _ : state) {
        CFullTopicFrame* topic = OpenRecord(program, longest);
        if (!topic) {
            state.SkipWithError("the topic did not open");
            return;
        }
        CTopicTextView& text = topic->View()->TextPane()->TopicView();
        text.ScrollTo(text.LineCount() / 2);
        text.PlaceCaret(text.LineCount() / 2 + 3, 0);
        (void)OpenRecord(program, 10);
        topic->close();
        QApplication::processEvents();
        const auto start = std::chrono::steady_clock::now();
        if (!ReadingOf(program)->Back()) {
            state.SkipWithError("Back did not show the topic");
            return;
        }
        auto* back =
            qobject_cast<CFullTopicFrame*>(program.run->Frame()->MdiArea()->activeSubWindow());
        benchmark::DoNotOptimize(back->grab());
        const double ms = Milliseconds(std::chrono::steady_clock::now() - start);
        state.SetIterationTime(ms / 1000.0);
        state.counters["vs_20ms_goal"] = ms / 20.0;
        program.Close();
    }
}
BENCHMARK(BM_BackToClosedLongestTopic)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// One zoom step with five topic windows open, the longest among them: every text laid out
// again at the new size and the active one painted.
void BM_ZoomStepOverFiveWindows(benchmark::State& state) {
    const auto started = StartWithReading(state);
    if (!started) {
        return;
    }
    RunningProgram& program = *started->program;
    const std::uint32_t longest = started->longest;
    for (const std::uint32_t record : {10u, 13u, 16u, 19u, longest}) {
        if (!OpenRecord(program, record)) {
            state.SkipWithError("a topic did not open");
            return;
        }
    }
    CReadingCommands& reading = *ReadingOf(program);
    int zoom = 100;
    for (auto _ : state) {
        zoom = zoom == 100 ? 110 : 100;
        const auto start = std::chrono::steady_clock::now();
        reading.SetZoom(zoom);
        benchmark::DoNotOptimize(program.run->Frame()->MdiArea()->activeSubWindow()->grab());
        state.SetIterationTime(Milliseconds(std::chrono::steady_clock::now() - start) / 1000.0);
    }
}
BENCHMARK(BM_ZoomStepOverFiveWindows)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace
} // namespace qvr
