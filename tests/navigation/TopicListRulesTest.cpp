// Find in List, opening a line, the list commands' enabling, the list's filter and sizes, and
// its desktop entry, over a small book laid out as the book compiler lays it out.

#include "navigation/FindInList.h"
#include "navigation/LineOpening.h"
#include "navigation/TopicListModel.h"
#include "navigation/TopicListSetup.h"
#include "search/SearchHits.h"

#include "tests/navigation/NavigationFixtures.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <gtest/gtest.h>

namespace qvr::test {
namespace {

using chapter::Make;

// Records 1, 4, 7 front matter (kind 0, level 1), then one topic per name from record 10:
// Info, "Hello, Doctor?", "Extra! Extra!", kind 3. Entry e describes record e.
struct LaidOutBook {
    // Entry 0 stays zero because records count from 1, so the table is one longer than the record
    // count. Two names give 10 + 6 = 16 entries for records 1 to 15, the second topic taking 13,
    // 14 and 15.
    explicit LaidOutBook(const std::vector<std::string>& names) {
        entries.assign(10 + 3 * names.size(), 0);
        for (std::uint32_t e = 1; e <= 9; ++e) {
            entries[e] = Make(e, 0, 1, e % 3 == 1);
        }
        titles.titles = {{1, "Credits"}, {4, "Advisors"}, {7, "Foreword"}};
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto key = static_cast<std::uint32_t>(10 + 3 * i);
            for (std::uint32_t s = 0; s < 3; ++s) {
                // The kind sits above the low 16 bits and the record number within them, so the
                // Info record of the second name is 0x3000D, record 13. Info is at level 0, the
                // two others at level 1 beneath it.
                entries[key + s] = Make(0x30000 | (key + s), 4, s == 0 ? 0 : 1, true);
            }
            titles.titles[key] = names[i];
            titles.titles[key + 1] = names[i] + " - Hello, Doctor?";
            titles.titles[key + 2] = names[i] + " - Extra! Extra!";
        }
    }
    std::uint32_t RecordCount() const { return static_cast<std::uint32_t>(entries.size() - 1); }
    // The list as it stands without a search: the filter lets through one record in three, so five
    // names give 3 + 5 = 8 rows. The model is handed the address of titles, so keep the book in
    // place while the model is in use.
    CTopicListModel Ordinary() const {
        CTopicListModel model(&titles);
        model.AttachSource(std::make_shared<VectorEntrySource>(entries));
        // The filter needs as many slots as the source has entries, entry 0 included, hence
        // entries.size() and not RecordCount().
        EXPECT_TRUE(
            AttachListFilter(model, OrdinaryList(static_cast<std::uint32_t>(entries.size()))));
        return model;
    }
    std::vector<std::uint32_t> entries;
    MapTitles titles;
};

class FindInListTest : public ::testing::Test {
protected:
    LaidOutBook book{{"Abscess", "Acne", "Burns", "Cabin fever", "Colds"}};
    CTopicListModel model = book.Ordinary();
    RecordingMessageBoxes boxes;
    CListFinder finder;

    CListFinder::Result Find(std::string_view text, std::int32_t row) {
        return finder.Find(text, row, model, book.titles, book.RecordCount(), boxes);
    }
};

// Rows: 0 Credits, 1 Advisors, 2 Foreword, 3 Abscess, 4 Acne, 5 Burns, 6 Cabin fever, 7 Colds.
TEST_F(FindInListTest, PrefixesMatchWithoutCaseAndOnlyAtTheStart) {
    struct Case {
        const char* text;
        std::int32_t from;
        std::int32_t row; // -1: not found
    };
    // The search starts below the given row and wraps: "Cr" from row 2 finds nothing in rows 3 to
    // 7 and comes round to row 0. "fever" fails although Cabin fever holds it, since only
    // beginnings count here, and "Foreword!" fails because it runs on past the title.
    const Case cases[] = {
        {"ab", 0, 3},         {"AC", 0, 4}, {"c", 3, 6},     {"fever", 0, -1},
        {"cold", 0, 7},       {"Cr", 2, 0}, {"bURNS", 7, 5}, // wraps to the top silently
        {"Foreword!", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A finder treats the text it last found as a repeat, which can bring up a question, so
        // each case gets its own finder.
        CListFinder fresh;
        boxes.shown.clear();
        const auto result =
            fresh.Find(c.text, c.from, model, book.titles, book.RecordCount(), boxes);
        if (c.row < 0) {
            EXPECT_EQ(result.outcome, CListFinder::Outcome::NotFound);
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, "Unable to find " + std::string(c.text) + ".");
            EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Warning);
        } else {
            EXPECT_EQ(result.outcome, CListFinder::Outcome::Found);
            EXPECT_EQ(result.row, c.row);
            EXPECT_TRUE(boxes.shown.empty());
        }
    }
}

TEST_F(FindInListTest, EmptyTextDoesNothing) {
    EXPECT_EQ(Find("", 2).outcome, CListFinder::Outcome::Nothing);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FindInListTest, RepeatingWalksOnAndAsksAtTheEnd) {
    // Credits in row 0 begins with c as well, yet the answer is 6, because the row given is passed
    // over.
    ASSERT_EQ(Find("c", 0).row, 6);
    ASSERT_EQ(Find("c", 6).row, 7);
    EXPECT_TRUE(boxes.shown.empty());

    boxes.answers = {MessageResult::No};
    // No title below row 7 is left and the text is the one last found, so the finder asks before
    // it wraps. Declined is kept apart from NotFound.
    EXPECT_EQ(Find("c", 7).outcome, CListFinder::Outcome::Declined);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "You have reached the end of the topic list.  Do you wish to continue?");
    EXPECT_EQ(boxes.shown[0].caption, "Find Next");
    EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Question);

    boxes.answers = {MessageResult::Yes};
    const auto again = Find("c", 7);
    EXPECT_EQ(again.row, 0) << "Yes continues from the first topic (Credits)";

    finder.Forget(); // F5
    boxes.shown.clear();
    // The one title that begins so is the starting row itself, so the search goes right round the
    // list and ends where it began.
    EXPECT_EQ(Find("colds", 7).row, 7);
    EXPECT_TRUE(boxes.shown.empty()) << "a new text never asks";
}

class TypingInFindBoxTest : public ::testing::Test {
protected:
    LaidOutBook book{{"Abscess", "Cold sores", "Colds", "Fever", "Sore throat", "Strep throat"}};
    CTopicListModel model = book.Ordinary();
    RecordingMessageBoxes boxes;
    CListFinder finder;

    CListFinder::Result Type(std::string_view text) {
        return finder.Type(text, model, book.titles, book.RecordCount());
    }
    CListFinder::Result Find(std::string_view text, std::int32_t row) {
        return finder.Find(text, row, model, book.titles, book.RecordCount(), boxes);
    }
};

// Rows: 0-2 front matter, 3 Abscess, 4 Cold sores, 5 Colds, 6 Fever, 7 Sore throat,
// 8 Strep throat.
TEST_F(TypingInFindBoxTest, SelectsFromTheTopABeginningBeforeAWordInside) {
    using Match = CListFinder::Match;
    struct Case {
        const char* text;
        std::int32_t row; // -1: nothing selected
        Match match;
    };
    // A beginning further down beats a word inside a title above it: "SORE" passes Cold sores in
    // row 4 for Sore throat in row 7, while "sores" begins no title and falls back to row 4. When
    // nothing is selected, match still reads Prefix, so test the outcome before using it.
    const Case cases[] = {
        {"cold", 4, Match::Prefix},      {"throat", 7, Match::InsideTitle},
        {"SORE", 7, Match::Prefix},      {"sores", 4, Match::InsideTitle},
        {"fev", 6, Match::Prefix},       {"res", -1, Match::Prefix}, // not where a word begins
        {"", -1, Match::Prefix},         {"Strep throat!", -1, Match::Prefix},
        {"p throat", -1, Match::Prefix},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = Type(c.text);
        EXPECT_EQ(result.outcome,
                  c.row < 0 ? CListFinder::Outcome::Nothing : CListFinder::Outcome::Found);
        EXPECT_EQ(result.row, c.row);
        EXPECT_EQ(result.match, c.match);
    }
    EXPECT_TRUE(boxes.shown.empty()) << "typing never shows a message";
}

TEST_F(TypingInFindBoxTest, FindGoesOnFromTheTypedMatch) {
    ASSERT_EQ(Type("co").row, 4);
    EXPECT_EQ(finder.LastFound(), "co");
    // NextStart is a record number, not a row. Row r shows record 3r + 1, so row 4 is record 13
    // and the next search starts three on, at 16, the Info record of Colds.
    EXPECT_EQ(finder.NextStart(), 3u * 4 + 1 + 3);
    EXPECT_EQ(Find("co", 4).row, 5);
    boxes.answers = {MessageResult::No};
    EXPECT_EQ(Find("co", 5).outcome, CListFinder::Outcome::Declined);
    EXPECT_EQ(boxes.shown.at(0).text, kEndOfListQuestion);
}

TEST_F(TypingInFindBoxTest, FindWalksTitlesHoldingTheWordAfterAMatchInside) {
    ASSERT_EQ(Type("throat").row, 7);
    // The typed match inside a title leaves the finder looking inside titles for this text, so
    // Find accepts Strep throat. Without it Find goes by beginnings, as "fever" shows in
    // FindInListTest.
    const auto next = Find("throat", 7);
    EXPECT_EQ(next.row, 8);
    EXPECT_EQ(next.match, CListFinder::Match::InsideTitle);
    boxes.answers = {MessageResult::Yes};
    EXPECT_EQ(Find("throat", 8).row, 7) << "after the question, from the top";
    EXPECT_EQ(boxes.shown.at(0).text, kEndOfListQuestion);

    boxes.shown.clear();
    EXPECT_EQ(Type("res").outcome, CListFinder::Outcome::Nothing);
    EXPECT_EQ(Find("res", 0).outcome, CListFinder::Outcome::NotFound);
    EXPECT_EQ(boxes.shown.at(0).text, "Unable to find res.");
}

TEST(FindInListMessage, NotFoundIsCutAt49Characters) {
    const std::string text(45, 'x');
    const std::string message = NotFoundMessage(text);
    EXPECT_EQ(message.size(), 49u);
    // The fixed words and their space take 15 characters, which leaves room for 34 of the 45. The
    // closing full stop is cut off too.
    EXPECT_EQ(message, "Unable to find " + std::string(34, 'x'));
    EXPECT_EQ(NotFoundMessage("ab"), "Unable to find ab.");
}

TEST(FindInListEmptyBook, NoTopicsFindsNothingWithoutLooping) {
    const LaidOutBook book({});
    const CTopicListModel model = book.Ordinary();
    RecordingMessageBoxes boxes;
    CListFinder finder;
    // The count passed is 0, not the 9 that book.RecordCount() gives. Advisors would match "a", so
    // it is the count that makes this NotFound, and the wrap must end without a record to visit.
    EXPECT_EQ(finder.Find("a", 0, model, book.titles, 0, boxes).outcome,
              CListFinder::Outcome::NotFound);
}

TEST(OpeningALine, RequestTakesTopicAndSectionFromTheRecordNumber) {
    const LaidOutBook book({"Abscess", "Acne"});
    CTopicListModel model(&book.titles); // every listable entry, as in a search result
    model.AttachSource(std::make_shared<VectorEntrySource>(book.entries));
    struct Case {
        std::uint32_t record;
        std::uint32_t topicKey;
        TopicSection section;
        const char* title;
        const char* caption;
    };
    // The record number's remainder by 3 picks the section: 13 leaves 1 for Info, 14 leaves 2 for
    // Hello, 15 leaves 0 for Extra. All three lead to the key of record 13 with its kind kept;
    // record 4 has kind 0, so its key is plain 4.
    const Case cases[] = {
        {13, 0x3000D, TopicSection::Info, "Acne", "Acne"},
        {14, 0x3000D, TopicSection::Hello, "Acne", "Acne - Hello, Doctor?"},
        {15, 0x3000D, TopicSection::Extra, "Acne", "Acne - Extra! Extra!"},
        {4, 4, TopicSection::Info, "Advisors", "Advisors"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const auto [request, section] =
            RequestForRow(model, model.RowOfRecord(c.record), book.titles, "acne|skin", true);
        EXPECT_EQ(static_cast<std::uint32_t>(request.topicKey), c.topicKey);
        EXPECT_EQ(section, c.section);
        EXPECT_EQ(request.title, c.title);
        EXPECT_EQ(request.searchText, "acne|skin");
        EXPECT_TRUE(request.wholeWord);
        // The caption the look-up compares is the one the window will carry.
        EXPECT_EQ(CaptionFor(request.title, section), c.caption);
    }
    EXPECT_EQ(CaptionFor("Acne - Hello, Doctor?", TopicSection::Hello), "Acne - Hello, Doctor?");
    EXPECT_EQ(TopicTitleOf("Acne - Extra! Extra!"), "Acne");
    // Cutting here would leave an empty title, so an ending that is the whole text is kept.
    EXPECT_EQ(TopicTitleOf("- Hello, Doctor?"), "- Hello, Doctor?") << "only after the start";
}

TEST(ListCommands, EnablingFollowsTheSelectedEntry) {
    struct Case {
        const char* label;
        std::vector<std::uint32_t> entries;
        std::int32_t row;
        ListCommandState expected;
    };
    // After the first case, row 0 is the entry at position 1, behind the zero entry. The section
    // comes from the number in the entry, not from its position: 0x3000B is record 11, which
    // leaves 2 by 3, a Hello line. Expected values stand in the order topic information, Hello,
    // Extra, bookmark.
    const Case cases[] = {
        {"no rows", {Make(5, 0, 0, false)}, 0, {}},
        {"one real hit", {0, Make(0x3000A, 0, 0, true)}, 0, {true, false, false, true}},
        {"the placeholder", {0, Make(0x50000, 0, 0, true)}, 0, {}},
        {"a Hello line",
         {0, Make(0x3000B, 0, 0, true), Make(1, 0, 0, true)},
         0,
         {true, true, false, true}},
        {"an Extra line",
         {0, Make(0x3000C, 0, 0, true), Make(1, 0, 0, true)},
         0,
         {true, false, true, true}},
        {"front matter",
         {0, Make(7, 0, 0, true), Make(10, 0, 0, true)},
         0,
         {true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MapTitles titles;
        CTopicListModel model(&titles);
        model.AttachSource(std::make_shared<VectorEntrySource>(c.entries));
        const ListCommandState state = CommandStateOf(model, c.row, true);
        EXPECT_EQ(state.topicInformation, c.expected.topicInformation);
        EXPECT_EQ(state.hello, c.expected.hello);
        EXPECT_EQ(state.extra, c.expected.extra);
        EXPECT_EQ(state.bookmark, c.expected.bookmark);
    }
}

TEST(ListSetup, ResultListKeepsItsSearchAndCountsItsHits) {
    CSearchHits hits(20);
    // Record 1 and the eleven from 10 to 20 make the 12 in the title; the order of setting does
    // not matter.
    for (const std::int32_t r : {1, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 12}) {
        hits.Set(r);
    }
    const TopicListSpec result = SearchResultList(21, hits, "fever", true);
    EXPECT_EQ(result.title, "Search Result  - 12 topics found");
    EXPECT_EQ(result.icon, 145);
    EXPECT_EQ(result.hitCount, 12u);
    EXPECT_EQ(result.query, "fever");
    EXPECT_TRUE(result.wholeWord);
    EXPECT_EQ(result.filter[0], 1);
    EXPECT_EQ(result.filter[2], 0);
    EXPECT_EQ(result.filter[12], 1);

    const TopicListSpec ordinary = OrdinaryList(8);
    EXPECT_EQ(ordinary.title, "List of Topics");
    EXPECT_EQ(ordinary.icon, 144);
    EXPECT_EQ(ordinary.filter, (std::vector<std::uint16_t>{0, 1, 0, 0, 1, 0, 0, 1}));

    MapTitles titles;
    CTopicListModel model(&titles);
    model.AttachSource(std::make_shared<VectorEntrySource>(std::vector<std::uint32_t>(9, 0)));
    EXPECT_FALSE(AttachListFilter(model, ordinary)) << "a filter of another size is refused";
}

TEST(ListSetup, PaneAndFrameSizes) {
    // The list is 8 pixels smaller than the pane each way, but at least 172 by 92: 181 by 99 gives
    // 173, and 91 raised to 92.
    const std::pair<Size, Size> panes[] = {{{150, 80}, {172, 92}},
                                           {{400, 300}, {392, 292}},
                                           {{180, 100}, {172, 92}},
                                           {{181, 99}, {173, 92}},
                                           {{0, 0}, {172, 92}}};
    for (const auto& [pane, list] : panes) {
        EXPECT_EQ(ListWindowSizeFor(pane), list) << pane.width << "x" << pane.height;
    }

    CListFramePlacer placer;
    const Size client{800, 600};
    // Each frame gets 24 wider, and the first is 600 - 64 = 536 high. The next two are 22 and 44
    // less, 514 and 492, so the tops step down while the bottom edge stays at 536.
    EXPECT_EQ(placer.Place(Rect{0, 0, 300, 200}, client), (Rect{0, 0, 324, 536}));
    EXPECT_EQ(placer.Place(Rect{22, 22, 322, 222}, client), (Rect{22, 22, 346, 536}));
    EXPECT_EQ(placer.Place(Rect{44, 44, 344, 244}, client), (Rect{44, 44, 368, 536})) << "- 44";
    EXPECT_EQ(placer.Place(Rect{0, 0, 300, 200}, client), (Rect{0, 0, 324, 536})) << "restarts";
    EXPECT_EQ(placer.Place(Rect{0, 0, 300, 700}, client), (Rect{0, 0, 324, 700}))
        << "a frame taller than the client keeps its height";
    CListFramePlacer restarted; // the corner list came back while deeper ones stayed open
    (void)restarted.Place(Rect{0, 0, 300, 200}, client);
    // The height goes by how many lists were placed since the corner, not by the frame's top. This
    // is the second, so 514 high; from 88 that would reach 602, and the bottom is held at 600.
    EXPECT_EQ(restarted.Place(Rect{88, 88, 388, 288}, client), (Rect{88, 88, 412, 600}))
        << "never below the client area";
    CListFramePlacer alone;
    EXPECT_EQ(alone.Place(Rect{0, 0, 100, 100}, std::nullopt), (Rect{0, 0, 124, 236}));
}

TEST(ListSetup, DesktopEntrySavesEntriesAndDiscardRemovesThem) {
    MemoryFileSystem files;
    ProfileFile settings(files, "/q.ini");
    MapTitles titles;
    CTopicListModel model(&titles);
    model.AttachSource(
        std::make_shared<VectorEntrySource>(std::vector<std::uint32_t>{0, 0x10000001, 7}));

    EXPECT_FALSE(SaveListDocument(settings, files, 3, "/u/", model, true, true))
        << "a search result is never saved";
    ASSERT_TRUE(SaveListDocument(settings, files, 3, "/u/", model, false, true));
    EXPECT_EQ(settings.ReadInt("DOCUMENT3", "sort", 0), 1);
    // Each entry is written as four bytes, lowest first, entry 0 included: 0x10000001 becomes 1,
    // 0, 0, 0x10.
    EXPECT_EQ(files.files["/u/Generic.3"],
              (std::vector<std::uint8_t>{0, 0, 0, 0, 1, 0, 0, 0x10, 7, 0, 0, 0}));
    EXPECT_EQ(TakeListDocument(settings, 3), "/u/Generic.3");
    EXPECT_EQ(settings.ReadText("DOCUMENT3", "generic", "gone"), "gone");

    ASSERT_TRUE(SaveListDocument(settings, files, 3, "/u/", model, false, false));
    EXPECT_EQ(settings.ReadInt("DOCUMENT3", "sort", 0), 0);
    // Placed by hand so that the discard has a second file to remove along with Generic.3.
    files.Put("/u/Class.3", "x");
    DiscardListDocument(settings, files, 3, "/u/");
    EXPECT_FALSE(files.Exists("/u/Generic.3"));
    EXPECT_FALSE(files.Exists("/u/Class.3"));
    EXPECT_EQ(settings.ReadText("DOCUMENT3", "generic", "gone"), "gone");

    // A failed write has to be reported and must leave no file behind.
    files.failReplace = true;
    EXPECT_FALSE(SaveListDocument(settings, files, 4, "/u/", model, false, false));
    EXPECT_FALSE(files.Exists("/u/Generic.4"));
}

} // namespace
} // namespace qvr::test
