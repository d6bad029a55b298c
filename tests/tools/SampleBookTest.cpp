// The sample book in book/, compiled and read back: it must satisfy every rule the program
// relies on, and its content rules (enough topics, a long one, cautious sections, 36 tips).

#include "content/TipsFile.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixFolders.h"
#include "tests/support/TempFolder.h"
#include "tools/qvrbook/BookCheck.h"
#include "tools/qvrbook/BookFiles.h"
#include "tools/qvrbook/Commands.h"

#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace qvr::book {
namespace {

class SampleBookTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new qvr::test::TempFolder;
        PosixFileSystem files;
        PosixFolders folders;
        std::ostringstream out;
        std::ostringstream err;
        CommandContext context{files, folders, out, err};
        const std::vector<std::string> arguments = {"build", QVR_BOOK_SOURCE, folder_->Path()};
        status_ = RunQvrbook(arguments, context);
        messages_ = err.str();
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    static PairedRecords Read(std::string_view name) {
        const PosixFileSystem files;
        const std::string base = folder_->Path() + std::string(name);
        return PairedRecords(ReadBytes(files, base + ".MED").value_or(std::vector<std::uint8_t>{}),
                             ReadBytes(files, base + ".MDX").value_or(std::vector<std::uint8_t>{}));
    }

    static inline qvr::test::TempFolder* folder_ = nullptr;
    static inline int status_ = -1;
    static inline std::string messages_;
};

TEST_F(SampleBookTest, BuildsAndPassesTheInspector) {
    ASSERT_EQ(status_, 0) << messages_;
    const PosixFileSystem files;
    const std::vector<std::string> problems = CheckBook(folder_->Path(), files);
    for (const std::string& problem : problems) {
        ADD_FAILURE() << problem;
    }
}

TEST_F(SampleBookTest, HasFortyTopicsAndOneLongerThanSixtyFourKilobytes) {
    ASSERT_EQ(status_, 0) << messages_;
    const PairedRecords titles = Read(kTitlesFile);
    const PairedRecords large = Read(kTopicTextFile);
    const std::size_t topics = (titles.Count() - kFrontRecords) / 3;
    EXPECT_GE(topics, 40u);
    std::size_t longTopics = 0;
    for (std::size_t key = kFirstTopicKey; key <= titles.Count(); key += 3) {
        if (large.Text(key)->size() > 65535) {
            ++longTopics;
            EXPECT_EQ(large.LengthWord(key), 0xFFFF);
        }
    }
    EXPECT_GE(longTopics, 1u);
}

TEST_F(SampleBookTest, SectionsAreCautiousAndNoDoseIsGiven) {
    ASSERT_EQ(status_, 0) << messages_;
    const PairedRecords large = Read(kTopicTextFile);
    const std::regex dose(R"(\d\s*(mg|milligram|ml|millilit|tablets? (a|per|every)))",
                          std::regex::icase);
    for (std::size_t n = 1; n <= large.Count(); ++n) {
        const std::string text(*large.Text(n));
        EXPECT_FALSE(std::regex_search(text, dose)) << "record " << n << " states a dose";
        if (n >= kFirstTopicKey && n % 3 == 2) {
            // Every "Hello, Doctor?" sends the reader to a doctor and names the emergency number.
            EXPECT_NE(text.find("doctor"), std::string::npos) << "record " << n;
            EXPECT_NE(text.find("emergency"), std::string::npos) << "record " << n;
        }
    }
}

TEST_F(SampleBookTest, TipsPointAtInfoRecordsOfTopics) {
    ASSERT_EQ(status_, 0) << messages_;
    const PosixFileSystem files;
    const TipsReadResult tips = ReadTipsFile(files, folder_->File(kTipsFileName));
    ASSERT_TRUE(tips.table) << tips.error;
    const PairedRecords titles = Read(kTitlesFile);
    for (int id = kFirstTipEntry; id <= kLastTipEntry; ++id) {
        const std::string_view tip = *tips.table->Entry(id);
        const int key = std::stoi(std::string(tip.substr(0, 3)));
        EXPECT_EQ(key % 3, 1) << id;
        EXPECT_GE(key, 10) << id;
        EXPECT_FALSE(titles.Text(static_cast<std::size_t>(key))->empty()) << id;
    }
    EXPECT_NE(tips.table->sentence.find("%s"), std::string::npos);
}

} // namespace
} // namespace qvr::book
