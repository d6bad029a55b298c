#include "personal/NavigationList.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace qvr {
namespace {

// Open windows by (topic, section) with the reader's place in each; Show opens the window when
// it is closed and records what it was asked to show, as the frame's open-topic request does.
class FakeWindows : public NavigationTarget {
public:
    explicit FakeWindows(CNavigationList& list) : list_(list) {}

    std::optional<ReadingPlace> PlaceIn(std::int32_t topicKey, int section) const override {
        const auto it = open.find({topicKey, section});
        return it == open.end() ? std::nullopt : std::optional<ReadingPlace>(it->second);
    }
    bool Show(const NavigationStep& step) override {
        if (step.topicKey == unshowable) {
            return false;
        }
        // Reopening goes through the ordinary request, which must not become a step.
        list_.Record(step, *this);
        open[{step.topicKey, step.section}] = step.place;
        shown.push_back(step);
        return true;
    }
    // The reader opens a topic from the list: a new window, or the open one activated.
    void Open(std::int32_t topicKey, int section = 0) {
        const ReadingPlace place = PlaceIn(topicKey, section).value_or(ReadingPlace{});
        open.emplace(std::make_pair(topicKey, section), place);
        NavigationStep step;
        step.topicKey = topicKey;
        step.section = section;
        step.title = "t" + std::to_string(topicKey);
        step.place = place;
        list_.Record(step, *this);
    }

    std::map<std::pair<std::int32_t, int>, ReadingPlace> open;
    std::vector<NavigationStep> shown;
    std::int32_t unshowable = -1;

private:
    CNavigationList& list_;
};

TEST(NavigationListTest, BackAndForwardWalkTheRequestsAndANewStepDropsTheForwardOnes) {
    CNavigationList list;
    FakeWindows windows(list);
    EXPECT_FALSE(list.CanGoBack());
    EXPECT_FALSE(list.Back(windows));
    for (std::int32_t key : {1, 4, 7}) {
        windows.Open(key);
    }
    windows.Open(7); // the current window asked for again is no new step
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_TRUE(list.CanGoBack());
    EXPECT_FALSE(list.CanGoForward());

    ASSERT_TRUE(list.Back(windows));
    ASSERT_TRUE(list.Back(windows));
    EXPECT_EQ(list.Current()->topicKey, 1);
    EXPECT_FALSE(list.CanGoBack());
    ASSERT_TRUE(list.Forward(windows));
    EXPECT_EQ(list.Current()->topicKey, 4);
    EXPECT_EQ(list.Count(), 3u) << "showing a step through the request is not a step";

    windows.Open(10, 2);
    EXPECT_FALSE(list.CanGoForward());
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.Step(2).topicKey, 10);
    EXPECT_EQ(list.Step(2).section, 2);
}

TEST(NavigationListTest, BackReturnsToThePlaceLeftEvenAfterTheWindowClosed) {
    CNavigationList list;
    FakeWindows windows(list);
    windows.Open(1);
    windows.open[{1, 0}] = {1200, 1350}; // the reader scrolls down and moves the caret
    windows.Open(4);
    windows.open[{4, 0}] = {80, 90};
    windows.open.erase({1, 0}); // the first window is closed

    ASSERT_TRUE(list.Back(windows));
    ASSERT_EQ(windows.shown.size(), 1u);
    EXPECT_EQ(windows.shown[0].topicKey, 1);
    EXPECT_EQ(windows.shown[0].place, (ReadingPlace{1200, 1350}));
    EXPECT_TRUE(windows.open.count({1, 0})) << "Back reopens the closed window";

    windows.open[{1, 0}] = {5, 6};
    ASSERT_TRUE(list.Forward(windows));
    EXPECT_EQ(windows.shown.back().place, (ReadingPlace{80, 90}));
    EXPECT_EQ(list.Step(0).place, (ReadingPlace{5, 6})) << "the place left by Forward is kept";
}

TEST(NavigationListTest, AStepThatCannotBeShownLeavesTheListAsItWas) {
    CNavigationList list;
    FakeWindows windows(list);
    windows.Open(1);
    windows.Open(4);
    windows.unshowable = 1;
    EXPECT_FALSE(list.Back(windows));
    EXPECT_EQ(list.Current()->topicKey, 4);
    EXPECT_TRUE(list.CanGoBack());
}

TEST(NavigationListTest, KeepsTheLatestFiveHundredSteps) {
    CNavigationList list;
    FakeWindows windows(list);
    for (std::int32_t i = 0; i <= static_cast<std::int32_t>(CNavigationList::kMaxSteps); ++i) {
        windows.Open(3 * i + 1);
    }
    ASSERT_EQ(list.Count(), CNavigationList::kMaxSteps);
    EXPECT_EQ(list.Step(0).topicKey, 4);
    std::size_t backs = 0;
    while (list.Back(windows)) {
        ++backs;
    }
    EXPECT_EQ(backs, CNavigationList::kMaxSteps - 1);
    EXPECT_EQ(list.Current()->topicKey, 4);
}

} // namespace
} // namespace qvr
