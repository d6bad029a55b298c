#include "personal/NoteTopicList.h"

#include "personal/NoteStore.h"
#include "tests/support/FaultyFiles.h"
#include "tests/support/UserDataBuilder.h"

#include <gtest/gtest.h>

#include <map>

namespace qvr {
namespace {

class MapTitles final : public TitleLookup {
public:
    std::map<std::uint16_t, std::string> titles;
    std::string Title(std::uint16_t record) const override {
        const auto it = titles.find(record);
        return it == titles.end() ? std::string() : it->second;
    }
};

// A table with notes 1..count, and a stored count field of storedCount.
std::string Table(int count, std::int32_t storedCount) {
    NoteAnchorTable table;
    for (int k = 1; k <= count; ++k) {
        table.Use(k, 10 * k);
    }
    table.count = storedCount;
    const auto bytes = table.Encode();
    return std::string(bytes.begin(), bytes.end());
}
std::string Table(int count) {
    return Table(count, count);
}

// The list counts what the topic view will show: used slots, whatever the count field says.
TEST(NoteTopicListTest, CountsTheUsedSlotsNotTheStoredCount) {
    test::FaultyFiles files;
    files.Put("/u", test::UserDataBuilder()
                        .Live("D0000401", Table(1, 3)) // a count field that says three
                        .Live("D0000701", Table(0, 2)) // no used slot at all
                        .Live("D0001001", "too short") // unreadable: its notes still exist
                        .Bytes());
    CUserDataFile store(files);
    ASSERT_TRUE(store.Open("/u", "KBX FOR WINDOWS", 2, 8));
    CNoteTopicList list(nullptr);
    list.Build(store);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.GetKey(1), 4u);
    EXPECT_EQ(list.GetNoteCount(1), 1);
    EXPECT_EQ(list.GetKey(2), 10u);
    // Deleting the topic's one note takes its line away.
    EXPECT_TRUE(list.NoteRemoved(4));
    EXPECT_EQ(list.Count(), 1u);
}

TEST(NoteTopicListTest, BuiltFromTheAnchorTablesWithTitles) {
    test::FaultyFiles files;
    files.Put("/u", test::UserDataBuilder()
                        .Live("D0000401", Table(3))
                        .Live("D0000402", "\0\0\0\0")
                        .Live("D0001001", Table(1))
                        .Live("N0000401", "n")
                        .Bytes());
    CUserDataFile store(files);
    ASSERT_TRUE(store.Open("/u", "KBX FOR WINDOWS", 2, 8));
    MapTitles titles;
    titles.titles = {{4, "Colds   "}, {10, "Burns"}};
    CNoteTopicList list(&titles);
    list.Build(store);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.GetKey(1), 4u);
    EXPECT_EQ(list.GetTitle(1), "Colds");
    EXPECT_EQ(list.GetNoteCount(1), 3);
    EXPECT_EQ(list.GetTitle(2), "Burns");
    EXPECT_EQ(list.GetKey(3), 0u);
    EXPECT_EQ(list.GetTitle(0), "");

    // Three notes listed at start: one deleted keeps the line.
    EXPECT_TRUE(list.NoteRemoved(4));
    EXPECT_EQ(list.Count(), 2u);
    // The only note of a topic: its line goes.
    EXPECT_TRUE(list.NoteRemoved(10));
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_FALSE(list.NoteRemoved(10));
}

TEST(NoteTopicListTest, NoteAddedCountsOrSetsAndMatchesByRecordNumber) {
    CNoteTopicList list(nullptr);
    list.NoteAdded(7, 0);
    EXPECT_EQ(list.GetNoteCount(1), 1);
    list.NoteAdded(7, 0);
    EXPECT_EQ(list.GetNoteCount(1), 2);
    list.NoteAdded(0x30007, 5); // same record number under a kind in the high bits
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.GetNoteCount(1), 5);
    EXPECT_EQ(list.GetTitle(1), "");
}

TEST(TitleLookupTest, TrailingBlanksGoWhileLongerThanTwo) {
    EXPECT_EQ(TrimTitleToTwo("Colds   "), "Colds");
    EXPECT_EQ(TrimTitleToTwo("A   "), "A ");
    EXPECT_EQ(TrimTitleToTwo("  "), "  ");
}

} // namespace
} // namespace qvr
