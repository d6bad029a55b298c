// The search engine against the plain reference search, in process, over a synthetic book of
// more than 100 MB of topic text with every area on: a rare word, a common word, "the",
// "e e e", a whole-word phrase, a 30-character query, bytes above 0x7F and a one-letter query.
// After the runs the ratios engine/reference are printed.
//
// The book is the folder in QVR_BENCH_BOOK (from "qvrbook synth"); without it, the same
// synthetic book is written to a temporary folder first and removed at the end.

#include "content/ContentSet.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixFolders.h"
#include "platform/posix/PosixSystemInfo.h"
#include "search/ReferenceSearch.h"
#include "search/SearchEngine.h"
#include "tools/qvrbook/BookFiles.h"
#include "tools/qvrbook/BookLayout.h"
#include "tools/qvrbook/SynthBook.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace qvr {
namespace {

// Registers each query of a table twice, once for the engine and once for the reference search,
// and divides the two times at the end. Both sides get the same request and the same shared book,
// which is opened once before any timing. While the library prints its results, the reporter also
// stores one time per benchmark name. The names differ only in the prefix "Engine/" or
// "Reference/", and main uses that to find the pairs again.
struct Query {
    const char* name;
    const char* text;
    WordRule rule;
};

// The first field becomes part of the benchmark name and so must be unique. In the high-byte text
// each hex escape ends properly because the space and the "t" after it are not hex digits; a
// letter from a to f there would be taken into the escape.
const Query kQueries[] = {
    {"rare", "noslumgultal", WordRule::Anywhere},
    {"common", "fever", WordRule::Anywhere},
    {"the", "the", WordRule::Anywhere},
    {"e_e_e", "e e e", WordRule::Anywhere},
    {"phrase_whole_word", "warm water", WordRule::WholeWord},
    {"thirty_characters", "gently pain better doctor when", WordRule::Anywhere},
    {"high_bytes", "caf\xE9 \xC9t\xE9", WordRule::Anywhere},
    {"nearly_every_record", "e", WordRule::Anywhere},
};

class BenchBook {
public:
    BenchBook() {
        const char* given = std::getenv("QVR_BENCH_BOOK");
        if (given && *given) {
            folder_ = std::string(given) + "/";
        } else {
            Synthesize();
        }
        // Built only now because the folder is not known until one of the branches above has run.
        book_ = std::make_unique<CContentSet>(files_, system_, folder_);
        if (!book_->Open()) {
            std::cerr << "cannot open the book in " << folder_ << "\n";
            std::exit(1);
        }
        // Records count from 1, and one that cannot be read adds 0 bytes. The sum is the base of
        // the throughput figures on both sides.
        for (std::int32_t r = 1; r <= book_->TopicTextFile()->RecordCount(); ++r) {
            textBytes_ += book_->TopicTextFile()->Record(r).value_or(CRecordFile::Bytes()).size();
        }
    }
    // Only a folder made by Synthesize is removed; for a given book temporary_ stays empty. The
    // error code overload keeps a failed removal from throwing out of the destructor.
    ~BenchBook() {
        if (!temporary_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(temporary_, ignored);
        }
    }
    BenchBook(const BenchBook&) = delete;
    BenchBook& operator=(const BenchBook&) = delete;

    const CContentSet& Set() const { return *book_; }
    std::uint64_t TextBytes() const { return textBytes_; }

private:
    void Synthesize() {
        const char* base = std::getenv("TMPDIR");
        // mkdtemp needs the six X at the end and overwrites them in place, so the pattern is a
        // writable string that holds the real folder name afterwards.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/qvrsearch-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        temporary_ = pattern;
        folder_ = pattern + "/";
        PosixFolders folders;
        book::WriteBook(book::LayOutBook(book::SynthesizeBook({})), folder_, files_, folders);
    }

    // book_ is built from files_ and system_; declared after them, it is destroyed before them.
    PosixFileSystem files_;
    PosixSystemInfo system_;
    std::string folder_;
    std::string temporary_;
    std::unique_ptr<CContentSet> book_;
    std::uint64_t textBytes_ = 0;
};

// The book is built on the first call, which main makes before the benchmarks run, so neither
// writing nor opening it falls into a timed loop.
BenchBook& TheBook() {
    static BenchBook book;
    return book;
}

SearchRequest RequestFor(const Query& query) {
    return SearchRequest{query.text, query.rule, SearchAreas{true, true, true, true, true, true}};
}

// Answers true before every record and ignores icon changes, so the callbacks add next to nothing
// to the engine's time.
class RunToTheEnd final : public SearchCallback {
public:
    bool BeforeRecord(std::int32_t) override { return true; }
    void IconChanged(int) override {}
};

void BM_Engine(benchmark::State& state, const Query& query) {
    const auto request = RequestFor(query);
    std::uint32_t hits = 0;
    for (auto _ : state) {
        RunToTheEnd callback;
        const auto result = RunSearch(TheBook().Set(), request, callback);
        hits = result.hits.Count();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    // The library wants the total over all iterations: 3 passes over 100 MB count as 300 MB.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TheBook().TextBytes()));
}

void BM_Reference(benchmark::State& state, const Query& query) {
    const auto request = RequestFor(query);
    std::uint32_t hits = 0;
    for (auto _ : state) {
        const auto flags = ReferenceSearch(TheBook().Set(), request);
        // Reset in each pass, or the count would grow with the iterations. The summing is timed,
        // just as hits.Count() is for the engine.
        hits = 0;
        for (const auto flag : flags) {
            hits += flag;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TheBook().TextBytes()));
}

// Keeps the time per iteration of each benchmark besides printing it.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The median when the runs were repeated, else the one run.
        for (const auto& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // The function name carries no aggregate suffix, so a median lands under the
            // registered name, such as "Engine/rare", that main looks up.
            const std::string& name = run.run_name.function_name;
            // With repeats of 10, 12 and 11 ms, the first stores 10, the others find the name
            // taken, and the median of 11 then replaces it. Other aggregates, such as the mean,
            // are passed over.
            if (median || (run.run_type == Run::RT_Iteration && times.count(name) == 0)) {
                times[name] = run.GetAdjustedRealTime();
            }
        }
    }
    std::map<std::string, double> times;
};

} // namespace
} // namespace qvr

int main(int argc, char** argv) {
    using namespace qvr;
    for (const auto& query : kQueries) {
        benchmark::RegisterBenchmark((std::string("Engine/") + query.name).c_str(), BM_Engine,
                                     query)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Reference/") + query.name).c_str(), BM_Reference,
                                     query)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    std::cout << "topic text: " << TheBook().TextBytes() << " bytes\n";
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& query : kQueries) {
        const auto engine = reporter.times.find(std::string("Engine/") + query.name);
        const auto reference = reporter.times.find(std::string("Reference/") + query.name);
        // A benchmark filter can leave out one side of a pair; no ratio is printed then.
        if (engine != reporter.times.end() && reference != reporter.times.end()) {
            // Below 1 the engine is the faster: 20 ms against 400 ms prints 0.050. Both sides are
            // registered in milliseconds, so the unit cancels out.
            std::printf("engine/reference %-18s %.3f\n", query.name,
                        engine->second / reference->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
