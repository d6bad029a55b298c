// The engine against the plain reference search on random small books: every hit flag must
// agree, with and without whole word. Set QVR_SEARCH_SEED to replay a run; the seed in use is
// printed.

#include "search/ReferenceSearch.h"
#include "search/SearchEngine.h"
#include "search/TextMatcher.h"

#include "tests/support/SearchTestBook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace qvr {
namespace {

// Few distinct bytes, so that random queries occur often: letters of both cases, the markup's
// backslash and R, blanks, a hyphen, bytes above 0x7F that have (and lack) a case, and zero.
constexpr char kAlphabet[] = {'a', 'A',    'b',    'B',    'r',    'R',    '\\',   ' ', '-',
                              '.', '\xC9', '\xE9', '\x80', '\xFF', '\x8A', '\x9A', 'z', '\0'};

class Generator {
public:
    explicit Generator(std::uint32_t seed) : random_(seed) {}

    std::size_t Below(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }

    std::string Text(std::size_t length) {
        std::string text(length, ' ');
        for (auto& c : text) {
            // Zero bytes are rare, so most records run past them into readable length.
            do {
                c = kAlphabet[Below(sizeof kAlphabet)];
            } while (c == '\0' && Below(50) != 0);
        }
        return text;
    }

    std::string Query() {
        static const char* const kTricky[] = {"a-a",   "aa", "--",  "\\ra", "ab", "\xC9", "\xE9",
                                              "A\xC9", "ba", "r a", "-a-",  "..", "a a",  " a"};
        if (Below(3) == 0) {
            return kTricky[Below(std::size(kTricky))];
        }
        std::string query = Text(1 + Below(4));
        return query.substr(0, query.find('\0'));
    }

    // A front-matter text of about 60,000–90,000 characters: a filler byte that no query holds,
    // random bytes only near the edges of the parts, and the query now and then at the
    // positions where parts meet, so that whether the record matches depends on those edges.
    std::string FrontMatter(const std::string& query) {
        std::string text(60000 + Below(30000), '#');
        static const std::size_t kEdges[] = {0, 30000, 60000, 90000};
        for (const auto edge : kEdges) {
            const std::size_t from = edge < 8 ? 0 : edge - 8;
            for (std::size_t i = from; i < edge + 8 && i < text.size(); ++i) {
                if (Below(2) == 0) {
                    text[i] = Text(1)[0];
                }
            }
        }
        text.back() = Text(1)[0];
        static const std::size_t kPositions[] = {0, 1, 29999, 30000, 59999, 29998, 59997};
        for (const auto position : kPositions) {
            if (Below(3) == 0 && position + query.size() <= text.size()) {
                text.replace(position, query.size(), query);
            }
        }
        if (Below(3) == 0 && query.size() <= text.size()) {
            text.replace(text.size() - query.size(), query.size(), query);
        }
        return text;
    }

    // A topic text of 0–300 characters with the query planted now and then: alone, after a
    // letter, or twice with the copies overlapping, where only non-overlapping occurrences
    // give the right answer.
    std::string TopicText(const std::string& query) {
        std::string text = Text(Below(300));
        const std::size_t plants = Below(4);
        for (std::size_t i = 0; i < plants; ++i) {
            Plant(text, query);
        }
        return text;
    }

private:
    void Plant(std::string& text, const std::string& query) {
        std::string piece = query;
        if (Below(2) == 0 && query.size() > 1) {
            const std::size_t shift = 1 + Below(query.size() - 1);
            piece = query.substr(0, shift) + query;
        }
        if (Below(2) == 0) {
            piece.insert(piece.begin(), Below(2) == 0 ? 'b' : '\\');
        }
        if (text.size() >= piece.size()) {
            text.replace(Below(text.size() - piece.size() + 1), piece.size(), piece);
        }
    }

    std::mt19937 random_;
};

std::uint32_t Seed() {
    if (const char* fixed = std::getenv("QVR_SEARCH_SEED")) {
        return static_cast<std::uint32_t>(std::strtoul(fixed, nullptr, 10));
    }
    return std::random_device{}();
}

// Each block width the processor has, narrowest last so that the widest is left in force.
constexpr std::size_t kBlockWidths[] = {16, 32, 64};
// One thread, and pools of workers over books of any size, in chunks of a few records so that
// even a small book is shared out.
constexpr int kThreadCounts[] = {1, 2, 3, 8};

SearchOptions ThreadsOver(int threads, std::int32_t chunkRecords) {
    SearchOptions options;
    options.threads = threads;
    options.parallelFromBytes = 0;
    options.chunkRecords = chunkRecords;
    return options;
}

void ExpectAgreement(const test::SearchTestBook& book, const std::string& query,
                     const SearchAreas& areas, const std::string& where,
                     std::int32_t chunkRecords) {
    for (const auto width : kBlockWidths) {
        CTextMatcher::LimitBlockWidth(width);
        for (const auto rule : {WordRule::Anywhere, WordRule::WholeWord}) {
            const SearchRequest request{query, rule, areas};
            const auto expected = ReferenceSearch(book.Set(), request);
            test::RecordingSearchCallback single;
            (void)RunSearch(book.Set(), request, single, ThreadsOver(1, chunkRecords));
            for (const int threads : kThreadCounts) {
                test::RecordingSearchCallback callback;
                const auto fast =
                    RunSearch(book.Set(), request, callback, ThreadsOver(threads, chunkRecords));
                ASSERT_EQ(fast.hits.RecordCount() + 1, static_cast<std::int32_t>(expected.size()));
                for (std::size_t r = 0; r < expected.size(); ++r) {
                    ASSERT_EQ(fast.hits.Flag(static_cast<std::int64_t>(r)), expected[r])
                        << where << " record " << r << " query \"" << query << "\" whole word "
                        << (rule == WordRule::WholeWord) << " blocks of " << width << ", "
                        << threads << " threads";
                }
                // The progress hears of the same records in the same order, and the icon
                // changes at the same ones.
                ASSERT_EQ(callback.records, single.records) << where << ", " << threads;
                ASSERT_EQ(callback.icons, single.icons) << where << ", " << threads;
                EXPECT_EQ(fast.outcome, SearchOutcome::Completed);
            }
        }
    }
}

SearchAreas RandomAreas(Generator& generate, int allTopicSectionsOneIn) {
    SearchAreas areas;
    areas.credits = generate.Below(2) != 0;
    areas.advisors = generate.Below(2) != 0;
    areas.foreword = generate.Below(2) != 0;
    const bool all = generate.Below(static_cast<std::size_t>(allTopicSectionsOneIn)) == 0;
    areas.topics = all || generate.Below(2) != 0;
    areas.hello = all || generate.Below(2) != 0;
    areas.extra = all || generate.Below(2) != 0;
    return areas;
}

TEST(SearchEngineDifferentialTest, AgreesWithTheReferenceOnRandomBooks) {
    const std::uint32_t seed = Seed();
    std::cout << "QVR_SEARCH_SEED=" << seed << std::endl;
    SCOPED_TRACE("QVR_SEARCH_SEED=" + std::to_string(seed));
    Generator generate(seed);
    for (int round = 0; round < 60; ++round) {
        const std::string planted = generate.Query();
        std::vector<std::string> texts;
        const std::size_t records = 1 + generate.Below(40);
        for (std::size_t r = 1; r <= records; ++r) {
            const bool frontMatter = r == 1 || r == 4 || r == 7;
            texts.push_back(frontMatter ? generate.FrontMatter(planted)
                                        : generate.TopicText(planted));
        }
        const test::SearchTestBook book(texts);
        ASSERT_TRUE(book.Opened());
        for (int q = 0; q < 6; ++q) {
            const std::string query = q == 0 ? planted : generate.Query();
            ExpectAgreement(book, query, RandomAreas(generate, 8), "round " + std::to_string(round),
                            static_cast<std::int32_t>(1 + generate.Below(9)));
        }
    }
}

// Topic sections laid out as no compiler writes them but a damaged or hand-made file may hold:
// texts without a closing zero running into the next record, bytes between records, offsets
// into the middle of an earlier text, back to an earlier record or out of the file. The
// sections that follow one another in the file are searched in one pass; each must still get
// the answer of its own text.
TEST(SearchEngineDifferentialTest, AgreesWithTheReferenceOnOddLayouts) {
    const std::uint32_t seed = Seed();
    std::cout << "QVR_SEARCH_SEED=" << seed << std::endl;
    SCOPED_TRACE("QVR_SEARCH_SEED=" + std::to_string(seed));
    Generator generate(seed);
    for (int round = 0; round < 80; ++round) {
        const std::string planted = generate.Query();
        test::PairedFileBuilder texts;
        const std::size_t records = 10 + generate.Below(60);
        for (std::size_t r = 1; r <= records; ++r) {
            const std::string text = generate.TopicText(planted) + generate.TopicText(planted);
            const auto data = static_cast<std::int32_t>(texts.Data().size());
            switch (generate.Below(10)) {
            case 0: // no closing zero
                texts.AddRaw(static_cast<std::uint16_t>(text.size()), text);
                break;
            case 1: // bytes between this record and the one before
                texts.AppendData(generate.TopicText(planted) + std::string(1, '\0'));
                texts.AddText(text);
                break;
            case 2: // inside an earlier text, its length word included
                texts.AddOffset(data == 0 ? 0
                                          : static_cast<std::int32_t>(
                                                generate.Below(static_cast<std::size_t>(data))));
                break;
            case 3: // out of the file
                texts.AddOffset(generate.Below(2) == 0 ? -1 : data + 1000);
                break;
            default:
                texts.AddText(text);
                break;
            }
        }
        const test::SearchTestBook book(texts, static_cast<std::int32_t>(records));
        ASSERT_TRUE(book.Opened());
        for (int q = 0; q < 6; ++q) {
            const std::string query = q == 0 ? planted : generate.Query();
            ExpectAgreement(book, query, RandomAreas(generate, 2), "round " + std::to_string(round),
                            static_cast<std::int32_t>(1 + generate.Below(9)));
        }
    }
}

// A search on several threads cancelled at a random point keeps the hits of the records before
// the one it says it stopped at, and of no other: those of one thread cancelled there. No record
// after the point the progress had reached is kept.
TEST(SearchEngineDifferentialTest, ACancelledSearchOnThreadsKeepsWhatOneThreadKeepsAtItsStop) {
    const std::uint32_t seed = Seed();
    std::cout << "QVR_SEARCH_SEED=" << seed << std::endl;
    SCOPED_TRACE("QVR_SEARCH_SEED=" + std::to_string(seed));
    Generator generate(seed);
    const std::string query = "ab";
    std::vector<std::string> texts;
    for (int r = 1; r <= 3000; ++r) {
        texts.push_back(generate.TopicText(query));
    }
    const test::SearchTestBook book(texts);
    ASSERT_TRUE(book.Opened());
    for (int round = 0; round < 40; ++round) {
        const SearchRequest request{query, WordRule::Anywhere, RandomAreas(generate, 2)};
        const int threads = kThreadCounts[generate.Below(std::size(kThreadCounts))];
        test::RecordingSearchCallback callback;
        callback.cancelAt = 1 + generate.Below(1500);
        const auto cut =
            RunSearch(book.Set(), request, callback,
                      ThreadsOver(threads, static_cast<std::int32_t>(3 + generate.Below(60))));
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(threads) +
                     " threads, cancelled at call " + std::to_string(callback.cancelAt));
        if (callback.records.size() < callback.cancelAt) {
            EXPECT_EQ(cut.outcome, SearchOutcome::Completed); // fewer records than the cancel
            continue;
        }
        ASSERT_EQ(cut.outcome, SearchOutcome::Cancelled);
        ASSERT_GT(cut.stoppedAt, 0);
        EXPECT_LE(cut.stoppedAt, callback.records.back()) << "nothing past the progress";
        struct StopAt final : SearchCallback {
            std::int32_t stop = 0;
            bool BeforeRecord(std::int32_t record) override { return record < stop; }
            void IconChanged(int) override {}
        } single;
        single.stop = cut.stoppedAt;
        const auto one = RunSearch(book.Set(), request, single, ThreadsOver(1, 1));
        for (std::int32_t r = 0; r <= cut.hits.RecordCount(); ++r) {
            ASSERT_EQ(cut.hits.Flag(r), one.hits.Flag(r)) << "record " << r;
        }
    }
}

} // namespace
} // namespace qvr
