/*
 * Checks how LayOutBook turns a book source into parallel record lists of titles, short texts,
 * topic texts, chapter tree and tip keys. Topic and Book build a source in memory, a test alters a
 * detail of it, and the resulting image is compared by position. Records count from 1 and vectors
 * from 0, so record 10 is element 9; the chapter tree instead starts with a 0, so its element 13
 * is record 13. Nine front-matter records come first, then three per topic: info, Hello and Extra.
 */
#include "tools/qvrbook/BookLayout.h"

#include "tools/qvrbook/BookCheck.h"
#include "tools/qvrbook/BookFiles.h"

#include <gtest/gtest.h>

namespace qvr::book {
namespace {

// The title also serves as name and file name, so tips and error messages can be matched to it.
// The upper-case \R breaks in the summary must not count as outline separators.
SourceTopic Topic(const std::string& title, std::size_t parts = 2, std::size_t bodyLength = 10) {
    SourceTopic topic;
    topic.name = title;
    topic.title = title;
    topic.icon = 5;
    topic.summary = "Summary of " + title + ".\\R\\RSecond line.";
    for (std::size_t p = 0; p < parts; ++p) {
        topic.parts.push_back({"Heading " + std::to_string(p), std::string(bodyLength, 'b'), {}});
    }
    topic.hello = "Hello text of " + title;
    topic.extra = "Extra text of " + title + ". More of it.";
    topic.place = {title + ".txt", 1};
    return topic;
}

// Needs at least one topic, since tips are dealt out by t % topics.size(): with three topics, tip
// 3 names topic 0 again.
BookSource Book(std::vector<SourceTopic> topics) {
    BookSource source;
    source.front = {Topic("Publication Credits"), Topic("Medical and Technical Advisors"),
                    Topic("Foreword")};
    source.tips.sentence = "More about %s.";
    for (std::size_t t = 0; t < kTipCount; ++t) {
        source.tips.tips.push_back({topics[t % topics.size()].title, "Tip.", {"tips.txt", 2}});
    }
    // Moved only now, because the loop above still reads the titles.
    source.topics = std::move(topics);
    return source;
}

// An empty result means the layout succeeded, so searching it for a message fails the test.
// Exceptions other than BookError pass through.
std::string ErrorOf(BookSource source) {
    try {
        LayOutBook(std::move(source));
    } catch (const BookError& error) {
        return error.what();
    }
    return "";
}

TEST(BookLayoutTest, TopicsAreSortedByUpperCasedTitleFromRecordTen) {
    // Plain byte order would put "beta" last, as 'b' (98) sorts after 'G' (71); upper case puts it
    // in the middle, at records 13 to 15.
    const BookImage image = LayOutBook(Book({Topic("beta"), Topic("Alpha"), Topic("Gamma", 4)}));
    ASSERT_EQ(image.titles.size(), 9u + 3 * 3);
    EXPECT_EQ(image.titles[0], "Publication Credits");
    EXPECT_EQ(image.titles[3], "Medical and Technical Advisors");
    EXPECT_EQ(image.titles[6], "Foreword");
    EXPECT_EQ(image.titles[9], "Alpha");
    EXPECT_EQ(image.titles[10], "Alpha - Hello, Doctor?");
    EXPECT_EQ(image.titles[11], "Alpha - Extra! Extra!");
    EXPECT_EQ(image.titles[12], "beta");
    EXPECT_EQ(image.titles[15], "Gamma");
    EXPECT_EQ(image.topicTexts[12].find("\\F010beta\\F000\\R"), 0u);
    // Bold is left to warnings: the title is large and underlined, part headings large.
    EXPECT_NE(image.topicTexts[12].find("\\S0\\F008"), std::string::npos);
    EXPECT_EQ(image.topicTexts[12].find("\\F001"), std::string::npos);
    EXPECT_NE(image.topicTexts[13].find("Hello text of beta"), std::string::npos);
    EXPECT_NE(image.topicTexts[14].find("Extra text of beta"), std::string::npos);
}

TEST(BookLayoutTest, OutlineListsEveryPartAndEachReachesItsSection) {
    const BookImage image = LayOutBook(Book({Topic("Gamma", 4)}));
    const std::string& outline = image.shortTexts[9]; // record 10
    const std::vector<std::string> entries = OutlineEntries(outline);
    // The first part's own heading, "Heading 0", gives way to "Introduction"; the others keep
    // theirs. An entry's position equals its section mark.
    EXPECT_EQ(entries,
              (std::vector<std::string>{"Introduction", "Heading 1", "Heading 2", "Heading 3"}));
    const std::vector<int> marks = SectionMarks(image.topicTexts[9]);
    EXPECT_EQ(marks, (std::vector<int>{0, 1, 2, 3}));
    // Every mark lies below the title line.
    EXPECT_LT(image.topicTexts[9].find("\\R"), image.topicTexts[9].find("\\S0"));
    // The summary's line breaks are upper case, so they add no entry.
    EXPECT_NE(outline.find("\\m0\\R\\RSummary of Gamma."), std::string::npos) << outline;
}

TEST(BookLayoutTest, PreviewsSitInTheRecordBeforeEachRow) {
    const BookImage image = LayOutBook(Book({Topic("Alpha"), Topic("Beta")}));
    // Front matter previews itself: records 1, 4 and 7 hold outlines.
    EXPECT_EQ(OutlineEntries(image.shortTexts[0]).size(), 2u);
    EXPECT_EQ(image.shortTexts[1], "");
    // Row of record 10 (Alpha) previews short record 9; its Extra row (12) previews 11.
    EXPECT_EQ(image.shortTexts[8], "\\F010Alpha\\F000\\R\\RSummary of Alpha.\\R\\RSecond line.");
    EXPECT_EQ(image.shortTexts[10].find("\\F010Alpha - Extra! Extra!\\F000"), 0u);
    EXPECT_EQ(image.shortTexts[11].find("\\F010Beta\\F000"), 0u); // record 12 previews 13
    EXPECT_EQ(image.shortTexts[14], "");                          // after the last topic
}

TEST(BookLayoutTest, ChapterTreeCarriesNumberKindLevelAndIcon) {
    const BookImage image = LayOutBook(Book({Topic("Alpha"), Topic("Beta")}));
    ASSERT_EQ(image.chapterTree.size(), 16u);
    EXPECT_EQ(image.chapterTree[0], 0u);
    EXPECT_EQ(DecodeEntry(image.chapterTree[1]), (ChapterEntry{1, 0, 1, 1, true, false}));
    EXPECT_EQ(DecodeEntry(image.chapterTree[2]), (ChapterEntry{2, 0, 0, 1, false, false}));
    EXPECT_EQ(DecodeEntry(image.chapterTree[13]), (ChapterEntry{13, 3, 5, 0, true, false}));
    EXPECT_EQ(DecodeEntry(image.chapterTree[14]), (ChapterEntry{14, 3, 5, 1, true, false}));
    // The low 16 bits give number 13, the next two hex digits kind 3 and icon 5. The 20-bit key
    // below includes the kind without upsetting the section: for record 15 it is 0x3000F, and
    // (0x3000F - 1) % 3 is 2, because 3 * 65536 is a multiple of 3.
    EXPECT_EQ(image.chapterTree[13], 0x1053000Du);
    // A topic entry's key keeps the section in (key - 1) mod 3.
    EXPECT_EQ(((image.chapterTree[15] & 0xFFFFFu) - 1) % 3, 2u);
}

TEST(BookLayoutTest, TipsTakeTheirTopicsInfoKey) {
    BookSource source = Book({Topic("Beta"), Topic("Alpha")});
    source.tips.tips[0].topic = "beta"; // titles match regardless of case
    source.tips.tips[1].topic = "Alpha.txt";
    // Keys follow the sorted order, not the order given: Alpha gets 10 and Beta 13.
    const BookImage image = LayOutBook(std::move(source));
    EXPECT_EQ(image.tips[0].key, 13u);
    EXPECT_EQ(image.tips[1].key, 10u);
}

TEST(BookLayoutTest, CapsAndTipKeysAreEnforced) {
    std::vector<SourceTopic> topics;
    for (std::size_t i = 0; i < kMaxTopics + 1; ++i) {
        // Six-digit numbers make text order equal numeric order, so the last topic made is also
        // the last one after sorting.
        topics.push_back(Topic("T" + std::to_string(100000 + i), 2, 1));
    }
    std::vector<SourceTopic> most(topics.begin(), topics.end() - 1);
    const BookImage full = LayOutBook(Book(std::move(most)));
    // 9 + 3 * 21842 = 65535, the largest number 16 bits can hold.
    EXPECT_EQ(full.titles.size(), kMaxRecords);
    EXPECT_EQ(full.chapterTree.back() & 0xFFFFu, 65535u);
    EXPECT_NE(ErrorOf(Book(std::move(topics))).find("T121842.txt:1: too many topics: 21843"),
              std::string::npos);

    std::vector<SourceTopic> many;
    for (int i = 0; i < 340; ++i) {
        many.push_back(Topic("T" + std::to_string(1000 + i)));
    }
    BookSource source = Book(std::move(many));
    // Its records start at 10 + 3 * 330 = 1000, which a tip may not use although the book has room
    // for the topic.
    source.tips.tips[5].topic = "T1330"; // the 331st topic: key 1000
    EXPECT_NE(ErrorOf(std::move(source))
                  .find("tips.txt:2: the tip's topic \"T1330\" has record "
                        "key 1000"),
              std::string::npos);
}

TEST(BookLayoutTest, LongRecordsGetTheLongLengthWord) {
    // The length word counts the closing zero. 65,534 bytes give 65,535, which just fits; 65,535
    // bytes give 65,536, which does not, so 0xFFFF is stored. Both words are the same value, so
    // the word alone cannot tell the two sizes apart.
    const std::vector<std::string> records = {std::string(65534, 'a'), std::string(65535, 'b'), ""};
    const PairedBytes bytes = EncodeRecords(records, "KBXLarge");
    ASSERT_EQ(bytes.index.size(), 12u);
    const PairedRecords back(bytes.data, bytes.index);
    EXPECT_EQ(back.LengthWord(1), 65535); // 65,534 bytes and the zero
    EXPECT_EQ(back.LengthWord(2), 0xFFFF);
    EXPECT_EQ(back.Text(2)->size(), 65535u);
    EXPECT_EQ(back.LengthWord(3), 1);
    EXPECT_EQ(back.Offset(3), 2 + 65535 + 2 + 65536);
}

TEST(BookLayoutTest, SummaryMayNotHoldOutlineSeparators) {
    BookSource source = Book({Topic("Alpha")});
    // The text itself reads a \\r b, an escaped backslash before an r. Its last backslash and the
    // r still form the separator's two characters, so it is refused.
    source.topics[0].summary = "a \\\\r b";
    EXPECT_NE(ErrorOf(std::move(source)).find("Alpha.txt:1: the summary may not hold"),
              std::string::npos);
}

} // namespace
} // namespace qvr::book
