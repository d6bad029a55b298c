/*
 * Checks how a finished search becomes the command's next step and which searches are kept as the
 * last one. FinishSearch passes a kept query to a callback that stores it in the application
 * object, and the test reads it back there after each ending.
 */
#include "search/SearchCommand.h"

#include "shell/QvrApp.h"
#include "tests/support/FakeSystemColours.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/MemoryFileSystem.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

class SearchCommandTest : public ::testing::Test {
protected:
    test::MemoryFileSystem files;
    test::FakeSystemInfo system;
    test::FakeSystemColours colours;
    ProfileFile settings{files, "/config/QUILLORY.INI"};
    // Declared last because it takes the settings, colours and system above it, and members are
    // constructed in order of declaration.
    CQvrApp app{settings, colours, system};

    static CSearchHits HitsOn(std::int32_t count, std::initializer_list<std::int32_t> records) {
        CSearchHits hits(count);
        for (const auto record : records) {
            hits.Set(record);
        }
        return hits;
    }
};

TEST_F(SearchCommandTest, OnlyASearchThatFoundSomethingBecomesTheLastSearch) {
    const auto keep = [this](std::string_view query, bool wholeWord) {
        app.SetLastSearch(query, wholeWord);
    };
    const SearchRequest first{"fever", WordRule::WholeWord, {}};
    EXPECT_EQ(FinishSearch(keep, first, SearchDialogEnd::Ok, HitsOn(20, {10, 13})),
              SearchCommandStep::ShowResults);
    EXPECT_EQ(app.GetLastSearch().query, "fever");
    EXPECT_TRUE(app.GetLastSearch().wholeWord);

    const SearchRequest nothing{"zebra", WordRule::Anywhere, {}};
    EXPECT_EQ(FinishSearch(keep, nothing, SearchDialogEnd::Ok, HitsOn(20, {})),
              SearchCommandStep::NothingFound);
    EXPECT_EQ(app.GetLastSearch().query, "fever");
    EXPECT_TRUE(app.GetLastSearch().wholeWord);

    // The hit on record 10 matters: with it, only the Cancel ending can explain the End step and
    // the unchanged query.
    const SearchRequest cancelled{"burns", WordRule::Anywhere, {}};
    EXPECT_EQ(FinishSearch(keep, cancelled, SearchDialogEnd::Cancel, HitsOn(20, {10})),
              SearchCommandStep::End);
    EXPECT_EQ(app.GetLastSearch().query, "fever");
}

TEST_F(SearchCommandTest, Texts) {
    EXPECT_EQ(NoEntriesFoundText("zebra"), "No entries found for: zebra");
    // 70000 does not fit in 16 bits; a count cut to that size would read 4464.
    EXPECT_EQ(SearchResultTitle(70000), "Search Result  - 70000 topics found");
}

} // namespace
} // namespace qvr
