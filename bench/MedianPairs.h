#pragma once
// Paired timings for a benchmark that measures a step beside its yardstick in the same loop:
// each pair's two times and their ratio are kept, and the medians reported as counters, so that
// load on a shared machine falls on both alike.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace qvr::bench {

template <typename Step> double Microseconds(Step step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
        .count();
}

class MedianPairs {
public:
    void Add(double measured, double yardstick) {
        measured_.push_back(measured);
        yardstick_.push_back(yardstick);
        ratios_.push_back(measured / yardstick);
    }
    void Report(benchmark::State& state, const std::string& measured, const std::string& yardstick,
                const std::string& ratio) const {
        state.counters[measured] = Median(measured_);
        state.counters[yardstick] = Median(yardstick_);
        state.counters[ratio] = Median(ratios_);
    }

private:
    static double Median(std::vector<double> values) {
        if (values.empty()) {
            return 0;
        }
        std::sort(values.begin(), values.end());
        const std::size_t middle = values.size() / 2;
        return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    }

    std::vector<double> measured_;
    std::vector<double> yardstick_;
    std::vector<double> ratios_;
};

} // namespace qvr::bench
