/*
 * Checks the file layout, the results and the failure handling of CUserDataFile on FaultyFiles,
 * which holds file contents, records the calls made and can make a chosen one fail. Expected
 * contents are put together with UserDataBuilder and compared byte for byte: an 85-byte file
 * header, then records of a 16-byte header and their value. A test either creates a store or puts
 * an image in place and opens it, makes a change, and looks at the bytes. Many then reopen the
 * store, because only that shows what the file says without the help of the index in memory.
 */
#include "personal/UserDataFile.h"

#include "tests/support/FaultyFiles.h"
#include "tests/support/UserDataBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace qvr {
namespace {

using test::Bytes;
using test::FaultyFiles;
using test::FileOp;
using test::UserDataBuilder;

constexpr const char* kPath = "/data/USER.DAT";
constexpr std::string_view kSignature = "KBX FOR WINDOWS";

KeyView K(std::string_view key) {
    return KeyView(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
}
// Values and keys travel as the same kind of byte view; the second name only keeps the calls
// readable. Neither owns its bytes.
std::span<const std::uint8_t> V(std::string_view value) {
    return K(value);
}

class UserDataFileTest : public ::testing::Test {
protected:
    bool OpenStore() { return store.Open(kPath, kSignature, 2, 8); }
    void Put(const UserDataBuilder& image) { files.Put(kPath, image.Bytes()); }
    std::vector<std::uint8_t> Disk() const { return files.Bytes(kPath); }
    // Failure comes back as text that no test stores, so it shows up in the comparison instead of
    // passing for an empty value.
    std::string ReadValue(std::string_view key) {
        std::vector<std::uint8_t> buffer(store.GetSize(K(key)));
        if (!store.Read(K(key), buffer)) {
            return "<unreadable>";
        }
        return std::string(buffer.begin(), buffer.end());
    }
    // Closing first makes the answer come from a new scan of the file. The store stays open
    // afterwards, so checks that follow a call also see the reopened state.
    std::string ReopenAndRead(std::string_view key) {
        store.Close();
        EXPECT_TRUE(OpenStore());
        return store.Exists(K(key)) ? ReadValue(key) : "<absent>";
    }

    // Must be declared before the store, which is built on it: members are constructed in this
    // order and destroyed in the reverse one.
    FaultyFiles files;
    CUserDataFile store{files};
};

TEST_F(UserDataFileTest, CreateWritesOnlyTheHeaderAndSyncsFileAndFolder) {
    ASSERT_TRUE(store.Create(kPath, kSignature, 2, 8, 64));
    EXPECT_EQ(Disk(), UserDataBuilder().Bytes());
    std::vector<FileOp> ops;
    for (const auto& call : files.Calls()) {
        ops.push_back(call.op);
    }
    // The order matters: the header is synced before the folder, and the folder sync is what makes
    // the new file's name itself durable.
    EXPECT_EQ(ops, (std::vector<FileOp>{FileOp::Create, FileOp::Write, FileOp::Sync,
                                        FileOp::FolderSync}));
    store.Close();
    ASSERT_TRUE(OpenStore());
    std::uint8_t key[8];
    EXPECT_FALSE(store.First(key));
    EXPECT_EQ(store.Index()->Count(), 0u);
}

TEST_F(UserDataFileTest, CreateNeverReplacesAnExistingFile) {
    const auto image = UserDataBuilder().Live("N0000101", "keep me");
    Put(image);
    EXPECT_FALSE(store.Create(kPath, kSignature, 2, 8, 64));
    EXPECT_EQ(Disk(), image.Bytes());
}

TEST_F(UserDataFileTest, CreateRefusesBadArgumentsAndCleansUpAfterAFailedHeader) {
    // Key lengths 11 and 0, an empty path and a signature of 80 characters are each turned down
    // before any file is left behind.
    EXPECT_FALSE(store.Create(kPath, kSignature, 2, 11, 64));
    EXPECT_FALSE(store.Create(kPath, kSignature, 2, 0, 64));
    EXPECT_FALSE(store.Create("", kSignature, 2, 8, 64));
    EXPECT_FALSE(store.Create(kPath, std::string(80, 'x'), 2, 8, 64));
    EXPECT_FALSE(files.Exists(kPath));
    // The header is written but its sync fails. The file has to be removed again, because Create
    // refuses an existing file and a leftover would block the next attempt.
    files.FailNth(FileOp::Sync, 1);
    EXPECT_FALSE(store.Create(kPath, kSignature, 2, 8, 64));
    EXPECT_EQ(store.LastProblem(), StoreProblem::WriteFailed);
    EXPECT_FALSE(files.Exists(kPath));
}

TEST_F(UserDataFileTest, OpenRefusesAForeignHeaderAndLeavesTheFileAlone) {
    struct Case {
        const char* label;
        UserDataBuilder image;
        StoreProblem problem;
    };
    // The longer signature begins with the expected one, so comparing only a prefix would accept
    // it. The 84-byte image is one byte short of a full header.
    const Case cases[] = {
        {"version 3", UserDataBuilder(kSignature, 3), StoreProblem::WrongVersion},
        {"key length 7", UserDataBuilder(kSignature, 2, 7), StoreProblem::WrongKeyLength},
        {"other signature", UserDataBuilder("KBX FOR DOS"), StoreProblem::WrongSignature},
        {"longer signature", UserDataBuilder("KBX FOR WINDOWS 3"), StoreProblem::WrongSignature},
        {"84 bytes", UserDataBuilder().CutTo(84), StoreProblem::ShortHeader},
        {"empty", UserDataBuilder().CutTo(0), StoreProblem::ShortHeader},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Put(c.image);
        // Putting the image in place must not count, so that the loop below sees only the calls of
        // the open and can insist that they change nothing.
        files.ClearCalls();
        EXPECT_FALSE(OpenStore());
        EXPECT_EQ(store.LastProblem(), c.problem);
        EXPECT_FALSE(store.IsOpen());
        EXPECT_EQ(Disk(), c.image.Bytes());
        for (const auto& call : files.Calls()) {
            EXPECT_TRUE(call.op == FileOp::Read || call.op == FileOp::Size);
        }
    }
}

TEST_F(UserDataFileTest, BytesAfterTheSignaturesZeroAreNotCompared) {
    auto image = UserDataBuilder();
    auto bytes = image.Bytes();
    bytes[40] = 'z';
    files.Put(kPath, bytes);
    EXPECT_TRUE(OpenStore());
}

TEST_F(UserDataFileTest, DamagedRecordsFailTheOpenNamingTheOffset) {
    struct Case {
        const char* label;
        UserDataBuilder image;
        ScanDamage damage;
        std::uint64_t offset;
    };
    // The reported offset is where the damaged record starts, not where the damage is met. A
    // record with a 3-byte value takes 19 bytes, so the first starts at 85 and the second at 104.
    // Cutting at 103 removes just the last value byte, and the three raw bytes at 104 are too few
    // for a header.
    const Case cases[] = {
        {"last record past the end", UserDataBuilder().Live("N0000101", "abc").CutTo(85 + 18),
         ScanDamage::PastEnd, 85},
        {"torn header", UserDataBuilder().Live("N0000101", "abc").Raw("\xCD\xAB\x34"),
         ScanDamage::TornHeader, 85 + 19},
        {"bad marker",
         UserDataBuilder().Live("N0000101", "abc").Record("N0000102", 1, 1, "x", 0, 7),
         ScanDamage::BadMarker, 85 + 19},
        {"used above allocated", UserDataBuilder().Record("N0000101", 2, 3, "ab"),
         ScanDamage::ImpossibleLength, 85},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Put(c.image);
        EXPECT_FALSE(OpenStore());
        EXPECT_EQ(store.LastProblem(), StoreProblem::DamagedRecord);
        EXPECT_EQ(store.DamageKind(), c.damage);
        EXPECT_EQ(store.DamageOffset(), c.offset);
        // A failed open leaves the damage as it is; mending is a separate step.
        EXPECT_EQ(Disk(), c.image.Bytes());
    }
}

TEST_F(UserDataFileTest, WritesFollowTheLayoutByteForByte) {
    ASSERT_TRUE(store.Create(kPath, kSignature, 2, 8, 64));
    ASSERT_TRUE(store.Write(K("N0000101"), V("hello")));
    EXPECT_EQ(Disk(), UserDataBuilder().Live("N0000101", "hello").Bytes());

    // Same length: in place, the file keeps its size.
    ASSERT_TRUE(store.Write(K("N0000101"), V("HELLO")));
    EXPECT_EQ(Disk(), UserDataBuilder().Live("N0000101", "HELLO").Bytes());

    // Shorter: the record is reused, its allocated length unchanged.
    ASSERT_TRUE(store.Write(K("N0000101"), V("hi")));
    // Only the used length drops to 2. The old bytes LLO stay behind it, and the allocated length
    // of 5 still tells a scan where the next record starts.
    EXPECT_EQ(Disk(), UserDataBuilder().Record("N0000101", 5, 2, "hiLLO").Bytes());
    EXPECT_EQ(ReadValue("N0000101"), "hi");

    // Back to the earlier length still fits in place.
    ASSERT_TRUE(store.Write(K("N0000101"), V("howdy")));
    EXPECT_EQ(Disk(), UserDataBuilder().Live("N0000101", "howdy").Bytes());

    // Longer: a new record is appended and the old one freed.
    ASSERT_TRUE(store.Write(K("N0000101"), V("greetings")));
    // A freed record has used length 0 but keeps its allocated length and its bytes, so a scan can
    // step over it.
    EXPECT_EQ(
        Disk(),
        UserDataBuilder().Record("N0000101", 5, 0, "howdy").Live("N0000101", "greetings").Bytes());
    EXPECT_EQ(ReopenAndRead("N0000101"), "greetings");
    EXPECT_EQ(store.Index()->Count(), 1u);
    // Index entries count from 1. The new record follows the freed one, whose header and 5 value
    // bytes end at 106.
    EXPECT_EQ(store.Index()->At(1).offset, 85u + 16 + 5);
}

TEST_F(UserDataFileTest, DeleteFreesTheRecordAndAbsentKeysChangeNothing) {
    Put(UserDataBuilder().Live("N0000101", "a").Live("N0000102", "b"));
    ASSERT_TRUE(OpenStore());
    const auto before = Disk();
    // Deleting an absent key succeeds, as the wanted state already holds, and it must not write.
    EXPECT_TRUE(store.Delete(K("N0000199")));
    EXPECT_EQ(Disk(), before);
    EXPECT_TRUE(store.Delete(K("N0000101")));
    EXPECT_EQ(Disk(),
              UserDataBuilder().Record("N0000101", 1, 0, "a").Live("N0000102", "b").Bytes());
    EXPECT_FALSE(store.Exists(K("N0000101")));
    EXPECT_EQ(ReopenAndRead("N0000101"), "<absent>");
}

TEST_F(UserDataFileTest, ZeroLengthAndWrongKeysAreRefused) {
    ASSERT_TRUE(store.Create(kPath, kSignature, 2, 8, 64));
    EXPECT_FALSE(store.Write(K("N0000101"), {}));
    EXPECT_FALSE(store.WriteReserved(K("N0000101"), 0));
    EXPECT_FALSE(store.Write(K("N000010"), V("short key")));
    // One more than a 16-bit length can hold; cut down to 16 bits it would become 0, the mark of a
    // free record.
    EXPECT_FALSE(store.Write(K("N0000101"), std::vector<std::uint8_t>(65536, 1)));
    EXPECT_EQ(Disk().size(), 85u);
}

// The fixture's store has not been opened here, so each call must fail on that alone, before it
// reaches the file layer.
TEST_F(UserDataFileTest, ClosedStoreFailsEverythingWithoutTouchingFiles) {
    std::uint8_t key[8] = {};
    std::uint8_t buffer[8];
    EXPECT_FALSE(store.Write(K("N0000101"), V("x")));
    EXPECT_FALSE(store.Delete(K("N0000101")));
    EXPECT_FALSE(store.Read(K("N0000101"), buffer));
    EXPECT_EQ(store.GetSize(K("N0000101")), 0);
    EXPECT_FALSE(store.First(key));
    EXPECT_FALSE(store.Rename(K("N0000101"), K("N0000102")));
    EXPECT_FALSE(store.CopyTo("/data/copy"));
    EXPECT_TRUE(files.Calls().empty());
}

TEST_F(UserDataFileTest, EnumerationVisitsEachLiveKeyOnceInUnsignedByteOrder) {
    ASSERT_TRUE(store.Create(kPath, kSignature, 2, 8, 64));
    // The literals are split after the hex escapes because the digits that follow would otherwise
    // be read as part of the escape.
    std::vector<std::string> keys = {"N0000101",
                                     "D0041702",
                                     "\xFF"
                                     "0000001",
                                     "D0041701",
                                     "A9999999",
                                     "\x80"
                                     "1234567"};
    for (const auto& key : keys) {
        ASSERT_TRUE(store.Write(K(key), V(key)));
    }
    // The growth leaves a freed record with the same key in the file, which must not make the key
    // appear twice.
    ASSERT_TRUE(store.Write(K("D0041702"), V("longer value")));
    ASSERT_TRUE(store.Delete(K("A9999999")));
    keys.erase(std::find(keys.begin(), keys.end(), "A9999999"));
    // Where char is signed, a plain comparison would put the keys starting with 0x80 and 0xFF
    // first; as unsigned bytes they come last.
    std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
            });
    });
    // The first pass walks the index as the writes built it, the second the one built by scanning
    // the file; both must give the same order.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<std::string> seen;
        std::uint8_t key[8];
        for (bool more = store.First(key); more; more = store.Next(key)) {
            seen.emplace_back(key, key + 8);
        }
        EXPECT_EQ(seen, keys);
        store.Close();
        ASSERT_TRUE(OpenStore());
    }
}

TEST_F(UserDataFileTest, SeekFindsTheFirstKeyAtOrAfter) {
    Put(UserDataBuilder().Live("D0000101", "a").Live("D0000301", "b").Live("N0000301", "c"));
    ASSERT_TRUE(OpenStore());
    std::uint8_t key[8];
    // The buffer is both the starting point and the result. D0000200 is not stored, so the search
    // lands on the next key above it, while SeekNext skips the key it is given.
    std::copy_n("D0000200", 8, key);
    ASSERT_TRUE(store.Seek(key));
    EXPECT_EQ(std::string(key, key + 8), "D0000301");
    ASSERT_TRUE(store.SeekNext(key));
    EXPECT_EQ(std::string(key, key + 8), "N0000301");
    EXPECT_FALSE(store.SeekNext(key));
    std::copy_n("Z0000000", 8, key);
    EXPECT_FALSE(store.Seek(key));
}

TEST_F(UserDataFileTest, PartsStayWithinTheUsedLength) {
    ASSERT_TRUE(store.Create(kPath, kSignature, 2, 8, 64));
    // Reserving sets both lengths to 6 and fills the value with zeros, so parts can be written
    // later in any order.
    ASSERT_TRUE(store.WriteReserved(K("D0000102"), 6));
    EXPECT_EQ(Disk(), UserDataBuilder().Record("D0000102", 6, 6, "").Bytes());
    ASSERT_TRUE(store.WritePart(K("D0000102"), V("abc"), 2));
    // Offset 4 plus 3 bytes would end at 7, past the used length of 6. The read at offset 3 for 4
    // bytes below fails for the same reason.
    EXPECT_FALSE(store.WritePart(K("D0000102"), V("abc"), 4));
    std::uint8_t buffer[6];
    ASSERT_TRUE(store.ReadPart(K("D0000102"), buffer, 2, 4));
    // Bytes 2 to 4 were written and byte 5 is still the reserved zero. The explicit length keeps
    // that zero in the expected string.
    EXPECT_EQ(std::string(buffer, buffer + 4), std::string("abc\0", 4));
    EXPECT_FALSE(store.ReadPart(K("D0000102"), buffer, 3, 4));
    // The range lies within the record, but the caller's buffer holds only 2 of the 4 bytes asked
    // for.
    EXPECT_FALSE(store.ReadPart(K("D0000102"), std::span(buffer, 2), 0, 4));
    EXPECT_EQ(store.GetSize(K("D0000102")), 6);
}

TEST_F(UserDataFileTest, ReadNeverPassesTheCallersBuffer) {
    Put(UserDataBuilder().Live("N0000101", std::string(5000, 'n')));
    ASSERT_TRUE(OpenStore());
    std::vector<std::uint8_t> buffer(4097, 0xEE);
    // A buffer that is too small gets a refusal, not the first part of the value.
    EXPECT_FALSE(store.Read(K("N0000101"), buffer));
    buffer.resize(5000);
    EXPECT_TRUE(store.Read(K("N0000101"), buffer));
}

TEST_F(UserDataFileTest, RenameMovesTheKeyOnDisk) {
    Put(UserDataBuilder().Live("N0000101", "a").Live("N0000102", "b"));
    ASSERT_TRUE(OpenStore());
    // A rename onto a live key is refused, as it would leave two records under one key; a missing
    // source is refused as well.
    EXPECT_FALSE(store.Rename(K("N0000101"), K("N0000102")));
    EXPECT_FALSE(store.Rename(K("N0000199"), K("N0000198")));
    ASSERT_TRUE(store.Rename(K("N0000101"), K("N0000103")));
    // The record keeps its place and only its key changes, so N0000103 now stands before N0000102
    // in the file.
    EXPECT_EQ(Disk(), UserDataBuilder().Live("N0000103", "a").Live("N0000102", "b").Bytes());
    EXPECT_EQ(ReopenAndRead("N0000103"), "a");
    EXPECT_FALSE(store.Exists(K("N0000101")));
}

TEST_F(UserDataFileTest, CopyToMakesAnExactNewFileOnly) {
    Put(UserDataBuilder().Live("N0000101", "a").Record("N0000102", 4, 0, "dead"));
    ASSERT_TRUE(OpenStore());
    ASSERT_TRUE(store.CopyTo("/data/copy"));
    // The copy includes the free record, since it is made of the file's bytes and not of its live
    // values.
    EXPECT_EQ(files.Bytes("/data/copy"), Disk());
    files.Put("/data/other", Bytes("precious"));
    EXPECT_FALSE(store.CopyTo("/data/other"));
    EXPECT_EQ(files.Bytes("/data/other"), Bytes("precious"));
}

TEST_F(UserDataFileTest, CompactionDropsFreeAndShadowedRecordsAndSlack) {
    Put(UserDataBuilder()
            .Record("N0000101", 4, 0, "dead")
            .Record("N0000102", 6, 2, "b1slack")
            .Live("N0000103", "old")
            .Live("N0000103", "new"));
    ASSERT_TRUE(OpenStore());
    ASSERT_TRUE(store.Compact());
    // The record with 6 bytes allocated and 2 used shrinks to 2, and only the later N0000103
    // remains.
    EXPECT_EQ(Disk(),
              UserDataBuilder().Record("N0000102", 2, 2, "b1").Live("N0000103", "new").Bytes());
    EXPECT_EQ(ReopenAndRead("N0000103"), "new");
    EXPECT_EQ(ReadValue("N0000102"), "b1");
}

// The shadow's old place is taken by the record moved down over it before the winner moves;
// freeing the shadow there would free that live record.
TEST_F(UserDataFileTest, CompactionNeverFreesARecordMovedOverAShadowsPlace) {
    // The records start at 85, 104 and 125. Compaction moves "other" to 85, where the shadow was,
    // and the winner to 106. By then offset 85 belongs to N0000101 and must not be freed any more.
    Put(UserDataBuilder()
            .Live("N0000103", "old")
            .Live("N0000101", "other")
            .Live("N0000103", "winner"));
    ASSERT_TRUE(OpenStore());
    ASSERT_TRUE(store.Compact());
    EXPECT_EQ(Disk(),
              UserDataBuilder().Live("N0000101", "other").Live("N0000103", "winner").Bytes());
    EXPECT_EQ(ReopenAndRead("N0000101"), "other");
    EXPECT_EQ(ReadValue("N0000103"), "winner");
}

TEST_F(UserDataFileTest, HoldsFarMoreThanSixtyFourKilobytesOfIndex) {
    ASSERT_TRUE(store.Create(kPath, kSignature, 2, 8, 64));
    constexpr int kCount = 6000;
    for (int i = 0; i < kCount; ++i) {
        // Dropping the leading 1 pads the number with zeros: 5999 gives 10005999 and so the key
        // N0005999.
        const auto key = "N" + std::to_string(10000000 + i).substr(1);
        ASSERT_TRUE(store.Write(K(key), V(key))) << i;
    }
    store.Close();
    ASSERT_TRUE(OpenStore());
    EXPECT_EQ(store.Index()->Count(), std::uint32_t{kCount});
    EXPECT_EQ(ReadValue("N0005999"), "N0005999");
}

// --- Reaching the disk and surviving failures ---------------------------------------------

TEST_F(UserDataFileTest, EachChangeIsOneWriteCallFollowedByASync) {
    ASSERT_TRUE(store.Create(kPath, kSignature, 2, 8, 64));
    // The steps run in this order on one record, each starting from what the previous one left.
    struct Step {
        const char* label;
        std::function<bool()> change;
        std::vector<std::uint64_t> writeSizes;
    };
    // An append writes 16 header bytes and the value at once, and a shorter value also rewrites
    // the header with it. The step to "longer" needs 6 bytes where 3 are allocated, so it appends
    // 22 bytes and then frees the old record by its 2-byte used length.
    const std::vector<Step> steps = {
        {"append", [&] { return store.Write(K("N0000101"), V("abc")); }, {19}},
        {"in place", [&] { return store.Write(K("N0000101"), V("xyz")); }, {3}},
        {"shorter", [&] { return store.Write(K("N0000101"), V("q")); }, {17}},
        {"grow", [&] { return store.Write(K("N0000101"), V("longer")); }, {22, 2}},
        {"rename", [&] { return store.Rename(K("N0000101"), K("N0000102")); }, {8}},
        {"delete", [&] { return store.Delete(K("N0000102")); }, {2}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        files.ClearCalls();
        ASSERT_TRUE(step.change());
        std::vector<std::uint64_t> sizes;
        const auto& calls = files.Calls();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].op == FileOp::Write) {
                sizes.push_back(calls[i].size);
                ASSERT_LT(i + 1, calls.size());
                // The sync between append and free matters most: if the free reached the disk and
                // the append did not, both values would be lost.
                EXPECT_EQ(calls[i + 1].op, FileOp::Sync);
            }
        }
        EXPECT_EQ(sizes, step.writeSizes);
    }
}

TEST_F(UserDataFileTest, AFailedAppendIsCutBackAndTheOldValueKept) {
    struct Case {
        const char* label;
        FileOp op;
        std::size_t keep;
    };
    // In the first case 7 bytes of the record reach the file, less than its header. In the second
    // the whole record is there but may not be on the disk, and it must be cut off all the same.
    const Case cases[] = {{"short write", FileOp::Write, 7}, {"failed sync", FileOp::Sync, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        files = FaultyFiles();
        Put(UserDataBuilder().Live("N0000101", "old"));
        ASSERT_TRUE(OpenStore());
        const auto before = Disk();
        files.FailNth(c.op, 1, false, c.keep);
        EXPECT_FALSE(store.Write(K("N0000101"), V("a longer value")));
        EXPECT_EQ(Disk(), before);
        EXPECT_FALSE(store.WritesRefused());
        EXPECT_EQ(ReadValue("N0000101"), "old");
        // The next append has to start at the old end. Behind torn bytes it could not be reached
        // by a scan, and the reopening below would fail.
        EXPECT_TRUE(store.Write(K("N0000102"), V("next")));
        EXPECT_EQ(ReopenAndRead("N0000101"), "old");
    }
}

TEST_F(UserDataFileTest, WhenTheCutBackFailsWritesAreRefused) {
    Put(UserDataBuilder().Live("N0000101", "old"));
    ASSERT_TRUE(OpenStore());
    // The append leaves 5 bytes and cutting them off fails too, so the file now ends in a torn
    // record that the store cannot remove.
    files.FailNth(FileOp::Write, 1, false, 5);
    files.FailNth(FileOp::Truncate, 1, true);
    EXPECT_FALSE(store.Write(K("N0000102"), V("new")));
    EXPECT_TRUE(store.WritesRefused());
    files.ClearCalls();
    // Even changes that would not append are refused, and without a file call; only reading goes
    // on.
    EXPECT_FALSE(store.Write(K("N0000101"), V("xyz")));
    EXPECT_FALSE(store.Delete(K("N0000101")));
    EXPECT_FALSE(store.Rename(K("N0000101"), K("N0000103")));
    EXPECT_TRUE(files.Calls().empty());
    EXPECT_EQ(ReadValue("N0000101"), "old");
}

TEST_F(UserDataFileTest, NoRecordIsAppendedThatTheIndexCouldNotHold) {
    // A small size is passed here so that forty keys go beyond it and the index has to grow along
    // the way.
    ASSERT_TRUE(store.Create(kPath, kSignature, 2, 8, 16));
    for (int i = 0; i < 40; ++i) {
        const auto key = "N00001" + std::to_string(10 + i);
        ASSERT_TRUE(store.Write(K(key), V("v")));
        EXPECT_GT(store.Index()->Capacity(), store.Index()->Count() - 1);
    }
}

TEST_F(UserDataFileTest, OpenPrefersTheLaterDuplicateAndFreesTheEarlierAtTheNextChange) {
    // This is what a crash between appending the new value and freeing the old one leaves behind.
    const auto image =
        UserDataBuilder().Live("N0000101", "old").Live("N0000102", "b").Live("N0000101", "newer");
    struct Case {
        const char* label;
        std::function<bool(CUserDataFile&)> change;
        const char* after; // value of N0000101 after reopening
    };
    // If a change left the first record live, a delete or rename would bring "old" back under
    // N0000101 at the next open.
    const Case cases[] = {
        {"delete", [](CUserDataFile& s) { return s.Delete(K("N0000101")); }, "<absent>"},
        {"write", [](CUserDataFile& s) { return s.Write(K("N0000101"), V("third")); }, "third"},
        {"rename", [](CUserDataFile& s) { return s.Rename(K("N0000101"), K("N0000109")); },
         "<absent>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Put(image);
        ASSERT_TRUE(OpenStore());
        EXPECT_EQ(Disk(), image.Bytes()); // open writes nothing
        EXPECT_EQ(store.ShadowedCount(), 1u);
        EXPECT_EQ(ReadValue("N0000101"), "newer");
        ASSERT_TRUE(c.change(store));
        EXPECT_EQ(store.ShadowedCount(), 0u);
        EXPECT_EQ(ReopenAndRead("N0000101"), c.after);
        EXPECT_EQ(store.ShadowedCount(), 0u);
    }
}

TEST_F(UserDataFileTest, AFailedFreeOfTheOldRecordIsRepeatedAtTheNextChange) {
    Put(UserDataBuilder().Live("N0000101", "old"));
    ASSERT_TRUE(OpenStore());
    files.FailNth(FileOp::Write, 2); // the free after the append
    // The write still succeeds: the new record is complete and, being the later one, wins at any
    // open. The old one is only noted as shadowed.
    ASSERT_TRUE(store.Write(K("N0000101"), V("longer")));
    EXPECT_EQ(store.ShadowedCount(), 1u);
    // Both records have to be freed here, or the old value would return.
    ASSERT_TRUE(store.Delete(K("N0000101")));
    EXPECT_EQ(ReopenAndRead("N0000101"), "<absent>");
}

TEST_F(UserDataFileTest, AFailedRewriteInPlaceIsReappendedNextTime) {
    Put(UserDataBuilder().Live("N0000101", "old"));
    ASSERT_TRUE(OpenStore());
    files.FailNth(FileOp::Sync, 1);
    EXPECT_FALSE(store.Write(K("N0000101"), V("new")));
    ASSERT_TRUE(store.Write(K("N0000101"), V("new")));
    // After the failed sync it is unknown what the old place holds on disk, so the second write
    // appends a record of its own. That makes two records of 19 bytes behind the header.
    EXPECT_EQ(Disk().size(), 85u + 2 * 19);
    EXPECT_EQ(ReopenAndRead("N0000101"), "new");
}

TEST_F(UserDataFileTest, AFailedShorterRewriteReadsAsTheFileHoldsIt) {
    // Only the sync failed: the new header and bytes are in the file, and the session must not
    // read the old length over them ("newld-value").
    Put(UserDataBuilder().Live("N0000101", "old-value"));
    ASSERT_TRUE(OpenStore());
    files.FailNth(FileOp::Sync, 1);
    EXPECT_FALSE(store.Write(K("N0000101"), V("new")));
    // The write reported failure, yet the open session and the reopened file must agree on the
    // value.
    EXPECT_EQ(ReadValue("N0000101"), "new");
    EXPECT_EQ(ReopenAndRead("N0000101"), "new");
}

TEST_F(UserDataFileTest, ARenameAfterAFailedDeleteKeepsTheRecordLive) {
    // The free reached the file though its sync failed; the rename must not leave the renamed
    // record free on disk while reporting success.
    Put(UserDataBuilder().Live("N0000101", "kept").Live("N0000102", "b"));
    ASSERT_TRUE(OpenStore());
    files.FailNth(FileOp::Sync, 1);
    EXPECT_FALSE(store.Delete(K("N0000101")));
    // Writing the new key alone would not do: the used length in the file is already 0, and a scan
    // would pass over the record.
    ASSERT_TRUE(store.Rename(K("N0000101"), K("N0000103")));
    EXPECT_EQ(ReopenAndRead("N0000103"), "kept");
    EXPECT_FALSE(store.Exists(K("N0000101")));
}

TEST_F(UserDataFileTest, AFileHeldByAnotherProcessIsNotOpened) {
    Put(UserDataBuilder().Live("N0000101", "a"));
    files.HoldLock(kPath);
    EXPECT_FALSE(OpenStore());
    // The image itself is sound, so the lock is the only reason to fail, and it must be told apart
    // from damage.
    EXPECT_EQ(store.LastProblem(), StoreProblem::Locked);
}

} // namespace
} // namespace qvr
