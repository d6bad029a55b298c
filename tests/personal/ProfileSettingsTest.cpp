/*
 * Takes a bookmark list through ProfileSettings and ProfileFile to a settings file on disk and
 * back. Adding changes the list in memory, Save writes it out, and Load replaces the list with
 * what the file holds, taking titles from the lookup where it has one. The tests compare the exact
 * file text as well as the list, since other sections and comments of the file must come through
 * unchanged.
 */
#include "personal/ProfileSettings.h"

#include "platform/posix/PosixFileSystem.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>

namespace qvr {
namespace {

class Titles final : public TitleLookup {
public:
    // An unknown record gives an empty title, not an error. The blanks after "Colds" are there to
    // be trimmed on loading.
    std::string Title(std::uint16_t record) const override {
        static const std::map<std::uint16_t, std::string> titles = {
            {4, "Colds  "}, {5, "Colds - Hello, Doctor?"}, {10, "Burns"}};
        const auto it = titles.find(record);
        return it == titles.end() ? std::string() : it->second;
    }
};

struct Keys {
    std::vector<std::uint32_t> keys;
    std::vector<std::string> titles;
    friend bool operator==(const Keys&, const Keys&) = default;
};

// Positions in the list start at 1 and run up to Count() inclusive.
Keys Entries(const CBookmarkList& list) {
    Keys out;
    for (std::uint32_t i = 1; i <= list.Count(); ++i) {
        out.keys.push_back(list.GetKey(i));
        out.titles.push_back(list.GetTitle(i));
    }
    return out;
}

TEST(ProfileSettingsTest, BookmarksRoundTripThroughASettingsFileOnDisk) {
    test::TempFolder folder;
    folder.Write("QUILLORY.INI", "; kept as written\n[OPTIONS]\nhilite=65535\n");
    PosixFileSystem files;
    Titles titles;
    {
        ProfileFile profile(files, folder.File("QUILLORY.INI"));
        ProfileSettings settings(profile);
        CBookmarkList list(settings, &titles);
        list.Load();
        EXPECT_EQ(list.Count(), 0u);
        list.Add(4, "Colds");
        list.Add(5, "Colds - Hello, Doctor?");
        list.Add(196618, "Burns, first aid"); // a comma in the title survives the "key,title"
        ASSERT_TRUE(list.Save());
    }
    EXPECT_EQ(folder.Read("QUILLORY.INI"), "; kept as written\n[OPTIONS]\nhilite=65535\n"
                                           "[Bookmarks]\nbook1=4,Colds\n"
                                           "book2=5,Colds - Hello, Doctor?\n"
                                           "book3=196618,Burns, first aid\nnumber=3\n");

    ProfileFile profile(files, folder.File("QUILLORY.INI"));
    ProfileSettings settings(profile);
    CBookmarkList list(settings, &titles);
    list.Load();
    // The lookup's title wins over the stored one: "Burns, first aid" was saved, but key 196618
    // has record number 10 in its low 16 bits, so it loads as "Burns". Contains(10) matches by the
    // same record number.
    EXPECT_EQ(Entries(list), (Keys{{4, 5, 196618}, {"Colds", "Colds - Hello, Doctor?", "Burns"}}));
    EXPECT_TRUE(list.Contains(10));
    ASSERT_TRUE(list.Remove(1)); // saves and loads at once
    EXPECT_EQ(Entries(list), (Keys{{5, 196618}, {"Colds - Hello, Doctor?", "Burns"}}));
    // The later entries move up by one, and no book3 line stays behind from the longer list. The
    // title written for 196618 is now the one loaded from the lookup.
    EXPECT_EQ(folder.Read("QUILLORY.INI"), "; kept as written\n[OPTIONS]\nhilite=65535\n"
                                           "[Bookmarks]\nbook1=5,Colds - Hello, Doctor?\n"
                                           "book2=196618,Burns\nnumber=2\n");
}

TEST(ProfileSettingsTest, ASettingsFileThatCannotBeWrittenFailsTheSave) {
    test::TempFolder folder;
    PosixFileSystem files;
    ProfileFile profile(files, folder.File("missing-folder/QUILLORY.INI"));
    ProfileSettings settings(profile);
    CBookmarkList list(settings, nullptr);
    list.Load();
    list.Add(4, "Colds");
    EXPECT_FALSE(list.Save());
    // Loading again drops the unsaved entry, which shows that the failed save left nothing to
    // read.
    list.Load();
    EXPECT_EQ(list.Count(), 0u);
}

} // namespace
} // namespace qvr
