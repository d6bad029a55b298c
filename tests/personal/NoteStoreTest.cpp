/*
 * Tests the storing of notes and highlights as records of a user data file held in memory, where
 * single reads and writes can be made to fail. A key is 8 characters: a letter, five digits of
 * record number and two more. N records hold the text of one note, D records ending in 01 the
 * anchor table and those ending in 02 the highlights. A loaded table remembers whether it was
 * absent, loaded or unreadable, and later saves and deletes depend on that.
 */
#include "personal/NoteStore.h"

#include "personal/RecordKinds.h"
#include "tests/support/FaultyFiles.h"
#include "tests/support/UserDataBuilder.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

using test::FaultyFiles;
using test::FileOp;
using test::UserDataBuilder;

constexpr const char* kPath = "/data/USER.DAT";

// The count is passed apart from the notes so that a test can store one that disagrees with them.
// Notes are numbered from 1.
std::string AnchorBytes(int count, std::initializer_list<std::pair<int, int>> notes) {
    NoteAnchorTable table;
    table.count = count;
    for (const auto& [k, anchor] : notes) {
        table.anchor[k] = anchor;
        table.number[k] = k;
    }
    const auto bytes = table.Encode();
    return std::string(bytes.begin(), bytes.end());
}

class NoteStoreTest : public ::testing::Test {
protected:
    void Open(const UserDataBuilder& image) {
        files.Put(kPath, image.Bytes());
        // A failed assertion only leaves this helper, not the test that called it.
        ASSERT_TRUE(store.Open(kPath, "KBX FOR WINDOWS", 2, 8));
    }
    bool Exists(const char* key) {
        // Reads exactly 8 bytes, so the key must be at least that long; its closing zero is not
        // part of it.
        return store.Exists(std::span(reinterpret_cast<const std::uint8_t*>(key), 8));
    }

    FaultyFiles files;
    CUserDataFile store{files};
    int changes = 0;
    // The store and the counter are declared first because the notes object points at both. The
    // callback counts change notices.
    CNoteStore notes{&store, [this] { ++changes; }};
};

TEST_F(NoteStoreTest, AnchorTableLayoutIsByteExact) {
    const std::string bytes = AnchorBytes(1, {{3, 0x0102}});
    ASSERT_EQ(bytes.size(), 800u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x01\0\0\0", 4));
    // After the 4-byte count each note has 8 bytes, anchor then number, so note 3 starts at 4 + 2
    // * 8 = 20. Slots not in use are filled with 0xFF.
    EXPECT_EQ(bytes.substr(20, 8), std::string("\x02\x01\0\0\x03\0\0\0", 8));
    EXPECT_EQ(bytes.substr(4, 8), std::string(8, '\xFF'));
    EXPECT_EQ(bytes.substr(796, 4), std::string(4, '\xFF'));
}

TEST_F(NoteStoreTest, TheLowestFreeNumberIsTaken) {
    NoteAnchorTable table;
    for (int k : {1, 2, 4}) {
        table.Use(k, 10 * k);
    }
    // The gap at 3 is taken before 5. With all of 1 to 99 in use there is no number left and the
    // result is -1.
    EXPECT_EQ(FirstFreeNote(table), 3);
    for (int k = 1; k <= 99; ++k) {
        table.Use(k, 10 * k);
    }
    EXPECT_EQ(FirstFreeNote(table), -1);
}

TEST_F(NoteStoreTest, TablesLoadAsAbsentLoadedOrUnreadable) {
    // An anchor table must be exactly 800 bytes, so 799 is unreadable. A highlight table must
    // match its count: one range takes 4 + 8 = 12 bytes, but the table of record 7 claims two,
    // which need 20.
    Open(UserDataBuilder()
             .Live("D0000401", AnchorBytes(1, {{1, 7}}))
             .Live("D0000701", std::string(799, '\0'))
             .Live("D0000402", std::string("\x01\0\0\0\x05\0\0\0\x09\0\0\0", 12))
             .Live("D0000702", std::string("\x02\0\0\0\x05\0\0\0\x09\0\0\0", 12)));
    EXPECT_EQ(notes.LoadAnchorTable(4).origin, TableLoad::Loaded);
    EXPECT_EQ(notes.LoadAnchorTable(4).anchor[1], 7);
    EXPECT_EQ(notes.LoadAnchorTable(10).origin, TableLoad::Absent);
    EXPECT_EQ(notes.LoadAnchorTable(7).origin, TableLoad::Unreadable);
    EXPECT_EQ(notes.LoadHighlights(4).ranges, (std::vector<HighlightRange>{{5, 9}}));
    EXPECT_EQ(notes.LoadHighlights(10).origin, TableLoad::Absent);
    EXPECT_EQ(notes.LoadHighlights(7).origin, TableLoad::Unreadable);
    // A failed read must not pass for an absent table, or a later save could replace notes that
    // are still there.
    files.FailNth(FileOp::Read, 1, true);
    EXPECT_EQ(notes.LoadAnchorTable(4).origin, TableLoad::Unreadable);
    EXPECT_EQ(notes.LoadHighlights(4).origin, TableLoad::Unreadable);
}

TEST_F(NoteStoreTest, AStoredCountOfZeroDoesNotDeleteATableThatHoldsNotes) {
    Open(UserDataBuilder().Live("D0000401", AnchorBytes(0, {{2, 7}})));
    NoteAnchorTable table = notes.LoadAnchorTable(4);
    // The count is taken from the notes found, not from the stored 0. A table saved with count 0
    // is deleted, and note 2 would lose its anchor.
    EXPECT_EQ(table.count, 1);
    EXPECT_EQ(FirstFreeNote(table), 1);
    ASSERT_TRUE(notes.SaveAnchorTable(4, table));
    EXPECT_TRUE(Exists("D0000401"));
    EXPECT_EQ(notes.LoadAnchorTable(4).anchor[2], 7);
}

TEST_F(NoteStoreTest, AnUnreadableTableIsNeverOverwrittenOrDeleted) {
    const auto image = UserDataBuilder()
                           .Live("D0000701", std::string(799, 'a'))
                           .Live("D0000702", std::string(13, 'b'))
                           .Live("N0000701", std::string("kept\0", 5));
    Open(image);
    NoteAnchorTable anchors = notes.LoadAnchorTable(7);
    // Changing the table does not lift the refusal. Neither storing it with a note nor clearing it
    // to 0, which would delete the record, is allowed.
    anchors.count = 1;
    anchors.number[1] = 1;
    EXPECT_FALSE(notes.SaveAnchorTable(7, anchors));
    anchors.count = 0;
    EXPECT_FALSE(notes.SaveAnchorTable(7, anchors));
    EXPECT_FALSE(notes.DeleteNote(7, 1, anchors));
    const HighlightTable highlights = notes.LoadHighlights(7);
    EXPECT_FALSE(notes.SaveHighlights(7, highlights));
    // Comparing the whole file also shows that the refused DeleteNote left the text of note 1 in
    // place.
    EXPECT_EQ(files.Bytes(kPath), image.Bytes());
}

TEST_F(NoteStoreTest, NotesAreWrittenWithTheirZeroAndReadBoundedByTheBuffer) {
    ASSERT_TRUE(store.Create(kPath, "KBX FOR WINDOWS", 2, 8, 64));
    EXPECT_TRUE(notes.WriteNote(417, 2, "Take with water"));
    EXPECT_EQ(notes.ReadNote(417, 2), "Take with water");
    // The 15 characters and the closing zero.
    EXPECT_EQ(store.GetSize(std::span(reinterpret_cast<const std::uint8_t*>("N0041702"), 8)), 16);
    EXPECT_FALSE(notes.WriteNote(417, 0, "x"));
    EXPECT_FALSE(notes.WriteNote(-1, 1, "x"));
    EXPECT_FALSE(notes.WriteNote(417, 3, std::string(4097, 'x')));
    // 4096 characters is the longest note accepted; one more is refused.
    EXPECT_TRUE(notes.WriteNote(417, 3, std::string(4096, 'x')));
    char small[8] = "garbage";
    EXPECT_FALSE(notes.ReadNote(417, 2, small));
    // A buffer too small for the note gets an empty string instead of a cut one, so the old
    // content cannot be taken for the note.
    EXPECT_EQ(small[0], 0);
    EXPECT_FALSE(notes.ReadNote(417, 0, small));
}

TEST_F(NoteStoreTest, ADamagedNoteIsStillTerminatedInTheBuffer) {
    Open(UserDataBuilder().Live("N0000101", "no zero byte"));
    char buffer[kNoteBufferSize];
    // Filled with a letter so that a missing zero would show: the string would run on into the
    // z's.
    std::fill(std::begin(buffer), std::end(buffer), 'z');
    ASSERT_TRUE(notes.ReadNote(1, 1, buffer));
    EXPECT_EQ(std::string(buffer), "no zero byte");
}

TEST_F(NoteStoreTest, DeletingTheLastNoteRemovesTheTable) {
    ASSERT_TRUE(store.Create(kPath, "KBX FOR WINDOWS", 2, 8, 64));
    NoteAnchorTable table = notes.LoadAnchorTable(4);
    for (int k : {1, 2}) {
        ASSERT_TRUE(notes.WriteNote(4, k, "n"));
        table.anchor[k] = 10 * k;
        table.number[k] = k;
        ++table.count;
    }
    ASSERT_TRUE(notes.SaveAnchorTable(4, table));
    // Writing the two texts gave no change notice; saving the table gave the first one.
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(notes.DeleteNote(4, 1, table));
    EXPECT_TRUE(Exists("D0000401"));
    EXPECT_EQ(notes.LoadAnchorTable(4).count, 1);
    // DeleteNote lowers the count in the caller's table, so this second call brings it to 0 and
    // the table record goes as well. Each deletion gives one notice, which makes 3.
    ASSERT_TRUE(notes.DeleteNote(4, 2, table));
    EXPECT_FALSE(Exists("D0000401"));
    EXPECT_FALSE(Exists("N0000402"));
    EXPECT_EQ(changes, 3);
}

TEST_F(NoteStoreTest, AFailedDeleteOfTheTextLeavesTheTable) {
    Open(UserDataBuilder().Live("D0000401", AnchorBytes(1, {{1, 5}})).Live("N0000401", "a"));
    NoteAnchorTable table = notes.LoadAnchorTable(4);
    // The first write belongs to the deletion of the text. When it fails, the table must keep its
    // count and no change may be announced, or a text would be left without an anchor.
    files.FailNth(FileOp::Write, 1);
    EXPECT_FALSE(notes.DeleteNote(4, 1, table));
    EXPECT_EQ(table.count, 1);
    EXPECT_EQ(changes, 0);
}

TEST_F(NoteStoreTest, HighlightsAreSavedDeletedAndSizeChecked) {
    ASSERT_TRUE(store.Create(kPath, "KBX FOR WINDOWS", 2, 8, 64));
    HighlightTable table;
    table.ranges = {{3, 17}, {40, 41}};
    ASSERT_TRUE(notes.SaveHighlights(9, table));
    EXPECT_EQ(
        files.Bytes(kPath),
        UserDataBuilder()
            .Live("D0000902", std::string("\x02\0\0\0\x03\0\0\0\x11\0\0\0\x28\0\0\0\x29\0\0\0", 20))
            .Bytes());
    EXPECT_EQ(notes.LoadHighlights(9).ranges, table.ranges);
    HighlightTable huge;
    // One range above the limit is refused and the two stored ranges stay. The limit itself is
    // accepted.
    huge.ranges.resize(kMaxHighlightRanges + 1);
    EXPECT_FALSE(notes.SaveHighlights(9, huge));
    EXPECT_EQ(notes.LoadHighlights(9).ranges, table.ranges);
    huge.ranges.resize(kMaxHighlightRanges);
    EXPECT_TRUE(notes.SaveHighlights(9, huge));
    // Saving a table without ranges deletes the record instead of storing a count of 0.
    ASSERT_TRUE(notes.SaveHighlights(9, HighlightTable{}));
    EXPECT_FALSE(Exists("D0000902"));
}

TEST_F(NoteStoreTest, WithoutAFileNothingIsReadOrWritten) {
    CNoteStore none(nullptr);
    NoteAnchorTable table = none.LoadAnchorTable(4);
    // Unreadable and not absent, so a missing file does not look like a record without notes.
    EXPECT_EQ(table.origin, TableLoad::Unreadable);
    EXPECT_FALSE(none.WriteNote(4, 1, "x"));
    EXPECT_FALSE(none.ReadNote(4, 1).has_value());
}

} // namespace
} // namespace qvr
