/*
 * Runs CPersonalData against real files in a temporary folder, from opening the notes store to the
 * lists built on it. The fixture lays down a small book and a settings file; a test then calls
 * OpenStore, hands the outcome to MessageFor where the wording matters, and calls BuildLists where
 * the lists do. The CPersonalData objects of one test share settings, content and files, so a
 * second object stands for a later run or another copy of the program. An open store stays held
 * while its object lives, which decides where the inner scopes end.
 */
#include "personal/PersonalData.h"

#include "personal/NoteStore.h"
#include "personal/RecordKinds.h"
#include "platform/ObjectFactory.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixRandomAccessFile.h"
#include "tests/support/BookFileBuilder.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace qvr {
namespace {

class PersonalDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ContentSetFiles book;
        // Record 10 gets trailing blanks in its title so that a test can see them trimmed. It is
        // also the record the bookmark in the settings points at: 196618 = 3 * 65536 + 10, with
        // the record number in the low 16 bits.
        for (int record = 1; record <= 12; ++record) {
            book.titles.AddText(record == 10 ? "Sprains   " : "Title " + std::to_string(record));
            book.shortTexts.AddText("short");
            book.topicTexts.AddText("text");
        }
        book.WriteTo(folder);
        folder.Write("QUILLORY.INI", "[PATHS]\nuser_data=" + folder.Path() +
                                         "\n[Bookmarks]\nnumber=1\nbook1=196618,Old title\n");
        ASSERT_TRUE(content.Open());
    }

    // Members are built from top to bottom: settings and content take their paths from folder, and
    // content is given the address of settings, so this order has to stay. They are built before
    // SetUp has written any file, which is why the content is opened there.
    test::TempFolder folder;
    PosixFileSystem files;
    PosixRandomAccessFiles storeFiles;
    test::FakeSystemInfo system;
    ProfileFile settings{files, folder.File("QUILLORY.INI")};
    CContentSet content{files, system, folder.Path(), &settings};
};

TEST_F(PersonalDataTest, FirstStartCreatesTheStoreAndBuildsTheLists) {
    CPersonalData personal(storeFiles, settings, content, system);
    EXPECT_EQ(personal.OpenStore(), PersonalDataOpen::Created);
    EXPECT_EQ(personal.StorePath(), folder.File("USER.DAT"));
    // A new store is its 85-byte header alone; the first record would begin at offset 85.
    EXPECT_EQ(folder.Read("USER.DAT").size(), 85u);
    personal.BuildLists();
    ASSERT_NE(personal.Bookmarks(), nullptr);
    ASSERT_EQ(personal.Bookmarks()->Count(), 1u);
    EXPECT_EQ(personal.Bookmarks()->GetKey(1), 3u * 65536 + 10);
    EXPECT_EQ(personal.Bookmarks()->GetTitle(1), "Sprains"); // the book's title replaces it
    ASSERT_NE(personal.Notes(), nullptr);
    EXPECT_EQ(personal.Notes()->Count(), 0u);
    ASSERT_NE(personal.History(), nullptr);
    EXPECT_EQ(personal.MessageFor(PersonalDataOpen::Created), "");
}

TEST_F(PersonalDataTest, NotesWrittenInOneRunAreListedInTheNext) {
    {
        // This object has to be gone before the second one opens the file; while it lives, the
        // second would get InUse.
        CPersonalData personal(storeFiles, settings, content, system);
        ASSERT_EQ(personal.OpenStore(), PersonalDataOpen::Created);
        CNoteStore notes(&personal.Store());
        // The topic list is built from the anchor tables, so without a saved table topic 10 would
        // get no line although its note is on disk. One used slot gives a count of one.
        NoteAnchorTable table;
        table.count = 1;
        table.anchor[1] = 5;
        table.number[1] = 1;
        ASSERT_TRUE(notes.WriteNote(10, 1, "Ice, then rest."));
        ASSERT_TRUE(notes.SaveAnchorTable(10, table));
    }
    CPersonalData personal(storeFiles, settings, content, system);
    EXPECT_EQ(personal.OpenStore(), PersonalDataOpen::Opened);
    personal.BuildLists();
    ASSERT_EQ(personal.Notes()->Count(), 1u);
    EXPECT_EQ(personal.Notes()->GetKey(1), 10u);
    EXPECT_EQ(personal.Notes()->GetTitle(1), "Sprains");
    const StoredRecord note = personal.Annotations().Read(PersonalKey(kNoteKind, 10, 1));
    ASSERT_EQ(note.status, RecordStatus::Loaded);
    EXPECT_EQ(NoteTextOf(note.bytes), "Ice, then rest.");
}

TEST_F(PersonalDataTest, AnUnreadableFileIsLeftAloneAndTheUserIsTold) {
    const std::string damaged = "NOT A NOTES FILE, but somebody's precious data";
    folder.Write("USER.DAT", damaged);
    CPersonalData personal(storeFiles, settings, content, system);
    const PersonalDataOpen outcome = personal.OpenStore();
    EXPECT_EQ(outcome, PersonalDataOpen::Unreadable);
    personal.BuildLists();
    EXPECT_EQ(personal.Notes()->Count(), 0u);
    // Unreadable and not Absent: Absent would tell a caller that there is no note to lose, while
    // here the content is unknown. The write is refused on the same ground.
    EXPECT_EQ(personal.Annotations().Read(PersonalKey(kTableKind, 10, 1)).status,
              RecordStatus::Unreadable);
    EXPECT_FALSE(personal.Annotations().Write(PersonalKey(kNoteKind, 10, 1), NoteTextRecord("x")));
    EXPECT_EQ(folder.Read("USER.DAT"), damaged);
    const std::string message = personal.MessageFor(outcome);
    EXPECT_NE(message.find(folder.File("USER.DAT")), std::string::npos);
    EXPECT_NE(message.find("qvrdat check"), std::string::npos);
    EXPECT_NE(message.find("left exactly as it was"), std::string::npos);

    // With the tool beside the program, the message names it by its full path.
    folder.Write("qvrdat", "#!/bin/sh\n");
    // The outcome is the same as before; the text differs because the tool is looked for when the
    // message is made.
    EXPECT_NE(personal.MessageFor(outcome).find(folder.File("qvrdat") + " check " +
                                                folder.File("USER.DAT")),
              std::string::npos)
        << personal.MessageFor(outcome);
}

TEST_F(PersonalDataTest, AReadOnlyFileIsCalledReadOnlyAndLeftAlone) {
    {
        // A sound store is made and released first, so that the missing write permission is all
        // that OpenStore can object to. Mode 0444 takes that permission from the owner too.
        CPersonalData first(storeFiles, settings, content, system);
        ASSERT_EQ(first.OpenStore(), PersonalDataOpen::Created);
    }
    const std::string path = folder.File("USER.DAT");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const std::string before = folder.Read("USER.DAT");
    CPersonalData personal(storeFiles, settings, content, system);
    const PersonalDataOpen outcome = personal.OpenStore();
    EXPECT_EQ(outcome, PersonalDataOpen::ReadOnly);
    const std::string message = personal.MessageFor(outcome);
    EXPECT_NE(message.find("read-only"), std::string::npos) << message;
    // The file can be read, so the wording for a damaged one must not appear.
    EXPECT_EQ(message.find("could not be read"), std::string::npos) << message;
    EXPECT_EQ(folder.Read("USER.DAT"), before);
}

TEST_F(PersonalDataTest, ADanglingLinkOrAnUncreatableFileIsSaidOnce) {
    const std::string path = folder.File("USER.DAT");
    const std::string target = folder.File("gone/USER.DAT");
    // The link exists but its target's folder does not, so the store can be neither opened nor
    // created through it. The message has to name the target, since the link itself looks like a
    // file that is there.
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
    CPersonalData linked(storeFiles, settings, content, system);
    PersonalDataOpen outcome = linked.OpenStore();
    EXPECT_EQ(outcome, PersonalDataOpen::CannotCreate);
    EXPECT_NE(linked.MessageFor(outcome).find("It is a link to " + target + ", which does not"),
              std::string::npos)
        << linked.MessageFor(outcome);

    // The settings are rewritten under a ProfileFile that has already been used; the next object
    // has to see the new path, whose folder does not exist.
    folder.Write("QUILLORY.INI", "[PATHS]\nuser_data=" + folder.File("no such folder/") + "\n");
    CPersonalData nowhere(storeFiles, settings, content, system);
    outcome = nowhere.OpenStore();
    EXPECT_EQ(outcome, PersonalDataOpen::CannotCreate);
    EXPECT_NE(nowhere.MessageFor(outcome).find("could not create your notes file"),
              std::string::npos);
}

TEST_F(PersonalDataTest, ASecondCopyFindsTheStoreInUse) {
    CPersonalData first(storeFiles, settings, content, system);
    ASSERT_EQ(first.OpenStore(), PersonalDataOpen::Created);
    // The first object stays alive to the end of the test and so keeps the store held.
    CPersonalData second(storeFiles, settings, content, system);
    const PersonalDataOpen outcome = second.OpenStore();
    EXPECT_EQ(outcome, PersonalDataOpen::InUse);
    EXPECT_NE(second.MessageFor(outcome).find("another copy"), std::string::npos);
}

TEST_F(PersonalDataTest, ListsStayAbsentBelowTheMemoryFloor) {
    CPersonalData personal(storeFiles, settings, content, system);
    personal.OpenStore();
    // One below the floor is enough for BuildLists to make none of the three lists, so callers
    // have to test these pointers before using them.
    system.freeMemory = kObjectMemoryFloor - 1;
    personal.BuildLists();
    EXPECT_EQ(personal.Bookmarks(), nullptr);
    EXPECT_EQ(personal.Notes(), nullptr);
    EXPECT_EQ(personal.History(), nullptr);
}

} // namespace
} // namespace qvr
