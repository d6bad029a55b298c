/*
 * Checks the search dialog's rules without a window: which fields are refused and how that is
 * shown, how accepted fields become a request, and how the query history lives on between dialogs.
 * The history tests make a new dialog for each use, so what one remembers reaches the next through
 * the shared settings. Each dialog there goes through Initialise, then Submit, then SaveHistory.
 */
#include "search/SearchDialog.h"

#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qvr {
namespace {

constexpr const char* kIni = "/config/QUILLORY.INI";

// Without an areas argument the dialog's own starting checks apply, which satisfy the area rule; a
// test for missing areas has to pass an empty SearchAreas.
SearchDialogFields Fields(std::string query, SearchAreas areas = SearchDialogFields{}.areas) {
    SearchDialogFields fields;
    fields.query = std::move(query);
    fields.areas = areas;
    return fields;
}

TEST(SearchDialogTest, Validation) {
    struct Case {
        const char* label;
        SearchDialogFields fields;
        std::optional<std::string_view> message;
        int focus;
        bool beep;
    };
    SearchAreas foreword;
    foreword.foreword = true;
    // The query is judged before the areas, and three characters is the shortest length accepted.
    // An empty query has its own message and is the one case that beeps. Where no message is
    // expected, focus and beep are placeholders that are not compared.
    const Case cases[] = {
        {"empty query", Fields(""), kEnterTextMessage, searchdlg::kQuery, true},
        {"one character", Fields("a"), kTooShortMessage, searchdlg::kQuery, false},
        {"two characters", Fields("ab"), kTooShortMessage, searchdlg::kQuery, false},
        {"three characters", Fields("abc"), std::nullopt, 0, false},
        {"no area", Fields("fever", SearchAreas{}), kSelectAreasMessage, searchdlg::kForeword,
         false},
        {"a short query is refused before the areas", Fields("ab", SearchAreas{}), kTooShortMessage,
         searchdlg::kQuery, false},
        {"one front-matter area is enough", Fields("fever", foreword), std::nullopt, 0, false},
    };
    for (const auto& c : cases) {
        const auto failure = ValidateSearchFields(c.fields);
        // This has to stop the test on a mismatch, since the code below dereferences c.message
        // whenever there is a failure.
        ASSERT_EQ(failure.has_value(), c.message.has_value()) << c.label;
        if (failure) {
            EXPECT_EQ(failure->message, *c.message) << c.label;
            EXPECT_EQ(failure->focusControl, c.focus) << c.label;
            EXPECT_EQ(failure->beep, c.beep) << c.label;
            EXPECT_EQ(failure->icon, MessageIcon::Error) << c.label;
        }
    }
}

TEST(SearchDialogTest, ShowingAFailureBeepsOnlyForTheEmptyQuery) {
    test::RecordingMessageBoxes boxes;
    // The result is dereferenced unchecked, so both queries in this test must be ones that
    // validation refuses.
    ShowValidationFailure(boxes, "Quillory", *ValidateSearchFields(Fields("")));
    ShowValidationFailure(boxes, "Quillory", *ValidateSearchFields(Fields("ab")));
    EXPECT_EQ(boxes.beeps, 1);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, "Please enter text to search for!");
    EXPECT_EQ(boxes.shown[1].text, "Please enter at least 3 characters to search for!");
    EXPECT_EQ(boxes.shown[1].icon, MessageIcon::Error);
}

TEST(SearchDialogTest, RequestFromTheFields) {
    SearchDialogFields fields = Fields("Sore throat");
    fields.wholeWord = true;
    // One area is switched on and one off against the starting checks; the other four must come
    // through unchanged.
    fields.areas.credits = true;
    fields.areas.hello = false;
    const SearchRequest request = BuildSearchRequest(fields);
    EXPECT_EQ(request.query, "Sore throat");
    EXPECT_EQ(request.wordRule, WordRule::WholeWord);
    EXPECT_TRUE(request.areas.credits);
    EXPECT_FALSE(request.areas.advisors);
    EXPECT_FALSE(request.areas.foreword);
    EXPECT_TRUE(request.areas.topics);
    EXPECT_FALSE(request.areas.hello);
    EXPECT_TRUE(request.areas.extra);
    // A query is cut to 30 characters on its way into the request: 40 go in, 30 come out.
    EXPECT_EQ(BuildSearchRequest(Fields(std::string(40, 'q'))).query, std::string(30, 'q'));
}

class SearchDialogLogicTest : public ::testing::Test {
protected:
    test::MemoryFileSystem files;
    ProfileFile settings{files, kIni};
};

TEST_F(SearchDialogLogicTest, OpensWithTheStartingChecksAndTheLastQueryField) {
    // The field text and the newest history entry differ on purpose, to show that the field is
    // filled from "Edit 1". Its 35 characters are cut to 30 on loading.
    files.Put(kIni, "[Simple search]\nSearch 1 entries=1\nSearch 1.0=fever\nEdit 1=" +
                        std::string(35, 'x') + "\n");
    CSearchDialogLogic dialog(settings);
    dialog.Initialise();
    EXPECT_EQ(dialog.Fields().query, std::string(30, 'x'));
    EXPECT_FALSE(dialog.Fields().areas.AnyFrontMatter());
    EXPECT_TRUE(dialog.Fields().areas.topics && dialog.Fields().areas.hello &&
                dialog.Fields().areas.extra);
    EXPECT_FALSE(dialog.Fields().wholeWord);
    EXPECT_EQ(dialog.History().Entries(), (std::vector<std::string>{"fever"}));
}

TEST_F(SearchDialogLogicTest, SearchingTwiceAddsOneEntryAndCancelStillSaves) {
    // "FEVER" counts as a repeat of "fever" because case is ignored, and the first spelling stays.
    // "burns" then goes in front, which leaves two entries.
    for (const char* query : {"fever", "FEVER", "burns"}) {
        CSearchDialogLogic dialog(settings);
        dialog.Initialise();
        EXPECT_FALSE(dialog.Submit(Fields(query)).has_value());
        dialog.SaveHistory(query);
    }
    {
        CSearchDialogLogic dialog(settings);
        dialog.Initialise();
        EXPECT_TRUE(dialog.Submit(Fields("ab")).has_value()); // refused: not remembered
        // SaveHistory stores the field text even after a refusal, so "ab" ends up in "Edit 1"
        // while the entry list stays as it was.
        dialog.SaveHistory("ab");                             // then Cancel
    }
    EXPECT_EQ(settings.ReadInt("Simple search", "Search 1 entries", 0), 2);
    EXPECT_EQ(settings.ReadText("Simple search", "Search 1.0"), "burns");
    EXPECT_EQ(settings.ReadText("Simple search", "Search 1.1"), "fever");
    EXPECT_EQ(settings.ReadText("Simple search", "Edit 1"), "ab");
}

// The queries are all different, so each adds an entry at the front and, once 20 are held, pushes
// the oldest off the end. After 25 searches, 1 to 5 are gone and the list runs from "query 25"
// down to "query 6".
TEST_F(SearchDialogLogicTest, TwentyFiveSearchesKeepTheTwentyMostRecent) {
    for (int i = 1; i <= 25; ++i) {
        CSearchDialogLogic dialog(settings);
        dialog.Initialise();
        const std::string query = "query " + std::to_string(i);
        ASSERT_FALSE(dialog.Submit(Fields(query)).has_value());
        dialog.SaveHistory(query);
    }
    // A further dialog reads the list back, so the limit is checked on what was saved.
    CSearchDialogLogic dialog(settings);
    dialog.Initialise();
    ASSERT_EQ(dialog.History().Entries().size(), 20u);
    EXPECT_EQ(dialog.History().Entries().front(), "query 25");
    EXPECT_EQ(dialog.History().Entries().back(), "query 6");
    EXPECT_EQ(dialog.Fields().query, "query 25");
}

} // namespace
} // namespace qvr
