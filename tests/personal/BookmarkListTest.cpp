#include "personal/BookmarkList.h"

#include "tests/support/FakeBookmarkSettings.h"

#include <gtest/gtest.h>

#include <map>

namespace qvr {
namespace {

class Titles final : public TitleLookup {
public:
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
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.GetKey(1), 4u);
    EXPECT_EQ(list.GetTitle(1), "Colds"); // the book's title replaces the stored one
    EXPECT_EQ(list.GetKey(2), 196618u);   // kind 3, record 10
    EXPECT_EQ(list.GetTitle(2), "Burns");
    EXPECT_EQ(list.GetKey(3), 0u);
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(Section(), (std::map<std::string, std::string>{
                             {"number", "2"}, {"book1", "4,Colds"}, {"book2", "196618,Burns"}}));
}

TEST_F(BookmarkListTest, ToggleTwiceLeavesTheListAsItWas) {
    list.Add(10, "Burns");
    list.Toggle(6, "Colds, Extra");
    EXPECT_TRUE(list.Contains(6));
    EXPECT_TRUE(list.Contains(0x30006)); // the same record under a kind
    list.Toggle(6, "Colds, Extra");
    EXPECT_FALSE(list.Contains(6));
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.GetTitle(1), "Burns");
}

TEST_F(BookmarkListTest, RemoveSavesAtOnceAndRejectsBadIndexes) {
    list.Add(4, "Colds");
    list.Add(10, "Burns");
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
    EXPECT_EQ(list.GetKey(1), 0xFFFFFFFFu);
    EXPECT_EQ(list.GetKey(2), 0u);
    EXPECT_EQ(list.GetKey(3), 12u);
    list.Save();
    EXPECT_EQ(Section()["book1"], "-1,");
}

} // namespace
} // namespace qvr
