/*
 * Checks that the topic list model gives the expected rows, texts and saved bytes when entries,
 * filter words and titles come from record files rather than plain vectors. The fixture first
 * writes a paired title file and a chapter tree into an in-memory file system and then opens them,
 * so each test starts from readable sets. The tests hand these sets to the model or wrap them in
 * the entry and title adapters, and compare what comes back with the literal entries.
 */
#include "navigation/RecordSources.h"

#include "navigation/TopicListModel.h"
#include "tests/support/BookFileBuilder.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/MemoryFileSystem.h"

#include "tests/support/RecordFileSetBuilder.h"

#include <gtest/gtest.h>

namespace qvr::test {
namespace {

using chapter::Make;

class RecordSourcesTest : public ::testing::Test {
protected:
    std::unique_ptr<CRecordFileSet> MakeSet(const std::string& path,
                                            const std::vector<std::uint8_t>& image,
                                            std::uint16_t recordSize) {
        auto set = test::MakeRecordFileSet(files, system, path, image, recordSize);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that must return the set.
        EXPECT_TRUE(set);
        return set;
    }
    void SetUp() override {
        // Titles are numbered from 1, so key 2 is "Burns   " and key 5 is "Colds". The trailing
        // blanks are there to show that a title is read back without its padding.
        PairedFileBuilder({"Credits", "Burns   ", "Hello", "Extra", "Colds"})
            .PutInto(files, "/CHTITLE");
        titleFile = std::make_unique<CRecordFile>(files, system);
        ASSERT_TRUE(titleFile->OpenPaired("/CHTITLE.MED", "/CHTITLE.MDX"));
        // Three of the six entries are listable: indexes 1, 4 and 5, with keys 2, 5 and 0x50000.
        // They become rows 0, 1 and 2.
        tree =
            MakeSet("/ChptTree.MED",
                    Words32({Make(1, 0, 0, false), Make(2, 3, 0, true), Make(3, 0, 1, false),
                             Make(4, 0, 1, false), Make(5, 3, 0, true), Make(0x50000, 0, 0, true)}),
                    kChapterTreeEntrySize);
    }

    // Declared ahead of the record files built on them: members are destroyed in reverse order, so
    // the title file and the tree go first.
    MemoryFileSystem files;
    FakeSystemInfo system;
    std::unique_ptr<CRecordFile> titleFile;
    std::unique_ptr<CRecordFileSet> tree;
};

TEST_F(RecordSourcesTest, ModelOverTheChapterTreeAndItsFilter) {
    RecordFileTitles titles(titleFile.get());
    CTopicListModel model(&titles);
    ASSERT_TRUE(model.AttachSource(tree.get()));
    EXPECT_EQ(model.EntryCount(), 6u);
    ASSERT_EQ(model.RowCount(), 3);
    std::string text;
    model.TextOfRow(0, text);
    EXPECT_EQ(text, "Burns");
    model.TextOfRow(1, text);
    EXPECT_EQ(text, "Colds");
    model.TextOfRow(2, text);
    EXPECT_EQ(text, "No items in list.");
    EXPECT_EQ(model.RowKey(1), 5u);

    // Three words against six entries: the filter is refused and the rows stay as they were.
    const auto shortFilter = MakeSet("/SHORT.QVR", Words16({0, 1, 1}), kListFilterWordSize);
    EXPECT_FALSE(model.AttachFilter(shortFilter.get()));
    EXPECT_EQ(model.RowCount(), 3);
    // The words keep entries 2, 3 and 4, but only entry 4 is also listable. Colds therefore moves
    // from row 1 to row 0, which is the row the search must return.
    const auto filter = MakeSet("/NORMAL.QVR", Words16({0, 0, 1, 1, 1, 0}), kListFilterWordSize);
    ASSERT_TRUE(model.AttachFilter(filter.get()));
    EXPECT_EQ(model.RowCount(), 1);
    std::string typed = "c";
    EXPECT_EQ(model.FindRow(typed), 0);
    typed = "b";
    EXPECT_EQ(model.FindRow(typed), -1); // Burns is filtered out, and no later B is kept

    // Saving ignores the filter: all six entries are written although one row is left, so the
    // bytes match the tree file.
    ASSERT_TRUE(model.SaveEntries(files, "/Generic.3"));
    EXPECT_EQ(files.files.at("/Generic.3"), files.files.at("/ChptTree.MED"));
}

// Entries copied a block at a time equal those asked for one by one: from one file, from a chain
// of two (the block crosses the files), past the end, and from a file of longer records.
TEST_F(RecordSourcesTest, CopiedEntriesEqualEntriesReadOneByOne) {
    std::vector<std::uint32_t> words;
    for (std::uint32_t e = 0; e < 10; ++e) {
        // Even indexes are listable, so ten entries give the five rows expected further down.
        words.push_back(Make(e + 1, 3, 0, e % 2 == 0));
    }
    const auto one = MakeSet("/one", Words32(words), kChapterTreeEntrySize);
    auto chain = MakeSet("/a", Words32(std::span(words).first(4)), kChapterTreeEntrySize);
    files.files["/b"] = Words32(std::span(words).subspan(4));
    ASSERT_TRUE(chain->AddFile("/b", kChapterTreeEntrySize));
    const auto wide = MakeSet("/wide", Words16({1, 2, 3, 4, 5, 6}), 3); // 3-byte records
    for (const CRecordFileSet* set : {one.get(), chain.get(), wide.get()}) {
        const RecordSetEntries entries(*set);
        // The chain changes files after entry 3, so 2 x 5 and 3 x 4 both cross the seam. 8 x 5
        // asks for entries 8 to 12 and runs three past the last of ten.
        for (const auto& [first, count] : {std::pair{0u, 10u}, {2u, 5u}, {3u, 4u}, {8u, 5u}}) {
            SCOPED_TRACE(testing::Message() << first << " x " << count);
            // Entries past the end read as 0, so the filler reveals any element that the block
            // copy leaves unwritten.
            std::vector<std::uint32_t> copied(count, 0xDEAD);
            entries.CopyEntries(first, copied);
            for (std::uint32_t i = 0; i < count; ++i) {
                EXPECT_EQ(copied[i], entries.Entry(first + i)) << i;
            }
        }
    }
    // The row map over the chain is the one over the single file.
    CTopicListModel fromOne(nullptr);
    CTopicListModel fromChain(nullptr);
    ASSERT_TRUE(fromOne.AttachSource(one.get()));
    ASSERT_TRUE(fromChain.AttachSource(chain.get()));
    ASSERT_EQ(fromOne.RowCount(), 5);
    ASSERT_EQ(fromChain.RowCount(), 5);
    for (std::int32_t row = 0; row < 5; ++row) {
        EXPECT_EQ(fromChain.RowKey(row), fromOne.RowKey(row));
    }
}

TEST_F(RecordSourcesTest, SourcesAnswerDefaultsOutsideTheirRecords) {
    RecordSetEntries entries(*tree);
    EXPECT_EQ(entries.Count(), 6u);
    EXPECT_EQ(entries.Entry(1), Make(2, 3, 0, true));
    EXPECT_EQ(entries.Entry(6), 0u);
    // The largest index would wrap round to a small one if the bounds check added to it.
    EXPECT_EQ(entries.Entry(0xFFFFFFFFu), 0u);
    RecordFileTitles none(nullptr);
    EXPECT_EQ(none.Title(2), "");
    EXPECT_EQ(RecordFileTitles(titleFile.get()).Title(77), "");
}

} // namespace
} // namespace qvr::test
