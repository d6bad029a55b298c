#include "tools/qvrbook/SynthBook.h"

#include "content/ContentSet.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixFolders.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/TempFolder.h"
#include "tools/qvrbook/BookCheck.h"
#include "tools/qvrbook/BookFiles.h"

#include <gtest/gtest.h>

namespace qvr::book {
namespace {

TEST(SynthBookTest, WritesASoundBookWithLongTopics) {
    qvr::test::TempFolder out;
    PosixFileSystem files;
    PosixFolders folders;
    const BookImage image = LayOutBook(SynthesizeBook({500, 7}));
    WriteBook(image, out.Path(), files, folders);
    // Its texts hold Windows-1252 letters above 0x7F on purpose, so that the search benchmarks
    // have such bytes to find; a compiled book never holds them, and the check says so. Nothing
    // else may be wrong with it.
    const std::vector<std::string> problems = CheckBook(out.Path(), files);
    EXPECT_FALSE(problems.empty());
    for (const std::string& problem : problems) {
        EXPECT_NE(problem.find("holds a byte from 0x80 up"), std::string::npos) << problem;
    }
    qvr::test::FakeSystemInfo system;
    CContentSet content(files, system, out.Path());
    ASSERT_TRUE(content.Open());
    EXPECT_EQ(content.TitlesFile()->RecordCount(), 9 + 3 * 500);
    std::size_t longest = 0;
    std::size_t total = 0;
    for (const std::string& text : image.topicTexts) {
        longest = std::max(longest, text.size());
        total += text.size();
    }
    EXPECT_GT(longest, 65535u);
    // About five kilobytes of topic text per topic, so the default book passes 100 MB.
    EXPECT_GT(total / 500, 5000u);
}

TEST(SynthBookTest, SameOptionsGiveTheSameBook) {
    const BookImage first = LayOutBook(SynthesizeBook({50, 3}));
    const BookImage second = LayOutBook(SynthesizeBook({50, 3}));
    const BookImage other = LayOutBook(SynthesizeBook({50, 4}));
    EXPECT_EQ(first.topicTexts, second.topicTexts);
    // Changing just the second option, from 3 to 4, must alter the text.
    EXPECT_NE(first.topicTexts, other.topicTexts);
}

} // namespace
} // namespace qvr::book
