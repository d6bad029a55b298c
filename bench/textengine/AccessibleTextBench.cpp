// The reader's text of the 65,638-byte first-aid topic beside that topic's layout: each pair
// lays the topic out once and builds its accessible text once, and the counters give the medians
// of the pairs' times and of their ratio, so that load on the machine falls on both alike.

#include "bench/MedianPairs.h"
#include "bench/SampleBookTopic.h"
#include "tests/support/FakeTextViewHost.h"
#include "tests/support/MemoryAnnotationStore.h"
#include "textengine/AccessibleText.h"
#include "textengine/TopicTextView.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

void BM_AccessibleTextBesideLayout(benchmark::State& state) {
    static const std::string text = qvr::bench::SampleBookLongestTopic();
    if (text.empty()) {
        state.SkipWithError("the long topic fixture cannot be read");
        return;
    }
    qvr::test::FakeTextViewHost host;
    qvr::test::MemoryAnnotationStore store;
    qvr::CTopicTextView view(host, host, store);
    view.SetLayoutWidth(static_cast<int>(state.range(0)));
    view.SetTopic(1);
    view.LoadText(text, {}, {});
    qvr::CAccessibleText reader;
    qvr::bench::MedianPairs pairs;
    for (auto _ : state) {
        const double layout = qvr::bench::Microseconds([&] { view.Layout(-1, nullptr); });
        const double build = qvr::bench::Microseconds([&] { reader.Build(view); });
        benchmark::DoNotOptimize(reader.Length());
        pairs.Add(build, layout);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    pairs.Report(state, "reader_us", "layout_us", "reader_over_layout");
}
BENCHMARK(BM_AccessibleTextBesideLayout)->Arg(600)->Iterations(201)->Unit(benchmark::kMicrosecond);

} // namespace
