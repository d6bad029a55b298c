/*
 * Collects the words of the book's records with their counts per area, and offers words spelled
 * close to a query. Build has threads claim runs of records, each filling its own WordTable, and
 * merges the tables; FromTexts fills one table from given texts. Index then sorts the words and
 * builds the hash slots, letter sets and length lists that Find and Nearest read, so it has to run
 * after the last word is in.
 */
#include "search/SearchVocabulary.h"

#include "platform/AnsiText.h"
#include "search/SearchEngine.h"
#include "textengine/DisplayWalk.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <thread>
#include <tuple>

namespace qvr {
namespace {

constexpr std::uint32_t kRecordsPerClaim = 64;

// A byte is a letter when changing its case changes it, so digits, spaces and punctuation end a
// word.
struct CharClasses {
    std::array<bool, 256> letter{};
    std::array<std::uint8_t, 256> lower{};
    CharClasses() {
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<std::uint8_t>(b);
            lower[byte] = AnsiLower(byte);
            letter[byte] = AnsiLower(byte) != byte || AnsiUpper(byte) != byte;
        }
    }
};

const CharClasses& Classes() {
    static const CharClasses classes;
    return classes;
}

// CollectWords computes this same hash byte by byte while it reads; start value, multiplier and
// order of steps must stay equal in both, or lookups would miss words that are present.
std::uint32_t HashOf(std::string_view word) {
    std::uint32_t hash = 2166136261u;
    for (const char c : word) {
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    }
    return hash;
}

// Bits 0 to 25 stand for a to z, so "cab" gives 7; other bytes, upper case included, share bit 26.
// Sharing can only hide a difference, so the comparison in Nearest drops no word that is near
// enough.
std::uint32_t LetterSet(std::string_view word) {
    std::uint32_t set = 0;
    for (const char c : word) {
        const auto byte = static_cast<std::uint8_t>(c);
        set |= byte >= 'a' && byte <= 'z' ? 1u << (byte - 'a') : 1u << 26;
    }
    return set;
}

// Words with their counts, as one thread collects them.
class WordTable {
public:
    WordTable() : slots_(1u << 12) {}

    void Add(std::string_view word, std::uint32_t hash, int area, std::uint64_t seen) {
        if (CSearchVocabulary::Word* known = Find(word, hash)) {
            ++known->counts[static_cast<std::size_t>(area)];
            known->firstSeen = std::min(known->firstSeen, seen);
            return;
        }
        CSearchVocabulary::Word fresh{std::string(word), {}, seen};
        fresh.counts[static_cast<std::size_t>(area)] = 1;
        Insert(std::move(fresh), hash);
    }

    // Every word and count of other added to these.
    void Merge(WordTable& other) {
        for (CSearchVocabulary::Word& word : other.words_) {
            // words_ does not keep the hash, so it is computed again. Words new to this table are
            // moved out of other, which is of no use afterwards.
            const std::uint32_t hash = HashOf(word.text);
            if (CSearchVocabulary::Word* known = Find(word.text, hash)) {
                for (std::size_t a = 0; a < known->counts.size(); ++a) {
                    known->counts[a] += word.counts[a];
                }
                known->firstSeen = std::min(known->firstSeen, word.firstSeen);
            } else {
                Insert(std::move(word), hash);
            }
        }
    }

    std::vector<CSearchVocabulary::Word> TakeWords() { return std::move(words_); }

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t word = 0; // index + 1; 0 free
    };
    // Probes up to the first free slot, which exists because Insert keeps at least half of them
    // free. The pointer holds only until the next Insert, which may move words_.
    CSearchVocabulary::Word* Find(std::string_view word, std::uint32_t hash) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask; slots_[i].word != 0; i = (i + 1) & mask) {
            CSearchVocabulary::Word& known = words_[slots_[i].word - 1];
            if (slots_[i].hash == hash && known.text == word) {
                return &known;
            }
        }
        return nullptr;
    }
    // The caller has made sure with Find that the word is absent; a second entry would split its
    // counts.
    void Insert(CSearchVocabulary::Word word, std::uint32_t hash) {
        words_.push_back(std::move(word));
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hash & mask;
        while (slots_[i].word != 0) {
            i = (i + 1) & mask;
        }
        slots_[i] = {hash, static_cast<std::uint32_t>(words_.size())};
        if (words_.size() * 2 > slots_.size()) {
            Grow();
        }
    }
    void Grow() {
        std::vector<Slot> bigger(slots_.size() * 2);
        const std::size_t mask = bigger.size() - 1;
        for (const Slot& slot : slots_) {
            if (slot.word == 0) {
                continue;
            }
            std::size_t i = slot.hash & mask;
            while (bigger[i].word != 0) {
                i = (i + 1) & mask;
            }
            bigger[i] = slot;
        }
        slots_ = std::move(bigger);
    }

    std::vector<Slot> slots_;
    std::vector<CSearchVocabulary::Word> words_;
};

// The words of one record's text, up to its first zero byte.
void CollectWords(std::uint32_t record, std::string_view text, WordTable& table) {
    const int area = CSearchVocabulary::AreaOf(record);
    // What counts is the length up to the first zero byte, which must exceed 60: a zero at index
    // 60 skips the record, one at index 61 leaves 61 characters and passes.
    const std::size_t head = std::min(text.size(), kShortTextLimit + 1);
    if (area == CSearchVocabulary::kAreaCount || text.size() <= kShortTextLimit ||
        std::memchr(text.data(), 0, head) != nullptr) {
        return;
    }
    const CharClasses& classes = Classes();
    std::array<char, kLongestWord> word{};
    std::size_t length = 0;
    std::size_t start = 0;
    std::uint32_t hash = 2166136261u;
    bool tooLong = false;
    const auto flush = [&] {
        if (length > 0 && !tooLong) {
            // With the record in the high half and the offset in the low half, firstSeen sorts in
            // book order: a word in record 10 comes before one in record 11, whatever the offsets.
            table.Add({word.data(), length}, hash, area,
                      (std::uint64_t{record} << 32) | static_cast<std::uint32_t>(start));
        }
        length = 0;
        hash = 2166136261u;
        tooLong = false;
    };
    for (std::size_t p = 0; p < text.size();) {
        const auto byte = static_cast<std::uint8_t>(text[p]);
        if (classes.letter[byte]) {
            if (length == 0) {
                start = p;
            }
            if (length < kLongestWord) {
                const std::uint8_t lowered = classes.lower[byte];
                word[length++] = static_cast<char>(lowered);
                hash = (hash ^ lowered) * 16777619u;
            } else {
                // flush drops such a word whole, since its first letters alone may be no word of
                // the book.
                tooLong = true;
            }
            ++p;
            continue;
        }
        flush();
        if (byte == 0) {
            break;
        }
        // A backslash is passed by the advance StepAt reports, so letters within that stretch are
        // not taken for words.
        p += byte == '\\' ? StepAt(text, p, ObjectEscapes::Topic).advance : 1;
    }
    flush();
}

// Edit distance with adjacent transpositions, or bound + 1 when it is more than bound.
std::size_t BoundedDistance(std::string_view a, std::string_view b, std::size_t bound) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    // An insertion or deletion changes the length by one, so a larger difference settles the
    // answer. Both words must fit kLongestWord, the width of the rows below.
    if ((n > m ? n - m : m - n) > bound) {
        return bound + 1;
    }
    // Three rows in rotation suffice, as a swap looks back two: for i = 4 the current row is 1,
    // the previous 0, the one before 2.
    std::array<std::array<std::size_t, kLongestWord + 1>, 3> rows{};
    for (std::size_t j = 0; j <= m; ++j) {
        rows[0][j] = j;
    }
    for (std::size_t i = 1; i <= n; ++i) {
        auto& row = rows[i % 3];
        const auto& previous = rows[(i - 1) % 3];
        const auto& before = rows[(i + 1) % 3]; // row i - 2
        row[0] = i;
        std::size_t least = row[0];
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            std::size_t best = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + cost});
            // For "teh" and "the" at i = j = 3 this takes before[1] + 1 = 1, where the three plain
            // edits give 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                best = std::min(best, before[j - 2] + 1);
            }
            row[j] = best;
            least = std::min(least, best);
        }
        // Stopping is right although a swap in the next row skips this one: a cell of value v in
        // the previous row gives at most v + 1 here, so v is at least bound and the swap would
        // exceed it.
        if (least > bound) {
            return bound + 1;
        }
    }
    return std::min(rows[n % 3][m], bound + 1);
}

} // namespace

CSearchVocabulary::Area CSearchVocabulary::AreaOf(std::uint32_t record) {
    switch (record) {
    case 1:
        return kCredits;
    case 4:
        return kAdvisors;
    case 7:
        return kForeword;
    default:
        break;
    }
    if (record < 10) {
        return kAreaCount;
    }
    // Record 10 gives 9 % 3 = 0, kTopics itself; 11 and 12 give the next two, so the enumerators
    // from kTopics on must keep the order of the sections.
    return static_cast<Area>(kTopics + (record - 1) % 3);
}

CSearchVocabulary CSearchVocabulary::Build(const CContentSet& book, unsigned threads) {
    CSearchVocabulary vocabulary;
    const CRecordFile* titles = book.TitlesFile();
    if (!titles || !book.TopicTextFile()) {
        return vocabulary;
    }
    const auto last = static_cast<std::uint32_t>(std::max(0, titles->RecordCount()));
    threads = std::max(1u, threads);
    std::vector<WordTable> tables(threads);
    std::atomic<std::uint32_t> next{1};
    const auto work = [&](WordTable& table) {
        for (;;) {
            // Claims never overlap: with 100 records they start at 1, 65 and 129, the last lying
            // past the end and so ending its thread. TopicText is called from several threads at
            // once.
            const std::uint32_t first = next.fetch_add(kRecordsPerClaim);
            if (first > last) {
                return;
            }
            const std::uint32_t end = std::min(last + 1, first + kRecordsPerClaim);
            for (std::uint32_t r = first; r < end; ++r) {
                if (const auto text = book.TopicText(r)) {
                    CollectWords(r, *text, table);
                }
            }
        }
    };
    {
        // The end of this block joins the workers, so the merge below reads tables that no thread
        // still writes.
        std::vector<std::jthread> workers;
        for (unsigned t = 1; t < threads; ++t) {
            workers.emplace_back(work, std::ref(tables[t]));
        }
        work(tables[0]);
    }
    for (unsigned t = 1; t < threads; ++t) {
        tables[0].Merge(tables[t]);
    }
    vocabulary.words_ = tables[0].TakeWords();
    vocabulary.Index();
    return vocabulary;
}

CSearchVocabulary
CSearchVocabulary::FromTexts(const std::vector<std::pair<std::uint32_t, std::string_view>>& texts) {
    WordTable table;
    for (const auto& [record, text] : texts) {
        CollectWords(record, text, table);
    }
    CSearchVocabulary vocabulary;
    vocabulary.words_ = table.TakeWords();
    vocabulary.Index();
    return vocabulary;
}

void CSearchVocabulary::Index() {
    // The order in which threads met the words varies from run to run; sorting by firstSeen
    // removes that. It comes first because the tables below store positions in words_.
    std::sort(words_.begin(), words_.end(),
              [](const Word& a, const Word& b) { return a.firstSeen < b.firstSeen; });
    letterSets_.resize(words_.size());
    // A power of two for the mask, and at most half full so that a probe meets a free slot: 100
    // words get 256 slots.
    std::size_t slots = 16;
    while (slots < words_.size() * 2) {
        slots *= 2;
    }
    hashSlots_.assign(slots, 0);
    for (std::uint32_t i = 0; i < words_.size(); ++i) {
        const std::string& text = words_[i].text;
        letterSets_[i] = LetterSet(text);
        // Appends, so Index is meant to run once per vocabulary.
        byLength_[text.size()].push_back(i);
        std::size_t s = HashOf(text) & (slots - 1);
        while (hashSlots_[s] != 0) {
            s = (s + 1) & (slots - 1);
        }
        hashSlots_[s] = i + 1;
    }
}

const CSearchVocabulary::Word* CSearchVocabulary::Find(std::string_view lowered) const {
    if (hashSlots_.empty()) {
        return nullptr;
    }
    const std::size_t mask = hashSlots_.size() - 1;
    for (std::size_t s = HashOf(lowered) & mask; hashSlots_[s] != 0; s = (s + 1) & mask) {
        const Word& word = words_[hashSlots_[s] - 1];
        if (word.text == lowered) {
            return &word;
        }
    }
    return nullptr;
}

std::vector<std::string> CSearchVocabulary::Nearest(std::string_view query,
                                                    const SearchAreas& areas,
                                                    std::size_t limit) const {
    if (!IsSingleWord(query) || query.size() > kLongestWord) {
        return {};
    }
    const std::string lowered = AnsiLower(query);
    const std::size_t reach = lowered.size() <= 7 ? 1 : 2;
    const std::uint32_t set = LetterSet(lowered);
    // In the order of Area, because the same index reads word.counts.
    const std::array<bool, kAreaCount> wanted = {areas.credits, areas.advisors, areas.foreword,
                                                 areas.topics,  areas.hello,    areas.extra};
    struct Candidate {
        std::size_t distance;
        std::uint64_t count;
        std::uint64_t firstSeen;
        std::uint32_t word;
    };
    std::vector<Candidate> found;
    // Lengths outside this range need more than reach edits. The subtraction does not wrap as long
    // as kMinSuggestedLength is at least 1, since reach is 2 only from 8 letters on.
    const std::size_t shortest = lowered.size() - reach;
    const std::size_t longest = std::min(kLongestWord, lowered.size() + reach);
    for (std::size_t length = shortest; length <= longest; ++length) {
        for (const std::uint32_t i : byLength_[length]) {
            // Each edit adds or takes away at most one letter of the set, a change of one letter
            // for another at most two.
            if (static_cast<std::size_t>(std::popcount(letterSets_[i] ^ set)) > 2 * reach) {
                continue;
            }
            const Word& word = words_[i];
            std::uint64_t count = 0;
            for (std::size_t a = 0; a < kAreaCount; ++a) {
                count += wanted[a] ? word.counts[a] : 0;
            }
            if (count == 0) {
                continue;
            }
            const std::size_t distance = BoundedDistance(lowered, word.text, reach);
            if (distance == 0 || distance > reach) {
                continue;
            }
            found.push_back({distance, count, word.firstSeen, i});
        }
    }
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        // The counts trade sides so that higher ones come first: distance 1 with 5 uses precedes
        // distance 1 with 2, and both precede distance 2 with 50.
        return std::tie(a.distance, b.count, a.firstSeen) <
               std::tie(b.distance, a.count, b.firstSeen);
    });
    std::vector<std::string> nearest;
    for (std::size_t k = 0; k < found.size() && k < limit; ++k) {
        nearest.push_back(words_[found[k].word].text);
    }
    return nearest;
}

bool IsSingleWord(std::string_view query) {
    if (query.size() < kMinSuggestedLength) {
        return false;
    }
    const CharClasses& classes = Classes();
    return std::all_of(query.begin(), query.end(),
                       [&](char c) { return classes.letter[static_cast<std::uint8_t>(c)]; });
}

} // namespace qvr
