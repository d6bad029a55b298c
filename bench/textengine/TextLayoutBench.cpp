// Layout speed: a long topic, a 1 MB text at three widths, and a relayout after a width change
// with highlights, search hits and notes present. Measured through the fake surface, whose
// measurement is as cheap as a cache hit, so the figures show the pass itself; the surface
// calls counter shows that each character and font is measured once.

#include "bench/SampleBookTopic.h"
#include "bench/textengine/LayoutScaling.h"
#include "tests/support/FakeTextViewHost.h"
#include "tests/support/MemoryAnnotationStore.h"
#include "textengine/TopicTextView.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>

namespace {

using qvr::CTopicTextView;
using qvr::test::FakeTextViewHost;
using qvr::test::MemoryAnnotationStore;

using qvr::bench::GeneratedTopic;

void LayoutAt(benchmark::State& state, const std::string& text) {
    FakeTextViewHost host;
    MemoryAnnotationStore store;
    CTopicTextView view(host, host, store);
    view.SetLayoutWidth(static_cast<int>(state.range(0)));
    view.SetTopic(1);
    view.LoadText(text, {}, {});
    for (auto _ : state) {
        view.Layout(-1, nullptr);
        benchmark::DoNotOptimize(view.LineCount());
    }
    state.counters["lines"] = view.LineCount();
    state.counters["surface_calls"] = static_cast<double>(view.Widths().SurfaceCalls());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_LayoutLongTopic(benchmark::State& state) {
    static const std::string text = GeneratedTopic(70 * 1024);
    LayoutAt(state, text);
}
BENCHMARK(BM_LayoutLongTopic)->Arg(600)->Unit(benchmark::kMicrosecond);

void BM_LayoutSampleBookLongestTopic(benchmark::State& state) {
    static const std::string text = qvr::bench::SampleBookLongestTopic();
    if (text.empty()) {
        state.SkipWithError("the long-topic fixture cannot be read");
        return;
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    LayoutAt(state, text);
}
BENCHMARK(BM_LayoutSampleBookLongestTopic)->Arg(600)->Unit(benchmark::kMicrosecond);

void BM_LayoutOneMegabyte(benchmark::State& state) {
    static const std::string text = GeneratedTopic(1024 * 1024);
    LayoutAt(state, text);
}
BENCHMARK(BM_LayoutOneMegabyte)->Arg(200)->Arg(600)->Arg(1400)->Unit(benchmark::kMillisecond);

void BM_RelayoutWithAnnotations(benchmark::State& state) {
    static const std::string text = GeneratedTopic(70 * 1024);
    FakeTextViewHost host;
    MemoryAnnotationStore store;
    qvr::CNoteAnchorTable table;
    for (int n = 1; n <= 40; ++n) {
        table.Use(n, n * 1500);
    }
    store.records[qvr::PersonalKey('D', 1, 1)] = table.Serialise();
    std::vector<qvr::CharRange> highlights;
    for (int n = 0; n < 200; ++n) {
        highlights.push_back({n * 300, n * 300 + 40});
    }
    store.records[qvr::PersonalKey('D', 1, 2)] = qvr::SerialiseRanges(highlights);
    CTopicTextView view(host, host, store);
    view.SetLayoutWidth(600);
    view.SetTopic(1);
    view.LoadText(text, "fever|doctor", "");
    bool narrow = false;
    for (auto _ : state) {
        view.Layout(narrow ? 400 : 600, nullptr);
        narrow = !narrow;
        benchmark::DoNotOptimize(view.LineCount());
    }
    state.counters["notes"] = view.NoteCount();
    state.counters["highlights"] = static_cast<double>(view.CollectRanges(2).size());
}
BENCHMARK(BM_RelayoutWithAnnotations)->Unit(benchmark::kMicrosecond);

// Linearity from 64 KB to 4 MB on the fake surface, whose measurement costs what a width-cache
// hit costs, so the figures are the pass's own.
struct FakeView {
    FakeTextViewHost host;
    MemoryAnnotationStore store;
    CTopicTextView view{host, host, store};
};
void BM_LayoutScaling(benchmark::State& state) {
    qvr::bench::LayoutScaling(state, [](const std::string& text, int width) {
        auto made = std::make_unique<FakeView>();
        made->view.SetLayoutWidth(width);
        made->view.SetTopic(1);
        made->view.LoadText(text, {}, {});
        return made;
    });
}
BENCHMARK(BM_LayoutScaling)->Arg(200)->Arg(600)->Iterations(11)->Unit(benchmark::kMillisecond);

// A topic window's first layout against a warm relayout of a view that holds the same text,
// timed in alternating pairs; each ratio is the median of the pairs' ratios. The first layout is
// what a topic pane does with a new view: SetTopic, then LoadText, which lays the text out. Arg 1
// adds the Layout call a caller might make after it; that is a second whole pass at the same
// width (the pane never makes it: a width change is what lays out again).
void BM_FirstLayout(benchmark::State& state) {
    static const std::string text = GeneratedTopic(64 * 1024);
    const bool layoutAgain = state.range(0) != 0;
    FakeView warm;
    warm.view.SetLayoutWidth(600);
    warm.view.SetTopic(1);
    warm.view.LoadText(text, {}, {});
    std::vector<double> firstTimes;
    std::vector<double> warmTimes;
    std::vector<double> ratios;
    for (auto _ : state) {
        auto made = std::make_unique<FakeView>();
        const auto start = std::chrono::steady_clock::now();
        made->view.SetLayoutWidth(600);
        made->view.SetTopic(1);
        made->view.LoadText(text, {}, {});
        if (layoutAgain) {
            made->view.Layout(-1, nullptr);
        }
        benchmark::DoNotOptimize(made->view.LineCount());
        firstTimes.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        made.reset();
        warmTimes.push_back(qvr::bench::TimeLayout(warm.view));
        ratios.push_back(firstTimes.back() / warmTimes.back());
    }
    state.counters["first_ms"] = qvr::bench::Median(firstTimes) * 1e3;
    state.counters["warm_ms"] = qvr::bench::Median(warmTimes) * 1e3;
    state.counters["first_vs_warm"] = qvr::bench::Median(ratios); // goal <= 1.3
}
BENCHMARK(BM_FirstLayout)->Arg(0)->Arg(1)->Iterations(301)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
