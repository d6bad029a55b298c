#include "search/SearchEngine.h"

#include "search/TextMatcher.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <span>
#include <stop_token>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace qvr {
namespace {

using Text = CTextMatcher::Text;

Text TextOf(const CRecordFile& texts, std::int32_t record) {
    const auto bytes = texts.Record(record);
    return bytes ? *bytes : Text();
}

// The record from its first byte on, ending at its first zero byte.
Text UnmeasuredTextOf(const CRecordFile& texts, std::int32_t record) {
    const auto bytes = texts.RecordToEnd(record);
    return bytes ? *bytes : Text();
}

// Starts reading the cache line at address. The compiler treats its own prefetch as free of
// effects and removed a loop of them where it could prove nothing else happened in it (then
// the read-ahead silently did nothing); an assembler statement marked volatile stays.
inline void PrefetchLine(const std::uint8_t* address) {
#if defined(__x86_64__) && defined(__GNUC__)
    asm volatile("prefetcht0 %0" : : "m"(*address));
#else
    __builtin_prefetch(address);
#endif
}

bool IsLongerThan(Text unmeasured, std::size_t length) {
    const std::size_t looked = std::min(unmeasured.size(), length + 1);
    return looked > length && std::memchr(unmeasured.data(), 0, looked) == nullptr;
}

// The 60-character rule for a section with a match ending at matchEnd: a match beyond the
// first 60 characters answers it without a look at the text.
bool IsLongEnoughFor(Text unmeasured, std::size_t matchEnd) {
    return matchEnd > kShortTextLimit || IsLongerThan(unmeasured, kShortTextLimit);
}

// Each part of at most 30,000 characters is tested on its own, in order, until one matches.
bool FrontMatterMatches(const CTextMatcher& matcher, Text text) {
    for (std::size_t start = 0; start < text.size(); start += kFrontMatterPart) {
        if (matcher.Matches(text.subspan(start, std::min(kFrontMatterPart, text.size() - start)))) {
            return true;
        }
    }
    return false;
}

class Scan {
public:
    Scan(const CRecordFile& texts, const CTextMatcher& matcher, SearchCallback& callback,
         SearchResult& result)
        : texts_(texts), matcher_(matcher), callback_(callback), result_(result) {}

    // False when the callback cancelled before record.
    bool Visit(std::int32_t record, bool frontMatter) {
        if (!Announce(record)) {
            return false;
        }
        Test(record, frontMatter);
        return true;
    }

    // The callback's turn and the animation's step for record, before it is read. False when
    // the callback cancelled.
    bool Announce(std::int32_t record) {
        if (!callback_.BeforeRecord(record)) {
            result_.outcome = SearchOutcome::Cancelled;
            result_.stoppedAt = record;
            return false;
        }
        if (result_.animation.Advance()) {
            callback_.IconChanged(result_.animation.IconIndex());
        }
        return true;
    }

    void Test(std::int32_t record, bool frontMatter) {
        // A topic section is searched without measuring it first: a match near its start then
        // costs no pass over the rest of it.
        const Text text = frontMatter ? TextOf(texts_, record) : UnmeasuredTextOf(texts_, record);
        lastHitDepth_ = 0;
        if (frontMatter) {
            if (IsLongerThan(text, kShortTextLimit) && FrontMatterMatches(matcher_, text)) {
                result_.hits.Set(record);
            }
            return;
        }
        // The length rule is asked only of a section that matched.
        const auto at = matcher_.FirstMatch(text);
        if (at && IsLongEnoughFor(text, *at + matcher_.Length())) {
            result_.hits.Set(record);
            lastHitDepth_ = *at + matcher_.Length();
            // A running mean over the last eight or so hits: one section's depth says little
            // about the next one's.
            meanHitDepth_ += (static_cast<std::int64_t>(lastHitDepth_) - meanHitDepth_) / 8;
        }
    }

    bool LastWasHit() const { return lastHitDepth_ != 0; }

    void SetHit(std::int32_t record) { result_.hits.Set(record); }
    const CTextMatcher& Matcher() const { return matcher_; }
    const CRecordFile& Texts() const { return texts_; }

    // Starts reading record as deep as recent sections were read before their hits, and some
    // way beyond, so that a search that stops early in each section waits for memory once every
    // few sections rather than at every cache line of each. Only after a hit: a search that
    // reads whole sections streams through them faster on its own.
    void PrefetchAfterHit(std::int32_t record) const {
        constexpr std::size_t kLine = 64;
        constexpr std::size_t kFarthestBeyond = 1024;
        constexpr std::size_t kDeepest = 4096;
        if (lastHitDepth_ == 0) {
            return;
        }
        if (const auto bytes = texts_.RecordToEnd(record)) {
            const auto mean = static_cast<std::size_t>(std::max<std::int64_t>(meanHitDepth_, 0));
            const std::size_t beyond = std::min(8 * mean, kFarthestBeyond) + kLine;
            const std::size_t reach = std::min({bytes->size(), mean + beyond, kDeepest});
            for (std::size_t at = 0; at < reach; at += kLine) {
                PrefetchLine(bytes->data() + at);
            }
        }
    }

private:
    const CRecordFile& texts_;
    const CTextMatcher& matcher_;
    SearchCallback& callback_;
    SearchResult& result_;
    std::size_t lastHitDepth_ = 0;
    std::int64_t meanHitDepth_ = 0;
};

void SearchFrontMatter(Scan& scan, const SearchAreas& areas, std::int32_t recordCount,
                       bool& cancelled) {
    const std::array<std::pair<bool, std::int32_t>, 3> parts = {
        {{areas.credits, kCreditsRecord},
         {areas.advisors, kAdvisorsRecord},
         {areas.foreword, kForewordRecord}}};
    for (const auto& [selected, record] : parts) {
        // A book too short to hold the record has no flag for it either.
        if (selected && record <= recordCount && !scan.Visit(record, true)) {
            cancelled = true;
            return;
        }
    }
}

bool SectionSelected(std::int32_t record, const SearchAreas& areas) {
    switch ((record - 1) % 3) {
    case 0:
        return areas.topics;
    case 1:
        return areas.hello;
    default:
        return areas.extra;
    }
}

// A topic section whose text starts after the text of the section before it.
struct RunSection {
    std::int32_t record;
    const std::uint8_t* text;
};

// A run is kept small enough that its bytes are still in the cache when the check after its
// pass reads one byte at each section's end.
constexpr std::size_t kRunBytes = 256 * 1024;
constexpr std::size_t kRunSections = 1024;
constexpr std::int32_t kPrefetchAhead = 6;

// The selected sections from record on, each starting after the one before, up to the run's
// limits; empty when record itself is not selected or holds no text. end is the data's end.
void GatherRun(const CRecordFile& texts, const SearchAreas& areas, std::int32_t record,
               std::int32_t recordCount, std::vector<RunSection>& run, const std::uint8_t*& end) {
    run.clear();
    for (; record <= recordCount && SectionSelected(record, areas) && run.size() < kRunSections;
         ++record) {
        const auto bytes = texts.RecordToEnd(record);
        if (!bytes) {
            return;
        }
        const std::uint8_t* text = bytes->data();
        if (!run.empty() && (text <= run.back().text ||
                             static_cast<std::size_t>(text - run.front().text) > kRunBytes)) {
            return;
        }
        run.push_back({record, text});
        end = text + bytes->size();
    }
}

// Searches every section of the run but the last in one pass over the bytes from the first
// text to the last one's start, giving each occurrence to the section whose text holds it: the
// section starting last at or before it, when no zero byte lies between that section's start
// and the occurrence's end. After a hit the pass goes on at the next section. A section whose
// text may reach past the next section's start (the byte before the next length word is not
// its closing zero) was searched only up to there and is searched again on its own, so the
// hits are those of searching each text by itself.
// Answers the number of hits.
std::size_t SearchRun(Scan& scan, std::span<const RunSection> run, const std::uint8_t* end,
                      std::vector<std::uint8_t>& hit) {
    constexpr std::ptrdiff_t kLengthWord = 2;
    const CTextMatcher& matcher = scan.Matcher();
    const std::size_t length = matcher.Length();
    const std::uint8_t* base = run.front().text;
    const std::size_t searched = run.size() - 1;
    const Text span(base, static_cast<std::size_t>(run.back().text - base));
    hit.assign(searched, 0);
    std::size_t current = 0;
    const std::uint8_t* zeroFreeTo = base; // the current text holds no zero before this
    bool zeroFound = false;
    std::size_t from = 0;
    std::size_t hits = 0;
    while (const auto at = matcher.FindAcross(span, from)) {
        const std::uint8_t* match = base + *at;
        while (current + 1 < searched && run[current + 1].text <= match) {
            ++current;
            zeroFreeTo = run[current].text;
            zeroFound = false;
        }
        const RunSection& section = run[current];
        const std::size_t next = static_cast<std::size_t>(run[current + 1].text - base);
        const std::uint8_t* matchEnd = match + length;
        if (!zeroFound && zeroFreeTo < matchEnd) {
            const void* zero =
                std::memchr(zeroFreeTo, 0, static_cast<std::size_t>(matchEnd - zeroFreeTo));
            zeroFound = zero != nullptr;
            zeroFreeTo = zeroFound ? static_cast<const std::uint8_t*>(zero) : matchEnd;
        }
        if (zeroFound) {
            from = next; // between the section's closing zero and the next section
            continue;
        }
        const std::size_t offset = static_cast<std::size_t>(match - section.text);
        const Text text(section.text, static_cast<std::size_t>(end - section.text));
        if (!matcher.Accepts(text.first(std::min(text.size(), offset + length + 1)), offset)) {
            // The next occurrence may not overlap this one, nor start after the next section.
            from = std::min(*at + length, next);
            continue;
        }
        if (IsLongEnoughFor(text, offset + length)) {
            hit[current] = 1;
            ++hits;
            scan.SetHit(section.record);
        }
        from = next;
    }
    for (std::size_t i = 0; i < searched; ++i) {
        const std::uint8_t* text = run[i].text;
        const std::uint8_t* next = run[i + 1].text;
        const bool endsBeforeNext = next - text > kLengthWord && next[-kLengthWord - 1] == 0;
        if (hit[i] == 0 && !endsBeforeNext) {
            scan.Test(run[i].record, false);
            hits += scan.LastWasHit() ? 1 : 0;
        }
    }
    return hits;
}

// Sections one at a time, up to kRunSections of them from record on, each prefetching a later
// one after a hit. False when the callback cancelled. hits and visited count what was done.
bool SearchOneByOne(Scan& scan, const SearchAreas& areas, std::int32_t& record,
                    std::int32_t recordCount, std::size_t& hits, std::size_t& visited) {
    const std::int32_t last = static_cast<std::int32_t>(
        std::min<std::int64_t>(recordCount, std::int64_t{record} + kRunSections - 1));
    for (; record <= last; ++record) {
        if (record + kPrefetchAhead <= recordCount) {
            scan.PrefetchAfterHit(record + kPrefetchAhead);
        }
        if (!SectionSelected(record, areas)) {
            continue;
        }
        if (!scan.Visit(record, false)) {
            return false;
        }
        ++visited;
        hits += scan.LastWasHit() ? 1 : 0;
    }
    return true;
}

// Runs of sections that follow one another in the file are searched in one pass while hits
// are rare. Where most sections hit, each is left soon after its start and the search waits
// on memory at every section: there the sections are searched one at a time, reading ahead.
// Searches the selected sections of records first to last (inclusive).
void SearchTopicSections(Scan& scan, const SearchAreas& areas, std::int32_t first,
                         std::int32_t last) {
    const std::int32_t recordCount = last;
    constexpr std::size_t kDenseHitsOneIn = 8;
    std::vector<RunSection> run;
    std::vector<std::uint8_t> hit;
    run.reserve(kRunSections);
    const std::uint8_t* end = nullptr;
    bool dense = false;
    std::int32_t record = first;
    while (record <= recordCount) {
        std::size_t hits = 0;
        std::size_t visited = 0;
        if (dense) {
            if (!SearchOneByOne(scan, areas, record, recordCount, hits, visited)) {
                return;
            }
            dense = visited == 0 || hits * kDenseHitsOneIn >= visited;
            continue;
        }
        GatherRun(scan.Texts(), areas, record, recordCount, run, end);
        if (run.size() < 2) {
            if (SectionSelected(record, areas) && !scan.Visit(record, false)) {
                return;
            }
            ++record;
            continue;
        }
        // The callback hears of every section before any of them is read; a stop at one of
        // them leaves the sections before it searched, as a search a section at a time does.
        const std::size_t count = run.size();
        std::size_t announced = 0;
        while (announced < count && scan.Announce(run[announced].record)) {
            ++announced;
        }
        run.resize(announced);
        if (run.size() >= 2) {
            hits = SearchRun(scan, run, end, hit);
        }
        if (!run.empty()) {
            scan.Test(run.back().record, false);
            hits += scan.LastWasHit() ? 1 : 0;
        }
        if (announced < count) {
            return;
        }
        dense = hits * kDenseHitsOneIn >= run.size();
        record = run.back().record + 1;
    }
}

// Workers' own state is kept a cache line apart: a counter or flag written for every record on
// a line another worker writes too makes both wait on each other, and two threads then took
// longer than one.
constexpr std::size_t kCacheLine = 64;

struct alignas(kCacheLine) VisitedCount {
    std::atomic<std::int64_t> records{0};
};

// What a worker tells the search as it goes: the records it is about to read, counted for the
// progress in batches (the progress only needs to know how far the workers got; it lags by at
// most a batch per worker), and the stop, asked before each record.
class WorkerCallback final : public SearchCallback {
public:
    WorkerCallback(std::stop_token stop, VisitedCount& visited)
        : stop_(std::move(stop)), visited_(visited) {}
    ~WorkerCallback() override { Publish(); }
    WorkerCallback(const WorkerCallback&) = delete;
    WorkerCallback& operator=(const WorkerCallback&) = delete;

    bool BeforeRecord(std::int32_t) override {
        if (stop_.stop_requested()) {
            return false;
        }
        if (++unpublished_ == kBatch) {
            Publish();
        }
        return true;
    }
    void IconChanged(int) override {}

    void Publish() {
        if (unpublished_ != 0) {
            visited_.records.fetch_add(unpublished_, std::memory_order_relaxed);
            unpublished_ = 0;
        }
    }

private:
    static constexpr std::int64_t kBatch = 32;
    std::stop_token stop_;
    VisitedCount& visited_; // shared by every worker
    std::int64_t unpublished_ = 0;
};

// One worker's hits and animation, on cache lines of their own.
struct alignas(kCacheLine) WorkerFound {
    SearchResult result;
};

// Records first to last, searched by one worker from first on; searchedTo is the first record
// it did not search (last + 1 once done). Written by the worker, read after it was joined.
struct Chunk {
    std::int32_t first = 0;
    std::int32_t last = 0;
    std::int32_t searchedTo = 0;
    int worker = -1; // -1: never started
};

// The search of the topic sections on several threads. Chunks of records are handed out in
// book order to whichever worker is free; each worker searches its chunk exactly as the single
// thread does and keeps its hits apart. This thread meanwhile reports the records counted to
// the callback (one BeforeRecord per record, the animation advancing as for one thread) and
// stops the workers when the callback cancels: no worker starts a chunk after that, and each
// stops at its next section. The hits kept are those of the records before the first one not
// searched in book order, and before the point the progress had reached, so that a cancelled
// result is that of one thread cancelled there. False (nothing done) when the workers' memory
// cannot be had; the caller then searches on its own thread.
bool SearchInParallel(const CRecordFile& texts, const CTextMatcher& matcher,
                      const SearchAreas& areas, std::int32_t recordCount, SearchCallback& callback,
                      const SearchOptions& options, int threads, SearchResult& result) {
    std::vector<std::int32_t> selected;
    std::vector<Chunk> chunks;
    std::vector<WorkerFound> found;
    try {
        for (std::int32_t record = kFirstTopicRecord; record <= recordCount; ++record) {
            if (SectionSelected(record, areas)) {
                selected.push_back(record);
            }
        }
        const std::int32_t size = std::max<std::int32_t>(options.chunkRecords, 1);
        for (std::int64_t first = kFirstTopicRecord; first <= recordCount; first += size) {
            const auto last =
                static_cast<std::int32_t>(std::min<std::int64_t>(first + size - 1, recordCount));
            chunks.push_back({static_cast<std::int32_t>(first), last, 0, -1});
        }
        threads = std::min<int>(threads, static_cast<int>(chunks.size()));
        found.resize(static_cast<std::size_t>(threads));
        for (WorkerFound& each : found) {
            each.result.hits = CSearchHits(recordCount);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }

    VisitedCount visited;
    std::atomic<std::size_t> nextChunk{0};
    std::mutex doneMutex;
    std::condition_variable doneChanged;
    int running = threads;
    std::vector<std::jthread> workers;
    const auto work = [&](std::stop_token stop, int id) {
        WorkerCallback told(stop, visited);
        SearchResult& mine = found[static_cast<std::size_t>(id)].result;
        Scan scan(texts, matcher, told, mine);
        for (;;) {
            const std::size_t k = nextChunk.fetch_add(1, std::memory_order_relaxed);
            if (k >= chunks.size() || stop.stop_requested()) {
                break;
            }
            Chunk& chunk = chunks[k];
            chunk.worker = id;
            mine.outcome = SearchOutcome::Completed;
            SearchTopicSections(scan, areas, chunk.first, chunk.last);
            chunk.searchedTo =
                mine.outcome == SearchOutcome::Cancelled ? mine.stoppedAt : chunk.last + 1;
            told.Publish();
        }
        const std::lock_guard lock(doneMutex);
        --running;
        doneChanged.notify_one();
    };
    try {
        for (int id = 0; id < threads; ++id) {
            workers.emplace_back(work, id);
        }
    } catch (const std::system_error&) {
        // Fewer threads than asked: the ones started share the chunks.
        const std::lock_guard lock(doneMutex);
        running -= threads - static_cast<int>(workers.size());
        if (workers.empty()) {
            return false;
        }
    }

    // The progress, from this thread.
    std::size_t reported = 0;
    bool cancelled = false;
    const auto report = [&](std::size_t upTo) {
        if (reported >= upTo || cancelled) {
            return;
        }
        const std::span<const std::int32_t> batch(selected.data() + reported, upTo - reported);
        const std::size_t passed = callback.BeforeRecords(batch);
        cancelled = passed < batch.size();
        for (std::size_t i = 0; i < passed; ++i) {
            if (result.animation.Advance()) {
                callback.IconChanged(result.animation.IconIndex());
            }
        }
        reported += passed;
    };
    for (bool finished = false; !finished && !cancelled;) {
        {
            std::unique_lock lock(doneMutex);
            finished = doneChanged.wait_for(lock, std::chrono::milliseconds(1),
                                            [&] { return running == 0; });
        }
        report(std::min(static_cast<std::size_t>(visited.records.load(std::memory_order_relaxed)),
                        selected.size()));
    }
    if (cancelled) {
        for (std::jthread& worker : workers) {
            worker.request_stop();
        }
    }
    for (std::jthread& worker : workers) {
        worker.join();
    }
    if (!cancelled) {
        report(selected.size()); // what the workers did since the last look
    }

    // The records searched from the first on, without a gap; on a cancel, no further than the
    // progress had reached.
    std::int32_t keptTo = recordCount + 1;
    if (cancelled) {
        keptTo = reported < selected.size() ? selected[reported] : recordCount + 1;
    }
    for (const Chunk& chunk : chunks) {
        if (chunk.worker < 0 || chunk.searchedTo <= chunk.last) {
            keptTo = std::min(keptTo, chunk.worker < 0 ? chunk.first : chunk.searchedTo);
        }
        const CSearchHits& hits =
            found[static_cast<std::size_t>(std::max(chunk.worker, 0))].result.hits;
        const std::int32_t end = std::min(keptTo, chunk.last + 1);
        for (std::int32_t record = chunk.first; record < end; ++record) {
            if (hits.IsHit(record)) {
                result.hits.Set(record);
            }
        }
        if (keptTo <= chunk.last) {
            break;
        }
    }
    if (cancelled || keptTo <= recordCount) {
        result.outcome = SearchOutcome::Cancelled;
        result.stoppedAt = keptTo;
    }
    return true;
}

} // namespace

SearchResult RunSearch(const CContentSet& book, const SearchRequest& request,
                       SearchCallback& callback, const SearchOptions& options) {
    SearchResult result;
    const CRecordFile* titles = book.TitlesFile();
    const std::int32_t recordCount = titles ? std::max(titles->RecordCount(), 0) : 0;
    try {
        result.hits = CSearchHits(recordCount);
    } catch (const std::bad_alloc&) {
        return result;
    }
    const CRecordFile* texts = book.TopicTextFile();
    const CTextMatcher matcher(request.query, request.wordRule);
    if (texts == nullptr || matcher.Length() == 0) {
        return result;
    }
    Scan scan(*texts, matcher, callback, result);
    bool cancelled = false;
    if (request.areas.AnyFrontMatter()) {
        SearchFrontMatter(scan, request.areas, recordCount, cancelled);
    }
    if (cancelled || !request.areas.AnyTopicSection() || recordCount < kFirstTopicRecord) {
        return result;
    }
    const int threads = options.threads > 0 ? options.threads : DefaultSearchThreads();
    if (threads > 1 && static_cast<std::uint64_t>(texts->DataSize()) > options.parallelFromBytes &&
        SearchInParallel(*texts, matcher, request.areas, recordCount, callback, options, threads,
                         result)) {
        return result;
    }
    SearchTopicSections(scan, request.areas, kFirstTopicRecord, recordCount);
    return result;
}

int DefaultSearchThreads() {
    const unsigned processors = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(processors, 1u, static_cast<unsigned>(kMaxSearchThreads)));
}

} // namespace qvr
