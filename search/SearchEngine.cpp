#include "search/SearchEngine.h"

#include "search/TextMatcher.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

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

bool IsLongerThan(Text unmeasured, std::size_t length) {
    const std::size_t looked = std::min(unmeasured.size(), length + 1);
    return looked > length && std::memchr(unmeasured.data(), 0, looked) == nullptr;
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
        if (!callback_.BeforeRecord(record)) {
            result_.outcome = SearchOutcome::Cancelled;
            return false;
        }
        if (result_.animation.Advance()) {
            callback_.IconChanged(result_.animation.IconIndex());
        }
        // A topic section is searched without measuring it first: a match near its start then
        // costs no pass over the rest of it.
        const Text text = frontMatter ? TextOf(texts_, record) : UnmeasuredTextOf(texts_, record);
        if (!IsLongerThan(text, kShortTextLimit)) {
            return true;
        }
        lastWasHit_ = frontMatter ? FrontMatterMatches(matcher_, text) : matcher_.Matches(text);
        if (lastWasHit_) {
            result_.hits.Set(record);
        }
        return true;
    }

    // Starts reading the first bytes of record, so that a scan that stops early in each record
    // waits for memory once every few records rather than once a record. Only worth it after a
    // hit: a scan that reads whole records streams through them faster on its own.
    void PrefetchAfterHit(std::int32_t record) const {
        if (!lastWasHit_) {
            return;
        }
        if (const auto bytes = texts_.RecordToEnd(record); bytes && bytes->size() >= 128) {
            __builtin_prefetch(bytes->data());
            __builtin_prefetch(bytes->data() + 64);
        }
    }

private:
    const CRecordFile& texts_;
    const CTextMatcher& matcher_;
    SearchCallback& callback_;
    SearchResult& result_;
    bool lastWasHit_ = false;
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

void SearchTopicSections(Scan& scan, const SearchAreas& areas, std::int32_t recordCount) {
    constexpr std::int32_t kPrefetchAhead = 4;
    for (std::int32_t record = kFirstTopicRecord; record <= recordCount; ++record) {
        if (record + kPrefetchAhead <= recordCount) {
            scan.PrefetchAfterHit(record + kPrefetchAhead);
        }
        if (SectionSelected(record, areas) && !scan.Visit(record, false)) {
            return;
        }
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
