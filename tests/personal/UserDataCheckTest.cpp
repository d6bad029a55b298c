/*
 * Checks and repairs user data files built record by record on a fake file system that logs each
 * operation and can fail a chosen one. A check only reads, and reports the damage, its offset and
 * whether it is a torn tail. A repair starts from such a check and leaves sound, foreign and
 * locked files as they are. Otherwise it makes a backup before it cuts the tail, frees duplicates
 * or rewrites the file from the records it can still read. The offsets follow from the layout: a
 * file header of 85 bytes, then for each record 16 bytes and its allocated length.
 */
#include "personal/UserDataCheck.h"

#include "tests/support/FaultyFiles.h"
#include "tests/support/UserDataBuilder.h"

#include <gtest/gtest.h>

#include <tuple>

namespace qvr {
namespace {

using test::FaultyFiles;
using test::FileOp;
using test::UserDataBuilder;

constexpr const char* kPath = "/data/USER.DAT";

// One table and one note, the image that many tests damage. Being const, it is copied before
// anything is appended, so its size stays the offset at which the added damage begins.
const UserDataBuilder kSound =
    UserDataBuilder().Live("D0000101", std::string(800, '\xFF')).Live("N0000101", "note\0");

FileCheck Check(FaultyFiles& files) {
    // Read-only access is enough, because a check never writes.
    auto file = files.OpenExisting(kPath, FileAccess::ReadOnly);
    return CheckUserDataFile(*file);
}

TEST(UserDataCheckTest, ChecksReportTheDamageAndItsOffset) {
    struct Case {
        const char* label;
        UserDataBuilder image;
        ScanDamage damage;
        std::uint64_t offset;
        bool torn;
    };
    const std::uint64_t end = kSound.Size();
    // A torn tail starts with the marker and ends too early: after five bytes, after the 16 header
    // bytes, or after three of the six value bytes (end + 19). "junk" has no marker, so it is
    // damage but not torn. In the middle cases the first record takes 16 + 1 bytes, which puts the
    // second at 85 + 17 = 102. The length of 900 also runs past the end of the file, yet it is not
    // torn, as another record lies behind it.
    const Case cases[] = {
        {"sound", kSound, ScanDamage::None, 0, false},
        {"torn header", UserDataBuilder(kSound).Raw("\xCD\xAB\x34\x12\x05"), ScanDamage::TornHeader,
         end, true},
        {"torn data", UserDataBuilder(kSound).Live("N0000102", "abcdef").CutTo(end + 19),
         ScanDamage::PastEnd, end, true},
        {"header only", UserDataBuilder(kSound).Live("N0000102", "abcdef").CutTo(end + 16),
         ScanDamage::PastEnd, end, true},
        {"bad marker in the middle",
         UserDataBuilder()
             .Live("N0000101", "a")
             .Record("N0000102", 1, 1, "b", 0, 1)
             .Live("N0000103", "c"),
         ScanDamage::BadMarker, 85 + 17, false},
        {"impossible length in the middle",
         UserDataBuilder().Live("N0000101", "a").Live("N0000102", "b").Patch16(85 + 4, 900),
         ScanDamage::PastEnd, 85, false},
        {"tail not starting with a marker", UserDataBuilder(kSound).Raw("junk"),
         ScanDamage::TornHeader, end, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FaultyFiles files;
        files.Put(kPath, c.image.Bytes());
        const FileCheck check = Check(files);
        EXPECT_EQ(check.scan.damage, c.damage);
        EXPECT_EQ(check.scan.offset, c.offset);
        EXPECT_EQ(check.tornTail, c.torn);
        // With an empty log the loop below would pass without having looked at anything.
        EXPECT_TRUE(files.Calls().size() > 0);
        for (const auto& call : files.Calls()) {
            EXPECT_TRUE(call.op == FileOp::Read || call.op == FileOp::Size);
        }
    }
}

TEST(UserDataCheckTest, RepairCutsATornTailAfterWritingABackup) {
    FaultyFiles files;
    // The cut leaves the header and four of the six value bytes. A value that is not complete
    // cannot be kept, so the repaired file ends where kSound ends.
    const auto torn = UserDataBuilder(kSound).Live("N0000102", "abcdef").CutTo(kSound.Size() + 20);
    files.Put(kPath, torn.Bytes());
    const auto result = RepairUserDataFile(files, kPath);
    ASSERT_EQ(result.outcome, RepairOutcome::Repaired);
    EXPECT_EQ(result.backupPath, std::string(kPath) + ".bak");
    EXPECT_EQ(files.Bytes(result.backupPath), torn.Bytes());
    EXPECT_EQ(files.Bytes(kPath), kSound.Bytes());
    // The backup was synced under another name, then named, then its folder synced, all
    // before the file was cut: the backup's name never holds a partial copy.
    std::vector<std::string> order;
    for (const auto& call : files.Calls()) {
        // The copy's temporary name is not fixed by this test, so a sync of any path but the
        // repaired file counts as the copy's. Renames and folder syncs are logged under the
        // backup's final name.
        if (call.op == FileOp::Sync && call.path != kPath) {
            order.push_back("sync copy");
        } else if (call.op == FileOp::Rename && call.path == result.backupPath) {
            order.push_back("name backup");
        } else if (call.op == FileOp::FolderSync && call.path == result.backupPath) {
            order.push_back("sync folder");
        } else if (call.op == FileOp::Truncate) {
            order.push_back("cut");
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"sync copy", "name backup", "sync folder", "cut"}));
    EXPECT_EQ(files.Snapshot().size(), 2u); // no temporary left behind
    // A second repair finds a sound file and writes nothing, not even a backup.
    files.ClearCalls();
    EXPECT_EQ(RepairUserDataFile(files, kPath).outcome, RepairOutcome::AlreadySound);
    for (const auto& call : files.Calls()) {
        EXPECT_TRUE(call.op == FileOp::Read || call.op == FileOp::Size);
    }
}

TEST(UserDataCheckTest, RepairFreesEarlierDuplicatesAndCompletesAShortHeader) {
    FaultyFiles files;
    // The later of two records with one key is the valid one. The earlier is freed in place: its
    // used length becomes 0 while its allocated length and old bytes stay, so nothing behind it
    // moves.
    files.Put(kPath, UserDataBuilder().Live("N0000101", "old").Live("N0000101", "new").Bytes());
    // A backup from before must not be overwritten, so the new one has to take the next name,
    // ".bak2".
    files.Put(std::string(kPath) + ".bak", {1, 2, 3});
    auto result = RepairUserDataFile(files, kPath);
    ASSERT_EQ(result.outcome, RepairOutcome::Repaired);
    EXPECT_EQ(result.backupPath, std::string(kPath) + ".bak2");
    EXPECT_EQ(result.freed, 1u);
    EXPECT_EQ(files.Bytes(kPath),
              UserDataBuilder().Record("N0000101", 3, 0, "old").Live("N0000101", "new").Bytes());

    // Only 40 of the header's 85 bytes are left and no records follow, so completing the header
    // gives an empty file.
    files.Put(kPath, UserDataBuilder().CutTo(40).Bytes());
    result = RepairUserDataFile(files, kPath);
    ASSERT_EQ(result.outcome, RepairOutcome::Repaired);
    EXPECT_EQ(files.Bytes(kPath), UserDataBuilder().Bytes());
}

TEST(UserDataCheckTest, RepairRefusesAForeignFileAndALockedFileWritingNothing) {
    struct Case {
        const char* label;
        UserDataBuilder image;
        bool lock;
        RepairOutcome outcome;
    };
    // A short header alone is no reason to refuse; these files are refused because the header is
    // not the program's. The third has the right signature but differs in the value after it, and
    // its "junk" must not tempt repair into changing it. The locked file carries a stray byte so
    // that there is something to repair, and the lock alone stops it.
    const Case cases[] = {
        {"foreign signature", UserDataBuilder("OTHER"), false, RepairOutcome::Refused},
        {"short foreign header", UserDataBuilder("OTHER").CutTo(30), false, RepairOutcome::Refused},
        {"foreign with records",
         UserDataBuilder("KBX FOR WINDOWS", 3).Live("N0000101", "a").Raw("junk"), false,
         RepairOutcome::Refused},
        {"held by the program", UserDataBuilder(kSound).Raw("\xCD"), true, RepairOutcome::Locked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FaultyFiles files;
        files.Put(kPath, c.image.Bytes());
        if (c.lock) {
            files.HoldLock(kPath);
        }
        EXPECT_EQ(RepairUserDataFile(files, kPath).outcome, c.outcome);
        // One file means that no backup was made either, as nothing was going to be changed.
        EXPECT_EQ(files.Snapshot().size(), 1u);
        EXPECT_EQ(files.Bytes(kPath), c.image.Bytes());
    }
}

// Damage inside the records costs only the damaged record: repair keeps a backup of the input
// and rewrites the file from every record it can still read, finding the records behind the
// damage by their marker.
TEST(UserDataCheckTest, RepairSalvagesEveryRecordItCanStillRead) {
    using Dropped = std::pair<std::uint64_t, std::uint64_t>; // offset, length
    struct Case {
        const char* label;
        UserDataBuilder image;
        UserDataBuilder expected;
        std::vector<Dropped> dropped;
    };
    // A dropped part runs up to the next record that can be read. The record at 102 has 2 bytes
    // allocated, so 16 + 2 = 18 are lost; with the length at 85 damaged, the next marker at 102
    // ends the loss after 17. In the last case the stray marker at 124 costs 6 bytes, and the
    // record at 170 goes together with the byte behind it, 17 + 1 = 18. The older duplicate, the
    // free record and the slack also disappear, but they held nothing current and are not listed.
    const Case cases[] = {
        {"used above allocated in the middle",
         UserDataBuilder()
             .Live("N0000101", "a")
             .Record("N0000102", 2, 3, "bc")
             .Live("N0000103", "d"),
         UserDataBuilder().Live("N0000101", "a").Live("N0000103", "d"),
         {{102, 18}}},
        {"allocated length damaged in the middle",
         UserDataBuilder()
             .Live("N0000101", "a")
             .Live("N0000102", "b")
             .Live("N0000103", "c")
             .Patch16(85 + 4, 900),
         UserDataBuilder().Live("N0000102", "b").Live("N0000103", "c"),
         {{85, 17}}},
        {"bytes that are no record",
         UserDataBuilder().Live("N0000101", "a").Raw("garbage").Live("N0000103", "c"),
         UserDataBuilder().Live("N0000101", "a").Live("N0000103", "c"),
         {{102, 7}}},
        {"two damaged places, a duplicate, slack and a free record",
         UserDataBuilder()
             .Live("N0000101", "old")
             .Record("N0000104", 4, 0, "")
             .Raw("\xCD\xAB\x34\x12zz")
             .Record("N0000102", 5, 2, "bb")
             .Live("N0000101", "new")
             .Record("N0000105", 1, 9, "x")
             .Raw("\x01"),
         UserDataBuilder().Live("N0000102", "bb").Live("N0000101", "new"),
         {{124, 6}, {170, 18}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FaultyFiles files;
        files.Put(kPath, c.image.Bytes());
        const auto result = RepairUserDataFile(files, kPath);
        ASSERT_EQ(result.outcome, RepairOutcome::Repaired);
        EXPECT_TRUE(result.salvaged);
        EXPECT_EQ(files.Bytes(kPath), c.expected.Bytes());
        EXPECT_EQ(files.Bytes(result.backupPath), c.image.Bytes());
        std::vector<Dropped> dropped;
        // The list comes from the check made before the repair, so its offsets refer to the
        // damaged input, which is now the backup.
        for (const auto& part : result.before.salvage.dropped) {
            dropped.push_back({part.offset, part.length});
        }
        EXPECT_EQ(dropped, c.dropped);
        // Repairing the result must find nothing more to do, which shows that the rewritten file
        // is itself well formed.
        EXPECT_EQ(RepairUserDataFile(files, kPath).outcome, RepairOutcome::AlreadySound);
    }
}

// One flipped bit that makes a record's allocated length 69 instead of 5 hides the next records in
// its slack, and the walk resumes inside a later one. Those records are whole: repair keeps
// them, also the one that runs on past the slack's end, and lists exactly what it drops.
TEST(UserDataCheckTest, RepairKeepsTheRecordsAFlippedAllocatedLengthHidInItsSlack) {
    // With 69 bytes allocated the first record reaches to 85 + 16 + 69 = 170. That covers both
    // hidden records and the first 12 bytes of N0000103, less than its header, so a walk from 170
    // starts in the middle of that record.
    const auto layout = [] {
        return UserDataBuilder()
            .Live("N0000101", "first")                           // 85..106
            .Live("N0000102", "hidden one")                      // 106..132
            .Live("T0000102", "hidden two")                      // 132..158
            .Live("N0000103", "runs past the end of the slack"); // 158..204, slack ends at 170
    };
    const auto withLast = [&](UserDataBuilder image) {
        return image.Live("N0000104", "after"); // 204..225
    };
    using Dropped = std::tuple<std::uint64_t, std::uint64_t, std::string>;
    struct Case {
        const char* label;
        UserDataBuilder image;
        UserDataBuilder expected;
        std::vector<Dropped> dropped;
    };
    // In the first case nothing is lost, and the first record gets its length of 5 back. Without
    // its marker the last record cannot be accepted, so its 21 bytes are dropped, but its key can
    // still be read and is reported for the user. In the third case the hidden N0000102 gives way
    // to the later copy. It is superseded, not lost, and so does not appear among the dropped
    // parts.
    const Case cases[] = {
        {"nothing else damaged",
         withLast(layout()).Patch16(85 + 4, 5 | 64),
         withLast(layout()),
         {}},
        {"and the last record's marker",
         withLast(layout()).Patch16(85 + 4, 5 | 64).Patch16(204, 0xAB00),
         layout(),
         {{204, 21, "N0000104"}}},
        {"a later copy of a hidden key wins",
         withLast(layout()).Patch16(85 + 4, 5 | 64).Live("N0000102", "newer"),
         UserDataBuilder()
             .Live("N0000101", "first")
             .Live("T0000102", "hidden two")
             .Live("N0000103", "runs past the end of the slack")
             .Live("N0000104", "after")
             .Live("N0000102", "newer"),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FaultyFiles files;
        files.Put(kPath, c.image.Bytes());
        const auto result = RepairUserDataFile(files, kPath);
        ASSERT_EQ(result.outcome, RepairOutcome::Repaired);
        EXPECT_TRUE(result.salvaged);
        EXPECT_EQ(files.Bytes(kPath), c.expected.Bytes());
        std::vector<Dropped> dropped;
        for (const auto& part : result.before.salvage.dropped) {
            dropped.emplace_back(part.offset, part.length, part.key);
        }
        EXPECT_EQ(dropped, c.dropped);
    }
}

// A flipped bit in the last record's allocated length looks like a record cut short, but its
// value is all there: repair keeps it. A value that is not all there is cut off.
TEST(UserDataCheckTest, RepairKeepsALastRecordWhoseValueIsWhole) {
    // The second record starts at 102 and its value at 118, so the file ends at 121.
    const auto sound = UserDataBuilder().Live("N0000101", "a").Live("N0000102", "bcd");
    struct Case {
        const char* label;
        UserDataBuilder image;
        bool whole;
        UserDataBuilder expected;
    };
    // What counts is whether the used bytes are there, not the allocated ones. A length of 3 |
    // 0x400 = 1027 is brought back to 3, the bytes really present. With 6 allocated and the file
    // cut after 4, all 3 used bytes remain, so the record stays with 4 allocated. Two of three
    // value bytes are not enough, and that record is removed.
    const Case cases[] = {
        {"allocated length too large", UserDataBuilder(sound).Patch16(102 + 4, 3 | 0x400), true,
         sound},
        {"slack cut short",
         UserDataBuilder()
             .Live("N0000101", "a")
             .Record("N0000102", 6, 3, "bcd")
             .CutTo(102 + 16 + 4),
         true, UserDataBuilder().Live("N0000101", "a").Record("N0000102", 4, 3, "bcd")},
        {"value cut short", UserDataBuilder(sound).CutTo(102 + 16 + 2), false,
         UserDataBuilder().Live("N0000101", "a")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FaultyFiles files;
        files.Put(kPath, c.image.Bytes());
        const auto result = RepairUserDataFile(files, kPath);
        ASSERT_EQ(result.outcome, RepairOutcome::Repaired);
        EXPECT_EQ(result.before.lastValueWhole, c.whole);
        // Keeping the record means shrinking its allocated length to what the file holds, so the
        // two flags go together.
        EXPECT_EQ(result.shrunk, c.whole);
        EXPECT_EQ(files.Bytes(kPath), c.expected.Bytes());
    }
}

// Tables of the program's kinds whose length the program cannot read are reported, not
// called sound.
TEST(UserDataCheckTest, CheckReportsTablesTheProgramCannotUse) {
    const std::string table800(800, '\xFF');
    FaultyFiles files;
    // Both kinds of table appear once with a bad length and once with a good one. Twelve bytes
    // have room for a count and one range, so a count of 2 does not fit while a count of 1 does.
    files.Put(kPath, UserDataBuilder()
                         .Live("D0000101", std::string(40, '\xFF'))
                         .Live("D0000102", std::string("\x02\0\0\0\x01\0\0\0\x02\0\0\0", 12))
                         .Live("D0000201", table800)
                         .Live("D0000202", std::string("\x01\0\0\0\x01\0\0\0\x02\0\0\0", 12))
                         .Bytes());
    const FileCheck check = Check(files);
    // Soundness concerns the chain of records only, so a file can be sound and still hold tables
    // listed as unusable.
    ASSERT_TRUE(check.Sound());
    ASSERT_EQ(check.unusable.size(), 2u);
    EXPECT_EQ(check.unusable[0].offset, 85u);
    EXPECT_NE(check.unusable[0].problem.find("40 bytes, not 800"), std::string::npos);
    EXPECT_NE(check.unusable[1].problem.find("count says 2 ranges"), std::string::npos);
}

// Salvage needs the whole file: when it cannot be read, nothing is known of what lies behind
// the damage, and throwing it away would lose notes.
TEST(UserDataCheckTest, RepairRefusesToSalvageAFileItCannotReadWhole) {
    FaultyFiles files;
    // The salvage test repairs this same kind of damage, so the refusal here comes from the failed
    // read alone.
    const auto damaged =
        UserDataBuilder().Live("N0000101", "a").Raw("garbage").Live("N0000103", "c");
    files.Put(kPath, damaged.Bytes());
    // The open, the header and the scan's block come first; the fourth read is the salvage's
    // whole-file read.
    files.FailNth(FileOp::Read, 4, true);
    const auto result = RepairUserDataFile(files, kPath);
    EXPECT_EQ(result.outcome, RepairOutcome::Refused);
    EXPECT_EQ(files.Bytes(kPath), damaged.Bytes());
    // The refusal comes before any backup is written, so no second file appears.
    EXPECT_EQ(files.Snapshot().size(), 1u);
}

TEST(UserDataCheckTest, AFailedBackupStopsTheRepair) {
    FaultyFiles files;
    const auto torn = UserDataBuilder(kSound).Raw("\xCD\xAB");
    files.Put(kPath, torn.Bytes());
    // The first sync of a repair is that of the backup copy, before it gets its final name.
    // Without it the copy may not be on disk, so the original must not be cut.
    files.FailNth(FileOp::Sync, 1);
    EXPECT_EQ(RepairUserDataFile(files, kPath).outcome, RepairOutcome::Failed);
    EXPECT_EQ(files.Bytes(kPath), torn.Bytes());
    // The unfinished copy is removed again, leaving the damaged file by itself.
    EXPECT_EQ(files.Snapshot().size(), 1u);
}

} // namespace
} // namespace qvr
