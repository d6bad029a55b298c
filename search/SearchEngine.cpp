#include "search/SearchEngine.h"

#include "search/TextMatcher.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <span>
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
void SearchTopicSections(Scan& scan, const SearchAreas& areas, std::int32_t recordCount) {
    constexpr std::size_t kDenseHitsOneIn = 8;
    std::vector<RunSection> run;
    std::vector<std::uint8_t> hit;
    run.reserve(kRunSections);
    const std::uint8_t* end = nullptr;
    bool dense = false;
    std::int32_t record = kFirstTopicRecord;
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

} // namespace

SearchResult RunSearch(const CContentSet& book, const SearchRequest& request,
                       SearchCallback& callback) {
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
    if (!cancelled && request.areas.AnyTopicSection()) {
        SearchTopicSections(scan, request.areas, recordCount);
    }
    return result;
}

} // namespace qvr
