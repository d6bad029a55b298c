#include "personal/RecentTopics.h"

#include "personal/ProfileSettings.h"
#include "platform/posix/PosixFileSystem.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>

namespace qvr {
namespace {

class BookTitles final : public RecentTitles {
public:
    bool StillNamed(std::uint32_t key, std::string_view title) const override {
        const auto it = titles.find(key);
        return it != titles.end() && it->second == title;
    }
    std::map<std::uint32_t, std::string> titles = {
        {4, "Colds"}, {5, "Colds - Hello, Doctor?"}, {7, "Burns & scalds"}, {10, "Fever"}};
};

std::vector<std::string> Titles(const CRecentTopics& list) {
    std::vector<std::string> out;
    for (std::uint32_t i = 1; i <= list.Count(); ++i) {
        out.push_back(list.GetTitle(i));
    }
    return out;
}

class RecentTopicsTest : public ::testing::Test {
protected:
    std::string Ini() const { return folder.Read("QUILLORY.INI"); }
    // Members are built in this order: profile takes files and a path from folder, and settings
    // takes profile, so each must stay below what it uses.
    test::TempFolder folder;
    PosixFileSystem files;
    ProfileFile profile{files, folder.File("QUILLORY.INI")};
    ProfileSettings settings{profile};
    BookTitles book;
};

TEST_F(RecentTopicsTest, NewestFirstEachRecordOnceAndWrittenAtEveryChange) {
    CRecentTopics list(settings);
    list.Load(book);
    ASSERT_TRUE(list.Add(4, "Colds"));
    ASSERT_TRUE(list.Add(5, "Colds - Hello, Doctor?")); // a sub-section is an entry of its own
    ASSERT_TRUE(list.Add(10, "Fever"));
    // Key 4 is already listed, so it moves to the front: adding 4, 5, 10, 4 leaves 4, 10, 5.
    ASSERT_TRUE(list.Add(4, "Colds"));
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"Colds", "Fever", "Colds - Hello, Doctor?"}));
    EXPECT_EQ(Ini(), "[Recent topics]\ncount=3\ntopic1=4,Colds\ntopic2=10,Fever\n"
                     "topic3=5,Colds - Hello, Doctor?\n");

    // The title of key 5 has a comma of its own, so reading it back shows that a line is split at
    // its first comma.
    CRecentTopics again(settings);
    again.Load(book);
    EXPECT_EQ(Titles(again), Titles(list));
    ASSERT_TRUE(again.Clear());
    EXPECT_EQ(again.Count(), 0u);
    CRecentTopics cleared(settings);
    cleared.Load(book);
    EXPECT_EQ(cleared.Count(), 0u);
}

TEST_F(RecentTopicsTest, KeepsNine) {
    CRecentTopics list(settings);
    // Twelve keys go in, 100 to 111, and the three oldest fall out, leaving 111 at position 1 and
    // 103 at position 9.
    for (std::uint32_t key = 100; key < 112; ++key) {
        book.titles[key] = "t" + std::to_string(key);
        list.Add(key, "t" + std::to_string(key));
    }
    ASSERT_EQ(list.Count(), CRecentTopics::kMaxEntries);
    EXPECT_EQ(list.GetKey(1), 111u);
    EXPECT_EQ(list.GetKey(9), 103u);
    EXPECT_EQ(list.GetKey(10), 0u);
}

TEST_F(RecentTopicsTest, EntriesTheBookNoLongerMatchesAreDroppedAtLoad) {
    folder.Write("QUILLORY.INI", "[Recent topics]\ncount=99999\n"
                                 "topic1=10,Fever\n"
                                 "topic2=4,Coughs\n"      // the record has another title now
                                 "topic3=no comma here\n" // damaged
                                 "topic4=60000,Gone\n"    // no such record
                                 "topic5=10,Fever\n"      // a second copy
                                 "topic6=,Colds\n"        // no key
                                 "topic7=7,Burns & scalds\n");
    CRecentTopics list(settings);
    list.Load(book);
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"Fever", "Burns & scalds"}));
    EXPECT_EQ(Ini(), "[Recent topics]\ncount=2\ntopic1=10,Fever\ntopic2=7,Burns & scalds\n");
    // A single ampersand marks a menu's shortcut letter, so the one in the title is doubled to
    // appear as text.
    EXPECT_EQ(RecentTopicMenuText(2, list.GetTitle(2)), "&2 Burns && scalds");
}

} // namespace
} // namespace qvr
