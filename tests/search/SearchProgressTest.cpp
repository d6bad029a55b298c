#include "search/SearchProgress.h"

#include "tests/support/FakeSystemInfo.h"
#include "tests/support/SearchTestBook.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace qvr {
namespace {

// Long enough to be read and containing the query, so each record searched is one hit and the hit
// count equals the number of records read.
const std::string kHit = "iced " + std::string(61, '.');

// A view whose input handling runs a script: the test advances the clock or presses Cancel
// from inside it, as the user would while the queue is processed.
class ScriptedView final : public SearchProgressView {
public:
    int inputRounds = 0;
    std::vector<int> icons;
    std::function<void()> onInput;

    void ProcessPendingInput() override {
        // Counted before the script runs, so a script that looks at inputRounds sees the number of
        // the round it is in.
        ++inputRounds;
        if (onInput) {
            onInput();
        }
    }
    void ShowIcon(int iconIndex) override { icons.push_back(iconIndex); }
};

// The front matter stays off, so the first record visited is 10 and a book of n records gives n -
// 9 visits.
SearchRequest AllTopicSections() {
    SearchRequest request;
    request.query = "iced";
    request.areas.topics = request.areas.hello = request.areas.extra = true;
    return request;
}

TEST(SearchProgressTest, InputIsProcessedBeforeTheFirstRecordThenAtMostEvery10ms) {
    test::FakeSystemInfo clock;
    ScriptedView view;
    CSearchProgress progress(view, clock);
    struct Step {
        std::uint64_t now;
        int rounds; // input rounds after BeforeRecord at that time
    };
    // The wait is measured from the last round, not from the last call: 1009 is too early after
    // 1000, 1010 is due, and 1019 is again too early. A long gap is not made up for, so the 80 ms
    // before 1100 bring one round.
    const Step steps[] = {{1000, 1}, {1000, 1}, {1009, 1}, {1010, 2}, {1015, 2},
                          {1019, 2}, {1020, 3}, {1100, 4}, {1101, 4}};
    for (const auto& step : steps) {
        clock.milliseconds = step.now;
        EXPECT_TRUE(progress.BeforeRecord(10));
        EXPECT_EQ(view.inputRounds, step.rounds) << "at " << step.now;
    }
}

// Records counted by the search's workers come in batches: one look at the clock and the cancel
// flag for each, with input processed when it is due, as for a single record.
TEST(SearchProgressTest, ABatchOfCountedRecordsIsOneTurnOfTheInputRule) {
    test::FakeSystemInfo clock;
    ScriptedView view;
    CSearchProgress progress(view, clock);
    const std::vector<std::int32_t> batch{10, 11, 12, 13};
    struct Step {
        std::uint64_t now;
        bool cancel;
        std::size_t passed;
        int rounds;
    };
    const Step steps[] = {
        {1000, false, 4, 1}, {1005, false, 4, 1}, {1010, false, 4, 2}, {1011, true, 0, 2}};
    for (const Step& step : steps) {
        clock.milliseconds = step.now;
        if (step.cancel) {
            progress.RequestCancel();
        }
        EXPECT_EQ(progress.BeforeRecords(batch), step.passed) << "at " << step.now;
        EXPECT_EQ(view.inputRounds, step.rounds) << "at " << step.now;
    }
    EXPECT_EQ(progress.BeforeRecords({}), 0u);
}

TEST(SearchProgressTest, ARunWithAFrozenClockProcessesInputOnce) {
    const test::SearchTestBook book(test::FillerTexts(700, kHit));
    test::FakeSystemInfo clock;
    ScriptedView view;
    CSearchProgress progress(view, clock);
    const auto result = progress.Run(book.Set(), AllTopicSections());
    // The first round does not depend on the clock. After it no time passes, so none of the other
    // 690 records makes input due.
    EXPECT_EQ(view.inputRounds, 1);
    // The animation still moves once per record: 691 records visited.
    EXPECT_EQ(result.animation.StepCounter(), 691 % 512);
    // Changes fall at visits 128, 256, 384, 512 and 640. The counter ends at 691 - 512 = 179,
    // which is in the second group of 128, hence index 1.
    EXPECT_EQ(view.icons, (std::vector<int>{1, 2, 3, 0, 1}));
    EXPECT_EQ(progress.IconIndex(), 1);
    EXPECT_EQ(progress.End(), SearchDialogEnd::Ok);
    EXPECT_EQ(result.hits.Count(), 691u);
}

TEST(SearchProgressTest, CancelPressedWhileInputIsProcessed) {
    const test::SearchTestBook book(test::FillerTexts(100, kHit));
    test::FakeSystemInfo clock;
    ScriptedView view;
    CSearchProgress progress(view, clock);
    view.onInput = [&] {
        // The step is added during the round itself and must count towards the next wait. If the
        // wait began only when the round ended, this clock would stand still from then on and the
        // fourth round would not come.
        clock.milliseconds += 10; // every record takes long enough for the next input round
        // Round 1 comes before record 10, so round 4 comes before record 13.
        if (view.inputRounds == 4) {
            progress.RequestCancel();
        }
    };
    const auto result = progress.Run(book.Set(), AllTopicSections());
    EXPECT_EQ(result.outcome, SearchOutcome::Cancelled);
    EXPECT_EQ(result.hits.Count(), 3u); // records 10, 11, 12; 13 was never read
    EXPECT_EQ(progress.End(), SearchDialogEnd::Cancel);
}

TEST(SearchProgressTest, CancelBeforeTheSearchReadsNothing) {
    const test::SearchTestBook book(test::FillerTexts(100, kHit));
    test::FakeSystemInfo clock;
    ScriptedView view;
    CSearchProgress progress(view, clock);
    // A request made before Run must not be reset by it: the search stops at its first record,
    // with no hit and no animation step.
    progress.RequestCancel();
    const auto result = progress.Run(book.Set(), AllTopicSections());
    EXPECT_FALSE(result.hits.Found());
    EXPECT_EQ(result.animation.StepCounter(), 0);
    EXPECT_EQ(progress.End(), SearchDialogEnd::Cancel);
}

TEST(SearchProgressTest, ProgressLine) {
    EXPECT_EQ(SearchingLine("sore throat"), "Searching for - sore throat");
}

} // namespace
} // namespace qvr
