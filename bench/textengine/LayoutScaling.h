#pragma once
// Layout cost per byte at 64 KB and at 4 MB, timed in alternating pairs on one view host, with
// the figures printed as ratios beside their yardsticks: the 64 KB cost per byte (linearity,
// goal at most 1.10) and 0.5 ms for a 64 KB topic.

#include "textengine/TextView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace qvr::bench {

// A topic shaped like the book's: headings in large bold, paragraphs, icons, sections.
std::string GeneratedTopic(std::size_t bytes);

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Seconds for one relayout of view at its layout width.
inline double TimeLayout(CTextView& view) {
    const auto start = std::chrono::steady_clock::now();
    view.Layout(-1, nullptr);
    benchmark::DoNotOptimize(view.LineCount());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// makeView(text, width) gives an object whose member view with the text loaded at the benchmark's
// width (state.range(0)).
template <typename MakeView> void LayoutScaling(benchmark::State& state, MakeView makeView) {
    static const std::string small = GeneratedTopic(64 * 1024);
    static const std::string large = GeneratedTopic(4 * 1024 * 1024);
    auto smallView = makeView(small, static_cast<int>(state.range(0)));
    auto largeView = makeView(large, static_cast<int>(state.range(0)));
    std::vector<double> smallTimes;
    std::vector<double> largeTimes;
    for (auto _ : state) {
        // One 4 MB pass against the 64 KB passes of as many bytes, in one pair.
        double smallSum = 0;
        for (int i = 0; i < 64; ++i) {
            smallSum += TimeLayout(smallView->view);
        }
        smallTimes.push_back(smallSum / 64);
        largeTimes.push_back(TimeLayout(largeView->view));
    }
    const double smallPerByte = Median(smallTimes) / static_cast<double>(small.size()) * 1e9;
    const double largePerByte = Median(largeTimes) / static_cast<double>(large.size()) * 1e9;
    state.counters["ns_per_byte_64k"] = smallPerByte;
    state.counters["ns_per_byte_4m"] = largePerByte;
    state.counters["linearity_4m_vs_64k"] = largePerByte / smallPerByte; // goal <= 1.10
    state.counters["ms_64k"] = Median(smallTimes) * 1e3;
    state.counters["64k_vs_0.5ms_goal"] = Median(smallTimes) * 1e3 / 0.5; // goal < 1
}

} // namespace qvr::bench
