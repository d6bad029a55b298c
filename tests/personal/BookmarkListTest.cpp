/*
 * Checks how a bookmark list moves between memory and its settings section, where "number" holds
 * the count and "book1", "book2" and so on hold a key, a comma and a title. The first tests use a
 * fake settings store and look at the whole section after each operation. The later ones put the
 * real profile settings over an in-memory file, so the file text and the reading of odd files are
 * covered too. Positions in the list count from 1, and the low 16 bits of a key are the record
 * that titles are looked up by.
 */
#include "personal/BookmarkList.h"

#include "personal/ProfileSettings.h"
#include "tests/support/FakeBookmarkSettings.h"
#include "tests/support/MemoryFileSystem.h"

#include <gtest/gtest.h>

#include <map>

namespace qvr {
namespace {

class Titles final : public TitleLookup {
public:
    // The titles cover two edge cases: trailing blanks, which the list has to trim, and a comma
    // inside the title. An unknown record gives an empty title.
    std::string Title(std::uint16_t record) const override {
        static const std::map<std::uint16_t, std::string> titles = {
            {4, "Colds  "}, {6, "Colds, Extra"}, {10, "Burns"}};
        const auto it = titles.find(record);
        return it == titles.end() ? std::string() : it->second;
    }
};

class BookmarkListTest : public ::testing::Test {
protected:
    std::map<std::string, std::string> Section() const {
        std::map<std::string, std::string> out;
        for (const auto& [name, value] : settings.values) {
            if (name.rfind("Bookmarks/", 0) == 0) {
                // The prefix "Bookmarks/" is 10 characters long, so what is left is the bare key
                // name.
                out[name.substr(10)] = value;
            }
        }
        return out;
    }
    test::FakeBookmarkSettings settings;
    Titles titles;
    CBookmarkList list{settings, &titles};
};

TEST_F(BookmarkListTest, LoadSkipsEntriesWithoutACommaAndSaveRenumbers) {
    settings.values = {{"Bookmarks/number", "3"},
                       {"Bookmarks/book1", "4,Old title"},
                       {"Bookmarks/book2", "garbage"},
                       {"Bookmarks/book3", "196618,whatever"}};
    list.Load();
    // The entry without a comma is dropped and the third moves up to position 2. Its key 196618 is
    // 3 * 65536 + 10, so the title is that of record 10.
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.GetKey(1), 4u);
    EXPECT_EQ(list.GetTitle(1), "Colds"); // the book's title replaces the stored one
    EXPECT_EQ(list.GetKey(2), 196618u);   // kind 3, record 10
    EXPECT_EQ(list.GetTitle(2), "Burns");
    // A position past the end gives key 0 instead of failing.
    EXPECT_EQ(list.GetKey(3), 0u);
    ASSERT_TRUE(list.Save());
    // Save empties the list in memory, so it has to be loaded again before further use. Toggle and
    // Remove also write, but keep their entries.
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(Section(), (std::map<std::string, std::string>{
                             {"number", "2"}, {"book1", "4,Colds"}, {"book2", "196618,Burns"}}));
}

TEST_F(BookmarkListTest, ToggleTwiceLeavesTheListAsItWas) {
    list.Add(10, "Burns");
    list.Toggle(6, "Colds, Extra");
    EXPECT_TRUE(list.Contains(6));
    // Keys match on the low 16 bits: 0x30006 and 6 are both record 6.
    EXPECT_TRUE(list.Contains(0x30006)); // the same record under a kind
    list.Toggle(6, "Colds, Extra");
    EXPECT_FALSE(list.Contains(6));
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.GetTitle(1), "Burns");
}

// A toggled bookmark once stayed in memory until the dialog or exit wrote it, so a crash lost
// it; and a kill between the one-key writes of a removal left one bookmark under two keys.
TEST_F(BookmarkListTest, EveryToggleIsStoredAtOnceInOneWrite) {
    list.Add(4, "Colds");
    ASSERT_TRUE(list.Toggle(0x3000A, "Burns"));
    EXPECT_EQ(settings.sectionWrites, 1);
    EXPECT_EQ(Section(), (std::map<std::string, std::string>{
                             {"number", "2"}, {"book1", "4,Colds"}, {"book2", "196618,Burns"}}));
    // Removing the first entry renumbers the second from book2 to book1. The section is replaced
    // as a whole, so the old book2 does not stay behind.
    ASSERT_TRUE(list.Toggle(4, "Colds"));
    EXPECT_EQ(settings.sectionWrites, 2);
    EXPECT_EQ(Section(),
              (std::map<std::string, std::string>{{"number", "1"}, {"book1", "196618,Burns"}}));
    EXPECT_TRUE(list.Contains(10)) << "the list stays in memory after a toggle";

    settings.failWrites = true;
    EXPECT_FALSE(list.Toggle(6, "Colds, Extra")) << "a failed write is reported";
    // The entry stays in memory although the write failed, so memory and settings differ until a
    // later write succeeds.
    EXPECT_TRUE(list.Contains(6));
}

TEST_F(BookmarkListTest, RemoveSavesAtOnceAndRejectsBadIndexes) {
    list.Add(4, "Colds");
    list.Add(10, "Burns");
    // Valid positions run from 1 to the count, so with two entries 0 and 3 are both refused.
    EXPECT_FALSE(list.Remove(0));
    EXPECT_FALSE(list.Remove(3));
    ASSERT_TRUE(list.Remove(1));
    EXPECT_EQ(Section(),
              (std::map<std::string, std::string>{{"number", "1"}, {"book1", "10,Burns"}}));
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.GetKey(1), 10u);
}

TEST_F(BookmarkListTest, NegativeAndOddKeysReadAsTheIntegerReaderDoes) {
    settings.values = {{"Bookmarks/number", "3"},
                       {"Bookmarks/book1", " -1,x"},
                       {"Bookmarks/book2", ",empty key"},
                       {"Bookmarks/book3", "12abc,y"}};
    list.Load();
    ASSERT_EQ(list.Count(), 3u);
    // Leading blanks are skipped and -1 wraps to the largest unsigned key. Without digits the key
    // is 0, and reading stops at the first character that is not a digit, so "12abc" is 12.
    EXPECT_EQ(list.GetKey(1), 0xFFFFFFFFu);
    EXPECT_EQ(list.GetKey(2), 0u);
    EXPECT_EQ(list.GetKey(3), 12u);
    list.Save();
    // The key is written back signed, as -1 and not 4294967295. The title is empty because the
    // lookup does not know record 65535.
    EXPECT_EQ(Section()["book1"], "-1,");
}

// A damaged count far beyond the keys present once made Load and Save ask for every number up
// to it, reading the whole settings file each time.
TEST(BookmarkListProfileTest, AHugeCountCostsOnlyTheKeysPresent) {
    test::MemoryFileSystem files;
    files.Put("/q.ini", "[Bookmarks]\nnumber=2000000000\nbook7=10,c\nBOOK3=6,b\nbook1=4,a\n"
                        "book03=1,not a key the list writes\n");
    ProfileFile profile(files, "/q.ini");
    ProfileSettings settings(profile);
    CBookmarkList list(settings, nullptr);
    list.Load();
    ASSERT_EQ(list.Count(), 3u);
    // Entries come in order of their number, not of their place in the file: 1, 3 and 7 give keys
    // 4, 6 and 10. BOOK3 counts because letter case does not matter, while book03 is not the
    // spelling the list writes.
    EXPECT_EQ(list.GetKey(1), 4u);
    EXPECT_EQ(list.GetKey(2), 6u);
    EXPECT_EQ(list.GetKey(3), 10u);
    ASSERT_TRUE(list.Save());
    // Without titles the entries are written with empty ones; the section holds only the list.
    EXPECT_EQ(files.Text("/q.ini"), "[Bookmarks]\nbook1=4,\nbook2=6,\nbook3=10,\nnumber=3\n");
}

// The same settings, read one key at a time.
class KeyByKeySettings final : public BookmarkSettings {
public:
    // Only a reference is kept, so the real settings must outlive this object. Calls not forwarded
    // here run the base class's own version.
    explicit KeyByKeySettings(ProfileSettings& real) : real_(real) {}
    std::int32_t ReadInt(std::string_view s, std::string_view k, std::int32_t d) const override {
        return real_.ReadInt(s, k, d);
    }
    std::string ReadText(std::string_view s, std::string_view k) const override {
        return real_.ReadText(s, k);
    }
    bool WriteText(std::string_view s, std::string_view k, std::string_view v) override {
        return real_.WriteText(s, k, v);
    }
    bool DeleteKey(std::string_view s, std::string_view k) override {
        return real_.DeleteKey(s, k);
    }
    bool ReplaceSection(std::string_view s,
                        const std::vector<std::pair<std::string, std::string>>& keys) override {
        return real_.ReplaceSection(s, keys);
    }
    std::optional<std::vector<std::string>> KeyNames(std::string_view s) const override {
        return real_.KeyNames(s);
    }

private:
    ProfileSettings& real_;
};

TEST(BookmarkListProfileTest, OneReadOfTheSectionLoadsWhatKeyByKeyReadsLoad) {
    // The files hold what could make the two ways of reading differ: repeated keys, names in
    // another letter case, entries beyond the count, a negative count, blanks around a key and a
    // second section of the same name. The test asks only that both agree, not which entry wins.
    const char* files[] = {
        "[Bookmarks]\nbook2=7,b\nNUMBER=2\nbook1=4,a\nbook1=10,dup\nnumber=9\n",
        "[bookmarks]\nnumber=1\nbook1=4,a\nbook2=7,beyond the count\n",
        "[Bookmarks]\nnumber=-3\nbook1=4,a\n",
        "[Bookmarks]\nnumber=2\nbook1=no comma\nbook2= 13 ,c\n[Bookmarks]\nbook3=1,x\n",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        test::MemoryFileSystem memory;
        memory.Put("/q.ini", text);
        ProfileFile profile(memory, "/q.ini");
        ProfileSettings settings(profile);
        KeyByKeySettings keyByKey(settings);
        CBookmarkList whole(settings, nullptr);
        CBookmarkList byKey(keyByKey, nullptr);
        whole.Load();
        byKey.Load();
        ASSERT_EQ(whole.Count(), byKey.Count());
        for (std::uint32_t i = 1; i <= whole.Count(); ++i) {
            EXPECT_EQ(whole.GetKey(i), byKey.GetKey(i));
        }
    }
}

} // namespace
} // namespace qvr
