/*
 * Checks the list of recent queries and its storage in the INI file. Texts go in through Remember,
 * newest first, Save writes them as numbered keys with a count and the query field beside them,
 * and Load reads them back within that count. The fixture's settings work on an in-memory file
 * system, so a test can prepare the file's text, count how often it is replaced or make the
 * replacement fail.
 */
#include "search/SearchHistory.h"

#include "tests/support/MemoryFileSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvr {
namespace {

constexpr const char* kIni = "/config/QUILLORY.INI";

using Entries = std::vector<std::string>;

class SearchHistoryTest : public ::testing::Test {
protected:
    test::MemoryFileSystem files;
    ProfileFile settings{files, kIni};
};

TEST_F(SearchHistoryTest, LoadRules) {
    struct Case {
        const char* label;
        std::string ini;
        Entries entries;
    };
    // In the second case the count of 4 covers keys 1.0 to 1.3; 1.1 is empty and 1.3 is absent, so
    // two entries remain, closed up without a gap. In the last case 1.19 is the twentieth key and
    // 1.20 is already past the limit, whatever the count says.
    const Case cases[] = {
        {"no section", "", {}},
        {"in order, empty values skipped",
         "[Simple search]\nSearch 1 entries=4\nSearch 1.0=fever\nSearch 1.1=\nSearch 1.2=burns\n",
         {"fever", "burns"}},
        {"keys beyond the count are not read",
         "[simple SEARCH]\nsearch 1 entries=1\nSearch 1.0=fever\nSearch 1.1=burns\n",
         {"fever"}},
        {"a negative count reads nothing",
         "[Simple search]\nSearch 1 entries=-3\nSearch 1.0=a\n",
         {}},
        {"a huge count reads at most twenty",
         "[Simple search]\nSearch 1 entries=2000000000\nSearch 1.0=a\nSearch 1.19=t\nSearch "
         "1.20=u\n",
         {"a", "t"}},
    };
    for (const auto& c : cases) {
        files.Put(kIni, c.ini);
        CSearchHistory history;
        history.Load(settings);
        EXPECT_EQ(history.Entries(), c.entries) << c.label;
    }
}

TEST_F(SearchHistoryTest, RememberAddsNewTextsOnTopIgnoringCase) {
    CSearchHistory history;
    EXPECT_TRUE(history.Remember("fever"));
    EXPECT_TRUE(history.Remember("burns"));
    // A repeated text is refused and also keeps its old place: "fever" is still at the bottom of
    // the final list.
    EXPECT_FALSE(history.Remember("FEVER"));
    EXPECT_FALSE(history.Remember("burns"));
    EXPECT_TRUE(history.Remember("fevers"));
    EXPECT_TRUE(history.Remember("caf\xE9"));
    EXPECT_FALSE(history.Remember("CAF\xC9"));
    EXPECT_EQ(history.Entries(), (Entries{"caf\xE9", "fevers", "burns", "fever"}));
}

TEST_F(SearchHistoryTest, SaveWritesTheTwentyMostRecentAndLeavesHigherKeys) {
    // Load stops after key 1.19, so neither of these two values enters the history, and Save has
    // no entry to put over them.
    files.Put(kIni, "[Simple search]\nSearch 1 entries=22\nSearch 1.21=old\nSearch 1.22=older\n");
    CSearchHistory history;
    history.Load(settings);
    for (int i = 1; i <= 25; ++i) {
        history.Remember("query " + std::to_string(i));
    }
    history.Save(settings, "query 25");
    EXPECT_EQ(settings.ReadInt("Simple search", "Search 1 entries", 0), 20);
    EXPECT_EQ(settings.ReadText("Simple search", "Search 1.0"), "query 25");
    // Key 1.19 is the twentieth entry counted back from query 25, which is 25 - 19 = 6.
    EXPECT_EQ(settings.ReadText("Simple search", "Search 1.19"), "query 6");
    EXPECT_EQ(settings.ReadText("Simple search", "Search 1.21"), "old");
    EXPECT_EQ(settings.ReadText("Simple search", "Edit 1"), "query 25");
    EXPECT_EQ(CSearchHistory::LoadQueryField(settings), "query 25");

    CSearchHistory reloaded;
    reloaded.Load(settings);
    EXPECT_EQ(reloaded.Entries().size(), 20u);
    EXPECT_EQ(reloaded.Entries().front(), "query 25");
    EXPECT_EQ(reloaded.Entries().back(), "query 6");
}

TEST_F(SearchHistoryTest, SaveNumbersOnlyTheEntriesWritten) {
    CSearchHistory history;
    history.Remember("burns");
    // The empty text must not use up a number: "fever" gets key 1.0, "burns" 1.1, and the count is
    // 2.
    history.Remember("");
    history.Remember("fever");
    history.Save(settings, "");
    EXPECT_EQ(settings.ReadInt("Simple search", "Search 1 entries", -1), 2);
    EXPECT_EQ(settings.ReadText("Simple search", "Search 1.0"), "fever");
    EXPECT_EQ(settings.ReadText("Simple search", "Search 1.1"), "burns");
    EXPECT_EQ(settings.ReadText("Simple search", "Search 1.2", "none"), "none");
    // The default "none" tells a key written with an empty value, as here, from a key that is
    // absent, as 1.2 is above.
    EXPECT_EQ(settings.ReadText("Simple search", "Edit 1", "none"), "");
}

TEST_F(SearchHistoryTest, SaveReplacesTheFileOnceAndNotAtAllWhenItHoldsTheHistory) {
    files.Put(kIni, "[Other]\nkey=1\n");
    CSearchHistory history;
    history.Remember("burns");
    history.Remember("fever");
    history.Save(settings, "fever");
    // The count, two entries and the query field all change, yet the file is replaced a single
    // time.
    EXPECT_EQ(files.replaceCount, 1);
    EXPECT_EQ(settings.ReadInt("Simple search", "Search 1 entries", -1), 2);
    EXPECT_EQ(settings.ReadText("Other", "key"), "1");

    CSearchHistory again;
    again.Load(settings);
    // Differs from a stored entry only in case, so the list stays as loaded and the save below has
    // nothing new to write.
    again.Remember("FEVER");
    again.Save(settings, "fever");
    EXPECT_EQ(files.replaceCount, 1);
    // Only the query field differs now, and that alone is enough for a second replacement.
    again.Save(settings, "burns");
    EXPECT_EQ(files.replaceCount, 2);
    EXPECT_EQ(settings.ReadText("Simple search", "Edit 1"), "burns");
}

TEST_F(SearchHistoryTest, AFailedWriteIsIgnored) {
    files.failReplace = true;
    CSearchHistory history;
    history.Remember("fever");
    history.Save(settings, "fever");
    // Save reports nothing to its caller, so the failure shows only in the missing file; the
    // entries in memory are kept.
    EXPECT_FALSE(files.Exists(kIni));
    EXPECT_EQ(history.Entries(), (Entries{"fever"}));
}

} // namespace
} // namespace qvr
