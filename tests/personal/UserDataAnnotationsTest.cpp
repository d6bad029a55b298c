/*
 * Runs the annotation store over a user data file, directly and through a topic view, on real
 * files and on fake ones that can be told to fail. The view takes its notes and highlights from
 * the store when a topic is loaded and saves its tables when it is released. Tests that compare
 * the file afterwards therefore keep the view in an inner block. Throughout, a record that could
 * not be read is kept apart from one that does not exist, because only the second leaves its key
 * free for writing.
 */
#include "personal/UserDataAnnotations.h"

#include "personal/RecordKinds.h"
#include "platform/posix/PosixRandomAccessFile.h"
#include "tests/support/FakeTextViewHost.h"
#include "tests/support/FaultyFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserDataBuilder.h"
#include "textengine/TopicTextView.h"

#include <gtest/gtest.h>

#include <memory>

namespace qvr {
namespace {

using test::FaultyFiles;
using test::FileOp;
using test::UserDataBuilder;

constexpr std::int32_t kTopic = 417;

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// A topic view over the real store, as a topic window holds it.
struct StoredView {
    explicit StoredView(CUserDataFile& file) : store(file) {
        // The fake host fills two of the view's roles, so it is passed twice.
        view = std::make_unique<CTopicTextView>(host, host, store);
        view->SetLayoutWidth(200);
    }
    void Load(std::string_view raw) {
        // The topic comes before the text, so that the view knows whose notes and highlights
        // belong to what it lays out.
        view->SetTopic(kTopic);
        view->LoadText(raw, {}, {});
    }
    void AddNoteAt(int line, int column, std::string text) {
        // The editor stays in host after this call returns, so it holds its own copy of text. It
        // acts as a reader who types the text and confirms it.
        host.noteEditor = [text](std::string& edited) {
            edited = text;
            return kNoteOk;
        };
        // The note is anchored at the caret, which therefore has to be placed before AddNote.
        view->PlaceCaret(line, column);
        view->AddNote();
    }

    // The order matters at destruction: view goes first and saves its tables through store, so
    // host and store must still exist then.
    test::FakeTextViewHost host;
    UserDataAnnotationStore store;
    std::unique_ptr<CTopicTextView> view;
};

TEST(UserDataAnnotationsTest, RecordsAreAbsentLoadedOrUnreadableOnARealFile) {
    test::TempFolder folder;
    PosixRandomAccessFiles files;
    CUserDataFile file(files);
    UserDataAnnotationStore store(file);
    const std::string key = PersonalKey(kNoteKind, kTopic, 1);

    // Closed: nothing can be told about any record, so nothing is absent either.
    EXPECT_EQ(store.Read(key).status, RecordStatus::Unreadable);
    EXPECT_FALSE(store.Write(key, Bytes("x")));
    EXPECT_FALSE(store.Delete(key));

    ASSERT_TRUE(file.Create(folder.File("USER.DAT"), kUserDataSignature, kUserDataVersion,
                            kUserDataKeyLength, 64));
    EXPECT_EQ(store.Read(key).status, RecordStatus::Absent);
    EXPECT_TRUE(store.Delete(key)); // an absent key is already deleted
    ASSERT_TRUE(store.Write(key, NoteTextRecord("Rest")));
    // Neither refused write harms the stored record, which still reads "Rest" after the reopen
    // below. The second value has 0x10000 bytes, one more than a 16-bit length can hold.
    EXPECT_FALSE(store.Write(key, {}));
    EXPECT_FALSE(store.Write(key, std::vector<std::uint8_t>(0x10000, 'x')));
    EXPECT_EQ(store.Read("D004170").status, RecordStatus::Unreadable); // not a key of the store

    // The same store object follows the file through closing and reopening, and the value it then
    // returns has to come from disk.
    file.Close();
    EXPECT_EQ(store.Read(key).status, RecordStatus::Unreadable);
    ASSERT_TRUE(file.Open(folder.File("USER.DAT"), kUserDataSignature, kUserDataVersion,
                          kUserDataKeyLength));
    const StoredRecord record = store.Read(key);
    EXPECT_EQ(record.status, RecordStatus::Loaded);
    EXPECT_EQ(NoteTextOf(record.bytes), "Rest");
    ASSERT_TRUE(store.Delete(key));
    EXPECT_EQ(store.Read(key).status, RecordStatus::Absent);
}

TEST(UserDataAnnotationsTest, NotesAndHighlightsOfAViewSurviveAReopen) {
    test::TempFolder folder;
    const std::string path = folder.File("USER.DAT");
    PosixRandomAccessFiles files;
    {
        CUserDataFile file(files);
        ASSERT_TRUE(
            file.Create(path, kUserDataSignature, kUserDataVersion, kUserDataKeyLength, 64));
        StoredView v(file);
        v.Load("aaaa bbbb cccc dddd eeee ffff");
        v.view->MarkSelection({0, 20}, {1, 1}); // over the line end
        v.view->HighlightSelection();
        v.AddNoteAt(0, 2, "first");
        v.AddNoteAt(0, 7, "second");
        EXPECT_EQ(v.view->NoteCount(), 2);
    } // the view is released before the store closes: it saves its tables
    CUserDataFile file(files);
    ASSERT_TRUE(file.Open(path, kUserDataSignature, kUserDataVersion, kUserDataKeyLength));
    StoredView again(file);
    again.Load("aaaa bbbb cccc dddd eeee ffff");
    EXPECT_EQ(again.view->NoteCount(), 2);
    EXPECT_EQ(again.view->NextFreeNote(), 3);
    EXPECT_EQ(again.view->CollectRanges(2), (std::vector<CharRange>{{20, 26}}));
    // The expectation inside this editor runs only if OpenNote calls it; the count of editor
    // inputs below proves that it did.
    again.host.noteEditor = [](std::string& text) {
        EXPECT_EQ(text, "second");
        return kNoteCancel;
    };
    again.view->OpenNote(2);
    EXPECT_EQ(again.host.editorInputs.size(), 1u);
}

TEST(UserDataAnnotationsTest, AFailedReadIsUnreadableAndTheViewWritesNothingOverIt) {
    FaultyFiles files;
    const auto image =
        UserDataBuilder()
            .Live(PersonalKey(kTableKind, kTopic, kAnchorTableSub), std::string(800, '\xFF'))
            .Live(PersonalKey(kTableKind, kTopic, kHighlightTableSub),
                  std::string("\x01\0\0\0\x00\0\0\0\x02\0\0\0", 12))
            .Live(PersonalKey(kNoteKind, kTopic, 1), std::string("kept\0", 5));
    files.Put("/u", image.Bytes());
    CUserDataFile file(files);
    ASSERT_TRUE(file.Open("/u", kUserDataSignature, kUserDataVersion, kUserDataKeyLength));
    // Set after Open, which has to read the header successfully. The last argument makes every
    // read from here on fail, not just the first.
    files.FailNth(FileOp::Read, 1, true);
    {
        StoredView v(file);
        EXPECT_EQ(v.store.Read(PersonalKey(kNoteKind, kTopic, 1)).status, RecordStatus::Unreadable);
        v.Load("one two three");
        EXPECT_FALSE(v.view->NotesReadable());
        EXPECT_FALSE(v.view->HighlightsReadable());
        // With the anchor table unreadable, number 1 looks free although its note record exists.
        // Adding a note must not replace "kept", nor may a new highlight replace the stored table.
        v.AddNoteAt(0, 1, "would take number 1");
        v.view->MarkSelection({0, 4}, {0, 6});
        v.view->HighlightSelection();
    }
    // Compared after the view is gone, so a save made on its release would show here too.
    EXPECT_EQ(files.Bytes("/u"), image.Bytes());
}

// Looking at a topic, laying it out again and closing it changes nothing in the file, not even
// where its table holds a damaged slot (16 holding -4097) that the view sets aside.
TEST(UserDataAnnotationsTest, ATopicOnlyLookedAtIsClosedWithoutAWrite) {
    CNoteAnchorTable table;
    table.Use(1, 3);
    std::vector<std::uint8_t> anchors = table.Serialise();
    const std::uint8_t minus4097[] = {0xFF, 0xEF, 0xFF, 0xFF};
    // A slot takes eight bytes, so slot 16 starts at byte 128.
    std::copy(std::begin(minus4097), std::end(minus4097), anchors.begin() + 8 * 16);
    const auto highlights = SerialiseRanges(std::vector<CharRange>{{4, 6}});
    FaultyFiles files;
    const auto image = UserDataBuilder()
                           .Live(PersonalKey(kTableKind, kTopic, kAnchorTableSub),
                                 std::string(anchors.begin(), anchors.end()))
                           .Live(PersonalKey(kTableKind, kTopic, kHighlightTableSub),
                                 std::string(highlights.begin(), highlights.end()))
                           .Live(PersonalKey(kNoteKind, kTopic, 1), std::string("kept\0", 5));
    files.Put("/u", image.Bytes());
    CUserDataFile file(files);
    ASSERT_TRUE(file.Open("/u", kUserDataSignature, kUserDataVersion, kUserDataKeyLength));
    // Forgets the calls made by opening the file, so that the count below covers the view alone.
    files.ClearCalls();
    {
        StoredView v(file);
        v.Load("one two three four five six seven");
        EXPECT_EQ(v.view->NoteCount(), 1);
        v.view->Layout(120, nullptr);
        v.view->Layout(200, nullptr);
    }
    // Calls are counted as well as bytes compared, because rewriting a table with the same content
    // would leave the bytes equal.
    EXPECT_EQ(files.ChangingCalls(), 0);
    EXPECT_EQ(files.Bytes("/u"), image.Bytes());
}

TEST(UserDataAnnotationsTest, AFailedWriteAddsNoNoteAndKeepsTheStoredValue) {
    FaultyFiles files;
    const std::string note = PersonalKey(kNoteKind, kTopic, 1);
    files.Put("/u", UserDataBuilder().Bytes());
    CUserDataFile file(files);
    ASSERT_TRUE(file.Open("/u", kUserDataSignature, kUserDataVersion, kUserDataKeyLength));
    StoredView v(file);
    v.Load("one two");
    // This failure happens once and hits the note's own record. The note must then not appear in
    // the view either, or it would be shown without any stored text.
    files.FailNth(FileOp::Write, 1);
    v.AddNoteAt(0, 1, "lost?");
    EXPECT_EQ(v.view->NoteCount(), 0);
    EXPECT_EQ(v.store.Read(note).status, RecordStatus::Absent);
    ASSERT_TRUE(v.store.Write(note, NoteTextRecord("old")));
    // The bytes may have been written, but without a successful sync they are not known to be on
    // disk, so Write has to report failure.
    files.FailNth(FileOp::Sync, 1);
    EXPECT_FALSE(v.store.Write(note, NoteTextRecord("new!")));
    // This failure persists, so it stops both the write and the delete after it, and the record is
    // still there to be read.
    files.FailNth(FileOp::Write, 1, true);
    EXPECT_FALSE(v.store.Write(note, NoteTextRecord("newer")));
    EXPECT_FALSE(v.store.Delete(note));
    EXPECT_EQ(v.store.Read(note).status, RecordStatus::Loaded);
}

} // namespace
} // namespace qvr
