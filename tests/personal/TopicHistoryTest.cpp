/*
 * Checks that the history skips a key equal to the latest one, numbers its entries from 1 with the
 * oldest first, and holds at most 32.
 */
#include "personal/TopicHistory.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

TEST(TopicHistoryTest, RepeatsOnlyWhenNotInARow) {
    CTopicHistory history;
    for (std::uint32_t key : {4u, 4u, 7u, 4u}) {
        history.Add(key, "t" + std::to_string(key));
    }
    ASSERT_EQ(history.Count(), 3u);
    EXPECT_EQ(history.GetKey(1), 4u);
    EXPECT_EQ(history.GetKey(2), 7u);
    EXPECT_EQ(history.GetKey(3), 4u);
    // Positions outside 1..Count() give key 0 and an empty title.
    EXPECT_EQ(history.GetKey(4), 0u);
    EXPECT_EQ(history.GetTitle(0), "");
}

TEST(TopicHistoryTest, TheThirtyThirdPushesOutTheOldest) {
    CTopicHistory history;
    for (std::uint32_t i = 1; i <= 33; ++i) {
        // The keys 4, 7, 10 and so on all differ, so none is skipped as a repeat.
        history.Add(3 * i + 1, "topic " + std::to_string(i));
    }
    ASSERT_EQ(history.Count(), 32u);
    EXPECT_EQ(history.GetTitle(1), "topic 2");
    EXPECT_EQ(history.GetTitle(32), "topic 33");
}

} // namespace
} // namespace qvr
