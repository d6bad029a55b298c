/*
 * Exercises an INI-style settings store through its public calls: reads with defaults, edits in
 * place, whole-section replacement, batched writes, and the inputs and files it refuses. The
 * fixture cases run on an in-memory file system whose text, replace count and failReplace switch
 * show what reached the file; the two cases at the end use a real folder. The usual path is that
 * Put sets the file's text, a call on the profile acts on it, and Text or another read checks the
 * result. Comparing whole texts catches a change to neighbouring lines as well as a wrong value.
 */
#include "platform/Profile.h"

#include "platform/posix/PosixFileSystem.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qvr {
namespace {

constexpr const char* kPath = "/cfg/QUILLORY.INI";

class ProfileTest : public ::testing::Test {
protected:
    test::MemoryFileSystem files;
    // Must follow files: members are initialised in declaration order, and the profile works on
    // that object for the whole test.
    ProfileFile profile{files, kPath};

    void Put(std::string_view text) { files.Put(kPath, text); }
    std::string Text() const { return files.Text(kPath); }
};

TEST(ProfileParseTest, LeadingIntegerRules) {
    struct Case {
        std::string_view text;
        std::int32_t expected;
    };
    // An expected value is the low 32 bits read as signed. Twenty nines are 0x56BC75E2D630FFFFF,
    // whose low part 0x630FFFFF is 1661992959; 2147483648 is 0x80000000, the sign bit alone.
    const Case cases[] = {
        {"", 0},
        {"42", 42},
        {"  \t17", 17},
        {"-5", -5},
        {"+8", 8},
        {"12abc", 12},
        {"abc", 0},
        {"-", 0},
        {"- 3", 0}, // the sign must touch the digits
        {"3 4", 3},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", INT32_MIN},            // wraps modulo 2^32
        {"4294967295", -1},                   // a colour written unsigned reads back as its bits
        {"4294967296", 0},                    // 2^32
        {"99999999999999999999", 1661992959}, // long runs wrap without overflow
        {"16776960", 16776960},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProfileFile::ParseLeadingInt(c.text), c.expected) << "'" << c.text << "'";
    }
}

TEST_F(ProfileTest, ReadsWithDefaultsAndIgnoresCase) {
    Put("; comment=1\n"
        "[Options]\n"
        "Hilite = 12 \n"
        "text=  padded value \t\n"
        "empty=\n"
        "novalue\n"
        "hilite=99\n"
        "[MAINWIN]\n"
        "top=-40\n"
        "[options]\n"
        "late=1\n");
    EXPECT_EQ(profile.ReadInt("OPTIONS", "hilite", 7), 12); // first match wins
    EXPECT_EQ(profile.ReadInt("options", "HILITE", 7), 12);
    EXPECT_EQ(profile.ReadInt("mainwin", "TOP", 7), -40);
    EXPECT_EQ(profile.ReadInt("OPTIONS", "missing", 7), 7);
    // The default stands for an absent key, not an empty one: the key is found and its empty text
    // parses to 0.
    EXPECT_EQ(profile.ReadInt("OPTIONS", "empty", 7), 0);
    EXPECT_EQ(profile.ReadInt("OPTIONS", "novalue", 7), 7); // no '=': not a key
    EXPECT_EQ(profile.ReadInt("OPTIONS", "late", 7), 7);    // only the first section counts
    EXPECT_EQ(profile.ReadInt("NOSUCH", "top", 7), 7);
    EXPECT_EQ(profile.ReadText("OPTIONS", "text"), "padded value");
    EXPECT_EQ(profile.ReadText("OPTIONS", "empty", "dflt"), "");
    EXPECT_EQ(profile.ReadText("OPTIONS", "missing", "dflt"), "dflt");
    EXPECT_EQ(profile.ReadText("OPTIONS", "missing"), "");
    EXPECT_EQ(profile.ReadText("", "comment"), ""); // lines before any section are no keys
}

TEST_F(ProfileTest, KeyNamesAreThoseOfTheSectionTheReadsUse) {
    Put("[Bookmarks]\r\nnumber=2\r\n; book9=1,x\r\n BOOK1 =4,a\r\nnovalue\r\n[other]\r\nbook2=1\r\n"
        "[bookmarks]\r\nbook3=5,b\r\n");
    // Names come back in file order and in the file's spelling, without the blanks around them;
    // comment lines and lines without '=' are left out, as is the second section of the same name.
    EXPECT_EQ(profile.KeyNames("bookmarks"), (std::vector<std::string>{"number", "BOOK1"}));
    EXPECT_TRUE(profile.KeyNames("missing").empty());
}

TEST_F(ProfileTest, TextsAreCutAfterTrimming) {
    const std::string longValue(300, 'x');
    Put("[S]\nk=   " + longValue + "\nexact=" + std::string(259, 'y') + "\n");
    // The order of the two steps shows here: cutting to 259 first would count the three leading
    // blanks and leave 256 x's.
    EXPECT_EQ(profile.ReadText("S", "k"), std::string(259, 'x'));
    EXPECT_EQ(profile.ReadText("S", "exact"), std::string(259, 'y'));
    // The limit holds for a default as well, so a caller gets at most 259 characters whichever way
    // the text came.
    EXPECT_EQ(profile.ReadText("S", "missing", longValue), std::string(259, 'x'));
}

TEST_F(ProfileTest, MissingFileReadsEmptyAndFirstWriteCreatesIt) {
    EXPECT_EQ(profile.ReadInt("OPTIONS", "save", -3), -3);
    // Deleting a key that is not there is a success, since the wanted state already holds.
    EXPECT_TRUE(profile.DeleteKey("OPTIONS", "save"));
    EXPECT_FALSE(files.Exists(kPath)); // nothing to delete writes nothing
    EXPECT_TRUE(profile.WriteInt("OPTIONS", "save", 1));
    EXPECT_EQ(Text(), "[OPTIONS]\nsave=1\n");
    EXPECT_EQ(profile.ReadInt("OPTIONS", "save", 0), 1);
}

TEST_F(ProfileTest, WritesPlaceKeysAndKeepEverythingElse) {
    struct Case {
        const char* label;
        std::string before;
        std::string section;
        std::string key;
        std::optional<std::string> value;
        std::string after;
    };
    // A replaced line keeps everything up to its '=' and its own line end, so "  Save = 0" becomes
    // "  Save =1" with the blank after the '=' gone. In a value each line-break character becomes
    // one blank, so CR LF gives two.
    const Case cases[] = {
        {"replace keeps the file's spelling and neighbours",
         "; mine\n[OPTIONS]\n  Save = 0\nother=x\n\n[B]\n", "options", "SAVE", "1",
         "; mine\n[OPTIONS]\n  Save =1\nother=x\n\n[B]\n"},
        {"new key after the section's last key line, before its trailing blank lines",
         "[A]\na=1\n; note\nb=2\n\n; about B\n[B]\nc=3\n", "A", "new", "v",
         "[A]\na=1\n; note\nb=2\nnew=v\n\n; about B\n[B]\nc=3\n"},
        {"new key in a section without keys goes under its header", "[A]\n\n[B]\n", "A", "k", "1",
         "[A]\nk=1\n\n[B]\n"},
        {"new section at the end", "[A]\na=1\n", "DESKTOP", "count", "0",
         "[A]\na=1\n[DESKTOP]\ncount=0\n"},
        {"unterminated last line gets a line end", "[A]\na=1", "A", "b", "2", "[A]\na=1\nb=2\n"},
        {"CRLF file keeps CRLF", "[A]\r\na=1\r\n", "A", "b", "2", "[A]\r\na=1\r\nb=2\r\n"},
        {"CRLF file, new section", "x\r\n", "N", "k", "v", "x\r\n[N]\r\nk=v\r\n"},
        {"mixed ends are kept", "[A]\na=1\r\nz\n", "A", "a", "5", "[A]\na=5\r\nz\n"},
        {"null deletes the key", "[A]\na=1\nb=2\n", "a", "A", std::nullopt, "[A]\nb=2\n"},
        {"null deletes duplicates too", "[A]\na=1\nb=2\nA=3\n", "A", "a", std::nullopt,
         "[A]\nb=2\n"},
        {"line break in a value becomes a blank", "", "S", "k", "one\r\ntwo", "[S]\nk=one  two\n"},
        {"empty value is kept as a key", "[A]\na=1\n", "A", "a", "", "[A]\na=\n"},
    };
    for (const Case& c : cases) {
        Put(c.before);
        // Keeps "no value" apart from "empty value": nullopt deletes the key, while an empty text
        // writes "a=". The view points into the table, which outlives the call.
        const std::optional<std::string_view> value =
            c.value ? std::optional<std::string_view>(*c.value) : std::nullopt;
        EXPECT_TRUE(profile.WriteText(c.section, c.key, value)) << c.label;
        EXPECT_EQ(Text(), c.after) << c.label;
    }
}

TEST_F(ProfileTest, NullValueDeletesSoTheDefaultReturns) {
    Put("[DESKTOP]\ncount=2\ntop1=5\n");
    ASSERT_EQ(profile.ReadInt("DESKTOP", "top1", -1), 5);
    EXPECT_TRUE(profile.WriteText("DESKTOP", "top1", std::nullopt));
    EXPECT_EQ(profile.ReadInt("DESKTOP", "top1", -1), -1);
    EXPECT_TRUE(profile.DeleteKey("desktop", "COUNT"));
    // The header stays when the last key goes, so deleting keys does not remove a section.
    EXPECT_EQ(Text(), "[DESKTOP]\n");
}

TEST_F(ProfileTest, NegativeAndLargeIntegersRoundTrip) {
    // Both ends of the 32-bit range are here; the smallest value has no positive counterpart, so
    // writing it by negating first would overflow.
    for (const std::int32_t value : {0, -1, -32768, 2147483647, INT32_MIN}) {
        ASSERT_TRUE(profile.WriteInt("MAINWIN", "left", value));
        EXPECT_EQ(profile.ReadInt("MAINWIN", "left", 99), value);
    }
}

TEST_F(ProfileTest, FailedWriteReportsFalseAndLeavesTheFile) {
    const std::string original = "[OPTIONS]\r\nsave=0\r\n";
    Put(original);
    files.failReplace = true;
    EXPECT_FALSE(profile.WriteInt("OPTIONS", "save", 1));
    EXPECT_FALSE(profile.WriteText("NEW", "k", "v"));
    EXPECT_FALSE(profile.DeleteKey("OPTIONS", "save"));
    EXPECT_EQ(Text(), original);
    // Neither the refused 1 nor the default 7 comes back: a failed write leaves no unsaved value
    // behind for later reads.
    EXPECT_EQ(profile.ReadInt("OPTIONS", "save", 7), 0);
}

TEST_F(ProfileTest, NamesThatWouldBreakTheFileAreRefused) {
    Put("[A]\na=1\n");
    // Each of these names clashes with the format. The key "k=x", for one, would give the line
    // "k=x=1", where the end of the name can no longer be told.
    EXPECT_FALSE(profile.WriteText("A", "k=x", "1"));
    EXPECT_FALSE(profile.WriteText("A]", "k", "1"));
    EXPECT_FALSE(profile.WriteText("A", "k\nb", "1"));
    EXPECT_FALSE(profile.WriteText("", "k", "1"));
    EXPECT_FALSE(profile.WriteText("A", " ", "1"));
    EXPECT_EQ(Text(), "[A]\na=1\n");
    // The names are checked before the file system is asked for anything, so not even a replace
    // with unchanged text happens.
    EXPECT_EQ(files.replaceCount, 0);
}

TEST_F(ProfileTest, OversizedFileReadsEmptyAndIsNeverOverwritten) {
    std::string huge = "[OPTIONS]\nsave=1\n";
    // One byte over the limit, with a valid key at the start. A reader that took just the first
    // part would find save=1, so the default below shows that the whole file was turned down.
    huge.resize(ProfileFile::kMaxFileSize + 1, 'z');
    Put(huge);
    EXPECT_EQ(profile.ReadInt("OPTIONS", "save", -1), -1);
    // An oversized file reads as empty, so a write that went ahead would replace all its contents
    // with this one key.
    EXPECT_FALSE(profile.WriteInt("OPTIONS", "save", 0));
    EXPECT_FALSE(profile.DeleteKey("OPTIONS", "save"));
    EXPECT_EQ(files.replaceCount, 0);
    EXPECT_EQ(Text().size(), huge.size());
}

TEST_F(ProfileTest, BinaryBytesAreHarmlessAndKept) {
    std::string binary;
    for (int i = 0; i < 256; ++i) {
        binary += static_cast<char>(i);
    }
    binary += "\n[S]\nk=\x01\xff\n";
    // The length is given because the text starts with NUL bytes, at which a plain literal would
    // end: two NULs, "[T]" and the line end make 6.
    binary += std::string("\0\0[T]\n", 6);
    Put(binary);
    // 0 and not the default 3: the key is found after all the odd bytes, and its value has no
    // leading digit.
    EXPECT_EQ(profile.ReadInt("S", "k", 3), 0);
    ASSERT_TRUE(profile.WriteInt("S", "n", 4));
    EXPECT_EQ(profile.ReadInt("S", "n", 0), 4);
    ASSERT_TRUE(profile.DeleteKey("S", "n"));
    // Adding a key and deleting it again must give back the same bytes, which shows that the
    // untouched lines are copied and not rebuilt.
    EXPECT_EQ(Text(), binary);
}

// The text is 2.4 MB with 200000 matches. Closing the gap after each deleted line would move the
// rest of the text every time and make this case very slow.
TEST_F(ProfileTest, ManyDuplicatesAreDeletedInOnePass) {
    std::string text = "[S]\n";
    for (int i = 0; i < 200000; ++i) {
        text += "k=1\nother=2\n";
    }
    Put(text);
    ASSERT_TRUE(profile.DeleteKey("S", "K"));
    EXPECT_EQ(profile.ReadInt("S", "k", -1), -1);
    // What remains is "[S]" with its line end, 4 bytes, and 200000 lines "other=2" of 8 bytes
    // each.
    EXPECT_EQ(Text().size(), 4 + 200000 * 8);
}

TEST_F(ProfileTest, ReplaceSectionSwapsEveryKeyInOneWrite) {
    Put("[Options]\r\n"
        "a=1\r\n"
        "[Bookmarks]\r\n"
        "; mine\r\n"
        "number=3\r\n"
        "book1=4,Old\r\n"
        "BOOK2=7,Older\r\n"
        "book2=7,dup\r\n"
        "\r\n"
        "[Last]\r\n"
        "z=9");
    const int writesBefore = files.replaceCount;
    // The old keys all go, the duplicate book2 included, while the comment and the blank line
    // before the next section stay. The new keys stand in the order given, and the line break in a
    // value becomes a blank.
    ASSERT_TRUE(profile.ReplaceSection("bookmarks", {{"number", "1"}, {"book1", "10,New\nline"}}));
    EXPECT_EQ(files.replaceCount, writesBefore + 1);
    EXPECT_EQ(Text(), "[Options]\r\n"
                      "a=1\r\n"
                      "[Bookmarks]\r\n"
                      "; mine\r\n"
                      "number=1\r\n"
                      "book1=10,New line\r\n"
                      "\r\n"
                      "[Last]\r\n"
                      "z=9");

    ASSERT_TRUE(profile.ReplaceSection("New", {{"k", "v"}}));
    EXPECT_EQ(profile.ReadText("NEW", "k"), "v");
    EXPECT_EQ(profile.ReadInt("Last", "z", 0), 9) << "the unterminated last line got its end";
    // An empty list is valid and clears the section's keys.
    ASSERT_TRUE(profile.ReplaceSection("New", {}));
    EXPECT_TRUE(profile.KeyNames("New").empty());

    // Taken after the successful edits, so the refused names and the failed replace below are all
    // measured against the same text.
    const std::string before = Text();
    EXPECT_FALSE(profile.ReplaceSection("Bookmarks", {{"bad=key", "1"}}));
    EXPECT_FALSE(profile.ReplaceSection("bad]", {{"k", "1"}}));
    files.failReplace = true;
    EXPECT_FALSE(profile.ReplaceSection("Bookmarks", {{"number", "0"}}));
    EXPECT_EQ(Text(), before);
}

// The closing writes many keys; in a batch the file is read once and replaced once, and what the
// batch wrote reads back before the commit, exactly as single writes would have left it.
TEST_F(ProfileTest, ABatchReadsOnceWritesOnceAndEndsAsSingleWritesWould) {
    const std::string start = "; kept\r\n[DESKTOP]\r\ncount=3\r\n[DOCUMENT1]\r\ndata=7\r\n";
    // Four edits that each change the text, so without a batch they cost four replaces. The reads
    // in between must see the earlier edits in both modes.
    const auto writeAll = [](ProfileFile& settings) {
        EXPECT_TRUE(settings.WriteInt("DESKTOP", "count", 0));
        EXPECT_TRUE(settings.DeleteKey("DOCUMENT1", "data"));
        EXPECT_TRUE(settings.ReplaceSection("MAINWIN", {{"top", "1"}, {"show", "3"}}));
        EXPECT_EQ(settings.ReadInt("DESKTOP", "count", -1), 0) << "the batch reads its writes";
        EXPECT_EQ(settings.KeyNames("MAINWIN"), (std::vector<std::string>{"top", "show"}));
        EXPECT_TRUE(settings.WriteText("MAINWIN", "left", "20"));
    };
    test::MemoryFileSystem single;
    single.Put(kPath, start);
    ProfileFile one(single, kPath);
    writeAll(one);
    EXPECT_EQ(single.replaceCount, 4);

    Put(start);
    ASSERT_TRUE(profile.BeginBatch());
    writeAll(profile);
    ASSERT_TRUE(profile.BeginBatch()); // a batch inside ends with the outer one
    EXPECT_TRUE(profile.WriteInt("OPTIONS", "save", 1));
    // Commits pair with begins: this one closes the inner level, and the file is written when the
    // outer one follows.
    EXPECT_TRUE(profile.CommitBatch());
    EXPECT_EQ(files.replaceCount, 0);
    EXPECT_EQ(Text(), start) << "nothing reaches the file before the commit";
    EXPECT_TRUE(profile.CommitBatch());
    EXPECT_EQ(files.replaceCount, 1);
    // The batch also saved this key, so the singly written file needs the same edit before the two
    // texts can be compared.
    EXPECT_TRUE(one.WriteInt("OPTIONS", "save", 1));
    EXPECT_EQ(Text(), single.Text(kPath));
    EXPECT_FALSE(profile.InBatch());

    // A batch that changes nothing writes nothing.
    ASSERT_TRUE(profile.BeginBatch());
    // The count is already 0 in the file, so the text stays the same and the commit below has
    // nothing to replace.
    EXPECT_TRUE(profile.WriteInt("DESKTOP", "count", 0));
    EXPECT_TRUE(profile.CommitBatch());
    EXPECT_EQ(files.replaceCount, 1);
}

TEST_F(ProfileTest, ABatchOnAFileThatCannotBeUsedChangesNothing) {
    std::string huge = "[OPTIONS]\nsave=1\n";
    huge.resize(ProfileFile::kMaxFileSize + 1, 'z');
    Put(huge);
    // A batch that could not load the file is not opened, so there is no commit to pair with this
    // call.
    EXPECT_FALSE(profile.BeginBatch());
    EXPECT_FALSE(profile.WriteInt("OPTIONS", "save", 0)) << "no batch: the write fails alone";
    Put("[OPTIONS]\nsave=1\n");
    files.failReplace = true;
    ASSERT_TRUE(profile.BeginBatch());
    // Succeeds although replacing is set to fail: inside a batch a write changes just the text
    // held in memory, so the result of the commit is the one that tells whether anything was
    // saved.
    EXPECT_TRUE(profile.WriteInt("OPTIONS", "save", 0));
    EXPECT_FALSE(profile.CommitBatch()) << "the one replace failed";
    EXPECT_EQ(Text(), "[OPTIONS]\nsave=1\n");
    // The failed commit also drops the batch's text; otherwise this read would give the unsaved 0.
    EXPECT_EQ(profile.ReadInt("OPTIONS", "save", -1), 1) << "reads the file again";
}

TEST(ProfilePosixTest, RoundTripThroughTheDiskLeavesNoStrayFiles) {
    test::TempFolder folder;
    folder.Write("QUILLORY.INI", "; kept\r\n[OPTIONS]\r\nwelcome=1\r\n");
    PosixFileSystem files;
    ProfileFile profile(files, folder.File("QUILLORY.INI"));

    EXPECT_TRUE(profile.WriteInt("MAINWIN", "top", -12));
    EXPECT_TRUE(profile.WriteText("OPTIONS", "welcome", "0"));
    EXPECT_EQ(folder.Read("QUILLORY.INI"),
              "; kept\r\n[OPTIONS]\r\nwelcome=0\r\n[MAINWIN]\r\ntop=-12\r\n");

    // A second object holds nothing from the first, so these values must come from the disk.
    ProfileFile again(files, folder.File("QUILLORY.INI"));
    EXPECT_EQ(again.ReadInt("mainwin", "TOP", 0), -12);
    EXPECT_EQ(again.ReadInt("OPTIONS", "welcome", 1), 0);

    // Counts what the folder holds, so that a helper file left over from replacing the settings
    // would show.
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        EXPECT_EQ(entry.path().filename(), "QUILLORY.INI");
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

TEST(ProfilePosixTest, FirstWriteCreatesTheFileAndAFailedOneLeavesNone) {
    test::TempFolder folder;
    PosixFileSystem files;
    ProfileFile profile(files, folder.File("NEW.INI"));
    EXPECT_TRUE(profile.WriteInt("OPTIONS", "wcount", 3));
    EXPECT_EQ(folder.Read("NEW.INI"), "[OPTIONS]\nwcount=3\n");

    ProfileFile nowhere(files, folder.File("no/such/folder/X.INI"));
    // Missing folders are not created for the file: the write fails, and reads go on giving the
    // default.
    EXPECT_FALSE(nowhere.WriteInt("OPTIONS", "wcount", 3));
    EXPECT_EQ(nowhere.ReadInt("OPTIONS", "wcount", -1), -1);
}

} // namespace
} // namespace qvr
