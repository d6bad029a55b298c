#include "tools/qvrdat/Qvrdat.h"

#include "tests/support/FaultyFiles.h"
#include "tests/support/UserDataBuilder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qvr {
namespace {

using test::UserDataBuilder;

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

ToolRun Qvrdat(test::FaultyFiles& files, std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunQvrdat(args, files, out, err);
    return {status, out.str(), err.str()};
}

TEST(QvrdatTest, ExportGroupsNotesByRecord) {
    test::FaultyFiles files;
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
    EXPECT_NE(json.out.find("{\"number\":1,\"text\":\"Doctor \\\"soon\\\"\"}"), std::string::npos);
    EXPECT_EQ(Qvrdat(files, {"export", "/u", "--format", "txt"}).status, 2);
}

TEST(QvrdatTest, CheckNamesTheDamageAndItsOffsetAndListShowsFreeRecords) {
    struct Case {
        const char* label;
        UserDataBuilder image;
        int status;
        std::string expected;
    };
    const Case cases[] = {
        {"sound", UserDataBuilder().Live("N0000101", "a"), 0, "sound, 1 live records"},
        {"torn", UserDataBuilder().Live("N0000101", "a").Raw("\xCD\xAB"), 1,
         "damaged at offset 102: record header cut short"},
        {"marker", UserDataBuilder().Live("N0000101", "a").Record("N0000102", 1, 1, "b", 0, 5), 1,
         "damaged at offset 102: bad record marker"},
        {"data past the end",
         UserDataBuilder().Live("N0000101", "a").Live("N0000102", "bcd").CutTo(118), 1,
         "damaged at offset 102: record runs past the end of the file\nthe last record was cut "
         "short"},
        {"used above allocated",
         UserDataBuilder()
             .Live("N0000101", "a")
             .Record("N0000102", 2, 3, "bc")
             .Live("N0000103", "d"),
         1,
         "damaged at offset 102: used length larger than allocated length\nqvrdat repair does not "
         "mend"},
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
        EXPECT_EQ(files.Bytes("/u"), c.image.Bytes());
    }
    test::FaultyFiles files;
    files.Put("/u",
              UserDataBuilder().Record("N0000101", 3, 0, "old").Live("D0000102", "x").Bytes());
    const ToolRun list = Qvrdat(files, {"list", "/u"});
    EXPECT_EQ(list.out, "offset\tkey\tkind\tallocated\tused\tstate\n"
                        "85\tN0000101\tnote\t3\t0\tfree\n"
                        "104\tD0000102\thighlights\t1\t1\tlive\n");
}

} // namespace
} // namespace qvr
