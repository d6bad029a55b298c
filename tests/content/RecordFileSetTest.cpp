/*
 * Checks a chain of fixed-size record files addressed as one: record numbers and byte offsets run
 * on from one file to the next in the order of AddFile. Tests put small images into memory, add
 * them to the set, then look records up by number, by set-wide offset, as a run and by copying,
 * and expect these routes to agree. TwoFileSetTest prepares a chain of 6 and 10 bytes; the other
 * tests build their own.
 */
#include "content/RecordFileSet.h"

#include "platform/ObjectFactory.h"
#include "tests/support/BookFileBuilder.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/MemoryFileSystem.h"

#include <gtest/gtest.h>

#include <optional>

namespace qvr {
namespace {

// Joins two bytes, low byte first. A record of another length gives nothing, so it compares as
// missing and not as a wrong number.
std::optional<std::uint16_t> WordOf(const std::optional<CRecordFileSet::Bytes>& bytes) {
    if (!bytes || bytes->size() != 2) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>((*bytes)[0] | ((*bytes)[1] << 8));
}

class RecordFileSetTest : public ::testing::Test {
protected:
    test::MemoryFileSystem files;
    test::FakeSystemInfo system;
    CRecordFileSet set{files, system};
};

// A set of two files of 2-byte records: 3 records (1, 2, 3), then 5 (11 to 15).
class TwoFileSetTest : public RecordFileSetTest {
protected:
    void SetUp() override {
        files.files["/f1"] = test::Words16({1, 2, 3});
        files.files["/f2"] = test::Words16({11, 12, 13, 14, 15});
        ASSERT_TRUE(set.AddFile("/f1", 2));
        ASSERT_TRUE(set.AddFile("/f2", 2));
    }
};

TEST_F(TwoFileSetTest, NumbersRecordsStraightThrough) {
    EXPECT_EQ(set.FileCount(), 2);
    EXPECT_EQ(set.RecordCount(), 8);
    EXPECT_EQ(set.DataSize(), 16);
    EXPECT_EQ(set.LastFile()->DataPath(), "/f2");
    struct Case {
        std::int32_t n;
        std::optional<std::uint16_t> word;
        std::int32_t offset;
    };
    // Record 4 is number 4 - 3 = 1 of the second file, and its offset is the 6 bytes of the first.
    // Record 8 lies at 6 + 4 * 2 = 14. Numbers outside 1 to 8 give offset -1.
    const Case cases[] = {
        {0, std::nullopt, -1}, // the first file's record 0, at offset -R
        {1, 1, 0},
        {3, 3, 4},
        {4, 11, 6}, // record 1 of the second file
        {5, 12, 8},
        {8, 15, 14},
        {9, std::nullopt, -1},
        {-1, std::nullopt, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(WordOf(set.Record(c.n)), c.word);
        EXPECT_EQ(set.OffsetOf(c.n), c.offset);
        if (c.word) {
            EXPECT_EQ(WordOf(set.RecordAtOffset(c.offset)), c.word);
        }
        std::uint8_t buffer[2] = {};
        EXPECT_EQ(set.CopyRecord(c.n, buffer), c.word.has_value());
    }
}

TEST_F(TwoFileSetTest, ARunOfRecordsIsOneSpanOnlyInsideOneFile) {
    struct Case {
        std::int32_t first;
        std::int32_t count;
        std::optional<std::uint16_t> firstWord; // nothing: no run
    };
    // The result is one span of adjacent bytes, so records 3 and 4 cannot share one: they lie in
    // different file images. A count of 0 also gives nothing, not an empty span.
    const Case cases[] = {
        {1, 3, 1},
        {2, 2, 2},
        {4, 5, 11},
        {8, 1, 15},           // inside one file
        {3, 2, std::nullopt}, // across the two files
        {4, 6, std::nullopt}, // past the end
        {0, 1, std::nullopt},
        {1, 0, std::nullopt},
        {9, 1, std::nullopt},
        {-1, 2, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " x " << c.count);
        const auto run = set.RecordRun(c.first, c.count);
        ASSERT_EQ(run.has_value(), c.firstWord.has_value());
        if (run) {
            EXPECT_EQ(run->size(), static_cast<std::size_t>(c.count) * 2);
            EXPECT_EQ(WordOf(run->first(2)), c.firstWord);
            // The final two bytes must be record first + count - 1; for a run of 5 from 4 that is
            // record 8, holding 15.
            EXPECT_EQ(WordOf(run->last(2)), WordOf(set.Record(c.first + c.count - 1)));
        }
    }
}

TEST_F(TwoFileSetTest, OffsetsAreSetWide) {
    EXPECT_EQ(set.OffsetOf(4), set.LastFile()->OffsetOf(1) + 6);
    for (const std::int32_t offset : {16, 17, -1, -2}) {
        SCOPED_TRACE(offset);
        EXPECT_FALSE(set.RecordAtOffset(offset));
        std::uint8_t buffer[2] = {};
        EXPECT_FALSE(set.CopyAtOffset(offset, buffer));
    }
    std::uint8_t small[1] = {};
    // A 2-byte record is refused, not cut, when the buffer holds one byte.
    EXPECT_FALSE(set.CopyAtOffset(6, small));
    std::uint8_t buffer[2] = {};
    ASSERT_TRUE(set.CopyAtOffset(6, buffer));
    EXPECT_EQ(buffer[0], 11);
}

TEST_F(RecordFileSetTest, ARecordNeverBorrowsBytesFromTheNextFile) {
    files.Put("/odd", "abcde"); // two 2-byte records and one stray byte
    files.Put("/next", "XYZW");
    ASSERT_TRUE(set.AddFile("/odd", 2));
    ASSERT_TRUE(set.AddFile("/next", 2));
    // The stray byte forms no record but still takes up an offset: /next starts at 5, not 4.
    // Offset 4 has just "e" left in its file, and is refused instead of being joined with "X".
    EXPECT_EQ(set.RecordCount(), 4);
    EXPECT_FALSE(set.RecordAtOffset(4));
    EXPECT_EQ(WordOf(set.RecordAtOffset(5)), 'X' | ('Y' << 8));
    EXPECT_EQ(set.OffsetOf(3), 5);
}

TEST_F(RecordFileSetTest, FailedAdditionLeavesTheChainAsItWas) {
    EXPECT_FALSE(set.AddFile("/missing", 4));
    EXPECT_EQ(set.FileCount(), 0);
    EXPECT_EQ(set.RecordCount(), 0);
    EXPECT_EQ(set.DataSize(), 0);
    EXPECT_EQ(set.LastFile(), nullptr);
    EXPECT_FALSE(set.Record(0));
    EXPECT_FALSE(set.Record(1));
    EXPECT_EQ(set.OffsetOf(1), -1);

    files.files["/tree"] = test::Words32({7, 8});
    ASSERT_TRUE(set.AddFile("/tree", 4));
    EXPECT_FALSE(set.AddFile("/missing", 4));
    EXPECT_FALSE(set.AddFile("/tree", 0)) << "a record size of 0 is refused";
    EXPECT_EQ(set.FileCount(), 1);
    EXPECT_EQ(set.RecordCount(), 2);
    EXPECT_EQ(set.LastFile()->DataPath(), "/tree");
}

TEST_F(RecordFileSetTest, AdditionRefusedWhenTheFileExceedsFreeMemory) {
    files.files["/tree"] = test::Words32({1, 2, 3});
    // Three 4-byte records need 12 bytes; free memory equal to the size is enough, one byte less
    // is not.
    system.freeMemory = 11;
    EXPECT_FALSE(set.AddFile("/tree", 4));
    system.freeMemory = 12;
    EXPECT_TRUE(set.AddFile("/tree", 4));
}

TEST(RecordFileSetFactory, HonoursTheMemoryFloor) {
    test::MemoryFileSystem files;
    test::FakeSystemInfo system;
    system.freeMemory = kObjectMemoryFloor - 1;
    // Create reports too little memory as a null pointer, so its result has to be tested before
    // use.
    EXPECT_EQ(CRecordFileSet::Create(files, system), nullptr);
    system.freeMemory = kObjectMemoryFloor;
    const auto set = CRecordFileSet::Create(files, system);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->RecordCount(), 0);
}

} // namespace
} // namespace qvr
