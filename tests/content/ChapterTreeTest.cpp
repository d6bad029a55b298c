/*
 * Checks how the 32 bits of a chapter tree entry split into fields, and how CChapterTree answers
 * by entry number from a tree file, a titles file and an optional filter. The entry tests need no
 * files; the others use a fixture that opens small images from an in-memory file system and builds
 * the tree over them. Besides good data they fix the answers for missing files, entries out of
 * range, inconsistent levels and files cut short.
 */
#include "content/ChapterTree.h"

#include "tests/support/BookFileBuilder.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/MemoryFileSystem.h"

#include "tests/support/RecordFileSetBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qvr {
namespace {

// As the cases below show, an entry holds the number in bits 0 to 15, the kind in 16 to 19, the
// icon in 20 to 24, the level in 25 to 27 and these two flags in 28 and 31; bits 29 and 30 are not
// read.
constexpr std::uint32_t kListable = 1u << 28;
constexpr std::uint32_t kVariant = 1u << 31;

TEST(ChapterTreeEntryTest, DecodesEveryField) {
    struct Case {
        const char* label;
        std::uint32_t value;
        std::uint32_t key;
        int kind;
        int icon;
        int level;
        bool listable;
        bool variant;
        int iconIndex;
        bool placeholder;
        bool bookmarkable;
    };
    // The icon table index is the icon less one, plus one with the variant bit: icon 3 gives 2 or
    // 3, icon 0 gives -1 or 0. Kinds 5 and 15 are placeholders, 3 and 4 can be bookmarked, and
    // kind 0 is neither.
    const Case cases[] = {
        {"listable number 5", kListable | 5, 5, 0, 0, 0, true, false, -1, false, false},
        {"kind 5 is a placeholder", 5u << 16, 5u << 16, 5, 0, 0, false, false, -1, true, false},
        {"kind 15", 15u << 16, 15u << 16, 15, 0, 0, false, false, -1, true, false},
        {"kind 3 can be bookmarked", (3u << 16) | 10, (3u << 16) | 10, 3, 0, 0, false, false, -1,
         false, true},
        {"kind 4 can be bookmarked", 4u << 16, 4u << 16, 4, 0, 0, false, false, -1, false, true},
        {"icon 3", 3u << 20, 0, 0, 3, 0, false, false, 2, false, false},
        {"icon 3 with the variant bit", (3u << 20) | kVariant, 0, 0, 3, 0, false, true, 3, false,
         false},
        {"icon 0 with the variant bit", kVariant, 0, 0, 0, 0, false, true, 0, false, false},
        {"level 7", 7u << 25, 0, 0, 0, 7, false, false, -1, false, false},
        {"unused bits are not read", 3u << 29, 0, 0, 0, 0, false, false, -1, false, false},
        {"every bit set", 0xFFFFFFFFu, 0xFFFFF, 15, 31, 7, true, true, 31, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ChapterTreeEntry entry(c.value);
        EXPECT_EQ(entry.RecordKey(), c.key);
        EXPECT_EQ(entry.Number(), c.key & 0xFFFF);
        EXPECT_EQ(entry.Kind(), c.kind);
        EXPECT_EQ(entry.Icon(), c.icon);
        EXPECT_EQ(entry.Level(), c.level);
        EXPECT_EQ(entry.Listable(), c.listable);
        EXPECT_EQ(entry.IconVariant(), c.variant);
        EXPECT_EQ(entry.IconTableIndex(), c.iconIndex);
        EXPECT_EQ(entry.IsPlaceholder(), c.placeholder);
        EXPECT_EQ(entry.IsBookmarkable(), c.bookmarkable);
    }
}

TEST(ChapterTreeEntryTest, ComposeAndBytesRoundTrip) {
    const auto entry = ChapterTreeEntry::Compose({.recordKey = (3u << 16) | 700,
                                                  .icon = 9,
                                                  .level = 2,
                                                  .listable = true,
                                                  .iconVariant = true});
    EXPECT_EQ(entry.RecordKey(), (3u << 16) | 700);
    EXPECT_EQ(entry.Icon(), 9);
    EXPECT_EQ(entry.Level(), 2);
    EXPECT_TRUE(entry.Listable());
    EXPECT_TRUE(entry.IconVariant());
    const auto bytes = test::Words32({entry.Value()});
    EXPECT_EQ(ChapterTreeEntry::FromBytes(bytes), entry);
    EXPECT_EQ(ChapterTreeEntry::FromBytes(std::span(bytes).first(3)), std::nullopt);
    // Values too large lose their high bits and are not clamped: the key keeps 20 bits, icon 40
    // becomes 8 in 5 bits, level 9 becomes 1 in 3. Nothing spills into the next field.
    EXPECT_EQ(ChapterTreeEntry::Compose({.recordKey = 0xFFFFFFFF, .icon = 40, .level = 9}).Value(),
              0xFFFFFu | (8u << 20) | (1u << 25))
        << "each field is cut to its width";
}

// Holds the files and what is opened on them. Members are destroyed in reverse order, so files and
// system outlive the sets made with them. Tree() passes plain pointers to tree_ and titles_, so a
// test fills these first and keeps them while it uses the tree.
class ChapterTreeTest : public ::testing::Test {
protected:
    std::unique_ptr<CRecordFileSet> MakeSet(const std::string& path,
                                            const std::vector<std::uint8_t>& image,
                                            std::uint16_t recordSize) {
        auto set = test::MakeRecordFileSet(files, system, path, image, recordSize);
        EXPECT_TRUE(set);
        return set;
    }
    // The values become entries 1, 2, 3 and so on; there is no entry 0.
    void UseEntries(std::initializer_list<std::uint32_t> values) {
        tree_ = MakeSet("/ChptTree.MED", test::Words32(values), kChapterTreeEntrySize);
    }
    // Record keys count the texts from 1, so key 2 is the second text; key 0 gives the first one.
    // A failed ASSERT here ends only this helper, not the test that called it.
    void UseTitles(std::initializer_list<std::string_view> texts) {
        test::PairedFileBuilder(texts).PutInto(files, "/CHTITLE");
        titles_ = std::make_unique<CRecordFile>(files, system);
        ASSERT_TRUE(titles_->OpenPaired("/CHTITLE.MED", "/CHTITLE.MDX"));
    }
    std::unique_ptr<CRecordFileSet> MakeFilter(std::initializer_list<std::uint16_t> words) {
        return MakeSet("/NORMAL.QVR", test::Words16(words), kListFilterWordSize);
    }
    CChapterTree Tree() const { return CChapterTree(tree_.get(), titles_.get()); }

    test::MemoryFileSystem files;
    test::FakeSystemInfo system;
    std::unique_ptr<CRecordFileSet> tree_;
    std::unique_ptr<CRecordFile> titles_;
};

TEST_F(ChapterTreeTest, AnswersFieldsPerEntryNumber) {
    UseTitles({"Credits", "Burns   ", "Hello", "Extra"});
    UseEntries({0, kListable | 2, (7u << 20) | (1u << 25) | kVariant | 3});
    const auto tree = Tree();
    EXPECT_EQ(tree.EntryCount(), 3);
    EXPECT_EQ(tree.RecordKey(2), 2u);
    EXPECT_EQ(tree.Level(2), 0);
    EXPECT_TRUE(tree.Shown(2));
    EXPECT_EQ(tree.Text(2), "Burns") << "trailing blanks are removed";
    EXPECT_EQ(tree.Icon(3), 7);
    EXPECT_EQ(tree.Level(3), 1);
    EXPECT_TRUE(tree.IconVariant(3));
    EXPECT_FALSE(tree.Shown(3));
    EXPECT_EQ(tree.Text(3), "Hello");
}

TEST_F(ChapterTreeTest, DefaultsOutsideTheTree) {
    UseTitles({"Credits", "Burns"});
    // The one real entry has its fields set to something other than the defaults, so a look-up
    // that fell back on entry 1 would fail the checks. The default level is -1, which no real
    // entry can have.
    UseEntries({kListable | (5u << 20) | (2u << 25) | kVariant | 2});
    const CChapterTree withTree = Tree();
    const CChapterTree withoutTree(nullptr, titles_.get());
    struct Case {
        const char* label;
        const CChapterTree* tree;
        std::int32_t entry;
    };
    const Case cases[] = {
        {"entry 0", &withTree, 0},
        {"negative entry", &withTree, -4},
        {"past the count", &withTree, 2},
        {"no chapter tree", &withoutTree, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.tree->RecordKey(c.entry), 0u);
        EXPECT_EQ(c.tree->Icon(c.entry), 0);
        EXPECT_EQ(c.tree->Level(c.entry), -1);
        EXPECT_FALSE(c.tree->IconVariant(c.entry));
        EXPECT_FALSE(c.tree->Shown(c.entry));
        EXPECT_EQ(c.tree->Text(c.entry), "Credits") << "the text of record key 0";
        EXPECT_EQ(c.tree->Parent(c.entry), kNoEntry);
        EXPECT_TRUE(c.tree->Children(c.entry).empty());
    }
}

TEST_F(ChapterTreeTest, TextOfTheEntry) {
    UseTitles({"Credits", "Burns", "", "", "", "", "", "", "", "Sprains  "});
    // Entry 3 asks for key 11 of ten titles. Entry 4 asks for key 10, which exists, so its empty
    // text below comes from the missing titles file alone.
    UseEntries({kListable | (5u << 16), (3u << 16) | 10, 11, 10});
    const auto tree = Tree();
    EXPECT_EQ(tree.Text(1), "No items in list.") << "a placeholder, whatever the titles hold";
    EXPECT_EQ(tree.Text(2), "Sprains") << "kind bits do not take part in the look-up";
    EXPECT_EQ(tree.Text(3), "") << "a key past the titles";
    EXPECT_EQ(CChapterTree(tree_.get(), nullptr).Text(4), "") << "no titles file";
    EXPECT_EQ(CChapterTree(tree_.get(), nullptr).Text(1), "No items in list.");
}

TEST_F(ChapterTreeTest, CopyTextNeverPassesTheBuffer) {
    UseTitles({"Credits", "Nosebleed"});
    UseEntries({2});
    const auto tree = Tree();
    std::vector<char> storage(10, 'x');
    // Five bytes hold "Nose" and the ending null; the result counts the letters only, and the five
    // bytes after stay x. The expected string is given its length of 10 because the null inside
    // would end it early.
    EXPECT_EQ(tree.CopyText(1, std::span(storage).first(5)), 4u);
    EXPECT_EQ(std::string(storage.begin(), storage.end()), std::string("Nose\0xxxxx", 10));
    EXPECT_EQ(tree.CopyText(1, std::span(storage).first(0)), 0u);
    EXPECT_EQ(tree.CopyText(1, storage), 9u);
    EXPECT_STREQ(storage.data(), "Nosebleed");
}

TEST_F(ChapterTreeTest, FilterNarrowsListableEntriesOnly) {
    UseEntries({kListable | 1, kListable | 2, 3, kListable | 4, 5});
    // Filter word n belongs to entry n. A filter can only hide: entry 3 has word 1 but stays
    // hidden because its listable bit is clear.
    const auto filter = MakeFilter({0, 1, 1, 0, 2});
    auto tree = Tree();
    const std::vector<bool> unfiltered = {true, true, false, true, false};
    for (std::int32_t e = 1; e <= 5; ++e) {
        EXPECT_EQ(tree.Shown(e), unfiltered[e - 1]) << "entry " << e;
    }
    ASSERT_TRUE(tree.SetFilter(filter.get(), kTopicListFilterMask));
    EXPECT_TRUE(tree.HasFilter());
    struct Case {
        std::int32_t entry;
        bool shown;
        const char* why;
    };
    const Case cases[] = {
        {1, false, "listable, filter word 0"},           {2, true, "listable, filter word 1"},
        {3, false, "listable bit clear, filter word 1"}, {4, false, "listable, filter word 0"},
        {5, false, "listable bit clear, filter word 2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tree.Shown(c.entry), c.shown) << c.why;
    }
    EXPECT_EQ(tree.FilterWord(5), 2);
    ASSERT_TRUE(tree.SetFilter(filter.get(), 0));
    EXPECT_TRUE(tree.Shown(1)) << "a mask of 0 filters nothing out";
}

TEST_F(ChapterTreeTest, FilterOfTheWrongSizeIsRefused) {
    UseEntries({kListable | 1, kListable | 2, kListable | 3});
    auto tree = Tree();
    const auto good = MakeFilter({0, 0, 0});
    // Two words for three entries. Refusing it also drops the filter set before, so entry 2,
    // hidden until then by its word 0, shows again by its listable bit.
    const auto shorter = MakeFilter({0, 1});
    ASSERT_TRUE(tree.SetFilter(good.get()));
    EXPECT_FALSE(tree.Shown(2));
    EXPECT_FALSE(tree.SetFilter(shorter.get()));
    EXPECT_FALSE(tree.HasFilter()) << "the refused filter is dropped";
    EXPECT_TRUE(tree.Shown(2));
    EXPECT_FALSE(tree.SetFilter(nullptr));
}

TEST_F(ChapterTreeTest, SizesOfATreeAndItsFilter) {
    // 4000 bytes at 4 an entry and 2000 at 2 a word both make 1000, so the filter fits.
    tree_ = MakeSet("/ChptTree.MED", std::vector<std::uint8_t>(4000), kChapterTreeEntrySize);
    const auto filter =
        MakeSet("/NORMAL.QVR", std::vector<std::uint8_t>(2000), kListFilterWordSize);
    auto tree = Tree();
    EXPECT_EQ(tree.EntryCount(), 1000);
    EXPECT_TRUE(tree.SetFilter(filter.get()));
}

TEST_F(ChapterTreeTest, ParentsAndChildren) {
    // Levels 0, 1, 1, 2, 0. The parent is the nearest earlier entry one level up, so entry 3
    // passes over its sibling 2 to reach 1. Children gives direct children only: entry 4 is listed
    // under 3 and not under 1.
    UseEntries({0u << 25, 1u << 25, 1u << 25, 2u << 25, 0u << 25});
    const auto tree = Tree();
    EXPECT_EQ(tree.Parent(4), 3);
    EXPECT_EQ(tree.Parent(3), 1);
    EXPECT_EQ(tree.Parent(2), 1);
    EXPECT_EQ(tree.Parent(1), kNoEntry);
    EXPECT_EQ(tree.Parent(5), kNoEntry);
    EXPECT_EQ(tree.Children(1), (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(tree.Children(3), (std::vector<std::int32_t>{4}));
    EXPECT_TRUE(tree.Children(4).empty());
    EXPECT_TRUE(tree.Children(5).empty());
}

TEST_F(ChapterTreeTest, BrokenLevelsGiveNoParentFromAnotherBranch) {
    // Levels 1, 0, 2, 3. Entry 3 needs a parent of level 1; entry 1 has that level, but the level
    // 0 entry between them ends its branch, so the search must not go back past it. Entry 4 still
    // finds its parent in 3.
    UseEntries({1u << 25, 0u << 25, 2u << 25, 3u << 25});
    const auto tree = Tree();
    EXPECT_EQ(tree.Parent(1), kNoEntry) << "level 1 with nothing before it";
    EXPECT_EQ(tree.Parent(3), kNoEntry) << "level 2 right after a level 0";
    EXPECT_EQ(tree.Parent(4), 3);
    EXPECT_TRUE(tree.Children(1).empty());
    EXPECT_TRUE(tree.Children(2).empty()) << "a level-2 entry is no child of a level-0 one";
}

TEST_F(ChapterTreeTest, DamagedTreeFiles) {
    UseTitles({"Credits"});
    struct Case {
        const char* label;
        std::vector<std::uint8_t> image;
        std::int32_t entries;
    };
    const Case cases[] = {
        {"empty file", {}, 0},
        {"three bytes", {0xFF, 0xFF, 0xFF}, 0},
        {"an entry and a stray byte", {0x01, 0x00, 0x00, 0x10, 0x07}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        tree_ = MakeSet("/ChptTree.MED", c.image, kChapterTreeEntrySize);
        auto tree = Tree();
        EXPECT_EQ(tree.EntryCount(), c.entries);
        EXPECT_FALSE(tree.Entry(c.entries + 1));
        EXPECT_EQ(tree.Level(c.entries + 1), -1);
        EXPECT_EQ(tree.Text(c.entries + 1), "Credits");
        EXPECT_TRUE(tree.Children(0).empty());
        // The filter gets 1, 1 and 3 bytes in the three cases, that is 0, 0 and 1 whole words,
        // equal to the entry counts. A tree with no entries thus accepts a filter with no words.
        const auto filter = MakeSet("/NORMAL.QVR", std::vector<std::uint8_t>(2 * c.entries + 1),
                                    kListFilterWordSize);
        EXPECT_TRUE(tree.SetFilter(filter.get())) << "word count matches; the odd byte is ignored";
    }
}

} // namespace
} // namespace qvr
