/*
 * Checks the writers of two list files: a filter holding a list kind and 16-bit words, and a saved
 * list that copies 4-byte entries. The results are compared byte for byte, and one filter is also
 * read back through CRecordFileSet into CChapterTree, so writer and reader have to agree on the
 * layout. The files live in memory, where a flag makes replacing them fail.
 */
#include "content/ListFiles.h"

#include "content/ChapterTree.h"
#include "tests/support/BookFileBuilder.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/MemoryFileSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace qvr {
namespace {

class ListFilesTest : public ::testing::Test {
protected:
    test::MemoryFileSystem files;
    test::FakeSystemInfo system;
};

TEST_F(ListFilesTest, FilterFileHoldsTheListKindAndOneWordPerEntry) {
    // The 9 in word 0 does not reach the file: the list kind takes its place. The remaining words
    // are stored low byte first, so 0x0102 ends the file as 2, 1.
    const std::vector<std::uint16_t> words = {9, 1, 0, 0x0102};
    struct Case {
        ListKind kind;
        std::uint8_t word0;
    };
    for (const Case c : {Case{ListKind::Ordinary, 0}, Case{ListKind::SearchResult, 1}}) {
        SCOPED_TRACE(c.word0);
        ASSERT_TRUE(WriteListFilter(files, "/user/NORMAL.QVR", c.kind, words));
        EXPECT_EQ(files.files["/user/NORMAL.QVR"],
                  (std::vector<std::uint8_t>{c.word0, 0, 1, 0, 0, 0, 2, 1}));
    }
}

TEST_F(ListFilesTest, WrittenFilterIsReadBackByTheTree) {
    files.files["/ChptTree.MED"] = test::Words32({1u << 28, 1u << 28, 1u << 28, 1u << 28});
    // Entry n is checked against word n - 1. Word 0 is given as 0, yet entry 1 is shown because
    // writing replaces it with 1, the kind of a search result.
    const std::vector<std::uint16_t> words = {0, 1, 0, 1};
    ASSERT_TRUE(WriteListFilter(files, "/UNTITLED.QVR", ListKind::SearchResult, words));
    const auto entries = CRecordFileSet::Create(files, system);
    const auto filter = CRecordFileSet::Create(files, system);
    ASSERT_TRUE(entries->AddFile("/ChptTree.MED", kChapterTreeEntrySize));
    ASSERT_TRUE(filter->AddFile("/UNTITLED.QVR", kListFilterWordSize));
    CChapterTree tree(entries.get());
    ASSERT_TRUE(tree.SetFilter(filter.get()));
    EXPECT_TRUE(tree.Shown(1)) << "word 0 is the list kind, 1 for a search result";
    EXPECT_TRUE(tree.Shown(2));
    EXPECT_FALSE(tree.Shown(3));
    EXPECT_TRUE(tree.Shown(4));
}

TEST_F(ListFilesTest, FailedWritesLeaveNoFileBehind) {
    files.Put("/user/NORMAL.QVR", "stale");
    files.Put("/user/Generic.2", "stale");
    files.files["/ChptTree.MED"] = test::Words32({1, 2});
    const auto entries = CRecordFileSet::Create(files, system);
    ASSERT_TRUE(entries->AddFile("/ChptTree.MED", kChapterTreeEntrySize));
    // A failed write must also remove the older file, or a reader would take the stale list for
    // the new one.
    files.failReplace = true;
    const std::vector<std::uint16_t> words = {0, 1};
    EXPECT_FALSE(WriteListFilter(files, "/user/NORMAL.QVR", ListKind::Ordinary, words));
    EXPECT_FALSE(WriteSavedList(files, "/user/Generic.2", *entries));
    EXPECT_FALSE(files.Exists("/user/NORMAL.QVR"));
    EXPECT_FALSE(files.Exists("/user/Generic.2"));
}

TEST_F(ListFilesTest, SavedListCopiesEveryEntry) {
    const auto image = test::Words32({0x10000005, 0x80300006, 7});
    files.files["/ChptTree.MED"] = image;
    const auto entries = CRecordFileSet::Create(files, system);
    ASSERT_TRUE(entries->AddFile("/ChptTree.MED", kChapterTreeEntrySize));
    EXPECT_EQ(SavedListFileName(3), "Generic.3");
    ASSERT_TRUE(WriteSavedList(files, "/user/Generic.3", *entries));
    EXPECT_EQ(files.files["/user/Generic.3"], image);

    const auto words = CRecordFileSet::Create(files, system);
    // The same 12 bytes opened as 2-byte records, so the refusal rests on the record size and not
    // on the contents.
    ASSERT_TRUE(words->AddFile("/ChptTree.MED", kListFilterWordSize));
    EXPECT_FALSE(WriteSavedList(files, "/user/Generic.4", *words))
        << "only 4-byte entries make a saved list";
}

} // namespace
} // namespace qvr
