// The sample book in book/, compiled and read back: it must satisfy every rule the program
// relies on, and its content rules (enough topics, a long one, cautious sections, 36 tips).

#include "content/ChapterTree.h"
#include "content/ContentSet.h"
#include "content/RecordFileSet.h"
#include "content/TipsFile.h"
#include "navigation/FindInList.h"
#include "navigation/RecordSources.h"
#include "navigation/TopicListModel.h"
#include "navigation/TopicListSetup.h"
#include "platform/AnsiText.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixFolders.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/TempFolder.h"
#include "tools/qvrbook/BookCheck.h"
#include "tools/qvrbook/BookFiles.h"
#include "tools/qvrbook/Commands.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

namespace qvr::book {
namespace {

// True when the text gives an amount of a medicine: a number followed by a unit of dose.
bool StatesADose(std::string_view text) {
    // Folding to lower case first lets "500 MG" match the units below, which are all written
    // small.
    const std::string lower = AsciiLower(text);
    // Each digit is tried as the end of a number. In "500 mg" the 5 and the first 0 are followed
    // by another digit and match nothing, while the last 0 is followed by the unit.
    for (std::size_t i = 0; i < lower.size(); ++i) {
        if (!IsAsciiDigit(lower[i])) {
            continue;
        }
        std::size_t at = i + 1;
        while (at < lower.size() && lower[at] == ' ') {
            ++at;
        }
        // The view is cut from a view of the local string, not from a copy, so it stays valid for
        // the whole pass. When the digit ends the text, the result is empty and matches no unit.
        const std::string_view rest = std::string_view(lower).substr(at);
        // The longer entries are stems, so "millilit" covers both spellings and the plural. The
        // space that ends "tablets a " keeps "2 tablets and" from matching.
        for (const std::string_view unit : {"mg", "ml", "milligram", "millilit", "tablets a ",
                                            "tablets per", "tablets every", "drops a day"}) {
            if (!rest.starts_with(unit)) {
                continue;
            }
            // The size test comes first and keeps the index inside the view when the text ends
            // with the unit.
            const bool wholeUnit = rest.size() == unit.size() || !IsAsciiLetter(rest[unit.size()]);
            // Two-letter units must stand alone: "2 mgmt" has a letter after "mg" and is passed
            // over. Longer units may run on, as in "5 milligrams".
            if (unit.size() > 2 || wholeUnit) {
                return true;
            }
        }
    }
    return false;
}

// Builds the sample book once for the whole suite and keeps the folder, exit status and error text
// in static members. The tests read that one book and must not change it, since they would disturb
// each other.
class SampleBookTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new qvr::test::TempFolder;
        PosixFileSystem files;
        PosixFolders folders;
        std::ostringstream out;
        std::ostringstream err;
        // The context is put together from these four locals, which live until the command has
        // returned.
        CommandContext context{files, folders, out, err};
        // QVR_BOOK_SOURCE is a macro that the build of the tests has to supply. It names the
        // folder of source texts.
        const std::vector<std::string> arguments = {"build", QVR_BOOK_SOURCE, folder_->Path()};
        // The status is stored, not asserted here. Each test asserts it first and prints the
        // messages, so a failed build is explained wherever it is met.
        status_ = RunQvrbook(arguments, context);
        messages_ = err.str();
    }
    static void TearDownTestSuite() {
        // Deleting the folder object ends its use. Clearing the pointer keeps a stale address from
        // being left in the static member.
        delete folder_;
        folder_ = nullptr;
    }

    // Loads the two files that make up one set of records, the .MED data and its .MDX index. The
    // name is joined to the path as it stands, so the path has to end in a separator.
    static PairedRecords Read(std::string_view name) {
        const PosixFileSystem files;
        const std::string base = folder_->Path() + std::string(name);
        // A file that cannot be read becomes an empty byte vector, so the reader can still be
        // constructed.
        return PairedRecords(ReadBytes(files, base + ".MED").value_or(std::vector<std::uint8_t>{}),
                             ReadBytes(files, base + ".MDX").value_or(std::vector<std::uint8_t>{}));
    }

    static inline qvr::test::TempFolder* folder_ = nullptr;
    // Starts at a value that is not success, so a test fails at its first assertion if the build
    // never ran.
    static inline int status_ = -1;
    static inline std::string messages_;
};

TEST_F(SampleBookTest, BuildsAndPassesTheInspector) {
    ASSERT_EQ(status_, 0) << messages_;
    const PosixFileSystem files;
    const std::vector<std::string> problems = CheckBook(folder_->Path(), files);
    for (const std::string& problem : problems) {
        // Records each problem as its own failure and goes on, so one run lists them all.
        ADD_FAILURE() << problem;
    }
}

// Reads the book as the program does: the content set and the chapter tree over a record file
// set, and checks the layout rules the windows depend on.
TEST_F(SampleBookTest, ReadsBackThroughTheContentStore) {
    ASSERT_EQ(status_, 0) << messages_;
    PosixFileSystem files;
    qvr::test::FakeSystemInfo system;
    CContentSet content(files, system, folder_->Path());
    ASSERT_TRUE(content.Open());
    const CRecordFile& titles = *content.TitlesFile();
    const std::int32_t n = titles.RecordCount();
    // Nine front records come first, then three for each topic. Any remainder means a topic lost
    // one of its records.
    EXPECT_EQ((n - 9) % 3, 0);
    EXPECT_EQ(content.ShortTextFile()->RecordCount(), n);
    EXPECT_EQ(content.TopicTextFile()->RecordCount(), n);

    CRecordFileSet set(files, system);
    ASSERT_TRUE(set.AddFile(folder_->File(kChapterTreeFileName), kChapterTreeEntrySize));
    // The tree is given pointers to the set and the titles, so both are declared before it and
    // outlive it.
    const CChapterTree tree(&set, &titles);
    ASSERT_EQ(tree.EntryCount(), n + 1);
    EXPECT_EQ(tree.Entry(1)->Value(), 0u); // file entry 0 describes no record
    for (std::int32_t e = 1; e <= n; ++e) {
        // Positions in the tree count from 1 and the first describes no record, so record e is
        // found at e + 1. Record 10, for instance, is at position 11.
        const ChapterTreeEntry entry = *tree.Entry(e + 1);
        ASSERT_EQ(entry.Number(), e);
        // The front matter takes records 1 to 9 in threes, but just the first of each three is
        // used: 1, 4 and 7 are listable and the other six are not.
        if (e <= 9) {
            const bool used = e % 3 == 1;
            EXPECT_EQ(entry.Kind(), 0) << e;
            EXPECT_EQ(entry.Level(), 1) << e;
            EXPECT_EQ(entry.Listable(), used) << e;
            continue;
        }
        EXPECT_EQ(entry.Kind(), 3) << e;
        EXPECT_TRUE(entry.IsBookmarkable()) << e;
        // The first record of a topic is the title row at level 0. Its two sections sit one level
        // below it.
        EXPECT_EQ(entry.Level(), e % 3 == 1 ? 0 : 1) << e;
        EXPECT_TRUE(entry.Listable()) << e;
        EXPECT_GE(entry.IconTableIndex(), 0) << e;
        // Table indexes run from 0 to 5, one for each of the six icons a source file can choose
        // with numbers 1 to 6.
        EXPECT_LE(entry.IconTableIndex(), 5) << e;
        // The place within the group of three must survive in the key, although the key also
        // carries the kind. Kind 3 adds 3 * 65536, a multiple of three, so key 196618 and record
        // 10 both give 0 here.
        EXPECT_EQ(static_cast<std::int32_t>((entry.RecordKey() - 1) % 3), (e - 1) % 3) << e;
    }
    for (std::uint32_t key : {1u, 4u, 7u}) {
        EXPECT_FALSE(content.Title(key).empty());
        EXPECT_GE(OutlineEntries(*content.ShortText(key)).size(), 2u) << key;
    }
    // Testing key + 2 makes sure that all three records of the topic exist before they are read.
    for (std::uint32_t key = 10; key + 2 <= static_cast<std::uint32_t>(n); key += 3) {
        const std::string title = content.Title(key);
        ASSERT_FALSE(title.empty());
        EXPECT_TRUE(IsAsciiUpper(title[0])) << title;
        EXPECT_EQ(tree.Text(static_cast<std::int32_t>(key) + 1), title);
        EXPECT_EQ(content.Title(key + 1), title + " - Hello, Doctor?");
        EXPECT_EQ(content.Title(key + 2), title + " - Extra! Extra!");
        // The outline names each part, and each entry reaches a section mark of the text.
        const std::vector<std::string> entries = OutlineEntries(*content.ShortText(key));
        const std::vector<int> marks = SectionMarks(*content.TopicText(key));
        ASSERT_GE(entries.size(), 2u) << title;
        EXPECT_EQ(entries[0], "Introduction");
        // Section marks are numbered from 0 in outline order, so entry i needs mark i. Without it,
        // choosing that entry would have no place in the text to go to.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_NE(std::find(marks.begin(), marks.end(), static_cast<int>(i)), marks.end())
                << title << ": " << entries[i];
        }
        // The short text of a record names what follows it. For topic 10 that is front record 9,
        // and for topic 13 it is record 12, the last one of the topic before.
        EXPECT_NE(content.ShortText(key - 1)->find(title), std::string::npos) << title;
        EXPECT_NE(content.ShortText(key + 1)->find("Extra! Extra!"), std::string::npos) << title;
        EXPECT_GT(content.TopicText(key + 1)->size(), 65u) << title;
        EXPECT_GT(content.TopicText(key + 2)->size(), 65u) << title;
    }
}

TEST_F(SampleBookTest, HasAHundredAndFiftyTopicsAndOneLongerThanSixtyFourKilobytes) {
    ASSERT_EQ(status_, 0) << messages_;
    const PairedRecords titles = Read(kTitlesFile);
    const PairedRecords large = Read(kTopicTextFile);
    // Takes off the front records and divides by the three records of a topic.
    const std::size_t topics = (titles.Count() - kFrontRecords) / 3;
    EXPECT_GE(topics, 150u);
    std::size_t longTopics = 0;
    for (std::size_t key = kFirstTopicKey; key <= titles.Count(); key += 3) {
        if (large.Text(key)->size() > 65535) {
            ++longTopics;
            // The index keeps the length in a 16-bit word, which cannot count past 65535. A longer
            // text is therefore marked with the largest value in place of its true length.
            EXPECT_EQ(large.LengthWord(key), 0xFFFF);
        }
    }
    EXPECT_GE(longTopics, 1u);
}

// The book shows what the engine can do: inline icons (\I) and italics (font variant 3) in the
// Foreword and in several topics.
TEST_F(SampleBookTest, TheForewordAndSeveralTopicsShowIconsAndItalics) {
    ASSERT_EQ(status_, 0) << messages_;
    const PairedRecords large = Read(kTopicTextFile);
    // Searches the compiled text, where an icon is a backslash and I, and italic text starts with
    // the font escape F003. Both must be in the same record.
    const auto showsBoth = [&](std::size_t key) {
        const std::string text(*large.Text(key));
        return text.find("\\I") != std::string::npos && text.find("\\F003") != std::string::npos;
    };
    EXPECT_TRUE(showsBoth(7));
    std::size_t topics = 0;
    for (std::size_t key = kFirstTopicKey; key <= large.Count(); key += 3) {
        topics += showsBoth(key) ? 1 : 0;
    }
    EXPECT_GE(topics, 5u);
}

TEST_F(SampleBookTest, SectionsAreCautiousAndNoDoseIsGiven) {
    ASSERT_EQ(status_, 0) << messages_;
    // Tries the detector on known texts first, since a detector that found nothing would let the
    // whole book through. In the third text, "20" is followed by "minutes" and "mgmt" is no unit.
    EXPECT_TRUE(StatesADose("take 500 mg twice"));
    EXPECT_TRUE(StatesADose("2 tablets every four hours"));
    EXPECT_FALSE(StatesADose("for 20 minutes, 2 mgmt"));
    const PairedRecords large = Read(kTopicTextFile);
    // The dose check runs over all records, front matter included.
    for (std::size_t n = 1; n <= large.Count(); ++n) {
        const std::string text(*large.Text(n));
        EXPECT_FALSE(StatesADose(text)) << "record " << n << " states a dose";
        // A remainder of 2 picks the second record of each topic: 11, 14, 17 and so on. The lower
        // bound leaves out front records 2, 5 and 8.
        if (n >= kFirstTopicKey && n % 3 == 2) {
            // Every "Hello, Doctor?" sends the reader to a doctor and names the emergency number.
            EXPECT_NE(text.find("doctor"), std::string::npos) << "record " << n;
            EXPECT_NE(text.find("emergency"), std::string::npos) << "record " << n;
        }
    }
}

// Find in List matches the start of a title, so each emergency is a topic whose title begins
// with the word a reader types. The list and the search are the program's own.
TEST_F(SampleBookTest, FindInListReachesEveryEmergencyByItsName) {
    ASSERT_EQ(status_, 0) << messages_;
    PosixFileSystem files;
    qvr::test::FakeSystemInfo system;
    CContentSet content(files, system, folder_->Path());
    ASSERT_TRUE(content.Open());
    CRecordFileSet tree(files, system);
    ASSERT_TRUE(tree.AddFile(folder_->File(kChapterTreeFileName), kChapterTreeEntrySize));
    const RecordFileTitles titles(content.TitlesFile());
    CTopicListModel model(&titles);
    ASSERT_TRUE(model.AttachSource(&tree));
    // The source must be attached first, because the filter is sized from the model's entry count.
    ASSERT_TRUE(AttachListFilter(model, OrdinaryList(model.EntryCount())));
    const auto records = static_cast<std::uint32_t>(content.TitlesFile()->RecordCount());
    for (const std::string_view name :
         {"CPR",         "Choking",  "Heart attack",  "Stroke",         "Severe bleeding",
          "Anaphylaxis", "Shock",    "Seizures",      "Head injury",    "Broken bones",
          "Poisoning",   "Overdose", "Serious burns", "Electric shock", "Hypothermia",
          "Drowning",    "Fainting", "Bites",         "Sepsis",         "Meningitis"}) {
        // A new finder for each name keeps one search from influencing the next, and every search
        // begins at row 0.
        CListFinder finder;
        qvr::test::RecordingMessageBoxes boxes;
        const CListFinder::Result found = finder.Find(name, 0, model, titles, records, boxes);
        ASSERT_EQ(found.outcome, CListFinder::Outcome::Found) << name;
        std::string row;
        model.TextOfRow(found.row, row);
        // Finding some row is not enough. The row's own text has to begin with the name, compared
        // without regard to case.
        EXPECT_TRUE(AsciiUpper(row).starts_with(AsciiUpper(name))) << name << ": " << row;
        // A successful search must not put up a message box.
        EXPECT_TRUE(boxes.shown.empty()) << name;
    }
}

TEST_F(SampleBookTest, TipsPointAtInfoRecordsOfTopics) {
    ASSERT_EQ(status_, 0) << messages_;
    const PosixFileSystem files;
    const TipsReadResult tips = ReadTipsFile(files, folder_->File(kTipsFileName));
    ASSERT_TRUE(tips.table) << tips.error;
    const PairedRecords titles = Read(kTitlesFile);
    // The range includes its last entry, so every tip of the table is looked at.
    for (int id = kFirstTipEntry; id <= kLastTipEntry; ++id) {
        const std::string_view tip = *tips.table->Entry(id);
        // The first three characters are the record number. std::stoi reads them as decimal, so
        // "010" gives 10 despite the leading zero.
        const int key = std::stoi(std::string(tip.substr(0, 3)));
        // A remainder of 1 means the first record of a topic, which holds its title and main text.
        // Keys below 10 would point into the front matter.
        EXPECT_EQ(key % 3, 1) << id;
        EXPECT_GE(key, 10) << id;
        EXPECT_FALSE(titles.Text(static_cast<std::size_t>(key))->empty()) << id;
    }
    EXPECT_NE(tips.table->sentence.find("%s"), std::string::npos);
}

} // namespace
} // namespace qvr::book
