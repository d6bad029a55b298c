/*
 * Runs the qvrdat tool inside the test process and pins down its exit status, output and error
 * text. Tests that need a file build an image with UserDataBuilder, put it under "/u" in a
 * FaultyFiles object and pass that object to the tool through one helper. Expected offsets follow
 * from the layout: the first record starts at byte 85, and a record takes 16 header bytes plus its
 * allocated data. Status 0 goes with a readable file or a help or version request, 1 with damage
 * or a file in use, 2 with arguments the tool does not accept.
 */
#include "tools/qvrdat/Qvrdat.h"

#include "shell/ProgramVersion.h"

#include "textengine/AnnotationRecords.h"

#include "tests/support/FaultyFiles.h"
#include "tests/support/UserDataBuilder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qvr {
namespace {

using namespace std::string_view_literals;
using test::UserDataBuilder;

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// The caller keeps the files object, so several runs in one test see the same bytes and a test can
// compare them afterwards. Output and errors go to separate streams, which lets a test demand that
// one of them is empty.
ToolRun Qvrdat(test::FaultyFiles& files, std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunQvrdat(args, files, out, err);
    return {status, out.str(), err.str()};
}

// A key is a letter, five digits for the record and two for the item: N0000402 is note 2 of record
// 4. The D0000402 value is stored last yet must come out under record 4, which shows that the
// export groups by key and not by file position.
TEST(QvrdatTest, ExportGroupsNotesByRecord) {
    test::FaultyFiles files;
    // The explicit lengths count the closing NUL, which a plain literal would lose: "Rest" is
    // stored as 5 bytes. The export must drop that byte again. The highlight value is three
    // little-endian 32-bit numbers: 1 range, from 5 to 9.
    files.Put("/u", UserDataBuilder()
                        .Live("N0000401", std::string("Rest\0", 5))
                        .Live("N0000402", std::string("Fluids\0", 7))
                        .Live("N0000501", std::string("Doctor \"soon\"\0", 14))
                        .Live("N0001001", std::string("Cool water\0", 11))
                        .Live("D0000402", std::string("\x01\0\0\0\x05\0\0\0\x09\0\0\0", 12))
                        .Bytes());
    const ToolRun md = Qvrdat(files, {"export", "/u", "--format", "md"});
    ASSERT_EQ(md.status, 0) << md.err;
    EXPECT_EQ(md.out, "# Notes and highlights\n"
                      "\n## Record 4\n\n### Note 1\n\nRest\n\n### Note 2\n\nFluids\n"
                      "\nHighlighted character ranges: 5–9\n"
                      "\n## Record 5\n\n### Note 1\n\nDoctor \"soon\"\n"
                      "\n## Record 10\n\n### Note 1\n\nCool water\n");
    const ToolRun json = Qvrdat(files, {"export", "/u", "--format", "json"});
    // Unescaped, the search text is {"number":1,"text":"Doctor \"soon\""}: quotes inside a note
    // need a backslash in JSON, while the Markdown above keeps them bare.
    EXPECT_NE(json.out.find("{\"number\":1,\"text\":\"Doctor \\\"soon\\\"\"}"), std::string::npos);
    EXPECT_EQ(Qvrdat(files, {"export", "/u", "--format", "txt"}).status, 2);
}

// An anchor table of topic 1 whose slot 16 a flipped bit made -4097 (count 2), with note 1
// used, the texts of notes 1 and 16, and a text of note 3 that no slot shows.
std::string TableWithADamagedSlot() {
    AnchorTableFields fields;
    fields.Use(1, 5);
    auto bytes = EncodeAnchorTable(fields);
    // Stores a number in little-endian order. The cast to unsigned comes before the shift so that
    // negative values give their two's complement bytes: -4097 becomes FF EF FF FF.
    const auto put = [&](std::size_t at, std::int32_t value) {
        for (std::size_t i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
        }
    };
    // The count sits at byte 0, and slot n keeps its anchor at 8n - 4 and its number at 8n, so
    // slot 16 uses bytes 124 and 128. Only slot 1 was really used, so a count of 2 disagrees with
    // the slots. The number -4097 is -1 with bit 12 cleared.
    put(0, 2);
    put(8 * 16 - 4, 12);
    put(8 * 16, -4097);
    // Built from the byte range, because the table is full of zero bytes that would end a C
    // string.
    return std::string(bytes.begin(), bytes.end());
}

// check reads note slots by the program's rule: a slot is a note only when it holds its own
// number and an anchor that is not negative. What the program ignores is named, and the file
// is still sound, since the program opens and reads it.
TEST(QvrdatTest, CheckReportsNoteSlotsAsTheProgramReadsThem) {
    test::FaultyFiles files;
    // The offsets expected below follow from these sizes: the table starts at 85 and takes 16 +
    // 800 bytes, so N0000101 is at 901, N0000116 at 901 + 16 + 5 = 922 and N0000203 at 922 + 16 +
    // 6 = 944. A change to a text moves every record after it.
    const auto image = UserDataBuilder()
                           .Live("D0000101", TableWithADamagedSlot())
                           .Live("N0000101", std::string("Rest\0", 5))
                           .Live("N0000116", std::string("Ghost\0", 6))
                           .Live("N0000203", std::string("Alone\0", 6));
    files.Put("/u", image.Bytes());
    const ToolRun run = Qvrdat(files, {"check", "/u"});
    EXPECT_EQ(run.status, 0) << run.out;
    // The four places are the slot, the count and the two texts without a used slot. None of them
    // changes the status, which stays 0.
    for (const char* expected : {
             "record D0000101 at offset 85: note slot 16 holds number -4097 and anchor 12: the "
             "program reads it as no note\n",
             "record D0000101 at offset 85: its count says 2; the program counts 1 used slot(s)",
             "record N0000116 at offset 922: note text 16 has no used slot",
             "record N0000203 at offset 944: note text 3 has no used slot",
             "/u: 4 place(s) the program reads otherwise than stored",
             "/u: sound, 4 live records",
         }) {
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
    }
    // Note 1 has both a used slot and a text, so it must not be reported. The leading N matters,
    // since the table's own key D0000101 does appear in the output.
    EXPECT_EQ(run.out.find("N0000101 at offset"), std::string::npos) << run.out;
    EXPECT_EQ(files.Bytes("/u"), image.Bytes());
}

TEST(QvrdatTest, CheckNamesTheDamageAndItsOffsetAndListShowsFreeRecords) {
    struct Case {
        const char* label;
        UserDataBuilder image;
        int status;
        std::string expected;
    };
    // With a one-byte value in the first record, the second starts at 85 + 16 + 1 = 102, the
    // offset most damage cases name. CutTo(118) leaves exactly the second header and none of its
    // value. Patch16 raises that record's allocated length from 3 to 9 while its 3 used bytes are
    // all present, so repair can shrink the length instead of cutting the record. A duplicate key
    // is reported but keeps status 0; a note table of the wrong size gives 1.
    const Case cases[] = {
        {"sound", UserDataBuilder().Live("N0000101", "a"), 0, "sound, 1 live records"},
        {"torn", UserDataBuilder().Live("N0000101", "a").Raw("\xCD\xAB"), 1,
         "damaged at offset 102: record header cut short"},
        {"marker", UserDataBuilder().Live("N0000101", "a").Record("N0000102", 1, 1, "b", 0, 5), 1,
         "damaged at offset 102: bad record marker"},
        {"data past the end",
         UserDataBuilder().Live("N0000101", "a").Live("N0000102", "bcd").CutTo(118), 1,
         "damaged at offset 102: record runs past the end of the file\nthe last record runs past "
         "the end of the file; 0 bytes of its value are there; qvrdat repair cuts the incomplete "
         "record off"},
        {"allocated past the end, value whole",
         UserDataBuilder().Live("N0000101", "a").Live("N0000102", "bcd").Patch16(102 + 4, 9), 1,
         "its whole value is there (3 data bytes); qvrdat repair shrinks the allocated length"},
        {"used above allocated",
         UserDataBuilder()
             .Live("N0000101", "a")
             .Record("N0000102", 2, 3, "bc")
             .Live("N0000103", "d"),
         1,
         "damaged at offset 102: used length larger than allocated length\nqvrdat repair can "
         "salvage the rest: it keeps the 2 live records it can still read and drops 1 damaged "
         "part(s)"},
        {"unusable table", UserDataBuilder().Live("D0000101", std::string(40, 'x')), 1,
         "record D0000101 at offset 85: a note anchor table of 40 bytes, not 800"},
        {"version", UserDataBuilder("KBX FOR WINDOWS", 3), 1, "damaged at offset 0"},
        {"duplicate", UserDataBuilder().Live("N0000101", "a").Live("N0000101", "b"), 0,
         "duplicate live key N0000101 at offset 85"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        test::FaultyFiles files;
        files.Put("/u", c.image.Bytes());
        const ToolRun run = Qvrdat(files, {"check", "/u"});
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.out.find(c.expected), std::string::npos) << run.out;
        // Holds for the damaged images too: check describes what repair would do but must leave
        // the bytes as they are.
        EXPECT_EQ(files.Bytes("/u"), c.image.Bytes());
    }
    test::FaultyFiles files;
    // A used length of 0 marks the record as free, yet its 3 allocated bytes still count, which
    // puts the next one at 85 + 16 + 3 = 104.
    files.Put("/u",
              UserDataBuilder().Record("N0000101", 3, 0, "old").Live("D0000102", "x").Bytes());
    const ToolRun list = Qvrdat(files, {"list", "/u"});
    EXPECT_EQ(list.out, "offset\tkey\tkind\tallocated\tused\tstate\n"
                        "85\tN0000101\tnote\t3\t0\tfree\n"
                        "104\tD0000102\thighlights\t1\t1\tlive\n");
}

// list, check and export only read: they work while the program holds the file, and a last
// record it is still writing is a change in progress, not damage. Only repair needs it closed.
TEST(QvrdatTest, ReadingCommandsWorkWhileTheProgramHoldsTheFile) {
    const auto sound = UserDataBuilder().Live("N0000401", std::string("Rest\0", 5));
    // The copy gets the start of another record, too short for a 16-byte header. It begins at 85 +
    // 16 + 5 = 106, the offset that check and list must name.
    const auto writing = UserDataBuilder(sound).Raw("\xCD\xAB\x34\x12\x05\x00");
    for (const auto* image : {&sound, &writing}) {
        test::FaultyFiles files;
        files.Put("/u", image->Bytes());
        files.HoldLock("/u");
        const ToolRun check = Qvrdat(files, {"check", "/u"});
        EXPECT_EQ(check.status, 0) << check.out;
        if (image == &writing) {
            EXPECT_NE(check.out.find("a change in progress at offset 106"), std::string::npos)
                << check.out;
        }
        const ToolRun list = Qvrdat(files, {"list", "/u"});
        EXPECT_EQ(list.status, 0);
        if (image == &writing) {
            EXPECT_NE(list.out.find("change in progress at offset 106"), std::string::npos);
        }
        const ToolRun md = Qvrdat(files, {"export", "/u", "--format", "md"});
        EXPECT_EQ(md.status, 0) << md.err;
        EXPECT_NE(md.out.find("### Note 1\n\nRest\n"), std::string::npos) << md.out;
        // The lock alone makes repair refuse, since the sound image is refused as well. The
        // comparison below shows that it gives up before changing a byte.
        const ToolRun repair = Qvrdat(files, {"repair", "/u"});
        EXPECT_EQ(repair.status, 1);
        EXPECT_NE(repair.err.find("in use by a running program"), std::string::npos);
        EXPECT_EQ(files.Bytes("/u"), image->Bytes());
    }
    // Without the program, the same bytes are damage.
    test::FaultyFiles files;
    files.Put("/u", writing.Bytes());
    EXPECT_EQ(Qvrdat(files, {"check", "/u"}).status, 1);
    EXPECT_EQ(Qvrdat(files, {"list", "/u"}).status, 1);
    EXPECT_EQ(Qvrdat(files, {"export", "/u", "--format", "md"}).status, 1);
}

// Keys with record numbers past 16 bits belong to their own record, read through their own key.
TEST(QvrdatTest, ExportReadsEveryRecordThroughItsOwnKey) {
    test::FaultyFiles files;
    // The numbers 65536 and 65936 do not fit in 16 bits: cut down, they would become 0 and 400,
    // and the headings would show it. The highlight under D6593602 must likewise stay with record
    // 65936.
    files.Put("/u", UserDataBuilder()
                        .Live("N0000401", std::string("four\0", 5))
                        .Live("N6553601", std::string("past sixteen bits\0", 18))
                        .Live("N6593601", std::string("four again?\0", 12))
                        .Live("D6593602", std::string("\x01\0\0\0\x02\0\0\0\x03\0\0\0", 12))
                        .Bytes());
    const ToolRun md = Qvrdat(files, {"export", "/u", "--format", "md"});
    ASSERT_EQ(md.status, 0) << md.err;
    EXPECT_EQ(md.out, "# Notes and highlights\n"
                      "\n## Record 4\n\n### Note 1\n\nfour\n"
                      "\n## Record 65536\n\n### Note 1\n\npast sixteen bits\n"
                      "\n## Record 65936\n\n### Note 1\n\nfour again?\n"
                      "\nHighlighted character ranges: 2–3\n");
}

TEST(QvrdatTest, MarkdownExportEscapesHeadingsAndControlBytesInNotes) {
    test::FaultyFiles files;
    // The second line imitates the heading that the export itself writes for a note, so it would
    // read as a second note if left alone. A # is escaped only at the start of a line, control
    // bytes turn into visible \x codes, CRLF becomes LF, and tabs stay.
    files.Put("/u", UserDataBuilder()
                        .Live("N0000401", "# not a heading\r\n### Note 2\r\nbell\x07 "
                                          "esc\x1B[31m del\x7F tab\tend #x\0"sv)
                        .Bytes());
    const ToolRun md = Qvrdat(files, {"export", "/u", "--format", "md"});
    ASSERT_EQ(md.status, 0) << md.err;
    EXPECT_EQ(md.out, "# Notes and highlights\n\n## Record 4\n\n### Note 1\n\n"
                      "\\# not a heading\n\\### Note 2\n"
                      "bell\\x07 esc\\x1B[31m del\\x7F tab\tend #x\n");
}

TEST(QvrdatTest, HelpGoesToStandardOutput) {
    test::FaultyFiles files;
    // The first element spells out its type because the loop deduces the list's element type from
    // it; the bare braces after it could not supply one.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                 {"help"},
                                                 {"list", "--help"},
                                                 {"export", "--help"},
                                                 {"check", "--help"},
                                                 {"repair", "--help"},
                                                 {"help", "repair"}}) {
        const ToolRun run = Qvrdat(files, args);
        EXPECT_EQ(run.status, 0) << args[0];
        EXPECT_TRUE(run.err.empty()) << run.err;
        // Picks the command whose usage line must appear: "help repair" gives repair, "list
        // --help" gives list, and a single argument gives list, since the full help has a line for
        // that command too.
        EXPECT_NE(run.out.find("qvrdat " + (args.size() > 1 && args[1] != "--help" ? args[1]
                                            : args.size() > 1                      ? args[0]
                                                                                   : "list")),
                  std::string::npos)
            << run.out;
    }
    const ToolRun full = Qvrdat(files, {"--help"});
    for (const char* command : {"list", "export", "check", "repair"}) {
        EXPECT_NE(full.out.find(std::string("qvrdat ") + command + " USER.DAT"), std::string::npos);
    }
    // Asking for help on an unknown command, or giving no arguments, is a usage error and not a
    // help request, hence 2.
    EXPECT_EQ(Qvrdat(files, {"help", "frobnicate"}).status, 2);
    EXPECT_EQ(Qvrdat(files, {}).status, 2);
}

TEST(QvrdatTest, VersionGoesToStandardOutput) {
    test::FaultyFiles files;
    const ToolRun run = Qvrdat(files, {"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "qvrdat (Quillory) " + std::string(kVersionNumber) + "\n");
    EXPECT_TRUE(run.err.empty()) << run.err;
    // A file may be called "--version": as the second argument it stays a path.
    EXPECT_EQ(Qvrdat(files, {"check", "--version"}).out.find("(Quillory)"), std::string::npos);
}

} // namespace
} // namespace qvr
