// The reader's text of the 65,638-byte first-aid topic beside that topic's layout: each pair
// lays the topic out once and builds its accessible text once, and the counters give the medians
// of the pairs' times and of their ratio, so that load on the machine falls on both alike.

#include "bench/SampleBookTopic.h"
#include "tests/support/FakeTextViewHost.h"
#include "tests/support/MemoryAnnotationStore.h"
#include "textengine/AccessibleText.h"
#include "textengine/TopicTextView.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace {

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

template <typename Step> double Microseconds(Step step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
        .count();
}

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
    std::vector<double> layouts;
    std::vector<double> readers;
    std::vector<double> ratios;
    for (auto _ : state) {
        const double layout = Microseconds([&] { view.Layout(-1, nullptr); });
        const double build = Microseconds([&] { reader.Build(view); });
        benchmark::DoNotOptimize(reader.Length());
        layouts.push_back(layout);
        readers.push_back(build);
        ratios.push_back(build / layout);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["layout_us"] = Median(layouts);
    state.counters["reader_us"] = Median(readers);
    state.counters["reader_over_layout"] = Median(ratios);
}
BENCHMARK(BM_AccessibleTextBesideLayout)->Arg(600)->Iterations(201)->Unit(benchmark::kMicrosecond);

} // namespace
