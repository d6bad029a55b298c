// Finding's figures, each beside its yardstick in the same run:
// - marking every match of a word in the 65,638-byte first-aid topic, against
//   laying that topic out once, and against 2 ms;
// - the Find box's typing rule on the 20,000-topic synthetic book for a text no title begins
//   with (both passes, to the end), against the prefix-only search of the same text, and 2 ms;
// - building the "Did you mean" vocabulary of the synthetic book, against one search of it and
//   against 300 ms;
// - one look-up in a vocabulary of 100,000 distinct words, against comparing the query with
//   every word, and against 1 ms.
// The synthetic book is the folder in QVR_BENCH_BOOK (bench/run makes it with qvrbook synth).

#include "bench/SampleBookTopic.h"
#include "navigation/FindInList.h"
#include "navigation/RecordSources.h"
#include "navigation/TopicListModel.h"
#include "navigation/TopicListSetup.h"
#include "platform/AnsiText.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixSystemInfo.h"
#include "search/SearchEngine.h"
#include "search/SearchVocabulary.h"
#include "search/TopicFinder.h"
#include "tests/support/FakeTextViewHost.h"
#include "tests/support/MemoryAnnotationStore.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "textengine/TopicTextView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>

namespace qvr {
namespace {

// Returns the folder with a trailing slash, so file names can be appended directly. A variable
// that is set but empty counts as unset; without the *book test it would turn into "/", the root
// folder.
std::string SynthBook() {
    const char* book = std::getenv("QVR_BENCH_BOOK");
    return book && *book ? std::string(book) + "/" : std::string();
}

// The fixture is read on the first call and kept, so later calls cost nothing inside a timed loop.
// An unreadable file leaves the text empty, which both benchmarks that use it check before they
// build a view.
const std::string& SampleTopic() {
    static const std::string text = bench::SampleBookLongestTopic();
    return text;
}

// The view is built from host and store, so they must stay declared before it: members are
// constructed in that order and destroyed in reverse.
struct LaidOutTopic {
    test::FakeTextViewHost host;
    test::MemoryAnnotationStore store;
    CTopicTextView view{host, host, store};
    LaidOutTopic() {
        view.SetLayoutWidth(600);
        view.SetTopic(1);
        view.LoadText(SampleTopic(), {}, {});
    }
};

void BM_MarkEveryMatch(benchmark::State& state, const char* word) {
    if (SampleTopic().empty()) {
        state.SkipWithError("bench/data/long-first-aid-topic.raw cannot be read");
        return;
    }
    LaidOutTopic topic;
    CTopicFinder finder;
    for (auto _ : state) {
        // One step is the search plus handing its matches to the view, in place of those from the
        // previous iteration. The finder outlives the loop, so the counter below reports the last
        // search.
        finder.Find(topic.view, word, WordRule::Anywhere);
        topic.view.ReplaceSearch({SearchTerm{word}}, finder.Matches());
        benchmark::DoNotOptimize(finder.Count());
    }
    state.counters["matches"] = static_cast<double>(finder.Count());
    state.counters["bytes"] = static_cast<double>(SampleTopic().size());
}

// The yardstick for BM_MarkEveryMatch: same text, same width. Loading happens in the constructor,
// outside the loop, so only the repeated layout is timed.
void BM_LayOutTheTopic(benchmark::State& state) {
    if (SampleTopic().empty()) {
        state.SkipWithError("bench/data/long-first-aid-topic.raw cannot be read");
        return;
    }
    LaidOutTopic topic;
    for (auto _ : state) {
        topic.view.Layout(-1, nullptr);
        benchmark::DoNotOptimize(topic.view.LineCount());
    }
}

// The synthetic book opened as a topic list. Each member is built on earlier ones (content on
// files and system, titles on content, model on titles), so the declaration order matters. If
// opening fails, open stays false and titles and model stay null; callers must test open before
// using either.
struct SynthList {
    PosixFileSystem files;
    PosixSystemInfo system;
    CContentSet content{files, system, SynthBook()};
    std::shared_ptr<CRecordFileSet> tree = CRecordFileSet::Create(files, system);
    std::unique_ptr<RecordFileTitles> titles;
    std::unique_ptr<CTopicListModel> model;
    std::uint32_t count = 0;
    bool open = false;
    SynthList() {
        if (!content.Open() || !tree->AddFile(SynthBook() + "ChptTree.MED", 4)) {
            return;
        }
        titles = std::make_unique<RecordFileTitles>(content.TitlesFile());
        model = std::make_unique<CTopicListModel>(titles.get());
        model->AttachSource(tree.get());
        AttachListFilter(*model, OrdinaryList(static_cast<std::uint32_t>(tree->RecordCount())));
        // This counts the records of the titles file, while the filter above is sized by the
        // records of the tree. The finder receives this count along with the model.
        count = static_cast<std::uint32_t>(content.TitlesFile()->RecordCount());
        open = true;
    }
};

// Opened on first use and shared by every benchmark that needs the book, so the opening is paid
// once and stays out of the timed loops. A failed opening is also kept for the rest of the run.
SynthList& TheList() {
    static SynthList list;
    return list;
}

// A text that no title begins with or holds: each keystroke's worst case.
constexpr const char* kTypedNowhere = "qzx";

void BM_TypeInFindBox(benchmark::State& state) {
    SynthList& list = TheList();
    if (!list.open) {
        state.SkipWithError("QVR_BENCH_BOOK names no synthetic book");
        return;
    }
    CListFinder finder;
    for (auto _ : state) {
        benchmark::DoNotOptimize(finder.Type(kTypedNowhere, *list.model, *list.titles, list.count));
    }
}

void BM_PrefixOnlySearch(benchmark::State& state) {
    SynthList& list = TheList();
    if (!list.open) {
        state.SkipWithError("QVR_BENCH_BOOK names no synthetic book");
        return;
    }
    test::RecordingMessageBoxes boxes;
    for (auto _ : state) {
        CListFinder finder;
        benchmark::DoNotOptimize(
            finder.Find(kTypedNowhere, 0, *list.model, *list.titles, list.count, boxes));
        // Drops any messages the search recorded, so the list cannot grow with the number of
        // iterations.
        boxes.shown.clear();
    }
}

void BM_BuildVocabulary(benchmark::State& state) {
    SynthList& list = TheList();
    if (!list.open) {
        state.SkipWithError("QVR_BENCH_BOOK names no synthetic book");
        return;
    }
    // hardware_concurrency() may return 0 when the number is unknown, hence the lower bound: 0
    // gives 1 thread, 4 gives 4 and 32 gives 8.
    const unsigned threads = std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
    std::size_t words = 0;
    for (auto _ : state) {
        // The vocabulary is a temporary, so freeing it is part of the measured time too.
        words = CSearchVocabulary::Build(list.content, threads).WordCount();
        benchmark::DoNotOptimize(words);
    }
    state.counters["words"] = static_cast<double>(words);
    state.counters["threads"] = threads;
}

class RunToTheEnd final : public SearchCallback {
public:
    bool BeforeRecord(std::int32_t) override { return true; }
    void IconChanged(int) override {}
};

void BM_SearchTheBookOnce(benchmark::State& state) {
    SynthList& list = TheList();
    if (!list.open) {
        state.SkipWithError("QVR_BENCH_BOOK names no synthetic book");
        return;
    }
    const SearchRequest request{"fevr", WordRule::Anywhere, {true, true, true, true, true, true}};
    for (auto _ : state) {
        RunToTheEnd callback;
        benchmark::DoNotOptimize(RunSearch(list.content, request, callback).hits.Count());
    }
}

// 100,000 distinct words of 4 to 12 letters, each a topic text of its own.
struct WordBook {
    std::vector<std::string> texts;
    std::vector<std::string> words;
    CSearchVocabulary vocabulary;
    WordBook() {
        // A fixed seed with plain remainders gives the same words on every run and platform; the
        // standard fixes this generator's sequence, but not the results of its distribution
        // classes.
        std::mt19937 random(100000);
        std::vector<std::pair<std::uint32_t, std::string_view>> records;
        std::string all;
        while (words.size() < 100000) {
            // The remainder runs from 0 to 8, so the lengths run from 4 to 12.
            std::string word(4 + random() % 9, 'a');
            for (char& c : word) {
                c = static_cast<char>('a' + random() % 26);
            }
            words.push_back(word);
        }
        // unique drops only neighbouring equals, so the sort must come first. Words drawn twice
        // are removed and not replaced, so the list can end slightly below 100,000.
        std::sort(words.begin(), words.end());
        words.erase(std::unique(words.begin(), words.end()), words.end());
        // Ten neighbouring words share one text; the min lets the last text hold fewer.
        for (std::size_t i = 0; i < words.size(); i += 10) {
            std::string text;
            for (std::size_t k = i; k < std::min(words.size(), i + 10); ++k) {
                text += words[k] + ' ';
            }
            texts.push_back(text + std::string(61, '.'));
        }
        // Records are numbered from 10 upwards: texts[0] is 10, texts[1] is 11. They hold views
        // into texts, so this loop runs only once texts is complete; adding to it while views
        // exist could move the strings they point to.
        for (std::size_t i = 0; i < texts.size(); ++i) {
            records.push_back({static_cast<std::uint32_t>(10 + i), texts[i]});
        }
        vocabulary = CSearchVocabulary::FromTexts(records);
    }
    // Words of the vocabulary with one letter changed.
    std::vector<std::string> Typos() const {
        std::vector<std::string> typos;
        // Takes evenly spaced words from the sorted list: 100,000 words give a step of 1,562 and
        // 65 typos. The list needs at least 64 words, or the step would be 0 and the loop would
        // not end.
        for (std::size_t i = 0; i < words.size(); i += words.size() / 64) {
            std::string typo = words[i];
            // The middle letter becomes q, or x where it already is q, so the typo always differs
            // from its word: "fever" becomes "feqer".
            typo[typo.size() / 2] = typo[typo.size() / 2] == 'q' ? 'x' : 'q';
            typos.push_back(typo);
        }
        return typos;
    }
};

WordBook& TheWords() {
    static WordBook book;
    return book;
}

void BM_LookUpNearest(benchmark::State& state) {
    const WordBook& book = TheWords();
    const std::vector<std::string> typos = book.Typos();
    const SearchAreas areas{false, false, false, true, true, true};
    std::size_t i = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        // Cycles through the typos so that no single word decides the figure. Summing the sizes
        // gives the results a use after the loop.
        found += book.vocabulary.Nearest(typos[i++ % typos.size()], areas, 3).size();
    }
    benchmark::DoNotOptimize(found);
    state.counters["words"] = static_cast<double>(book.vocabulary.WordCount());
}

// The yardstick: the query against every word by a plain edit distance.
std::size_t PlainDistance(const std::string& a, const std::string& b) {
    // A single row of the edit-distance table: after pass i, row[j] is the distance between the
    // first i letters of a and the first j of b. It starts as 0, 1, 2 and so on, the cost of
    // building b from nothing.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The old row[j] is saved before it is overwritten, because the next column needs it
            // as its diagonal. The minimum picks between dropping a letter, adding one, and
            // keeping or replacing one. For "ab" and "aq" the row goes from 0 1 2 to 1 0 1 to 2 1
            // 1, so the distance is 1.
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = up;
        }
    }
    return row[b.size()];
}

void BM_CompareWithEveryWord(benchmark::State& state) {
    const WordBook& book = TheWords();
    const std::vector<std::string> typos = book.Typos();
    std::size_t i = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        const std::string& typo = typos[i++ % typos.size()];
        // Typos of up to 7 letters may differ by one edit, longer ones by two.
        const std::size_t reach = typo.size() <= 7 ? 1 : 2;
        for (const std::string& word : book.words) {
            found += PlainDistance(typo, word) <= reach ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(found);
}

BENCHMARK_CAPTURE(BM_MarkEveryMatch, fever, "fever")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MarkEveryMatch, the, "the")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayOutTheTopic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeInFindBox)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrefixOnlySearch)->Unit(benchmark::kMicrosecond);
// The iteration count is fixed for the slow benchmarks; otherwise the library would choose one to
// fill its minimum time.
BENCHMARK(BM_BuildVocabulary)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchTheBookOnce)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LookUpNearest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompareWithEveryWord)->Unit(benchmark::kMicrosecond)->Iterations(20);

} // namespace
} // namespace qvr

// Defines main, so it must stay outside the namespaces.
BENCHMARK_MAIN();
