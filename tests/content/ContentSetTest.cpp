/*
 * Checks where a content set looks for its files, how it opens three paired files and how a key
 * becomes a record. SmallBook builds one twelve-record book, which the fixture puts into an
 * in-memory file system and the on-disk tests write to a temporary folder. A test arranges files,
 * settings and free memory first, then constructs its own CContentSet, opens it where needed and
 * compares paths, file pointers or lookups. Where the image mode matters, it is set before Open.
 */
#include "content/ContentSet.h"

#include "platform/ObjectFactory.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixSystemInfo.h"
#include "tests/support/BookFileBuilder.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qvr {
namespace {

constexpr const char* kProgramFolder = "/opt/book/";
constexpr const char* kSettingsPath = "/config/QUILLORY.INI";

// Each record's text carries its own number or a distinct word, so a lookup that lands on the
// wrong record shows up. Record 10's title ends in three blanks to exercise trimming, and twelve
// records make 13 the first number past the end.
test::ContentSetFiles SmallBook() {
    test::ContentSetFiles book;
    for (int r = 1; r <= 12; ++r) {
        const std::string n = std::to_string(r);
        book.titles.AddText(r == 10 ? "Sprains   " : "Title " + n);
        book.shortTexts.AddText("Short " + n);
        book.topicTexts.AddText("Topic " + n);
    }
    return book;
}

class ContentSetTest : public ::testing::Test {
protected:
    void SetUp() override { SmallBook().PutInto(files, kProgramFolder); }

    test::MemoryFileSystem files;
    test::FakeSystemInfo system;
    // Declared after files because its initialiser uses that member, and members are constructed
    // in declaration order.
    ProfileFile settings{files, kSettingsPath};
};

TEST_F(ContentSetTest, DataPaths) {
    struct Case {
        const char* label;
        std::optional<std::string> ini; // nothing: no settings file at all
        std::string programData;
        std::string userData;
    };
    // The folder is put in front of the name unchanged: "/data" and "CHTITLE.MED" give
    // "/dataCHTITLE.MED". A missing key falls back to the program folder, while a key present with
    // an empty value counts as an empty folder. The last case also swaps the letter case of the
    // section and key, which must still match.
    const Case cases[] = {
        {"no settings", std::nullopt, "/opt/book/CHTITLE.MED", "/opt/book/USER.DAT"},
        {"no PATHS section", "[OPTIONS]\nhilite=1\n", "/opt/book/CHTITLE.MED",
         "/opt/book/USER.DAT"},
        {"folders with their separator", "[PATHS]\nprogram_data=/data/\nuser_data=/home/u/\n",
         "/data/CHTITLE.MED", "/home/u/USER.DAT"},
        {"a folder without its separator is joined as it stands", "[PATHS]\nprogram_data=/data\n",
         "/dataCHTITLE.MED", "/opt/book/USER.DAT"},
        {"an empty setting gives the bare name", "[paths]\nUSER_DATA=\n", "/opt/book/CHTITLE.MED",
         "USER.DAT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The profile object is shared by the cases, so the file from the previous one has to go
        // first.
        files.files.erase(kSettingsPath);
        if (c.ini) {
            files.Put(kSettingsPath, *c.ini);
        }
        const CContentSet content(files, system, kProgramFolder, c.ini ? &settings : nullptr);
        EXPECT_EQ(content.ProgramDataPath("CHTITLE.MED"), c.programData);
        EXPECT_EQ(content.UserDataPath("USER.DAT"), c.userData);
    }
}

TEST_F(ContentSetTest, FoldersAreNeverCutAndTheUserDataDefaultCanMove) {
    const std::string deep = "/" + std::string(300, 'd') + "/";
    files.Put(kSettingsPath, "[PATHS]\nprogram_data=" + deep + "\n");
    CContentSet content(files, system, kProgramFolder, &settings);
    EXPECT_EQ(content.ProgramDataPath("CHTITLE.MED"), deep + "CHTITLE.MED");
    content.SetDefaultUserDataFolder("/home/u/.local/share/quillory/");
    EXPECT_EQ(content.UserDataPath("USER.DAT"), "/home/u/.local/share/quillory/USER.DAT");
    // Rewritten after the set was constructed, so the next check passes only if the folder is
    // taken from the settings when a path is asked for.
    files.Put(kSettingsPath, "[PATHS]\nuser_data=/mine/\n");
    EXPECT_EQ(content.UserDataPath("USER.DAT"), "/mine/USER.DAT"); // the setting still wins

    const CContentSet deepProgram(files, system, deep, nullptr);
    EXPECT_EQ(deepProgram.UserDataPath("USER.DAT"), deep + "USER.DAT");
}

TEST_F(ContentSetTest, OpensTheThreeFiles) {
    CContentSet content(files, system, kProgramFolder, &settings);
    ASSERT_TRUE(content.Open());
    ASSERT_NE(content.TitlesFile(), nullptr);
    ASSERT_NE(content.ShortTextFile(), nullptr);
    ASSERT_NE(content.TopicTextFile(), nullptr);
    EXPECT_EQ(content.TitlesFile()->DataPath(), "/opt/book/CHTITLE.MED");
    EXPECT_EQ(content.ShortTextFile()->OffsetPath(), "/opt/book/KBXSmall.MDX");
    EXPECT_EQ(content.TopicTextFile()->DataPath(), "/opt/book/KBXLarge.MED");
    content.Close();
    EXPECT_EQ(content.TitlesFile(), nullptr);
    EXPECT_EQ(content.ShortTextFile(), nullptr);
    EXPECT_EQ(content.TopicTextFile(), nullptr);
}

// Open works through titles, short texts and topic texts in that order. Files opened before the
// failing one stay open although Open returns false: without KBXSmall.MDX the titles pointer is
// set and the other two are null.
TEST_F(ContentSetTest, OpeningStopsAtTheFirstFailure) {
    struct Case {
        const char* missing;
        bool titles;
        bool shortTexts;
        bool topicTexts;
    };
    const Case cases[] = {
        {"CHTITLE.MED", false, false, false},
        {"CHTITLE.MDX", false, false, false},
        {"KBXSmall.MDX", true, false, false},
        {"KBXLarge.MED", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        files.files.clear();
        SmallBook().PutInto(files, kProgramFolder);
        files.files.erase(std::string(kProgramFolder) + c.missing);
        CContentSet content(files, system, kProgramFolder);
        EXPECT_FALSE(content.Open());
        EXPECT_EQ(content.TitlesFile() != nullptr, c.titles);
        EXPECT_EQ(content.ShortTextFile() != nullptr, c.shortTexts);
        EXPECT_EQ(content.TopicTextFile() != nullptr, c.topicTexts);
    }
}

TEST_F(ContentSetTest, WrongFolderSettingFailsToOpen) {
    // Joined without a separator this gives "/opt/bookCHTITLE.MED", which does not exist, so
    // opening fails at the first file.
    files.Put(kSettingsPath, "[PATHS]\nprogram_data=/opt/book\n");
    CContentSet content(files, system, kProgramFolder, &settings);
    EXPECT_FALSE(content.Open());
    EXPECT_EQ(content.TitlesFile(), nullptr);
}

TEST_F(ContentSetTest, MemoryRefusals) {
    {
        system.freeMemory = kObjectMemoryFloor - 1;
        CContentSet content(files, system, kProgramFolder);
        EXPECT_FALSE(content.Open()) << "the titles file is held to the memory floor";
        EXPECT_EQ(content.TitlesFile(), nullptr);
    }
    {
        // The floor passes, but the topic text file is larger than what is free.
        const auto topicSize = files.files["/opt/book/KBXLarge.MED"].size();
        // Ten bytes above the free memory set below, so the check against the floor passes at
        // equality and the file's size causes the refusal.
        files.files["/opt/book/KBXLarge.MED"].resize(kObjectMemoryFloor + 10, 'x');
        system.freeMemory = kObjectMemoryFloor;
        CContentSet content(files, system, kProgramFolder);
        EXPECT_FALSE(content.Open());
        EXPECT_NE(content.ShortTextFile(), nullptr);
        EXPECT_EQ(content.TopicTextFile(), nullptr);
        files.files["/opt/book/KBXLarge.MED"].resize(topicSize);
    }
}

TEST_F(ContentSetTest, LooksRecordsUpByTheLowSixteenBitsOfTheKey) {
    CContentSet content(files, system, kProgramFolder);
    ASSERT_TRUE(content.Open());
    // The key is 196618; dropping the multiple of 65536 leaves record 10.
    const std::uint32_t key = 3 * 65536 + 10;
    EXPECT_EQ(CContentSet::RecordNumberOf(key), 10);
    EXPECT_EQ(CContentSet::RecordNumberOf(0xFFFFFFFF), 0xFFFF);
    EXPECT_EQ(content.Title(key), "Sprains") << "trailing blanks are removed";
    EXPECT_EQ(content.ShortText(key), "Short 10");
    EXPECT_EQ(content.TopicText(key), "Topic 10");
    // A miss is an empty string for a title but no value for the two text lookups. In the last
    // check 65536 + 13 reduces to 13, again past the twelfth record.
    EXPECT_EQ(content.Title(13), "");
    EXPECT_EQ(content.ShortText(13), std::nullopt);
    EXPECT_EQ(content.TopicText(65536 + 13), std::nullopt);
}

TEST_F(ContentSetTest, ClosedSetAnswersNothing) {
    const CContentSet content(files, system, kProgramFolder);
    EXPECT_EQ(content.Title(1), "");
    EXPECT_EQ(content.ShortText(1), std::nullopt);
    EXPECT_EQ(content.TopicText(1), std::nullopt);
}

TEST(ContentSetOnDisk, OpensABookFromAFolder) {
    test::TempFolder folder;
    PosixFileSystem files;
    PosixSystemInfo system;
    SmallBook().WriteTo(folder);
    CContentSet content(files, system, folder.Path());
    ASSERT_TRUE(content.Open());
    EXPECT_EQ(content.Title(2), "Title 2");
    EXPECT_EQ(content.TopicText(12), "Topic 12");
}

} // namespace
} // namespace qvr

namespace qvr {
namespace {

// Emptying KBXSmall.MED leaves its offset file in place, so short-text lookups hold offsets into
// data with no bytes, and both modes must answer them alike. Keys 0 and 13 take the comparison
// just outside the twelve records.
TEST(ContentSetOnDisk, MappedAndCopiedBooksAnswerAlike) {
    test::TempFolder folder;
    PosixFileSystem files;
    PosixSystemInfo system;
    SmallBook().WriteTo(folder);
    folder.Write("KBXSmall.MED", std::string_view()); // an empty file maps as no bytes
    CContentSet copied(files, system, folder.Path());
    CContentSet mapped(files, system, folder.Path());
    mapped.SetImageMode(ImageMode::Map);
    ASSERT_TRUE(copied.Open());
    ASSERT_TRUE(mapped.Open());
    for (std::uint32_t key = 0; key <= 13; ++key) {
        EXPECT_EQ(mapped.Title(key), copied.Title(key)) << key;
        EXPECT_EQ(mapped.TopicText(key), copied.TopicText(key)) << key;
        EXPECT_EQ(mapped.ShortText(key), copied.ShortText(key)) << key;
    }
    // A fixed expectation, since two sets that both found nothing would also agree.
    EXPECT_EQ(mapped.TopicText(12), "Topic 12");
}

// Map is a preference here: with the in-memory file system Open still succeeds and the title
// lookup, trimming included, works as usual.
TEST(ContentSetOnDisk, MappingFallsBackToACopyWhereFilesCannotBeMapped) {
    test::MemoryFileSystem files;
    test::FakeSystemInfo system;
    SmallBook().PutInto(files, kProgramFolder);
    CContentSet content(files, system, kProgramFolder);
    content.SetImageMode(ImageMode::Map);
    ASSERT_TRUE(content.Open());
    EXPECT_EQ(content.Title(10), "Sprains");
}

} // namespace
} // namespace qvr
