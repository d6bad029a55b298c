/*
 * Runs the export command on USER.DAT files in a temporary folder and compares its Markdown and
 * JSON output, with and without the book the notes belong to. The fixture first writes a small
 * book and then a USER.DAT whose keys refer to the book's records by number. Export passes the
 * arguments to RunQvrdat together with access to the book and returns the status and both output
 * streams. With the book, the output has titles and highlighted passages; without it, record
 * numbers and character ranges. The last test needs no book and checks the walk over unusually
 * high record numbers.
 */
#include "tools/qvrdat/QvrdatExport.h"

#include "personal/RecordKinds.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixRandomAccessFile.h"
#include "tests/support/BookFileBuilder.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserDataBuilder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qvr {
namespace {

using test::UserDataBuilder;

// Packs the ranges in the form a highlights record stores. The string is built from iterators
// because the bytes can include zeros, which would end a C string early.
std::string Ranges(std::initializer_list<CharRange> ranges) {
    const auto bytes = SerialiseRanges(std::vector<CharRange>(ranges));
    return std::string(bytes.begin(), bytes.end());
}

// A book of one topic (records 4 to 6) and the foreword (record 7), and a USER.DAT with notes
// on the topic, its "Hello, Doctor?" section and the foreword, and on a record the book lacks.
class QvrdatExportTest : public ::testing::Test {
protected:
    QvrdatExportTest() {
        test::ContentSetFiles book;
        // Texts are numbered from 1 in the order they are added, so "Colds  " is record 4 and
        // "Foreword" record 7. The blanks after "Colds" must not appear in the exported heading.
        for (const char* title : {"Credits", "", "", "Colds  ", "Colds - Hello, Doctor?",
                                  "Colds - Extra! Extra!", "Foreword"}) {
            book.titles.AddText(title);
            book.shortTexts.AddText("");
        }
        // The formatting codes \\R, \\F1 and \\F0 take up no positions in the highlight ranges,
        // and both ends of a range are included. Counting without them, "bed." covers 8 to 11,
        // "Drink" 12 to 16 and "plenty" 18 to 23, which are the ranges stored below.
        for (const char* text : {"", "", "", "Rest in bed.\\RDrink \\F1plenty\\F0 of fluids.",
                                 "See a doctor when the fever stays.", "", "Welcome."}) {
            book.topicTexts.AddText(text);
        }
        book.WriteTo(folder);
        // A key holds a letter for the kind, five digits for the record and two more digits:
        // N0000402 is note 2 of record 4. The lengths are explicit because the stored texts end in
        // a NUL that must be part of the value. The range 500 to 510 lies beyond the text of
        // record 5, and record 10 is not in the book.
        folder.Write("USER.DAT",
                     UserDataBuilder()
                         .Live("N0000401", std::string("Rest\0", 5))
                         .Live("N0000402", std::string("Tea with honey, caf\xE9\r\nno milk\0", 30))
                         .Live("D0000402", Ranges({{8, 16}, {18, 23}}))
                         .Live("N0000501", std::string("Call if over 39\0", 16))
                         .Live("D0000502", Ranges({{500, 510}}))
                         .Live("N0000701", std::string("Read first\0", 11))
                         .Live("N0001001", std::string("Not in this book\0", 17))
                         .Bytes());
    }

    struct Run {
        int status;
        std::string out;
        std::string err;
    };
    // Puts the command and the path in front of the caller's options, so the tests state only what
    // differs between runs.
    Run Export(std::vector<std::string> args) {
        args.insert(args.begin(), {"export", folder.File("USER.DAT")});
        std::ostringstream out;
        std::ostringstream err;
        // Lives until RunQvrdat has returned, since the tool receives its address.
        const BookAccess book{bookFiles, system};
        const int status = RunQvrdat(args, files, out, err, &book);
        return {status, out.str(), err.str()};
    }

    test::TempFolder folder;
    PosixRandomAccessFiles files;
    PosixFileSystem bookFiles;
    test::FakeSystemInfo system;
};

// The single byte E9 in the stored note has to come out as the UTF-8 pair C3 A9. In the first
// passage the line break code shows as a blank, giving "bed. Drink", and a range outside the text
// is reported with its numbers instead of being dropped.
TEST_F(QvrdatExportTest, MarkdownShowsTitlesNotesAndHighlightedPassages) {
    const Run run = Export({"--book", folder.Path(), "--format", "md"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "# Notes and highlights\n"
                       "\n## Colds (record 4)\n"
                       "\n### Note 1\n\nRest\n"
                       "\n### Note 2\n\nTea with honey, caf\xC3\xA9\nno milk\n"
                       "\n### Highlighted\n"
                       "\n> bed. Drink\n"
                       "\n> plenty\n"
                       "\n## Colds - Hello, Doctor? (record 5)\n"
                       "\n### Note 1\n\nCall if over 39\n"
                       "\n### Highlighted\n"
                       "\n> (characters 500–510, not in the book's text of this record)\n"
                       "\n## Foreword (record 7)\n"
                       "\n### Note 1\n\nRead first\n"
                       "\n## Record 10\n"
                       "\n### Note 1\n\nNot in this book\n");
    // The folder is given without its final slash and the options in the other order; neither may
    // change the output.
    std::string folderWithoutSlash = folder.Path();
    folderWithoutSlash.pop_back();
    EXPECT_EQ(Export({"--format", "md", "--book", folderWithoutSlash}).out, run.out);
}

TEST_F(QvrdatExportTest, JsonCarriesTitlesAndPassageTexts) {
    const Run run = Export({"--book", folder.Path(), "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    // JSON keeps the note's "\r\n" in escaped form, whereas Markdown turns it into a plain line
    // end.
    EXPECT_NE(run.out.find("{\"record\":4,\"title\":\"Colds\",\"notes\":[{\"number\":1,\"text\":"
                           "\"Rest\"},{\"number\":2,\"text\":\"Tea with honey, caf\xC3\xA9\\r\\nno "
                           "milk\"}],\"highlights\":[{\"first\":8,\"last\":16,\"text\":\"bed. "
                           "Drink\"},{\"first\":18,\"last\":23,\"text\":\"plenty\"}]}"),
              std::string::npos)
        << run.out;
    // A range beyond the record's text keeps its numbers but gets no "text" member, so a reader of
    // the JSON can tell it from a passage that was found.
    EXPECT_NE(run.out.find("\"highlights\":[{\"first\":500,\"last\":510}]"), std::string::npos);
    EXPECT_NE(run.out.find("{\"record\":10,\"title\":\"\""), std::string::npos);
}

TEST_F(QvrdatExportTest, WithoutTheBookTheRangesStayAndAMissingBookIsRefused) {
    const Run plain = Export({"--format", "md"});
    ASSERT_EQ(plain.status, 0);
    EXPECT_NE(plain.out.find("\n## Record 4\n"), std::string::npos);
    EXPECT_NE(plain.out.find("\nHighlighted character ranges: 8–16 18–23\n"), std::string::npos);
    // An unreadable book stops the export before it writes anything, so no partial result can be
    // taken for a complete one.
    const Run missing = Export({"--book", folder.File("nowhere"), "--format", "md"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.out.empty());
    EXPECT_NE(missing.err.find("cannot read the book in"), std::string::npos);
    std::ostringstream out;
    std::ostringstream err;
    // The folder does hold a book, but this call passes no BookAccess, so the tool has no means to
    // read it and must refuse --book rather than ignore it.
    EXPECT_EQ(
        RunQvrdat({"export", folder.File("USER.DAT"), "--book", folder.Path(), "--format", "md"},
                  files, out, err),
        2);
}

} // namespace
} // namespace qvr

namespace qvr {
namespace {

// A key with a record number above 16 bits reads the record of its low 16 bits; the walk over
// the keys must not be sent back by that read.
TEST(QvrdatExportWalkTest, ForeignRecordNumbersDoNotSendTheWalkBack) {
    // 99999 - 65536 = 34463, so the two highlight records share their low 16 bits. A walk that
    // continued from the shortened number would return to 34463 each time it reached 99999; both
    // records must appear and the export must end.
    test::TempFolder folder;
    folder.Write("USER.DAT", test::UserDataBuilder()
                                 .Live("D3446302", Ranges({{1, 2}}))
                                 .Live("D9999902", Ranges({{3, 4}}))
                                 .Live("N9999901", std::string("far\0", 4))
                                 .Bytes());
    PosixRandomAccessFiles files;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunQvrdat({"export", folder.File("USER.DAT"), "--format", "json"}, files, out, err),
              0);
    EXPECT_NE(out.str().find("\"record\":34463"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\"record\":99999"), std::string::npos) << out.str();
}

} // namespace
} // namespace qvr
