/*
 * Checks the byte layout of the stored annotation records: the table of note anchors, the lists of
 * character ranges, the note texts and the keys they are stored under. Most tests serialise a
 * value, look at single bytes and parse it back; others damage the bytes first and check what
 * parsing makes of them. Numbers are stored low byte first.
 */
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
    // Note 99 has its anchor at 788 and its number at 792 to 795, so byte 796 lies behind the last
    // slot, in four closing bytes that still count towards the 800.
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
    // Note numbers run from 1 to 99; once all are taken NextFree gives -1.
    for (int n = 1; n <= 99; ++n) {
        table.Use(n, n);
    }
    EXPECT_EQ(table.NextFree(), -1);
    table.Free(50);
    EXPECT_EQ(table.NextFree(), 50);
    EXPECT_EQ(table.Count(), 98);
}

TEST(AnnotationRecordsTest, RangeListsRoundTripAndRejectBadLengths) {
    // 70000 does not fit in 16 bits, so a narrower offset would not survive the round trip.
    const std::vector<CharRange> ranges{{0, 3}, {70000, 70010}};
    const auto bytes = SerialiseRanges(ranges);
    // A four-byte count, then eight bytes for each range.
    EXPECT_EQ(bytes.size(), 4u + 16u);
    EXPECT_EQ(ParseRanges(bytes), ranges);
    auto shorter = bytes;
    shorter.pop_back();
    EXPECT_FALSE(ParseRanges(shorter));
    auto lying = bytes;
    // The count now claims three ranges while the bytes still hold two.
    lying[0] = 3;
    EXPECT_FALSE(ParseRanges(lying));
    // Two bytes are too few even for the count.
    EXPECT_FALSE(ParseRanges(std::vector<std::uint8_t>{1, 0}));
}

// Slot k keeps its anchor at byte 8k - 4 and its number at 8k: for slot 16 that is 124 and 128.
// The slot must lie inside bytes, as nothing is checked here.
void PutSlot(std::vector<std::uint8_t>& bytes, int k, std::int32_t anchor, std::int32_t number) {
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<std::size_t>(8 * k - 4 + i)] =
            static_cast<std::uint8_t>(static_cast<std::uint32_t>(anchor) >> (8 * i));
        bytes[static_cast<std::size_t>(8 * k + i)] =
            static_cast<std::uint8_t>(static_cast<std::uint32_t>(number) >> (8 * i));
    }
}

struct SlotCase {
    const char* label;
    std::int32_t anchor;
    std::int32_t number; // stored in slot 16
    bool used;
};

class SlotTest : public ::testing::TestWithParam<SlotCase> {};

// A slot is a note only when it holds its own number and an anchor that is not negative; the
// count is recounted from the slots, whatever the stored one says.
TEST_P(SlotTest, OnlyASlotWithItsOwnNumberAndAnAnchorIsUsed) {
    CNoteAnchorTable table;
    table.Use(1, 40);
    auto bytes = table.Serialise();
    bytes[0] = 7; // a stored count that agrees with nothing
    PutSlot(bytes, 16, GetParam().anchor, GetParam().number);
    const auto parsed = CNoteAnchorTable::Parse(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->IsUsed(16), GetParam().used);
    EXPECT_EQ(parsed->Count(), GetParam().used ? 2 : 1);
    EXPECT_EQ(parsed->Anchor(16), GetParam().used ? GetParam().anchor : -1);
}

// Anchor 0 is a valid place, so the limit is below zero. -4097 is -1 with one bit cleared: neither
// the mark of a free slot nor the slot's own number 16.
INSTANTIATE_TEST_SUITE_P(Slots, SlotTest,
                         ::testing::Values(SlotCase{"OwnNumber", 9, 16, true},
                                           SlotCase{"AnchorZero", 0, 16, true},
                                           SlotCase{"FlippedSignBitInTheNumber", 9, -4097, false},
                                           SlotCase{"AnotherSlotsNumber", 9, 3, false},
                                           SlotCase{"NegativeAnchor", -2, 16, false},
                                           SlotCase{"Free", -1, -1, false}),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

TEST(AnnotationRecordsTest, NoteTextsCarryTheirZeroAndAreCut) {
    EXPECT_EQ(NoteTextRecord("ab"), (std::vector<std::uint8_t>{'a', 'b', 0}));
    // The limit applies to the text; the closing zero comes on top of it.
    EXPECT_EQ(NoteTextRecord(std::string(5000, 'x')).size(), kMaxNoteLength + 1);
    EXPECT_EQ(NoteTextOf(std::vector<std::uint8_t>{'a', 'b', 0, 'c'}), "ab");
    // A text without a zero is taken whole, up to the same limit.
    EXPECT_EQ(NoteTextOf(std::vector<std::uint8_t>{'n', 'o', 'z'}), "noz");
    EXPECT_EQ(NoteTextOf(std::vector<std::uint8_t>(5000, 'y')).size(), kMaxNoteLength);
}

TEST(AnnotationRecordsTest, KeysUseTheLowSixteenBits) {
    EXPECT_EQ(PersonalKey('D', 123, 1), "D0012301");
    // The key is a letter, five digits of topic and two of number: 65536 + 7 leaves 7, giving
    // 00007 and 42. Topics 65536 apart therefore share their keys.
    EXPECT_EQ(PersonalKey('N', 65536 + 7, 42), "N0000742");
    EXPECT_EQ(PersonalKey('D', 65535, 2), "D6553502");
}

} // namespace
} // namespace qvr
