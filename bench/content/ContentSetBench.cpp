// Opening a content set of more than 100 MB and reading records from it at random.
//
// The book is generated once in a temporary folder: 21,000 topics of three records each (the
// most a 16-bit record number reaches), titles of 10 to 60 characters, short texts of a few
// hundred bytes, topic texts of 0.2 to 5 KB with one in 4,000 between 70 and 250 KB. Each
// measurement is set against a baseline in the same run that does the same work with no checks
// and no classes: one sized read per file for the open, and strlen at the raw offset in the
// image for the record access (what a caller holding a bare pointer would do).

#include "content/ContentSet.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixSystemInfo.h"
#include "tests/support/BookFileBuilder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace qvr {
namespace {

// Builds one large book on disk, times opening it and fetching records from it, and prints each
// time as a multiple of a bare-bones baseline. Two function-local singletons carry the shared
// state: TheBook() owns the files, and TheOpenBook() holds them open together with the record
// numbers and raw pointers the lookups use. main() calls TheBook() before it runs the benchmarks,
// so generation is not timed. RatioReporter collects times by benchmark name during the run, and
// PrintRatios() pairs them up at the end.
constexpr int kTopics = 21000;
// Comes to 63,000, which stays below 65,536, so a record number fits in the low 16 bits of a key
// and leaves the kind above it untouched.
constexpr int kRecords = 3 * kTopics;
// Must stay a power of two, because RunLookups() wraps its index with kLookups - 1 as a mask.
constexpr std::size_t kLookups = 1 << 16;

// Joins random words until the pool reaches 1 MiB. It has to be longer than the largest slice
// Generate() takes (250,000 bytes), and it holds no zero byte, so strlen in the baselines does not
// stop inside a slice.
std::string MakeTextPool(std::mt19937& random) {
    static const char* const kWords[] = {"the",   "pain",   "swelling", "doctor",  "child", "water",
                                         "apply", "gently", "hours",    "fever",   "rest",  "skin",
                                         "ice",   "if",     "symptoms", "persist", "and",   "with"};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kWords) - 1);
    std::string pool;
    while (pool.size() < (1u << 20)) {
        pool += kWords[pick(random)];
        pool += pool.size() % 11 == 0 ? ". " : " ";
    }
    return pool;
}

class Book {
public:
    Book() {
        const char* base = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset. mkdtemp writes the real name over the X's in place, so
        // pattern holds the folder's path afterwards.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/qvrbench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        folder_ = pattern + "/";
        Generate();
    }
    ~Book() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // A copy's destructor would delete the folder while the other object still named it.
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    const std::string& Folder() const { return folder_; }
    std::uint64_t TotalBytes() const { return totalBytes_; }
    const std::vector<std::string>& FilePaths() const { return paths_; }

private:
    void Generate() {
        // A fixed seed gives the same book on each run with the same standard library.
        std::mt19937 random(20240101);
        const std::string pool = MakeTextPool(random);
        // Returns a view into pool from a random start. Both ends of the range are inclusive, so a
        // slice may end exactly at the pool's last byte; a size above pool.size() would wrap the
        // subtraction.
        auto slice = [&](std::size_t size) {
            std::uniform_int_distribution<std::size_t> at(0, pool.size() - size);
            return std::string_view(pool).substr(at(random), size);
        };
        auto between = [&](std::size_t low, std::size_t high) {
            return std::uniform_int_distribution<std::size_t>(low, high)(random);
        };
        test::ContentSetFiles book;
        for (int r = 1; r <= kRecords; ++r) {
            std::string title(slice(between(10, 60)));
            if (r % 5 == 0) {
                title += "   ";
            }
            book.titles.AddText(title);
            book.shortTexts.AddText(slice(between(40, 400)));
            const bool info = r % 3 == 1;
            // The 4,000 test comes first, so records 4000, 8000 and on up to 60000, fifteen in
            // all, are long whatever their place in the topic.
            const std::size_t size = r % 4000 == 0 ? between(70000, 250000)
                                     : info        ? between(1000, 5000)
                                                   : between(200, 2000);
            book.topicTexts.AddText(slice(size));
        }
        Write("CHTITLE", book.titles);
        Write("KBXSmall", book.shortTexts);
        Write("KBXLarge", book.topicTexts);
    }

    // Stores a builder's data as .MED and its offsets as .MDX, and notes path and size so that the
    // read baseline covers the same files and both throughput figures share one byte total.
    void Write(const std::string& base, const test::PairedFileBuilder& file) {
        for (const auto& [extension, bytes] :
             {std::pair{".MED", &file.Data()}, std::pair{".MDX", &file.Offsets()}}) {
            const std::string path = folder_ + base + extension;
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes->data()),
                      static_cast<std::streamsize>(bytes->size()));
            totalBytes_ += bytes->size();
            paths_.push_back(path);
        }
    }

    std::string folder_;
    std::uint64_t totalBytes_ = 0;
    std::vector<std::string> paths_;
};

Book& TheBook() {
    static Book book;
    return book;
}

struct OpenBook {
    PosixFileSystem files;
    PosixSystemInfo system;
    // Declared after files and system because it is constructed from them; members are initialised
    // in declaration order.
    CContentSet content{files, system, TheBook().Folder()};
    std::vector<std::int32_t> numbers;
    // The baselines: the bare images and their offsets, used with no checks at all.
    struct RawFile {
        const char* image = nullptr;
        std::vector<std::int32_t> offsets;
        // Skips the two bytes that precede each record's text. n is a record number from 1 to
        // kRecords and is not checked.
        const char* Text(std::int32_t n) const {
            return image + offsets[static_cast<std::size_t>(n)] + 2;
        }
    };
    RawFile rawTopics;
    RawFile rawTitles;

    static RawFile RawOf(const CRecordFile& file) {
        RawFile raw;
        // The record at offset 0 has its data two bytes into the image, so stepping back two gives
        // the image's start. The pointer is borrowed, so the open content set has to outlive the
        // RawFile.
        raw.image = reinterpret_cast<const char*>(file.RecordAtOffset(0)->data()) - 2;
        raw.offsets.resize(kRecords + 1);
        for (std::int32_t r = 1; r <= kRecords; ++r) {
            raw.offsets[static_cast<std::size_t>(r)] = file.OffsetOf(r);
        }
        return raw;
    }

    OpenBook() {
        if (!content.Open()) {
            std::fprintf(stderr, "the generated book did not open\n");
            std::exit(1);
        }
        // The numbers are drawn ahead of time, with a fixed seed, so drawing them is not timed and
        // each lookup benchmark follows the same sequence.
        std::mt19937 random(7);
        std::uniform_int_distribution<std::int32_t> pick(1, kRecords);
        for (std::size_t i = 0; i < kLookups; ++i) {
            numbers.push_back(pick(random));
        }
        rawTopics = RawOf(*content.TopicTextFile());
        rawTitles = RawOf(*content.TitlesFile());
    }
};

OpenBook& TheOpenBook() {
    static OpenBook book;
    return book;
}

void BM_OpenContentSet(benchmark::State& state) {
    PosixFileSystem files;
    PosixSystemInfo system;
    for (auto _ : state) {
        CContentSet content(files, system, TheBook().Folder());
        if (!content.Open()) {
            state.SkipWithError("open failed");
            break;
        }
        benchmark::DoNotOptimize(content.TopicTextFile()->DataSize());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TheBook().TotalBytes()));
}
BENCHMARK(BM_OpenContentSet)->Unit(benchmark::kMillisecond);

void BM_ReadFilesBaseline(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& path : TheBook().FilePaths()) {
            std::ifstream in(path, std::ios::binary);
            std::vector<char> bytes(std::filesystem::file_size(path));
            in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            benchmark::DoNotOptimize(bytes.data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TheBook().TotalBytes()));
}
BENCHMARK(BM_ReadFilesBaseline)->Unit(benchmark::kMillisecond);

// Feeds the prepared record numbers to lookup one per iteration. TheOpenBook() is called before
// the loop, so opening the book is left out of the time.
template <class Lookup> void RunLookups(benchmark::State& state, Lookup lookup) {
    const auto& numbers = TheOpenBook().numbers;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lookup(numbers[i]));
        i = (i + 1) & (kLookups - 1);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_RandomTopicRecord(benchmark::State& state) {
    const CRecordFile& topics = *TheOpenBook().content.TopicTextFile();
    RunLookups(state, [&](std::int32_t n) { return topics.Record(n)->size(); });
}
BENCHMARK(BM_RandomTopicRecord);

void BM_RandomTopicText(benchmark::State& state) {
    const CContentSet& content = TheOpenBook().content;
    RunLookups(state, [&](std::int32_t n) {
        return content.TopicText(static_cast<std::uint32_t>(n))->size();
    });
}
BENCHMARK(BM_RandomTopicText);

void BM_RandomTitle(benchmark::State& state) {
    const CContentSet& content = TheOpenBook().content;
    RunLookups(state, [&](std::int32_t n) {
        // Keys carry a kind above the record number, as the chapter tree's do.
        return content.Title((3u << 16) | static_cast<std::uint32_t>(n)).size();
    });
}
BENCHMARK(BM_RandomTitle);

void BM_RawStrlenBaseline(benchmark::State& state) {
    const auto& raw = TheOpenBook().rawTopics;
    RunLookups(state, [&](std::int32_t n) { return std::strlen(raw.Text(n)); });
}
BENCHMARK(BM_RawStrlenBaseline);

void BM_RawTitleBaseline(benchmark::State& state) {
    const auto& raw = TheOpenBook().rawTitles;
    RunLookups(state, [&](std::int32_t n) { return std::string(raw.Text(n)).size(); });
}
BENCHMARK(BM_RawTitleBaseline);

// Prints the usual console table, then each measurement against its baseline.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that a saved run reads cleanly.
    RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            // A failed run leaves no time, so its ratio is left out. Times are kept in the unit
            // each benchmark was registered with, so both halves of a pair must share one unit.
            if (!run.error_occurred) {
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
    }
    void PrintRatios() const {
        // These names must match the reported ones. Registering with Args or Iterations would add
        // a suffix, and Find() would no longer match.
        const std::pair<const char*, const char*> pairs[] = {
            {"BM_OpenContentSet", "BM_ReadFilesBaseline"},
            {"BM_RandomTopicRecord", "BM_RawStrlenBaseline"},
            {"BM_RandomTopicText", "BM_RawStrlenBaseline"},
            {"BM_RandomTitle", "BM_RawTitleBaseline"},
        };
        std::printf("\nBook: %.1f MB in %d records per file\n",
                    static_cast<double>(TheBook().TotalBytes()) / 1e6, kRecords);
        for (const auto& [measured, baseline] : pairs) {
            const auto m = Find(measured);
            const auto b = Find(baseline);
            if (m != times_.end() && b != times_.end() && b->second > 0) {
                std::printf("%-36s %6.2f x %s\n", measured, m->second / b->second, baseline);
            }
        }
    }

private:
    // The median of repeated runs (--benchmark_repetitions) when there is one, else the run.
    std::map<std::string, double>::const_iterator Find(const std::string& name) const {
        const auto median = times_.find(name + "_median");
        return median != times_.end() ? median : times_.find(name);
    }

    std::map<std::string, double> times_;
};

} // namespace
} // namespace qvr

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize() removes the flags it knows; anything left over stops the run before the book is
    // generated.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    std::printf("Generating the book in %s ...\n", qvr::TheBook().Folder().c_str());
    qvr::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
