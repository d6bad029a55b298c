/*
 * Feeds a topic list model with hand-made 32-bit entries and 16-bit filter words from sources in
 * memory, and checks the rows that come out. A source is attached first and a filter after it, or
 * both in one call; the rows are the entries that pass, so row numbers and entry numbers drift
 * apart. Row texts and the first-letter search draw on a separate titles object, and saving goes
 * to a file system in memory.
 */
#include "navigation/TopicListModel.h"

#include "tests/navigation/NavigationFixtures.h"
#include "tests/support/MemoryFileSystem.h"

#include <gtest/gtest.h>

namespace qvr::test {
namespace {

using chapter::Make;

// Entry 0 is listable and its word is 1, so it is a row in every case and the count is 1 or 2
// depending on the second entry. That entry needs both its listable bit and bit 0 of its word: 3
// has bit 0 set and passes, 2 does not.
TEST(TopicListModel, ListableBitAndFilterDecideTheRows) {
    struct Case {
        const char* label;
        bool listable;
        std::uint16_t word;
        bool row;
    };
    const Case cases[] = {
        {"listable, word 1", true, 1, true},
        {"listable, word 0", true, 0, false},
        {"listable, word 2 (other mask bit)", true, 2, false},
        {"listable, word 3", true, 3, true},
        {"not listable, word 1", false, 1, false},
        {"not listable, word 0", false, 0, false},
    };
    for (const Case& c : cases) {
        MapTitles titles;
        CTopicListModel model(&titles);
        ASSERT_TRUE(model.AttachSource(std::make_shared<VectorEntrySource>(
            std::vector<std::uint32_t>{Make(0, 0, 0, true), Make(5, 0, 0, c.listable)})));
        EXPECT_EQ(model.RowCount(), c.listable ? 2 : 1) << c.label << " without a filter";
        ASSERT_TRUE(model.AttachFilter(
            std::make_shared<VectorFilterSource>(std::vector<std::uint16_t>{1, c.word})));
        EXPECT_EQ(model.RowCount(), c.row ? 2 : 1) << c.label;
        // The last row has key 5 when the second entry is shown; otherwise the only row left is
        // entry 0 with key 0.
        EXPECT_EQ(model.RowKey(model.RowCount() - 1), c.row ? 5u : 0u) << c.label;
    }
}

// The book puts an entry that is no record before its topics, so two titles make three entries and
// a filter of two words does not fit. Its words are 0 and would hide the topics if applied; the
// two rows left show that it was dropped and the source kept.
TEST(TopicListModel, FilterOfAnotherSizeIsDroppedAndFails) {
    Book book({"Acne", "Burns"});
    CTopicListModel model(&book.titles);
    ASSERT_TRUE(model.AttachSource(book.Source()));
    EXPECT_FALSE(
        model.AttachFilter(std::make_shared<VectorFilterSource>(std::vector<std::uint16_t>{0, 0})));
    EXPECT_FALSE(model.HasFilter());
    EXPECT_EQ(model.RowCount(), 2);
    CTopicListModel empty(&book.titles);
    EXPECT_FALSE(empty.AttachSource(nullptr));
    EXPECT_EQ(empty.RowCount(), 0);
}

// The arguments of Make used here are key, icon, level, the listable bit and the variant bit. All
// five entries are listable and no filter is attached, so row numbers equal entry numbers.
TEST(TopicListModel, TextsKeysIconsAndPlaceholder) {
    MapTitles titles;
    titles.titles[4] = "Burns";
    titles.titles[0x50000] = "never shown";
    CTopicListModel model(&titles);
    ASSERT_TRUE(model.AttachSource(std::make_shared<VectorEntrySource>(std::vector<std::uint32_t>{
        Make(4, 3, 0, true), Make(4, 3, 0, true, true), Make(0x50000, 0, 0, true),
        Make(7, 0, 0, true), Make(4, 31, 1, true, true)})));
    std::string text;
    model.TextOfRow(0, text);
    EXPECT_EQ(text, "Burns");
    // Key 0x50000 gives the fixed text even though the titles hold one for it.
    model.TextOfRow(2, text);
    EXPECT_EQ(text, "No items in list.");
    model.TextOfRow(3, text);
    EXPECT_EQ(text, ""); // no such title
    model.TextOfRow(9, text);
    EXPECT_EQ(text, "");
    // The icon shown is the stored number less one, plus one with the variant bit: 3 gives 2, 3
    // with the bit gives 3, and 31 with the bit gives 31.
    EXPECT_EQ(model.IconOfRow(0), 2);
    EXPECT_EQ(model.IconOfRow(1), 3);
    EXPECT_EQ(model.IconOfRow(3), -1); // icon 0 without the variant bit: none
    EXPECT_EQ(model.IconOfRow(4), 31);
    EXPECT_EQ(model.RowKey(2), 0x50000u);
    EXPECT_EQ(model.ItemData(3), 3);
    // Rows 0 to 3 are at level 0; the last entry is at level 1 and is not counted.
    EXPECT_EQ(model.TopLevelCount(), 4);
    // A width of 300 is raised to 400, while 900 is returned unchanged.
    EXPECT_EQ(model.WidthInPixels(300), 400);
    EXPECT_EQ(model.WidthInPixels(900), 900);

    CTopicListModel untitled(nullptr);
    ASSERT_TRUE(untitled.AttachSource(
        std::make_shared<VectorEntrySource>(std::vector<std::uint32_t>{Make(4, 3, 0, true)})));
    untitled.TextOfRow(0, text);
    EXPECT_EQ(text, "");
}

// The levels are 0, 1, 1, 2, 0, 2. Row 3 at level 2 therefore belongs to row 2, the closer of the
// two rows at level 1. A top-level row and a row number past the end both give -1.
TEST(TopicListModel, ParentRowIsTheNearestRowOneLevelUp) {
    CTopicListModel model(nullptr);
    ASSERT_TRUE(model.AttachSource(std::make_shared<VectorEntrySource>(std::vector<std::uint32_t>{
        Make(1, 0, 0, true), Make(2, 0, 1, true), Make(3, 0, 1, true), Make(4, 0, 2, true),
        Make(5, 0, 0, true), Make(6, 0, 2, true)})));
    EXPECT_EQ(model.ParentRow(0), -1);
    EXPECT_EQ(model.ParentRow(1), 0);
    EXPECT_EQ(model.ParentRow(2), 0);
    EXPECT_EQ(model.ParentRow(3), 2);
    EXPECT_EQ(model.ParentRow(4), -1);
    EXPECT_EQ(model.ParentRow(40), -1);
}

TEST(TopicListModel, FirstLetterSearch) {
    Book book(
        {"Acne", "Hay fever", "Headache", "heat rash", "Hiccups", "Insomnia", "Itching", "Hives"});
    CTopicListModel model(&book.titles);
    ASSERT_TRUE(model.AttachSource(book.Source()));
    // The string is both input and output: FindRow changes the letter to upper case in place, so
    // each search sets it anew.
    std::string typed = "h";
    EXPECT_EQ(model.FindRow(typed), 1); // entry 0 describes no record and is no row
    EXPECT_EQ(typed, "H");
    typed = "zebra";
    EXPECT_EQ(model.FindRow(typed), -1);
    typed = "";
    EXPECT_EQ(model.FindRow(typed), -1);

    // With the first H filtered out the next H that the filter keeps is taken; "heat rash" does
    // not begin with exactly "H".
    std::vector<std::uint16_t> words(book.entries.size(), 1);
    words[2] = 0; // Hay fever
    words[3] = 0; // Headache
    ASSERT_TRUE(model.AttachFilter(std::make_shared<VectorFilterSource>(words)));
    typed = "h";
    EXPECT_EQ(model.FindRow(typed), 2); // rows: Acne, heat rash, Hiccups, ...
    std::string text;
    model.TextOfRow(2, text);
    EXPECT_EQ(text, "Hiccups");

    // The search goes no further than the next letter's first entry: Hives lies beyond it.
    words[5] = 0; // Hiccups
    words[6] = 0; // Insomnia, the next letter's first entry
    ASSERT_TRUE(model.AttachFilter(std::make_shared<VectorFilterSource>(words)));
    typed = "H";
    // Hives is still a row, number 3 after Acne, heat rash and Itching, yet it is not found.
    // Insomnia ends the search although the filter hides it.
    EXPECT_EQ(model.FindRow(typed), -1);
}

// Gives the same source and filter to two models, one in two calls and one in a single call, and
// requires equal results and equal rows. The two-step model serves as the reference, so no
// expected rows are written out.
TEST(TopicListModel, EntriesAndFilterAtOnceMakeTheRowsOfOneAfterTheOther) {
    Book book({"Acne", "Burns", "Colds", "Cough"});
    struct Case {
        const char* label;
        std::shared_ptr<VectorFilterSource> filter;
    };
    const std::size_t n = book.entries.size();
    // Four titles make five entries. Word 2 belongs to Burns, so this filter leaves Acne, Colds
    // and Cough.
    std::vector<std::uint16_t> some(n, 1);
    some[2] = 0;
    const Case cases[] = {
        {"every entry", std::make_shared<VectorFilterSource>(std::vector<std::uint16_t>(n, 1))},
        {"some entries", std::make_shared<VectorFilterSource>(some)},
        {"a filter of another size",
         std::make_shared<VectorFilterSource>(std::vector<std::uint16_t>(n + 1, 1))},
        {"no filter", nullptr},
    };
    for (const Case& c : cases) {
        CTopicListModel apart(&book.titles);
        ASSERT_TRUE(apart.AttachSource(book.Source()));
        const bool filtered = apart.AttachFilter(c.filter);
        CTopicListModel together(&book.titles);
        // The result speaks for the filter too: with six words for five entries it is false,
        // although the entries are attached and give their rows.
        EXPECT_EQ(together.AttachSource(book.Source(), c.filter), filtered) << c.label;
        EXPECT_EQ(together.HasFilter(), apart.HasFilter()) << c.label;
        // Fatal on a mismatch, so that the loop below does not ask one model for rows that only
        // the other has.
        ASSERT_EQ(together.RowCount(), apart.RowCount()) << c.label;
        for (std::int32_t row = 0; row < apart.RowCount(); ++row) {
            EXPECT_EQ(together.RowKey(row), apart.RowKey(row)) << c.label << " row " << row;
        }
    }
    CTopicListModel none(&book.titles);
    EXPECT_FALSE(none.AttachSource(nullptr, std::make_shared<VectorFilterSource>(some)));
    EXPECT_EQ(none.RowCount(), 0);
}

TEST(TopicListModel, FirstLetterSearchFollowsTheEntriesAttachedLast) {
    Book book({"Acne", "Burns", "Colds"});
    CTopicListModel model(&book.titles);
    ASSERT_TRUE(model.AttachSource(book.Source()));
    std::string typed = "c";
    EXPECT_EQ(model.FindRow(typed), 2);
    // Only Colds and Acne now, in that order: the letters are looked up again.
    ASSERT_TRUE(model.AttachSource(std::make_shared<VectorEntrySource>(
        std::vector<std::uint32_t>{book.entries[0], book.entries[3], book.entries[1]})));
    typed = "c";
    // Colds was entry 3 and is now entry 1, which is row 0 because entry 0 is no row. Letter
    // positions kept from the first source would miss it, and would still find a B.
    EXPECT_EQ(model.FindRow(typed), 0);
    typed = "b";
    EXPECT_EQ(model.FindRow(typed), -1);
    typed = "a";
    EXPECT_EQ(model.FindRow(typed), 1);
}

// The letter search does find the title of entry 0, but the entry is not listable and so has no
// row number to return.
TEST(TopicListModel, FoundEntryThatIsNoRowGivesNone) {
    MapTitles titles;
    titles.titles[1] = "Hives";
    CTopicListModel model(&titles);
    ASSERT_TRUE(model.AttachSource(
        std::make_shared<VectorEntrySource>(std::vector<std::uint32_t>{Make(1, 0, 0, false)})));
    std::string typed = "h";
    EXPECT_EQ(model.FindRow(typed), -1);
}

TEST(TopicListModel, SaveEntriesWritesEveryEntryFourBytesEach) {
    Book book({"Acne", "Burns", "Colds"});
    CTopicListModel model(&book.titles);
    ASSERT_TRUE(model.AttachSource(book.Source()));
    std::vector<std::uint16_t> words(book.entries.size(), 0);
    // All words are 0, so no row is left; the file must hold the entries all the same: three
    // topics and entry 0 at four bytes each make 16.
    ASSERT_TRUE(model.AttachFilter(std::make_shared<VectorFilterSource>(words)));
    MemoryFileSystem files;
    ASSERT_TRUE(model.SaveEntries(files, "/user/Generic.1"));
    const auto& bytes = files.files.at("/user/Generic.1");
    ASSERT_EQ(bytes.size(), 16u);
    // Puts entry 1 together from bytes 4 to 7, lowest byte first, which fixes the byte order of
    // the file. The cast keeps the top byte from being shifted into the sign bit of an int.
    const std::uint32_t second = bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) |
                                 (static_cast<std::uint32_t>(bytes[7]) << 24);
    EXPECT_EQ(second, book.entries[1]);
    // Makes the file system refuse the write, which SaveEntries has to pass on as false.
    files.failReplace = true;
    EXPECT_FALSE(model.SaveEntries(files, "/user/Generic.2"));
    CTopicListModel empty(nullptr);
    EXPECT_FALSE(empty.SaveEntries(files, "/user/Generic.3"));
}

} // namespace
} // namespace qvr::test
