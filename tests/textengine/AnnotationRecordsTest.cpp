#include "textengine/AnnotationRecords.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

TEST(AnnotationRecordsTest, AnchorTableRoundTrip) {
    CNoteAnchorTable table;
    table.Use(1, 40);
    table.Use(99, 7);
    const auto bytes = table.Serialise();
    ASSERT_EQ(bytes.size(), 800u);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[4], 40);    // anchor of note 1 at byte 4
    EXPECT_EQ(bytes[8], 1);     // its number at byte 8
    EXPECT_EQ(bytes[12], 0xFF); // note 2 is free
    EXPECT_EQ(bytes[796], 0xFF);
    const auto parsed = CNoteAnchorTable::Parse(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Count(), 2);
    EXPECT_EQ(parsed->Anchor(99), 7);
    EXPECT_EQ(parsed->NextFree(), 2);
    EXPECT_FALSE(CNoteAnchorTable::Parse(std::vector<std::uint8_t>(799)));
}

TEST(AnnotationRecordsTest, FullTableHasNoFreeNumber) {
    CNoteAnchorTable table;
    for (int n = 1; n <= 99; ++n) {
        table.Use(n, n);
    }
    EXPECT_EQ(table.NextFree(), -1);
    table.Free(50);
    EXPECT_EQ(table.NextFree(), 50);
    EXPECT_EQ(table.Count(), 98);
}

TEST(AnnotationRecordsTest, RangeListsRoundTripAndRejectBadLengths) {
    const std::vector<CharRange> ranges{{0, 3}, {70000, 70010}};
    const auto bytes = SerialiseRanges(ranges);
    EXPECT_EQ(bytes.size(), 4u + 16u);
    EXPECT_EQ(ParseRanges(bytes), ranges);
    auto shorter = bytes;
    shorter.pop_back();
    EXPECT_FALSE(ParseRanges(shorter));
    auto lying = bytes;
    lying[0] = 3;
    EXPECT_FALSE(ParseRanges(lying));
    EXPECT_FALSE(ParseRanges(std::vector<std::uint8_t>{1, 0}));
}

TEST(AnnotationRecordsTest, ADamagedSlotStaysUsedAndTheCountIsRecounted) {
    CNoteAnchorTable table;
    table.Use(1, 40);
    auto bytes = table.Serialise();
    bytes[0] = 0;                            // the stored count says no notes
    bytes[8 * 3] = 7;                        // slot 3 holds a wrong number
    bytes[8 * 3 + 1] = bytes[8 * 3 + 2] = 0; // (7, not -1)
    bytes[8 * 3 + 3] = 0;
    const auto parsed = CNoteAnchorTable::Parse(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Count(), 2);
    EXPECT_TRUE(parsed->IsUsed(3));
    EXPECT_EQ(parsed->NextFree(), 2);
    const auto again = parsed->Serialise();
    EXPECT_EQ(again[0], 2);
    EXPECT_EQ(again[8 * 3], 3); // written back under its own number
}

TEST(AnnotationRecordsTest, NoteTextsCarryTheirZeroAndAreCut) {
    EXPECT_EQ(NoteTextRecord("ab"), (std::vector<std::uint8_t>{'a', 'b', 0}));
    EXPECT_EQ(NoteTextRecord(std::string(5000, 'x')).size(), kMaxNoteLength + 1);
    EXPECT_EQ(NoteTextOf(std::vector<std::uint8_t>{'a', 'b', 0, 'c'}), "ab");
    EXPECT_EQ(NoteTextOf(std::vector<std::uint8_t>{'n', 'o', 'z'}), "noz");
    EXPECT_EQ(NoteTextOf(std::vector<std::uint8_t>(5000, 'y')).size(), kMaxNoteLength);
}

TEST(AnnotationRecordsTest, KeysUseTheLowSixteenBits) {
    EXPECT_EQ(PersonalKey('D', 123, 1), "D0012301");
    EXPECT_EQ(PersonalKey('N', 65536 + 7, 42), "N0000742");
    EXPECT_EQ(PersonalKey('D', 65535, 2), "D6553502");
}

} // namespace
} // namespace qvr
